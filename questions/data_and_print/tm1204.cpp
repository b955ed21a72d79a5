// Question 1204: select the chart, open its options (item 08_03 or chart_08), clear both grid lines.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"
#include "simui/tbplix.h"

#include <array>

namespace q1204 {

class CTM1204 : public CFrameMgr {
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
    CButtonST* m_pBtnWgx = nullptr;
    // The two grid-line boxes of frame 4, both created checked.
    std::array<CButtonEx*, 2> m_pChecks{};
    CButtonST* m_pBtnOK = nullptr;
};

namespace {

// The frame-1 chart area, x 98 to 507 and y 281 to 473.
constexpr tmkit::Rect kChart{98, 507, 281, 473};

} // namespace

void CTM1204::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    // Frame 2 sets up menu item and chart-toolbar button 8 side by side, each with its own
    // handler.
    if (n == 2) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 8, 3, &OnMainMenuClick2);
        m_pTbChart = tmkit::toolbarStep(frame, &GetTbChart, {320, 212}, {{8, &OnTbChartClick2}});
    } else if (n == 3) {
        // Frame 3 has only the wgx button, whose handler steps without any check.
        m_pBtnWgx = tmkit::imageButton(frame, {267, 155}, QStringLiteral("wgx"), &OnButtonClick3);
    } else if (n == 4) {
        m_pChecks = {tmkit::checkBox(frame, rectLTRB(185, 220, 196, 231), BST_CHECKED),
                     tmkit::checkBox(frame, rectLTRB(185, 261, 196, 272), BST_CHECKED)};
        m_pBtnOK = tmkit::imageButton(frame, {475, 423}, QStringLiteral("ok"), &OnButtonClick4);
    }
}

void CTM1204::OnKeyDown(unsigned, unsigned, unsigned) {}

// A frame-1 click outside kChart, for example (50, 300), is ignored. On frame 2 any click that
// reaches here closes both the menu and the toolbar.
int CTM1204::OnLButtonDown() {
    if (tmkit::onFrame(1) && kChart.contains(tmkit::cursor())) {
        tmkit::next(1);
    } else if (tmkit::onFrame(2)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetTbChart());
    }
    return 0;
}

int CTM1204::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1204::OnTbChartClick2() {
    return tmkit::itemStep(GetTbChart(), 2);
}

int CTM1204::OnButtonClick3() {
    return tmkit::stepOn(3);
}

// Both boxes start checked, so OK steps only after each one is cleared. If either is still set, it
// returns 0.
int CTM1204::OnButtonClick4() {
    const CTM1204* q = tmkit::question<CTM1204>();
    if (q && tmkit::cleared(q->m_pChecks[0]) && tmkit::cleared(q->m_pChecks[1]))
        tmkit::stepOn(4);
    return 0;
}

CMenu_PlixMain* CTM1204::GetMainMenu() {
    return tmkit::member(&CTM1204::m_pMenu);
}

// The toolbar getter used by OnTbChartClick2 and OnLButtonDown, read through tmkit::member.
CTbPlixChart* CTM1204::GetTbChart() {
    return tmkit::member(&CTM1204::m_pTbChart);
}

REGISTER_TM(1204, CTM1204);

} // namespace q1204
