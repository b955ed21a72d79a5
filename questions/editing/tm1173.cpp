// Question 1173: show the status bar from the View menu, select a range by dragging and choose the average
// in the status bar's summary menu.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"

namespace q1173 {

class CTM1173 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    // Registered for every frame but left empty, so key presses never call next in this question.
    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnLButtonDown2();
    static int OnMainMenuClick1();
    static int OnDragEnd2();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CTransWnd* m_pOverlay = nullptr;
};

namespace {

// kSummaryMenu is popup resource 276, whose item 33708 is the average entry; kStatusBar is the
// area the right-click must land in.
constexpr int kSummaryMenu = 276;
constexpr int kAverage = 33708;
constexpr QPoint kRangeStart(395, 162);
constexpr QPoint kRangeEnd(466, 390);
constexpr tmkit::Rect kStatusBar{128, 797, 549, 569};

} // namespace

// Frame 1 offers the View menu item at 3,7, shown ticked. Frame 2 swaps in the drag handler. Frame
// 3 relies on the right-click handler from beginFrame, which checks the frame itself.
void CTM1173::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    // When beginFrame gives no frame, nothing else is set up for this step.
    if (!frame)
        return;
    if (n == 1) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 3, 7, &OnMainMenuClick1);
        tmkit::showTicked(tmkit::dropDownItem(m_pMenu, 3, 7), QStringLiteral("menu_plixmain\\btn_03_07"));
    } else if (n == 2) {
        frame->m_pfnLButtonDown = &OnLButtonDown2;
    }
}

void CTM1173::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1173::OnRButtonDown() {
    const QPoint at = tmkit::cursor();
    // The && chain runs left to right, so the summary menu is offered only on frame 3 with the
    // cursor inside kStatusBar, and only choosing kAverage calls next.
    if (tmkit::onFrame(3) && kStatusBar.contains(at) && tmkit::menuCommandChosen(kSummaryMenu, at, kAverage))
        tmkit::next(1);
    return 0;
}

int CTM1173::OnLButtonDown() {
    // A left click anywhere on frame 1 closes the main menu.
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1173::OnLButtonDown2() {
    // Static handlers have no this, so the loaded question is looked up; without one the click
    // starts nothing. The drag starts at kRangeStart on frame 2's window, and OnDragEnd2 judges
    // where it ends.
    if (CTM1173* q = tmkit::question<CTM1173>())
        tmkit::startRangeDrag(q->m_pOverlay, tmkit::frameWindow(2), kRangeStart, &OnDragEnd2);
    return 0;
}

int CTM1173::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1173::OnDragEnd2() {
    // The range counts only when the drag ends near kRangeEnd, read in frame 2's coordinates.
    if (tmkit::near(tmkit::cursor(2), kRangeEnd))
        tmkit::next(1);
    return 0;
}

// Gives static handlers and menuStep the loaded question's m_pMenu, which they cannot reach
// through this.
CMenu_PlixMain* CTM1173::GetMainMenu() {
    return tmkit::member(&CTM1173::m_pMenu);
}

REGISTER_TM(1173, CTM1173);

} // namespace q1173
