// Question 1124: insert a comment by the Insert menu or the cell popup and replace the comment box's
// pre-filled text by 进步最快，请再接再厉.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

namespace q1124 {

namespace {

constexpr std::uint32_t kEditStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE;
// kPopupCell limits where a right click on frame 1 opens the cell popup.
constexpr tmkit::Rect kPopupCell{35, 107, 294, 316};

} // namespace

class CTM1124 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnPopCellClick1();
    static int OnButtonClick2();
    static CMenu_PlixMain* GetMainMenu();
    static CPopPlixCell* GetPopCell();

    CMenu_PlixMain* m_pMenu = nullptr;
    CPopPlixCell* m_pPopCell = nullptr;
    CEditEx* m_pEditComment = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1124::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    // Frame 1 holds both routes at once. Unlike question 1123 there is no cell click first, and no
    // ticked image is shown.
    if (n == 1) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 4, 10, &OnMainMenuClick1);
        m_pPopCell = tmkit::popupStep(frame, &GetPopCell, 8, &OnPopCellClick1);
    } else if (n == 2) {
        // The box starts out holding 班主任:, which OnButtonClick2 does not accept as part of the
        // answer.
        m_pEditComment =
            tmkit::edit(frame, rectLTRB(265, 246, 482, 383), QStringLiteral("班主任:"), kEditStyle);
        m_pBtnOK = tmkit::imageButton(frame, QPoint(515, 212), QStringLiteral("ok"), &OnButtonClick2);
    }
}

void CTM1124::OnKeyDown(unsigned, unsigned, unsigned) {}

// A right click opens the popup only on frame 1 and only inside kPopupCell.
int CTM1124::OnRButtonDown() {
    if (tmkit::onFrame(1) && kPopupCell.contains(tmkit::cursor()))
        tmkit::showPopupAtCursor(GetPopCell());
    return 0;
}

// A left click on frame 1 calls close on both the menu and the popup.
int CTM1124::OnLButtonDown() {
    if (tmkit::onFrame(1)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetPopCell());
    }
    return 0;
}

int CTM1124::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

// The popup route passes 2 to itemStep, while the menu route passes 1.
int CTM1124::OnPopCellClick1() {
    return tmkit::itemStep(GetPopCell(), 2);
}

// Only the bare text counts: the pre-filled name must be deleted first.
int CTM1124::OnButtonClick2() {
    const CTM1124* q = tmkit::question<CTM1124>();
    // The expected text uses a full-width comma, so 进步最快,请再接再厉 with an ASCII comma fails. So does
    // 班主任:进步最快，请再接再厉.
    if (q && tmkit::text(q->m_pEditComment) == QStringLiteral("进步最快，请再接再厉"))
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1124::GetMainMenu() {
    return tmkit::member(&CTM1124::m_pMenu);
}

// Static accessor for the popup, shared by the right-click and left-click handlers.
CPopPlixCell* CTM1124::GetPopCell() {
    return tmkit::member(&CTM1124::m_pPopCell);
}

REGISTER_TM(1124, CTM1124);

} // namespace q1124
