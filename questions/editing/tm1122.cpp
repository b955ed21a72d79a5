// Question 1122: group a second sheet by a Shift-click on its tab, select a row, fill it with a colour and
// apply a button of the formatting toolbar, then click two sheet tabs in turn.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/tbplix.h"

namespace q1122 {

namespace {

// kRow is the frame 2 click target. Frames 5 and 6 then need clicks in kFirstTab and kSecondTab,
// in that order.
constexpr tmkit::Rect kGroupTab{187, 228, 502, 520};
constexpr tmkit::Rect kRow{35, 580, 153, 163};
constexpr tmkit::Rect kFirstTab{124, 188, 503, 519};
constexpr tmkit::Rect kSecondTab{188, 228, 503, 518};

} // namespace

class CTM1122 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnTbFormatClick3();
    static int OnTbFormatClick4();
    static CTbPlixFormat* GetTbFormat();

    CTbPlixFormat* m_pTbFormat3 = nullptr;
    CTbPlixFormat* m_pTbFormat4 = nullptr;
};

void CTM1122::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    // Frames 3 and 4 each build their own toolbar object, kept in separate fields that GetTbFormat
    // chooses between.
    if (n == 3)
        m_pTbFormat3 = tmkit::dropCellStep(frame, &GetTbFormat, 17, 4, 1, &OnTbFormatClick3);
    else if (n == 4)
        m_pTbFormat4 = tmkit::toolbarStep(frame, &GetTbFormat, 3, &OnTbFormatClick4);
}

void CTM1122::OnKeyDown(unsigned, unsigned, unsigned) {}

// Frame 1 needs a Shift-click in kGroupTab, frame 2 a click in kRow, and frames 5 and 6 the two
// tabs. On frames 3 and 4 any click closes the current frame's toolbar.
int CTM1122::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    if (tmkit::onFrame(1)) {
        if (kGroupTab.contains(at) && tmkit::shiftDown())
            tmkit::next(1);
    } else if (tmkit::onFrame(2)) {
        if (kRow.contains(at))
            tmkit::next(1);
    } else if (tmkit::onFrame(3) || tmkit::onFrame(4)) {
        tmkit::close(GetTbFormat());
    } else if (tmkit::onFrame(5)) {
        if (kFirstTab.contains(at))
            tmkit::next(1);
    } else if (tmkit::onFrame(6)) {
        if (kSecondTab.contains(at))
            tmkit::next(1);
    }
    return 0;
}

// Both toolbar callbacks make the same call. GetTbFormat decides, by the current frame, which
// toolbar the call reaches.
int CTM1122::OnTbFormatClick3() {
    return tmkit::itemStep(GetTbFormat(), 1);
}

int CTM1122::OnTbFormatClick4() {
    return tmkit::itemStep(GetTbFormat(), 1);
}

// Returns m_pTbFormat3 on frame 3 and m_pTbFormat4 on frame 4, so a single accessor serves both
// toolbars, including the close call in OnLButtonDown.
CTbPlixFormat* CTM1122::GetTbFormat() {
    return tmkit::memberOnFrame<CTM1122, CTbPlixFormat>(
        {{3, &CTM1122::m_pTbFormat3}, {4, &CTM1122::m_pTbFormat4}});
}

REGISTER_TM(1122, CTM1122);

} // namespace q1122
