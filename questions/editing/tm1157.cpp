// Question 1157: type the AVERAGE formula into the cell, confirm it with Enter, then copy it down by
// dragging the cell's corner.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"

namespace q1157 {

// Four steps: click the cell, type and confirm the formula, click the cell again, then drag its
// corner.
class CTM1157 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnLButtonDown4();
    static int OnDragEnd4();

    CEditEx* m_pEdit = nullptr;
    CTransWnd* m_pOverlay = nullptr;
};

namespace {

// Used on both frame 1 and frame 3, so the same cell is clicked before typing and again before the
// corner drag.
constexpr tmkit::Rect kResultCell{467, 540, 162, 182};
constexpr QPoint kCornerStart(538, 180);
constexpr QPoint kCornerEnd(539, 390);

} // namespace

void CTM1157::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    // Frame 2 gets an empty edit for the formula; frame 4 swaps in the handler that starts the
    // corner drag.
    if (n == 2)
        m_pEdit =
            tmkit::edit(frame, rectLTRB(469, 165, 565, 178), QString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    else if (n == 4)
        frame->m_pfnLButtonDown = &OnLButtonDown4;
}

void CTM1157::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // The typed text goes through tmkit::upper before it is compared with the all-capitals
    // literal; any text that still differs makes Enter do nothing.
    if (vk == VK_RETURN && tmkit::onFrame(2) &&
        tmkit::upper(tmkit::text(tmkit::member(&CTM1157::m_pEdit))) == QStringLiteral("=AVERAGE(C2:F2)"))
        tmkit::next(1);
}

int CTM1157::OnLButtonDown() {
    if ((tmkit::onFrame(1) || tmkit::onFrame(3)) && kResultCell.contains(tmkit::cursor()))
        tmkit::next(1);
    return 0;
}

// The drag always starts from kCornerStart, the cell's lower right corner, not from where the
// press landed.
int CTM1157::OnLButtonDown4() {
    if (CTM1157* q = tmkit::question<CTM1157>())
        tmkit::startRangeDrag(q->m_pOverlay, tmkit::frameWindow(4), kCornerStart, &OnDragEnd4);
    return 0;
}

int CTM1157::OnDragEnd4() {
    // Only a release near kCornerEnd, 210 pixels below the start, steps on.
    if (tmkit::near(tmkit::cursor(4), kCornerEnd))
        tmkit::next(1);
    return 0;
}

REGISTER_TM(1157, CTM1157);

} // namespace q1157
