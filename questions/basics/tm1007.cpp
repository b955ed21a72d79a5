// Question 1007: clear an option in the options dialog and set it again, or tick it off in the View menu.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonex.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

namespace q1007 {

namespace {

// One box position and one OK position serve the dialogs on frames 2 and 4. The two dialogs differ
// only in the check box's starting state.
const QRect kOptionBox = rectLTRB(343, 214, 353, 224);
constexpr QPoint kOK(456, 412);

} // namespace

class CTM1007 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnMainMenuClick1b();
    static int OnMainMenuClick3();
    static int OnButtonClick2();
    static int OnButtonClick4();
    static CMenu_PlixMain* GetMainMenu();

    // Menus are kept per frame: m_pMenu1 is built on frame 1 and m_pMenu3 on frame 3. GetMainMenu
    // picks between them by the current frame.
    CMenu_PlixMain* m_pMenu1 = nullptr;
    CButtonST* m_pBtnOK2 = nullptr;
    CButtonST* m_pBtnOK4 = nullptr;
    CButtonEx* m_pCheck2 = nullptr;
    CButtonEx* m_pCheck4 = nullptr;
    CMenu_PlixMain* m_pMenu3 = nullptr;

    // The dialog of frame 2 is confirmed with the option clear, that of frame 4 with it set.
    static bool Frame2Cleared();
    static bool Frame4Set();
};

namespace {

// Each dialog pairs a frame with the test its confirmation needs. OnKeyDown and the two OK
// handlers share these descriptors, so Enter and OK apply the same rule.
constexpr tmkit::Dialog kOptions2{.frame = 2, .holds = &CTM1007::Frame2Cleared};
constexpr tmkit::Dialog kOptions4{.frame = 4, .holds = &CTM1007::Frame4Set};

} // namespace

void CTM1007::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    switch (n) {
    case 1: {
        // Frame 1 builds menus 06 and 03. Item 2 of menu 06 and item 6 of menu 03 get click
        // handlers, and both items blink together with the titles of menus 6 and 3.
        m_pMenu1 = tmkit::menuBar(frame, &GetMainMenu,
                                  {&CMenu_PlixMain::CreateMenu06, &CMenu_PlixMain::CreateMenu03});
        CButtonST* options = tmkit::menuItem(m_pMenu1, "06", 2);
        CButtonST* taskPane = tmkit::menuItem(m_pMenu1, "03", 6);
        options->m_pfnClick = &OnMainMenuClick1;
        taskPane->m_pfnClick = &OnMainMenuClick1b;
        tmkit::blink(frame,
                     {options, taskPane, tmkit::menuTitle(m_pMenu1, 6), tmkit::menuTitle(m_pMenu1, 3)});
        break;
    }
    case 2:
        // Frame 2 starts checked, so Frame2Cleared holds only after the user clears the box.
        m_pCheck2 = tmkit::checkBox(frame, kOptionBox, BST_CHECKED);
        m_pBtnOK2 = tmkit::imageButton(frame, kOK, QStringLiteral("ok"), &OnButtonClick2);
        break;
    case 3: {
        m_pMenu3 = tmkit::menuBar(frame, &GetMainMenu,
                                  {&CMenu_PlixMain::CreateMenu06, &CMenu_PlixMain::CreateMenu03});
        // Frame 3 shows item 6 of menu 03 already ticked with the named image. On this frame only
        // the options item gets a click handler.
        tmkit::showTicked(tmkit::menuItem(m_pMenu3, "03", 6), QStringLiteral("menu_plixmain\\btn_03_06"));
        CButtonST* options = tmkit::menuItem(m_pMenu3, "06", 2);
        options->m_pfnClick = &OnMainMenuClick3;
        tmkit::blink(frame, {options, tmkit::menuTitle(m_pMenu3, 6)});
        break;
    }
    case 4:
        // Frame 4 starts clear, the reverse of frame 2, so Frame4Set needs the user to tick the
        // box.
        m_pCheck4 = tmkit::checkBox(frame, kOptionBox, BST_UNCHECKED);
        m_pBtnOK4 = tmkit::imageButton(frame, kOK, QStringLiteral("ok"), &OnButtonClick4);
        break;
    default:
        break;
    }
}

// Returns false while m_pCheck2 is null, for example before frame 2 is built, so the frame-2 test
// cannot pass without its check box.
bool CTM1007::Frame2Cleared() {
    const CButtonEx* check = tmkit::member(&CTM1007::m_pCheck2);
    return check && check->GetCheck() == BST_UNCHECKED;
}

bool CTM1007::Frame4Set() {
    const CButtonEx* check = tmkit::member(&CTM1007::m_pCheck4);
    return check && check->GetCheck() == BST_CHECKED;
}

void CTM1007::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // The || stops at the first confirmByEnter that returns true, so a single key press is handled
    // by at most one of the two dialogs.
    tmkit::confirmByEnter(kOptions2, vk) || tmkit::confirmByEnter(kOptions4, vk);
}

int CTM1007::OnLButtonDown() {
    // Every left click, on any frame, passes the menu that GetMainMenu picks for the current frame
    // to close.
    tmkit::close(GetMainMenu());
    return 0;
}

int CTM1007::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1007::OnMainMenuClick1b() {
    // The options items on frames 1 and 3 call itemStep with 1. The task-pane item on frame 1
    // passes 2 and 3 instead.
    return tmkit::itemStep(GetMainMenu(), 2, 3);
}

int CTM1007::OnMainMenuClick3() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1007::OnButtonClick2() {
    return tmkit::confirmByButton(kOptions2);
}

int CTM1007::OnButtonClick4() {
    return tmkit::confirmByButton(kOptions4);
}

CMenu_PlixMain* CTM1007::GetMainMenu() {
    // Maps frame 1 to m_pMenu1 and frame 3 to m_pMenu3. This lets the shared click and close code
    // reach the menu built for the frame it runs on.
    return tmkit::memberOnFrame<CTM1007, CMenu_PlixMain>({{1, &CTM1007::m_pMenu1}, {3, &CTM1007::m_pMenu3}});
}

REGISTER_TM(1007, CTM1007);

} // namespace q1007
