// Question 1172: click the AutoSum button, select the range to add by dragging and confirm with Enter; then
// click the result cell and copy it down by dragging its corner.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/tbplix.h"

namespace q1172 {

// Five frames: AutoSum (1), drag the range (2), Enter (3), click the result cell (4), drag its
// corner (5).
class CTM1172 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnLButtonDown2();
    static int OnLButtonDown5();
    static int OnTbGeneralClick1();
    static int OnDragEnd2();
    static int OnDragEnd5();
    static CTbPlixGeneral* GetTbGeneral();

    CTbPlixGeneral* m_pTbGeneral = nullptr;
    // Each of the two drags gets its own overlay pointer, passed to startRangeDrag.
    CTransWnd* m_pOverlay2 = nullptr;
    CTransWnd* m_pOverlay5 = nullptr;
};

namespace {

constexpr int kAutoSum = 14;
// Same row and points as question 1168's range, ending one pixel before the result cell.
constexpr QPoint kRangeStart(179, 276);
constexpr QPoint kRangeEnd(466, 295);
constexpr tmkit::Rect kResultCell{467, 539, 276, 295};
// The corner drag runs straight down, 56 pixels from the result cell's lower right corner.
constexpr QPoint kCornerStart(539, 295);
constexpr QPoint kCornerEnd(539, 351);

} // namespace

void CTM1172::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    // Frames 2 and 5 each get their own click handler, so their clicks start a drag instead of
    // reaching OnLButtonDown.
    if (n == 1)
        m_pTbGeneral = tmkit::toolbarStep(frame, &GetTbGeneral, kAutoSum, &OnTbGeneralClick1);
    else if (n == 2)
        frame->m_pfnLButtonDown = &OnLButtonDown2;
    else if (n == 5)
        frame->m_pfnLButtonDown = &OnLButtonDown5;
}

void CTM1172::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // Frame 3, between the two drags, is the only one where Enter counts.
    if (vk == VK_RETURN && tmkit::onFrame(3) && tmkit::keyDown(VK_RETURN))
        tmkit::next(1);
}

int CTM1172::OnLButtonDown() {
    // A click on frame 1 closes the toolbar without a step; on frame 4 only a click inside
    // kResultCell steps on.
    if (tmkit::onFrame(1))
        tmkit::close(GetTbGeneral());
    else if (tmkit::onFrame(4) && kResultCell.contains(tmkit::cursor()))
        tmkit::next(1);
    return 0;
}

int CTM1172::OnLButtonDown2() {
    // Uses the frame 2 overlay and range start; nothing happens when no CTM1172 is running.
    if (CTM1172* q = tmkit::question<CTM1172>())
        tmkit::startRangeDrag(q->m_pOverlay2, tmkit::frameWindow(2), kRangeStart, &OnDragEnd2);
    return 0;
}

int CTM1172::OnLButtonDown5() {
    // Same as OnLButtonDown2, but with the frame 5 overlay and the corner start.
    if (CTM1172* q = tmkit::question<CTM1172>())
        tmkit::startRangeDrag(q->m_pOverlay5, tmkit::frameWindow(5), kCornerStart, &OnDragEnd5);
    return 0;
}

int CTM1172::OnTbGeneralClick1() {
    return tmkit::itemStep(GetTbGeneral(), 1);
}

int CTM1172::OnDragEnd2() {
    // A release away from kRangeEnd leaves frame 2 for another try.
    if (tmkit::near(tmkit::cursor(2), kRangeEnd))
        tmkit::next(1);
    return 0;
}

int CTM1172::OnDragEnd5() {
    // Only a release near kCornerEnd steps on from frame 5.
    if (tmkit::near(tmkit::cursor(5), kCornerEnd))
        tmkit::next(1);
    return 0;
}

CTbPlixGeneral* CTM1172::GetTbGeneral() {
    return tmkit::member(&CTM1172::m_pTbGeneral);
}

REGISTER_TM(1172, CTM1172);

} // namespace q1172
