// Question 1056: click button 10 of the formatting toolbar.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/tbplix.h"

namespace q1056 {

class CTM1056 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static int OnLButtonDown();
    static int OnTbFormatClick1();
    static CTbPlixFormat* GetTbFormat();

    CTbPlixFormat* m_pTbFormat = nullptr;
};

// Only frame 1 builds anything: toolbar button 10 with its click handler. A null frame or any
// other frame number leaves m_pTbFormat untouched.
void CTM1056::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.lButtonDown = &OnLButtonDown});
    if (frame && n == 1)
        m_pTbFormat = tmkit::toolbarStep(frame, &GetTbFormat, 10, &OnTbFormatClick1);
}

// A left click on frame 1 closes the toolbar through GetTbFormat wherever it lands; the handler
// returns 0 on every path.
int CTM1056::OnLButtonDown() {
    if (tmkit::onFrame(1))
        tmkit::close(GetTbFormat());
    return 0;
}

int CTM1056::OnTbFormatClick1() {
    return tmkit::itemStep(GetTbFormat(), 1);
}

CTbPlixFormat* CTM1056::GetTbFormat() {
    return tmkit::member(&CTM1056::m_pTbFormat);
}

REGISTER_TM(1056, CTM1056);

} // namespace q1056
