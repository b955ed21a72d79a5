// Question 1026: make a setting in the Options dialog and confirm it, then open the dialog again and clear
// a check box.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"

namespace q1026 {

namespace {

// On frame 2 a left click inside this area is the step onward.
constexpr tmkit::Rect kTab{295, 392, 297, 319};
// On frame 3 a left click inside this area is the step onward.
constexpr tmkit::Rect kSetting{297, 312, 375, 389};

} // namespace

// The task runs in two passes. Frames 1 to 4 are the menu, a tab click, a setting click and the
// first dialog's OK. Frames 5 and 6 are the menu again and the second dialog with its check box.
// Frames 2 and 3 build no controls and are judged by cursor position in OnLButtonDown.
class CTM1026 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnButtonClick4();
    static int OnMainMenuClick5();
    static int OnButtonClick6();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu1 = nullptr;
    CButtonST* m_pBtnOK4 = nullptr;
    CMenu_PlixMain* m_pMenu5 = nullptr;
    CButtonST* m_pBtnOK6 = nullptr;
    CButtonEx* m_pCheck = nullptr;

    static bool OptionCleared();
};

namespace {

// The first pass's dialog is confirmed whatever it shows, the second with its check box clear.
constexpr tmkit::Dialog kOptions4{.frame = 4};
// Only the second pass has a condition, since OptionCleared reads m_pCheck, which is built on
// frame 6.
constexpr tmkit::Dialog kOptions6{.frame = 6, .holds = &CTM1026::OptionCleared};

} // namespace

void CTM1026::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    // Only frames 1, 4, 5 and 6 get controls. Frames 2 and 3 rely on the click areas, and any
    // other n builds nothing.
    switch (n) {
    case 1:
        m_pMenu1 = tmkit::menuStep(frame, &GetMainMenu, 6, 2, &OnMainMenuClick1);
        break;
    case 4:
        m_pBtnOK4 = tmkit::imageButton(frame, {456, 412}, QStringLiteral("ok"), &OnButtonClick4);
        break;
    case 5:
        m_pMenu5 = tmkit::menuStep(frame, &GetMainMenu, 6, 2, &OnMainMenuClick5);
        break;
    case 6:
        // The box starts ticked, so the second pass is about clearing it.
        m_pCheck = tmkit::checkBox(frame, rectLTRB(207, 280, 217, 290), BST_CHECKED);
        m_pBtnOK6 = tmkit::imageButton(frame, {456, 412}, QStringLiteral("ok"), &OnButtonClick6);
        break;
    default:
        break;
    }
}

bool CTM1026::OptionCleared() {
    return tmkit::cleared(tmkit::member(&CTM1026::m_pCheck));
}

void CTM1026::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // Frame 4 also asks the key state of Enter, which holds during Enter's own key-down.
    if (tmkit::onFrame(4) && !tmkit::keyDown(VK_RETURN))
        return;
    // The || tries kOptions6 only when the first call returns false, so one Enter cannot confirm
    // both passes.
    tmkit::confirmByEnter(kOptions4, vk) || tmkit::confirmByEnter(kOptions6, vk);
}

int CTM1026::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    // Clicks outside the area, or on other frames, do not advance.
    if ((tmkit::onFrame(2) && kTab.contains(at)) || (tmkit::onFrame(3) && kSetting.contains(at)))
        tmkit::next(1);
    // The menu is closed on every left click, after any advance, whichever frame is showing.
    tmkit::close(GetMainMenu());
    return 0;
}

int CTM1026::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1026::OnButtonClick4() {
    return tmkit::confirmByButton(kOptions4);
}

int CTM1026::OnMainMenuClick5() {
    // The second menu pass picks the same item as the first, but through the menu GetMainMenu
    // returns for frame 5.
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1026::OnButtonClick6() {
    return tmkit::confirmByButton(kOptions6);
}

CMenu_PlixMain* CTM1026::GetMainMenu() {
    // The lookup follows the current frame: m_pMenu1 on frame 1 and m_pMenu5 on frame 5, so one
    // getter serves both menu steps.
    return tmkit::memberOnFrame<CTM1026, CMenu_PlixMain>({{1, &CTM1026::m_pMenu1}, {5, &CTM1026::m_pMenu5}});
}

REGISTER_TM(1026, CTM1026);

} // namespace q1026
