// Question 1009: show or hide the task pane by the View menu, its close box or Ctrl+F1.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

namespace q1009 {

namespace {

// The close-box area of the task pane. It is tested against the cursor only on frame-1 left
// clicks.
constexpr tmkit::Rect kPaneCloseBox{782, 795, 128, 143};

} // namespace

class CTM1009 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
};

void CTM1009::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        m_pMenu = tmkit::menuBar(frame, &GetMainMenu, {&CMenu_PlixMain::CreateMenu03});
        // Item 4 of menu 03 is the menu route. Ctrl+F1 and the close box are handled in OnKeyDown
        // and OnLButtonDown.
        CButtonST* taskPane = tmkit::menuItem(m_pMenu, "03", 4);
        taskPane->m_pfnClick = &OnMainMenuClick1;
        tmkit::blink(frame, {taskPane, tmkit::menuTitle(m_pMenu, 3)});
    }
}

void CTM1009::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // F1 without Ctrl, or Ctrl+F1 on another frame, is ignored.
    if (tmkit::onFrame(1) && vk == VK_F1 && tmkit::ctrlDown())
        tmkit::next(3);
}

int CTM1009::OnLButtonDown() {
    if (!tmkit::onFrame(1))
        return 0;
    // A hit calls next(2), but the menu is still passed to close afterwards on every frame-1
    // click, hit or not.
    if (kPaneCloseBox.contains(tmkit::cursor()))
        tmkit::next(2);
    tmkit::close(GetMainMenu());
    return 0;
}

int CTM1009::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

CMenu_PlixMain* CTM1009::GetMainMenu() {
    return tmkit::member(&CTM1009::m_pMenu);
}

REGISTER_TM(1009, CTM1009);

} // namespace q1009
