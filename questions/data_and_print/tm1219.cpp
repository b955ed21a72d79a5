// Question 1219: select the chart, open the source-data dialog from the chart menu or the chart toolbar, turn
// to the series page, fill in a series' name and values by clicking and dragging over the sheet, confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"
#include "simui/tbplix.h"

namespace q1219 {

namespace {

// Frames 7 and 10 overlap but differ: (600, 100) counts on frame 7 only, x 585 and 586 on frame 10 only.
constexpr tmkit::Spot kSpots[] = {
    {1, {182, 545, 303, 470}}, {4, {214, 336, 351, 365}}, {5, {567, 581, 312, 330}},
    {6, {179, 251, 223, 243}}, {7, {587, 600, 82, 100}},  {8, {567, 581, 360, 378}},
    {10, {585, 600, 82, 99}},
};
// Frame 2 places the chart toolbar here, and its button 7 carries OnTbChartClick2.
constexpr QPoint kChartToolbarAt(289, 155);
// kDragStart is the top-right corner of frame 6's spot (x 179 to 251, y 223 to 243). kDragEnd
// shares that spot's bottom row, so the drag runs 282 pixels right and 20 down. Both points sit 20
// rows higher than in question 1217.
constexpr QPoint kDragStart(251, 223);
constexpr QPoint kDragEnd(533, 243);

} // namespace

class CTM1219 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnLButtonDown9();
    static int OnMainMenuClick2();
    static int OnTbChartClick2();
    static int OnButtonClick3();
    static int OnButtonClick11();
    static int OnDragEnd9();
    static CMenu_PlixMain* GetMainMenu();
    static CTbPlixChart* GetTbChart();

    CMenu_PlixMain* m_pMenu = nullptr;
    CTbPlixChart* m_pTbChart = nullptr;
    CButtonST* m_pBtnXl = nullptr;
    CTransWnd* m_pOverlay = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1219::InitFrame(int n) {
    // Frames 1, 4 to 8 and 10 have no case below and move on only through kSpots in OnLButtonDown.
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    switch (n) {
    case 2:
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 8, 2, &OnMainMenuClick2);
        m_pTbChart = tmkit::toolbarStep(frame, &GetTbChart, kChartToolbarAt, {{7, &OnTbChartClick2}});
        break;
    case 3:
        m_pBtnXl = tmkit::imageButton(frame, {265, 89}, QStringLiteral("xl"), &OnButtonClick3);
        break;
    case 9:
        // This is assigned after beginFrame was given OnLButtonDown, so it is the value the field
        // holds for frame 9.
        frame->m_pfnLButtonDown = &OnLButtonDown9;
        break;
    case 11:
        // Frame 11's OK button steps on with no test, so the earlier frames carry all the checks.
        m_pBtnOK = tmkit::imageButton(frame, {444, 484}, QStringLiteral("ok"), &OnButtonClick11);
        break;
    default:
        break;
    }
}

void CTM1219::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1219::OnLButtonDown() {
    // Frame 2 comes before the table: any click there closes both menu and toolbar. Every other
    // frame is matched by spotStep on frame number and rectangle.
    if (tmkit::onFrame(2)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetTbChart());
    } else {
        tmkit::spotStep(kSpots);
    }
    return 0;
}

int CTM1219::OnLButtonDown9() {
    // The range drag starts from the fixed kDragStart, wherever the press falls. It uses the
    // instance's overlay and frame 9's window.
    if (CTM1219* q = tmkit::question<CTM1219>())
        tmkit::startRangeDrag(q->m_pOverlay, tmkit::frameWindow(9), kDragStart, &OnDragEnd9);
    return 0;
}

int CTM1219::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1219::OnTbChartClick2() {
    return tmkit::itemStep(GetTbChart(), 2);
}

int CTM1219::OnButtonClick3() {
    return tmkit::stepOn(3);
}

int CTM1219::OnButtonClick11() {
    return tmkit::stepOn(11);
}

int CTM1219::OnDragEnd9() {
    // A drop that tmkit::near does not place at kDragEnd leaves frame 9 in place for another drag.
    if (tmkit::near(tmkit::cursor(9), kDragEnd))
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1219::GetMainMenu() {
    return tmkit::member(&CTM1219::m_pMenu);
}

CTbPlixChart* CTM1219::GetTbChart() {
    return tmkit::member(&CTM1219::m_pTbChart);
}

REGISTER_TM(1219, CTM1219);

} // namespace q1219
