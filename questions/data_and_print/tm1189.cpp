// Question 1189: open the options with item 06_02, tick a check box and confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

namespace q1189 {

// Frame 1 holds the main menu. Frame 2 holds one check box and an OK button.
class CTM1189 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnButtonClick2();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CButtonEx* m_pCheck = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1189::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        // Menu 6, item 2 opens the options frame.
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 6, 2, &OnMainMenuClick1);
    } else if (n == 2) {
        // The check box is created with BST_UNCHECKED, so it must be ticked before OK counts.
        m_pCheck = tmkit::checkBox(frame, rectLTRB(343, 279, 353, 290), BST_UNCHECKED);
        m_pBtnOK = tmkit::imageButton(frame, {456, 412}, QStringLiteral("ok"), &OnButtonClick2);
    }
}

void CTM1189::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1189::OnLButtonDown() {
    // A left click closes the main menu only on frame 1.
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1189::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1189::OnButtonClick2() {
    // The box is read through tmkit::member, so no instance pointer is needed. stepOn(2) runs only
    // when it is ticked.
    if (tmkit::checked(tmkit::member(&CTM1189::m_pCheck)))
        tmkit::stepOn(2);
    return 0;
}

CMenu_PlixMain* CTM1189::GetMainMenu() {
    return tmkit::member(&CTM1189::m_pMenu);
}

REGISTER_TM(1189, CTM1189);

} // namespace q1189
