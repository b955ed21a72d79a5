// Question 1130: click a sheet tab, open the move-or-copy dialog, choose the workbook "Orvane.xls", click the
// place in the list and confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/comboboxex.h"
#include "simui/menuplixmain.h"

namespace q1130 {

class CTM1130 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnMainMenuClick2();
    static int OnPopSheetClick2();
    static int OnButtonClick5();
    static int OnComboSelChange3();
    static CMenu_PlixMain* GetMainMenu();
    static CPopPlixSheet* GetPopSheet();

    CMenu_PlixMain* m_pMenu = nullptr;
    CPopPlixSheet* m_pPopSheet = nullptr;
    CComboBox_Ex* m_pCombo = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

namespace {

constexpr tmkit::Rect kTab{124, 189, 503, 520};
constexpr tmkit::Rect kPopupTab{122, 188, 501, 520};
// The list place spans x 309-489, y 293-302 and is clicked on frame 4.
constexpr tmkit::Rect kListPlace{309, 489, 293, 302};

} // namespace

void CTM1130::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 2) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 2, 11, &OnMainMenuClick2);
        m_pPopSheet = tmkit::popupStep(frame, &GetPopSheet, 4, &OnPopSheetClick2);
    } else if (n == 3) {
        // The list holds two workbook names and starts on index 0, so only a change to index 1,
        // "Orvane.xls", meets the check in OnComboSelChange3.
        m_pCombo = tmkit::comboBox(frame, rectLTRB(309, 223, 488, 280),
                                   {QStringLiteral("成绩表.xls"), QStringLiteral("Orvane.xls")}, 0,
                                   &OnComboSelChange3);
    } else if (n == 5) {
        m_pBtnOK = tmkit::imageButton(frame, {331, 387}, QStringLiteral("ok"), &OnButtonClick5);
    }
}

void CTM1130::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1130::OnRButtonDown() {
    if (tmkit::onFrame(2) && kPopupTab.contains(tmkit::cursor()))
        tmkit::showPopupAtCursor(GetPopSheet());
    return 0;
}

int CTM1130::OnLButtonDown() {
    // The cursor is read once and shared by the frame 1 and frame 4 tests.
    const QPoint p = tmkit::cursor();
    // Frames 3 and 5 take no step here: the combo box and the OK button handle them.
    if (tmkit::onFrame(1) && kTab.contains(p)) {
        tmkit::next(1);
    } else if (tmkit::onFrame(2)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetPopSheet());
    } else if (tmkit::onFrame(4) && kListPlace.contains(p)) {
        tmkit::next(1);
    }
    return 0;
}

int CTM1130::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1130::OnPopSheetClick2() {
    return tmkit::itemStep(GetPopSheet(), 2);
}

int CTM1130::OnButtonClick5() {
    // The OK button on frame 5 checks nothing: stepOn is given only the frame number.
    return tmkit::stepOn(5);
}

// The step is the choice itself: no button confirms the workbook.
int CTM1130::OnComboSelChange3() {
    const CComboBox_Ex* combo = tmkit::member(&CTM1130::m_pCombo);
    // Choosing index 0 again, or a null combo before frame 3 is built, takes no step.
    if (combo && combo->GetCurSel() == 1)
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1130::GetMainMenu() {
    return tmkit::member(&CTM1130::m_pMenu);
}

CPopPlixSheet* CTM1130::GetPopSheet() {
    return tmkit::member(&CTM1130::m_pPopSheet);
}

REGISTER_TM(1130, CTM1130);

} // namespace q1130
