// Question 1093: select a cell, then drag it to another place (an image-list drag).
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"

namespace q1093 {

namespace {

// Runs a two-frame select-and-drag task. A left click in kCell on frame 1 steps on, and
// InitFrame(2) hands three static handlers to m_drag, a tmkit::ImageDrag sized 75 by 22. Those
// handlers fetch the current question with tmkit::question and forward press, move and release to
// its m_drag. The question steps on only when release(kDrop) returns true.
constexpr tmkit::Rect kCell{434, 512, 221, 242};
// The grab rect is kCell moved one unit lower on its first two bounds.
constexpr tmkit::Rect kGrab{433, 511, 221, 242};
constexpr tmkit::Rect kDrop{269, 356, 162, 181};

} // namespace

class CTM1093 : public CFrameMgr {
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

void CTM1093::InitFrame(int n) {
    if (tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown}) && n == 2)
        m_drag.setUp(2, QSize(75, 22), &OnLButtonDown2, &OnMouseMove2, &OnLButtonUp2);
}

void CTM1093::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1093::OnLButtonDown() {
    if (tmkit::onFrame(1) && kCell.contains(tmkit::cursor()))
        tmkit::next(1);
    return 0;
}

int CTM1093::OnLButtonDown2() {
    if (CTM1093* q = tmkit::question<CTM1093>())
        q->m_drag.press(kGrab);
    return 0;
}

int CTM1093::OnMouseMove2() {
    if (CTM1093* q = tmkit::question<CTM1093>())
        q->m_drag.move();
    return 0;
}

int CTM1093::OnLButtonUp2() {
    CTM1093* q = tmkit::question<CTM1093>();
    if (q && q->m_drag.release(kDrop))
        tmkit::next(1);
    return 0;
}

REGISTER_TM(1093, CTM1093);

} // namespace q1093
