// Question 1053: select the cells, open Format Cells, choose two settings and confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"
#include "simui/popplix.h"

namespace q1053 {

namespace {

// kCells is checked on frame 1, before any menu exists: the cells must be clicked first, and only
// then does frame 2 offer the menu, popup and Ctrl+1.
constexpr tmkit::Rect kCells{251, 343, 124, 144};
// Right clicks open the cell popup only inside this area and only on frame 2.
constexpr tmkit::Rect kCellArea{251, 342, 141, 503};
constexpr tmkit::Rect kCategory{222, 323, 223, 236};
constexpr tmkit::Rect kFormat{357, 555, 267, 278};

} // namespace

class CTM1053 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnMainMenuClick2();
    static int OnPopCellClick2();
    static int OnButtonClick5();
    static CMenu_PlixMain* GetMainMenu();
    static CPopPlixCell* GetPopCell();

    CMenu_PlixMain* m_pMenu = nullptr;
    CPopPlixCell* m_pPopCell = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

// Frame 2, not frame 1, builds the menu and popup because frame 1 is the cell click, and the
// callbacks carry the suffix 2 for that frame. Frames 1, 3 and 4 have no controls and advance only
// from OnLButtonDown.
void CTM1053::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 2) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 5, 1, &OnMainMenuClick2);
        m_pPopCell = tmkit::popupStep(frame, &GetPopCell, 9, &OnPopCellClick2);
    } else if (n == 5) {
        m_pBtnOK = tmkit::imageButton(frame, {434, 446}, QStringLiteral("ok"), &OnButtonClick5);
    }
}

void CTM1053::OnKeyDown(unsigned vk, unsigned, unsigned) {
    if (tmkit::onFrame(2) && vk == VK_1 && tmkit::ctrlDown())
        tmkit::next(3);
}

int CTM1053::OnRButtonDown() {
    if (tmkit::onFrame(2) && kCellArea.contains(tmkit::cursor()))
        tmkit::showPopupAtCursor(GetPopCell());
    return 0;
}

// Clicks are matched per frame: frame 1 needs kCells, frame 3 kCategory and frame 4 kFormat. On
// frame 2 a click closes the menu and popup instead, so frame 2 never advances from a plain click
// here.
int CTM1053::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    if (tmkit::onFrame(2)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetPopCell());
    } else if ((tmkit::onFrame(1) && kCells.contains(at)) || (tmkit::onFrame(3) && kCategory.contains(at)) ||
               (tmkit::onFrame(4) && kFormat.contains(at))) {
        tmkit::next(1);
    }
    return 0;
}

int CTM1053::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1053::OnPopCellClick2() {
    return tmkit::itemStep(GetPopCell(), 2);
}

int CTM1053::OnButtonClick5() {
    return tmkit::stepOn(5);
}

CMenu_PlixMain* CTM1053::GetMainMenu() {
    return tmkit::member(&CTM1053::m_pMenu);
}

CPopPlixCell* CTM1053::GetPopCell() {
    return tmkit::member(&CTM1053::m_pPopCell);
}

REGISTER_TM(1053, CTM1053);

} // namespace q1053
