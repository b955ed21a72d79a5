// Question 1168: select a cell and enter a statistical function through the function dialog (Insert menu or
// the fx button), select its range by dragging and confirm with Enter.
#include "questions/common/functiondialog.h"
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/comboboxex.h"
#include "simui/menuplixmain.h"

namespace q1168 {

// Seven frames: click the result cell (1), open the dialog (2), choose the category (3), click the
// function's row (4), OK (5), drag the range (6), confirm with Enter (7).
class CTM1168 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnLButtonDown6();
    static int OnMainMenuClick2();
    static int OnButtonClick2();
    static int OnButtonClick5();
    static int OnComboSelChange3();
    static int OnDragEnd6();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CButtonST* m_pBtnHanshu = nullptr;
    CComboBox_Ex* m_pCombo = nullptr;
    CButtonST* m_pBtnOK = nullptr;
    CTransWnd* m_pOverlay = nullptr;
};

namespace {

// Index into tmkit::functionCategories; only this selection on frame 3 steps on.
constexpr int kStatisticsCategory = 4;
// Same row as the range being dragged, just to its right.
constexpr tmkit::Rect kResultCell{467, 540, 276, 296};
constexpr tmkit::Rect kFunctionRow{216, 567, 302, 314};
// The range runs along one row, ending one pixel before the result cell starts.
constexpr QPoint kRangeStart(179, 276);
constexpr QPoint kRangeEnd(466, 295);

} // namespace

void CTM1168::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    switch (n) {
    case 2:
        // Menu item and fx button both lead out of frame 2, through itemStep and stepOn(2, 2).
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 4, 8, &OnMainMenuClick2);
        m_pBtnHanshu = tmkit::functionButton(frame, &OnButtonClick2);
        break;
    case 3:
        // The combo opens at entry 0, so the user has to change the selection for
        // OnComboSelChange3 to see the statistics entry.
        m_pCombo = tmkit::comboBox(frame, rectLTRB(296, 179, 475, 310), tmkit::functionCategories(), 0,
                                   &OnComboSelChange3);
        break;
    case 5:
        m_pBtnOK = tmkit::imageButton(frame, {432, 397}, QStringLiteral("ok"), &OnButtonClick5);
        break;
    case 6:
        // Frame 6's clicks bypass OnLButtonDown and start the range drag.
        frame->m_pfnLButtonDown = &OnLButtonDown6;
        break;
    default:
        break;
    }
}

void CTM1168::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // Enter on frame 7 steps on only when tmkit::keyDown(VK_RETURN) also holds alongside the vk
    // test.
    if (vk == VK_RETURN && tmkit::onFrame(7) && tmkit::keyDown(VK_RETURN))
        tmkit::next(1);
}

int CTM1168::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    // On frame 2 any click closes the menu; frames 1 and 4 need a click inside their rectangles.
    if (tmkit::onFrame(2))
        tmkit::close(GetMainMenu());
    else if ((tmkit::onFrame(1) && kResultCell.contains(at)) ||
             (tmkit::onFrame(4) && kFunctionRow.contains(at)))
        tmkit::next(1);
    return 0;
}

int CTM1168::OnLButtonDown6() {
    // Does nothing if no CTM1168 is running.
    if (CTM1168* q = tmkit::question<CTM1168>())
        tmkit::startRangeDrag(q->m_pOverlay, tmkit::frameWindow(6), kRangeStart, &OnDragEnd6);
    return 0;
}

int CTM1168::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1168::OnButtonClick2() {
    return tmkit::stepOn(2, 2);
}

int CTM1168::OnButtonClick5() {
    return tmkit::stepOn(5);
}

int CTM1168::OnComboSelChange3() {
    // Null before frame 3 builds the combo, so a change reported then takes no step.
    const CComboBox_Ex* combo = tmkit::member(&CTM1168::m_pCombo);
    if (combo && combo->GetCurSel() == kStatisticsCategory)
        tmkit::next(1);
    return 0;
}

int CTM1168::OnDragEnd6() {
    // Only a release near kRangeEnd steps on; otherwise frame 6 stays.
    if (tmkit::near(tmkit::cursor(6), kRangeEnd))
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1168::GetMainMenu() {
    return tmkit::member(&CTM1168::m_pMenu);
}

REGISTER_TM(1168, CTM1168);

} // namespace q1168
