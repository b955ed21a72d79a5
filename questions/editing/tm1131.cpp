// Question 1131: click a sheet tab, start renaming it through the Format menu or the sheet-tab popup, type
// the new name "成绩统计" over "Sheet2" and press Enter.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"

namespace q1131 {

class CTM1131 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnMainMenuClick2();
    static int OnPopSheetClick2();
    static CMenu_PlixMain* GetMainMenu();
    static CPopPlixSheet* GetPopSheet();

    CMenu_PlixMain* m_pMenu = nullptr;
    CPopPlixSheet* m_pPopSheet = nullptr;
    CEditEx* m_pEdit = nullptr;
};

namespace {

// Frame 1 advances on a left click at x 123-180, y 503-520.
constexpr tmkit::Rect kTab{123, 180, 503, 520};
constexpr tmkit::Rect kPopupTab{125, 177, 502, 520};

} // namespace

void CTM1131::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 2) {
        // The menu route goes through subMenuStep with a submenu key rather than through menuStep;
        // the popup route uses a plain popupStep.
        m_pMenu = tmkit::subMenuStep(frame, &GetMainMenu, "05_04", 1, &OnMainMenuClick2);
        m_pPopSheet = tmkit::popupStep(frame, &GetPopSheet, 3, &OnPopSheetClick2);
    } else if (n == 3) {
        // The edit lies over the tab at x 124-176, y 504-517 and starts with "Sheet2", which has
        // to be replaced.
        m_pEdit = tmkit::edit(frame, rectLTRB(124, 504, 176, 517), QStringLiteral("Sheet2"),
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE);
    }
}

void CTM1131::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // The edit is fetched before the frame test, so on frames 1 and 2 it is read but never used.
    const CEditEx* edit = tmkit::member(&CTM1131::m_pEdit);
    // Enter alone is not enough: the text must match exactly, so a name with extra spaces, or one
    // left as "Sheet2", takes no step, and keys on other frames are ignored.
    if (tmkit::onFrame(3) && vk == VK_RETURN && tmkit::text(edit) == QStringLiteral("成绩统计"))
        tmkit::next(1);
}

int CTM1131::OnRButtonDown() {
    if (tmkit::onFrame(2) && kPopupTab.contains(tmkit::cursor()))
        tmkit::showPopupAtCursor(GetPopSheet());
    return 0;
}

int CTM1131::OnLButtonDown() {
    if (tmkit::onFrame(1) && kTab.contains(tmkit::cursor())) {
        tmkit::next(1);
    } else if (tmkit::onFrame(2)) {
        // On frame 2 any left click closes both the menu and the popup, and the item handlers take
        // the step.
        tmkit::close(GetMainMenu());
        tmkit::close(GetPopSheet());
    }
    return 0;
}

int CTM1131::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1131::OnPopSheetClick2() {
    return tmkit::itemStep(GetPopSheet(), 2);
}

CMenu_PlixMain* CTM1131::GetMainMenu() {
    return tmkit::member(&CTM1131::m_pMenu);
}

CPopPlixSheet* CTM1131::GetPopSheet() {
    return tmkit::member(&CTM1131::m_pPopSheet);
}

REGISTER_TM(1131, CTM1131);

} // namespace q1131
