// Question 1050: format a cell as text in the Format Cells dialog, then enter a number into it.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"
#include "simui/popplix.h"

namespace q1050 {

namespace {

// Right-click target on frame 1. Only a right click inside it opens the cell popup.
constexpr tmkit::Rect kCellC3{178, 252, 182, 200};
// On frame 2, a left click inside this advances through next(1). A click elsewhere falls through
// to confirmByClick.
constexpr tmkit::Rect kTextCategory{222, 323, 282, 294};
constexpr tmkit::Rect kSheet{2, 582, 124, 504};

} // namespace

class CTM1050 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnPopCellClick1();
    static int OnButtonClick3();
    static CMenu_PlixMain* GetMainMenu();
    static CPopPlixCell* GetPopCell();

    // menuStep and popupStep build these on frame 1. Static code reaches them only through
    // GetMainMenu and GetPopCell.
    CMenu_PlixMain* m_pMenu = nullptr;
    CPopPlixCell* m_pPopCell = nullptr;
    CButtonST* m_pBtnOK = nullptr;
    // Created empty on frame 4. EntryTyped compares it exactly with 2011, so 2011 with a blank
    // before or after fails.
    CEditEx* m_pCellEdit = nullptr;

    // The cell holds the number exactly.
    static bool EntryTyped();
};

namespace {

// The entry, confirmed by Enter or by a click on the sheet.
constexpr tmkit::Dialog kEntry{.frame = 4, .holds = &CTM1050::EntryTyped, .byButton = 2, .byEnter = 1};

} // namespace

// Frame 1 is left by the main-menu item, the popup item or Ctrl+1 in OnKeyDown. Frame 3 holds the
// OK button and frame 4 the cell editor.
void CTM1050::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        // The accessor is handed over rather than the pointer, because m_pMenu is still null until
        // this very call returns.
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 5, 1, &OnMainMenuClick1);
        m_pPopCell = tmkit::popupStep(frame, &GetPopCell, 9, &OnPopCellClick1);
    } else if (n == 3) {
        m_pBtnOK = tmkit::imageButton(frame, {434, 446}, QStringLiteral("ok"), &OnButtonClick3);
    } else if (n == 4) {
        m_pCellEdit = tmkit::edit(frame, rectLTRB(182, 184, 248, 197), QString());
    }
}

bool CTM1050::EntryTyped() {
    return tmkit::text(tmkit::member(&CTM1050::m_pCellEdit)) == QStringLiteral("2011");
}

void CTM1050::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // Ctrl+1 is tested first and only on frame 1. Any other key, including 1 without Ctrl, goes to
    // confirmByEnter for the frame-4 entry.
    if (tmkit::onFrame(1) && vk == VK_1 && tmkit::ctrlDown())
        tmkit::next(3);
    else
        tmkit::confirmByEnter(kEntry, vk);
}

int CTM1050::OnRButtonDown() {
    // The popup is placed at the cursor. A right click anywhere but C3, or on another frame, is
    // ignored.
    if (tmkit::onFrame(1) && kCellC3.contains(tmkit::cursor()))
        tmkit::showPopupAtCursor(GetPopCell());
    return 0;
}

int CTM1050::OnLButtonDown() {
    // On frame 1, every left click closes both menu and popup, wherever it lands.
    if (tmkit::onFrame(1)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetPopCell());
    } else if (tmkit::onFrame(2) && kTextCategory.contains(tmkit::cursor())) {
        tmkit::next(1);
    } else {
        // This is reached on every frame but 1, and on frame 2 only for clicks outside the
        // category. kEntry ties the click to frame 4.
        tmkit::confirmByClick(kEntry, kSheet);
    }
    return 0;
}

int CTM1050::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1050::OnPopCellClick1() {
    return tmkit::itemStep(GetPopCell(), 2);
}

int CTM1050::OnButtonClick3() {
    return tmkit::stepOn(3);
}

// Static accessor used by the handlers, which have no this, and by menuStep during InitFrame.
CMenu_PlixMain* CTM1050::GetMainMenu() {
    return tmkit::member(&CTM1050::m_pMenu);
}

CPopPlixCell* CTM1050::GetPopCell() {
    return tmkit::member(&CTM1050::m_pPopCell);
}

REGISTER_TM(1050, CTM1050);

} // namespace q1050
