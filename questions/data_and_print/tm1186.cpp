// Question 1186: click item 07_02_02 of the filter sub-menu.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"

namespace q1186 {

// A single frame holds item 2 of sub-menu "07_02". Both the item click and the left-button closer
// read the same menu pointer.
class CTM1186 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
};

void CTM1186::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    // Only frame 1 gets the sub-menu. Any other frame gets just the shared handlers.
    if (frame && n == 1)
        m_pMenu = tmkit::subMenuStep(frame, &GetMainMenu, "07_02", 2, &OnMainMenuClick1);
}

void CTM1186::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1186::OnLButtonDown() {
    // On frame 1 a left click closes the open menu.
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1186::OnMainMenuClick1() {
    // Choosing item 2 of the sub-menu moves on by one step.
    return tmkit::itemStep(GetMainMenu(), 1);
}

CMenu_PlixMain* CTM1186::GetMainMenu() {
    return tmkit::member(&CTM1186::m_pMenu);
}

REGISTER_TM(1186, CTM1186);

} // namespace q1186
