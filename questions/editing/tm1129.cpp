// Question 1129: click a sheet tab, then drag it to a new place in the tab row (an image-list drag).
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"

namespace q1129 {

class CTM1129 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnLButtonDown2();
    static int OnMouseMove2();
    static int OnLButtonUp2();

    tmkit::ImageDrag m_drag;
};

namespace {

// This is the tab at x 178-233, y 503-518; clicking it on frame 1 moves on to the drag frame.
constexpr tmkit::Rect kTab{178, 233, 503, 518};
// The drag can start only from this area, which reaches one pixel further right and two pixels
// higher than kTab.
constexpr tmkit::Rect kGrab{178, 234, 501, 518};
// A drop counts only at x 62-94, y 503-520, to the left of the dragged tab.
constexpr tmkit::Rect kDrop{62, 94, 503, 520};

} // namespace

void CTM1129::InitFrame(int n) {
    // setUp runs only when beginFrame returns non-null and n is 2, so the drag handlers are
    // installed on frame 2 alone.
    if (tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown}) && n == 2)
        m_drag.setUp(2, QSize(57, 17), &OnLButtonDown2, &OnMouseMove2, &OnLButtonUp2);
}

void CTM1129::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1129::OnLButtonDown() {
    if (tmkit::onFrame(1) && kTab.contains(tmkit::cursor()))
        tmkit::next(1);
    return 0;
}

int CTM1129::OnLButtonDown2() {
    // Static handlers have no this pointer, so each one fetches the running question and does
    // nothing when it is null.
    if (CTM1129* q = tmkit::question<CTM1129>())
        q->m_drag.press(kGrab);
    return 0;
}

int CTM1129::OnMouseMove2() {
    if (CTM1129* q = tmkit::question<CTM1129>())
        q->m_drag.move();
    return 0;
}

int CTM1129::OnLButtonUp2() {
    CTM1129* q = tmkit::question<CTM1129>();
    // The question moves on only when release(kDrop) returns true; a drop elsewhere takes no step.
    if (q && q->m_drag.release(kDrop))
        tmkit::next(1);
    return 0;
}

REGISTER_TM(1129, CTM1129);

} // namespace q1129
