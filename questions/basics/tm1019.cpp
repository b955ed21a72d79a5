// Question 1019: close the workbook by the File menu, the window icon's menu, its close box or Ctrl+W.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"

namespace q1019 {

namespace {

constexpr tmkit::Rect kWindowIcon{11, 25, 29, 45};
constexpr tmkit::Rect kCloseBox{783, 797, 30, 42};
// These are the first and third arguments to menuCommandChosen when the window icon is clicked.
constexpr int kWorkbookMenu = 273;
constexpr int kClose = 32792;

} // namespace

class CTM1019 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
};

void CTM1019::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    // Only frame 1 gets a menu route, item 3 of menu 1.
    if (frame && n == 1)
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 1, 3, &OnMainMenuClick1);
}

void CTM1019::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // Each route passes its own argument. The menu's itemStep passes 1, the icon menu next(2), the
    // close box next(3) and Ctrl+W next(4).
    if (tmkit::onFrame(1) && vk == VK_W && tmkit::ctrlDown())
        tmkit::next(4);
}

int CTM1019::OnLButtonDown() {
    if (!tmkit::onFrame(1))
        return 0;
    const QPoint at = tmkit::cursor();
    // The else-if lets at most one branch run. The menu is closed afterwards in every case,
    // including clicks outside both areas.
    if (kWindowIcon.contains(at)) {
        if (tmkit::menuCommandChosen(kWorkbookMenu, at, kClose))
            tmkit::next(2);
    } else if (kCloseBox.contains(at)) {
        tmkit::next(3);
    }
    tmkit::close(GetMainMenu());
    return 0;
}

int CTM1019::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

CMenu_PlixMain* CTM1019::GetMainMenu() {
    return tmkit::member(&CTM1019::m_pMenu);
}

REGISTER_TM(1019, CTM1019);

} // namespace q1019
