// Question 1079: select rows by dragging over their headers, then hide them from the Format menu or the
// header popup.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"
#include "simui/popplix.h"

namespace q1079 {

namespace {

// The drag runs down the row headers from (1, 162) to about (35, 219). kRowHeaders covers x 2 to
// 34 and y 162 to 218, the band the drag selects.
constexpr QPoint kDragStart(1, 162);
constexpr QPoint kDragEnd(35, 219);
constexpr tmkit::Rect kRowHeaders{2, 34, 162, 218};

} // namespace

// Frame 1 selects rows by dragging. Frame 2 offers two routes, the Format submenu or the header
// popup.
class CTM1079 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnLButtonDown1();
    static int OnMainMenuClick2();
    static int OnPopFieldClick2();
    static int OnDragEnd1();
    static CMenu_PlixMain* GetMainMenu();
    static CPopPlixField* GetPopField();

    CTransWnd* m_pOverlay = nullptr;
    CMenu_PlixMain* m_pMenu = nullptr;
    CPopPlixField* m_pPopField = nullptr;
};

// On frame 1 the default left-button handler is replaced by the drag starter. The closing handler
// then applies on frame 2, where the menus exist.
void CTM1079::InitFrame(int n) {
    CFrame* frame =
        tmkit::beginFrame(this, n, {.rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        frame->m_pfnLButtonDown = &OnLButtonDown1;
    } else if (n == 2) {
        m_pMenu = tmkit::subMenuStep(frame, &GetMainMenu, "05_02", 3, &OnMainMenuClick2);

        m_pPopField = tmkit::popupStep(frame, &GetPopField, 10, &OnPopFieldClick2);
        // Popup item 9 is drawn with its ticked image, so the popup shows that entry as already
        // set.
        tmkit::showTicked(tmkit::popupItem(m_pPopField, 9), QStringLiteral("popup_plix\\btn_field_09"));
    }
}

// Right clicks count only on frame 2 and inside the selected row headers. A right click elsewhere
// opens nothing.
int CTM1079::OnRButtonDown() {
    if (tmkit::onFrame(2) && kRowHeaders.contains(tmkit::cursor()))
        tmkit::showPopupAtCursor(GetPopField());
    return 0;
}

// On frame 2 a left click closes both the submenu and the popup, so the user can switch between
// the two routes.
int CTM1079::OnLButtonDown() {
    if (tmkit::onFrame(2)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetPopField());
    }
    return 0;
}

// The static handler reaches the overlay field through tmkit::question, skipping the drag if that
// returns null.
int CTM1079::OnLButtonDown1() {
    if (CTM1079* q = tmkit::question<CTM1079>(); q && tmkit::onFrame(1))
        tmkit::startRangeDrag(q->m_pOverlay, tmkit::frameWindow(1), kDragStart, &OnDragEnd1);
    return 0;
}

int CTM1079::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

// The popup route passes 2 to itemStep, where the submenu route passes 1.
int CTM1079::OnPopFieldClick2() {
    return tmkit::itemStep(GetPopField(), 2);
}

// The drag counts only if its frame-1 end lands near kDragEnd, just past the bottom-right of
// kRowHeaders.
int CTM1079::OnDragEnd1() {
    if (tmkit::onFrame(1) && tmkit::near(tmkit::cursor(1), kDragEnd))
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1079::GetMainMenu() {
    return tmkit::member(&CTM1079::m_pMenu);
}

CPopPlixField* CTM1079::GetPopField() {
    return tmkit::member(&CTM1079::m_pPopField);
}

REGISTER_TM(1079, CTM1079);

} // namespace q1079
