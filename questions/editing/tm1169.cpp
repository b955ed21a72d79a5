// Question 1169: type the MIN formula into a cell and confirm it with Enter, then click the cell and copy
// the formula along the row by dragging its corner.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"

namespace q1169 {

// Three frames: type and confirm MIN in the cell (1), click the cell (2), drag its corner along
// the row (3).
class CTM1169 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnLButtonDown3();
    static int OnDragEnd3();

    CEditEx* m_pEdit = nullptr;
    CTransWnd* m_pOverlay = nullptr;
};

namespace {

// Clicked on frame 2 once the formula has been confirmed.
constexpr tmkit::Rect kResultCell{179, 252, 409, 428};
// The end lies 215 pixels to the right and one pixel lower, so the copy runs along the row, not
// down.
constexpr QPoint kCornerStart(251, 427);
constexpr QPoint kCornerEnd(466, 428);

} // namespace

void CTM1169::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    // Frame 1 gets the empty edit; frame 3 swaps in the handler that starts the drag.
    if (n == 1)
        m_pEdit = tmkit::edit(frame, rectLTRB(182, 412, 275, 426), QString());
    else if (n == 3)
        frame->m_pfnLButtonDown = &OnLButtonDown3;
}

void CTM1169::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // The text is passed through tmkit::upper before it is compared with the literal, which holds
    // no spaces.
    if (vk == VK_RETURN && tmkit::onFrame(1) &&
        tmkit::upper(tmkit::text(tmkit::member(&CTM1169::m_pEdit))) == QStringLiteral("=MIN(C2:C13)"))
        tmkit::next(1);
}

int CTM1169::OnLButtonDown() {
    // Clicks on frames 1 and 3 never reach this check for a step.
    if (tmkit::onFrame(2) && kResultCell.contains(tmkit::cursor()))
        tmkit::next(1);
    return 0;
}

int CTM1169::OnLButtonDown3() {
    // The drag starts from kCornerStart, not from the pressed point.
    if (CTM1169* q = tmkit::question<CTM1169>())
        tmkit::startRangeDrag(q->m_pOverlay, tmkit::frameWindow(3), kCornerStart, &OnDragEnd3);
    return 0;
}

int CTM1169::OnDragEnd3() {
    // Only a release near kCornerEnd steps on.
    if (tmkit::near(tmkit::cursor(3), kCornerEnd))
        tmkit::next(1);
    return 0;
}

REGISTER_TM(1169, CTM1169);

} // namespace q1169
