// Question 1128: add a second sheet tab to the selection with Ctrl held, then delete the selected sheets
// through the Edit menu or the sheet-tab popup.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"

namespace q1128 {

class CTM1128 : public CFrameMgr {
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

// Frame 1 advances only on a left click at x 179-233, y 503-520 with Ctrl held; a plain click
// there does nothing.
constexpr tmkit::Rect kSecondTab{179, 233, 503, 520};
// The two selected tabs; the gap between them shows no popup.
constexpr tmkit::Rect kPopupTabs[] = {{68, 125, 502, 520}, {178, 232, 502, 520}};

} // namespace

void CTM1128::InitFrame(int n) {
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

void CTM1128::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1128::OnRButtonDown() {
    if (!tmkit::onFrame(2))
        return 0;
    const QPoint p = tmkit::cursor();
    // The two areas, x 68-125 and x 178-232, do not overlap; break stops the loop at the first
    // hit, so one right click shows the popup once.
    for (const tmkit::Rect& tab : kPopupTabs)
        if (tab.contains(p)) {
            tmkit::showPopupAtCursor(GetPopSheet1());
            break;
        }
    return 0;
}

int CTM1128::OnLButtonDown() {
    // ctrlDown is tested last, so it is read only for a frame 1 click inside the second tab.
    if (tmkit::onFrame(1) && kSecondTab.contains(tmkit::cursor()) && tmkit::ctrlDown()) {
        tmkit::next(1);
    } else if (tmkit::onFrame(2)) {
        // Any left click on frame 2 closes both the menu and the popup; the item handlers take the
        // step.
        tmkit::close(GetMainMenu());
        tmkit::close(GetPopSheet1());
    }
    return 0;
}

int CTM1128::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1128::OnPopSheet1Click2() {
    // Like the other popup handlers, this one passes 2 to itemStep, and the menu handler passes 1.
    return tmkit::itemStep(GetPopSheet1(), 2);
}

CMenu_PlixMain* CTM1128::GetMainMenu() {
    return tmkit::member(&CTM1128::m_pMenu);
}

CPopPlixSheet1* CTM1128::GetPopSheet1() {
    return tmkit::member(&CTM1128::m_pPopSheet1);
}

REGISTER_TM(1128, CTM1128);

} // namespace q1128
