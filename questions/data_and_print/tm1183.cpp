// Question 1183: switch the automatic filter on, keep the top 3, then filter a column for "大于" 90.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/comboboxex.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"
#include "simui/spinbuttonctrlex.h"

namespace q1183 {

// There are five frames: a sub-menu, a filter arrow, a count dialog, a second filter arrow, and a
// custom-condition dialog. Frames 2 and 4 have no widgets and are handled only through
// OnRButtonDown.
class CTM1183 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnButtonClick3();
    static int OnButtonClick5();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CEditEx* m_pEditCount3 = nullptr;
    CSpinButtonCtrlEx* m_pSpinCount3 = nullptr;
    CButtonST* m_pBtnOK3 = nullptr;
    CComboBox_Ex* m_pComboOp5 = nullptr;
    CEditEx* m_pEditValue5 = nullptr;
    CButtonST* m_pBtnOK5 = nullptr;
};

namespace {

// kFilterMenu is the menu that both arrows open. kTopTen and kCustom are the commands that frames
// 2 and 4 each require.
constexpr int kFilterMenu = 277;
constexpr int kTopTen = 33725;
constexpr int kCustom = 33488;
// The filter arrows, and the menus' corners below them (the menu opens one pixel below the point).
constexpr tmkit::Rect kArrow2{523, 539, 148, 162};
// Its y value, 163, is one more than 162, the last of kArrow2's four values. kMenuAt4 is set the
// same way from kArrow4.
constexpr QPoint kMenuAt2(465, 163);
constexpr tmkit::Rect kArrow4{452, 467, 148, 162};
constexpr QPoint kMenuAt4(393, 163);
// Compared with the selected index of the operator combo on frame 5.
constexpr int kGreater = 2; // "大于"

} // namespace

void CTM1183::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    switch (n) {
    case 1:
        // The sub-menu "07_02" opens at item 1 and leads on to frame 2.
        m_pMenu = tmkit::subMenuStep(frame, &GetMainMenu, "07_02", 1, &OnMainMenuClick1);
        break;
    case 2:
    case 4:
        // Frames 2 and 4 send left clicks to OnRButtonDown as well, so both buttons take one path.
        // This replaces the handler that beginFrame installed, so it must come after that call.
        frame->m_pfnLButtonDown = &OnRButtonDown;
        break;
    case 3:
        m_pEditCount3 =
            tmkit::edit(frame, rectLTRB(362, 279, 414, 295), QString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        // The edit is created first so the spin can be tied to its pointer.
        m_pSpinCount3 = tmkit::spinButton(frame, rectLTRB(416, 279, 431, 295), m_pEditCount3, 0, 500, 10);
        m_pBtnOK3 = tmkit::imageButton(frame, {406, 320}, QStringLiteral("ok"), &OnButtonClick3);
        break;
    case 5:
        m_pComboOp5 = tmkit::comboBox(frame, rectLTRB(187, 238, 385, 360), tmkit::filterOperators(), 0);
        m_pEditValue5 =
            tmkit::edit(frame, rectLTRB(408, 239, 594, 255), QString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        m_pBtnOK5 = tmkit::imageButton(frame, {453, 378}, QStringLiteral("ok"), &OnButtonClick5);
        break;
    default:
        break;
    }
}

void CTM1183::OnKeyDown(unsigned, unsigned, unsigned) {}

// Either button on a filter arrow opens its menu; each arrow takes only its own command.
int CTM1183::OnRButtonDown() {
    const QPoint at = tmkit::cursor();
    // Frame 2 accepts only kTopTen chosen at kArrow2, and frame 4 accepts only kCustom at kArrow4.
    // A click on the other frame's arrow, or on neither arrow, falls through and returns 0.
    if (tmkit::onFrame(2) && kArrow2.contains(at)) {
        if (tmkit::menuCommandChosen(kFilterMenu, kMenuAt2, kTopTen))
            tmkit::next(1);
    } else if (tmkit::onFrame(4) && kArrow4.contains(at)) {
        if (tmkit::menuCommandChosen(kFilterMenu, kMenuAt4, kCustom))
            tmkit::next(1);
    }
    return 0;
}

int CTM1183::OnLButtonDown() {
    // On frames 2 and 4 this handler is replaced, so in practice it closes the menu only on frame
    // 1.
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1183::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1183::OnButtonClick3() {
    const CSpinButtonCtrlEx* spin = tmkit::member(&CTM1183::m_pSpinCount3);
    // The test reads the spin position, not the edit text. Only a position of exactly 3 passes.
    if (spin && spin->GetPos() == 3)
        tmkit::stepOn(3);
    return 0;
}

int CTM1183::OnButtonClick5() {
    const CTM1183* q = tmkit::question<CTM1183>();
    // The value is compared as text with "90", so "90.0" or " 90" fail even though they mean the
    // same number.
    if (q && q->m_pComboOp5 && q->m_pComboOp5->GetCurSel() == kGreater &&
        tmkit::text(q->m_pEditValue5) == QStringLiteral("90"))
        tmkit::stepOn(5);
    return 0;
}

CMenu_PlixMain* CTM1183::GetMainMenu() {
    return tmkit::member(&CTM1183::m_pMenu);
}

REGISTER_TM(1183, CTM1183);

} // namespace q1183
