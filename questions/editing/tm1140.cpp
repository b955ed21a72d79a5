// Question 1140: take item 3 of the Window menu while it shows its ticked pictures.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"

namespace q1140 {

class CTM1140 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
};

void CTM1140::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame || n != 1)
        return;
    m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 9, 3, &OnMainMenuClick1);
    // The item is on already: it shows its ticked pictures.
    tmkit::showTicked(tmkit::dropDownItem(m_pMenu, 9, 3), QStringLiteral("menu_plixmain\\btn_09_03"));
}

void CTM1140::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1140::OnLButtonDown() {
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1140::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

CMenu_PlixMain* CTM1140::GetMainMenu() {
    return tmkit::member(&CTM1140::m_pMenu);
}

REGISTER_TM(1140, CTM1140);

} // namespace q1140
