// Question 1161: click the formula bar and type there the COUNTIF formula counting the marks below 60,
// confirmed with Enter.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"

namespace q1161 {

// Two frames: click the formula bar (1), then type and confirm there (2).
class CTM1161 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();

    CEditEx* m_pEdit = nullptr;
};

namespace {

// The wide, shallow area across the top that stands for the formula bar.
constexpr tmkit::Rect kFormulaBar{185, 799, 101, 123};

} // namespace

void CTM1161::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    // The edit is created only on frame 2 and sits inside the formula bar area.
    if (frame && n == 2)
        m_pEdit = tmkit::edit(frame, rectLTRB(187, 104, 797, 122), QString());
}

void CTM1161::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // The quoted condition must be typed with plain quotes and no spaces; the text is passed
    // through tmkit::upper before the comparison.
    if (vk == VK_RETURN && tmkit::onFrame(2) &&
        tmkit::upper(tmkit::text(tmkit::member(&CTM1161::m_pEdit))) ==
            QStringLiteral("=COUNTIF(B2:E13,\"<60\")"))
        tmkit::next(1);
}

int CTM1161::OnLButtonDown() {
    // Only a click inside kFormulaBar on frame 1 steps on.
    if (tmkit::onFrame(1) && kFormulaBar.contains(tmkit::cursor()))
        tmkit::next(1);
    return 0;
}

REGISTER_TM(1161, CTM1161);

} // namespace q1161
