// Question 1102: select a range by dragging or by typing it into the name box, copy it, change sheet, click
// the target cell, paste.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"
#include "simui/tbplix.h"

namespace q1102 {

namespace {

// Start and end of the drag that selects the source range. Frame 1 accepts this as the drag route
// beside typing the range.
constexpr QPoint kDragStart(36, 144);
constexpr QPoint kDragEnd(106, 294);
// Written in lower case because the name box text is lowered before the compare. Typing "A1:A8" or
// "a1:A8" both match.
const QString kRange = QStringLiteral("a1:a8");
// Bounds as left, right, top, bottom. They contain both drag points, (36,144) and (106,294), so
// they cover the whole range being copied.
constexpr tmkit::Rect kSourceRange{35, 109, 143, 295};
// Sheet tab tested on frame 3, where a click inside it moves to the target sheet.
constexpr tmkit::Rect kSheetTab{67, 123, 503, 520};
// Two near-identical bounds of the target cell. kTargetCellClick is for the left click on frame 4,
// and kTargetCell is for the right click that opens the popup on frame 5.
constexpr tmkit::Rect kTargetCellClick{35, 108, 143, 161};
constexpr tmkit::Rect kTargetCell{37, 107, 143, 161};

} // namespace

class CTM1102 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnLButtonDown1();
    static int OnMainMenuClick2();
    static int OnMainMenuClick5();
    static int OnPopCellClick2();
    static int OnPopCellClick5();
    static int OnTbGeneralClick2();
    static int OnTbGeneralClick5();
    static int OnDragEnd1();
    static CMenu_PlixMain* GetMainMenu();
    static CPopPlixCell* GetPopCell();
    static CTbPlixGeneral* GetTbGeneral();

    CEditEx* m_pNameBox = nullptr;
    CTransWnd* m_pOverlay1 = nullptr;
    // Frames 2 and 5 each build their own menu, popup and toolbar, so the components are kept per
    // frame. The getters pick the set by frame number.
    CMenu_PlixMain* m_pMenu2 = nullptr;
    CPopPlixCell* m_pPopCell2 = nullptr;
    CTbPlixGeneral* m_pTbGeneral2 = nullptr;
    CMenu_PlixMain* m_pMenu5 = nullptr;
    CPopPlixCell* m_pPopCell5 = nullptr;
    CTbPlixGeneral* m_pTbGeneral5 = nullptr;
};

void CTM1102::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    switch (n) {
    case 1:
        // The name box opens showing "D9", so pressing Enter without typing the range never
        // matches kRange.
        m_pNameBox = tmkit::nameBox(frame, QStringLiteral("D9"));
        // Overwrites the left-button handler that beginFrame installed. On frame 1 a press starts
        // a range drag instead of reaching OnLButtonDown.
        frame->m_pfnLButtonDown = &OnLButtonDown1;
        break;
    case 2: {
        m_pMenu2 = tmkit::menuStep(frame, &GetMainMenu, 2, 4, &OnMainMenuClick2);
        m_pPopCell2 = tmkit::popupStep(frame, &GetPopCell, 2, &OnPopCellClick2);
        m_pTbGeneral2 = tmkit::toolbarStep(frame, &GetTbGeneral, 8, &OnTbGeneralClick2);
        break;
    }
    case 5: {
        m_pMenu5 = tmkit::menuStep(frame, &GetMainMenu, 2, 5, &OnMainMenuClick5);
        m_pPopCell5 = tmkit::popupStep(frame, &GetPopCell, 3, &OnPopCellClick5);
        m_pTbGeneral5 = tmkit::toolbarStep(frame, &GetTbGeneral, 9, &OnTbGeneralClick5);
        break;
    }
    default:
        break;
    }
}

void CTM1102::OnKeyDown(unsigned vk, unsigned, unsigned) {
    if (tmkit::onFrame(1)) {
        // The typed route calls next(2), while the drag route in OnDragEnd1 calls next(1).
        if (vk == VK_RETURN && tmkit::lower(tmkit::text(tmkit::member(&CTM1102::m_pNameBox))) == kRange)
            tmkit::next(2);
    } else if (tmkit::ctrlDown() &&
               ((tmkit::onFrame(2) && vk == VK_C) || (tmkit::onFrame(5) && vk == VK_V))) {
        tmkit::next(4);
    }
}

int CTM1102::OnRButtonDown() {
    const QPoint at = tmkit::cursor();
    // The popup opens only over the source range while copying on frame 2, or over the target cell
    // while pasting on frame 5.
    if ((tmkit::onFrame(2) && kSourceRange.contains(at)) || (tmkit::onFrame(5) && kTargetCell.contains(at)))
        tmkit::showPopupAtCursor(GetPopCell());
    return 0;
}

int CTM1102::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    // Left clicks on frame 2 close any open menu, toolbar list or popup.
    if (tmkit::onFrame(2)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetTbGeneral());
        tmkit::close(GetPopCell());
    } else if (tmkit::onFrame(3)) {
        // Frames 3 and 4 each need one click inside their own rectangle. Clicks elsewhere leave
        // the frame unchanged.
        if (kSheetTab.contains(at))
            tmkit::next(1);
    } else if (tmkit::onFrame(4)) {
        if (kTargetCellClick.contains(at))
            tmkit::next(1);
    }
    return 0;
}

int CTM1102::OnLButtonDown1() {
    // Null-checked so that a press with no live question object starts no drag.
    if (CTM1102* q = tmkit::question<CTM1102>())
        tmkit::startRangeDrag(q->m_pOverlay1, tmkit::frameWindow(1), kDragStart, &OnDragEnd1);
    return 0;
}

int CTM1102::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1102::OnMainMenuClick5() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1102::OnPopCellClick2() {
    return tmkit::itemStep(GetPopCell(), 3);
}

int CTM1102::OnPopCellClick5() {
    return tmkit::itemStep(GetPopCell(), 3);
}

int CTM1102::OnTbGeneralClick2() {
    return tmkit::itemStep(GetTbGeneral(), 2);
}

int CTM1102::OnTbGeneralClick5() {
    return tmkit::itemStep(GetTbGeneral(), 2);
}

int CTM1102::OnDragEnd1() {
    // Only the release point is tested, against kDragEnd within near's tolerance. The path of the
    // drag does not matter.
    if (tmkit::near(tmkit::cursor(1), kDragEnd))
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1102::GetMainMenu() {
    // Maps frame 2 and frame 5 to their own members, so one callback body serves both frames.
    return tmkit::memberOnFrame<CTM1102, CMenu_PlixMain>({{2, &CTM1102::m_pMenu2}, {5, &CTM1102::m_pMenu5}});
}

CPopPlixCell* CTM1102::GetPopCell() {
    return tmkit::memberOnFrame<CTM1102, CPopPlixCell>(
        {{2, &CTM1102::m_pPopCell2}, {5, &CTM1102::m_pPopCell5}});
}

CTbPlixGeneral* CTM1102::GetTbGeneral() {
    return tmkit::memberOnFrame<CTM1102, CTbPlixGeneral>(
        {{2, &CTM1102::m_pTbGeneral2}, {5, &CTM1102::m_pTbGeneral5}});
}

REGISTER_TM(1102, CTM1102);

} // namespace q1102
