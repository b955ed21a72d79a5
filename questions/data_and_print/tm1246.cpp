// Question 1246: header and footer: choose the page number as header and "page of pages" as footer, confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/comboboxex.h"
#include "simui/menuplixmain.h"

namespace q1246 {

// Four frames: open header and footer from menu 3, pick the header entry on frame 2 and the footer
// entry on frame 3, then confirm on frame 4. Each list is judged on its own selection change
// rather than at OK.
class CTM1246 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnButtonClick4();
    static int OnComboSelChange2();
    static int OnComboSelChange3();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CComboBox_Ex* m_pComboHeader = nullptr;
    CComboBox_Ex* m_pComboFooter = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

namespace {

// One entry list shared by both combos; kPage and kPageOfPages index into it.
QStringList headerTexts() {
    return {QStringLiteral("(无)"), QStringLiteral("第 1 页"), QStringLiteral("第 1 页，共 ? 页"),
            QStringLiteral("Sheet1"), QStringLiteral("第 1 页,Sheet1")};
}

// Second and third entries of headerTexts.
constexpr int kPage = 1;
constexpr int kPageOfPages = 2;

} // namespace

void CTM1246::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    // Each frame builds a single control, so the two lists sit on separate frames.
    if (n == 1)
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 3, 8, &OnMainMenuClick1);
    else if (n == 2)
        m_pComboHeader =
            tmkit::comboBox(frame, rectLTRB(185, 242, 508, 340), headerTexts(), 0, &OnComboSelChange2);
    else if (n == 3)
        m_pComboFooter =
            tmkit::comboBox(frame, rectLTRB(185, 316, 508, 415), headerTexts(), 0, &OnComboSelChange3);
    else if (n == 4)
        m_pBtnOK = tmkit::imageButton(frame, {466, 436}, QStringLiteral("ok"), &OnButtonClick4);
}

void CTM1246::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1246::OnLButtonDown() {
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1246::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1246::OnButtonClick4() {
    // OK on frame 4 has nothing to check, since both lists were judged on their own frames.
    return tmkit::stepOn(4);
}

// Each list takes its step the moment the wanted entry is chosen; a wrong one may be changed again.
int CTM1246::OnComboSelChange2() {
    const CTM1246* q = tmkit::question<CTM1246>();
    // Choosing index 2 here does nothing; the header needs kPage, index 1.
    if (q && tmkit::onFrame(2) && q->m_pComboHeader && q->m_pComboHeader->GetCurSel() == kPage)
        tmkit::next(1);
    return 0;
}

int CTM1246::OnComboSelChange3() {
    const CTM1246* q = tmkit::question<CTM1246>();
    if (q && tmkit::onFrame(3) && q->m_pComboFooter && q->m_pComboFooter->GetCurSel() == kPageOfPages)
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1246::GetMainMenu() {
    return tmkit::member(&CTM1246::m_pMenu);
}

REGISTER_TM(1246, CTM1246);

} // namespace q1246
