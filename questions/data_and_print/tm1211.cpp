// Question 1211: a demonstration of a chart dialog; it accepts no input, only the players turn its frames.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"

namespace q1211 {

class CTM1211 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
};

void CTM1211::InitFrame(int n) {
    tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown});
}

void CTM1211::OnKeyDown(unsigned, unsigned, unsigned) {}

REGISTER_TM(1211, CTM1211);

} // namespace q1211
