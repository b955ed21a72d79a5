// Question 1180: sort by rows: switch the direction in the options, then sort by "行 4", descending.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/comboboxex.h"
#include "simui/menuplixmain.h"

#include <array>

namespace q1180 {

// There are four frames: the menu, the options button, the direction radios with their OK button,
// and the row combo with its radios and OK button. The number at the end of each field is the
// frame that creates it.
class CTM1180 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static CMenu_PlixMain* GetMainMenu();
    static int OnButtonClick2();
    static int OnButtonClick3();
    static int OnButtonClick4();

    CMenu_PlixMain* m_pMenu = nullptr;
    CButtonST* m_pBtnXuanxiang2 = nullptr;
    std::array<CButtonEx*, 2> m_pRadios3{}; // by columns, by rows
    CButtonST* m_pBtnOK3 = nullptr;
    CComboBox_Ex* m_pComboRow4 = nullptr;
    std::array<CButtonEx*, 2> m_pRadios4{}; // ascending, descending
    CButtonST* m_pBtnOK4 = nullptr;
};

namespace {

// rowList puts "(无)" at index 0 and "行 k" at index k, so "行 4" is 4.
constexpr int kRow4 = 4; // "行 4": "(无)" comes first

// Builds 14 entries: "(无)" followed by "行 1" to "行 13".
QStringList rowList() {
    QStringList rows{QStringLiteral("(无)")};
    for (int k = 1; k <= 13; ++k)
        rows << QStringLiteral("行 %1").arg(k);
    return rows;
}

} // namespace

void CTM1180::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    // Any frame not listed gets only the shared handlers from beginFrame.
    switch (n) {
    case 1:
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 7, 1, &OnMainMenuClick1);
        break;
    case 2:
        m_pBtnXuanxiang2 =
            tmkit::imageButton(frame, {270, 399}, QStringLiteral("xuanxiang"), &OnButtonClick2);
        break;
    case 3:
        // These radios choose between columns and rows. The first starts checked, and
        // OnButtonClick3 accepts only index 1.
        m_pRadios3 = {tmkit::radioButton(frame, rectLTRB(309, 275, 322, 288), BST_CHECKED),
                      tmkit::radioButton(frame, rectLTRB(309, 294, 322, 307), BST_UNCHECKED)};
        m_pBtnOK3 = tmkit::imageButton(frame, {341, 394}, QStringLiteral("ok"), &OnButtonClick3);
        break;
    case 4:
        // rowList is built new for this combo. The 5 passed with it is not the index that
        // OnButtonClick4 wants.
        m_pComboRow4 = tmkit::comboBox(frame, rectLTRB(282, 194, 404, 270), rowList(), 5);
        m_pRadios4 = {tmkit::radioButton(frame, rectLTRB(421, 192, 433, 205), BST_CHECKED),
                      tmkit::radioButton(frame, rectLTRB(421, 209, 433, 222), BST_UNCHECKED)};
        m_pBtnOK4 = tmkit::imageButton(frame, {366, 399}, QStringLiteral("ok"), &OnButtonClick4);
        break;
    default:
        break;
    }
}

void CTM1180::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1180::OnLButtonDown() {
    // A left click closes the main menu only on frame 1. Frames 2 to 4 ignore it.
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1180::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

CMenu_PlixMain* CTM1180::GetMainMenu() {
    return tmkit::member(&CTM1180::m_pMenu);
}

int CTM1180::OnButtonClick2() {
    // The options button on frame 2 moves on without any check.
    return tmkit::stepOn(2);
}

int CTM1180::OnButtonClick3() {
    const CTM1180* q = tmkit::question<CTM1180>();
    // Only radio index 1 passes. Any other state leaves the question on frame 3.
    if (q && tmkit::onlyChecked(q->m_pRadios3, 1))
        tmkit::stepOn(3);
    return 0;
}

int CTM1180::OnButtonClick4() {
    const CTM1180* q = tmkit::question<CTM1180>();
    // The row must be index 4 and only radio 1 may be checked. A null combo fails the test before
    // GetCurSel is called.
    if (q && q->m_pComboRow4 && q->m_pComboRow4->GetCurSel() == kRow4 && tmkit::onlyChecked(q->m_pRadios4, 1))
        tmkit::stepOn(4);
    return 0;
}

REGISTER_TM(1180, CTM1180);

} // namespace q1180
