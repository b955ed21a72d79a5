// Question 1005: hide two toolbars, one per frame, by the View menu's toolbar list or the toolbar popup.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"
#include "simui/popplix.h"

namespace q1005 {

namespace {

constexpr tmkit::Rect kToolbarArea1{2, 798, 52, 99};
constexpr tmkit::Rect kToolbarArea2{2, 798, 49, 73};

} // namespace

// Each of the two frames has a menu bar of its own: a menu bar shared by both frames would leave frame 1's
// menu unusable once frame 2 has been shown (as the players' step back and demonstration do).
class CTM1005 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnPopToolClick1();
    static int OnPopToolClick2();
    static CMenu_PlixMain* GetMainMenu();
    static CPopPlixTool* GetPopTool();

    CMenu_PlixMain* m_pMenu1 = nullptr;
    CPopPlixTool* m_pPopTool1 = nullptr;
    CPopPlixTool* m_pPopTool2 = nullptr;
    CMenu_PlixMain* m_pMenu2 = nullptr;
};

void CTM1005::InitFrame(int n) {
    CFrame* frame =
        tmkit::beginFrame(this, n, {.rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame || n > 2)
        return;
    // The popup offers both toolbars with the second one ticked; the frame's menu ticks the other one.
    CPopPlixTool* popup = tmkit::component<CPopPlixTool>(frame, tmkit::kPopupAt, &GetPopTool);
    (n == 1 ? m_pPopTool1 : m_pPopTool2) = popup;
    tmkit::showTicked(tmkit::popupItem(popup, 3), QStringLiteral("popup_plix\\btn_tool_03"));
    CButtonST* popupTarget = tmkit::popupItem(popup, n == 1 ? 1 : 3);
    popupTarget->m_pfnClick = n == 1 ? &OnPopToolClick1 : &OnPopToolClick2;
    tmkit::blink(frame, {popupTarget});

    CMenu_PlixMain* menu = tmkit::menuBar(frame, &GetMainMenu,
                                          {&CMenu_PlixMain::CreateMenu03, &CMenu_PlixMain::CreateMenu03_05});
    (n == 1 ? m_pMenu1 : m_pMenu2) = menu;
    tmkit::showTicked(tmkit::menuItem(menu, "03_05", n == 1 ? 3 : 1),
                      n == 1 ? QStringLiteral("menu_plixmain\\btn_03_05_03")
                             : QStringLiteral("menu_plixmain\\btn_03_05_01"));
    CButtonST* menuTarget = tmkit::menuItem(menu, "03_05", n == 1 ? 1 : 3);
    menuTarget->m_pfnClick = &OnMainMenuClick1;
    tmkit::blink(frame, {menuTarget, tmkit::menuItem(menu, "03", 5), tmkit::menuTitle(menu, 3)});
}

int CTM1005::OnRButtonDown() {
    const QPoint at = tmkit::cursor();
    if ((tmkit::onFrame(1) && kToolbarArea1.contains(at)) ||
        (tmkit::onFrame(2) && kToolbarArea2.contains(at)))
        tmkit::showPopupAtCursor(GetPopTool());
    return 0;
}

int CTM1005::OnLButtonDown() {
    tmkit::close(GetMainMenu());
    tmkit::close(GetPopTool());
    return 0;
}

int CTM1005::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1005::OnPopToolClick1() {
    return tmkit::itemStep(GetPopTool(), 2);
}

int CTM1005::OnPopToolClick2() {
    return tmkit::itemStep(GetPopTool(), 2);
}

CMenu_PlixMain* CTM1005::GetMainMenu() {
    return tmkit::memberOnFrame<CTM1005, CMenu_PlixMain>({{1, &CTM1005::m_pMenu1}, {2, &CTM1005::m_pMenu2}});
}

CPopPlixTool* CTM1005::GetPopTool() {
    return tmkit::memberOnFrame<CTM1005, CPopPlixTool>(
        {{1, &CTM1005::m_pPopTool1}, {2, &CTM1005::m_pPopTool2}});
}

REGISTER_TM(1005, CTM1005);

} // namespace q1005
