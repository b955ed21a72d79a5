// Question 1123: click a cell, insert a comment by the Insert menu or the cell popup, type 优秀学生 and
// confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

namespace q1123 {

namespace {

constexpr std::uint32_t kEditStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE;
// kCell is the frame 1 click target. kPopupCell covers almost the same area and limits where a
// right click on frame 2 opens the popup.
constexpr tmkit::Rect kCell{106, 180, 276, 297};
constexpr tmkit::Rect kPopupCell{107, 180, 276, 295};

} // namespace

class CTM1123 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnMainMenuClick2();
    static int OnPopCellClick2();
    static int OnButtonClick3();
    static CMenu_PlixMain* GetMainMenu();
    static CPopPlixCell* GetPopCell();

    CMenu_PlixMain* m_pMenu = nullptr;
    CPopPlixCell* m_pPopCell = nullptr;
    CEditEx* m_pEditComment = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1123::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    // Frame 2 builds both routes at once, the main menu item and the cell popup item, each shown
    // with a ticked image, so either route can take the step.
    if (n == 2) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 4, 10, &OnMainMenuClick2);
        tmkit::showTicked(tmkit::dropDownItem(m_pMenu, 4, 10), QStringLiteral("menu_plixmain\\btn_04_10"));
        m_pPopCell = tmkit::popupStep(frame, &GetPopCell, 8, &OnPopCellClick2);
        tmkit::showTicked(tmkit::popupItem(m_pPopCell, 8), QStringLiteral("popup_plix\\btn_cell_08"));
    } else if (n == 3) {
        m_pEditComment = tmkit::edit(frame, rectLTRB(264, 246, 481, 383), QString(), kEditStyle);
        m_pBtnOK = tmkit::imageButton(frame, QPoint(515, 212), QStringLiteral("ok"), &OnButtonClick3);
    }
}

void CTM1123::OnKeyDown(unsigned, unsigned, unsigned) {}

// A right click outside kPopupCell, or on any frame but 2, shows no popup.
int CTM1123::OnRButtonDown() {
    if (tmkit::onFrame(2) && kPopupCell.contains(tmkit::cursor()))
        tmkit::showPopupAtCursor(GetPopCell());
    return 0;
}

// Frame 1 needs a click inside kCell. On frame 2 a left click calls close on both the menu and the
// popup.
int CTM1123::OnLButtonDown() {
    if (tmkit::onFrame(1)) {
        if (kCell.contains(tmkit::cursor()))
            tmkit::next(1);
    } else if (tmkit::onFrame(2)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetPopCell());
    }
    return 0;
}

int CTM1123::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

// The popup route passes 2 to itemStep, while the menu route passes 1.
int CTM1123::OnPopCellClick2() {
    return tmkit::itemStep(GetPopCell(), 2);
}

int CTM1123::OnButtonClick3() {
    // The comment text is read only when ok is pressed and must be exactly 优秀学生; an empty box or
    // extra text leaves the frame unchanged.
    const CTM1123* q = tmkit::question<CTM1123>();
    if (q && tmkit::text(q->m_pEditComment) == QStringLiteral("优秀学生"))
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1123::GetMainMenu() {
    return tmkit::member(&CTM1123::m_pMenu);
}

// Static accessor for the popup, used by the right-click handler and the left-click handler to
// show and close it.
CPopPlixCell* CTM1123::GetPopCell() {
    return tmkit::member(&CTM1123::m_pPopCell);
}

REGISTER_TM(1123, CTM1123);

} // namespace q1123
