// Question 1142: click a cell, then take item 3 of the Window menu.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"

namespace q1142 {

// Frame 1 waits for a click on one cell. Frame 2 shows the Window menu, item 3 of menu 9, whose
// click handler ends the step.
class CTM1142 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick2();
    static CMenu_PlixMain* GetMainMenu();

    // Built only on frame 2 and nullptr before it; the static handlers read it through
    // GetMainMenu.
    CMenu_PlixMain* m_pMenu = nullptr;
};

namespace {

// Cell area, x from 250 to 323 and y from 123 to 144: a click at (280, 130) on frame 1 moves on,
// one at (200, 130) does not.
constexpr tmkit::Rect kCell{250, 323, 123, 144};

} // namespace

void CTM1142::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (frame && n == 2)
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 9, 3, &OnMainMenuClick2);
}

void CTM1142::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1142::OnLButtonDown() {
    // Only frame 1 judges the cursor position; on frame 2 any left click reaching here closes the
    // menu instead.
    if (tmkit::onFrame(1) && kCell.contains(tmkit::cursor()))
        tmkit::next(1);
    else if (tmkit::onFrame(2))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1142::OnMainMenuClick2() {
    // Returns itemStep's result for step 1 on the open menu.
    return tmkit::itemStep(GetMainMenu(), 1);
}

CMenu_PlixMain* CTM1142::GetMainMenu() {
    return tmkit::member(&CTM1142::m_pMenu);
}

REGISTER_TM(1142, CTM1142);

} // namespace q1142
