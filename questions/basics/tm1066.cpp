// Question 1066: open Format Cells, choose three border settings and the outline, confirm, then click the
// sheet.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"
#include "simui/popplix.h"

namespace q1066 {

namespace {

// Right clicks show the cell popup only inside this area on frame 1.
constexpr tmkit::Rect kCellArea{36, 506, 144, 325};
// kLineStyle, kColourList and kColour are the border clicks for frames 2, 3 and 4. kSheet is the
// click on frame 7, after OK on frame 6.
constexpr tmkit::Rect kLineStyle{532, 570, 274, 285};
constexpr tmkit::Rect kColourList{486, 572, 327, 348};
constexpr tmkit::Rect kColour{489, 502, 403, 418};
constexpr tmkit::Rect kSheet{2, 583, 124, 504};

} // namespace

class CTM1066 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnPopCellClick1();
    static int OnButtonClick5();
    static int OnButtonClick6();
    static CMenu_PlixMain* GetMainMenu();
    static CPopPlixCell* GetPopCell();

    CMenu_PlixMain* m_pMenu = nullptr;
    CPopPlixCell* m_pPopCell = nullptr;
    CButtonST* m_pBtnWbk = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

// Frames 1, 5 and 6 build controls; frames 2 to 4 and 7 have none and move on only through
// OnLButtonDown. The wbk button on frame 5 and OK on frame 6 each pass their own frame number to
// stepOn.
void CTM1066::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 5, 1, &OnMainMenuClick1);
        m_pPopCell = tmkit::popupStep(frame, &GetPopCell, 9, &OnPopCellClick1);
    } else if (n == 5) {
        m_pBtnWbk = tmkit::imageButton(frame, {332, 174}, QStringLiteral("wbk"), &OnButtonClick5);
    } else if (n == 6) {
        m_pBtnOK = tmkit::imageButton(frame, {434, 446}, QStringLiteral("ok"), &OnButtonClick6);
    }
}

void CTM1066::OnKeyDown(unsigned vk, unsigned, unsigned) {
    if (tmkit::onFrame(1) && vk == VK_1 && tmkit::ctrlDown())
        tmkit::next(3);
}

int CTM1066::OnRButtonDown() {
    if (tmkit::onFrame(1) && kCellArea.contains(tmkit::cursor()))
        tmkit::showPopupAtCursor(GetPopCell());
    return 0;
}

int CTM1066::OnLButtonDown() {
    // One point is used for the whole chain, which is evaluated before next(1), so a single click
    // advances at most one frame. A click in kSheet on frame 2 does nothing, because kSheet is
    // tested only on frame 7.
    const QPoint at = tmkit::cursor();
    // On frame 1 any left click closes the menu and popup, and the else keeps the rectangles from
    // being tested there.
    if (tmkit::onFrame(1)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetPopCell());
    } else if ((tmkit::onFrame(2) && kLineStyle.contains(at)) ||
               (tmkit::onFrame(3) && kColourList.contains(at)) ||
               (tmkit::onFrame(4) && kColour.contains(at)) || (tmkit::onFrame(7) && kSheet.contains(at))) {
        tmkit::next(1);
    }
    return 0;
}

int CTM1066::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1066::OnPopCellClick1() {
    return tmkit::itemStep(GetPopCell(), 2);
}

int CTM1066::OnButtonClick5() {
    return tmkit::stepOn(5);
}

int CTM1066::OnButtonClick6() {
    return tmkit::stepOn(6);
}

CMenu_PlixMain* CTM1066::GetMainMenu() {
    return tmkit::member(&CTM1066::m_pMenu);
}

CPopPlixCell* CTM1066::GetPopCell() {
    return tmkit::member(&CTM1066::m_pPopCell);
}

REGISTER_TM(1066, CTM1066);

} // namespace q1066
