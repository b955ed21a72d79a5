// Question 1215: a demonstration of a chart dialog; it accepts no input, only the players turn its frames.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"

namespace q1215 {

class CTM1215 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
};

void CTM1215::InitFrame(int n) {
    tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown});
}

void CTM1215::OnKeyDown(unsigned, unsigned, unsigned) {}

REGISTER_TM(1215, CTM1215);

} // namespace q1215
