// Question 1052: open Format Cells, choose three settings on its font tab and confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"
#include "simui/popplix.h"

namespace q1052 {

namespace {

constexpr tmkit::Rect kCellArea{251, 540, 145, 162};
// Frames 3, 4 and 5 each take one left click in their own rectangle: kFontName on 3, kFontStyle on
// 4 and kFontSize on 5. A click inside kFontStyle while frame 3 is showing does not advance.
constexpr tmkit::Rect kFontName{224, 369, 220, 234};
constexpr tmkit::Rect kFontStyle{415, 505, 229, 242};
constexpr tmkit::Rect kFontSize{530, 563, 232, 244};

} // namespace

class CTM1052 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnPopCellClick1();
    static int OnButtonClick2();
    static int OnButtonClick6();
    static CMenu_PlixMain* GetMainMenu();
    static CPopPlixCell* GetPopCell();

    CMenu_PlixMain* m_pMenu = nullptr;
    CPopPlixCell* m_pPopCell = nullptr;
    CButtonST* m_pBtnFont = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

// Only frames 1, 2 and 6 build controls; on frames 3 to 5 each step is a plain click checked in
// OnLButtonDown. The getters are passed instead of the members because each member is assigned
// only from the call's return value, so it is still null while that call runs.
void CTM1052::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 5, 1, &OnMainMenuClick1);
        m_pPopCell = tmkit::popupStep(frame, &GetPopCell, 9, &OnPopCellClick1);
    } else if (n == 2) {
        m_pBtnFont = tmkit::imageButton(frame, {307, 132}, QStringLiteral("font"), &OnButtonClick2);
    } else if (n == 6) {
        m_pBtnOK = tmkit::imageButton(frame, {434, 446}, QStringLiteral("ok"), &OnButtonClick6);
    }
}

// Ctrl+1 counts only on frame 1, where the menu and popup routes are also built; on any other
// frame the key is ignored.
void CTM1052::OnKeyDown(unsigned vk, unsigned, unsigned) {
    if (tmkit::onFrame(1) && vk == VK_1 && tmkit::ctrlDown())
        tmkit::next(3);
}

int CTM1052::OnRButtonDown() {
    if (tmkit::onFrame(1) && kCellArea.contains(tmkit::cursor()))
        tmkit::showPopupAtCursor(GetPopCell());
    return 0;
}

int CTM1052::OnLButtonDown() {
    // The cursor is read once, so every rectangle in the chain below is tested against the same
    // point; the whole condition is evaluated before next(1), so one click advances at most once.
    const QPoint at = tmkit::cursor();
    // On frame 1 any left click closes both the main menu and the cell popup, and because of the
    // else no rectangle is tested on that frame.
    if (tmkit::onFrame(1)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetPopCell());
    } else if ((tmkit::onFrame(3) && kFontName.contains(at)) ||
               (tmkit::onFrame(4) && kFontStyle.contains(at)) ||
               (tmkit::onFrame(5) && kFontSize.contains(at))) {
        tmkit::next(1);
    }
    return 0;
}

int CTM1052::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1052::OnPopCellClick1() {
    return tmkit::itemStep(GetPopCell(), 2);
}

int CTM1052::OnButtonClick2() {
    return tmkit::stepOn(2);
}

int CTM1052::OnButtonClick6() {
    return tmkit::stepOn(6);
}

// The handlers are static, so they reach this question's menu through tmkit::member instead of
// this; GetPopCell works the same way.
CMenu_PlixMain* CTM1052::GetMainMenu() {
    return tmkit::member(&CTM1052::m_pMenu);
}

CPopPlixCell* CTM1052::GetPopCell() {
    return tmkit::member(&CTM1052::m_pPopCell);
}

REGISTER_TM(1052, CTM1052);

} // namespace q1052
