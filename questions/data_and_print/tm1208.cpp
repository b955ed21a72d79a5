// Question 1208: select the chart, open the chart dialog from the chart toolbar, turn to the legend page,
// clear its check box, confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/tbplix.h"

namespace q1208 {

namespace {

// Frame 1's target covers x 117 to 488 and y 275 to 456.
constexpr tmkit::Rect kChart{117, 488, 275, 456};
// Frame 2 places the toolbar here, and its button 8 carries OnTbChartClick2.
constexpr QPoint kChartToolbarAt(320, 212);

} // namespace

class CTM1208 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnTbChartClick2();
    static int OnButtonClick3();
    static int OnButtonClick5();
    static int OnCheckClick4();
    static CTbPlixChart* GetTbChart();

    CTbPlixChart* m_pTbChart = nullptr;
    CButtonST* m_pBtnTuli = nullptr;
    CButtonEx* m_pCheck = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

// Each frame from 2 to 5 builds one control: the toolbar, the "tuli" image button, the check box,
// then OK. Frame 1 relies on OnLButtonDown alone.
void CTM1208::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    switch (n) {
    case 2:
        m_pTbChart = tmkit::toolbarStep(frame, &GetTbChart, kChartToolbarAt, {{8, &OnTbChartClick2}});
        break;
    case 3:
        m_pBtnTuli = tmkit::imageButton(frame, {315, 155}, QStringLiteral("tuli"), &OnButtonClick3);
        break;
    case 4:
        // The box is created ticked and wired to OnCheckClick4, so the user's first click clears
        // it and ends frame 4. Frame 5's OK button then steps with no further test.
        m_pCheck = tmkit::checkBox(frame, rectLTRB(178, 185, 188, 196), BST_CHECKED, &OnCheckClick4);
        break;
    case 5:
        m_pBtnOK = tmkit::imageButton(frame, {475, 423}, QStringLiteral("ok"), &OnButtonClick5);
        break;
    default:
        break;
    }
}

void CTM1208::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1208::OnLButtonDown() {
    // A click outside kChart on frame 1 does nothing. On frame 2, any click closes the toolbar.
    if (tmkit::onFrame(1) && kChart.contains(tmkit::cursor()))
        tmkit::next(1);
    else if (tmkit::onFrame(2))
        tmkit::close(GetTbChart());
    return 0;
}

int CTM1208::OnTbChartClick2() {
    return tmkit::itemStep(GetTbChart(), 1);
}

int CTM1208::OnButtonClick3() {
    return tmkit::stepOn(3);
}

int CTM1208::OnButtonClick5() {
    return tmkit::stepOn(5);
}

// The page has no OK button: the click that clears the box is the step.
int CTM1208::OnCheckClick4() {
    // The box's state is read after the click. A click that leaves it ticked, such as toggling it
    // back on, does not step.
    if (tmkit::cleared(tmkit::member(&CTM1208::m_pCheck)))
        tmkit::stepOn(4);
    return 0;
}

CTbPlixChart* CTM1208::GetTbChart() {
    return tmkit::member(&CTM1208::m_pTbChart);
}

REGISTER_TM(1208, CTM1208);

} // namespace q1208
