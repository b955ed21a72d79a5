// Question 1109: select a column range, copy it with Ctrl+C, and paste it with Ctrl+V into two places.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"

namespace q1109 {

namespace {

// Almost vertical drag, from (106,160) to (107,253), selecting part of one column.
constexpr QPoint kDragStart(106, 160);
constexpr QPoint kDragEnd(107, 253);
// Two paste targets on the same row, 124 to 144, side by side. Frame checks keep their shared edge
// from being counted on the wrong frame.
constexpr tmkit::Rect kFirstTarget{108, 210, 124, 144};
constexpr tmkit::Rect kSecondTarget{208, 294, 124, 144};

} // namespace

class CTM1109 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnLButtonDown1();
    static int OnDragEnd1();

    CTransWnd* m_pOverlay1 = nullptr;
};

void CTM1109::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1)
        frame->m_pfnLButtonDown = &OnLButtonDown1;
}

void CTM1109::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // Every handled key needs Ctrl, so any key pressed without it returns here.
    if (!tmkit::ctrlDown())
        return;
    // Copy is frame 2. The first paste is frame 4 and the second paste is frame 6.
    if (tmkit::onFrame(2) && vk == VK_C)
        tmkit::next(1);
    else if (tmkit::onFrame(4) && vk == VK_V)
        tmkit::goTo(1, 5);
    else if (tmkit::onFrame(6) && vk == VK_V)
        tmkit::next(1);
}

int CTM1109::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    // The first target is clicked on frame 3 and the second on frame 5, each only inside its own
    // rectangle.
    if ((tmkit::onFrame(3) && kFirstTarget.contains(at)) || (tmkit::onFrame(5) && kSecondTarget.contains(at)))
        tmkit::next(1);
    return 0;
}

int CTM1109::OnLButtonDown1() {
    // Null-checked so that no drag starts without a live question object.
    if (CTM1109* q = tmkit::question<CTM1109>())
        tmkit::startRangeDrag(q->m_pOverlay1, tmkit::frameWindow(1), kDragStart, &OnDragEnd1);
    return 0;
}

int CTM1109::OnDragEnd1() {
    // Only the release point is judged, against kDragEnd.
    if (tmkit::near(tmkit::cursor(1), kDragEnd))
        tmkit::next(1);
    return 0;
}

REGISTER_TM(1109, CTM1109);

} // namespace q1109
