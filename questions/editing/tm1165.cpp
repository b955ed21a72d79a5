// Question 1165: select a cell and enter ROUND through the function dialog (Insert menu or the fx button):
// choose the maths category, scroll the list, pick ROUND, confirm, click the number's cell and complete the
// formula so that D3 is rounded to hundreds.
#include "questions/common/functiondialog.h"
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/comboboxex.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"
#include "simui/scrollbarex.h"

namespace q1165 {

class CTM1165 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick2();
    static int OnButtonClick2();
    static int OnButtonClick6();
    static int OnComboSelChange3();
    static int OnVScroll4();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CButtonST* m_pBtnHanshu = nullptr;
    CComboBox_Ex* m_pCombo = nullptr;
    CScrollBarEx* m_pScroll = nullptr;
    CButtonST* m_pBtnOK = nullptr;
    CEditEx* m_pEdit = nullptr;
};

namespace {

constexpr int kMathsCategory = 3;
constexpr tmkit::Rect kResultCell{35, 108, 143, 162};
constexpr tmkit::Rect kRoundRow{215, 567, 290, 302};
constexpr tmkit::Rect kNumberCell{251, 323, 180, 200};

} // namespace

void CTM1165::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    switch (n) {
    case 2:
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 4, 8, &OnMainMenuClick2);
        m_pBtnHanshu = tmkit::functionButton(frame, &OnButtonClick2);
        break;
    case 3:
        m_pCombo = tmkit::comboBox(frame, rectLTRB(296, 179, 475, 310), tmkit::functionCategories(), 0,
                                   &OnComboSelChange3);
        break;
    case 4:
        m_pScroll = tmkit::scrollBar(frame, rectLTRB(569, 231, 583, 320), 10, 0, &OnVScroll4);
        break;
    case 6:
        m_pBtnOK = tmkit::imageButton(frame, {432, 397}, QStringLiteral("ok"), &OnButtonClick6);
        break;
    case 8:
        m_pEdit = tmkit::edit(frame, rectLTRB(36, 145, 144, 160), QStringLiteral("=ROUND(D3)"));
        break;
    default:
        break;
    }
}

// The number of digits may be written plain or in quotes.
void CTM1165::OnKeyDown(unsigned vk, unsigned, unsigned) {
    if (vk != VK_RETURN || !tmkit::onFrame(8))
        return;
    const QString typed = tmkit::upper(tmkit::text(tmkit::member(&CTM1165::m_pEdit)));
    if (typed == QStringLiteral("=ROUND(D3,-2)") || typed == QStringLiteral("=ROUND(D3,\"-2\")"))
        tmkit::next(1);
}

int CTM1165::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    if (tmkit::onFrame(2))
        tmkit::close(GetMainMenu());
    else if ((tmkit::onFrame(1) && kResultCell.contains(at)) ||
             (tmkit::onFrame(5) && kRoundRow.contains(at)) || (tmkit::onFrame(7) && kNumberCell.contains(at)))
        tmkit::next(1);
    return 0;
}

int CTM1165::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1165::OnButtonClick2() {
    return tmkit::stepOn(2, 2);
}

int CTM1165::OnButtonClick6() {
    return tmkit::stepOn(6);
}

int CTM1165::OnComboSelChange3() {
    const CComboBox_Ex* combo = tmkit::member(&CTM1165::m_pCombo);
    if (combo && combo->GetCurSel() == kMathsCategory)
        tmkit::next(1);
    return 0;
}

// Only position 7 shows ROUND's row: two page steps go past it to 10. The report at the end of the scroll
// action finds frame 5 shown and does nothing.
int CTM1165::OnVScroll4() {
    CScrollBarEx* bar = tmkit::member(&CTM1165::m_pScroll);
    if (bar && tmkit::onFrame(4) && bar->GetScrollPos() == 7)
        tmkit::goTo(1, 5);
    return 0;
}

CMenu_PlixMain* CTM1165::GetMainMenu() {
    return tmkit::member(&CTM1165::m_pMenu);
}

REGISTER_TM(1165, CTM1165);

} // namespace q1165
