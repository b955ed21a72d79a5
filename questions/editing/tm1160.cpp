// Question 1160: enter IF through the function dialog (Insert menu or the fx button), click the cell of its
// condition, complete the formula by typing and confirm with Enter; then copy it down by dragging the
// cell's corner.
#include "questions/common/functiondialog.h"
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"

namespace q1160 {

// Seven frames: click the result cell (1), open the dialog (2), confirm IF (3), click the
// condition cell (4), finish the formula (5), click the result cell again (6), drag its corner
// (7).
class CTM1160 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnLButtonDown7();
    static int OnMainMenuClick2();
    static int OnButtonClick2();
    static int OnButtonClick3();
    static int OnDragEnd7();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CButtonST* m_pBtnHanshu = nullptr;
    CButtonST* m_pBtnOK = nullptr;
    CEditEx* m_pEdit = nullptr;
    CTransWnd* m_pOverlay = nullptr;
};

namespace {

constexpr tmkit::Rect kResultCell{467, 540, 162, 182};
// Lies just left of the result cell, on the same row.
constexpr tmkit::Rect kConditionCell{394, 469, 162, 182};
// Starts one pixel further left than kResultCell and is checked only on frame 6.
constexpr tmkit::Rect kResultCellAgain{466, 540, 162, 182};
constexpr QPoint kCornerStart(538, 179);
constexpr QPoint kCornerEnd(539, 390);

} // namespace

void CTM1160::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    switch (n) {
    case 2:
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 4, 8, &OnMainMenuClick2);
        m_pBtnHanshu = tmkit::functionButton(frame, &OnButtonClick2);
        break;
    case 3:
        m_pBtnOK = tmkit::imageButton(frame, {432, 397}, QStringLiteral("ok"), &OnButtonClick3);
        break;
    case 5:
        // The edit opens holding the start of the formula, and the user must complete it to the
        // text OnKeyDown expects.
        m_pEdit = tmkit::edit(frame, rectLTRB(468, 164, 578, 180), QStringLiteral("=IF(F2)"));
        break;
    case 7:
        frame->m_pfnLButtonDown = &OnLButtonDown7;
        break;
    default:
        break;
    }
}

// Plain quotation marks and commas only; the two grades are compared as typed.
void CTM1160::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // The text is passed through tmkit::lower and compared with an all-lower-case literal; the
    // grade strings inside it must match exactly.
    if (vk == VK_RETURN && tmkit::onFrame(5) &&
        tmkit::lower(tmkit::text(tmkit::member(&CTM1160::m_pEdit))) ==
            QStringLiteral("=if(f2>=80,\"优秀\",\"良好\")"))
        tmkit::next(1);
}

int CTM1160::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    // A click on frame 2 only closes the menu; the rectangles for frames 1, 4 and 6 are each
    // checked only on their own frame.
    if (tmkit::onFrame(2))
        tmkit::close(GetMainMenu());
    else if ((tmkit::onFrame(1) && kResultCell.contains(at)) ||
             (tmkit::onFrame(4) && kConditionCell.contains(at)) ||
             (tmkit::onFrame(6) && kResultCellAgain.contains(at)))
        tmkit::next(1);
    return 0;
}

int CTM1160::OnLButtonDown7() {
    // Frame 7's clicks come here, not to OnLButtonDown, and start the corner drag from
    // kCornerStart.
    if (CTM1160* q = tmkit::question<CTM1160>())
        tmkit::startRangeDrag(q->m_pOverlay, tmkit::frameWindow(7), kCornerStart, &OnDragEnd7);
    return 0;
}

int CTM1160::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1160::OnButtonClick2() {
    return tmkit::stepOn(2, 2);
}

int CTM1160::OnButtonClick3() {
    return tmkit::stepOn(3);
}

int CTM1160::OnDragEnd7() {
    // A release away from kCornerEnd leaves frame 7 shown for another try.
    if (tmkit::near(tmkit::cursor(7), kCornerEnd))
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1160::GetMainMenu() {
    return tmkit::member(&CTM1160::m_pMenu);
}

REGISTER_TM(1160, CTM1160);

} // namespace q1160
