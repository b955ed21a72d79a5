// Question 1191: click item 07_05_05 of the outline sub-menu.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"

namespace q1191 {

// InitFrame gives controls only to frame 1, and only when beginFrame returns a frame, so m_pMenu
// stays null until that frame is built.
class CTM1191 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
};

void CTM1191::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (frame && n == 1)
        m_pMenu = tmkit::subMenuStep(frame, &GetMainMenu, "07_05", 5, &OnMainMenuClick1);
}

void CTM1191::OnKeyDown(unsigned, unsigned, unsigned) {}

// A left click on frame 1 that reaches this frame-wide handler closes the sub-menu; on any other
// frame the click does nothing here.
int CTM1191::OnLButtonDown() {
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1191::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

// The static handlers have no this, so they read the menu through tmkit::member from the field
// that InitFrame filled.
CMenu_PlixMain* CTM1191::GetMainMenu() {
    return tmkit::member(&CTM1191::m_pMenu);
}

REGISTER_TM(1191, CTM1191);

} // namespace q1191
