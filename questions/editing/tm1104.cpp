// Question 1104: click a cell, drag the range to fill, then fill right by the Edit menu or Ctrl+R.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

namespace q1104 {

namespace {

// Cell bounds as left, right, top, bottom. The drag start (178,178) lies inside them, since 178
// falls within 107 to 180 and within 161 to 180.
constexpr tmkit::Rect kCell{107, 180, 161, 180};
// Drag points share a row, from x 178 to x 467, so the range extends to the right of the clicked
// cell.
constexpr QPoint kDragStart(178, 178);
constexpr QPoint kDragEnd(467, 179);

} // namespace

class CTM1104 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnLButtonDown2();
    static int OnMainMenuClick3();
    static int OnDragEnd2();
    static CMenu_PlixMain* GetMainMenu();

    CTransWnd* m_pOverlay2 = nullptr;
    CMenu_PlixMain* m_pMenu = nullptr;
};

void CTM1104::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 2) {
        // Overwrites the shared left-button handler, so a press on frame 2 starts the drag instead
        // of reaching OnLButtonDown.
        frame->m_pfnLButtonDown = &OnLButtonDown2;
    } else if (n == 3) {
        // Frame 3 builds the submenu whose item click is the menu route of the fill.
        m_pMenu = tmkit::subMenuStep(frame, &GetMainMenu, "02_07", 2, &OnMainMenuClick3);
    }
}

void CTM1104::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // Ctrl+R calls next(2), while the menu route goes through itemStep.
    if (tmkit::onFrame(3) && vk == VK_R && tmkit::ctrlDown())
        tmkit::next(2);
}

int CTM1104::OnLButtonDown() {
    if (tmkit::onFrame(1)) {
        if (kCell.contains(tmkit::cursor()))
            tmkit::next(1);
    } else if (tmkit::onFrame(3)) {
        // Any left click on frame 3 closes the menu.
        tmkit::close(GetMainMenu());
    }
    return 0;
}

int CTM1104::OnLButtonDown2() {
    if (CTM1104* q = tmkit::question<CTM1104>())
        tmkit::startRangeDrag(q->m_pOverlay2, tmkit::frameWindow(2), kDragStart, &OnDragEnd2);
    return 0;
}

int CTM1104::OnMainMenuClick3() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1104::OnDragEnd2() {
    // Only the release point is tested against kDragEnd.
    if (tmkit::near(tmkit::cursor(2), kDragEnd))
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1104::GetMainMenu() {
    return tmkit::member(&CTM1104::m_pMenu);
}

REGISTER_TM(1104, CTM1104);

} // namespace q1104
