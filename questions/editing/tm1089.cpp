// Question 1089: clear the contents of cells by the Edit menu, the cell popup or Delete.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

namespace q1089 {

namespace {

// Scores a one-frame cell-clearing task with three paths, all on frame 1: the submenu item built
// by subMenuStep, the cell popup, and the Delete key. A right click inside kCells opens the popup
// at the cursor, and a left click closes both the menu and the popup. Item clicks on the menu and
// popup go through tmkit::itemStep on whatever the getters read from the current question's
// fields.
constexpr tmkit::Rect kCells{35, 540, 351, 391};

} // namespace

class CTM1089 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnPopCellClick1();
    static CMenu_PlixMain* GetMainMenu();
    static CPopPlixCell* GetPopCell();

    CMenu_PlixMain* m_pMenu = nullptr;
    CPopPlixCell* m_pPopCell = nullptr;
};

void CTM1089::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame || n != 1)
        return;
    m_pMenu = tmkit::subMenuStep(frame, &GetMainMenu, "02_08", 3, &OnMainMenuClick1);
    m_pPopCell = tmkit::popupStep(frame, &GetPopCell, 7, &OnPopCellClick1);
}

void CTM1089::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // Delete must be both the key in the message and down according to tmkit::keyDown, and only on
    // frame 1.
    if (tmkit::onFrame(1) && vk == VK_DELETE && tmkit::keyDown(VK_DELETE))
        tmkit::next(3);
}

int CTM1089::OnRButtonDown() {
    if (tmkit::onFrame(1) && kCells.contains(tmkit::cursor()))
        tmkit::showPopupAtCursor(GetPopCell());
    return 0;
}

int CTM1089::OnLButtonDown() {
    if (tmkit::onFrame(1)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetPopCell());
    }
    return 0;
}

int CTM1089::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1089::OnPopCellClick1() {
    return tmkit::itemStep(GetPopCell(), 2);
}

CMenu_PlixMain* CTM1089::GetMainMenu() {
    return tmkit::member(&CTM1089::m_pMenu);
}

CPopPlixCell* CTM1089::GetPopCell() {
    return tmkit::member(&CTM1089::m_pPopCell);
}

REGISTER_TM(1089, CTM1089);

} // namespace q1089
