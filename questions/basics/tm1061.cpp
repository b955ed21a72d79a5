// Question 1061: click button 7 of the formatting toolbar.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/tbplix.h"

namespace q1061 {

class CTM1061 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static int OnLButtonDown();
    static int OnTbFormatClick1();
    static CTbPlixFormat* GetTbFormat();

    CTbPlixFormat* m_pTbFormat = nullptr;
};

// Only frame 1 builds anything: toolbar button 7 with its click handler. Other frame numbers and a
// null frame add nothing.
void CTM1061::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.lButtonDown = &OnLButtonDown});
    if (frame && n == 1)
        m_pTbFormat = tmkit::toolbarStep(frame, &GetTbFormat, 7, &OnTbFormatClick1);
}

// Any left click on frame 1 closes the toolbar reached through GetTbFormat, wherever it lands; the
// result is always 0.
int CTM1061::OnLButtonDown() {
    if (tmkit::onFrame(1))
        tmkit::close(GetTbFormat());
    return 0;
}

int CTM1061::OnTbFormatClick1() {
    return tmkit::itemStep(GetTbFormat(), 1);
}

CTbPlixFormat* CTM1061::GetTbFormat() {
    return tmkit::member(&CTM1061::m_pTbFormat);
}

REGISTER_TM(1061, CTM1061);

} // namespace q1061
