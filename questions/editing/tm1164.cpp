// Question 1164: a question that only the players move through; no input on any frame takes a step.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"

namespace q1164 {

class CTM1164 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}
};

void CTM1164::InitFrame(int n) {
    tmkit::beginFrame(this, n, {});
}

REGISTER_TM(1164, CTM1164);

} // namespace q1164
