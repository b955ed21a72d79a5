// Question 1170: a question that only the players move through; no input on any frame takes a step.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"

namespace q1170 {

class CTM1170 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}
};

void CTM1170::InitFrame(int n) {
    tmkit::beginFrame(this, n, {});
}

REGISTER_TM(1170, CTM1170);

} // namespace q1170
