// Question 1017: one click in the window.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"

namespace q1017 {

namespace {

// The single target area. A click inside it calls next(1), and only on frame 1.
constexpr tmkit::Rect kTarget{635, 702, 193, 208};

} // namespace

class CTM1017 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static int OnLButtonDown();
};

void CTM1017::InitFrame(int n) {
    tmkit::beginFrame(this, n, {.lButtonDown = &OnLButtonDown});
}

int CTM1017::OnLButtonDown() {
    // Only a left click inside kTarget while on frame 1 calls next(1). Any other click returns 0
    // with no effect.
    if (tmkit::onFrame(1) && kTarget.contains(tmkit::cursor()))
        tmkit::next(1);
    return 0;
}

REGISTER_TM(1017, CTM1017);

} // namespace q1017
