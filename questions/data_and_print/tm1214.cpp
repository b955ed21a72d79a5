// Question 1214: select the chart, open the chart options from the chart menu or the chart toolbar, turn to
// the axis page, clear both check boxes, confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"
#include "simui/tbplix.h"

namespace q1214 {

namespace {

// Frame 1's target covers x 153 to 532 and y 324 to 480.
constexpr tmkit::Rect kChart{153, 532, 324, 480};
constexpr QPoint kChartToolbarAt(320, 212);

} // namespace

class CTM1214 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick2();
    static int OnTbChartClick2();
    static int OnButtonClick3();
    static int OnButtonClick4();
    static CMenu_PlixMain* GetMainMenu();
    static CTbPlixChart* GetTbChart();

    CMenu_PlixMain* m_pMenu = nullptr;
    CTbPlixChart* m_pTbChart = nullptr;
    CButtonST* m_pBtnZbz = nullptr;
    CButtonEx* m_pCheck1 = nullptr;
    CButtonEx* m_pCheck2 = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1214::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 2) {
        // Frame 2 offers both the main-menu item and toolbar button 8. OnLButtonDown closes both
        // when a click lands elsewhere on that frame.
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 8, 3, &OnMainMenuClick2);
        m_pTbChart = tmkit::toolbarStep(frame, &GetTbChart, kChartToolbarAt, {{8, &OnTbChartClick2}});
    } else if (n == 3) {
        // Frame 3 holds only the "zbz" image button, and clicking it steps on with no test.
        m_pBtnZbz = tmkit::imageButton(frame, {220, 155}, QStringLiteral("zbz"), &OnButtonClick3);
    } else if (n == 4) {
        // Both boxes start ticked and have no click handlers. They sit 71 rows apart (tops 202 and
        // 273), and their state counts only when OK is pressed.
        m_pCheck1 = tmkit::checkBox(frame, rectLTRB(186, 202, 196, 212), BST_CHECKED);
        m_pCheck2 = tmkit::checkBox(frame, rectLTRB(186, 273, 196, 283), BST_CHECKED);
        m_pBtnOK = tmkit::imageButton(frame, {475, 423}, QStringLiteral("ok"), &OnButtonClick4);
    }
}

void CTM1214::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1214::OnLButtonDown() {
    // On frame 1, a click must fall inside kChart. On frame 2, any click closes both menu and
    // toolbar. Other frames ignore clicks here.
    if (tmkit::onFrame(1) && kChart.contains(tmkit::cursor())) {
        tmkit::next(1);
    } else if (tmkit::onFrame(2)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetTbChart());
    }
    return 0;
}

int CTM1214::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1214::OnTbChartClick2() {
    return tmkit::itemStep(GetTbChart(), 2);
}

int CTM1214::OnButtonClick3() {
    return tmkit::stepOn(3);
}

int CTM1214::OnButtonClick4() {
    // A null question makes the click a no-op.
    const CTM1214* q = tmkit::question<CTM1214>();
    // Both boxes must read as cleared. If either is still ticked, the click returns 0 and frame 4
    // stays for another try.
    if (q && tmkit::cleared(q->m_pCheck1) && tmkit::cleared(q->m_pCheck2))
        tmkit::stepOn(4);
    return 0;
}

CMenu_PlixMain* CTM1214::GetMainMenu() {
    return tmkit::member(&CTM1214::m_pMenu);
}

CTbPlixChart* CTM1214::GetTbChart() {
    return tmkit::member(&CTM1214::m_pTbChart);
}

REGISTER_TM(1214, CTM1214);

} // namespace q1214
