// Question 1091: click one cell, Ctrl-click another, then delete them by the Edit menu or the cell popup.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

namespace q1091 {

namespace {

// Runs a three-frame task. Frame 1 waits for a plain left click in kFirstCell, frame 2 waits for a
// left click in kSecondCell with Ctrl held, and frame 3 holds the main menu and cell popup built
// by InitFrame(3). OnLButtonDown decides each step by the current frame, so a click on the wrong
// frame or outside the rect does nothing. On frame 3, a right click in either selected cell opens
// the popup, and a left click closes both components.
constexpr tmkit::Rect kFirstCell{34, 107, 125, 144};
constexpr tmkit::Rect kSecondCell{178, 251, 125, 144};
// Each popup area sits one unit off its click rect; for the first cell, the bounds are 35 and 124
// against 34 and 125.
constexpr tmkit::Rect kFirstPopupArea{35, 107, 124, 144};
constexpr tmkit::Rect kSecondPopupArea{179, 252, 124, 144};

} // namespace

class CTM1091 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnMainMenuClick3();
    static int OnPopCellClick3();
    static CMenu_PlixMain* GetMainMenu();
    static CPopPlixCell* GetPopCell();

    CMenu_PlixMain* m_pMenu = nullptr;
    CPopPlixCell* m_pPopCell = nullptr;
};

void CTM1091::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (frame && n == 3) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 2, 9, &OnMainMenuClick3);
        m_pPopCell = tmkit::popupStep(frame, &GetPopCell, 6, &OnPopCellClick3);
    }
}

void CTM1091::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1091::OnRButtonDown() {
    const QPoint at = tmkit::cursor();
    if (tmkit::onFrame(3) && (kFirstPopupArea.contains(at) || kSecondPopupArea.contains(at)))
        tmkit::showPopupAtCursor(GetPopCell());
    return 0;
}

int CTM1091::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    if (tmkit::onFrame(1)) {
        if (kFirstCell.contains(at))
            tmkit::next(1);
    } else if (tmkit::onFrame(2)) {
        // A click in kSecondCell without Ctrl held leaves the question on frame 2.
        if (kSecondCell.contains(at) && tmkit::ctrlDown())
            tmkit::next(1);
    } else if (tmkit::onFrame(3)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetPopCell());
    }
    return 0;
}

int CTM1091::OnMainMenuClick3() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1091::OnPopCellClick3() {
    return tmkit::itemStep(GetPopCell(), 2);
}

CMenu_PlixMain* CTM1091::GetMainMenu() {
    return tmkit::member(&CTM1091::m_pMenu);
}

CPopPlixCell* CTM1091::GetPopCell() {
    return tmkit::member(&CTM1091::m_pPopCell);
}

REGISTER_TM(1091, CTM1091);

} // namespace q1091
