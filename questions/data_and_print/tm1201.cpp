// Question 1201: select the chart, then drag it to a new place (an image-list drag).
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"

namespace q1201 {

namespace {

constexpr tmkit::Rect kChart{133, 541, 291, 484};
// The chart's top edge is grabbed, and the edge dropped in the band above.
constexpr tmkit::Rect kGrab{133, 542, 291, 297};
constexpr tmkit::Rect kDrop{33, 583, 195, 223};

} // namespace

class CTM1201 : public CFrameMgr {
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

void CTM1201::InitFrame(int n) {
    if (tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown}) && n == 2)
        m_drag.setUp(2, QSize(408, 193), &OnLButtonDown2, &OnMouseMove2, &OnLButtonUp2);
}

void CTM1201::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1201::OnLButtonDown() {
    if (tmkit::onFrame(1) && kChart.contains(tmkit::cursor()))
        tmkit::next(1);
    return 0;
}

int CTM1201::OnLButtonDown2() {
    if (CTM1201* q = tmkit::question<CTM1201>())
        q->m_drag.press(kGrab);
    return 0;
}

int CTM1201::OnMouseMove2() {
    if (CTM1201* q = tmkit::question<CTM1201>())
        q->m_drag.move();
    return 0;
}

int CTM1201::OnLButtonUp2() {
    CTM1201* q = tmkit::question<CTM1201>();
    if (q && q->m_drag.release(kDrop))
        tmkit::next(1);
    return 0;
}

REGISTER_TM(1201, CTM1201);

} // namespace q1201
