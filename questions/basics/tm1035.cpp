// Question 1035: select a range by clicking its first cell and Shift+clicking its last.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"

namespace q1035 {

namespace {

constexpr tmkit::Rect kFirstCell{107, 181, 182, 201};
constexpr tmkit::Rect kLastCell{396, 467, 277, 297};

} // namespace

class CTM1035 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static int OnLButtonDown();
};

void CTM1035::InitFrame(int n) {
    tmkit::beginFrame(this, n, {.lButtonDown = &OnLButtonDown});
}

int CTM1035::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    if ((tmkit::onFrame(1) && kFirstCell.contains(at)) ||
        (tmkit::onFrame(2) && kLastCell.contains(at) && tmkit::shiftDown()))
        tmkit::next(1);
    return 0;
}

REGISTER_TM(1035, CTM1035);

} // namespace q1035
