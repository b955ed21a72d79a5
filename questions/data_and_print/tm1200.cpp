// Question 1200: select the chart, then change it with item 08_02 or the chart toolbar.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"
#include "simui/tbplix.h"

#include <array>

namespace q1200 {

class CTM1200 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick2();
    static int OnTbChartClick2();
    static int OnTbChartClick2b();
    static int OnButtonClick3();
    static CMenu_PlixMain* GetMainMenu();
    static CTbPlixChart* GetTbChart();

    CMenu_PlixMain* m_pMenu = nullptr;
    CTbPlixChart* m_pTbChart = nullptr;
    // The two radios of frame 3, where index 1 is created checked.
    std::array<CButtonEx*, 2> m_pRadios{};
    CButtonST* m_pBtnOK = nullptr;
};

namespace {

// The frame-1 chart area, x 133 to 541 and y 292 to 484.
constexpr tmkit::Rect kChart{133, 541, 292, 484};
// Where the chart toolbar is placed on frame 2.
constexpr QPoint kChartToolbarAt(320, 212);
// chart_06 does the whole change at once: it skips the dialog of frame 3 for the finished picture.
constexpr int kFinished = 4;

} // namespace

void CTM1200::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    // Frame 2 offers the menu item and chart-toolbar buttons 7 and 6 together. Button 7's handler
    // calls itemStep with 2, and button 6's calls it with 3 and kFinished.
    if (n == 2) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 8, 2, &OnMainMenuClick2);
        m_pTbChart = tmkit::toolbarStep(frame, &GetTbChart, kChartToolbarAt,
                                        {{7, &OnTbChartClick2}, {6, &OnTbChartClick2b}});
    } else if (n == 3) {
        m_pRadios = {tmkit::radioButton(frame, rectLTRB(289, 340, 303, 352), BST_UNCHECKED),
                     tmkit::radioButton(frame, rectLTRB(289, 360, 303, 373), BST_CHECKED)};
        m_pBtnOK = tmkit::imageButton(frame, {444, 484}, QStringLiteral("ok"), &OnButtonClick3);
    }
}

void CTM1200::OnKeyDown(unsigned, unsigned, unsigned) {}

// On frame 2 a click that reaches here closes both the menu and the toolbar, since both were set
// up on that frame.
int CTM1200::OnLButtonDown() {
    if (tmkit::onFrame(1) && kChart.contains(tmkit::cursor())) {
        tmkit::next(1);
    } else if (tmkit::onFrame(2)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetTbChart());
    }
    return 0;
}

int CTM1200::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1200::OnTbChartClick2() {
    return tmkit::itemStep(GetTbChart(), 2);
}

int CTM1200::OnTbChartClick2b() {
    return tmkit::itemStep(GetTbChart(), 3, kFinished);
}

// onlyChecked is asked about index 0, while index 1 is the radio created checked, so the starting
// state does not pass.
int CTM1200::OnButtonClick3() {
    const CTM1200* q = tmkit::question<CTM1200>();
    if (q && tmkit::onlyChecked(q->m_pRadios, 0))
        tmkit::stepOn(3);
    return 0;
}

CMenu_PlixMain* CTM1200::GetMainMenu() {
    return tmkit::member(&CTM1200::m_pMenu);
}

// A getter for the static handlers, read through tmkit::member.
CTbPlixChart* CTM1200::GetTbChart() {
    return tmkit::member(&CTM1200::m_pTbChart);
}

REGISTER_TM(1200, CTM1200);

} // namespace q1200
