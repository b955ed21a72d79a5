// Question 1184: filter a column for the values that begin with "张".
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/comboboxex.h"
#include "simui/menuplixmain.h"

namespace q1184 {

// There are three frames: the sub-menu, the filter arrow, and the custom-filter dialog with an
// operator combo, a value edit and an OK button.
class CTM1184 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnButtonClick3();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CComboBox_Ex* m_pComboOp = nullptr;
    CEditEx* m_pEditValue = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

namespace {

constexpr int kFilterMenu = 277;
constexpr int kCustom = 33488;
constexpr tmkit::Rect kArrow{91, 107, 148, 162};
// The menu opens left of its arrow, its corner one pixel below this point.
constexpr QPoint kMenuAt(35, 163);
constexpr int kEquals = 0;     // "等于", with a pattern
constexpr int kBeginsWith = 6; // "始于"

} // namespace

void CTM1184::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        m_pMenu = tmkit::subMenuStep(frame, &GetMainMenu, "07_02", 1, &OnMainMenuClick1);
    } else if (n == 2) {
        // Frame 2 sends left clicks to OnRButtonDown as well. This must come after beginFrame,
        // which installed the normal handler.
        frame->m_pfnLButtonDown = &OnRButtonDown;
    } else if (n == 3) {
        m_pComboOp = tmkit::comboBox(frame, rectLTRB(187, 238, 385, 360), tmkit::filterOperators(), 0);
        m_pEditValue =
            tmkit::edit(frame, rectLTRB(408, 239, 594, 255), QString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        m_pBtnOK = tmkit::imageButton(frame, {453, 378}, QStringLiteral("ok"), &OnButtonClick3);
    }
}

void CTM1184::OnKeyDown(unsigned, unsigned, unsigned) {}

// Either button on the filter arrow opens its menu.
int CTM1184::OnRButtonDown() {
    // The cursor must be in kArrow on frame 2 and kCustom must be chosen. Any other click returns
    // 0.
    if (tmkit::onFrame(2) && kArrow.contains(tmkit::cursor()) &&
        tmkit::menuCommandChosen(kFilterMenu, kMenuAt, kCustom))
        tmkit::next(1);
    return 0;
}

int CTM1184::OnLButtonDown() {
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1184::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1184::OnButtonClick3() {
    const CTM1184* q = tmkit::question<CTM1184>();
    // The onFrame(3) test stops the dialog check from running on any other frame.
    if (!q || !q->m_pComboOp || !tmkit::onFrame(3))
        return 0;
    const int op = q->m_pComboOp->GetCurSel();
    const QString value = tmkit::text(q->m_pEditValue);
    // Two answers pass, and they advance by different amounts. Operator 6 with "张" calls next(1).
    // Operator 0 with the pattern "张*" calls next(2). Any other pair, such as operator 6 with
    // "张*", stays put.
    if (op == kBeginsWith && value == QStringLiteral("张"))
        tmkit::next(1);
    else if (op == kEquals && value == QStringLiteral("张*"))
        tmkit::next(2);
    return 0;
}

CMenu_PlixMain* CTM1184::GetMainMenu() {
    return tmkit::member(&CTM1184::m_pMenu);
}

REGISTER_TM(1184, CTM1184);

} // namespace q1184
