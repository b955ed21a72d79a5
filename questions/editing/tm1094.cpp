// Question 1094: select three rows by their headers, open the row-height dialog and type the new height.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"

namespace q1094 {

namespace {

// Runs a five-frame row-height task. Frames 1 to 3 select three row headers, the second and third
// with Ctrl held; frame 4 offers the main menu and field popup; and frame 5 is the height dialog.
// Frame 4 is built by hand: menuBar creates two menus, the height item and popup item 9 are wired
// to their click handlers, and four controls are set to blink. The static handlers reach the menu,
// popup and edit box through tmkit::member, so each works only after InitFrame has built its
// frame.
constexpr tmkit::Rect kFirstRow{1, 36, 162, 181};
constexpr tmkit::Rect kSecondRow{1, 36, 200, 220};
constexpr tmkit::Rect kThirdRow{1, 36, 238, 258};
// The selected rows, across the sheet, where the header popup opens.
constexpr tmkit::Rect kSelectedRows[3] = {{1, 582, 162, 181}, {1, 582, 201, 221}, {1, 582, 239, 259}};
const QRect kHeightBox = rectLTRB(405, 273, 474, 288);
constexpr QPoint kOK(323, 308);

} // namespace

class CTM1094 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnMainMenuClick4();
    static int OnPopFieldClick4();
    static int OnButtonClick5();
    static CMenu_PlixMain* GetMainMenu();
    static CPopPlixField* GetPopField();

    CMenu_PlixMain* m_pMenu = nullptr;
    CPopPlixField* m_pPopField = nullptr;
    CEditEx* m_pEdit = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1094::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 4) {
        m_pMenu = tmkit::menuBar(frame, &GetMainMenu,
                                 {&CMenu_PlixMain::CreateMenu05, &CMenu_PlixMain::CreateMenu05_02});
        // menuItem returns the button for item 1 of submenu "05_02", so its click handler can be
        // set on it directly.
        CButtonST* height = tmkit::menuItem(m_pMenu, "05_02", 1);
        height->m_pfnClick = &OnMainMenuClick4;
        m_pPopField = tmkit::component<CPopPlixField>(frame, tmkit::kPopupAt, &GetPopField);
        CButtonST* popupHeight = tmkit::popupItem(m_pPopField, 9);
        tmkit::showTicked(popupHeight, QStringLiteral("popup_plix\\btn_field_09"));
        popupHeight->m_pfnClick = &OnPopFieldClick4;
        // The blink list holds the submenu item, item 2 of menu "05", menu title 5 and the popup
        // item, covering the controls of both paths.
        tmkit::blink(frame,
                     {height, tmkit::menuItem(m_pMenu, "05", 2), tmkit::menuTitle(m_pMenu, 5), popupHeight});
    } else if (n == 5) {
        // The box starts with 14.25, so OK passes only once the user replaces it with exactly 24;
        // QString equality is exact, so "24.0" or "24 " fails.
        m_pEdit = tmkit::edit(frame, kHeightBox, QStringLiteral("14.25"), WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        m_pBtnOK = tmkit::imageButton(frame, kOK, QStringLiteral("ok"), &OnButtonClick5);
    }
}

void CTM1094::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1094::OnRButtonDown() {
    if (!tmkit::onFrame(4))
        return 0;
    const QPoint at = tmkit::cursor();
    // The loop stops at the first rect that holds the cursor, so one right click opens the popup
    // at most once.
    for (const tmkit::Rect& rows : kSelectedRows)
        if (rows.contains(at)) {
            tmkit::showPopupAtCursor(GetPopField());
            break;
        }
    return 0;
}

int CTM1094::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    if (tmkit::onFrame(1)) {
        if (kFirstRow.contains(at))
            tmkit::next(1);
    } else if (tmkit::onFrame(2)) {
        if (kSecondRow.contains(at) && tmkit::ctrlDown())
            tmkit::next(1);
    } else if (tmkit::onFrame(3)) {
        if (kThirdRow.contains(at) && tmkit::ctrlDown())
            tmkit::next(1);
    } else if (tmkit::onFrame(4)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetPopField());
    }
    return 0;
}

int CTM1094::OnMainMenuClick4() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1094::OnPopFieldClick4() {
    return tmkit::itemStep(GetPopField(), 2);
}

int CTM1094::OnButtonClick5() {
    if (tmkit::text(tmkit::member(&CTM1094::m_pEdit)) == QStringLiteral("24"))
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1094::GetMainMenu() {
    return tmkit::member(&CTM1094::m_pMenu);
}

CPopPlixField* CTM1094::GetPopField() {
    return tmkit::member(&CTM1094::m_pPopField);
}

REGISTER_TM(1094, CTM1094);

} // namespace q1094
