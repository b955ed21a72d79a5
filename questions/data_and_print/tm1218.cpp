// Question 1218: select the chart, then pick a chart type from the chart toolbar's drop-down.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/tbplix.h"

namespace q1218 {

namespace {

// Frame 1's target covers x 141 to 509 and y 314 to 501.
constexpr tmkit::Rect kChart{141, 509, 314, 501};
constexpr QPoint kChartToolbarAt(289, 155);

} // namespace

class CTM1218 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnTbChartClick2();
    static CTbPlixChart* GetTbChart();

    CTbPlixChart* m_pTbChart = nullptr;
};

void CTM1218::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    // Frames other than 2 get only the handlers passed to beginFrame.
    if (!frame || n != 2)
        return;
    // The toolbar is built with component rather than toolbarStep, so its click handler is
    // attached by hand to the drop-down cell below.
    m_pTbChart = tmkit::component<CTbPlixChart>(frame, kChartToolbarAt, &GetTbChart);
    // The drop-down is built with the toolbar; button 3 opens it.
    CButtonST* cell = tmkit::dropCell(m_pTbChart, 1, 3);
    // The handler is attached only when dropCell returns a cell.
    if (cell)
        cell->m_pfnClick = &OnTbChartClick2;
    // The cell and toolbar button 3 are passed together to blink on frame 2.
    tmkit::blink(frame, {cell, tmkit::toolbarButton(m_pTbChart, 3)});
}

void CTM1218::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1218::OnLButtonDown() {
    // A frame-1 click outside kChart does nothing. On frame 2, any click closes the toolbar.
    if (tmkit::onFrame(1) && kChart.contains(tmkit::cursor()))
        tmkit::next(1);
    else if (tmkit::onFrame(2))
        tmkit::close(GetTbChart());
    return 0;
}

int CTM1218::OnTbChartClick2() {
    return tmkit::itemStep(GetTbChart(), 1);
}

CTbPlixChart* CTM1218::GetTbChart() {
    return tmkit::member(&CTM1218::m_pTbChart);
}

REGISTER_TM(1218, CTM1218);

} // namespace q1218
