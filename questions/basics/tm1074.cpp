// Question 1074: add a cell style named "格式" and set its alignment and pattern.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonex.h"
#include "simui/buttonst.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"

namespace q1074 {

namespace {

// This is the only click box in this question, x 231 to 245 and y 293 to 307. It serves frame 6
// alone.
constexpr tmkit::Rect kClick6{231, 245, 293, 307};

} // namespace

// The steps are menu (1), name and Add (2), Modify (3), the alignment tab (4), a check box with
// the patterns tab (5), one click (6), OK (7) and Close (8).
class CTM1074 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnButtonClick2();
    static int OnButtonClick3();
    static int OnButtonClick4();
    static int OnButtonClick5();
    static int OnButtonClick7();
    static int OnButtonClick8();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CButtonST* m_pBtnAdd = nullptr;
    CEditEx* m_pEditName = nullptr;
    CButtonST* m_pBtnModify = nullptr;
    CButtonST* m_pBtnAlign = nullptr;
    // The check box exists only from frame 5 on. Until then it is null.
    CButtonEx* m_pCheck = nullptr;
    CButtonST* m_pBtnPatterns = nullptr;
    CButtonST* m_pBtnOK = nullptr;
    CButtonST* m_pBtnClose = nullptr;
};

void CTM1074::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    // Frame 6 has no case and so no control. Its only exit is the kClick6 test in OnLButtonDown.
    switch (n) {
    case 1:
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 5, 6, &OnMainMenuClick1);
        break;
    case 2:
        // The name field is prefilled with "常规", so OnButtonClick2 fails until the user types the
        // new name.
        m_pEditName = tmkit::edit(frame, rectLTRB(301, 189, 474, 205), QStringLiteral("常规"),
                                  WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        m_pBtnAdd = tmkit::imageButton(frame, {500, 279}, QStringLiteral("add"), &OnButtonClick2);
        break;
    case 3:
        m_pBtnModify = tmkit::imageButton(frame, {500, 248}, QStringLiteral("xiugai"), &OnButtonClick3);
        break;
    case 4:
        m_pBtnAlign = tmkit::imageButton(frame, {260, 132}, QStringLiteral("duiqi"), &OnButtonClick4);
        break;
    case 5:
        // The check box starts unchecked, so both the tick and the tab click are needed on this
        // one frame.
        m_pCheck = tmkit::checkBox(frame, rectLTRB(230, 278, 240, 289), BST_UNCHECKED);
        m_pBtnPatterns = tmkit::imageButton(frame, {403, 132}, QStringLiteral("tuan"), &OnButtonClick5);
        break;
    case 7:
        m_pBtnOK = tmkit::imageButton(frame, {434, 446}, QStringLiteral("ok"), &OnButtonClick7);
        break;
    case 8:
        m_pBtnClose = tmkit::imageButton(frame, {500, 219}, QStringLiteral("close"), &OnButtonClick8);
        break;
    default:
        break;
    }
}

// On frame 1 the click closes the menu. Elsewhere, only a frame-6 click inside kClick6 advances.
int CTM1074::OnLButtonDown() {
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    else if (tmkit::onFrame(6) && kClick6.contains(tmkit::cursor()))
        tmkit::next(1);
    return 0;
}

int CTM1074::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

// The name must be exactly "格式". Any other text, including the prefilled one, is ignored.
int CTM1074::OnButtonClick2() {
    if (tmkit::onFrame(2) && tmkit::text(tmkit::member(&CTM1074::m_pEditName)) == QStringLiteral("格式"))
        tmkit::next(1);
    return 0;
}

int CTM1074::OnButtonClick3() {
    return tmkit::stepOn(3);
}

// The alignment tab button advances without checks. The check box that guards the next step is
// built on frame 5.
int CTM1074::OnButtonClick4() {
    return tmkit::stepOn(4);
}

// The patterns tab is taken only with the alignment's check box set.
int CTM1074::OnButtonClick5() {
    if (tmkit::onFrame(5) && tmkit::checked(tmkit::member(&CTM1074::m_pCheck)))
        tmkit::next(1);
    return 0;
}

int CTM1074::OnButtonClick7() {
    return tmkit::stepOn(7);
}

// The "close" button at the same position as in question 1073 ends the style dialog.
int CTM1074::OnButtonClick8() {
    return tmkit::stepOn(8);
}

CMenu_PlixMain* CTM1074::GetMainMenu() {
    return tmkit::member(&CTM1074::m_pMenu);
}

REGISTER_TM(1074, CTM1074);

} // namespace q1074
