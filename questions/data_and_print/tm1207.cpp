// Question 1207: select the chart, open the chart dialog from the chart toolbar, type the chart title,
// confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/tbplix.h"

namespace q1207 {

namespace {

// Frame 1's target covers x 128 to 483 and y 281 to 463.
constexpr tmkit::Rect kChart{128, 483, 281, 463};
// This is where frame 2 places the chart toolbar; button 8 on it carries OnTbChartClick2.
constexpr QPoint kChartToolbarAt(112, 205);

} // namespace

class CTM1207 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnTbChartClick2();
    static int OnButtonClick3();
    static CTbPlixChart* GetTbChart();

    CTbPlixChart* m_pTbChart = nullptr;
    CEditEx* m_pEdit = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1207::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 2) {
        m_pTbChart = tmkit::toolbarStep(frame, &GetTbChart, kChartToolbarAt, {{8, &OnTbChartClick2}});
    } else if (n == 3) {
        // The box starts empty, so the OK check fails until the user types the whole title.
        m_pEdit =
            tmkit::edit(frame, rectLTRB(195, 195, 341, 211), QString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        m_pBtnOK = tmkit::imageButton(frame, {475, 423}, QStringLiteral("ok"), &OnButtonClick3);
    }
}

void CTM1207::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1207::OnLButtonDown() {
    // Only frame 1 looks at the cursor position. On frame 2 any click closes the toolbar, and
    // later frames ignore clicks here.
    if (tmkit::onFrame(1) && kChart.contains(tmkit::cursor()))
        tmkit::next(1);
    else if (tmkit::onFrame(2))
        tmkit::close(GetTbChart());
    return 0;
}

int CTM1207::OnTbChartClick2() {
    return tmkit::itemStep(GetTbChart(), 1);
}

int CTM1207::OnButtonClick3() {
    // This is an exact QString comparison against what tmkit::text returns. On a mismatch the
    // click returns 0 and frame 3 stays.
    if (tmkit::text(tmkit::member(&CTM1207::m_pEdit)) == QStringLiteral("学生成绩表"))
        tmkit::stepOn(3);
    return 0;
}

CTbPlixChart* CTM1207::GetTbChart() {
    return tmkit::member(&CTM1207::m_pTbChart);
}

REGISTER_TM(1207, CTM1207);

} // namespace q1207
