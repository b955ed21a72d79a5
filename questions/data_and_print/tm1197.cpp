// Question 1197: open the subtotal dialog, summarise by count with one box ticked, confirm, then click one of
// the two outline buttons at the left edge.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/comboboxex.h"
#include "simui/menuplixmain.h"

namespace q1197 {

namespace {

// The two spots of frame 3 differ in width by one pixel.
constexpr tmkit::Spot kSpots[] = {
    {3, {2, 18, 125, 141}, 1},
    {3, {2, 19, 467, 484}, 2},
};
// The combo index that frame 2 needs, counted in the list from tmkit::summaryFunctions().
constexpr int kCount = 1;

} // namespace

// Frame 1 holds the menu and frame 2 the dialog. Frame 3 has the two targets in kSpots along the
// left edge, at y 125 to 141 and y 467 to 484.
class CTM1197 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnButtonClick2();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CComboBox_Ex* m_pCombo = nullptr;
    CButtonEx* m_pCheck = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1197::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 7, 3, &OnMainMenuClick1);
    } else if (n == 2) {
        m_pCombo = tmkit::comboBox(frame, rectLTRB(275, 234, 457, 360), tmkit::summaryFunctions(), 0);
        // The single box starts unchecked at x 278 to 288 and y 293 to 303, so it must be ticked
        // before OK passes.
        m_pCheck = tmkit::checkBox(frame, rectLTRB(278, 293, 288, 303), BST_UNCHECKED);
        m_pBtnOK = tmkit::imageButton(frame, {374, 406}, QStringLiteral("ok"), &OnButtonClick2);
    }
}

void CTM1197::OnKeyDown(unsigned, unsigned, unsigned) {}

// Frame 1 closes the menu on a stray click. Other frames go to spotStep, which has entries only
// for frame 3; these carry the third values 1 and 2.
int CTM1197::OnLButtonDown() {
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    else
        tmkit::spotStep(kSpots);
    return 0;
}

int CTM1197::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

// Steps only with kCount selected and the box ticked. Otherwise it returns 0 and frame 2 stays
// current.
int CTM1197::OnButtonClick2() {
    const CTM1197* q = tmkit::question<CTM1197>();
    if (q && q->m_pCombo && q->m_pCombo->GetCurSel() == kCount && tmkit::checked(q->m_pCheck))
        tmkit::stepOn(2);
    return 0;
}

CMenu_PlixMain* CTM1197::GetMainMenu() {
    return tmkit::member(&CTM1197::m_pMenu);
}

REGISTER_TM(1197, CTM1197);

} // namespace q1197
