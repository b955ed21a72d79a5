// Question 1112: fill a series downwards by dragging the fill handle of the selected cells.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"

namespace q1112 {

namespace {

// The drag starts at kDragStart and must end near kDragEnd. The two points differ by one in x, so
// the target lies straight below the start.
constexpr QPoint kDragStart(106, 195);
constexpr QPoint kDragEnd(107, 273);

} // namespace

class CTM1112 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown1();
    static int OnDragEnd1();

    CTransWnd* m_pOverlay1 = nullptr;
};

void CTM1112::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown});
    if (!frame)
        return;
    // Only frame 1 gets the drag handler; every other frame keeps what beginFrame installed.
    if (n == 1)
        frame->m_pfnLButtonDown = &OnLButtonDown1;
}

// Keys are taken but ignored, so this question moves on only through the drag.
void CTM1112::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1112::OnLButtonDown1() {
    if (CTM1112* q = tmkit::question<CTM1112>())
        tmkit::startRangeDrag(q->m_pOverlay1, tmkit::frameWindow(1), kDragStart, &OnDragEnd1);
    return 0;
}

int CTM1112::OnDragEnd1() {
    if (tmkit::near(tmkit::cursor(1), kDragEnd))
        tmkit::next(1);
    return 0;
}

REGISTER_TM(1112, CTM1112);

} // namespace q1112
