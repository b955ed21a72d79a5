// Question 1058: open Format Cells from the menu, choose three settings on its patterns tab and confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"

namespace q1058 {

namespace {

// Three single clicks on the patterns tab, one per frame: kColour on 3, kPatternList on 4 and
// kPattern on 5. A click in a rectangle meant for another frame is ignored.
constexpr tmkit::Rect kColour{231, 245, 276, 289};
constexpr tmkit::Rect kPatternList{469, 572, 226, 247};
constexpr tmkit::Rect kPattern{496, 517, 297, 318};

} // namespace

class CTM1058 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnButtonClick2();
    static int OnButtonClick6();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CButtonST* m_pBtnTuan = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

// Only left clicks are hooked, with no cell popup, right click or Ctrl+1, so the main menu is the
// only control frame 1 offers.
void CTM1058::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1)
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 5, 1, &OnMainMenuClick1);
    else if (n == 2)
        m_pBtnTuan = tmkit::imageButton(frame, {403, 132}, QStringLiteral("tuan"), &OnButtonClick2);
    else if (n == 6)
        m_pBtnOK = tmkit::imageButton(frame, {434, 446}, QStringLiteral("ok"), &OnButtonClick6);
}

// The cursor is read once for the whole chain, and the chain is evaluated in full before next(1),
// so a click advances at most one frame.
int CTM1058::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    // On frame 1 any left click closes the main menu; the rectangles are tested only on later
    // frames.
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    else if ((tmkit::onFrame(3) && kColour.contains(at)) ||
             (tmkit::onFrame(4) && kPatternList.contains(at)) || (tmkit::onFrame(5) && kPattern.contains(at)))
        tmkit::next(1);
    return 0;
}

int CTM1058::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1058::OnButtonClick2() {
    return tmkit::stepOn(2);
}

int CTM1058::OnButtonClick6() {
    return tmkit::stepOn(6);
}

CMenu_PlixMain* CTM1058::GetMainMenu() {
    return tmkit::member(&CTM1058::m_pMenu);
}

REGISTER_TM(1058, CTM1058);

} // namespace q1058
