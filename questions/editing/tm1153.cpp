// Question 1153: enter a function through the function dialog (Insert menu or the fx button), select its
// range by dragging and confirm with Enter; then copy the result down by dragging the cell's corner.
#include "questions/common/functiondialog.h"
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

namespace q1153 {

// The question runs over eight frames. Frame 1 waits for a click on the result cell, and frame 2
// opens the function dialog through Insert item 4/8 or the fx button. Frame 3 picks the function
// row and frame 4 takes OK. Frame 5 drags the range, frame 6 waits for Enter, frame 7 clicks the
// cell again and frame 8 drags the corner.
class CTM1153 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnLButtonDown5();
    static int OnLButtonDown8();
    static int OnMainMenuClick2();
    static int OnButtonClick2();
    static int OnButtonClick4();
    static int OnDragEnd5();
    static int OnDragEnd8();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CButtonST* m_pBtnHanshu = nullptr;
    CButtonST* m_pBtnOK = nullptr;
    // Each drag frame has its own overlay member handed to startRangeDrag.
    CTransWnd* m_pOverlay5 = nullptr;
    CTransWnd* m_pOverlay8 = nullptr;
};

namespace {

constexpr tmkit::Rect kResultCell{467, 540, 162, 182};
constexpr tmkit::Rect kFunctionRow{215, 585, 256, 267};
// This is the same cell as kResultCell, but the area starts one pixel further left, at x 466.
constexpr tmkit::Rect kResultCellAgain{466, 540, 162, 182};
// The range drag runs from (179, 161) to (466, 181), ending at the left edge and bottom of the
// result cell's area.
constexpr QPoint kRangeStart(179, 161);
constexpr QPoint kRangeEnd(466, 181);
// The corner drag starts at the result cell's bottom-right (539, 181) and runs down the same
// column to y 390.
constexpr QPoint kCornerStart(539, 181);
constexpr QPoint kCornerEnd(539, 390);

} // namespace

void CTM1153::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    switch (n) {
    case 2:
        // Both controls on frame 2 open the dialog: the menu item reports through itemStep and the
        // fx button through stepOn(2, 2).
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 4, 8, &OnMainMenuClick2);
        m_pBtnHanshu = tmkit::functionButton(frame, &OnButtonClick2);
        break;
    case 4:
        m_pBtnOK = tmkit::imageButton(frame, {432, 397}, QStringLiteral("ok"), &OnButtonClick4);
        break;
    case 5:
        // Replaces the frame's m_pfnLButtonDown, so a left button down on frame 5 starts the range
        // drag.
        frame->m_pfnLButtonDown = &OnLButtonDown5;
        break;
    case 8:
        // Likewise, a left button down on frame 8 starts the corner drag.
        frame->m_pfnLButtonDown = &OnLButtonDown8;
        break;
    default:
        break;
    }
}

void CTM1153::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // Enter counts only on frame 6, after the range drag; no text is checked.
    if (vk == VK_RETURN && tmkit::onFrame(6))
        tmkit::next(1);
}

int CTM1153::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    // Frame 2 is tested first, so a left click there only closes the menu and never advances.
    if (tmkit::onFrame(2))
        tmkit::close(GetMainMenu());
    else if ((tmkit::onFrame(1) && kResultCell.contains(at)) ||
             (tmkit::onFrame(3) && kFunctionRow.contains(at)) ||
             (tmkit::onFrame(7) && kResultCellAgain.contains(at)))
        tmkit::next(1);
    return 0;
}

int CTM1153::OnLButtonDown5() {
    if (CTM1153* q = tmkit::question<CTM1153>())
        tmkit::startRangeDrag(q->m_pOverlay5, tmkit::frameWindow(5), kRangeStart, &OnDragEnd5);
    return 0;
}

int CTM1153::OnLButtonDown8() {
    if (CTM1153* q = tmkit::question<CTM1153>())
        tmkit::startRangeDrag(q->m_pOverlay8, tmkit::frameWindow(8), kCornerStart, &OnDragEnd8);
    return 0;
}

int CTM1153::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1153::OnButtonClick2() {
    return tmkit::stepOn(2, 2);
}

int CTM1153::OnButtonClick4() {
    return tmkit::stepOn(4);
}

int CTM1153::OnDragEnd5() {
    // Only where the drag ends matters: it must end near (466, 181), otherwise frame 5 stays.
    if (tmkit::near(tmkit::cursor(5), kRangeEnd))
        tmkit::next(1);
    return 0;
}

int CTM1153::OnDragEnd8() {
    // A corner drag that stops short of (539, 390) leaves frame 8 as it is.
    if (tmkit::near(tmkit::cursor(8), kCornerEnd))
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1153::GetMainMenu() {
    return tmkit::member(&CTM1153::m_pMenu);
}

REGISTER_TM(1153, CTM1153);

} // namespace q1153
