// Question 1069: open Format Cells, choose a colour on its patterns tab, confirm, then click the sheet.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"
#include "simui/popplix.h"

namespace q1069 {

namespace {

// Bounds read as left, right, top, bottom, not in rectLTRB's left, top, right, bottom order. Here
// x runs 35 to 108 and y runs 182 to 320, and the cell popup opens only for right clicks on frame
// 1 inside that box.
constexpr tmkit::Rect kCellArea{35, 108, 182, 320};
// Frame 3 builds no control, so this hit test on the colour cell is the only way past it.
constexpr tmkit::Rect kColour{285, 300, 312, 325};
constexpr tmkit::Rect kSheet{2, 582, 124, 505};

} // namespace

class CTM1069 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnPopCellClick1();
    static int OnButtonClick2();
    static int OnButtonClick4();
    static CMenu_PlixMain* GetMainMenu();
    static CPopPlixCell* GetPopCell();

    CMenu_PlixMain* m_pMenu = nullptr;
    CPopPlixCell* m_pPopCell = nullptr;
    CButtonST* m_pBtnTuan = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

// Frame 1 gives two routes to the dialog: the main menu and the cell popup. Frames 2 and 4 each
// get one button, and frames 3 and 5 are passed only by OnLButtonDown.
void CTM1069::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 5, 1, &OnMainMenuClick1);
        m_pPopCell = tmkit::popupStep(frame, &GetPopCell, 9, &OnPopCellClick1);
    } else if (n == 2) {
        m_pBtnTuan = tmkit::imageButton(frame, {403, 132}, QStringLiteral("tuan"), &OnButtonClick2);
    } else if (n == 4) {
        m_pBtnOK = tmkit::imageButton(frame, {434, 446}, QStringLiteral("ok"), &OnButtonClick4);
    }
}

// On frame 1, Ctrl+1 calls next with 3, where the mouse checks pass 1. Keys are ignored on every
// other frame.
void CTM1069::OnKeyDown(unsigned vk, unsigned, unsigned) {
    if (tmkit::onFrame(1) && vk == VK_1 && tmkit::ctrlDown())
        tmkit::next(3);
}

int CTM1069::OnRButtonDown() {
    if (tmkit::onFrame(1) && kCellArea.contains(tmkit::cursor()))
        tmkit::showPopupAtCursor(GetPopCell());
    return 0;
}

// On frame 1 a left click only dismisses the menu and the popup. The hit tests below apply to
// frames 3 and 5 only.
int CTM1069::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    if (tmkit::onFrame(1)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetPopCell());
    } else if ((tmkit::onFrame(3) && kColour.contains(at)) || (tmkit::onFrame(5) && kSheet.contains(at))) {
        tmkit::next(1);
    }
    return 0;
}

int CTM1069::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1069::OnPopCellClick1() {
    return tmkit::itemStep(GetPopCell(), 2);
}

int CTM1069::OnButtonClick2() {
    return tmkit::stepOn(2);
}

int CTM1069::OnButtonClick4() {
    return tmkit::stepOn(4);
}

// The handlers are static and have no this pointer, so each getter reads its field through
// tmkit::member with a member pointer.
CMenu_PlixMain* CTM1069::GetMainMenu() {
    return tmkit::member(&CTM1069::m_pMenu);
}

CPopPlixCell* CTM1069::GetPopCell() {
    return tmkit::member(&CTM1069::m_pPopCell);
}

REGISTER_TM(1069, CTM1069);

} // namespace q1069
