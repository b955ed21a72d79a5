// Question 1105: fill a cell's content to the right by dragging its fill handle.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"

namespace q1105 {

namespace {

// Same row, y 160, from x 250 to x 540, so the drag runs 290 pixels to the right.
constexpr QPoint kDragStart(250, 160);
constexpr QPoint kDragEnd(540, 160);

} // namespace

class CTM1105 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown1();
    static int OnDragEnd1();

    CTransWnd* m_pOverlay1 = nullptr;
};

void CTM1105::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown});
    if (!frame)
        return;
    // Only frame 1 gets the drag handler. Other frames keep whatever beginFrame set up.
    if (n == 1)
        frame->m_pfnLButtonDown = &OnLButtonDown1;
}

// Installed through beginFrame but does nothing, so keys never advance this question.
void CTM1105::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1105::OnLButtonDown1() {
    if (CTM1105* q = tmkit::question<CTM1105>())
        tmkit::startRangeDrag(q->m_pOverlay1, tmkit::frameWindow(1), kDragStart, &OnDragEnd1);
    return 0;
}

int CTM1105::OnDragEnd1() {
    // Judged by the release point alone, near kDragEnd.
    if (tmkit::near(tmkit::cursor(1), kDragEnd))
        tmkit::next(1);
    return 0;
}

REGISTER_TM(1105, CTM1105);

} // namespace q1105
