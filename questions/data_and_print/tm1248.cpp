// Question 1248: clear the print area (File menu, print area sub-menu, second item).
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

namespace q1248 {

// Same single-frame layout as question 1247, but the wanted item is the second in the same
// sub-menu.
class CTM1248 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
};

void CTM1248::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    // Only frame 1 builds anything; any other frame returns here.
    if (!frame || n != 1)
        return;
    // Item 2 of the sub-menu; item 1 belongs to question 1247.
    m_pMenu = tmkit::subMenuStep(frame, &GetMainMenu, "01_07", 2, &OnMainMenuClick1);
}

void CTM1248::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1248::OnLButtonDown() {
    // A left click on frame 1 passes the menu to tmkit::close.
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1248::OnMainMenuClick1() {
    // Method 1, the only way here.
    return tmkit::itemStep(GetMainMenu(), 1);
}

CMenu_PlixMain* CTM1248::GetMainMenu() {
    return tmkit::member(&CTM1248::m_pMenu);
}

REGISTER_TM(1248, CTM1248);

} // namespace q1248
