// Question 1179: sort the score table by "总分", descending.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/comboboxex.h"
#include "simui/menuplixmain.h"

#include <array>

namespace q1179 {

// Frame 1 holds the main menu. Frame 2 holds a single key combo, two direction radios and an OK
// button.
class CTM1179 : public CFrameMgr {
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
    std::array<CButtonEx*, 2> m_pRadios{}; // ascending, descending
    CButtonST* m_pBtnOK = nullptr;
};

namespace {

// The list built in InitFrame starts at "姓名" with no "(无)" entry, so counting from 0 gives "性别" 1,
// "语文" 2 and so on, up to "总分" at 6.
constexpr int kTotal = 6; // "总分"

} // namespace

void CTM1179::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 7, 1, &OnMainMenuClick1);
    } else if (n == 2) {
        // The seven score-table headings here are the only items. The 5 passed after them is not
        // the index that is checked.
        m_pComboKey = tmkit::comboBox(frame, rectLTRB(282, 194, 404, 270),
                                      {QStringLiteral("姓名"), QStringLiteral("性别"), QStringLiteral("语文"),
                                       QStringLiteral("数学"), QStringLiteral("英语"),
                                       QStringLiteral("计算机"), QStringLiteral("总分")},
                                      5);
        // The first radio is created with BST_CHECKED. The handler accepts only radio 1, so it
        // must be switched to pass.
        m_pRadios = {tmkit::radioButton(frame, rectLTRB(421, 192, 433, 205), BST_CHECKED),
                     tmkit::radioButton(frame, rectLTRB(421, 209, 433, 222), BST_UNCHECKED)};
        m_pBtnOK = tmkit::imageButton(frame, {366, 399}, QStringLiteral("ok"), &OnButtonClick2);
    }
}

void CTM1179::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1179::OnLButtonDown() {
    // A left click closes the main menu only on frame 1. Frame 2 ignores it.
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1179::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

CMenu_PlixMain* CTM1179::GetMainMenu() {
    return tmkit::member(&CTM1179::m_pMenu);
}

int CTM1179::OnButtonClick2() {
    const CTM1179* q = tmkit::question<CTM1179>();
    // All of these must hold for the same click: the instance, the combo, selection 6, and
    // onlyChecked on radio 1. Because of short-circuiting, a null combo is never read.
    if (q && q->m_pComboKey && q->m_pComboKey->GetCurSel() == kTotal && tmkit::onlyChecked(q->m_pRadios, 1))
        tmkit::stepOn(2);
    return 0;
}

REGISTER_TM(1179, CTM1179);

} // namespace q1179
