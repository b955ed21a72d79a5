// Question 1252: click a cell, insert a page break, click a row beside the cell's column, then take the
// ticked page-break item of the Insert menu.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"

namespace q1252 {

namespace {

// Tested on frame 1. The row rectangles below meet its first pair at 322 and 396.
constexpr tmkit::Rect kCell{322, 396, 144, 164};
// kRowLeft spans 35 to 322 and kRowRight spans 396 to 783. A frame-3 click in the band between 322
// and 396, the cell's own column, matches neither and does not advance.
constexpr tmkit::Rect kRowLeft{35, 322, 295, 315};
constexpr tmkit::Rect kRowRight{396, 783, 295, 315};

} // namespace

class CTM1252 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick2();
    static int OnMainMenuClick4();
    static CMenu_PlixMain* GetMainMenu();

    // Frames 2 and 4 both use item 4, 7 but keep separate pointers, so GetMainMenu hands each
    // frame its own menu.
    CMenu_PlixMain* m_pMenu2 = nullptr;
    CMenu_PlixMain* m_pMenu4 = nullptr;
};

void CTM1252::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 2) {
        m_pMenu2 = tmkit::menuStep(frame, &GetMainMenu, 4, 7, &OnMainMenuClick2);
    } else if (n == 4) {
        m_pMenu4 = tmkit::menuStep(frame, &GetMainMenu, 4, 7, &OnMainMenuClick4);
        tmkit::showTicked(tmkit::dropDownItem(m_pMenu4, 4, 7), QStringLiteral("menu_plixmain\\btn_04_07"));
    }
}

void CTM1252::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1252::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    // A wrong click on frame 1 or 3 is not penalised; it goes to the close branch and the step
    // stays open.
    if ((tmkit::onFrame(1) && kCell.contains(at)) ||
        (tmkit::onFrame(3) && (kRowLeft.contains(at) || kRowRight.contains(at))))
        tmkit::next(1);
    else
        tmkit::close(GetMainMenu()); // the getter answers only on frames 2 and 4
    return 0;
}

int CTM1252::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1252::OnMainMenuClick4() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

CMenu_PlixMain* CTM1252::GetMainMenu() {
    return tmkit::memberOnFrame<CTM1252, CMenu_PlixMain>({{2, &CTM1252::m_pMenu2}, {4, &CTM1252::m_pMenu4}});
}

REGISTER_TM(1252, CTM1252);

} // namespace q1252
