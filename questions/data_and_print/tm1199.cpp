// Question 1199: select the chart, open item 08_01, choose two spots of the dialog and confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

namespace q1199 {

class CTM1199 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick2();
    static int OnButtonClick5();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

namespace {

// Click areas given as x-left, x-right, y-top, y-bottom and checked inline rather than through a
// spot list: kChart for frame 1, kSpot3 and kSpot4 for the dialog frames.
constexpr tmkit::Rect kChart{79, 542, 292, 481};
constexpr tmkit::Rect kSpot3{209, 365, 181, 198};
constexpr tmkit::Rect kSpot4{447, 515, 161, 224};

} // namespace

void CTM1199::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 2)
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 8, 1, &OnMainMenuClick2);
    else if (n == 5)
        m_pBtnOK = tmkit::imageButton(frame, {444, 462}, QStringLiteral("ok"), &OnButtonClick5);
}

void CTM1199::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1199::OnLButtonDown() {
    // The cursor is read once and tested against the area of the current frame. For example, (300,
    // 190) steps on frame 3, but on frame 4 it lies left of kSpot4's x 447 and does nothing.
    const QPoint at = tmkit::cursor();
    if ((tmkit::onFrame(1) && kChart.contains(at)) || (tmkit::onFrame(3) && kSpot3.contains(at)) ||
        (tmkit::onFrame(4) && kSpot4.contains(at)))
        tmkit::next(1);
    else if (tmkit::onFrame(2))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1199::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

// OK on frame 5 steps without any condition.
int CTM1199::OnButtonClick5() {
    return tmkit::stepOn(5);
}

CMenu_PlixMain* CTM1199::GetMainMenu() {
    return tmkit::member(&CTM1199::m_pMenu);
}

REGISTER_TM(1199, CTM1199);

} // namespace q1199
