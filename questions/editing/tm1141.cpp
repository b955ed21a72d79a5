// Question 1141: click a row header, then take item 3 of the Window menu.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"

namespace q1141 {

// Frame 1 waits for a click on the row header. Frame 2 shows the Window menu, item 3 of menu 9,
// and its click handler ends the step.
class CTM1141 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick2();
    static CMenu_PlixMain* GetMainMenu();

    // Built only on frame 2 and nullptr before it, so closing the menu is attempted only on frame
    // 2.
    CMenu_PlixMain* m_pMenu = nullptr;
};

namespace {

// Row-header area, x from 1 to 36 and y from 219 to 239: a click at (20, 230) on frame 1 moves on,
// one at (60, 230) does not.
constexpr tmkit::Rect kRowHeader{1, 36, 219, 239};

} // namespace

void CTM1141::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (frame && n == 2)
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 9, 3, &OnMainMenuClick2);
}

void CTM1141::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1141::OnLButtonDown() {
    // The frame checks keep the two cases apart: on frame 2, a left click only closes the menu and
    // never advances.
    if (tmkit::onFrame(1) && kRowHeader.contains(tmkit::cursor()))
        tmkit::next(1);
    else if (tmkit::onFrame(2))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1141::OnMainMenuClick2() {
    // Returns itemStep's result for step 1 on the open menu.
    return tmkit::itemStep(GetMainMenu(), 1);
}

CMenu_PlixMain* CTM1141::GetMainMenu() {
    return tmkit::member(&CTM1141::m_pMenu);
}

REGISTER_TM(1141, CTM1141);

} // namespace q1141
