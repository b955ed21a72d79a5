// Question 1025: clear a check box in the Options dialog.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"

namespace q1025 {

// The menu on frame 1 opens the dialog straight onto frame 2, which holds the pre-ticked check box
// and OK. The static handlers reach them via tmkit::member.
class CTM1025 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnButtonClick2();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CButtonST* m_pBtnOK = nullptr;
    CButtonEx* m_pCheck = nullptr;

    static bool OptionCleared();
};

namespace {

// Enter and OK share this descriptor: frame 2 and OptionCleared.
constexpr tmkit::Dialog kOptions{.frame = 2, .holds = &CTM1025::OptionCleared};

} // namespace

void CTM1025::InitFrame(int n) {
    // A null frame builds nothing. Every built frame gets both handlers.
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 6, 2, &OnMainMenuClick1);
    } else if (n == 2) {
        // The box starts ticked, so the user must clear it before confirming.
        m_pCheck = tmkit::checkBox(frame, rectLTRB(479, 262, 489, 272), BST_CHECKED);
        m_pBtnOK = tmkit::imageButton(frame, {456, 412}, QStringLiteral("ok"), &OnButtonClick2);
    }
}

bool CTM1025::OptionCleared() {
    // With m_pCheck still null before frame 2, tmkit::cleared gets a null pointer.
    return tmkit::cleared(tmkit::member(&CTM1025::m_pCheck));
}

void CTM1025::OnKeyDown(unsigned vk, unsigned, unsigned) {
    tmkit::confirmByEnter(kOptions, vk);
}

int CTM1025::OnLButtonDown() {
    // On frame 1 a stray left click closes the main menu.
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1025::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1025::OnButtonClick2() {
    // This is the OK route, which checks the same condition as Enter.
    return tmkit::confirmByButton(kOptions);
}

CMenu_PlixMain* CTM1025::GetMainMenu() {
    return tmkit::member(&CTM1025::m_pMenu);
}

REGISTER_TM(1025, CTM1025);

} // namespace q1025
