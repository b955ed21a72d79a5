// Question 1238: open the print dialog (File menu, Ctrl+P or toolbar), choose the second range option and
// set the three numbers to 1, 3 and 3, confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonex.h"
#include "simui/buttonst.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"
#include "simui/spinbuttonctrlex.h"
#include "simui/tbplix.h"

#include <array>

namespace q1238 {

class CTM1238 : public CFrameMgr {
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
    CEditEx* m_pEdit3 = nullptr;
    CSpinButtonCtrlEx* m_pSpin3 = nullptr;
    // The two range options. Index 1 is the second option the answer needs.
    std::array<CButtonEx*, 2> m_pRadios{};
    CButtonST* m_pBtnOK = nullptr;
};

namespace {

constexpr std::uint32_t kBuddyStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

} // namespace

void CTM1238::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        // Frame 1 offers the File menu at 1, 9 and the toolbar's item 5, and each has its own
        // callback.
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 1, 9, &OnMainMenuClick1);
        m_pTbGeneral = tmkit::toolbarStep(frame, &GetTbGeneral, 5, &OnTbGeneralClick1);
    } else if (n == 2) {
        // The three edits start empty, and each spin takes the edit built just before it as its
        // buddy.
        m_pEdit1 = tmkit::edit(frame, rectLTRB(290, 318, 316, 334), QString(), kBuddyStyle);
        m_pSpin1 = tmkit::spinButton(frame, rectLTRB(318, 318, 332, 334), m_pEdit1, 0, 100, 1);
        m_pEdit2 = tmkit::edit(frame, rectLTRB(384, 318, 410, 334), QString(), kBuddyStyle);
        m_pSpin2 = tmkit::spinButton(frame, rectLTRB(411, 318, 426, 334), m_pEdit2, 0, 100, 1);
        m_pEdit3 = tmkit::edit(frame, rectLTRB(558, 307, 599, 323), QString(), kBuddyStyle);
        // One pixel lower than its neighbours, as the dialog draws it.
        m_pSpin3 = tmkit::spinButton(frame, rectLTRB(600, 307, 615, 322), m_pEdit3, 0, 100, 1);
        // The first range option starts checked, so the player must move the check to the second.
        m_pRadios[0] = tmkit::radioButton(frame, rectLTRB(178, 300, 190, 313), BST_CHECKED);
        m_pRadios[1] = tmkit::radioButton(frame, rectLTRB(178, 319, 190, 332), BST_UNCHECKED);
        m_pBtnOK = tmkit::imageButton(frame, {464, 424}, QStringLiteral("ok"), &OnButtonClick2);
    }
}

// Ctrl+P moves on as the key hook's steps do, leaving the menus as they are.
void CTM1238::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // Only frame 1 reacts, and only to P while Ctrl is down. This passes 2 to tmkit::next, where a
    // confirmed click passes 1.
    if (tmkit::onFrame(1) && vk == VK_P && tmkit::ctrlDown())
        tmkit::next(2);
}

int CTM1238::OnLButtonDown() {
    if (tmkit::onFrame(1)) {
        // Both are closed, so a click that misses leaves neither the menu nor the toolbar open.
        tmkit::close(GetMainMenu());
        tmkit::close(GetTbGeneral());
    }
    return 0;
}

int CTM1238::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1238::OnTbGeneralClick1() {
    // The toolbar passes 3 to tmkit::itemStep, where the menu passes 1.
    return tmkit::itemStep(GetTbGeneral(), 3);
}

int CTM1238::OnButtonClick2() {
    const CTM1238* q = tmkit::question<CTM1238>();
    // The check reads spin positions, not edit text. Positions 1, 3, 2, or the first option still
    // checked, leave the frame as it is.
    if (q && tmkit::onFrame(2) && tmkit::onlyChecked(q->m_pRadios, 1) && q->m_pSpin1 && q->m_pSpin2 &&
        q->m_pSpin3 && q->m_pSpin1->GetPos() == 1 && q->m_pSpin2->GetPos() == 3 && q->m_pSpin3->GetPos() == 3)
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1238::GetMainMenu() {
    return tmkit::member(&CTM1238::m_pMenu);
}

CTbPlixGeneral* CTM1238::GetTbGeneral() {
    return tmkit::member(&CTM1238::m_pTbGeneral);
}

REGISTER_TM(1238, CTM1238);

} // namespace q1238
