// Question 1126: insert worksheets through the Insert menu or the sheet-tab popup, choosing three sheets.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonex.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"
#include "simui/spinbuttonctrlex.h"

#include <array>

namespace q1126 {

class CTM1126 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnPopSheetClick1();
    static int OnButtonClick2();
    static CMenu_PlixMain* GetMainMenu();
    static CPopPlixSheet* GetPopSheet();

    // The menu and popup are built on frame 1 and the dialog controls on frame 2, so each pointer
    // stays null until its frame is set up.
    CMenu_PlixMain* m_pMenu = nullptr;
    CPopPlixSheet* m_pPopSheet = nullptr;
    CButtonEx* m_pRadio1 = nullptr;
    CButtonEx* m_pRadio2 = nullptr;
    CEditEx* m_pEdit = nullptr;
    CSpinButtonCtrlEx* m_pSpin = nullptr;
    CButtonST* m_pBtnOK = nullptr;

    // The second radio button alone is checked and the spin reads 3; the spin reads its buddy, so a 3
    // typed into the field counts as well.
    static bool ThreeSheets();
};

namespace {

// The sheet tabs lie at x 68-126, y 502-520; a right click opens the sheet popup only there and
// only on frame 1.
constexpr tmkit::Rect kTabs{68, 126, 502, 520};
// Declared after the class because it takes the address of ThreeSheets, which must already be
// declared; it pairs the dialog's frame 2 with that check.
constexpr tmkit::Dialog kInsert{.frame = 2, .holds = &CTM1126::ThreeSheets};

} // namespace

void CTM1126::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 4, 4, &OnMainMenuClick1);
        m_pPopSheet = tmkit::popupStep(frame, &GetPopSheet, 1, &OnPopSheetClick1);
    } else if (n == 2) {
        // rectLTRB takes left, top, right, bottom. The first radio starts checked, so clicking OK
        // without changing the choice fails ThreeSheets.
        m_pRadio1 = tmkit::radioButton(frame, rectLTRB(278, 299, 292, 312), BST_CHECKED);
        m_pRadio2 = tmkit::radioButton(frame, rectLTRB(278, 320, 292, 333), BST_UNCHECKED);
        // The edit starts empty; the spin below is bound to it as its buddy.
        m_pEdit =
            tmkit::edit(frame, rectLTRB(370, 254, 402, 271), QString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        m_pSpin = tmkit::spinButton(frame, rectLTRB(403, 254, 418, 271), m_pEdit, 0, 50, 1);
        m_pBtnOK = tmkit::imageButton(frame, {448, 254}, QStringLiteral("ok"), &OnButtonClick2);
    }
}

bool CTM1126::ThreeSheets() {
    const CTM1126* q = tmkit::question<CTM1126>();
    // Before frame 2 is built the spin is still null, and the check returns false instead of
    // calling through it.
    if (!q || !q->m_pSpin)
        return false;
    // Index 1 of this array is m_pRadio2, so onlyChecked(radios, 1) needs the second radio on and
    // the first off.
    const std::array radios{q->m_pRadio1, q->m_pRadio2};
    return tmkit::onlyChecked(radios, 1) && q->m_pSpin->GetPos() == 3;
}

void CTM1126::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1126::OnRButtonDown() {
    if (tmkit::onFrame(1) && kTabs.contains(tmkit::cursor()))
        tmkit::showPopupAtCursor(GetPopSheet());
    return 0;
}

int CTM1126::OnLButtonDown() {
    if (tmkit::onFrame(1)) {
        // Any left click on frame 1 closes both the menu and the popup, whichever is open; the
        // step itself is taken only by the item handlers.
        tmkit::close(GetMainMenu());
        tmkit::close(GetPopSheet());
    }
    return 0;
}

int CTM1126::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1126::OnPopSheetClick1() {
    // The popup handler passes 2 to itemStep and the menu handler passes 1.
    return tmkit::itemStep(GetPopSheet(), 2);
}

int CTM1126::OnButtonClick2() {
    // The dialog is judged through kInsert, so ThreeSheets reads the radios and spin as they stand
    // when OK is clicked.
    return tmkit::confirmByButton(kInsert);
}

CMenu_PlixMain* CTM1126::GetMainMenu() {
    return tmkit::member(&CTM1126::m_pMenu);
}

CPopPlixSheet* CTM1126::GetPopSheet() {
    return tmkit::member(&CTM1126::m_pPopSheet);
}

REGISTER_TM(1126, CTM1126);

} // namespace q1126
