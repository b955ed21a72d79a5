// Question 1067: choose the first entry of the formatting toolbar's grid drop-down, then click the sheet.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/tbplix.h"

namespace q1067 {

namespace {

// This is tested only on frame 2, after the drop-down choice on frame 1; a sheet click on frame 1
// closes the drop-down instead.
constexpr tmkit::Rect kSheet{1, 584, 125, 505};

} // namespace

class CTM1067 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static int OnLButtonDown();
    static int OnTbFormatClick1();
    static CTbPlixFormat* GetTbFormat();

    CTbPlixFormat* m_pTbFormat = nullptr;
};

// Only frame 1 builds a control; frame 2 is completed by a click handled in OnLButtonDown.
void CTM1067::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.lButtonDown = &OnLButtonDown});
    if (frame && n == 1)
        m_pTbFormat = tmkit::dropCellStep(frame, &GetTbFormat, 15, 1, 1, &OnTbFormatClick1);
}

int CTM1067::OnLButtonDown() {
    if (tmkit::onFrame(1))
        tmkit::close(GetTbFormat());
    else if (tmkit::onFrame(2) && kSheet.contains(tmkit::cursor()))
        tmkit::next(1);
    return 0;
}

// This calls itemStep on the drop-down built on frame 1, fetched through GetTbFormat.
int CTM1067::OnTbFormatClick1() {
    return tmkit::itemStep(GetTbFormat(), 1);
}

CTbPlixFormat* CTM1067::GetTbFormat() {
    return tmkit::member(&CTM1067::m_pTbFormat);
}

REGISTER_TM(1067, CTM1067);

} // namespace q1067
