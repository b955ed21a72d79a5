// Question 1076: apply the cell style "字体" from the style dialog.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/comboboxex.h"
#include "simui/menuplixmain.h"

namespace q1076 {

namespace {

// The sheet area that frame 4 waits for; frame 4 builds no control of its own.
constexpr tmkit::Rect kSheet{2, 582, 125, 506};

} // namespace

class CTM1076 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnButtonClick3();
    static int OnComboSelChange2();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CComboBox_Ex* m_pComboStyle = nullptr;
    CButtonST* m_pBtnApply = nullptr;
};

// The steps are menu (1), style combo (2), Apply (3) and a click on the sheet (4).
void CTM1076::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    switch (n) {
    case 1:
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 5, 6, &OnMainMenuClick1);
        break;
    case 2:
        // The entries are shown in this order, and the initial selection 2 is "常规". Inserting an
        // entry before "字体" would shift its index off the 0 that OnComboSelChange2 tests.
        m_pComboStyle = tmkit::comboBox(
            frame, rectLTRB(300, 188, 491, 300),
            {QStringLiteral("字体"), QStringLiteral("百分比"), QStringLiteral("常规"), QStringLiteral("货币"),
             QStringLiteral("货币[0]"), QStringLiteral("千位分隔"), QStringLiteral("千位分隔[0]")},
            2, &OnComboSelChange2);
        break;
    case 3:
        m_pBtnApply = tmkit::imageButton(frame, {500, 189}, QStringLiteral("app"), &OnButtonClick3);
        break;
    default:
        break;
    }
}

// Only frame 4 uses the sheet box. On frame 1 a click just closes the menu.
int CTM1076::OnLButtonDown() {
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    else if (tmkit::onFrame(4) && kSheet.contains(tmkit::cursor()))
        tmkit::next(1);
    return 0;
}

int CTM1076::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1076::OnButtonClick3() {
    return tmkit::stepOn(3);
}

// Choosing "字体" (index 0) advances. Any other entry, or a change made outside frame 2, leaves the
// step where it is.
int CTM1076::OnComboSelChange2() {
    const CComboBox_Ex* list = tmkit::member(&CTM1076::m_pComboStyle);
    if (tmkit::onFrame(2) && list && list->GetCurSel() == 0)
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1076::GetMainMenu() {
    return tmkit::member(&CTM1076::m_pMenu);
}

REGISTER_TM(1076, CTM1076);

} // namespace q1076
