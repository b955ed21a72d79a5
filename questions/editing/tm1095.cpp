// Question 1095: give the rows their best-fitting height by the Format menu.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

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
    m_pMenu = tmkit::menuBar(frame, &GetMainMenu,
                             {&CMenu_PlixMain::CreateMenu05, &CMenu_PlixMain::CreateMenu05_02});
    CButtonST* bestFit = tmkit::menuItem(m_pMenu, "05_02", 2);
    bestFit->m_pfnClick = &OnMainMenuClick1;
    tmkit::blink(frame, {bestFit, tmkit::menuItem(m_pMenu, "05", 2), tmkit::menuTitle(m_pMenu, 5)});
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
