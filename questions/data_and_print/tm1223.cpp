// Question 1223: select the chart, open the chart-type dialog from the chart toolbar, choose the third option
// and a chart type, then six more places of the dialog, confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/tbplix.h"

#include <array>

namespace q1223 {

namespace {

// Each entry pairs a frame number with the area a click must land in on that frame. OnLButtonDown
// hands the whole table to tmkit::spotStep on every frame except 2 and 3.
constexpr tmkit::Spot kSpots[] = {
    {1, {142, 461, 274, 433}}, {4, {295, 379, 400, 420}}, {5, {295, 379, 265, 285}},
    {6, {386, 403, 323, 336}}, {7, {293, 381, 289, 310}}, {8, {295, 379, 348, 368}},
    {9, {405, 420, 262, 277}},
};
// Frame 3's place counts only while the third option is the one chosen.
constexpr tmkit::Rect kSpot3{295, 380, 239, 260};
// The point handed to tmkit::toolbarStep on frame 2 for the chart toolbar.
constexpr QPoint kChartToolbarAt(289, 155);

} // namespace

class CTM1223 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnTbChartClick2();
    static int OnButtonClick10();
    static CTbPlixChart* GetTbChart();

    // Set on frame 2 and read back through GetTbChart, since the static handlers have no this.
    CTbPlixChart* m_pTbChart = nullptr;
    // The three option buttons of frame 3. They stay null until that frame is built, and index 2
    // is the third option the answer needs.
    std::array<CButtonEx*, 3> m_pRadios{};
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1223::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 2) {
        m_pTbChart = tmkit::toolbarStep(frame, &GetTbChart, kChartToolbarAt, {{2, &OnTbChartClick2}});
    } else if (n == 3) {
        for (size_t i = 0; i < m_pRadios.size(); ++i) {
            // The buttons are 19 pixels apart and each is 13 pixels high, so the tops are 181, 200
            // and 219.
            const int top = 181 + 19 * int(i);
            // Only the first starts checked, so the player must move the check to the third before
            // a click in kSpot3 counts.
            m_pRadios[i] = tmkit::radioButton(frame, rectLTRB(219, top, 231, top + 13),
                                              i == 0 ? BST_CHECKED : BST_UNCHECKED);
        }
    } else if (n == 10) {
        m_pBtnOK = tmkit::imageButton(frame, {442, 439}, QStringLiteral("ok"), &OnButtonClick10);
    }
}

void CTM1223::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1223::OnLButtonDown() {
    if (tmkit::onFrame(2)) {
        tmkit::close(GetTbChart());
    } else if (tmkit::onFrame(3)) {
        const CTM1223* q = tmkit::question<CTM1223>();
        // A click inside kSpot3 while the first or second option is still checked leaves frame 3
        // as it is.
        if (q && tmkit::onlyChecked(q->m_pRadios, 2) && kSpot3.contains(tmkit::cursor()))
            tmkit::next(1);
    } else {
        // Frame 10 has no entry in kSpots. It moves on through its OK button instead.
        tmkit::spotStep(kSpots);
    }
    return 0;
}

int CTM1223::OnTbChartClick2() {
    // The chart toolbar's item callback passes the toolbar and 1 to tmkit::itemStep and returns
    // its result.
    return tmkit::itemStep(GetTbChart(), 1);
}

int CTM1223::OnButtonClick10() {
    return tmkit::stepOn(10);
}

CTbPlixChart* CTM1223::GetTbChart() {
    return tmkit::member(&CTM1223::m_pTbChart);
}

REGISTER_TM(1223, CTM1223);

} // namespace q1223
