// Question 1136: select sheet tabs with Shift held, then delete the selected sheets through the Edit menu
// or the sheet-tab popup.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"

namespace q1136 {

class CTM1136 : public CFrameMgr {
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

    CMenu_PlixMain* m_pMenu = nullptr;
    CPopPlixSheet1* m_pPopSheet1 = nullptr;
};

namespace {

// This last tab spans x 232-288, y 504-520; frame 1 advances only for a click there with Shift
// held.
constexpr tmkit::Rect kLastTab{232, 288, 504, 520};
// One area, x 124-287, covers the whole run of selected tabs.
constexpr tmkit::Rect kPopupTabs{124, 287, 502, 520};

} // namespace

void CTM1136::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 2) {
        // Both routes are built together on frame 2, so either the menu or the popup can take the
        // step.
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 2, 10, &OnMainMenuClick2);
        m_pPopSheet1 = tmkit::popupStep(frame, &GetPopSheet1, 3, &OnPopSheet1Click2);
    }
}

void CTM1136::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1136::OnRButtonDown() {
    if (tmkit::onFrame(2) && kPopupTabs.contains(tmkit::cursor()))
        tmkit::showPopupAtCursor(GetPopSheet1());
    return 0;
}

int CTM1136::OnLButtonDown() {
    // shiftDown is tested last, so a click without Shift leaves frame 1 unchanged.
    if (tmkit::onFrame(1) && kLastTab.contains(tmkit::cursor()) && tmkit::shiftDown()) {
        tmkit::next(1);
    } else if (tmkit::onFrame(2)) {
        // On frame 2 any left click closes both the menu and the popup, and the item handlers take
        // the step.
        tmkit::close(GetMainMenu());
        tmkit::close(GetPopSheet1());
    }
    return 0;
}

int CTM1136::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1136::OnPopSheet1Click2() {
    return tmkit::itemStep(GetPopSheet1(), 2);
}

CMenu_PlixMain* CTM1136::GetMainMenu() {
    return tmkit::member(&CTM1136::m_pMenu);
}

CPopPlixSheet1* CTM1136::GetPopSheet1() {
    return tmkit::member(&CTM1136::m_pPopSheet1);
}

REGISTER_TM(1136, CTM1136);

} // namespace q1136
