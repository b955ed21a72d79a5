// Question 1027: open the workbook's properties from the File menu.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"

namespace q1027 {

// A single step: the File menu on frame 1, built with menuStep arguments 1 and 11, advances when
// its item is picked.
class CTM1027 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
};

void CTM1027::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.lButtonDown = &OnLButtonDown});
    // Only frame 1 builds anything here. A null frame or any other n builds nothing.
    if (frame && n == 1)
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 1, 11, &OnMainMenuClick1);
}

int CTM1027::OnLButtonDown() {
    // Clicking elsewhere on frame 1 closes the menu without advancing.
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1027::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

CMenu_PlixMain* CTM1027::GetMainMenu() {
    return tmkit::member(&CTM1027::m_pMenu);
}

REGISTER_TM(1027, CTM1027);

} // namespace q1027
