// Question 1086: select rows by dragging over their headers, then insert rows by the Insert menu or the
// header popup.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

namespace q1086 {

namespace {

// The drag is anchored at kDragStart (1, 162) and must end near kDragEnd (35, 214). kRowHeaders
// runs 2 to 36 and 160 to 216, one or two away from those points in each value, and is tested only
// for right clicks on frame 2.
constexpr QPoint kDragStart(1, 162);
constexpr QPoint kDragEnd(35, 214);
constexpr tmkit::Rect kRowHeaders{2, 36, 160, 216};

} // namespace

class CTM1086 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnLButtonDown1();
    static int OnMainMenuClick2();
    static int OnPopFieldClick2();
    static int OnDragEnd1();
    static CMenu_PlixMain* GetMainMenu();
    static CPopPlixField* GetPopField();

    // m_pOverlay1 belongs to the frame-1 drag; m_pMenu and m_pPopField belong to frame 2.
    CTransWnd* m_pOverlay1 = nullptr;
    CMenu_PlixMain* m_pMenu = nullptr;
    CPopPlixField* m_pPopField = nullptr;
};

void CTM1086::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        // Assigned after beginFrame, so on frame 1 the left click starts the drag instead of
        // reaching OnLButtonDown.
        frame->m_pfnLButtonDown = &OnLButtonDown1;
    } else if (n == 2) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 4, 2, &OnMainMenuClick2);
        // There are two routes: menu item 4, 2, or popup item 5 after a right click inside
        // kRowHeaders.
        m_pPopField = tmkit::popupStep(frame, &GetPopField, 5, &OnPopFieldClick2);
        // Row height shows ticked, as the popup of selected rows does; it is not a step here.
        tmkit::showTicked(tmkit::popupItem(m_pPopField, 9), QStringLiteral("popup_plix\\btn_field_09"));
    }
}

void CTM1086::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1086::OnRButtonDown() {
    if (tmkit::onFrame(2) && kRowHeaders.contains(tmkit::cursor()))
        tmkit::showPopupAtCursor(GetPopField());
    return 0;
}

int CTM1086::OnLButtonDown() {
    // Only frame 2 has components to close; the frame-1 left button is routed to OnLButtonDown1.
    if (tmkit::onFrame(2)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetPopField());
    }
    return 0;
}

int CTM1086::OnLButtonDown1() {
    if (CTM1086* q = tmkit::question<CTM1086>())
        tmkit::startRangeDrag(q->m_pOverlay1, tmkit::frameWindow(1), kDragStart, &OnDragEnd1);
    return 0;
}

int CTM1086::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1086::OnPopFieldClick2() {
    return tmkit::itemStep(GetPopField(), 2);
}

int CTM1086::OnDragEnd1() {
    // A release that is not near kDragEnd leaves the question on frame 1 for another drag.
    if (tmkit::near(tmkit::cursor(1), kDragEnd))
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1086::GetMainMenu() {
    return tmkit::member(&CTM1086::m_pMenu);
}

CPopPlixField* CTM1086::GetPopField() {
    return tmkit::member(&CTM1086::m_pPopField);
}

REGISTER_TM(1086, CTM1086);

} // namespace q1086
