// Question 1253: switch an option on (Tools menu, check box, OK), then colour the sheet tab through the
// Format menu's colour grid or the sheet-tab popup.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonex.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

namespace q1253 {

namespace {

// Right clicks count only inside this tab and only on frame 3; anywhere else the sheet popup is
// not opened.
constexpr tmkit::Rect kSheetTab{101, 134, 529, 545};
// The colour asked for: the first cell of the grid's row 04 in both grids.
constexpr int kColourRow = 4;
// Both grids use the same row and column, so changing either constant moves the target in the menu
// grid and in the popup grid together.
constexpr int kColourColumn = 1;

} // namespace

class CTM1253 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnMainMenuClick3();
    static int OnPopSheetClick3();
    static int OnButtonClick2();
    static CMenu_PlixMain* GetMainMenu();
    static CPopPlixSheet* GetPopSheet();

    // OnButtonClick2 reads m_pCheck directly. The menu and popup pointers are reached only through
    // the getters, which pick by frame.
    CMenu_PlixMain* m_pMenu1 = nullptr;
    CButtonEx* m_pCheck = nullptr;
    CButtonST* m_pBtnOK = nullptr;
    CMenu_PlixMain* m_pMenu3 = nullptr;
    CPopPlixSheet* m_pPopSheet = nullptr;
};

void CTM1253::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        m_pMenu1 = tmkit::menuStep(frame, &GetMainMenu, 6, 2, &OnMainMenuClick1);
    } else if (n == 2) {
        // The box starts unchecked, so OK on frame 2 advances only after the user has ticked it.
        m_pCheck = tmkit::checkBox(frame, rectLTRB(479, 262, 489, 272), BST_UNCHECKED);
        m_pBtnOK = tmkit::imageButton(frame, {456, 412}, QStringLiteral("ok"), &OnButtonClick2);
    } else if (n == 3) {
        // Frame 3 does not use menuStep. The colour cell's click is wired by hand below, from the
        // menu that these creators build.
        m_pMenu3 = tmkit::menuBar(frame, &GetMainMenu,
                                  {&CMenu_PlixMain::CreateMenu05, &CMenu_PlixMain::CreateMenu05_04,
                                   &CMenu_PlixMain::CreateMenu05_04_04, &CMenu_PlixMain::CreateMenu06});
        CButtonST* menuColour = tmkit::menuCell(m_pMenu3, kColourRow, kColourColumn);
        // A null cell is skipped, which leaves the menu path without a click handler while the
        // popup path still works.
        if (menuColour)
            menuColour->m_pfnClick = &OnMainMenuClick3;
        // The blink list runs from the grid cell back through the 05_04 and 05 items to bar title
        // 5.
        tmkit::blink(frame, {menuColour, tmkit::menuItem(m_pMenu3, "05_04", 4),
                             tmkit::menuItem(m_pMenu3, "05", 4), tmkit::menuTitle(m_pMenu3, 5)});
        // The same frame also gets the sheet-tab popup, a second route to the same colour cell;
        // either route advances.
        m_pPopSheet = tmkit::component<CPopPlixSheet>(frame, tmkit::kPopupAt, &GetPopSheet);
        CButtonST* popupColour = tmkit::subMenuCell(m_pPopSheet, kColourRow, kColourColumn);
        if (popupColour)
            popupColour->m_pfnClick = &OnPopSheetClick3;
        tmkit::blink(frame, {popupColour, tmkit::popupItem(m_pPopSheet, 6)});
    }
}

void CTM1253::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1253::OnRButtonDown() {
    if (tmkit::onFrame(3) && kSheetTab.contains(tmkit::cursor()))
        tmkit::showPopupAtCursor(GetPopSheet());
    return 0;
}

int CTM1253::OnLButtonDown() {
    // Frame 2 has nothing to close, so clicks there are ignored. On frame 3 both the menu and the
    // popup are closed, since either may be open.
    if (tmkit::onFrame(1)) {
        tmkit::close(GetMainMenu());
    } else if (tmkit::onFrame(3)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetPopSheet());
    }
    return 0;
}

int CTM1253::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1253::OnMainMenuClick3() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

// Popup clicks pass 2 to itemStep, where the menu clicks pass 1.
int CTM1253::OnPopSheetClick3() {
    return tmkit::itemStep(GetPopSheet(), 2);
}

int CTM1253::OnButtonClick2() {
    const CTM1253* q = tmkit::question<CTM1253>();
    // The box must still be ticked when OK is pressed; unticking it before OK keeps the question
    // on frame 2.
    if (q && tmkit::onFrame(2) && tmkit::checked(q->m_pCheck))
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1253::GetMainMenu() {
    return tmkit::memberOnFrame<CTM1253, CMenu_PlixMain>({{1, &CTM1253::m_pMenu1}, {3, &CTM1253::m_pMenu3}});
}

CPopPlixSheet* CTM1253::GetPopSheet() {
    return tmkit::member(&CTM1253::m_pPopSheet);
}

REGISTER_TM(1253, CTM1253);

} // namespace q1253
