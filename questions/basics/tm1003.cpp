// Question 1003: open the application's desktop icon: select it, then double click, menu or Enter.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"

namespace q1003 {

namespace {

// One rectangle serves the select, double-click and context-menu tests alike.
constexpr tmkit::Rect kIcon{15, 63, 409, 454};

} // namespace

class CTM1003 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnRButtonDown();
    static int OnLButtonDblClk();
};

// The returned frame is not needed: nothing is built, and each handler checks the frame itself.
void CTM1003::InitFrame(int n) {
    tmkit::beginFrame(this, n,
                      {.keyDown = &OnKeyDown,
                       .rButtonDown = &OnRButtonDown,
                       .lButtonDown = &OnLButtonDown,
                       .lButtonDblClk = &OnLButtonDblClk});
}

// Enter counts only on frame 2, after the icon was selected, and only while keyDown also reports
// the key held.
void CTM1003::OnKeyDown(unsigned vk, unsigned, unsigned) {
    if (tmkit::onFrame(2) && vk == VK_RETURN && tmkit::keyDown(VK_RETURN))
        tmkit::next(3);
}

int CTM1003::OnLButtonDown() {
    if (tmkit::onFrame(1) && kIcon.contains(tmkit::cursor()))
        tmkit::next(1);
    return 0;
}

// A right click counts only on frame 2, so the icon must be selected first; on frame 1 it does
// nothing.
int CTM1003::OnRButtonDown() {
    if (!tmkit::onFrame(2))
        return 0;
    const QPoint at = tmkit::cursor();
    if (kIcon.contains(at) && tmkit::menuCommandChosen(225, at, 32794))
        tmkit::next(2);
    return 0;
}

int CTM1003::OnLButtonDblClk() {
    if (tmkit::onFrame(2) && kIcon.contains(tmkit::cursor()))
        tmkit::next(1);
    return 0;
}

REGISTER_TM(1003, CTM1003);

} // namespace q1003
