// Question 1138: select sheet tabs with Shift held, then give them a tab colour through the Format menu's
// colour grid or the grid of the sheet-tab popup.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

namespace q1138 {

// Frame 1 waits for a Shift-click on a tab, and frame 2 offers two routes to the same colour. One
// route is the Format menu's colour grid, the other is the sheet-tab popup's grid, and each has
// its own click handler.
class CTM1138 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnMainMenuClick2();
    static int OnPopSheet1Click2();
    static CMenu_PlixMain* GetMainMenu();
    static CPopPlixSheet1* GetPopSheet1();

    // Both are assigned only when InitFrame runs for frame 2, and they stay nullptr before that.
    CMenu_PlixMain* m_pMenu = nullptr;
    CPopPlixSheet1* m_pPopSheet1 = nullptr;
};

namespace {

// kTab is the one tab that must be Shift-clicked on frame 1. kPopupTabs shares its right edge at
// 233 but starts at x 69, so it covers the tabs to its left too.
constexpr tmkit::Rect kTab{178, 233, 504, 520};
constexpr tmkit::Rect kPopupTabs{69, 233, 502, 520};
// The colour asked for: row 03, column 06 of both grids.
constexpr int kColourRow = 3;
constexpr int kColourColumn = 6;

} // namespace

void CTM1138::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    // Everything below builds frame 2; on frame 1 only the handlers from beginFrame are wired.
    if (!frame || n != 2)
        return;
    // The chain is opened in the order 05, 05_04, 05_04_04, so the colour grid exists before
    // menuCell looks it up.
    m_pMenu = tmkit::menuBar(frame, &GetMainMenu,
                             {&CMenu_PlixMain::CreateMenu05, &CMenu_PlixMain::CreateMenu05_04,
                              &CMenu_PlixMain::CreateMenu05_04_04});
    CButtonST* menuColour = tmkit::menuCell(m_pMenu, kColourRow, kColourColumn);
    // The click handler is set only when the grid cell was found.
    if (menuColour)
        menuColour->m_pfnClick = &OnMainMenuClick2;
    // Blinks the menu route from the colour cell back up through item 4 of 05_04, item 4 of 05 and
    // menu title 5.
    tmkit::blink(frame, {menuColour, tmkit::menuItem(m_pMenu, "05_04", 4), tmkit::menuItem(m_pMenu, "05", 4),
                         tmkit::menuTitle(m_pMenu, 5)});
    m_pPopSheet1 = tmkit::component<CPopPlixSheet1>(frame, tmkit::kPopupAt, &GetPopSheet1);
    // Same row 3, column 6 as in the menu grid, so both routes ask for one colour.
    CButtonST* popupColour = tmkit::subMenuCell(m_pPopSheet1, kColourRow, kColourColumn);
    if (popupColour)
        popupColour->m_pfnClick = &OnPopSheet1Click2;
    // Blinks the popup route: its colour cell and popup item 7.
    tmkit::blink(frame, {popupColour, tmkit::popupItem(m_pPopSheet1, 7)});
}

void CTM1138::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1138::OnRButtonDown() {
    if (tmkit::onFrame(2) && kPopupTabs.contains(tmkit::cursor()))
        tmkit::showPopupAtCursor(GetPopSheet1());
    return 0;
}

int CTM1138::OnLButtonDown() {
    // Shift must be down at the moment of the click; a plain click on kTab does nothing on frame
    // 1.
    if (tmkit::onFrame(1) && kTab.contains(tmkit::cursor()) && tmkit::shiftDown()) {
        tmkit::next(1);
    } else if (tmkit::onFrame(2)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetPopSheet1());
    }
    return 0;
}

int CTM1138::OnMainMenuClick2() {
    // The menu route reports itemStep 1 and the popup route itemStep 2, so the two routes stay
    // distinguishable.
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1138::OnPopSheet1Click2() {
    return tmkit::itemStep(GetPopSheet1(), 2);
}

CMenu_PlixMain* CTM1138::GetMainMenu() {
    return tmkit::member(&CTM1138::m_pMenu);
}

CPopPlixSheet1* CTM1138::GetPopSheet1() {
    return tmkit::member(&CTM1138::m_pPopSheet1);
}

REGISTER_TM(1138, CTM1138);

} // namespace q1138
