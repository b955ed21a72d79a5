// Question 1176: define the custom list "高工,助工,普工", then sort by "职称" in that order.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/comboboxex.h"
#include "simui/menuplixmain.h"

namespace q1176 {

// Frames 1 to 4 define the list and frames 5 to 8 sort by it. Each member holds what one frame
// builds; handlers reach it through member() or GetMainMenu(), so they get nullptr while a
// question of another class is loaded.
class CTM1176 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnMainMenuClick5();
    static CMenu_PlixMain* GetMainMenu();
    static int OnButtonClick2();
    static int OnButtonClick3();
    static int OnButtonClick4();
    static int OnButtonClick6();
    static int OnButtonClick7();
    static int OnButtonClick8();

    CMenu_PlixMain* m_pMenu1 = nullptr;
    CButtonST* m_pBtnZdyxl2 = nullptr;
    CEditEx* m_pEditList3 = nullptr;
    CButtonST* m_pBtnAdd3 = nullptr;
    CButtonST* m_pBtnOK4 = nullptr;
    CMenu_PlixMain* m_pMenu5 = nullptr;
    CComboBox_Ex* m_pComboKey6 = nullptr;
    CButtonST* m_pBtnXuanxiang6 = nullptr;
    CComboBox_Ex* m_pComboOrder7 = nullptr;
    CButtonST* m_pBtnOK7 = nullptr;
    CButtonST* m_pBtnOK8 = nullptr;
};

namespace {

// Both are 0-based positions as GetCurSel() reports them: keyList()[2] is "职称", and orderList()[1]
// is the list typed on frame 3.
constexpr int kTitleKey = 2;    // "职称" in the key list
constexpr int kCustomOrder = 1; // "高工，助工，普工" in the order list

QStringList keyList() {
    return {QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("职称"),
            QStringLiteral("基本工资"), QStringLiteral("奖金")};
}

// The sort orders on offer: the new custom list is written with full-width commas, as the list box shows
// every Chinese list, whichever commas were typed.
QStringList orderList() {
    return {QStringLiteral("普通"),
            QStringLiteral("高工，助工，普工"),
            QStringLiteral("日，一，二，三，四，五，六"),
            QStringLiteral("星期日，星期一，星期二，星期三，星期四，星期五，星期六"),
            QStringLiteral("一月，二月，三月，四月，五月，六月"),
            QStringLiteral("第一季，第二季，第三季，第四季"),
            QStringLiteral("正月，二月，三月，四月，五月，六月"),
            QStringLiteral("子，丑，寅，卯，辰，巳，午，未"),
            QStringLiteral("甲，乙，丙，丁，戊，己，庚，辛"),
            QStringLiteral("Sun,Mon,Tue,Wed,Thu,Fri,Sat"),
            QStringLiteral("Sunday,Monday,Tuesday,Wednesaday"),
            QStringLiteral("Jan,Feb,Mar,Apr,May,Jun,Jul")};
}

} // namespace

void CTM1176::InitFrame(int n) {
    // For a frame number outside the question's frames, beginFrame gives nullptr and the set-up
    // stops. Otherwise the do-nothing key hook and OnLButtonDown are on the window before any
    // control below is built.
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    switch (n) {
    case 1:
        // Item 2 of drop-down 6; OnMainMenuClick1 closes the menu and moves to frame 2.
        m_pMenu1 = tmkit::menuStep(frame, &GetMainMenu, 6, 2, &OnMainMenuClick1);
        break;
    case 2:
        m_pBtnZdyxl2 = tmkit::imageButton(frame, {439, 166}, QStringLiteral("zdyxl"), &OnButtonClick2);
        break;
    case 3:
        // Starts empty, has no change handler and lacks ES_AUTOHSCROLL. Its text is judged only
        // when the Add button is pressed.
        m_pEditList3 =
            tmkit::edit(frame, rectLTRB(438, 213, 582, 358), QString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        m_pBtnAdd3 = tmkit::imageButton(frame, {446, 375}, QStringLiteral("add"), &OnButtonClick3);
        break;
    case 4:
        m_pBtnOK4 = tmkit::imageButton(frame, {456, 412}, QStringLiteral("ok"), &OnButtonClick4);
        break;
    case 5:
        m_pMenu5 = tmkit::menuStep(frame, &GetMainMenu, 7, 1, &OnMainMenuClick5);
        break;
    case 6:
        // Starts on 3 ("基本工资"), so the options button accepts only after the learner picks 2.
        m_pComboKey6 = tmkit::comboBox(frame, rectLTRB(282, 194, 404, 260), keyList(), 3);
        m_pBtnXuanxiang6 =
            tmkit::imageButton(frame, {270, 399}, QStringLiteral("xuanxiang"), &OnButtonClick6);
        break;
    case 7:
        // Starts on "普通" (0). The custom order at 1 must be chosen before OK counts.
        m_pComboOrder7 = tmkit::comboBox(frame, rectLTRB(294, 200, 504, 360), orderList(), 0);
        m_pBtnOK7 = tmkit::imageButton(frame, {341, 394}, QStringLiteral("ok"), &OnButtonClick7);
        break;
    case 8:
        m_pBtnOK8 = tmkit::imageButton(frame, {366, 399}, QStringLiteral("ok"), &OnButtonClick8);
        break;
    default:
        break;
    }
}

// No key takes a step, so Enter never confirms any dialog of this question.
void CTM1176::OnKeyDown(unsigned, unsigned, unsigned) {}

// A click beside the open menu closes it on the first menu frame only; on frame 5 the menu stays open.
int CTM1176::OnLButtonDown() {
    // Only closes the menu and records no step. On frame 5 a click beside the menu does nothing.
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1176::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1176::OnMainMenuClick5() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

CMenu_PlixMain* CTM1176::GetMainMenu() {
    // Frame 1 gives m_pMenu1 and frame 5 gives m_pMenu5. Any other frame gives nullptr, so
    // itemStep then does nothing.
    return tmkit::memberOnFrame<CTM1176, CMenu_PlixMain>({{1, &CTM1176::m_pMenu1}, {5, &CTM1176::m_pMenu5}});
}

// On frame 2 this records method 1 and shows frame 3; on any other frame it does nothing.
int CTM1176::OnButtonClick2() {
    return tmkit::stepOn(2);
}

// The list is taken with three ASCII commas or three full-width ones, never mixed.
int CTM1176::OnButtonClick3() {
    // A missing edit reads as "". The comparison is exact: "高工,助工,普工 " with a trailing blank, or a
    // line break, is refused.
    const QString list = tmkit::text(tmkit::member(&CTM1176::m_pEditList3));
    if (list == QStringLiteral("高工,助工,普工") || list == QStringLiteral("高工，助工，普工"))
        tmkit::stepOn(3);
    return 0;
}

int CTM1176::OnButtonClick4() {
    return tmkit::stepOn(4);
}

int CTM1176::OnButtonClick6() {
    const CComboBox_Ex* key = tmkit::member(&CTM1176::m_pComboKey6);
    // A null combo or any selection but 2 leaves the learner on frame 6.
    if (key && key->GetCurSel() == kTitleKey)
        tmkit::stepOn(6);
    return 0;
}

int CTM1176::OnButtonClick7() {
    const CComboBox_Ex* order = tmkit::member(&CTM1176::m_pComboOrder7);
    // Choosing "普通" (0) or any built-in list leaves frame 7 showing.
    if (order && order->GetCurSel() == kCustomOrder)
        tmkit::stepOn(7);
    return 0;
}

int CTM1176::OnButtonClick8() {
    // On frame 8 this records method 1 and moves past the last built frame.
    return tmkit::stepOn(8);
}

// This registers the class under id 1176, the id the question is looked up by.
REGISTER_TM(1176, CTM1176);

} // namespace q1176
