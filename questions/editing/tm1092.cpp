// Question 1092: cut a cell and paste it into another cell.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"
#include "simui/tbplix.h"

namespace q1092 {

namespace {

// Runs a four-frame cut-and-paste task. Frames 1 and 3 are plain cell clicks, while frames 2 and 4
// each get their own main menu, cell popup and general toolbar. The same static getters serve both
// component frames, so they use tmkit::memberOnFrame to map frame 2 to the *2 fields and frame 4
// to the *4 fields. The handlers for the two frames make identical itemStep calls; only the
// component each getter returns differs. Ctrl+X on frame 2 and Ctrl+V on frame 4 are keyboard
// paths alongside the menu, popup and toolbar.
constexpr tmkit::Rect kSourceCellClick{342, 422, 235, 256};
// Each click rect and its popup rect differ only in the last two bounds: 256 against 255 for the
// source, and 178–198 against 179–196 for the target.
constexpr tmkit::Rect kSourceCell{342, 422, 235, 255};
constexpr tmkit::Rect kTargetCellClick{251, 342, 178, 198};
constexpr tmkit::Rect kTargetCell{251, 342, 179, 196};

} // namespace

class CTM1092 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnMainMenuClick2();
    static int OnMainMenuClick4();
    static int OnPopCellClick2();
    static int OnPopCellClick4();
    static int OnTbGeneralClick2();
    static int OnTbGeneralClick4();
    static CMenu_PlixMain* GetMainMenu();
    static CPopPlixCell* GetPopCell();
    static CTbPlixGeneral* GetTbGeneral();

    // There is one set of component pointers per component frame, so building frame 4 does not
    // overwrite frame 2's pointers.
    CMenu_PlixMain* m_pMenu2 = nullptr;
    CPopPlixCell* m_pPopCell2 = nullptr;
    CTbPlixGeneral* m_pTbGeneral2 = nullptr;
    CMenu_PlixMain* m_pMenu4 = nullptr;
    CPopPlixCell* m_pPopCell4 = nullptr;
    CTbPlixGeneral* m_pTbGeneral4 = nullptr;
};

void CTM1092::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 2) {
        m_pMenu2 = tmkit::menuStep(frame, &GetMainMenu, 2, 3, &OnMainMenuClick2);
        m_pPopCell2 = tmkit::popupStep(frame, &GetPopCell, 1, &OnPopCellClick2);
        m_pTbGeneral2 = tmkit::toolbarStep(frame, &GetTbGeneral, 7, &OnTbGeneralClick2);
    } else if (n == 4) {
        m_pMenu4 = tmkit::menuStep(frame, &GetMainMenu, 2, 5, &OnMainMenuClick4);
        m_pPopCell4 = tmkit::popupStep(frame, &GetPopCell, 3, &OnPopCellClick4);
        m_pTbGeneral4 = tmkit::toolbarStep(frame, &GetTbGeneral, 9, &OnTbGeneralClick4);
    }
}

void CTM1092::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // Ctrl must be held for either shortcut; a bare X or V is ignored.
    if (!tmkit::ctrlDown())
        return;
    if ((tmkit::onFrame(2) && vk == VK_X) || (tmkit::onFrame(4) && vk == VK_V))
        tmkit::next(4);
}

int CTM1092::OnRButtonDown() {
    const QPoint at = tmkit::cursor();
    // The popup opens only over the cell the frame acts on: the source on frame 2 and the target
    // on frame 4.
    if ((tmkit::onFrame(2) && kSourceCell.contains(at)) || (tmkit::onFrame(4) && kTargetCell.contains(at)))
        tmkit::showPopupAtCursor(GetPopCell());
    return 0;
}

int CTM1092::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    if (tmkit::onFrame(1)) {
        if (kSourceCellClick.contains(at))
            tmkit::next(1);
    } else if (tmkit::onFrame(3)) {
        if (kTargetCellClick.contains(at))
            tmkit::next(1);
    } else {
        // The getters answer only on frames 2 and 4, the frames with components.
        tmkit::close(GetMainMenu());
        tmkit::close(GetTbGeneral());
        tmkit::close(GetPopCell());
    }
    return 0;
}

int CTM1092::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1092::OnMainMenuClick4() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

// Both popup handlers pass 3 and both toolbar handlers pass 2; the getter's frame lookup is what
// sends each call to its own frame's component.
int CTM1092::OnPopCellClick2() {
    return tmkit::itemStep(GetPopCell(), 3);
}

int CTM1092::OnPopCellClick4() {
    return tmkit::itemStep(GetPopCell(), 3);
}

int CTM1092::OnTbGeneralClick2() {
    return tmkit::itemStep(GetTbGeneral(), 2);
}

int CTM1092::OnTbGeneralClick4() {
    return tmkit::itemStep(GetTbGeneral(), 2);
}

CMenu_PlixMain* CTM1092::GetMainMenu() {
    return tmkit::memberOnFrame<CTM1092, CMenu_PlixMain>({{2, &CTM1092::m_pMenu2}, {4, &CTM1092::m_pMenu4}});
}

CPopPlixCell* CTM1092::GetPopCell() {
    return tmkit::memberOnFrame<CTM1092, CPopPlixCell>(
        {{2, &CTM1092::m_pPopCell2}, {4, &CTM1092::m_pPopCell4}});
}

CTbPlixGeneral* CTM1092::GetTbGeneral() {
    return tmkit::memberOnFrame<CTM1092, CTbPlixGeneral>(
        {{2, &CTM1092::m_pTbGeneral2}, {4, &CTM1092::m_pTbGeneral4}});
}

REGISTER_TM(1092, CTM1092);

} // namespace q1092
