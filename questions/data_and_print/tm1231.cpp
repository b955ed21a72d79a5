// Question 1231: page setup, sheet tab: click a box, drag the print range over the sheet, click a box,
// confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

namespace q1231 {

namespace {

// Frame 3 moves on only on a click inside this box.
constexpr tmkit::Rect kAreaBox{493, 508, 169, 188};
// The point where frame 4's drag begins, handed to tmkit::startRangeDrag.
constexpr QPoint kDragStart(34, 142);
// The point the drag must end near for frame 4 to move on.
constexpr QPoint kDragEnd(506, 328);
// Frame 5 moves on only on a click inside this box.
constexpr tmkit::Rect kCollapse{617, 632, 119, 136};

} // namespace

class CTM1231 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnLButtonDown4();
    static int OnMainMenuClick1();
    static int OnButtonClick2();
    static int OnButtonClick6();
    static int OnDragEnd4();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CButtonST* m_pBtnGzb = nullptr;
    // Handed to tmkit::startRangeDrag by frame 4's click handler.
    CTransWnd* m_pOverlay = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1231::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1)
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 1, 6, &OnMainMenuClick1);
    else if (n == 2)
        m_pBtnGzb = tmkit::imageButton(frame, {340, 140}, QStringLiteral("gzb"), &OnButtonClick2);
    else if (n == 4)
        frame->m_pfnLButtonDown = &OnLButtonDown4;
    else if (n == 6)
        m_pBtnOK = tmkit::imageButton(frame, {468, 422}, QStringLiteral("ok"), &OnButtonClick6);
}

void CTM1231::OnKeyDown(unsigned, unsigned, unsigned) {}

// Frames 3 and 5 each move on for a click inside their own box. A click elsewhere does nothing
// here, and so does a click on frames 2 or 6.
int CTM1231::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    else if ((tmkit::onFrame(3) && kAreaBox.contains(at)) || (tmkit::onFrame(5) && kCollapse.contains(at)))
        tmkit::next(1);
    return 0;
}

// The drag runs from kDragStart in frame 4's window, and its end is judged by OnDragEnd4.
int CTM1231::OnLButtonDown4() {
    if (CTM1231* q = tmkit::question<CTM1231>())
        tmkit::startRangeDrag(q->m_pOverlay, tmkit::frameWindow(4), kDragStart, &OnDragEnd4);
    return 0;
}

int CTM1231::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1231::OnButtonClick2() {
    return tmkit::stepOn(2);
}

int CTM1231::OnButtonClick6() {
    return tmkit::stepOn(6);
}

// The drag counts only when the cursor read for frame 4 ends near kDragEnd. Otherwise the frame
// stays as it is.
int CTM1231::OnDragEnd4() {
    if (tmkit::near(tmkit::cursor(4), kDragEnd))
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1231::GetMainMenu() {
    return tmkit::member(&CTM1231::m_pMenu);
}

REGISTER_TM(1231, CTM1231);

} // namespace q1231
