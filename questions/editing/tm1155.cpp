// Question 1155: from a cell below the table, enter a function through the function dialog (Insert menu or
// the fx button), select its range by dragging and confirm with Enter.
#include "questions/common/functiondialog.h"
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

namespace q1155 {

// Question manager whose handlers are all static, so they reach this instance's pointers through
// tmkit::member and tmkit::question instead of this; which check a handler applies is chosen by
// the frame that is shown.
class CTM1155 : public CFrameMgr {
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

    // Set on frame 2 and read back through GetMainMenu, both to hand the menu to itemStep and to
    // close it when a click lands elsewhere.
    CMenu_PlixMain* m_pMenu = nullptr;
    CButtonST* m_pBtnHanshu = nullptr;
    CButtonST* m_pBtnOK = nullptr;
    // Never set in this class; handed to startRangeDrag when frame 5 is clicked.
    CTransWnd* m_pOverlay = nullptr;
};

namespace {

constexpr tmkit::Rect kResultCell{178, 251, 428, 449};
constexpr tmkit::Rect kFunctionRow{215, 584, 267, 277};
// The drag is started from this point, whatever spot on frame 5 was pressed; only the release
// point is checked, against kRangeEnd.
constexpr QPoint kRangeStart(179, 162);
constexpr QPoint kRangeEnd(251, 390);

} // namespace

void CTM1155::InitFrame(int n) {
    // beginFrame installs the default key and click handlers for every frame; a null frame ends
    // setup with nothing added.
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    switch (n) {
    case 2:
        // Frame 2 offers both ways into the function dialog: the menu item goes through itemStep
        // and the fx button through stepOn(2, 2).
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 4, 8, &OnMainMenuClick2);
        m_pBtnHanshu = tmkit::functionButton(frame, &OnButtonClick2);
        break;
    case 4:
        m_pBtnOK = tmkit::imageButton(frame, {432, 397}, QStringLiteral("ok"), &OnButtonClick4);
        break;
    case 5:
        // Frame 5 replaces the default click handler, so its clicks start the drag and never reach
        // OnLButtonDown.
        frame->m_pfnLButtonDown = &OnLButtonDown5;
        break;
    default:
        break;
    }
}

void CTM1155::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // Enter counts only on frame 6; on every other frame the key is ignored.
    if (vk == VK_RETURN && tmkit::onFrame(6))
        tmkit::next(1);
}

int CTM1155::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    // On frame 2 any click closes the menu and takes no step; frames 1 and 3 step on only when the
    // click falls inside their rectangle.
    if (tmkit::onFrame(2))
        tmkit::close(GetMainMenu());
    else if ((tmkit::onFrame(1) && kResultCell.contains(at)) ||
             (tmkit::onFrame(3) && kFunctionRow.contains(at)))
        tmkit::next(1);
    return 0;
}

int CTM1155::OnLButtonDown5() {
    // With no running CTM1155 the click does nothing.
    if (CTM1155* q = tmkit::question<CTM1155>())
        tmkit::startRangeDrag(q->m_pOverlay, tmkit::frameWindow(5), kRangeStart, &OnDragEnd5);
    return 0;
}

int CTM1155::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1155::OnButtonClick2() {
    return tmkit::stepOn(2, 2);
}

int CTM1155::OnButtonClick4() {
    return tmkit::stepOn(4);
}

int CTM1155::OnDragEnd5() {
    // A release away from kRangeEnd takes no step, so frame 5 stays and the drag can be tried
    // again.
    if (tmkit::near(tmkit::cursor(5), kRangeEnd))
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1155::GetMainMenu() {
    return tmkit::member(&CTM1155::m_pMenu);
}

REGISTER_TM(1155, CTM1155);

} // namespace q1155
