// Question 1230: page setup: set the spin field to 120, open the margins tab, tick both check boxes, confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonex.h"
#include "simui/buttonst.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"
#include "simui/spinbuttonctrlex.h"

namespace q1230 {

// The static handlers reach the controls built for each frame through tmkit::member and
// tmkit::question. Every pointer stays null until its frame is built.
class CTM1230 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnButtonClick2();
    static int OnButtonClick3();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    // This is the spin's buddy edit, so text typed here feeds the position that At120 reads.
    CEditEx* m_pEdit = nullptr;
    CSpinButtonCtrlEx* m_pSpin = nullptr;
    CButtonST* m_pBtnYbj = nullptr;
    CButtonEx* m_pCheck1 = nullptr;
    CButtonEx* m_pCheck2 = nullptr;
    CButtonST* m_pBtnOK = nullptr;

    // These are the conditions that kScale and kSheet hand to tmkit::confirmByButton.
    static bool At120();
    static bool BothTicked();
};

namespace {

// The spin reads its buddy first, so a typed 120 counts as well as one stepped to.
constexpr tmkit::Dialog kScale{.frame = 2, .holds = &CTM1230::At120};
// Frame 3 is confirmed only while both check boxes are ticked.
constexpr tmkit::Dialog kSheet{.frame = 3, .holds = &CTM1230::BothTicked};

} // namespace

void CTM1230::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        // The callback for menu position 1, 6 passes 1 to tmkit::itemStep.
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 1, 6, &OnMainMenuClick1);
    } else if (n == 2) {
        // The edit starts empty and is created before the spin, because the spin takes it as its
        // buddy.
        m_pEdit =
            tmkit::edit(frame, rectLTRB(288, 254, 325, 271), QString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        m_pSpin = tmkit::spinButton(frame, rectLTRB(326, 255, 341, 270), m_pEdit, 0, 400, 10);
        // This image button is what confirms frame 2, through kScale.
        m_pBtnYbj = tmkit::imageButton(frame, {227, 140}, QStringLiteral("ybj"), &OnButtonClick2);
    } else if (n == 3) {
        // Both boxes start unticked, so each needs one click before OK on frame 3 is accepted.
        m_pCheck1 = tmkit::checkBox(frame, rectLTRB(202, 405, 212, 415), BST_UNCHECKED);
        m_pCheck2 = tmkit::checkBox(frame, rectLTRB(308, 405, 318, 415), BST_UNCHECKED);
        m_pBtnOK = tmkit::imageButton(frame, {466, 436}, QStringLiteral("ok"), &OnButtonClick3);
    }
}

bool CTM1230::At120() {
    const CSpinButtonCtrlEx* spin = tmkit::member(&CTM1230::m_pSpin);
    // Returns false while frame 2 has not built the spin. It also returns false for any position
    // other than 120, such as 110 or 130.
    return spin && spin->GetPos() == 120;
}

bool CTM1230::BothTicked() {
    const CTM1230* q = tmkit::question<CTM1230>();
    // Returns false when either box is still unticked or the question cannot be found.
    return q && tmkit::checked(q->m_pCheck1) && tmkit::checked(q->m_pCheck2);
}

void CTM1230::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1230::OnLButtonDown() {
    // Clicks on frames 2 and 3 do nothing here. Those frames move on only through their image
    // buttons.
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1230::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1230::OnButtonClick2() {
    // The frame's image button passes kScale, frame 2 with At120, to tmkit::confirmByButton.
    return tmkit::confirmByButton(kScale);
}

int CTM1230::OnButtonClick3() {
    return tmkit::confirmByButton(kSheet);
}

CMenu_PlixMain* CTM1230::GetMainMenu() {
    return tmkit::member(&CTM1230::m_pMenu);
}

REGISTER_TM(1230, CTM1230);

} // namespace q1230
