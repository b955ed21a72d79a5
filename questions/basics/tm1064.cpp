// Question 1064: click button 9 of the formatting toolbar.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/tbplix.h"

namespace q1064 {

class CTM1064 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static int OnLButtonDown();
    static int OnTbFormatClick1();
    static CTbPlixFormat* GetTbFormat();

    CTbPlixFormat* m_pTbFormat = nullptr;
};

// Frame 1 is the question's only built frame, holding toolbar button 9; the null check and the
// frame test share one condition.
void CTM1064::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.lButtonDown = &OnLButtonDown});
    if (frame && n == 1)
        m_pTbFormat = tmkit::toolbarStep(frame, &GetTbFormat, 9, &OnTbFormatClick1);
}

// A left click on frame 1 closes the toolbar whatever point it hits, and the handler returns 0 on
// every path.
int CTM1064::OnLButtonDown() {
    if (tmkit::onFrame(1))
        tmkit::close(GetTbFormat());
    return 0;
}

int CTM1064::OnTbFormatClick1() {
    return tmkit::itemStep(GetTbFormat(), 1);
}

CTbPlixFormat* CTM1064::GetTbFormat() {
    return tmkit::member(&CTM1064::m_pTbFormat);
}

REGISTER_TM(1064, CTM1064);

} // namespace q1064
