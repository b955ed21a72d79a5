// Question 1071: delete a condition of the conditional formatting.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonex.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

namespace q1071 {

// The frames are menu (1), the Delete button (2), a confirmation check box with its OK button (3)
// and the closing button (4).
class CTM1071 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnButtonClick2();
    static int OnButtonClick3();
    static int OnButtonClick4();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CButtonST* m_pBtnDelete = nullptr;
    CButtonEx* m_pCheck = nullptr;
    CButtonST* m_pBtnOK = nullptr;
    CButtonST* m_pBtnClose = nullptr;
};

// No frame here relies on a click area; every step after frame 1 is a button.
void CTM1071::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    switch (n) {
    case 1:
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 5, 5, &OnMainMenuClick1);
        break;
    case 2:
        m_pBtnDelete = tmkit::imageButton(frame, {422, 388}, QStringLiteral("delete"), &OnButtonClick2);
        break;
    case 3:
        // The check box starts unchecked, so the OK button on this frame has no effect until the
        // user ticks it.
        m_pCheck = tmkit::checkBox(frame, rectLTRB(314, 269, 324, 278), BST_UNCHECKED);
        m_pBtnOK = tmkit::imageButton(frame, {338, 327}, QStringLiteral("ok"), &OnButtonClick3);
        break;
    case 4:
        m_pBtnClose = tmkit::imageButton(frame, {504, 302}, QStringLiteral("ok"), &OnButtonClick4);
        break;
    default:
        break;
    }
}

// This handler has no hit boxes. It only dismisses the menu on frame 1.
int CTM1071::OnLButtonDown() {
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1071::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1071::OnButtonClick2() {
    return tmkit::stepOn(2);
}

// Clicking OK with the box clear does nothing and leaves the question on frame 3.
int CTM1071::OnButtonClick3() {
    if (tmkit::onFrame(3) && tmkit::checked(tmkit::member(&CTM1071::m_pCheck)))
        tmkit::next(1);
    return 0;
}

int CTM1071::OnButtonClick4() {
    return tmkit::stepOn(4);
}

// The getter goes through tmkit::member because the static handlers have no object of their own.
CMenu_PlixMain* CTM1071::GetMainMenu() {
    return tmkit::member(&CTM1071::m_pMenu);
}

REGISTER_TM(1071, CTM1071);

} // namespace q1071
