// Question 1205: select the chart, open its data source (item 08_02 or chart_07) and delete a series.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"
#include "simui/tbplix.h"

namespace q1205 {

// Static handlers have no this, so each one reaches the live question's menu and toolbar through
// GetMainMenu and GetTbChart, which read the fields by member pointer. Frames that have no case in
// InitFrame are driven only by OnLButtonDown or by what beginFrame sets up.
class CTM1205 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick2();
    static int OnTbChartClick2();
    static int OnButtonClick3();
    static int OnButtonClick5();
    static int OnButtonClick6();
    static CMenu_PlixMain* GetMainMenu();
    static CTbPlixChart* GetTbChart();

    CMenu_PlixMain* m_pMenu = nullptr;
    CTbPlixChart* m_pTbChart = nullptr;
    CButtonST* m_pBtnXl = nullptr;
    CButtonST* m_pBtnDelete = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

namespace {

// Read as left, right, top, bottom, the order the spot tables in this folder use: x 141 to 503 and
// y 287 to 470. It is tested on frame 1 only.
constexpr tmkit::Rect kChart{141, 503, 287, 470};
// Tested on frame 4 only, covering x 214 to 352 and y 335 to 365. A click at (300, 350) counts;
// one at (300, 370) falls below it.
constexpr tmkit::Rect kSeries{214, 335, 352, 365};

} // namespace

void CTM1205::InitFrame(int n) {
    // A null frame ends setup here, so no control below is built and the fields keep whatever they
    // held before.
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    switch (n) {
    case 2:
        // Frame 2 offers two routes onward: a main-menu item and toolbar button 7, each with its
        // own handler. Both pointers are kept so that OnLButtonDown can close both.
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 8, 2, &OnMainMenuClick2);
        m_pTbChart = tmkit::toolbarStep(frame, &GetTbChart, {112, 205}, {{7, &OnTbChartClick2}});
        break;
    case 3:
        m_pBtnXl = tmkit::imageButton(frame, {265, 89}, QStringLiteral("xl"), &OnButtonClick3);
        break;
    case 5:
        m_pBtnDelete = tmkit::imageButton(frame, {279, 383}, QStringLiteral("delete"), &OnButtonClick5);
        break;
    case 6:
        m_pBtnOK = tmkit::imageButton(frame, {444, 484}, QStringLiteral("ok"), &OnButtonClick6);
        break;
    default:
        break;
    }
}

void CTM1205::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1205::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    // On frames 1 and 4, a click outside the target rectangle fails the first test and is not on
    // frame 2 either, so it changes nothing.
    if ((tmkit::onFrame(1) && kChart.contains(at)) || (tmkit::onFrame(4) && kSeries.contains(at))) {
        tmkit::next(1);
    } else if (tmkit::onFrame(2)) {
        // On frame 2, every click that reaches this handler closes both the menu and the toolbar,
        // whichever one the user was not using.
        tmkit::close(GetMainMenu());
        tmkit::close(GetTbChart());
    }
    return 0;
}

int CTM1205::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1205::OnTbChartClick2() {
    return tmkit::itemStep(GetTbChart(), 2);
}

int CTM1205::OnButtonClick3() {
    return tmkit::stepOn(3);
}

int CTM1205::OnButtonClick5() {
    return tmkit::stepOn(5);
}

int CTM1205::OnButtonClick6() {
    return tmkit::stepOn(6);
}

CMenu_PlixMain* CTM1205::GetMainMenu() {
    return tmkit::member(&CTM1205::m_pMenu);
}

CTbPlixChart* CTM1205::GetTbChart() {
    return tmkit::member(&CTM1205::m_pTbChart);
}

REGISTER_TM(1205, CTM1205);

} // namespace q1205
