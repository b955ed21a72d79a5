// Question 1006: move a toolbar by dragging its grip (an image-list drag).
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"

namespace q1006 {

namespace {

// The grip rectangle is handed to press when the button goes down. The drop rectangle below is the
// one release is checked against.
constexpr tmkit::Rect kGrip{1, 8, 51, 72};
constexpr tmkit::Rect kDrop{2, 799, 95, 105};

} // namespace

class CTM1006 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static int OnLButtonDown1();
    static int OnMouseMove1();
    static int OnLButtonUp1();

    tmkit::ImageDrag m_drag;
};

// beginFrame gets no handlers here. Only frame 1, and only when beginFrame succeeds, sets up the
// drag with its size and the three static mouse handlers.
void CTM1006::InitFrame(int n) {
    if (tmkit::beginFrame(this, n, {}) && n == 1)
        m_drag.setUp(1, QSize(542, 26), &OnLButtonDown1, &OnMouseMove1, &OnLButtonUp1);
}

// Each static handler finds the live question through tmkit::question. If there is none, it
// returns 0 and leaves the drag untouched.
int CTM1006::OnLButtonDown1() {
    if (CTM1006* q = tmkit::question<CTM1006>())
        q->m_drag.press(kGrip);
    return 0;
}

int CTM1006::OnMouseMove1() {
    if (CTM1006* q = tmkit::question<CTM1006>())
        q->m_drag.move();
    return 0;
}

int CTM1006::OnLButtonUp1() {
    CTM1006* q = tmkit::question<CTM1006>();
    // next(1) runs only when a question object is found and release reports a drop in kDrop.
    // Otherwise the button-up does nothing.
    if (q && q->m_drag.release(kDrop))
        tmkit::next(1);
    return 0;
}

REGISTER_TM(1006, CTM1006);

} // namespace q1006
