// Question 1216: select the chart, then drag it to another place on the sheet (an image-list drag).
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"

namespace q1216 {

namespace {

// Frame 1's selection target covers x 80 to 500 and y 238 to 466.
constexpr tmkit::Rect kChart{80, 500, 238, 466};
// The press area covers x 76 to 504 and y 234 to 242, a strip only 9 rows tall if both ends count.
constexpr tmkit::Rect kGrab{76, 504, 234, 242};
// The drop area covers x 33 to 583 and y 276 to 304, and it is judged only on release.
constexpr tmkit::Rect kDrop{33, 583, 276, 304};

} // namespace

class CTM1216 : public CFrameMgr {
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

void CTM1216::InitFrame(int n) {
    // The drag is set up only when beginFrame returns a frame and n is 2. Its size and three
    // handlers all go to m_drag.
    if (tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown}) && n == 2)
        m_drag.setUp(2, QSize(420, 228), &OnLButtonDown2, &OnMouseMove2, &OnLButtonUp2);
}

void CTM1216::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1216::OnLButtonDown() {
    if (tmkit::onFrame(1) && kChart.contains(tmkit::cursor()))
        tmkit::next(1);
    return 0;
}

int CTM1216::OnLButtonDown2() {
    // Each drag handler forwards to the current instance's m_drag, and does nothing if there is
    // none.
    if (CTM1216* q = tmkit::question<CTM1216>())
        q->m_drag.press(kGrab);
    return 0;
}

int CTM1216::OnMouseMove2() {
    if (CTM1216* q = tmkit::question<CTM1216>())
        q->m_drag.move();
    return 0;
}

int CTM1216::OnLButtonUp2() {
    CTM1216* q = tmkit::question<CTM1216>();
    // Only a release that m_drag accepts against kDrop moves on. Any other release leaves frame 2
    // in place for another drag.
    if (q && q->m_drag.release(kDrop))
        tmkit::next(1);
    return 0;
}

REGISTER_TM(1216, CTM1216);

} // namespace q1216
