// Question 1229: a demonstration of a chart dialog; it accepts no input, only the players turn its frames.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"

namespace q1229 {

class CTM1229 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
};

void CTM1229::InitFrame(int n) {
    tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown});
}

void CTM1229::OnKeyDown(unsigned, unsigned, unsigned) {}

REGISTER_TM(1229, CTM1229);

} // namespace q1229
