// Question 1022: set a number with the spin button on a tab of the Options dialog.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"
#include "simui/spinbuttonctrlex.h"

namespace q1022 {

// Builds frame 1 as the main menu step, frame 2 as the tab button and frame 3 as the number field,
// its spin and the OK button. The handlers are static and get no object, so they reach the built
// controls through tmkit::member.
class CTM1022 : public CFrameMgr {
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
    CButtonST* m_pBtnTab = nullptr;
    CSpinButtonCtrlEx* m_pSpin = nullptr;
    CEditEx* m_pEditSpin = nullptr;
    CButtonST* m_pBtnOK = nullptr;

    // The spin's position reads 5; like the control's position message it reads the number back from the
    // field, so a 5 typed into the field counts as well.
    static bool NumberSet();
};

namespace {

// Enter in OnKeyDown and the OK button in OnButtonClick3 both confirm through this one descriptor,
// so either way frame 3 must be showing and NumberSet must hold.
constexpr tmkit::Dialog kOptions{.frame = 3, .holds = &CTM1022::NumberSet};

} // namespace

void CTM1022::InitFrame(int n) {
    // The key and click handlers are passed for every frame. A null frame means nothing is built
    // for this n.
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 6, 2, &OnMainMenuClick1);
    } else if (n == 2) {
        m_pBtnTab = tmkit::imageButton(frame, {367, 166}, QStringLiteral("cgybc"), &OnButtonClick2);
    } else if (n == 3) {
        // The field is created before the spin because the spin takes m_pEditSpin as its buddy
        // argument.
        m_pEditSpin =
            tmkit::edit(frame, rectLTRB(361, 230, 407, 246), QString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        m_pSpin = tmkit::spinButton(frame, rectLTRB(409, 230, 421, 246), m_pEditSpin, 0, 9, 4);
        m_pBtnOK = tmkit::imageButton(frame, {456, 412}, QStringLiteral("ok"), &OnButtonClick3);
    }
}

bool CTM1022::NumberSet() {
    const CSpinButtonCtrlEx* spin = tmkit::member(&CTM1022::m_pSpin);
    // Before frame 3 is built m_pSpin is still null, so the check yields false instead of reading
    // through a null pointer.
    return spin && spin->GetPos() == 5;
}

void CTM1022::OnKeyDown(unsigned vk, unsigned, unsigned) {
    tmkit::confirmByEnter(kOptions, vk);
}

int CTM1022::OnLButtonDown() {
    // Only on frame 1 does a left click close the open main menu. On other frames the click does
    // nothing here.
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1022::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1022::OnButtonClick2() {
    // The tab button on frame 2 leads on by calling tmkit::stepOn(2).
    return tmkit::stepOn(2);
}

int CTM1022::OnButtonClick3() {
    return tmkit::confirmByButton(kOptions);
}

CMenu_PlixMain* CTM1022::GetMainMenu() {
    return tmkit::member(&CTM1022::m_pMenu);
}

REGISTER_TM(1022, CTM1022);

} // namespace q1022
