// Question 1163: enter ROUND through the function dialog (Insert menu or the fx button): choose the maths
// category, scroll the list to its end, pick ROUND, confirm, click the number's cell and complete the
// formula so that B4 is rounded to a whole number.
#include "questions/common/functiondialog.h"
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/comboboxex.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"
#include "simui/scrollbarex.h"

namespace q1163 {

class CTM1163 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnButtonClick1();
    static int OnButtonClick5();
    static int OnComboSelChange2();
    static int OnVScroll3();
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
constexpr tmkit::Rect kRoundRow{215, 565, 278, 289};
constexpr tmkit::Rect kNumberCell{107, 181, 200, 220};

} // namespace

void CTM1163::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    switch (n) {
    case 1:
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 4, 8, &OnMainMenuClick1);
        m_pBtnHanshu = tmkit::functionButton(frame, &OnButtonClick1);
        break;
    case 2:
        m_pCombo = tmkit::comboBox(frame, rectLTRB(296, 179, 475, 310), tmkit::functionCategories(), 0,
                                   &OnComboSelChange2);
        break;
    case 3:
        m_pScroll = tmkit::scrollBar(frame, rectLTRB(569, 231, 583, 320), 10, 0, &OnVScroll3);
        break;
    case 5:
        m_pBtnOK = tmkit::imageButton(frame, {432, 397}, QStringLiteral("ok"), &OnButtonClick5);
        break;
    case 7:
        m_pEdit = tmkit::edit(frame, rectLTRB(108, 221, 221, 238), QStringLiteral("=ROUND(B4)"));
        break;
    default:
        break;
    }
}

// The number of digits may be written plain or in quotes.
void CTM1163::OnKeyDown(unsigned vk, unsigned, unsigned) {
    if (vk != VK_RETURN || !tmkit::onFrame(7))
        return;
    const QString typed = tmkit::upper(tmkit::text(tmkit::member(&CTM1163::m_pEdit)));
    if (typed == QStringLiteral("=ROUND(B4,0)") || typed == QStringLiteral("=ROUND(B4,\"0\")"))
        tmkit::next(1);
}

int CTM1163::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    else if ((tmkit::onFrame(4) && kRoundRow.contains(at)) || (tmkit::onFrame(6) && kNumberCell.contains(at)))
        tmkit::next(1);
    return 0;
}

int CTM1163::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1163::OnButtonClick1() {
    return tmkit::stepOn(1, 2);
}

int CTM1163::OnButtonClick5() {
    return tmkit::stepOn(5);
}

int CTM1163::OnComboSelChange2() {
    const CComboBox_Ex* combo = tmkit::member(&CTM1163::m_pCombo);
    if (combo && combo->GetCurSel() == kMathsCategory)
        tmkit::next(1);
    return 0;
}

// The bar reports again when the scroll action ends, after frame 4 is shown: only frame 3 counts.
int CTM1163::OnVScroll3() {
    CScrollBarEx* bar = tmkit::member(&CTM1163::m_pScroll);
    if (bar && tmkit::onFrame(3) && bar->GetScrollPos() == 10)
        tmkit::goTo(1, 4);
    return 0;
}

CMenu_PlixMain* CTM1163::GetMainMenu() {
    return tmkit::member(&CTM1163::m_pMenu);
}

REGISTER_TM(1163, CTM1163);

} // namespace q1163
