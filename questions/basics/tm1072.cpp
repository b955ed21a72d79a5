// Question 1072: conditional formatting of a range whose condition is the formula value "D10>=90".
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/comboboxex.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"

namespace q1072 {

namespace {

// Frame 1 builds no control, so a click in this box, x 35 to 107 and y 314 to 334, is the first
// step.
constexpr tmkit::Rect kClick1{35, 107, 314, 334};
constexpr tmkit::Rect kClick5{221, 317, 275, 296};
constexpr tmkit::Rect kClick6{222, 240, 352, 366};

} // namespace

// Unlike its neighbours, this question puts the menu on frame 2, after the opening click on frame
// 1. The handler names carry the frame number they serve.
class CTM1072 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static int OnLButtonDown();
    static int OnMainMenuClick2();
    static int OnButtonClick4();
    static int OnButtonClick7();
    static int OnButtonClick8();
    static int OnComboSelChange3();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CComboBox_Ex* m_pComboOperator = nullptr;
    CButtonST* m_pBtnFormat = nullptr;
    CEditEx* m_pEditValue = nullptr;
    CButtonST* m_pBtnOK = nullptr;
    CButtonST* m_pBtnClose = nullptr;
};

void CTM1072::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    // Frames 1, 5 and 6 have no case. They are passed only by the click boxes in OnLButtonDown.
    switch (n) {
    case 2:
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 5, 5, &OnMainMenuClick2);
        break;
    case 3:
        m_pComboOperator = tmkit::comboBox(frame, rectLTRB(251, 247, 393, 370), tmkit::conditionOperators(),
                                           0, &OnComboSelChange3);
        break;
    case 4:
        m_pEditValue =
            tmkit::edit(frame, rectLTRB(405, 247, 631, 263), QString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        m_pBtnFormat = tmkit::imageButton(frame, {546, 275}, QStringLiteral("format"), &OnButtonClick4);
        break;
    case 7:
        m_pBtnOK = tmkit::imageButton(frame, {434, 446}, QStringLiteral("ok"), &OnButtonClick7);
        break;
    case 8:
        m_pBtnClose = tmkit::imageButton(frame, {504, 347}, QStringLiteral("ok"), &OnButtonClick8);
        break;
    default:
        break;
    }
}

// Frame 2 is tested first and only closes the menu. For frames 1, 5 and 6, a click must land in
// that frame's own box to move on.
int CTM1072::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    if (tmkit::onFrame(2))
        tmkit::close(GetMainMenu());
    else if ((tmkit::onFrame(1) && kClick1.contains(at)) || (tmkit::onFrame(5) && kClick5.contains(at)) ||
             (tmkit::onFrame(6) && kClick6.contains(at)))
        tmkit::next(1);
    return 0;
}

int CTM1072::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

// The comparison is exact and case-sensitive: "D10 >= 90", "=D10>=90" or "d10>=90" do not advance.
int CTM1072::OnButtonClick4() {
    if (tmkit::onFrame(4) && tmkit::text(tmkit::member(&CTM1072::m_pEditValue)) == QStringLiteral("D10>=90"))
        tmkit::next(1);
    return 0;
}

int CTM1072::OnButtonClick7() {
    return tmkit::stepOn(7);
}

int CTM1072::OnButtonClick8() {
    return tmkit::stepOn(8);
}

// The null check covers an event arriving before frame 3 has built the combo.
int CTM1072::OnComboSelChange3() {
    const CComboBox_Ex* list = tmkit::member(&CTM1072::m_pComboOperator);
    if (tmkit::onFrame(3) && list && list->GetCurSel() == 6)
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1072::GetMainMenu() {
    return tmkit::member(&CTM1072::m_pMenu);
}

REGISTER_TM(1072, CTM1072);

} // namespace q1072
