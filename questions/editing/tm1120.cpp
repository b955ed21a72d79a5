// Question 1120: find Ondrisel in the whole workbook: open the find dialog's options, set the scope to the
// workbook, find the next match twice and close the dialog.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/comboboxex.h"
#include "simui/menuplixmain.h"

namespace q1120 {

namespace {

constexpr std::uint32_t kEditStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE;

} // namespace

class CTM1120 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnButtonClick2();
    static int OnButtonClick3();
    static int OnButtonClick4();
    static int OnButtonClick5();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CButtonST* m_pBtnOptions = nullptr;
    CEditEx* m_pEditFind = nullptr;
    CComboBox_Ex* m_pComboScope = nullptr;
    CButtonST* m_pBtnFindNext3 = nullptr;
    CButtonST* m_pBtnFindNext4 = nullptr;
    CButtonST* m_pBtnClose = nullptr;
};

void CTM1120::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    // The find box and the scope list are built on frame 3, not frame 2; frame 2 holds only the
    // options button.
    switch (n) {
    case 1:
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 2, 12, &OnMainMenuClick1);
        break;
    case 2:
        m_pBtnOptions =
            tmkit::imageButton(frame, QPoint(536, 287), QStringLiteral("xuanxiang"), &OnButtonClick2);
        break;
    case 3:
        m_pEditFind = tmkit::edit(frame, rectLTRB(263, 234, 589, 250), QString(), kEditStyle);
        // Built with 0 as the last argument. OnButtonClick3 accepts only index 1, which is the
        // second string given here, 工作簿.
        m_pComboScope = tmkit::comboBox(frame, rectLTRB(262, 287, 345, 340),
                                        {QStringLiteral("工作表"), QStringLiteral("工作簿")}, 0);
        // The frame 3 and frame 4 find-next buttons sit at the same point. The close button moves
        // down with them, to 374 instead of 349.
        m_pBtnFindNext3 =
            tmkit::imageButton(frame, QPoint(428, 374), QStringLiteral("czxyg"), &OnButtonClick3);
        break;
    case 4:
        m_pBtnFindNext4 =
            tmkit::imageButton(frame, QPoint(428, 374), QStringLiteral("czxyg"), &OnButtonClick4);
        break;
    case 5:
        m_pBtnClose = tmkit::imageButton(frame, QPoint(544, 374), QStringLiteral("close"), &OnButtonClick5);
        break;
    default:
        break;
    }
}

// Ctrl+F on frame 1 calls next(2); the menu route calls itemStep(menu, 1).
void CTM1120::OnKeyDown(unsigned vk, unsigned, unsigned) {
    if (tmkit::onFrame(1) && vk == VK_F && tmkit::ctrlDown())
        tmkit::next(2);
}

// A left click on frame 1 closes the main menu.
int CTM1120::OnLButtonDown() {
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1120::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1120::OnButtonClick2() {
    return tmkit::stepOn(2);
}

int CTM1120::OnButtonClick3() {
    // Text and scope are read together, on the first find-next press. The text must be exactly
    // Ondrisel and the list must be on its second entry. A null list pointer fails the test
    // instead of being dereferenced.
    const CTM1120* q = tmkit::question<CTM1120>();
    if (q && tmkit::text(q->m_pEditFind) == QStringLiteral("Ondrisel") && q->m_pComboScope &&
        q->m_pComboScope->GetCurSel() == 1)
        tmkit::next(1);
    return 0;
}

// Frame 3's button lies at the same place: each frame's button takes only its own frame's step.
int CTM1120::OnButtonClick4() {
    return tmkit::stepOn(4);
}

// Closing needs no check; frame 5 goes straight to stepOn.
int CTM1120::OnButtonClick5() {
    return tmkit::stepOn(5);
}

CMenu_PlixMain* CTM1120::GetMainMenu() {
    return tmkit::member(&CTM1120::m_pMenu);
}

REGISTER_TM(1120, CTM1120);

} // namespace q1120
