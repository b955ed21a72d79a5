// Question 1239: open the print dialog (File menu, Ctrl+P or toolbar), choose the first range option and
// set the number to 3, confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonex.h"
#include "simui/buttonst.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"
#include "simui/spinbuttonctrlex.h"
#include "simui/tbplix.h"

#include <array>

namespace q1239 {

// Frame 1 offers the File menu, Ctrl+P and the toolbar as ways into the print dialog, and frame 2
// holds the dialog's controls. The handlers are static, so they reach the running question's
// controls through tmkit::question or the two getters.
class CTM1239 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnTbGeneralClick1();
    static int OnButtonClick2();
    static CMenu_PlixMain* GetMainMenu();
    static CTbPlixGeneral* GetTbGeneral();

    CMenu_PlixMain* m_pMenu = nullptr;
    CTbPlixGeneral* m_pTbGeneral = nullptr;
    CEditEx* m_pEdit = nullptr;
    CSpinButtonCtrlEx* m_pSpin = nullptr;
    // Three range options. OK passes only when index 0 is the one checked.
    std::array<CButtonEx*, 3> m_pRadios{};
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1239::InitFrame(int n) {
    // Key presses and left clicks go to the same two static handlers on every frame. A null frame
    // ends setup with nothing built.
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        // The menu and the toolbar are both built on frame 1, so either way can be taken there.
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 1, 9, &OnMainMenuClick1);
        m_pTbGeneral = tmkit::toolbarStep(frame, &GetTbGeneral, 5, &OnTbGeneralClick1);
    } else if (n == 2) {
        m_pEdit =
            tmkit::edit(frame, rectLTRB(558, 307, 599, 323), QString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        // The spin is tied to m_pEdit, with 0, 100 and 1 passed after it. OK reads the spin's
        // position, not the edit's text.
        m_pSpin = tmkit::spinButton(frame, rectLTRB(600, 307, 615, 323), m_pEdit, 0, 100, 1);
        m_pRadios[0] = tmkit::radioButton(frame, rectLTRB(178, 372, 190, 385), BST_UNCHECKED);
        m_pRadios[1] = tmkit::radioButton(frame, rectLTRB(307, 372, 319, 385), BST_UNCHECKED);
        // The third option starts checked and the first unchecked, so confirming the dialog as
        // first shown fails the check in OnButtonClick2.
        m_pRadios[2] = tmkit::radioButton(frame, rectLTRB(178, 393, 190, 406), BST_CHECKED);
        m_pBtnOK = tmkit::imageButton(frame, {464, 424}, QStringLiteral("ok"), &OnButtonClick2);
    }
}

// Ctrl+P is a way of its own (method 2), as in the other print questions, so that every way the hint names
// can be ticked; the toolbar button is method 3.
void CTM1239::OnKeyDown(unsigned vk, unsigned, unsigned) {
    if (tmkit::onFrame(1) && vk == VK_P && tmkit::ctrlDown())
        tmkit::next(2);
}

int CTM1239::OnLButtonDown() {
    if (tmkit::onFrame(1)) {
        // A left click on frame 1 passes both the menu and the toolbar to tmkit::close. On frame 2
        // clicks do nothing here.
        tmkit::close(GetMainMenu());
        tmkit::close(GetTbGeneral());
    }
    return 0;
}

int CTM1239::OnMainMenuClick1() {
    // Passes method 1 for the menu way. The toolbar handler passes 3, and Ctrl+P takes 2.
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1239::OnTbGeneralClick1() {
    return tmkit::itemStep(GetTbGeneral(), 3);
}

int CTM1239::OnButtonClick2() {
    // Each pointer is tested before use, and the frame test keeps a click on another frame from
    // counting. With the first option checked and the spin at 3, one step is taken; any other
    // state leaves the frame as it is.
    const CTM1239* q = tmkit::question<CTM1239>();
    if (q && tmkit::onFrame(2) && tmkit::onlyChecked(q->m_pRadios, 0) && q->m_pSpin &&
        q->m_pSpin->GetPos() == 3)
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1239::GetMainMenu() {
    return tmkit::member(&CTM1239::m_pMenu);
}

CTbPlixGeneral* CTM1239::GetTbGeneral() {
    return tmkit::member(&CTM1239::m_pTbGeneral);
}

REGISTER_TM(1239, CTM1239);

} // namespace q1239
