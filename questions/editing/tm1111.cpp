// Question 1111: type 5 and 10 into two cells, select both by dragging, then drag the fill handle on to
// continue the series.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"

namespace q1111 {

namespace {

// Shared by both cell edits so that they take the same window style.
constexpr std::uint32_t kEditStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
// kFirstCell is the click target that confirms the second entry on frame 2.
constexpr tmkit::Rect kFirstCell{34, 110, 142, 161};
constexpr QPoint kSelectStart(35, 143);
// kSelectEnd is where the frame 3 drag must end and also where the frame 4 drag starts, so the
// fill drag begins at the point the selection drag finished on.
constexpr QPoint kSelectEnd(108, 179);
constexpr QPoint kFillEnd(108, 329);

} // namespace

class CTM1111 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnLButtonDown3();
    static int OnLButtonDown4();
    static int OnDragEnd3();
    static int OnDragEnd4();

    CEditEx* m_pEdit1 = nullptr;
    CEditEx* m_pEdit2 = nullptr;
    CTransWnd* m_pOverlay3 = nullptr;
    CTransWnd* m_pOverlay4 = nullptr;
};

// Each frame number builds only its own widget or handler. Frames other than 1 to 4 get only what
// beginFrame sets up, and a null frame ends the call before any member is touched.
void CTM1111::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    switch (n) {
    case 1:
        m_pEdit1 = tmkit::edit(frame, rectLTRB(38, 146, 104, 158), QString(), kEditStyle);
        break;
    case 2:
        m_pEdit2 = tmkit::edit(frame, rectLTRB(38, 164, 104, 176), QString(), kEditStyle);
        break;
    case 3:
        // This is assigned after beginFrame, so on frame 3 m_pfnLButtonDown holds this handler
        // whatever beginFrame stored there; frame 4 does the same with its own handler.
        frame->m_pfnLButtonDown = &OnLButtonDown3;
        break;
    case 4:
        frame->m_pfnLButtonDown = &OnLButtonDown4;
        break;
    default:
        break;
    }
}

// Enter counts only on frame 1 and only when the first edit holds exactly 5. QString comparison is
// exact, so "5 " with a space or an empty edit leaves the frame as it is.
void CTM1111::OnKeyDown(unsigned vk, unsigned, unsigned) {
    const CTM1111* q = tmkit::question<CTM1111>();
    if (q && tmkit::onFrame(1) && vk == VK_RETURN && tmkit::text(q->m_pEdit1) == QStringLiteral("5"))
        tmkit::next(1);
}

// The second entry is confirmed by clicking the first cell.
int CTM1111::OnLButtonDown() {
    // All three tests must hold: frame 2, a click inside kFirstCell, and exactly 10 in the second
    // edit. Any other click still returns 0 and has no effect.
    const CTM1111* q = tmkit::question<CTM1111>();
    if (q && tmkit::onFrame(2) && kFirstCell.contains(tmkit::cursor()) &&
        tmkit::text(q->m_pEdit2) == QStringLiteral("10"))
        tmkit::next(1);
    return 0;
}

int CTM1111::OnLButtonDown3() {
    if (CTM1111* q = tmkit::question<CTM1111>())
        tmkit::startRangeDrag(q->m_pOverlay3, tmkit::frameWindow(3), kSelectStart, &OnDragEnd3);
    return 0;
}

int CTM1111::OnLButtonDown4() {
    if (CTM1111* q = tmkit::question<CTM1111>())
        tmkit::startRangeDrag(q->m_pOverlay4, tmkit::frameWindow(4), kSelectEnd, &OnDragEnd4);
    return 0;
}

// Only the cursor position when the drag ends is judged, by tmkit::near against kSelectEnd; the
// path of the drag is not checked.
int CTM1111::OnDragEnd3() {
    if (tmkit::near(tmkit::cursor(3), kSelectEnd))
        tmkit::next(1);
    return 0;
}

// The fill drag is judged the same way, but against kFillEnd.
int CTM1111::OnDragEnd4() {
    if (tmkit::near(tmkit::cursor(4), kFillEnd))
        tmkit::next(1);
    return 0;
}

REGISTER_TM(1111, CTM1111);

} // namespace q1111
