// Question 1203: chart-toolbar button chart_02, then choose the second of two options and confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/tbplix.h"

#include <array>

namespace q1203 {

// Frame 1 has the chart toolbar at (320, 212) with button 2. Frame 2 has a two-radio dialog with
// OK.
class CTM1203 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnTbChartClick1();
    static int OnButtonClick2();
    static CTbPlixChart* GetTbChart();

    CTbPlixChart* m_pTbChart = nullptr;
    std::array<CButtonEx*, 2> m_pRadios{};
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1203::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        m_pTbChart = tmkit::toolbarStep(frame, &GetTbChart, {320, 212}, {{2, &OnTbChartClick1}});
    } else if (n == 2) {
        // Both radios start unchecked, in the same y band 181 to 193, at x 407 and x 485.
        m_pRadios = {tmkit::radioButton(frame, rectLTRB(407, 181, 420, 193), BST_UNCHECKED),
                     tmkit::radioButton(frame, rectLTRB(485, 181, 498, 193), BST_UNCHECKED)};
        m_pBtnOK = tmkit::imageButton(frame, {442, 439}, QStringLiteral("ok"), &OnButtonClick2);
    }
}

void CTM1203::OnKeyDown(unsigned, unsigned, unsigned) {}

// Only frame 1 reacts to a plain click, by closing the toolbar.
int CTM1203::OnLButtonDown() {
    if (tmkit::onFrame(1))
        tmkit::close(GetTbChart());
    return 0;
}

int CTM1203::OnTbChartClick1() {
    return tmkit::itemStep(GetTbChart(), 1);
}

// Steps only when radio index 1, the right-hand one, is the checked one. With neither chosen it
// returns 0.
int CTM1203::OnButtonClick2() {
    const CTM1203* q = tmkit::question<CTM1203>();
    if (q && tmkit::onlyChecked(q->m_pRadios, 1))
        tmkit::stepOn(2);
    return 0;
}

CTbPlixChart* CTM1203::GetTbChart() {
    return tmkit::member(&CTM1203::m_pTbChart);
}

REGISTER_TM(1203, CTM1203);

} // namespace q1203
