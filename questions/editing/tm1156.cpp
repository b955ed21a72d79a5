// Question 1156: enter a function through the function dialog (Insert menu or the fx button), select its
// range by dragging along the row and confirm with Enter.
#include "questions/common/functiondialog.h"
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

namespace q1156 {

// Same flow as question 1155 without the first cell click, so each frame number is one lower:
// dialog routes on 1, function row on 2, OK on 3, drag on 4 and Enter on 5.
class CTM1156 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnLButtonDown4();
    static int OnMainMenuClick1();
    static int OnButtonClick1();
    static int OnButtonClick3();
    static int OnDragEnd4();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CButtonST* m_pBtnHanshu = nullptr;
    CButtonST* m_pBtnOK = nullptr;
    CTransWnd* m_pOverlay = nullptr;
};

namespace {

constexpr tmkit::Rect kFunctionRow{215, 584, 267, 278};
// Start and end differ by 398 pixels across and only 20 down, so the drag runs along one row.
constexpr QPoint kRangeStart(107, 181);
constexpr QPoint kRangeEnd(505, 201);

} // namespace

void CTM1156::InitFrame(int n) {
    // A null frame from beginFrame leaves the frame without extra controls.
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    switch (n) {
    case 1:
        // Both routes open the dialog from frame 1: the menu item through itemStep, the fx button
        // through stepOn(1, 2).
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 4, 8, &OnMainMenuClick1);
        m_pBtnHanshu = tmkit::functionButton(frame, &OnButtonClick1);
        break;
    case 3:
        m_pBtnOK = tmkit::imageButton(frame, {432, 397}, QStringLiteral("ok"), &OnButtonClick3);
        break;
    case 4:
        // Frame 4 takes its clicks away from OnLButtonDown to start the range drag.
        frame->m_pfnLButtonDown = &OnLButtonDown4;
        break;
    default:
        break;
    }
}

void CTM1156::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // Only frame 5 accepts Enter.
    if (vk == VK_RETURN && tmkit::onFrame(5))
        tmkit::next(1);
}

int CTM1156::OnLButtonDown() {
    // A click on frame 1 closes the menu without a step; on frame 2 only a click inside
    // kFunctionRow steps on.
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    else if (tmkit::onFrame(2) && kFunctionRow.contains(tmkit::cursor()))
        tmkit::next(1);
    return 0;
}

int CTM1156::OnLButtonDown4() {
    // Nothing happens when tmkit::question finds no CTM1156.
    if (CTM1156* q = tmkit::question<CTM1156>())
        tmkit::startRangeDrag(q->m_pOverlay, tmkit::frameWindow(4), kRangeStart, &OnDragEnd4);
    return 0;
}

int CTM1156::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1156::OnButtonClick1() {
    return tmkit::stepOn(1, 2);
}

int CTM1156::OnButtonClick3() {
    return tmkit::stepOn(3);
}

int CTM1156::OnDragEnd4() {
    // Only a release near kRangeEnd steps on from frame 4.
    if (tmkit::near(tmkit::cursor(4), kRangeEnd))
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1156::GetMainMenu() {
    return tmkit::member(&CTM1156::m_pMenu);
}

REGISTER_TM(1156, CTM1156);

} // namespace q1156
