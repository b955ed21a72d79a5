// Question 1174: select a range by dragging and choose the maximum in the status bar's summary menu.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"

namespace q1174 {

class CTM1174 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown1();
    static int OnDragEnd1();

    CTransWnd* m_pOverlay = nullptr;
};

namespace {

constexpr int kSummaryMenu = 276;
// 33712 is the maximum entry of popup resource 276.
constexpr int kMaximum = 33712;
constexpr QPoint kRangeStart(467, 161);
constexpr QPoint kRangeEnd(540, 390);
constexpr tmkit::Rect kStatusBar{129, 796, 546, 567};

} // namespace

// Frame 1 takes the drag through a left-click handler set here. Frame 2 needs only the right-click
// handler passed to beginFrame.
void CTM1174::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown});
    if (frame && n == 1)
        frame->m_pfnLButtonDown = &OnLButtonDown1;
}

void CTM1174::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1174::OnRButtonDown() {
    const QPoint at = tmkit::cursor();
    // Short-circuit order: the summary menu is offered only on frame 2 with the cursor in
    // kStatusBar, and only choosing kMaximum calls next.
    if (tmkit::onFrame(2) && kStatusBar.contains(at) && tmkit::menuCommandChosen(kSummaryMenu, at, kMaximum))
        tmkit::next(1);
    return 0;
}

int CTM1174::OnLButtonDown1() {
    // Without a loaded CTM1174 the click starts no drag.
    if (CTM1174* q = tmkit::question<CTM1174>())
        tmkit::startRangeDrag(q->m_pOverlay, tmkit::frameWindow(1), kRangeStart, &OnDragEnd1);
    return 0;
}

int CTM1174::OnDragEnd1() {
    // The range counts only if the drag ends near kRangeEnd, read in frame 1's coordinates.
    if (tmkit::near(tmkit::cursor(1), kRangeEnd))
        tmkit::next(1);
    return 0;
}

REGISTER_TM(1174, CTM1174);

} // namespace q1174
