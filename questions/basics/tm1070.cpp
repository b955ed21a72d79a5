// Question 1070: conditional formatting with two conditions, ">= 80" and "< 60", each with its own font.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/comboboxex.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"

namespace q1070 {

namespace {

// The same box serves frames 5 and 11, which repeat one click for each condition. As in every
// tmkit::Rect here, the bounds are x range then y range: x 221 to 317, y 275 to 296.
constexpr tmkit::Rect kClick5And11{221, 317, 275, 296};
constexpr tmkit::Rect kClick6{223, 239, 351, 367};
constexpr tmkit::Rect kClick12{314, 328, 334, 348};
constexpr QPoint kOK(434, 446);
// Both value edits share this style, so the two conditions' fields behave alike.
constexpr std::uint32_t kValueStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

} // namespace

// The frames run through the first condition (2 to 7), the Add button (8), then the second
// condition (9 to 13) and the closing button (14). Each step has its own control or hit box.
class CTM1070 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnButtonClick3();
    static int OnButtonClick4();
    static int OnButtonClick7();
    static int OnButtonClick8();
    static int OnButtonClick10();
    static int OnButtonClick13();
    static int OnButtonClick14();
    static int OnComboSelChange2();
    static int OnComboSelChange9();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CComboBox_Ex* m_pComboOperator1 = nullptr;
    CButtonST* m_pBtnFormat1 = nullptr;
    CEditEx* m_pEditValue1 = nullptr;
    CButtonST* m_pBtnFont = nullptr;
    CButtonST* m_pBtnOK7 = nullptr;
    CButtonST* m_pBtnAdd = nullptr;
    CComboBox_Ex* m_pComboOperator2 = nullptr;
    CButtonST* m_pBtnFormat2 = nullptr;
    CEditEx* m_pEditValue2 = nullptr;
    CButtonST* m_pBtnOK13 = nullptr;
    CButtonST* m_pBtnClose = nullptr;
};

// Frames 5, 6, 11 and 12 fall to default with no control. They advance only through the boxes in
// OnLButtonDown.
void CTM1070::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    switch (n) {
    case 1:
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 5, 5, &OnMainMenuClick1);
        break;
    case 2:
        // The selection starts at 0. OnComboSelChange2 needs index 6, so the user must change it.
        m_pComboOperator1 = tmkit::comboBox(frame, rectLTRB(251, 247, 393, 370), tmkit::conditionOperators(),
                                            0, &OnComboSelChange2);
        break;
    case 3:
        // The edit starts empty. The Format button on this frame checks its text.
        m_pEditValue1 = tmkit::edit(frame, rectLTRB(405, 247, 631, 263), QString(), kValueStyle);
        m_pBtnFormat1 = tmkit::imageButton(frame, {546, 275}, QStringLiteral("format"), &OnButtonClick3);
        break;
    case 4:
        m_pBtnFont = tmkit::imageButton(frame, {307, 132}, QStringLiteral("font"), &OnButtonClick4);
        break;
    case 7:
        m_pBtnOK7 = tmkit::imageButton(frame, kOK, QStringLiteral("ok"), &OnButtonClick7);
        break;
    case 8:
        m_pBtnAdd = tmkit::imageButton(frame, {340, 347}, QStringLiteral("add"), &OnButtonClick8);
        break;
    case 9:
        m_pComboOperator2 = tmkit::comboBox(frame, rectLTRB(251, 337, 393, 460), tmkit::conditionOperators(),
                                            0, &OnComboSelChange9);
        break;
    case 10:
        m_pEditValue2 = tmkit::edit(frame, rectLTRB(405, 338, 631, 355), QString(), kValueStyle);
        m_pBtnFormat2 = tmkit::imageButton(frame, {546, 366}, QStringLiteral("format"), &OnButtonClick10);
        break;
    case 13:
        m_pBtnOK13 = tmkit::imageButton(frame, kOK, QStringLiteral("ok"), &OnButtonClick13);
        break;
    case 14:
        // This button carries the "ok" image but sits at a different spot from kOK, so it is a
        // separate step.
        m_pBtnClose = tmkit::imageButton(frame, {504, 429}, QStringLiteral("ok"), &OnButtonClick14);
        break;
    default:
        break;
    }
}

// Each frame is tested only against its own box. For example, a click inside kClick6 while on
// frame 5 does nothing.
int CTM1070::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    else if ((tmkit::onFrame(5) && kClick5And11.contains(at)) ||
             (tmkit::onFrame(6) && kClick6.contains(at)) ||
             (tmkit::onFrame(11) && kClick5And11.contains(at)) ||
             (tmkit::onFrame(12) && kClick12.contains(at)))
        tmkit::next(1);
    return 0;
}

int CTM1070::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

// The text must equal "80" exactly, so " 80" or "80.0" leave the frame unchanged and the click is
// ignored.
int CTM1070::OnButtonClick3() {
    if (tmkit::onFrame(3) && tmkit::text(tmkit::member(&CTM1070::m_pEditValue1)) == QStringLiteral("80"))
        tmkit::next(1);
    return 0;
}

int CTM1070::OnButtonClick4() {
    return tmkit::stepOn(4);
}

int CTM1070::OnButtonClick7() {
    return tmkit::stepOn(7);
}

int CTM1070::OnButtonClick8() {
    return tmkit::stepOn(8);
}

// This is the second condition's check and needs exactly "60". It reads m_pEditValue2, not the
// frame-3 edit.
int CTM1070::OnButtonClick10() {
    if (tmkit::onFrame(10) && tmkit::text(tmkit::member(&CTM1070::m_pEditValue2)) == QStringLiteral("60"))
        tmkit::next(1);
    return 0;
}

int CTM1070::OnButtonClick13() {
    return tmkit::stepOn(13);
}

int CTM1070::OnButtonClick14() {
    return tmkit::stepOn(14);
}

// The null check covers a selection event before frame 2 has built the combo. Index 6 depends on
// the order of tmkit::conditionOperators().
int CTM1070::OnComboSelChange2() {
    const CComboBox_Ex* list = tmkit::member(&CTM1070::m_pComboOperator1);
    if (tmkit::onFrame(2) && list && list->GetCurSel() == 6)
        tmkit::next(1);
    return 0;
}

// The second condition wants index 5 in the same operator list, one place before the first
// condition's choice.
int CTM1070::OnComboSelChange9() {
    const CComboBox_Ex* list = tmkit::member(&CTM1070::m_pComboOperator2);
    if (tmkit::onFrame(9) && list && list->GetCurSel() == 5)
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1070::GetMainMenu() {
    return tmkit::member(&CTM1070::m_pMenu);
}

REGISTER_TM(1070, CTM1070);

} // namespace q1070
