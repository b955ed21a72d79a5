// Question 1036: select a range by dragging across it.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"

namespace q1036 {

namespace {

constexpr QPoint kDragStart(36, 163);
constexpr QPoint kDragEnd(395, 238);

} // namespace

// One frame: pressing the left button starts a drag from kDragStart, and the drag's end is judged
// in OnDragEnd1. m_pOverlay is the window passed to tmkit::startRangeDrag.
class CTM1036 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static int OnLButtonDown1();
    static int OnDragEnd1();

    CTransWnd* m_pOverlay = nullptr;
};

void CTM1036::InitFrame(int n) {
    // No handlers are given to beginFrame. Frame 1 gets its press handler assigned directly below.
    CFrame* frame = tmkit::beginFrame(this, n, {});
    if (frame && n == 1)
        frame->m_pfnLButtonDown = &OnLButtonDown1;
}

int CTM1036::OnLButtonDown1() {
    // Nothing starts before the instance exists or off frame 1.
    if (CTM1036* q = tmkit::question<CTM1036>(); q && tmkit::onFrame(1))
        tmkit::startRangeDrag(q->m_pOverlay, tmkit::frameWindow(1), kDragStart, &OnDragEnd1);
    return 0;
}

int CTM1036::OnDragEnd1() {
    // The release only passes if tmkit::near accepts the cursor position for frame 1 against
    // kDragEnd. Otherwise the user can drag again.
    if (tmkit::onFrame(1) && tmkit::near(tmkit::cursor(1), kDragEnd))
        tmkit::next(1);
    return 0;
}

REGISTER_TM(1036, CTM1036);

} // namespace q1036
