// Question 1059: select the cells, then choose a colour from each of the formatting toolbar's colour
// drop-downs.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/tbplix.h"

namespace q1059 {

namespace {

constexpr tmkit::Rect kCells{36, 505, 143, 163};

} // namespace

class CTM1059 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static int OnLButtonDown();
    static int OnTbFormatClick2();
    static int OnTbFormatClick3();
    static CTbPlixFormat* GetTbFormat();

    // Frames 2 and 3 each build their own drop-down, kept in separate members so that GetTbFormat
    // can pick the one for the current frame.
    CTbPlixFormat* m_pTbFormat2 = nullptr;
    CTbPlixFormat* m_pTbFormat3 = nullptr;
};

void CTM1059::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 2)
        m_pTbFormat2 = tmkit::dropCellStep(frame, &GetTbFormat, 16, 6, 6, &OnTbFormatClick2);
    else if (n == 3)
        m_pTbFormat3 = tmkit::dropCellStep(frame, &GetTbFormat, 17, 4, 1, &OnTbFormatClick3);
}

// Frame 1 advances only on a click in kCells. On frames 2 and 3 any left click closes that frame's
// drop-down, which is found through the same GetTbFormat.
int CTM1059::OnLButtonDown() {
    if (tmkit::onFrame(1) && kCells.contains(tmkit::cursor()))
        tmkit::next(1);
    else if (tmkit::onFrame(2) || tmkit::onFrame(3))
        tmkit::close(GetTbFormat());
    return 0;
}

int CTM1059::OnTbFormatClick2() {
    return tmkit::itemStep(GetTbFormat(), 1);
}

// This is identical to OnTbFormatClick2; it exists because each dropCellStep call gets its own
// callback.
int CTM1059::OnTbFormatClick3() {
    return tmkit::itemStep(GetTbFormat(), 1);
}

// memberOnFrame maps frame 2 to m_pTbFormat2 and frame 3 to m_pTbFormat3; other frames have no
// entry in the table.
CTbPlixFormat* CTM1059::GetTbFormat() {
    return tmkit::memberOnFrame<CTM1059, CTbPlixFormat>(
        {{2, &CTM1059::m_pTbFormat2}, {3, &CTM1059::m_pTbFormat3}});
}

REGISTER_TM(1059, CTM1059);

} // namespace q1059
