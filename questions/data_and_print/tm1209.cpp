// Question 1209: select the chart, open the chart options from the chart menu or the chart toolbar, type the
// two axis titles, turn to the gridline page, tick its check box, confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"
#include "simui/tbplix.h"

namespace q1209 {

namespace {

// Frame 1's target covers x 117 to 488 and y 275 to 457.
constexpr tmkit::Rect kChart{117, 488, 275, 457};
constexpr QPoint kChartToolbarAt(320, 212);

} // namespace

class CTM1209 : public CFrameMgr {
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
    CEditEx* m_pEdit1 = nullptr;
    CEditEx* m_pEdit2 = nullptr;
    CButtonST* m_pBtnWgx = nullptr;
    CButtonEx* m_pCheck = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1209::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 2) {
        // The menu item and toolbar button 8 are both offered on frame 2. Keeping both pointers
        // lets OnLButtonDown close whichever one was not used.
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 8, 3, &OnMainMenuClick2);
        m_pTbChart = tmkit::toolbarStep(frame, &GetTbChart, kChartToolbarAt, {{8, &OnTbChartClick2}});
    } else if (n == 3) {
        // Both title boxes start empty. Their text is read only when the "wgx" button on the same
        // frame is clicked.
        m_pEdit1 =
            tmkit::edit(frame, rectLTRB(195, 236, 341, 251), QString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        m_pEdit2 =
            tmkit::edit(frame, rectLTRB(195, 277, 341, 293), QString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        m_pBtnWgx = tmkit::imageButton(frame, {267, 155}, QStringLiteral("wgx"), &OnButtonClick3);
    } else if (n == 4) {
        // The box is created unticked and has no click handler, so ticking it steps nothing on its
        // own. OnButtonClick4 reads its state only when OK is pressed.
        m_pCheck = tmkit::checkBox(frame, rectLTRB(186, 202, 196, 212), BST_UNCHECKED);
        m_pBtnOK = tmkit::imageButton(frame, {475, 423}, QStringLiteral("ok"), &OnButtonClick4);
    }
}

void CTM1209::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1209::OnLButtonDown() {
    // A frame-1 click outside kChart does nothing. On frame 2, any click closes both the menu and
    // the toolbar.
    if (tmkit::onFrame(1) && kChart.contains(tmkit::cursor())) {
        tmkit::next(1);
    } else if (tmkit::onFrame(2)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetTbChart());
    }
    return 0;
}

int CTM1209::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1209::OnTbChartClick2() {
    return tmkit::itemStep(GetTbChart(), 2);
}

// The gridline page is opened only with both axis titles typed.
int CTM1209::OnButtonClick3() {
    // If no instance is returned, q is null and the click is ignored, returning 0.
    const CTM1209* q = tmkit::question<CTM1209>();
    // The && chain is evaluated left to right, so m_pEdit2 is read only once m_pEdit1 matches its
    // literal exactly.
    if (q && tmkit::text(q->m_pEdit1) == QStringLiteral("科目") &&
        tmkit::text(q->m_pEdit2) == QStringLiteral("分数"))
        tmkit::stepOn(3);
    return 0;
}

int CTM1209::OnButtonClick4() {
    // If the box is still unticked, OK returns 0 and the user stays on frame 4.
    if (tmkit::checked(tmkit::member(&CTM1209::m_pCheck)))
        tmkit::stepOn(4);
    return 0;
}

CMenu_PlixMain* CTM1209::GetMainMenu() {
    return tmkit::member(&CTM1209::m_pMenu);
}

CTbPlixChart* CTM1209::GetTbChart() {
    return tmkit::member(&CTM1209::m_pTbChart);
}

REGISTER_TM(1209, CTM1209);

} // namespace q1209
