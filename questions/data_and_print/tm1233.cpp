// Question 1233: page setup: second orientation and print quality 144 dpi, margins tab, tick a box, confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonex.h"
#include "simui/buttonst.h"
#include "simui/comboboxex.h"
#include "simui/menuplixmain.h"

#include <array>

namespace q1233 {

class CTM1233 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnButtonClick2();
    static int OnButtonClick3();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    // The two orientation buttons. Index 1 is the second orientation the answer needs.
    std::array<CButtonEx*, 2> m_pRadios{};
    CComboBox_Ex* m_pComboQuality = nullptr;
    CButtonST* m_pBtnYbj = nullptr;
    CButtonEx* m_pCheck = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

namespace {

// In this list index 0 is 72, index 1 is 144 and index 2 is 300.
QStringList printQualities() {
    return {QStringLiteral("72 点/英寸"),   QStringLiteral("144 点/英寸"),  QStringLiteral("300 点/英寸"),
            QStringLiteral("600 点/英寸"),  QStringLiteral("1200 点/英寸"), QStringLiteral("2400 点/英寸"),
            QStringLiteral("3600 点/英寸"), QStringLiteral("4000 点/英寸")};
}

// The starting selection, 300.
constexpr int k300 = 2;
// The selection frame 2 requires, 144.
constexpr int k144 = 1;

} // namespace

void CTM1233::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 1, 6, &OnMainMenuClick1);
    } else if (n == 2) {
        m_pRadios[0] = tmkit::radioButton(frame, rectLTRB(242, 195, 254, 208), BST_CHECKED);
        m_pRadios[1] = tmkit::radioButton(frame, rectLTRB(376, 195, 389, 208), BST_UNCHECKED);
        // The combo opens at index 2.
        m_pComboQuality = tmkit::comboBox(frame, rectLTRB(262, 359, 510, 550), printQualities(), k300);
        // This image button checks orientation and quality before moving on to frame 3.
        m_pBtnYbj = tmkit::imageButton(frame, {340, 140}, QStringLiteral("ybj"), &OnButtonClick2);
    } else if (n == 3) {
        // Seven pixels high, as the dialog draws this one box.
        m_pCheck = tmkit::checkBox(frame, rectLTRB(308, 408, 318, 415), BST_UNCHECKED);
        m_pBtnOK = tmkit::imageButton(frame, {466, 436}, QStringLiteral("ok"), &OnButtonClick3);
    }
}

void CTM1233::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1233::OnLButtonDown() {
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    // Clicks on frames 2 and 3 do nothing here. Those frames move on only through their image
    // buttons.
    return 0;
}

int CTM1233::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1233::OnButtonClick2() {
    const CTM1233* q = tmkit::question<CTM1233>();
    // Leaving the combo at 300 gives GetCurSel 2, so the frame does not move on even with the
    // second orientation checked.
    if (q && tmkit::onFrame(2) && tmkit::onlyChecked(q->m_pRadios, 1) && q->m_pComboQuality &&
        q->m_pComboQuality->GetCurSel() == k144)
        tmkit::next(1);
    return 0;
}

int CTM1233::OnButtonClick3() {
    const CTM1233* q = tmkit::question<CTM1233>();
    // On frame 3 OK requires the single box to be ticked. It does nothing while the box is
    // unticked or the question cannot be found.
    if (q && tmkit::onFrame(3) && tmkit::checked(q->m_pCheck))
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1233::GetMainMenu() {
    return tmkit::member(&CTM1233::m_pMenu);
}

REGISTER_TM(1233, CTM1233);

} // namespace q1233
