// Question 1217: select the chart, open the source-data dialog from the chart menu or the chart toolbar, add
// a series, fill in its name and values by clicking and dragging over the sheet, confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"
#include "simui/tbplix.h"

namespace q1217 {

namespace {

// Frames 7 and 10 differ in their top row: y 81 counts on frame 7 only.
constexpr tmkit::Spot kSpots[] = {
    {1, {183, 544, 303, 469}}, {5, {567, 582, 311, 330}}, {6, {179, 251, 243, 263}},
    {7, {586, 601, 81, 100}},  {8, {567, 581, 360, 378}}, {10, {586, 601, 82, 100}},
};
// Frame 2 places the chart toolbar here, and its button 7 carries OnTbChartClick2.
constexpr QPoint kChartToolbarAt(289, 155);
// kDragStart is the top-right corner of frame 6's spot (x 179 to 251, y 243 to 263). kDragEnd
// shares that spot's bottom row, so the drag runs 282 pixels right and 20 down.
constexpr QPoint kDragStart(251, 243);
constexpr QPoint kDragEnd(533, 263);

} // namespace

class CTM1217 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnLButtonDown9();
    static int OnMainMenuClick2();
    static int OnTbChartClick2();
    static int OnButtonClick3();
    static int OnButtonClick4();
    static int OnButtonClick11();
    static int OnDragEnd9();
    static CMenu_PlixMain* GetMainMenu();
    static CTbPlixChart* GetTbChart();

    CMenu_PlixMain* m_pMenu = nullptr;
    CTbPlixChart* m_pTbChart = nullptr;
    CButtonST* m_pBtnXl = nullptr;
    CButtonST* m_pBtnAdd = nullptr;
    CTransWnd* m_pOverlay = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1217::InitFrame(int n) {
    // Frame 1's chart click has no case below; like frames 5 to 8 and 10, it is matched through
    // kSpots in OnLButtonDown.
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    switch (n) {
    case 2:
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 8, 2, &OnMainMenuClick2);
        m_pTbChart = tmkit::toolbarStep(frame, &GetTbChart, kChartToolbarAt, {{7, &OnTbChartClick2}});
        break;
    case 3:
        // Frames 3, 4 and 11 each hold one image button whose click steps on with no test.
        m_pBtnXl = tmkit::imageButton(frame, {265, 89}, QStringLiteral("xl"), &OnButtonClick3);
        break;
    case 4:
        m_pBtnAdd = tmkit::imageButton(frame, {216, 383}, QStringLiteral("add"), &OnButtonClick4);
        break;
    case 9:
        // This is assigned after beginFrame was given OnLButtonDown, so it is the value the field
        // holds for frame 9.
        frame->m_pfnLButtonDown = &OnLButtonDown9;
        break;
    case 11:
        m_pBtnOK = tmkit::imageButton(frame, {444, 484}, QStringLiteral("ok"), &OnButtonClick11);
        break;
    default:
        break;
    }
}

void CTM1217::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1217::OnLButtonDown() {
    // Frame 2 is handled before the table: any click there closes both menu and toolbar. All other
    // frames go to spotStep, which matches on frame number and rectangle.
    if (tmkit::onFrame(2)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetTbChart());
    } else {
        tmkit::spotStep(kSpots);
    }
    return 0;
}

int CTM1217::OnLButtonDown9() {
    if (CTM1217* q = tmkit::question<CTM1217>())
        tmkit::startRangeDrag(q->m_pOverlay, tmkit::frameWindow(9), kDragStart, &OnDragEnd9);
    return 0;
}

int CTM1217::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1217::OnTbChartClick2() {
    return tmkit::itemStep(GetTbChart(), 2);
}

int CTM1217::OnButtonClick3() {
    return tmkit::stepOn(3);
}

int CTM1217::OnButtonClick4() {
    return tmkit::stepOn(4);
}

int CTM1217::OnButtonClick11() {
    return tmkit::stepOn(11);
}

int CTM1217::OnDragEnd9() {
    // The cursor reading for frame 9 is compared with kDragEnd through tmkit::near. A drop
    // elsewhere leaves frame 9 up for another drag.
    if (tmkit::near(tmkit::cursor(9), kDragEnd))
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1217::GetMainMenu() {
    return tmkit::member(&CTM1217::m_pMenu);
}

CTbPlixChart* CTM1217::GetTbChart() {
    return tmkit::member(&CTM1217::m_pTbChart);
}

REGISTER_TM(1217, CTM1217);

} // namespace q1217
