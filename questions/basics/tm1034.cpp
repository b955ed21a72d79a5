// Question 1034: select three separate rows by their headers, the second and third with Ctrl held.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"

namespace q1034 {

namespace {

constexpr tmkit::Rect kRowHeader1{1, 37, 162, 182};
constexpr tmkit::Rect kRowHeader2{1, 37, 200, 220};
constexpr tmkit::Rect kRowHeader3{1, 37, 238, 257};

} // namespace

class CTM1034 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static int OnLButtonDown();
};

void CTM1034::InitFrame(int n) {
    tmkit::beginFrame(this, n, {.lButtonDown = &OnLButtonDown});
}

int CTM1034::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    if ((tmkit::onFrame(1) && kRowHeader1.contains(at)) ||
        (tmkit::onFrame(2) && kRowHeader2.contains(at) && tmkit::ctrlDown()) ||
        (tmkit::onFrame(3) && kRowHeader3.contains(at) && tmkit::ctrlDown()))
        tmkit::next(1);
    return 0;
}

REGISTER_TM(1034, CTM1034);

} // namespace q1034
