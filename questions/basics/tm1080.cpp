// Question 1080: unhide rows from the Format menu's row sub-menu.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

namespace q1080 {

// Every frame of the question gets this class's left-press handler, while only frame 1 gets the
// row sub-menu.
class CTM1080 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
};

// Each call takes frame `n` through beginFrame, which installs OnLButtonDown and returns nullptr
// for a bad frame. Only frame 1 then builds the Format drop-down and its sub-menu 05_02, hooks
// item 4 to OnMainMenuClick1, and makes that item and its opener blink.
void CTM1080::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.lButtonDown = &OnLButtonDown});
    if (!frame || n != 1)
        return;
    m_pMenu = tmkit::subMenuStep(frame, &GetMainMenu, "05_02", 4, &OnMainMenuClick1);
}

// A left press anywhere on frame 1 closes the whole main menu, so a press outside the menu
// dismisses it.
int CTM1080::OnLButtonDown() {
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1080::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

CMenu_PlixMain* CTM1080::GetMainMenu() {
    return tmkit::member(&CTM1080::m_pMenu);
}

REGISTER_TM(1080, CTM1080);

} // namespace q1080
