// Question 1202: a chart question that only the exercise player's demonstration moves through; no input on
// any frame takes a step.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"

namespace q1202 {

class CTM1202 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}
};

void CTM1202::InitFrame(int n) {
    tmkit::beginFrame(this, n, {});
}

REGISTER_TM(1202, CTM1202);

} // namespace q1202
