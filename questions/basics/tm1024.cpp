// Question 1024: set an option in the Options dialog, or with the check box shown on the sheet.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"

namespace q1024 {

// There are two routes. One is the menu on frame 1 leading to the dialog on frame 2, where
// m_pCheck2 is ticked and confirmed. The other is ticking m_pCheck1, which sits on frame 1 next to
// the menu, and that leaves through tmkit::goTo.
class CTM1024 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnCheckClick1();
    static int OnButtonClick2();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CButtonEx* m_pCheck1 = nullptr;
    CButtonST* m_pBtnOK = nullptr;
    CButtonEx* m_pCheck2 = nullptr;

    static bool OptionSet();
};

namespace {

// The dialog lives on frame 2 here, since no tab step comes between the menu and the dialog.
constexpr tmkit::Dialog kOptions{.frame = 2, .holds = &CTM1024::OptionSet};

} // namespace

void CTM1024::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 6, 2, &OnMainMenuClick1);
        // The sheet check box starts unticked, and only its click handler can take the second
        // route.
        m_pCheck1 = tmkit::checkBox(frame, rectLTRB(617, 502, 627, 512), BST_UNCHECKED, &OnCheckClick1);
    } else if (n == 2) {
        // The dialog's box also starts unticked. OptionSet wants it ticked.
        m_pCheck2 = tmkit::checkBox(frame, rectLTRB(207, 214, 217, 224), BST_UNCHECKED);
        m_pBtnOK = tmkit::imageButton(frame, {456, 412}, QStringLiteral("ok"), &OnButtonClick2);
    }
}

bool CTM1024::OptionSet() {
    // This holds only for m_pCheck2. Ticking the sheet box is judged separately in OnCheckClick1.
    return tmkit::checked(tmkit::member(&CTM1024::m_pCheck2));
}

void CTM1024::OnKeyDown(unsigned vk, unsigned, unsigned) {
    tmkit::confirmByEnter(kOptions, vk);
}

int CTM1024::OnLButtonDown() {
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1024::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1024::OnCheckClick1() {
    // The check box lives on frame 1's window only, so its state alone decides.
    if (tmkit::checked(tmkit::member(&CTM1024::m_pCheck1)))
        tmkit::goTo(2, 3);
    return 0;
}

int CTM1024::OnButtonClick2() {
    // The OK button confirms with the same descriptor as Enter, so both need OptionSet.
    return tmkit::confirmByButton(kOptions);
}

CMenu_PlixMain* CTM1024::GetMainMenu() {
    return tmkit::member(&CTM1024::m_pMenu);
}

REGISTER_TM(1024, CTM1024);

} // namespace q1024
