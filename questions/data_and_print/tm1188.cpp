// Question 1188: select rows by dragging, then click item 07_05_04 of the outline sub-menu.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"

namespace q1188 {

class CTM1188 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnLButtonDown1();
    static int OnMainMenuClick2();
    static int OnDragEnd1();
    static CMenu_PlixMain* GetMainMenu();

    // Passed to startRangeDrag when the drag on frame 1 starts.
    CTransWnd* m_pOverlay1 = nullptr;
    CMenu_PlixMain* m_pMenu = nullptr;
};

namespace {

constexpr QPoint kDragStart(51, 164);
constexpr QPoint kDragEnd(85, 242);

} // namespace

void CTM1188::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    // Frame 1 replaces the handler that beginFrame installed with the drag starter, so this must
    // come after that call.
    if (n == 1)
        frame->m_pfnLButtonDown = &OnLButtonDown1;
    else if (n == 2)
        m_pMenu = tmkit::subMenuStep(frame, &GetMainMenu, "07_05", 4, &OnMainMenuClick2);
}

void CTM1188::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1188::OnLButtonDown() {
    // Frame 1 never reaches this handler, so it only closes the menu on frame 2.
    if (tmkit::onFrame(2))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1188::OnLButtonDown1() {
    // The drag starts at kDragStart in frame 1's window. OnDragEnd1 runs when it finishes.
    if (CTM1188* q = tmkit::question<CTM1188>())
        tmkit::startRangeDrag(q->m_pOverlay1, tmkit::frameWindow(1), kDragStart, &OnDragEnd1);
    return 0;
}

int CTM1188::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1188::OnDragEnd1() {
    // The end point read from frame 1 is tested with tmkit::near, not with equality, against
    // kDragEnd.
    if (tmkit::near(tmkit::cursor(1), kDragEnd))
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1188::GetMainMenu() {
    return tmkit::member(&CTM1188::m_pMenu);
}

REGISTER_TM(1188, CTM1188);

} // namespace q1188
