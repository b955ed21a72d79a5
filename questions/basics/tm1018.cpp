// Question 1018: a question that only the exercise player's demonstration moves through; no input on any
// frame takes a step.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"

namespace q1018 {

class CTM1018 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}
};

void CTM1018::InitFrame(int n) {
    tmkit::beginFrame(this, n, {});
}

REGISTER_TM(1018, CTM1018);

} // namespace q1018
