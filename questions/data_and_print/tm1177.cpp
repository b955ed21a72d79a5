// Question 1177: sort by one key, "科室编号".
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/comboboxex.h"
#include "simui/menuplixmain.h"

namespace q1177 {

// Frame 1 holds the main menu and frame 2 holds the key combo box and its OK button. The handlers
// are static and have no object pointer, so they reach these widgets through tmkit::member.
class CTM1177 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static CMenu_PlixMain* GetMainMenu();
    static int OnButtonClick2();

    CMenu_PlixMain* m_pMenu = nullptr;
    CComboBox_Ex* m_pComboKey = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1177::InitFrame(int n) {
    // If beginFrame gives null, setup stops here. Both frames get the same key and left-button
    // handlers.
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 7, 1, &OnMainMenuClick1);
    } else if (n == 2) {
        // The list order sets the index that OnButtonClick2 tests: "科室编号" is the first entry,
        // index 0, and "奖金" is index 4.
        m_pComboKey =
            tmkit::comboBox(frame, rectLTRB(282, 194, 404, 260),
                            {QStringLiteral("科室编号"), QStringLiteral("姓名"), QStringLiteral("职称"),
                             QStringLiteral("基本工资"), QStringLiteral("奖金")},
                            2);
        m_pBtnOK = tmkit::imageButton(frame, {366, 399}, QStringLiteral("ok"), &OnButtonClick2);
    }
}

void CTM1177::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1177::OnLButtonDown() {
    // A left click on frame 1 closes the main menu. On frame 2 the click does nothing.
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1177::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

CMenu_PlixMain* CTM1177::GetMainMenu() {
    return tmkit::member(&CTM1177::m_pMenu);
}

int CTM1177::OnButtonClick2() {
    // member can give null, so the selection is read only after the null test.
    const CComboBox_Ex* key = tmkit::member(&CTM1177::m_pComboKey);
    // Any index other than 0 leaves stepOn uncalled, and the question stays on frame 2.
    if (key && key->GetCurSel() == 0)
        tmkit::stepOn(2);
    return 0;
}

REGISTER_TM(1177, CTM1177);

} // namespace q1177
