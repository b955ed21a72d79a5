// Question 1187: two presses on outline buttons at the left edge of the sheet.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"

namespace q1187 {

// There are no widgets and no fields. Both frames are checked only by where the left click lands.
class CTM1187 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
};

namespace {

// Both areas share the same first two values, 2 and 19, and differ only in the last two.
constexpr tmkit::Rect kButton1{2, 19, 479, 496};
constexpr tmkit::Rect kButton2{2, 19, 166, 182};

} // namespace

void CTM1187::InitFrame(int n) {
    // The frame that beginFrame returns is not needed, because nothing is created on it.
    tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
}

void CTM1187::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1187::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    // Each frame accepts only its own area. A click in kButton2 while frame 1 is shown does not
    // advance.
    if ((tmkit::onFrame(1) && kButton1.contains(at)) || (tmkit::onFrame(2) && kButton2.contains(at)))
        tmkit::next(1);
    return 0;
}

REGISTER_TM(1187, CTM1187);

} // namespace q1187
