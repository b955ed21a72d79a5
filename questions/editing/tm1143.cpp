// Question 1143: click a sheet tab, take items 2 and 3 of the Format menu's sheet sub-menu in turn, pick a
// row of the dialog and confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

namespace q1143 {

// Five frames run in order: a tab click on frame 1, then sub-menu 05_04 with item 2 on frame 2 and
// item 3 on frame 3. Frame 4 needs a list-row click and frame 5 the OK button.
class CTM1143 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick2();
    static int OnMainMenuClick3();
    static int OnButtonClick5();
    static CMenu_PlixMain* GetMainMenu();

    // There is one menu per frame because frames 2 and 3 each build their own sub-menu;
    // GetMainMenu picks by the current frame.
    CMenu_PlixMain* m_pMenu2 = nullptr;
    CMenu_PlixMain* m_pMenu3 = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

namespace {

// Tab area, x from 123 to 179 and y from 503 to 520: a click at (150, 510) on frame 1 moves on.
constexpr tmkit::Rect kTab{123, 179, 503, 520};
// Dialog list row, x from 257 to 540 and y from 240 to 254; it counts only on frame 4.
constexpr tmkit::Rect kListRow{257, 540, 240, 254};

} // namespace

void CTM1143::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    // Frames 1 and 4 build no controls; they are judged only by the click areas in OnLButtonDown.
    if (n == 2)
        m_pMenu2 = tmkit::subMenuStep(frame, &GetMainMenu, "05_04", 2, &OnMainMenuClick2);
    else if (n == 3)
        m_pMenu3 = tmkit::subMenuStep(frame, &GetMainMenu, "05_04", 3, &OnMainMenuClick3);
    else if (n == 5)
        m_pBtnOK = tmkit::imageButton(frame, {383, 356}, QStringLiteral("ok"), &OnButtonClick5);
}

void CTM1143::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1143::OnLButtonDown() {
    const QPoint p = tmkit::cursor();
    // Each area counts only on its own frame: a click at (300, 247) advances frame 4 but not frame
    // 1.
    if ((tmkit::onFrame(1) && kTab.contains(p)) || (tmkit::onFrame(4) && kListRow.contains(p)))
        tmkit::next(1);
    else
        tmkit::close(GetMainMenu()); // the menu bar of frame 2 or 3, none elsewhere
    return 0;
}

int CTM1143::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1143::OnMainMenuClick3() {
    // Reports the same step as OnMainMenuClick2, but on frame 3's menu, since GetMainMenu resolves
    // by frame.
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1143::OnButtonClick5() {
    // Reached only from the OK button that InitFrame builds on frame 5.
    return tmkit::stepOn(5);
}

CMenu_PlixMain* CTM1143::GetMainMenu() {
    // Frame 2 maps to m_pMenu2 and frame 3 to m_pMenu3.
    return tmkit::memberOnFrame<CTM1143, CMenu_PlixMain>({{2, &CTM1143::m_pMenu2}, {3, &CTM1143::m_pMenu3}});
}

REGISTER_TM(1143, CTM1143);

} // namespace q1143
