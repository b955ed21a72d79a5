// Question 1004: leave the application by its window menu, close box, File menu, task-bar button or Alt+F4.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

namespace q1004 {

namespace {

// The title bar and the task-bar button open the same window menu, kWindowMenu, and count only
// when kClose is chosen; the close box needs just a left click.
constexpr tmkit::Rect kTitleBar{1, 797, 1, 26};
constexpr tmkit::Rect kCloseBox{787, 798, 2, 22};
constexpr tmkit::Rect kTaskBarButton{190, 350, 573, 597};
constexpr int kWindowMenu = 201;
constexpr int kClose = 32792;

} // namespace

class CTM1004 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
};

// Handlers go on every frame but act only on frame 1, the only frame that gets a menu bar.
void CTM1004::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        m_pMenu = tmkit::menuBar(frame, &GetMainMenu, {&CMenu_PlixMain::CreateMenu01});
        // Item 12 of menu 01 takes the click and blinks together with menu title 1.
        CButtonST* exit = tmkit::menuItem(m_pMenu, "01", 12);
        exit->m_pfnClick = &OnMainMenuClick1;
        tmkit::blink(frame, {exit, tmkit::menuTitle(m_pMenu, 1)});
    }
}

// Alt+F4 counts only while altDown reports Alt held; F4 alone does nothing.
void CTM1004::OnKeyDown(unsigned vk, unsigned, unsigned) {
    if (tmkit::onFrame(1) && vk == VK_F4 && tmkit::altDown())
        tmkit::next(5);
}

int CTM1004::OnRButtonDown() {
    if (!tmkit::onFrame(1))
        return 0;
    const QPoint at = tmkit::cursor();
    if (kTitleBar.contains(at)) {
        if (tmkit::menuCommandChosen(kWindowMenu, at, kClose))
            tmkit::next(1);
    } else if (kTaskBarButton.contains(at)) {
        if (tmkit::menuCommandChosen(kWindowMenu, at, kClose))
            tmkit::next(4);
    }
    return 0;
}

int CTM1004::OnLButtonDown() {
    if (!tmkit::onFrame(1))
        return 0;
    if (kCloseBox.contains(tmkit::cursor()))
        tmkit::next(2);
    // Every left click on frame 1 shuts the main menu, after next(2) when the close box was hit.
    tmkit::close(GetMainMenu());
    return 0;
}

// The menu route passes 3 to itemStep, where the other routes pass their own numbers to next.
int CTM1004::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 3);
}

CMenu_PlixMain* CTM1004::GetMainMenu() {
    return tmkit::member(&CTM1004::m_pMenu);
}

REGISTER_TM(1004, CTM1004);

} // namespace q1004
