// Question 1235: page setup, sheet tab: click three places of the tab in turn, confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

namespace q1235 {

namespace {

// The box for frame 3.
constexpr tmkit::Rect kFirst{491, 506, 240, 257};
// The box for frame 4.
constexpr tmkit::Rect kSecond{34, 113, 124, 142};
// The box for frame 5.
constexpr tmkit::Rect kThird{615, 630, 132, 150};

} // namespace

class CTM1235 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnButtonClick2();
    static int OnButtonClick6();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CButtonST* m_pBtnGzb = nullptr;
    // Built on frame 6, whose OK moves on without any check.
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1235::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1)
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 1, 6, &OnMainMenuClick1);
    else if (n == 2)
        m_pBtnGzb = tmkit::imageButton(frame, {340, 140}, QStringLiteral("gzb"), &OnButtonClick2);
    else if (n == 6)
        m_pBtnOK = tmkit::imageButton(frame, {466, 436}, QStringLiteral("ok"), &OnButtonClick6);
}

void CTM1235::OnKeyDown(unsigned, unsigned, unsigned) {}

// Each of frames 3, 4 and 5 accepts only its own box. For example, a click inside kSecond while
// still on frame 3 does not move on.
int CTM1235::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    else if ((tmkit::onFrame(3) && kFirst.contains(at)) || (tmkit::onFrame(4) && kSecond.contains(at)) ||
             (tmkit::onFrame(5) && kThird.contains(at)))
        tmkit::next(1);
    return 0;
}

int CTM1235::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1235::OnButtonClick2() {
    // Frame 2's image button passes 2 to tmkit::stepOn.
    return tmkit::stepOn(2);
}

int CTM1235::OnButtonClick6() {
    return tmkit::stepOn(6);
}

CMenu_PlixMain* CTM1235::GetMainMenu() {
    return tmkit::member(&CTM1235::m_pMenu);
}

REGISTER_TM(1235, CTM1235);

} // namespace q1235
