// Question 1082: copy a cell, select the target range by dragging, paste.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"
#include "simui/tbplix.h"

namespace q1082 {

namespace {

// Right clicks open the cell popup only over kSourceCell on frame 1 or over kTargetRange on frame
// 3.
constexpr tmkit::Rect kSourceCell{106, 504, 162, 181};
constexpr tmkit::Rect kTargetRange{106, 504, 338, 359};
// kDragStart (107, 339) sits one past kTargetRange's 106 and 338. kDragEnd (505, 357) sits one
// past 504 and two short of 359. OnDragEnd2 compares the drag's end with kDragEnd through near,
// not with the rectangle.
constexpr QPoint kDragStart(107, 339);
constexpr QPoint kDragEnd(505, 357);

} // namespace

class CTM1082 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnLButtonDown2();
    static int OnMainMenuClick1();
    static int OnMainMenuClick3();
    static int OnPopCellClick1();
    static int OnPopCellClick3();
    static int OnTbGeneralClick1();
    static int OnTbGeneralClick3();
    static int OnDragEnd2();
    static CMenu_PlixMain* GetMainMenu();
    static CPopPlixCell* GetPopCell();
    static CTbPlixGeneral* GetTbGeneral();

    // Frames 1 and 3 each keep their own menu, popup and toolbar, and the getters pick them by
    // frame. Frame 2 keeps only its overlay.
    CMenu_PlixMain* m_pMenu1 = nullptr;
    CPopPlixCell* m_pPopCell1 = nullptr;
    CTbPlixGeneral* m_pTbGeneral1 = nullptr;
    CTransWnd* m_pOverlay2 = nullptr;
    CMenu_PlixMain* m_pMenu3 = nullptr;
    CPopPlixCell* m_pPopCell3 = nullptr;
    CTbPlixGeneral* m_pTbGeneral3 = nullptr;
};

void CTM1082::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    switch (n) {
    case 1: {
        // Copy route on frame 1: menu item 2, 4, popup item 2 or toolbar button 8. Any one of them
        // advances.
        m_pMenu1 = tmkit::menuStep(frame, &GetMainMenu, 2, 4, &OnMainMenuClick1);
        m_pPopCell1 = tmkit::popupStep(frame, &GetPopCell, 2, &OnPopCellClick1);
        m_pTbGeneral1 = tmkit::toolbarStep(frame, &GetTbGeneral, 8, &OnTbGeneralClick1);
        break;
    }
    case 2:
        // Set after beginFrame, so this is what frame 2 keeps: its left click starts the drag
        // instead of closing components.
        frame->m_pfnLButtonDown = &OnLButtonDown2;
        break;
    case 3: {
        // Paste route on frame 3: menu item 2, 5, popup item 3 or toolbar button 9.
        m_pMenu3 = tmkit::menuStep(frame, &GetMainMenu, 2, 5, &OnMainMenuClick3);
        m_pPopCell3 = tmkit::popupStep(frame, &GetPopCell, 3, &OnPopCellClick3);
        m_pTbGeneral3 = tmkit::toolbarStep(frame, &GetTbGeneral, 9, &OnTbGeneralClick3);
        break;
    }
    default:
        break;
    }
}

void CTM1082::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // Ctrl is a precondition. C counts only on frame 1 and V only on frame 3, and the keyboard
    // route calls next(4) where the click handlers call next(1).
    if (!tmkit::ctrlDown())
        return;
    if ((tmkit::onFrame(1) && vk == VK_C) || (tmkit::onFrame(3) && vk == VK_V))
        tmkit::next(4);
}

int CTM1082::OnRButtonDown() {
    const QPoint at = tmkit::cursor();
    if ((tmkit::onFrame(1) && kSourceCell.contains(at)) || (tmkit::onFrame(3) && kTargetRange.contains(at)))
        tmkit::showPopupAtCursor(GetPopCell());
    return 0;
}

int CTM1082::OnLButtonDown() {
    // The getters answer only on frames 1 and 3, the frames with components.
    tmkit::close(GetMainMenu());
    tmkit::close(GetTbGeneral());
    tmkit::close(GetPopCell());
    return 0;
}

int CTM1082::OnLButtonDown2() {
    if (CTM1082* q = tmkit::question<CTM1082>())
        tmkit::startRangeDrag(q->m_pOverlay2, tmkit::frameWindow(2), kDragStart, &OnDragEnd2);
    return 0;
}

int CTM1082::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1082::OnMainMenuClick3() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

// Popup handlers pass 2 to itemStep and toolbar handlers pass 3, where menu handlers pass 1.
int CTM1082::OnPopCellClick1() {
    return tmkit::itemStep(GetPopCell(), 2);
}

int CTM1082::OnPopCellClick3() {
    return tmkit::itemStep(GetPopCell(), 2);
}

int CTM1082::OnTbGeneralClick1() {
    return tmkit::itemStep(GetTbGeneral(), 3);
}

int CTM1082::OnTbGeneralClick3() {
    return tmkit::itemStep(GetTbGeneral(), 3);
}

int CTM1082::OnDragEnd2() {
    // A release that is not near kDragEnd leaves the question on frame 2 for another try.
    if (tmkit::near(tmkit::cursor(2), kDragEnd))
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1082::GetMainMenu() {
    return tmkit::memberOnFrame<CTM1082, CMenu_PlixMain>({{1, &CTM1082::m_pMenu1}, {3, &CTM1082::m_pMenu3}});
}

CPopPlixCell* CTM1082::GetPopCell() {
    return tmkit::memberOnFrame<CTM1082, CPopPlixCell>(
        {{1, &CTM1082::m_pPopCell1}, {3, &CTM1082::m_pPopCell3}});
}

CTbPlixGeneral* CTM1082::GetTbGeneral() {
    return tmkit::memberOnFrame<CTM1082, CTbPlixGeneral>(
        {{1, &CTM1082::m_pTbGeneral1}, {3, &CTM1082::m_pTbGeneral3}});
}

REGISTER_TM(1082, CTM1082);

} // namespace q1082
