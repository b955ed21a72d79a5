// Question 1121: select the whole sheet, group a second sheet by a Shift-click on its tab, fill the cells
// with a colour of the formatting toolbar, then click two sheet tabs in turn.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/tbplix.h"

namespace q1121 {

namespace {

// kGroupTab and kSecondTab cover nearly the same area, so the tab that is Shift-clicked on frame 2
// is the one clicked last on frame 5.
constexpr tmkit::Rect kSelectAll{1, 35, 124, 144};
constexpr tmkit::Rect kGroupTab{176, 235, 502, 521};
constexpr tmkit::Rect kFirstTab{124, 179, 502, 517};
constexpr tmkit::Rect kSecondTab{177, 235, 502, 519};

} // namespace

class CTM1121 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnTbFormatClick3();
    static CTbPlixFormat* GetTbFormat();

    CTbPlixFormat* m_pTbFormat = nullptr;
};

void CTM1121::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    // Only frame 3 builds the format toolbar; the other frames rely on OnLButtonDown alone.
    if (n == 3)
        m_pTbFormat = tmkit::dropCellStep(frame, &GetTbFormat, 16, 6, 6, &OnTbFormatClick3);
}

// Ctrl+A on frame 1 calls next(2), while a click in kSelectAll calls next(1).
void CTM1121::OnKeyDown(unsigned vk, unsigned, unsigned) {
    if (tmkit::onFrame(1) && vk == VK_A && tmkit::ctrlDown())
        tmkit::next(2);
}

// Each frame accepts one kind of click: frame 1 inside kSelectAll, frame 2 inside kGroupTab with
// Shift held, frame 4 inside kFirstTab and frame 5 inside kSecondTab. On frame 3 any click calls
// close on the toolbar.
int CTM1121::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    if (tmkit::onFrame(1)) {
        if (kSelectAll.contains(at))
            tmkit::next(1);
    } else if (tmkit::onFrame(2)) {
        // Without Shift held, a click on the tab does nothing.
        if (kGroupTab.contains(at) && tmkit::shiftDown())
            tmkit::next(1);
    } else if (tmkit::onFrame(3)) {
        tmkit::close(GetTbFormat());
    } else if (tmkit::onFrame(4)) {
        if (kFirstTab.contains(at))
            tmkit::next(1);
    } else if (tmkit::onFrame(5)) {
        if (kSecondTab.contains(at))
            tmkit::next(1);
    }
    return 0;
}

int CTM1121::OnTbFormatClick3() {
    return tmkit::itemStep(GetTbFormat(), 1);
}

// Static accessor for the toolbar pointer, used by the static handlers.
CTbPlixFormat* CTM1121::GetTbFormat() {
    return tmkit::member(&CTM1121::m_pTbFormat);
}

REGISTER_TM(1121, CTM1121);

} // namespace q1121
