// Question 1192: consolidate two ranges, each selected by dragging over the sheet and added to the
// consolidation dialog, then confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"

namespace q1192 {

namespace {

// Click targets keyed by frame, each rect given as x-left, x-right, y-top, y-bottom, so frame 1's
// target spans x 345 to 440 and y 164 to 184. Frames 5 and 10 use almost the same box. Frames 2,
// 4, 6, 9, 11 and 12 have no entry because the menu, the drags and the buttons handle them.
constexpr tmkit::Spot kSpots[] = {
    {1, {345, 440, 164, 184}}, {3, {492, 508, 234, 251}}, {5, {733, 749, 182, 197}},
    {7, {644, 660, 241, 259}}, {8, {174, 213, 503, 520}}, {10, {734, 748, 180, 198}},
    {13, {69, 120, 503, 520}},
};
// Each drag is judged by its start and end points: frame 4 runs from (251, 164) to (345, 442), and
// frame 9 runs from (251, 162) to (324, 428).
constexpr QPoint kDragStart4(251, 164);
constexpr QPoint kDragEnd4(345, 442);
constexpr QPoint kDragStart9(251, 162);
constexpr QPoint kDragEnd9(324, 428);

} // namespace

class CTM1192 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnLButtonDown4();
    static int OnLButtonDown9();
    static int OnMainMenuClick2();
    static int OnButtonClick6();
    static int OnButtonClick11();
    static int OnButtonClick12();
    static int OnDragEnd4();
    static int OnDragEnd9();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CTransWnd* m_pOverlay4 = nullptr;
    CButtonST* m_pBtnAdd6 = nullptr;
    CTransWnd* m_pOverlay9 = nullptr;
    CButtonST* m_pBtnAdd11 = nullptr;
    CButtonST* m_pBtnOK12 = nullptr;
};

void CTM1192::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    // Every frame from 1 to 13 is covered once: by a kSpots target, by the menu on 2, by a drag on
    // 4 and 9, or by a button on 6, 11 and 12.
    switch (n) {
    case 2:
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 7, 4, &OnMainMenuClick2);
        break;
    case 4:
        // Replacing this frame's click handler keeps OnLButtonDown, and so spotStep, from seeing
        // clicks on the drag frames.
        frame->m_pfnLButtonDown = &OnLButtonDown4;
        break;
    case 6:
        // Frames 6 and 11 put the same add button at (670, 282), once for each range.
        m_pBtnAdd6 = tmkit::imageButton(frame, {670, 282}, QStringLiteral("add"), &OnButtonClick6);
        break;
    case 9:
        frame->m_pfnLButtonDown = &OnLButtonDown9;
        break;
    case 11:
        m_pBtnAdd11 = tmkit::imageButton(frame, {670, 282}, QStringLiteral("add"), &OnButtonClick11);
        break;
    case 12:
        // On frame 12 the OK button at (588, 405) steps without any check.
        m_pBtnOK12 = tmkit::imageButton(frame, {588, 405}, QStringLiteral("ok"), &OnButtonClick12);
        break;
    default:
        break;
    }
}

void CTM1192::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1192::OnLButtonDown() {
    if (tmkit::onFrame(2))
        tmkit::close(GetMainMenu());
    else
        tmkit::spotStep(kSpots);
    return 0;
}

// Starts the frame-4 drag at kDragStart4 in frame 4's window, and OnDragEnd4 judges where it
// stops.
int CTM1192::OnLButtonDown4() {
    if (CTM1192* q = tmkit::question<CTM1192>())
        tmkit::startRangeDrag(q->m_pOverlay4, tmkit::frameWindow(4), kDragStart4, &OnDragEnd4);
    return 0;
}

int CTM1192::OnLButtonDown9() {
    if (CTM1192* q = tmkit::question<CTM1192>())
        tmkit::startRangeDrag(q->m_pOverlay9, tmkit::frameWindow(9), kDragStart9, &OnDragEnd9);
    return 0;
}

int CTM1192::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1192::OnButtonClick6() {
    return tmkit::stepOn(6);
}

int CTM1192::OnButtonClick11() {
    return tmkit::stepOn(11);
}

int CTM1192::OnButtonClick12() {
    return tmkit::stepOn(12);
}

// A drag that ends away from kDragEnd4 takes no step. Frame 4 keeps OnLButtonDown4, so a new press
// starts the drag again.
int CTM1192::OnDragEnd4() {
    if (tmkit::near(tmkit::cursor(4), kDragEnd4))
        tmkit::next(1);
    return 0;
}

// Same rule as OnDragEnd4, but measured in frame 9 against kDragEnd9.
int CTM1192::OnDragEnd9() {
    if (tmkit::near(tmkit::cursor(9), kDragEnd9))
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1192::GetMainMenu() {
    return tmkit::member(&CTM1192::m_pMenu);
}

REGISTER_TM(1192, CTM1192);

} // namespace q1192
