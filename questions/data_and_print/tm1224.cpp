// Question 1224: a demonstration of a chart dialog; it accepts no input, only the players turn its frames.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"

namespace q1224 {

class CTM1224 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
};

void CTM1224::InitFrame(int n) {
    tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown});
}

void CTM1224::OnKeyDown(unsigned, unsigned, unsigned) {}

REGISTER_TM(1224, CTM1224);

} // namespace q1224
