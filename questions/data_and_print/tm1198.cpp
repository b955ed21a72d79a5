// Question 1198: select a column, press a standard-toolbar button, open the subtotal dialog, summarise by the
// average with one box ticked, confirm, then click the outline button at the left edge.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/comboboxex.h"
#include "simui/menuplixmain.h"
#include "simui/tbplix.h"

namespace q1198 {

namespace {

// Frame 1's target covers a column, x 35 to 108 and y 142 to 404. Frame 5's target is the 16-by-17
// box at the left edge.
constexpr tmkit::Spot kSpots[] = {
    {1, {35, 108, 142, 404}},
    {5, {17, 33, 125, 142}},
};
// The selection index that the frame-4 combo must show.
constexpr int kAverage = 2;

} // namespace

// The frames run in this order: 1 is a spot, 2 is toolbar button 15, 3 is the menu, 4 is the
// dialog, and 5 is a spot.
class CTM1198 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick3();
    static int OnTbGeneralClick2();
    static int OnButtonClick4();
    static CMenu_PlixMain* GetMainMenu();
    static CTbPlixGeneral* GetTbGeneral();

    CTbPlixGeneral* m_pTbGeneral = nullptr;
    CMenu_PlixMain* m_pMenu = nullptr;
    CComboBox_Ex* m_pCombo = nullptr;
    CButtonEx* m_pCheck = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1198::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 2) {
        m_pTbGeneral = tmkit::toolbarStep(frame, &GetTbGeneral, 15, &OnTbGeneralClick2);
    } else if (n == 3) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 7, 3, &OnMainMenuClick3);
    } else if (n == 4) {
        m_pCombo = tmkit::comboBox(frame, rectLTRB(275, 234, 457, 360), tmkit::summaryFunctions(), 0);
        // The single box sits at y 305 to 315, lower than the one in CTM1197, and it starts
        // unchecked.
        m_pCheck = tmkit::checkBox(frame, rectLTRB(278, 305, 288, 315), BST_UNCHECKED);
        m_pBtnOK = tmkit::imageButton(frame, {374, 406}, QStringLiteral("ok"), &OnButtonClick4);
    }
}

void CTM1198::OnKeyDown(unsigned, unsigned, unsigned) {}

// Frames 2 and 3 close their own popup on a stray click, and 1 and 5 go to spotStep. Frame 4 has
// no kSpots entry, so only OK moves it on.
int CTM1198::OnLButtonDown() {
    if (tmkit::onFrame(2))
        tmkit::close(GetTbGeneral());
    else if (tmkit::onFrame(3))
        tmkit::close(GetMainMenu());
    else
        tmkit::spotStep(kSpots);
    return 0;
}

int CTM1198::OnMainMenuClick3() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1198::OnTbGeneralClick2() {
    return tmkit::itemStep(GetTbGeneral(), 1);
}

// OK passes only when kAverage, index 2, is chosen and the box is ticked. Any other combination
// returns 0 with no step.
int CTM1198::OnButtonClick4() {
    const CTM1198* q = tmkit::question<CTM1198>();
    if (q && q->m_pCombo && q->m_pCombo->GetCurSel() == kAverage && tmkit::checked(q->m_pCheck))
        tmkit::stepOn(4);
    return 0;
}

CMenu_PlixMain* CTM1198::GetMainMenu() {
    return tmkit::member(&CTM1198::m_pMenu);
}

// The static handlers reach instance fields only through tmkit::member, and this getter does that
// for the toolbar.
CTbPlixGeneral* CTM1198::GetTbGeneral() {
    return tmkit::member(&CTM1198::m_pTbGeneral);
}

REGISTER_TM(1198, CTM1198);

} // namespace q1198
