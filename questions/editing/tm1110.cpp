// Question 1110: fill a cell's content downwards by dragging its fill handle.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"

namespace q1110 {

namespace {

// Downward drag from (108,195) to (107,271), nearly straight in one column.
constexpr QPoint kDragStart(108, 195);
constexpr QPoint kDragEnd(107, 271);

} // namespace

class CTM1110 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown1();
    static int OnDragEnd1();

    CTransWnd* m_pOverlay1 = nullptr;
};

void CTM1110::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown});
    if (!frame)
        return;
    // Only frame 1 gets the drag handler, replacing the one beginFrame set.
    if (n == 1)
        frame->m_pfnLButtonDown = &OnLButtonDown1;
}

// Does nothing, so no key advances this question.
void CTM1110::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1110::OnLButtonDown1() {
    if (CTM1110* q = tmkit::question<CTM1110>())
        tmkit::startRangeDrag(q->m_pOverlay1, tmkit::frameWindow(1), kDragStart, &OnDragEnd1);
    return 0;
}

int CTM1110::OnDragEnd1() {
    // The release point alone decides, near kDragEnd.
    if (tmkit::near(tmkit::cursor(1), kDragEnd))
        tmkit::next(1);
    return 0;
}

REGISTER_TM(1110, CTM1110);

} // namespace q1110
