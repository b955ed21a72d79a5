// Question 1023: clear a check box on a tab of the Options dialog.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"

namespace q1023 {

// Frame 1 is the main menu step, frame 2 holds the tab button, and frame 3 holds the check box and
// OK. The static handlers find the controls through tmkit::member.
class CTM1023 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnButtonClick2();
    static int OnButtonClick3();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CButtonST* m_pBtnTab = nullptr;
    CButtonST* m_pBtnOK = nullptr;
    CButtonEx* m_pCheck = nullptr;

    static bool OptionCleared();
};

namespace {

// Enter and the OK button both confirm through this descriptor, tied to frame 3 and OptionCleared.
constexpr tmkit::Dialog kOptions{.frame = 3, .holds = &CTM1023::OptionCleared};

} // namespace

void CTM1023::InitFrame(int n) {
    // If beginFrame gives null, this n builds nothing. The handlers are installed on every built
    // frame.
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 6, 2, &OnMainMenuClick1);
    } else if (n == 2) {
        m_pBtnTab = tmkit::imageButton(frame, {367, 166}, QStringLiteral("cgybc"), &OnButtonClick2);
    } else if (n == 3) {
        // The box starts checked, so OptionCleared only holds once the user has unticked it.
        m_pCheck = tmkit::checkBox(frame, rectLTRB(207, 233, 217, 243), BST_CHECKED);
        m_pBtnOK = tmkit::imageButton(frame, {456, 412}, QStringLiteral("ok"), &OnButtonClick3);
    }
}

bool CTM1023::OptionCleared() {
    // tmkit::cleared receives a null pointer while frame 3 is unbuilt.
    return tmkit::cleared(tmkit::member(&CTM1023::m_pCheck));
}

void CTM1023::OnKeyDown(unsigned vk, unsigned, unsigned) {
    tmkit::confirmByEnter(kOptions, vk);
}

int CTM1023::OnLButtonDown() {
    // On frame 1 a left click closes the main menu. Elsewhere it is ignored here.
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1023::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1023::OnButtonClick2() {
    // The tab click on frame 2 advances through tmkit::stepOn(2).
    return tmkit::stepOn(2);
}

int CTM1023::OnButtonClick3() {
    return tmkit::confirmByButton(kOptions);
}

CMenu_PlixMain* CTM1023::GetMainMenu() {
    return tmkit::member(&CTM1023::m_pMenu);
}

REGISTER_TM(1023, CTM1023);

} // namespace q1023
