// Question 1127: click a sheet tab, insert worksheets through the Insert menu or the sheet-tab popup, two
// sheets.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"
#include "simui/spinbuttonctrlex.h"

namespace q1127 {

class CTM1127 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnMainMenuClick2();
    static int OnPopSheetClick2();
    static int OnButtonClick3();
    static CMenu_PlixMain* GetMainMenu();
    static CPopPlixSheet* GetPopSheet();

    CMenu_PlixMain* m_pMenu = nullptr;
    CPopPlixSheet* m_pPopSheet = nullptr;
    CEditEx* m_pEdit = nullptr;
    CSpinButtonCtrlEx* m_pSpin = nullptr;
    CButtonST* m_pBtnOK = nullptr;

    // The spin reads 2 (read back from its buddy, so a typed 2 counts as well).
    static bool TwoSheets();
};

namespace {

// Frame 1 advances on a left click at x 124-180, y 503-520; the popup area below starts one pixel
// higher, at y 502.
constexpr tmkit::Rect kTab{124, 180, 503, 520};
constexpr tmkit::Rect kPopupTab{124, 180, 502, 520};
// Declared after the class because it names TwoSheets; the insert dialog is frame 3.
constexpr tmkit::Dialog kInsert{.frame = 3, .holds = &CTM1127::TwoSheets};

} // namespace

void CTM1127::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    // m_pMenu and m_pPopSheet stay null until frame 2 is built, after the tab click on frame 1.
    if (n == 2) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 4, 4, &OnMainMenuClick2);
        m_pPopSheet = tmkit::popupStep(frame, &GetPopSheet, 1, &OnPopSheetClick2);
    } else if (n == 3) {
        m_pEdit =
            tmkit::edit(frame, rectLTRB(369, 296, 400, 313), QString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        // The spin is bound to m_pEdit as its buddy, and both sit at y 296-313.
        m_pSpin = tmkit::spinButton(frame, rectLTRB(402, 296, 417, 313), m_pEdit, 0, 50, 1);
        m_pBtnOK = tmkit::imageButton(frame, {447, 296}, QStringLiteral("ok"), &OnButtonClick3);
    }
}

bool CTM1127::TwoSheets() {
    const CSpinButtonCtrlEx* spin = tmkit::member(&CTM1127::m_pSpin);
    // A null spin, as before frame 3 is built, gives false instead of a call through null.
    return spin && spin->GetPos() == 2;
}

void CTM1127::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1127::OnRButtonDown() {
    if (tmkit::onFrame(2) && kPopupTab.contains(tmkit::cursor()))
        tmkit::showPopupAtCursor(GetPopSheet());
    return 0;
}

int CTM1127::OnLButtonDown() {
    // The frame test comes first, so a click inside kTab on a later frame never advances and falls
    // through to the other branches.
    if (tmkit::onFrame(1) && kTab.contains(tmkit::cursor())) {
        tmkit::next(1);
    } else if (tmkit::onFrame(2)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetPopSheet());
    }
    return 0;
}

int CTM1127::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1127::OnPopSheetClick2() {
    return tmkit::itemStep(GetPopSheet(), 2);
}

int CTM1127::OnButtonClick3() {
    // Routing OK through kInsert means TwoSheets checks the spin at the moment of the click.
    return tmkit::confirmByButton(kInsert);
}

CMenu_PlixMain* CTM1127::GetMainMenu() {
    return tmkit::member(&CTM1127::m_pMenu);
}

CPopPlixSheet* CTM1127::GetPopSheet() {
    return tmkit::member(&CTM1127::m_pPopSheet);
}

REGISTER_TM(1127, CTM1127);

} // namespace q1127
