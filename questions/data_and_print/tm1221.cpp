// Question 1221: a demonstration of a chart dialog; it accepts no input, only the players turn its frames.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"

namespace q1221 {

class CTM1221 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
};

void CTM1221::InitFrame(int n) {
    tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown});
}

void CTM1221::OnKeyDown(unsigned, unsigned, unsigned) {}

REGISTER_TM(1221, CTM1221);

} // namespace q1221
