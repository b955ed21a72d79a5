// Question 1220: select the chart, open the chart options from the chart menu or the chart toolbar, turn to
// the legend page, choose the fifth placement, confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"
#include "simui/tbplix.h"

#include <array>

namespace q1220 {

namespace {

// Frame 1's target covers x 141 to 509 and y 315 to 501.
constexpr tmkit::Rect kChart{141, 509, 315, 501};
constexpr QPoint kChartToolbarAt(289, 155);

} // namespace

class CTM1220 : public CFrameMgr {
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
    CButtonST* m_pBtnTl = nullptr;
    // The array is value-initialised to nulls, and frame 4 fills all five slots.
    std::array<CButtonEx*, 5> m_pRadios{};
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1220::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 2) {
        // The main-menu item and toolbar button 8 are both offered on frame 2. OnLButtonDown
        // closes both when the click lands elsewhere.
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 8, 3, &OnMainMenuClick2);
        m_pTbChart = tmkit::toolbarStep(frame, &GetTbChart, kChartToolbarAt, {{8, &OnTbChartClick2}});
    } else if (n == 3) {
        // Frame 3 holds only the "tl" image button, and clicking it steps on with no test.
        m_pBtnTl = tmkit::imageButton(frame, {315, 155}, QStringLiteral("tl"), &OnButtonClick3);
    } else if (n == 4) {
        for (size_t i = 0; i < m_pRadios.size(); ++i) {
            // The radio rows are 20 apart starting at 223. For example, i = 0 spans 223 to 236 and
            // i = 4 spans 303 to 316, giving 13-row boxes with 7-row gaps.
            const int top = 223 + 20 * int(i);
            // Index 3, the fourth radio, starts checked. The preset state therefore never meets
            // OnButtonClick4's test, and the user must pick again.
            m_pRadios[i] = tmkit::radioButton(frame, rectLTRB(185, top, 197, top + 13),
                                              i == 3 ? BST_CHECKED : BST_UNCHECKED);
        }
        // The OK button's handler is the only place frame 4's choice is read.
        m_pBtnOK = tmkit::imageButton(frame, {475, 423}, QStringLiteral("ok"), &OnButtonClick4);
    }
}

void CTM1220::OnKeyDown(unsigned, unsigned, unsigned) {}

// A frame-1 click outside kChart does nothing. On frame 2, any click closes both menu and toolbar.
int CTM1220::OnLButtonDown() {
    if (tmkit::onFrame(1) && kChart.contains(tmkit::cursor())) {
        tmkit::next(1);
    } else if (tmkit::onFrame(2)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetTbChart());
    }
    return 0;
}

int CTM1220::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1220::OnTbChartClick2() {
    return tmkit::itemStep(GetTbChart(), 2);
}

int CTM1220::OnButtonClick3() {
    return tmkit::stepOn(3);
}

int CTM1220::OnButtonClick4() {
    const CTM1220* q = tmkit::question<CTM1220>();
    // Index 4, the fifth radio, is the one named here. With the preset fourth radio still
    // selected, the click returns 0 and the page stays.
    if (q && tmkit::onlyChecked(q->m_pRadios, 4))
        tmkit::stepOn(4);
    return 0;
}

CMenu_PlixMain* CTM1220::GetMainMenu() {
    return tmkit::member(&CTM1220::m_pMenu);
}

CTbPlixChart* CTM1220::GetTbChart() {
    return tmkit::member(&CTM1220::m_pTbChart);
}

REGISTER_TM(1220, CTM1220);

} // namespace q1220
