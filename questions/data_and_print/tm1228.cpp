// Question 1228: start the chart wizard from the insert menu or the standard toolbar, choose a chart type and
// a subtype, confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"
#include "simui/tbplix.h"

namespace q1228 {

namespace {

// Frames 2 and 3 each need one click in their area. Frames 1 and 4 move on only through the menu,
// toolbar and OK callbacks.
constexpr tmkit::Spot kSpots[] = {
    {2, {209, 365, 199, 215}},
    {3, {379, 447, 225, 285}},
};

} // namespace

class CTM1228 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnTbGeneralClick1();
    static int OnButtonClick4();
    static CMenu_PlixMain* GetMainMenu();
    static CTbPlixGeneral* GetTbGeneral();

    // The menu and the toolbar are both built on frame 1, so either path can start the question.
    CMenu_PlixMain* m_pMenu = nullptr;
    CTbPlixGeneral* m_pTbGeneral = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1228::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        // Frame 1 accepts two ways in: the main menu at 4, 5 and the toolbar's item 17. Each has
        // its own callback.
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 4, 5, &OnMainMenuClick1);
        m_pTbGeneral = tmkit::toolbarStep(frame, &GetTbGeneral, 17, &OnTbGeneralClick1);
    } else if (n == 4) {
        m_pBtnOK = tmkit::imageButton(frame, {444, 462}, QStringLiteral("ok"), &OnButtonClick4);
    }
}

void CTM1228::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1228::OnLButtonDown() {
    // Both are closed, so a click that misses either one leaves neither of them open.
    if (tmkit::onFrame(1)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetTbGeneral());
    } else {
        tmkit::spotStep(kSpots);
    }
    return 0;
}

int CTM1228::OnMainMenuClick1() {
    // The menu path passes 1 to tmkit::itemStep.
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1228::OnTbGeneralClick1() {
    // The toolbar path passes 2 to tmkit::itemStep, where the menu path passes 1.
    return tmkit::itemStep(GetTbGeneral(), 2);
}

int CTM1228::OnButtonClick4() {
    return tmkit::stepOn(4);
}

CMenu_PlixMain* CTM1228::GetMainMenu() {
    // Static accessor that the menu callback and the click handler use to reach m_pMenu.
    return tmkit::member(&CTM1228::m_pMenu);
}

CTbPlixGeneral* CTM1228::GetTbGeneral() {
    return tmkit::member(&CTM1228::m_pTbGeneral);
}

REGISTER_TM(1228, CTM1228);

} // namespace q1228
