// Question 1195: open the subtotal dialog from the data menu, click three places of the dialog, confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"

namespace q1195 {

namespace {

// Three dialog spots, one each for frames 2 to 4, as x-left, x-right, y-top, y-bottom. Frames 2
// and 3 share x 278 to 289 and lie just apart in y: 305 to 319 for frame 2 and 293 to 303 for
// frame 3.
constexpr tmkit::Spot kSpots[] = {
    {2, {278, 289, 305, 319}},
    {3, {278, 289, 293, 303}},
    {4, {275, 287, 348, 361}},
};

} // namespace

class CTM1195 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnButtonClick5();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1195::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    // Frame 1 gets the menu and frame 5 gets the OK button. Frames 2 to 4 have no controls and
    // rely on kSpots.
    if (n == 1)
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 7, 3, &OnMainMenuClick1);
    else if (n == 5)
        m_pBtnOK = tmkit::imageButton(frame, {373, 406}, QStringLiteral("ok"), &OnButtonClick5);
}

void CTM1195::OnKeyDown(unsigned, unsigned, unsigned) {}

// Frame 1 closes the menu on a stray click. Every other frame goes to spotStep, and kSpots holds
// targets only for frames 2 to 4.
int CTM1195::OnLButtonDown() {
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    else
        tmkit::spotStep(kSpots);
    return 0;
}

int CTM1195::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

// OK on frame 5 steps with no condition.
int CTM1195::OnButtonClick5() {
    return tmkit::stepOn(5);
}

CMenu_PlixMain* CTM1195::GetMainMenu() {
    return tmkit::member(&CTM1195::m_pMenu);
}

REGISTER_TM(1195, CTM1195);

} // namespace q1195
