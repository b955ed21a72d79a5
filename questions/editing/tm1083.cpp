// Question 1083: copy a cell, switch to another window, click the target cell, paste.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"
#include "simui/tbplix.h"

namespace q1083 {

namespace {

// On frame 1 a right click anywhere in this block of source cells opens the popup.
constexpr tmkit::Rect kSourceCells{106, 253, 162, 476};
// Frame-3 left clicks advance only inside kTargetCell. kTargetPopupArea, used for right clicks on
// frame 4, is narrower in its first pair (36 to 106 against 35 to 108), so a right click at either
// edge can miss the popup while a left click there still counts.
constexpr tmkit::Rect kTargetCell{35, 108, 160, 180};
constexpr tmkit::Rect kTargetPopupArea{36, 106, 160, 180};

} // namespace

class CTM1083 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnMainMenuClick2();
    static int OnMainMenuClick4();
    static int OnPopCellClick1();
    static int OnPopCellClick4();
    static int OnTbGeneralClick1();
    static int OnTbGeneralClick4();
    static CMenu_PlixMain* GetMainMenu();
    static CPopPlixCell* GetPopCell();
    static CTbPlixGeneral* GetTbGeneral();

    // Frames 1 and 4 each keep a menu, a popup and a toolbar, and frame 2 keeps only a menu. Frame
    // 3 has no entry in any getter.
    CMenu_PlixMain* m_pMenu1 = nullptr;
    CPopPlixCell* m_pPopCell1 = nullptr;
    CTbPlixGeneral* m_pTbGeneral1 = nullptr;
    CMenu_PlixMain* m_pMenu2 = nullptr;
    CMenu_PlixMain* m_pMenu4 = nullptr;
    CPopPlixCell* m_pPopCell4 = nullptr;
    CTbPlixGeneral* m_pTbGeneral4 = nullptr;
};

void CTM1083::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    switch (n) {
    case 1: {
        // Copy route on frame 1: menu item 2, 4, popup item 2 or toolbar button 8.
        m_pMenu1 = tmkit::menuStep(frame, &GetMainMenu, 2, 4, &OnMainMenuClick1);
        m_pPopCell1 = tmkit::popupStep(frame, &GetPopCell, 2, &OnPopCellClick1);
        m_pTbGeneral1 = tmkit::toolbarStep(frame, &GetTbGeneral, 8, &OnTbGeneralClick1);
        break;
    }
    case 2:
        // Frame 2's only step is menu item 9, 4; no popup or toolbar is built there.
        m_pMenu2 = tmkit::menuStep(frame, &GetMainMenu, 9, 4, &OnMainMenuClick2);
        break;
    case 4: {
        // Paste route on frame 4: menu item 2, 5, popup item 3 or toolbar button 9.
        m_pMenu4 = tmkit::menuStep(frame, &GetMainMenu, 2, 5, &OnMainMenuClick4);
        m_pPopCell4 = tmkit::popupStep(frame, &GetPopCell, 3, &OnPopCellClick4);
        m_pTbGeneral4 = tmkit::toolbarStep(frame, &GetTbGeneral, 9, &OnTbGeneralClick4);
        break;
    }
    default:
        break;
    }
}

void CTM1083::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // Ctrl must be held. C counts on frame 1 and V on frame 4, and the keyboard route advances
    // with next(4) instead of next(1).
    if (!tmkit::ctrlDown())
        return;
    if ((tmkit::onFrame(1) && vk == VK_C) || (tmkit::onFrame(4) && vk == VK_V))
        tmkit::next(4);
}

int CTM1083::OnRButtonDown() {
    const QPoint at = tmkit::cursor();
    if ((tmkit::onFrame(1) && kSourceCells.contains(at)) ||
        (tmkit::onFrame(4) && kTargetPopupArea.contains(at)))
        tmkit::showPopupAtCursor(GetPopCell());
    return 0;
}

int CTM1083::OnLButtonDown() {
    // Frame 3 has no components, so a left click there is only the target test; a miss does
    // nothing.
    if (tmkit::onFrame(3)) {
        if (kTargetCell.contains(tmkit::cursor()))
            tmkit::next(1);
    } else if (tmkit::onFrame(1) || tmkit::onFrame(4)) {
        // Frame 2's menu stays open: only its item moves the question on.
        tmkit::close(GetMainMenu());
        tmkit::close(GetTbGeneral());
        tmkit::close(GetPopCell());
    }
    return 0;
}

int CTM1083::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

// The three menu handlers are identical. GetMainMenu's frame map decides which menu each one
// steps.
int CTM1083::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1083::OnMainMenuClick4() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1083::OnPopCellClick1() {
    return tmkit::itemStep(GetPopCell(), 2);
}

int CTM1083::OnPopCellClick4() {
    return tmkit::itemStep(GetPopCell(), 2);
}

int CTM1083::OnTbGeneralClick1() {
    return tmkit::itemStep(GetTbGeneral(), 3);
}

int CTM1083::OnTbGeneralClick4() {
    return tmkit::itemStep(GetTbGeneral(), 3);
}

CMenu_PlixMain* CTM1083::GetMainMenu() {
    return tmkit::memberOnFrame<CTM1083, CMenu_PlixMain>(
        {{1, &CTM1083::m_pMenu1}, {2, &CTM1083::m_pMenu2}, {4, &CTM1083::m_pMenu4}});
}

CPopPlixCell* CTM1083::GetPopCell() {
    return tmkit::memberOnFrame<CTM1083, CPopPlixCell>(
        {{1, &CTM1083::m_pPopCell1}, {4, &CTM1083::m_pPopCell4}});
}

CTbPlixGeneral* CTM1083::GetTbGeneral() {
    return tmkit::memberOnFrame<CTM1083, CTbPlixGeneral>(
        {{1, &CTM1083::m_pTbGeneral1}, {4, &CTM1083::m_pTbGeneral4}});
}

REGISTER_TM(1083, CTM1083);

} // namespace q1083
