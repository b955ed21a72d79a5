// Question 1012: create a new workbook by the File menu, the toolbar or Ctrl+N.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"
#include "simui/tbplix.h"

namespace q1012 {

namespace {

// This area is tested only on frame 2, in OnLButtonDown.
constexpr tmkit::Rect kBlankWorkbook{620, 682, 240, 256};

} // namespace

class CTM1012 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnLButtonDown1();
    static int OnMainMenuClick1();
    static int OnTbGeneralClick1();
    static CMenu_PlixMain* GetMainMenu();
    static CTbPlixGeneral* GetTbGeneral();

    CMenu_PlixMain* m_pMenu = nullptr;
    CTbPlixGeneral* m_pTbGeneral = nullptr;
};

void CTM1012::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        // Frame 1 gets item 1 of menu 1 and toolbar button 1. m_pfnLButtonDown is assigned after
        // beginFrame, so on frame 1 the stored click handler is OnLButtonDown1.
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 1, 1, &OnMainMenuClick1);
        m_pTbGeneral = tmkit::toolbarStep(frame, &GetTbGeneral, 1, &OnTbGeneralClick1);
        frame->m_pfnLButtonDown = &OnLButtonDown1;
    }
}

void CTM1012::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // Ctrl+N is honoured only on frame 1. It calls goTo(3, 3) rather than next.
    if (tmkit::onFrame(1) && vk == VK_N && tmkit::ctrlDown())
        tmkit::goTo(3, 3);
}

int CTM1012::OnLButtonDown() {
    if (tmkit::onFrame(2) && kBlankWorkbook.contains(tmkit::cursor()))
        tmkit::next(1);
    return 0;
}

// This is frame 1's click handler. It only closes the menu and the toolbar and never steps.
int CTM1012::OnLButtonDown1() {
    tmkit::close(GetMainMenu());
    tmkit::close(GetTbGeneral());
    return 0;
}

int CTM1012::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1012::OnTbGeneralClick1() {
    // The toolbar route passes 2 and 3 to itemStep, while the menu route passes only 1.
    return tmkit::itemStep(GetTbGeneral(), 2, 3);
}

CMenu_PlixMain* CTM1012::GetMainMenu() {
    return tmkit::member(&CTM1012::m_pMenu);
}

CTbPlixGeneral* CTM1012::GetTbGeneral() {
    return tmkit::member(&CTM1012::m_pTbGeneral);
}

REGISTER_TM(1012, CTM1012);

} // namespace q1012
