// Question 1234: page setup, margins tab: type the four margins 1.8, 2.0, 1.8 and 2.0.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"
#include "simui/spinbuttonctrlex.h"

namespace q1234 {

// The static handlers reach the four margin edits through tmkit::question. All pointers stay null
// until their frame is built.
class CTM1234 : public CFrameMgr {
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
    CButtonST* m_pBtnYbj = nullptr;
    CEditEx* m_pEditLeft = nullptr;
    CSpinButtonCtrlEx* m_pSpinLeft = nullptr;
    CEditEx* m_pEditTop = nullptr;
    CSpinButtonCtrlEx* m_pSpinTop = nullptr;
    CEditEx* m_pEditRight = nullptr;
    CSpinButtonCtrlEx* m_pSpinRight = nullptr;
    CEditEx* m_pEditBottom = nullptr;
    CSpinButtonCtrlEx* m_pSpinBottom = nullptr;
    CButtonST* m_pBtnOK = nullptr;

    // The condition that kMargins gives to tmkit::confirmByButton for frame 3.
    static bool MarginsTyped();
};

namespace {

// Judged at every change of a margin's text as well as at OK: the last matching keystroke takes the step.
constexpr tmkit::Dialog kMargins{.frame = 3, .holds = &CTM1234::MarginsTyped};
// The style shared by the four buddy edits.
constexpr std::uint32_t kBuddyStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

} // namespace

void CTM1234::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 1, 6, &OnMainMenuClick1);
    } else if (n == 2) {
        // Frame 2's image button moves on through tmkit::stepOn, with no condition.
        m_pBtnYbj = tmkit::imageButton(frame, {227, 140}, QStringLiteral("ybj"), &OnButtonClick2);
    } else if (n == 3) {
        // Each spin writes its position into its edit; the edits get their change handler only after all
        // four spins are set, so the set-up judges nothing on half-built controls.
        m_pEditLeft = tmkit::edit(frame, rectLTRB(202, 273, 242, 292), QString(), kBuddyStyle);
        // Each spin takes the edit built just before it as its buddy, so every edit must be
        // created first.
        m_pSpinLeft = tmkit::spinButton(frame, rectLTRB(245, 274, 259, 292), m_pEditLeft, 0, 100, 1);
        m_pEditTop = tmkit::edit(frame, rectLTRB(296, 183, 336, 201), QString(), kBuddyStyle);
        m_pSpinTop = tmkit::spinButton(frame, rectLTRB(338, 184, 353, 202), m_pEditTop, 0, 100, 1);
        m_pEditRight = tmkit::edit(frame, rectLTRB(401, 273, 441, 292), QString(), kBuddyStyle);
        m_pSpinRight = tmkit::spinButton(frame, rectLTRB(442, 274, 457, 292), m_pEditRight, 0, 100, 1);
        m_pEditBottom = tmkit::edit(frame, rectLTRB(297, 364, 337, 382), QString(), kBuddyStyle);
        m_pSpinBottom = tmkit::spinButton(frame, rectLTRB(338, 364, 353, 382), m_pEditBottom, 0, 100, 1);
        m_pBtnOK = tmkit::imageButton(frame, {466, 436}, QStringLiteral("ok"), &OnButtonClick3);
        // From here on every text change runs the same confirm as the OK button.
        for (CEditEx* margin : {m_pEditLeft, m_pEditTop, m_pEditRight, m_pEditBottom})
            margin->m_pfnChange = &OnButtonClick3;
    }
}

bool CTM1234::MarginsTyped() {
    const CTM1234* q = tmkit::question<CTM1234>();
    // The edit texts are compared exactly, not the spin positions, so "2" or "2.00" for the top
    // fails. Typing the top as "2", ".", "0" gives two failing changes, then a passing one once
    // the other three already match.
    return q && q->m_pEditLeft && q->m_pEditTop && q->m_pEditRight && q->m_pEditBottom &&
           tmkit::text(q->m_pEditLeft) == QStringLiteral("1.8") &&
           tmkit::text(q->m_pEditTop) == QStringLiteral("2.0") &&
           tmkit::text(q->m_pEditRight) == QStringLiteral("1.8") &&
           tmkit::text(q->m_pEditBottom) == QStringLiteral("2.0");
}

void CTM1234::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1234::OnLButtonDown() {
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1234::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1234::OnButtonClick2() {
    return tmkit::stepOn(2);
}

int CTM1234::OnButtonClick3() {
    // The OK button and all four edits share this handler, so both OK and typing are judged
    // against kMargins.
    return tmkit::confirmByButton(kMargins);
}

CMenu_PlixMain* CTM1234::GetMainMenu() {
    return tmkit::member(&CTM1234::m_pMenu);
}

REGISTER_TM(1234, CTM1234);

} // namespace q1234
