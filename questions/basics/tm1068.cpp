// Question 1068: open Format Cells, choose five settings on its patterns tab, confirm, then click the sheet.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"
#include "simui/popplix.h"

namespace q1068 {

namespace {

// Right clicks show the cell popup only inside this area on frame 1.
constexpr tmkit::Rect kCellArea{106, 506, 182, 320};
// The clicks in the dialog on frames 3 to 7, in order.
constexpr tmkit::Rect kDialogClicks[5] = {{320, 335, 312, 324},
                                          {468, 572, 225, 247},
                                          {542, 564, 316, 339},
                                          {469, 572, 257, 279},
                                          {474, 485, 337, 349}};
// This is tested only on frame 9, after the OK button on frame 8.
constexpr tmkit::Rect kSheet{2, 582, 125, 505};

} // namespace

class CTM1068 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnPopCellClick1();
    static int OnButtonClick2();
    static int OnButtonClick8();
    static CMenu_PlixMain* GetMainMenu();
    static CPopPlixCell* GetPopCell();

    CMenu_PlixMain* m_pMenu = nullptr;
    CPopPlixCell* m_pPopCell = nullptr;
    CButtonST* m_pBtnTuan = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

// Controls exist only on frames 1, 2 and 8; frames 3 to 7 and 9 are plain clicks checked in
// OnLButtonDown.
void CTM1068::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 5, 1, &OnMainMenuClick1);
        m_pPopCell = tmkit::popupStep(frame, &GetPopCell, 9, &OnPopCellClick1);
    } else if (n == 2) {
        m_pBtnTuan = tmkit::imageButton(frame, {403, 132}, QStringLiteral("tuan"), &OnButtonClick2);
    } else if (n == 8) {
        m_pBtnOK = tmkit::imageButton(frame, {434, 446}, QStringLiteral("ok"), &OnButtonClick8);
    }
}

void CTM1068::OnKeyDown(unsigned vk, unsigned, unsigned) {
    if (tmkit::onFrame(1) && vk == VK_1 && tmkit::ctrlDown())
        tmkit::next(3);
}

int CTM1068::OnRButtonDown() {
    if (tmkit::onFrame(1) && kCellArea.contains(tmkit::cursor()))
        tmkit::showPopupAtCursor(GetPopCell());
    return 0;
}

int CTM1068::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    if (tmkit::onFrame(1)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetPopCell());
        // Returning here keeps a frame 1 click from reaching the rectangle tests below.
        return 0;
    }
    // Frame n uses kDialogClicks[n - 3], so frame 3 takes index 0 and frame 7 takes index 4. The
    // loop bounds must stay matched to the array's five entries, or the index runs past its end.
    for (int n = 3; n <= 7; ++n)
        if (tmkit::onFrame(n) && kDialogClicks[n - 3].contains(at)) {
            tmkit::next(1);
            // Stopping at the first match means one click calls next(1) at most once, even if
            // onFrame reports the new frame while the loop is still running.
            return 0;
        }
    // This is reached only when no dialog rectangle matched the click.
    if (tmkit::onFrame(9) && kSheet.contains(at))
        tmkit::next(1);
    return 0;
}

int CTM1068::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1068::OnPopCellClick1() {
    return tmkit::itemStep(GetPopCell(), 2);
}

int CTM1068::OnButtonClick2() {
    return tmkit::stepOn(2);
}

int CTM1068::OnButtonClick8() {
    return tmkit::stepOn(8);
}

CMenu_PlixMain* CTM1068::GetMainMenu() {
    return tmkit::member(&CTM1068::m_pMenu);
}

CPopPlixCell* CTM1068::GetPopCell() {
    return tmkit::member(&CTM1068::m_pPopCell);
}

REGISTER_TM(1068, CTM1068);

} // namespace q1068
