// Question 1008: clear an option in the options dialog, or with the check box shown on the sheet.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonex.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

namespace q1008 {

class CTM1008 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnCheckClick1();
    static int OnButtonClick2();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CButtonEx* m_pCheck1 = nullptr;
    CButtonST* m_pBtnOK = nullptr;
    CButtonEx* m_pCheck2 = nullptr;

    // The dialog of frame 2 is confirmed with the option clear.
    static bool Frame2Cleared();
};

namespace {

// Only frame 2's dialog goes through this descriptor. The frame-1 check box has its own path in
// OnCheckClick1.
constexpr tmkit::Dialog kOptions{.frame = 2, .holds = &CTM1008::Frame2Cleared};

} // namespace

void CTM1008::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        // Frame 1 offers two routes. One is item 2 of menu 06, blinking with menu 6's title. The
        // other is a check box on the sheet that starts checked.
        m_pMenu = tmkit::menuBar(frame, &GetMainMenu, {&CMenu_PlixMain::CreateMenu06});
        CButtonST* options = tmkit::menuItem(m_pMenu, "06", 2);
        options->m_pfnClick = &OnMainMenuClick1;
        tmkit::blink(frame, {options, tmkit::menuTitle(m_pMenu, 6)});
        m_pCheck1 = tmkit::checkBox(frame, rectLTRB(617, 502, 627, 512), BST_CHECKED, &OnCheckClick1);
    } else if (n == 2) {
        // The dialog's box also starts checked, so Frame2Cleared needs it clear before OK or Enter
        // confirms.
        m_pCheck2 = tmkit::checkBox(frame, rectLTRB(207, 214, 217, 224), BST_CHECKED);
        m_pBtnOK = tmkit::imageButton(frame, {456, 412}, QStringLiteral("ok"), &OnButtonClick2);
    }
}

bool CTM1008::Frame2Cleared() {
    const CButtonEx* check = tmkit::member(&CTM1008::m_pCheck2);
    return check && check->GetCheck() == BST_UNCHECKED;
}

void CTM1008::OnKeyDown(unsigned vk, unsigned, unsigned) {
    tmkit::confirmByEnter(kOptions, vk);
}

int CTM1008::OnLButtonDown() {
    // Only frame 1 builds a menu, so clicks on other frames never call close.
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1008::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1008::OnCheckClick1() {
    // goTo(2, 3) runs only when the sheet box reads unchecked. A null m_pCheck1 or a box that is
    // still checked does nothing.
    const CButtonEx* check = tmkit::member(&CTM1008::m_pCheck1);
    if (check && check->GetCheck() == BST_UNCHECKED)
        tmkit::goTo(2, 3);
    return 0;
}

int CTM1008::OnButtonClick2() {
    return tmkit::confirmByButton(kOptions);
}

CMenu_PlixMain* CTM1008::GetMainMenu() {
    return tmkit::member(&CTM1008::m_pMenu);
}

REGISTER_TM(1008, CTM1008);

} // namespace q1008
