// Question 1210: open the chart options from the chart toolbar, turn to the gridline page, clear both check
// boxes, confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/tbplix.h"

namespace q1210 {

namespace {

// This question has no chart-selection frame, so the toolbar appears on frame 1, and its button 8
// carries OnTbChartClick1.
constexpr QPoint kChartToolbarAt(320, 212);

} // namespace

class CTM1210 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnTbChartClick1();
    static int OnButtonClick2();
    static int OnButtonClick3();
    static CTbPlixChart* GetTbChart();

    CTbPlixChart* m_pTbChart = nullptr;
    CButtonST* m_pBtnWgx = nullptr;
    CButtonEx* m_pCheck1 = nullptr;
    CButtonEx* m_pCheck2 = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1210::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        m_pTbChart = tmkit::toolbarStep(frame, &GetTbChart, kChartToolbarAt, {{8, &OnTbChartClick1}});
    } else if (n == 2) {
        m_pBtnWgx = tmkit::imageButton(frame, {267, 155}, QStringLiteral("wgx"), &OnButtonClick2);
    } else if (n == 3) {
        // Both boxes start ticked and have no click handlers. Their state is read only when frame
        // 3's OK button is pressed.
        m_pCheck1 = tmkit::checkBox(frame, rectLTRB(185, 220, 196, 231), BST_CHECKED);
        m_pCheck2 = tmkit::checkBox(frame, rectLTRB(185, 280, 196, 291), BST_CHECKED);
        m_pBtnOK = tmkit::imageButton(frame, {475, 423}, QStringLiteral("ok"), &OnButtonClick3);
    }
}

void CTM1210::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1210::OnLButtonDown() {
    // On frame 1, any click reaching this handler closes the toolbar. The handler never calls
    // next, and it does nothing on other frames.
    if (tmkit::onFrame(1))
        tmkit::close(GetTbChart());
    return 0;
}

int CTM1210::OnTbChartClick1() {
    return tmkit::itemStep(GetTbChart(), 1);
}

int CTM1210::OnButtonClick2() {
    return tmkit::stepOn(2);
}

int CTM1210::OnButtonClick3() {
    const CTM1210* q = tmkit::question<CTM1210>();
    // Both boxes must be cleared. With m_pCheck1 cleared but m_pCheck2 still ticked, the test
    // fails, the click returns 0 and the page stays.
    if (q && tmkit::cleared(q->m_pCheck1) && tmkit::cleared(q->m_pCheck2))
        tmkit::stepOn(3);
    return 0;
}

CTbPlixChart* CTM1210::GetTbChart() {
    return tmkit::member(&CTM1210::m_pTbChart);
}

REGISTER_TM(1210, CTM1210);

} // namespace q1210
