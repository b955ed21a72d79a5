// Question 1154: enter SUM through the function dialog (Insert menu or the fx button), select its range by
// dragging, then change the formula into the average by typing "/4" and confirm with Enter.
#include "questions/common/functiondialog.h"
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"

namespace q1154 {

// Frames 1 to 5 match the function-dialog path: cell, dialog through Insert or fx, function row,
// OK and range drag. Frame 6 then shows the cell's formula in an edit box, and the question wants
// "/4" appended and Enter pressed.
class CTM1154 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnLButtonDown5();
    static int OnMainMenuClick2();
    static int OnButtonClick2();
    static int OnButtonClick4();
    static int OnDragEnd5();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CButtonST* m_pBtnHanshu = nullptr;
    CButtonST* m_pBtnOK = nullptr;
    // Only frame 5 drags, so one overlay is enough.
    CTransWnd* m_pOverlay = nullptr;
    // Built only on frame 6; nullptr before it.
    CEditEx* m_pEdit = nullptr;
};

namespace {

// Result-cell area, x from 466 to 539 and y from 162 to 182; kFunctionRow covers y 252 to 266 in
// the dialog on frame 3.
constexpr tmkit::Rect kResultCell{466, 539, 162, 182};
constexpr tmkit::Rect kFunctionRow{215, 584, 252, 266};
// The range drag runs from (179, 163) and must end near (466, 181).
constexpr QPoint kRangeStart(179, 163);
constexpr QPoint kRangeEnd(466, 181);

} // namespace

void CTM1154::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    switch (n) {
    case 2:
        // Either the Insert item 4/8 or the fx button leads on from frame 2.
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 4, 8, &OnMainMenuClick2);
        m_pBtnHanshu = tmkit::functionButton(frame, &OnButtonClick2);
        break;
    case 4:
        m_pBtnOK = tmkit::imageButton(frame, {432, 397}, QStringLiteral("ok"), &OnButtonClick4);
        break;
    case 5:
        // Replaces the frame's m_pfnLButtonDown, so a left button down on frame 5 starts the drag.
        frame->m_pfnLButtonDown = &OnLButtonDown5;
        break;
    case 6:
        // Starts with the finished SUM formula, so typing "/4" at its end gives "=SUM(C2:F2)/4".
        m_pEdit = tmkit::edit(frame, rectLTRB(469, 165, 578, 180), QStringLiteral("=SUM(C2:F2)"),
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        break;
    default:
        break;
    }
}

void CTM1154::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // Lowercasing makes "=SUM(C2:F2)/4" match; "=SUM(C2:F2) /4" with a space does not.
    if (vk == VK_RETURN && tmkit::onFrame(6) &&
        tmkit::lower(tmkit::text(tmkit::member(&CTM1154::m_pEdit))) == QStringLiteral("=sum(c2:f2)/4"))
        tmkit::next(1);
}

int CTM1154::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    // Frame 2 is tested first, so there a left click only closes the menu.
    if (tmkit::onFrame(2))
        tmkit::close(GetMainMenu());
    else if ((tmkit::onFrame(1) && kResultCell.contains(at)) ||
             (tmkit::onFrame(3) && kFunctionRow.contains(at)))
        tmkit::next(1);
    return 0;
}

int CTM1154::OnLButtonDown5() {
    if (CTM1154* q = tmkit::question<CTM1154>())
        tmkit::startRangeDrag(q->m_pOverlay, tmkit::frameWindow(5), kRangeStart, &OnDragEnd5);
    return 0;
}

int CTM1154::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1154::OnButtonClick2() {
    return tmkit::stepOn(2, 2);
}

int CTM1154::OnButtonClick4() {
    return tmkit::stepOn(4);
}

int CTM1154::OnDragEnd5() {
    // The cursor of frame 5 must be near kRangeEnd when the drag ends; otherwise the frame stays.
    if (tmkit::near(tmkit::cursor(5), kRangeEnd))
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1154::GetMainMenu() {
    // Static handlers read the menu through the member pointer m_pMenu, which is set on frame 2.
    return tmkit::member(&CTM1154::m_pMenu);
}

REGISTER_TM(1154, CTM1154);

} // namespace q1154
