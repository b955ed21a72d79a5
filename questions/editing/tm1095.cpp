// Question 1095: give the rows their best-fitting height by the Format menu.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

namespace q1095 {

// Scores a one-frame task whose only path is one item of submenu "05_02". InitFrame(1) builds the
// main menu with subMenuStep and binds OnMainMenuClick1, which passes the click to
// tmkit::itemStep. Any left click on frame 1 closes the menu, and GetMainMenu reads m_pMenu from
// the current question through tmkit::member.
class CTM1095 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
};

void CTM1095::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame || n != 1)
        return;
    m_pMenu = tmkit::subMenuStep(frame, &GetMainMenu, "05_02", 2, &OnMainMenuClick1);
}

void CTM1095::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1095::OnLButtonDown() {
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1095::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

CMenu_PlixMain* CTM1095::GetMainMenu() {
    return tmkit::member(&CTM1095::m_pMenu);
}

REGISTER_TM(1095, CTM1095);

} // namespace q1095
