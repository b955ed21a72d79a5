// Question 1011: one click on the sheet.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"

namespace q1011 {

namespace {

constexpr tmkit::Rect kTarget{49, 64, 506, 521};

} // namespace

class CTM1011 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static int OnLButtonDown();
};

void CTM1011::InitFrame(int n) {
    tmkit::beginFrame(this, n, {.lButtonDown = &OnLButtonDown});
}

int CTM1011::OnLButtonDown() {
    // Only a left click inside kTarget while on frame 1 calls next(1). Clicks elsewhere, or on
    // other frames, return 0 and do nothing.
    if (tmkit::onFrame(1) && kTarget.contains(tmkit::cursor()))
        tmkit::next(1);
    return 0;
}

REGISTER_TM(1011, CTM1011);

} // namespace q1011
