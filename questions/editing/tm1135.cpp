// Question 1135: zoom the worksheet to the selection through the View menu's zoom dialog or the zoom box.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonex.h"
#include "simui/comboboxex.h"
#include "simui/menuplixmain.h"

#include <array>

namespace q1135 {

class CTM1135 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnButtonClick2();
    static int OnComboSelChange1();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CComboBox_Ex* m_pCombo = nullptr;
    // The seven radio pointers stay null until frame 2 builds them.
    std::array<CButtonEx*, 7> m_pRadios{};
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1135::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 3, 9, &OnMainMenuClick1);
        // The zoom box starts at index 1, and OnComboSelChange1 acts only on index 5.
        m_pCombo =
            tmkit::comboBox(frame, rectLTRB(455, 53, 515, 200), tmkit::zoomChoices(), 1, &OnComboSelChange1);
    } else if (n == 2) {
        for (size_t i = 0; i < m_pRadios.size(); ++i) {
            // With the same 20-pixel spacing from y 222, index 5 spans y 322-335.
            const int top = 222 + 20 * int(i);
            m_pRadios[i] = tmkit::radioButton(frame, rectLTRB(331, top, 344, top + 13),
                                              i == 1 ? BST_CHECKED : BST_UNCHECKED);
        }
        m_pBtnOK = tmkit::imageButton(frame, {320, 368}, QStringLiteral("ok"), &OnButtonClick2);
    }
}

void CTM1135::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1135::OnLButtonDown() {
    // On frame 1 any left click closes the menu; the step comes from the menu item or the zoom
    // box.
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1135::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1135::OnButtonClick2() {
    const CTM1135* q = tmkit::question<CTM1135>();
    // Only index 5 alone counts; with any other radio on, or none, OK does nothing.
    if (q && tmkit::onlyChecked(q->m_pRadios, 5))
        tmkit::next(1);
    return 0;
}

// Choosing the selection in the zoom box does the whole task: the dialog's frame is skipped.
int CTM1135::OnComboSelChange1() {
    const CComboBox_Ex* combo = tmkit::member(&CTM1135::m_pCombo);
    // Index 5 in the box matches the radio index that OnButtonClick2 checks in the dialog.
    if (combo && combo->GetCurSel() == 5)
        tmkit::goTo(2, 3);
    return 0;
}

CMenu_PlixMain* CTM1135::GetMainMenu() {
    return tmkit::member(&CTM1135::m_pMenu);
}

REGISTER_TM(1135, CTM1135);

} // namespace q1135
