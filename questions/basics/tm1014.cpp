// Question 1014: save the workbook by the File menu, the toolbar or Ctrl+S.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"
#include "simui/tbplix.h"

namespace q1014 {

class CTM1014 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown1();
    static int OnMainMenuClick1();
    static int OnTbGeneralClick1();
    static CMenu_PlixMain* GetMainMenu();
    static CTbPlixGeneral* GetTbGeneral();

    CMenu_PlixMain* m_pMenu = nullptr;
    CTbPlixGeneral* m_pTbGeneral = nullptr;
};

void CTM1014::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown});
    if (!frame)
        return;
    if (n == 1) {
        // Frame 1 offers item 4 of menu 1 and toolbar button 3. Here beginFrame got no click
        // handler, so the click handler is set directly on the frame.
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 1, 4, &OnMainMenuClick1);
        m_pTbGeneral = tmkit::toolbarStep(frame, &GetTbGeneral, 3, &OnTbGeneralClick1);
        frame->m_pfnLButtonDown = &OnLButtonDown1;
    }
}

void CTM1014::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // Ctrl+S calls next(3). The menu route passes 1 to itemStep and the toolbar route passes 2.
    if (tmkit::onFrame(1) && vk == VK_S && tmkit::ctrlDown())
        tmkit::next(3);
}

int CTM1014::OnLButtonDown1() {
    // Frame 1's only left-click handler passes both the menu and the toolbar to close on every
    // click.
    tmkit::close(GetMainMenu());
    tmkit::close(GetTbGeneral());
    return 0;
}

int CTM1014::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1014::OnTbGeneralClick1() {
    return tmkit::itemStep(GetTbGeneral(), 2);
}

CMenu_PlixMain* CTM1014::GetMainMenu() {
    return tmkit::member(&CTM1014::m_pMenu);
}

CTbPlixGeneral* CTM1014::GetTbGeneral() {
    return tmkit::member(&CTM1014::m_pTbGeneral);
}

REGISTER_TM(1014, CTM1014);

} // namespace q1014
