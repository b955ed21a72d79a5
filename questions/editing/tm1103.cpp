// Question 1103: select a range by dragging or by typing it into the name box, copy it, click the target
// cell, paste.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"
#include "simui/tbplix.h"

namespace q1103 {

namespace {

// Horizontal drag along the first row, from (36,142) to (540,161), selecting the row range named
// by kRange.
constexpr QPoint kDragStart(36, 142);
constexpr QPoint kDragEnd(540, 161);
// Lower case because the name box text is lowered before the compare, so "A1:G1" matches too.
const QString kRange = QStringLiteral("a1:g1");
// Bounds as left, right, top, bottom: one row, 35 to 538 wide. Right clicks inside them on frame 2
// open the popup.
constexpr tmkit::Rect kSourceRange{35, 538, 143, 163};
// The target cell has two slightly different bounds. kTargetCellClick is for the left click on
// frame 3, and kTargetCell is for the right click on frame 4.
constexpr tmkit::Rect kTargetCellClick{35, 107, 292, 311};
constexpr tmkit::Rect kTargetCell{35, 109, 290, 310};

} // namespace

class CTM1103 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnLButtonDown1();
    static int OnMainMenuClick2();
    static int OnMainMenuClick4();
    static int OnPopCellClick2();
    static int OnPopCellClick4();
    static int OnTbGeneralClick2();
    static int OnTbGeneralClick4();
    static int OnDragEnd1();
    static CMenu_PlixMain* GetMainMenu();
    static CPopPlixCell* GetPopCell();
    static CTbPlixGeneral* GetTbGeneral();

    CEditEx* m_pNameBox = nullptr;
    CTransWnd* m_pOverlay1 = nullptr;
    // Frames 2 and 4 each build their own component set, so the fields carry the frame number and
    // the getters select by it.
    CMenu_PlixMain* m_pMenu2 = nullptr;
    CPopPlixCell* m_pPopCell2 = nullptr;
    CTbPlixGeneral* m_pTbGeneral2 = nullptr;
    CMenu_PlixMain* m_pMenu4 = nullptr;
    CPopPlixCell* m_pPopCell4 = nullptr;
    CTbPlixGeneral* m_pTbGeneral4 = nullptr;
};

void CTM1103::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    switch (n) {
    case 1:
        // Opens showing "D9", so Enter alone does not match kRange.
        m_pNameBox = tmkit::nameBox(frame, QStringLiteral("D9"));
        // Replaces the frame's left-button handler, so a press on frame 1 starts the range drag.
        frame->m_pfnLButtonDown = &OnLButtonDown1;
        break;
    case 2: {
        m_pMenu2 = tmkit::menuStep(frame, &GetMainMenu, 2, 4, &OnMainMenuClick2);
        m_pPopCell2 = tmkit::popupStep(frame, &GetPopCell, 2, &OnPopCellClick2);
        m_pTbGeneral2 = tmkit::toolbarStep(frame, &GetTbGeneral, 8, &OnTbGeneralClick2);
        break;
    }
    case 4: {
        m_pMenu4 = tmkit::menuStep(frame, &GetMainMenu, 2, 5, &OnMainMenuClick4);
        m_pPopCell4 = tmkit::popupStep(frame, &GetPopCell, 3, &OnPopCellClick4);
        m_pTbGeneral4 = tmkit::toolbarStep(frame, &GetTbGeneral, 9, &OnTbGeneralClick4);
        break;
    }
    default:
        break;
    }
}

void CTM1103::OnKeyDown(unsigned vk, unsigned, unsigned) {
    if (tmkit::onFrame(1)) {
        // The typed route calls next(2), while the drag route in OnDragEnd1 calls next(1).
        if (vk == VK_RETURN && tmkit::lower(tmkit::text(tmkit::member(&CTM1103::m_pNameBox))) == kRange)
            tmkit::next(2);
    } else if (tmkit::ctrlDown() &&
               ((tmkit::onFrame(2) && vk == VK_C) || (tmkit::onFrame(4) && vk == VK_V))) {
        tmkit::next(4);
    }
}

int CTM1103::OnRButtonDown() {
    const QPoint at = tmkit::cursor();
    // The popup appears only over the source while copying, or over the target while pasting.
    if ((tmkit::onFrame(2) && kSourceRange.contains(at)) || (tmkit::onFrame(4) && kTargetCell.contains(at)))
        tmkit::showPopupAtCursor(GetPopCell());
    return 0;
}

int CTM1103::OnLButtonDown() {
    if (tmkit::onFrame(3)) {
        // On frame 3 the one click that counts is on the target cell.
        if (kTargetCellClick.contains(tmkit::cursor()))
            tmkit::next(1);
    } else {
        // The getters answer only on frames 2 and 4, the frames with components.
        tmkit::close(GetMainMenu());
        tmkit::close(GetTbGeneral());
        tmkit::close(GetPopCell());
    }
    return 0;
}

int CTM1103::OnLButtonDown1() {
    // Null-checked so that no drag starts without a live question object.
    if (CTM1103* q = tmkit::question<CTM1103>())
        tmkit::startRangeDrag(q->m_pOverlay1, tmkit::frameWindow(1), kDragStart, &OnDragEnd1);
    return 0;
}

int CTM1103::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1103::OnMainMenuClick4() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1103::OnPopCellClick2() {
    return tmkit::itemStep(GetPopCell(), 3);
}

int CTM1103::OnPopCellClick4() {
    return tmkit::itemStep(GetPopCell(), 3);
}

int CTM1103::OnTbGeneralClick2() {
    return tmkit::itemStep(GetTbGeneral(), 2);
}

int CTM1103::OnTbGeneralClick4() {
    return tmkit::itemStep(GetTbGeneral(), 2);
}

int CTM1103::OnDragEnd1() {
    // Only the release point is judged, by near against kDragEnd.
    if (tmkit::near(tmkit::cursor(1), kDragEnd))
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1103::GetMainMenu() {
    // Frame 2 and frame 4 resolve to their own menus.
    return tmkit::memberOnFrame<CTM1103, CMenu_PlixMain>({{2, &CTM1103::m_pMenu2}, {4, &CTM1103::m_pMenu4}});
}

CPopPlixCell* CTM1103::GetPopCell() {
    return tmkit::memberOnFrame<CTM1103, CPopPlixCell>(
        {{2, &CTM1103::m_pPopCell2}, {4, &CTM1103::m_pPopCell4}});
}

CTbPlixGeneral* CTM1103::GetTbGeneral() {
    return tmkit::memberOnFrame<CTM1103, CTbPlixGeneral>(
        {{2, &CTM1103::m_pTbGeneral2}, {4, &CTM1103::m_pTbGeneral4}});
}

REGISTER_TM(1103, CTM1103);

} // namespace q1103
