// Question 1240: open the print dialog (File menu, Ctrl+P or toolbar), choose the second range option and
// set both page numbers to 2, confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonex.h"
#include "simui/buttonst.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"
#include "simui/spinbuttonctrlex.h"
#include "simui/tbplix.h"

#include <array>

namespace q1240 {

// Same flow as question 1239, but with two page-number spins. Frame 1 gives the ways in and frame
// 2 the dialog. OK passes only with the second option chosen and both spins at 2.
class CTM1240 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnTbGeneralClick1();
    static int OnButtonClick2();
    static CMenu_PlixMain* GetMainMenu();
    static CTbPlixGeneral* GetTbGeneral();

    CMenu_PlixMain* m_pMenu = nullptr;
    CTbPlixGeneral* m_pTbGeneral = nullptr;
    CEditEx* m_pEdit1 = nullptr;
    CSpinButtonCtrlEx* m_pSpin1 = nullptr;
    CEditEx* m_pEdit2 = nullptr;
    CSpinButtonCtrlEx* m_pSpin2 = nullptr;
    // Two range options. Index 1 must be the only one checked at OK.
    std::array<CButtonEx*, 2> m_pRadios{};
    CButtonST* m_pBtnOK = nullptr;
};

namespace {

// One window style shared by both buddy edits, so the two are built alike.
constexpr std::uint32_t kBuddyStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

} // namespace

void CTM1240::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        // The menu and toolbar both sit on frame 1, and Ctrl+P is caught in OnKeyDown.
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 1, 9, &OnMainMenuClick1);
        m_pTbGeneral = tmkit::toolbarStep(frame, &GetTbGeneral, 5, &OnTbGeneralClick1);
    } else if (n == 2) {
        m_pEdit1 = tmkit::edit(frame, rectLTRB(290, 318, 316, 334), QString(), kBuddyStyle);
        // Each spin is given the edit built just before it, so each edit must exist before its
        // spin is made.
        m_pSpin1 = tmkit::spinButton(frame, rectLTRB(318, 318, 332, 334), m_pEdit1, 0, 100, 1);
        m_pEdit2 = tmkit::edit(frame, rectLTRB(384, 318, 410, 334), QString(), kBuddyStyle);
        m_pSpin2 = tmkit::spinButton(frame, rectLTRB(411, 318, 426, 334), m_pEdit2, 0, 100, 1);
        // The first option starts checked, so the dialog as first shown is rejected.
        m_pRadios[0] = tmkit::radioButton(frame, rectLTRB(178, 300, 190, 313), BST_CHECKED);
        m_pRadios[1] = tmkit::radioButton(frame, rectLTRB(178, 319, 190, 332), BST_UNCHECKED);
        m_pBtnOK = tmkit::imageButton(frame, {464, 424}, QStringLiteral("ok"), &OnButtonClick2);
    }
}

// Ctrl+P is a way of its own (method 2), as in the other print questions, so that every way the hint names
// can be ticked; the toolbar button is method 3.
void CTM1240::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // Acts only on frame 1 and only with Ctrl held, so a plain P press does nothing.
    if (tmkit::onFrame(1) && vk == VK_P && tmkit::ctrlDown())
        tmkit::next(2);
}

int CTM1240::OnLButtonDown() {
    if (tmkit::onFrame(1)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetTbGeneral());
    }
    return 0;
}

int CTM1240::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1240::OnTbGeneralClick1() {
    // Method 3 for the toolbar; the menu handler passes 1.
    return tmkit::itemStep(GetTbGeneral(), 3);
}

int CTM1240::OnButtonClick2() {
    const CTM1240* q = tmkit::question<CTM1240>();
    // Both spins must read exactly 2. With one at 2 and the other at 3, the click is ignored and
    // the frame stays.
    if (q && tmkit::onFrame(2) && tmkit::onlyChecked(q->m_pRadios, 1) && q->m_pSpin1 && q->m_pSpin2 &&
        q->m_pSpin1->GetPos() == 2 && q->m_pSpin2->GetPos() == 2)
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1240::GetMainMenu() {
    return tmkit::member(&CTM1240::m_pMenu);
}

CTbPlixGeneral* CTM1240::GetTbGeneral() {
    return tmkit::member(&CTM1240::m_pTbGeneral);
}

REGISTER_TM(1240, CTM1240);

} // namespace q1240
