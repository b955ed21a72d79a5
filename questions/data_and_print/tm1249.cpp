// Question 1249: click a cell, then insert a page break from the Insert menu.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"

namespace q1249 {

namespace {

// Only frame-1 clicks are tested against this rectangle, so it alone decides where the first step
// is accepted; frame 2 never reads it.
constexpr tmkit::Rect kCell{323, 395, 276, 295};

} // namespace

class CTM1249 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick2();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
};

void CTM1249::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    // Only frame 2 gets the menu. On frame 1 m_pMenu keeps its nullptr start, and a null frame
    // from beginFrame builds nothing.
    if (frame && n == 2)
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 4, 7, &OnMainMenuClick2);
}

void CTM1249::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1249::OnLButtonDown() {
    // A frame-1 click outside kCell falls through both branches and is ignored. On frame 2 any
    // plain click closes the menu instead of advancing, so only the menu item ends that step.
    if (tmkit::onFrame(1) && kCell.contains(tmkit::cursor()))
        tmkit::next(1);
    else if (tmkit::onFrame(2))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1249::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

CMenu_PlixMain* CTM1249::GetMainMenu() {
    return tmkit::member(&CTM1249::m_pMenu);
}

REGISTER_TM(1249, CTM1249);

} // namespace q1249
