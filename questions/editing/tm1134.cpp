// Question 1134: zoom the worksheet to 50% through the View menu's zoom dialog or the zoom box.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonex.h"
#include "simui/comboboxex.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"

#include <array>

namespace q1134 {

class CTM1134 : public CFrameMgr {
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
    // The seven radio pointers are value-initialised to null and are set only when frame 2 is
    // built.
    std::array<CButtonEx*, 7> m_pRadios{};
    CEditEx* m_pEdit = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1134::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 3, 9, &OnMainMenuClick1);
        // The zoom box starts at index 1, and OnComboSelChange1 acts only on index 3.
        m_pCombo =
            tmkit::comboBox(frame, rectLTRB(455, 53, 515, 200), tmkit::zoomChoices(), 1, &OnComboSelChange1);
    } else if (n == 2) {
        for (size_t i = 0; i < m_pRadios.size(); ++i) {
            // The radios sit 20 pixels apart from y 222: index 3 spans y 282-295 and index 6 spans
            // y 342-355, beside the custom edit at y 341-357.
            const int top = 222 + 20 * int(i);
            m_pRadios[i] = tmkit::radioButton(frame, rectLTRB(331, top, 344, top + 13),
                                              i == 1 ? BST_CHECKED : BST_UNCHECKED);
        }
        // The edit starts at "100"; the custom path needs exactly "50", with no percent sign or
        // spaces.
        m_pEdit = tmkit::edit(frame, rectLTRB(413, 341, 445, 357), QStringLiteral("100"),
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        m_pBtnOK = tmkit::imageButton(frame, {320, 368}, QStringLiteral("ok"), &OnButtonClick2);
    }
}

void CTM1134::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1134::OnLButtonDown() {
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1134::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

// 50% by its own radio button, or by the custom value 50.
int CTM1134::OnButtonClick2() {
    const CTM1134* q = tmkit::question<CTM1134>();
    // With no running question the click is ignored.
    if (!q)
        return 0;
    if (tmkit::onlyChecked(q->m_pRadios, 3))
        tmkit::next(1);
    else if (tmkit::onlyChecked(q->m_pRadios, 6) && tmkit::text(q->m_pEdit) == QStringLiteral("50"))
        tmkit::next(2);
    return 0;
}

// Choosing 50% in the zoom box does the whole task: the dialog's frame is skipped.
int CTM1134::OnComboSelChange1() {
    const CComboBox_Ex* combo = tmkit::member(&CTM1134::m_pCombo);
    if (combo && combo->GetCurSel() == 3)
        tmkit::goTo(2, 3);
    return 0;
}

CMenu_PlixMain* CTM1134::GetMainMenu() {
    return tmkit::member(&CTM1134::m_pMenu);
}

REGISTER_TM(1134, CTM1134);

} // namespace q1134
