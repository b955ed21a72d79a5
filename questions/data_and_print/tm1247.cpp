// Question 1247: set the print area (File menu, print area sub-menu, first item).
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

namespace q1247 {

// One frame, whose only step is picking the first item of the print area sub-menu.
class CTM1247 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
};

void CTM1247::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    // Nothing is built beyond frame 1, so any later frame gets only the shared handlers.
    if (!frame || n != 1)
        return;
    // The number after the string picks item 1 of the sub-menu; question 1248 uses item 2 of the
    // same sub-menu.
    m_pMenu = tmkit::subMenuStep(frame, &GetMainMenu, "01_07", 1, &OnMainMenuClick1);
}

void CTM1247::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1247::OnLButtonDown() {
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1247::OnMainMenuClick1() {
    // Passes method 1, the only way here.
    return tmkit::itemStep(GetMainMenu(), 1);
}

CMenu_PlixMain* CTM1247::GetMainMenu() {
    return tmkit::member(&CTM1247::m_pMenu);
}

REGISTER_TM(1247, CTM1247);

} // namespace q1247
