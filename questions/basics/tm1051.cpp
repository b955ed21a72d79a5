// Question 1051: select A1, enter the product slogan, set the cell to wrap its text in the Format Cells
// dialog, then fit the row's height.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonex.h"
#include "simui/buttonst.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"
#include "simui/popplix.h"

namespace q1051 {

namespace {

// A1 is hit-tested with three slightly different rectangles: this one for the frame-1 click,
// kCellA1Entered for frame 3 and kCellA1Popup for the frame-4 right click.
constexpr tmkit::Rect kCellA1{35, 108, 144, 163};
constexpr tmkit::Rect kSheet{2, 582, 125, 504};
constexpr tmkit::Rect kCellA1Entered{35, 106, 144, 161};
constexpr tmkit::Rect kCellA1Popup{35, 109, 144, 162};
// The lower edge of row 1's header, where a double click fits the row's height.
constexpr tmkit::Rect kRowEdge{2, 36, 180, 185};

} // namespace

class CTM1051 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnLButtonDblClk();
    static int OnMainMenuClick4();
    static int OnPopCellClick4();
    static int OnButtonClick5();
    static int OnButtonClick6();
    static int OnMainMenuClick7();
    static CMenu_PlixMain* GetMainMenu();
    static CPopPlixCell* GetPopCell();

    // Created on frame 1 with the text C4, so the name-box route fails until the user types A1 in
    // any letter case.
    CEditEx* m_pNameBox = nullptr;
    CEditEx* m_pCellEdit = nullptr;
    // There are two menus, one per frame: m_pMenu4 for frame 4 and m_pMenu7 for frame 7.
    // GetMainMenu picks between them by the current frame.
    CMenu_PlixMain* m_pMenu4 = nullptr;
    CPopPlixCell* m_pPopCell = nullptr;
    CButtonST* m_pBtnAlign = nullptr;
    CButtonST* m_pBtnOK = nullptr;
    // Starts unchecked. OnButtonClick6 accepts OK only once it is ticked.
    CButtonEx* m_pCheckWrap = nullptr;
    CMenu_PlixMain* m_pMenu7 = nullptr;

    // The name box holds A1 in any letter case; the cell holds the slogan exactly, with its full-width
    // comma.
    static bool CellNamed();
    static bool EntryTyped();
};

namespace {

constexpr tmkit::Dialog kNameBox{.frame = 1, .holds = &CTM1051::CellNamed, .byEnter = 2};
// The entry, confirmed by Enter or by a click on the sheet.
constexpr tmkit::Dialog kEntry{.frame = 2, .holds = &CTM1051::EntryTyped, .byButton = 2, .byEnter = 1};

} // namespace

// Each branch builds the controls of one frame. Frame 3 gets none of its own, only the handlers
// that beginFrame installs.
void CTM1051::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n,
                                      {.keyDown = &OnKeyDown,
                                       .rButtonDown = &OnRButtonDown,
                                       .lButtonDown = &OnLButtonDown,
                                       .lButtonDblClk = &OnLButtonDblClk});
    if (!frame)
        return;
    if (n == 1) {
        m_pNameBox = tmkit::nameBox(frame, QStringLiteral("C4"));
    } else if (n == 2) {
        m_pCellEdit = tmkit::edit(frame, rectLTRB(38, 146, 165, 161), QString());
    } else if (n == 4) {
        // The accessor is passed rather than the member, because m_pMenu4 is still null until this
        // call returns.
        m_pMenu4 = tmkit::menuStep(frame, &GetMainMenu, 5, 1, &OnMainMenuClick4);
        m_pPopCell = tmkit::popupStep(frame, &GetPopCell, 9, &OnPopCellClick4);
    } else if (n == 5) {
        m_pBtnAlign = tmkit::imageButton(frame, {260, 132}, QStringLiteral("duiqi"), &OnButtonClick5);
    } else if (n == 6) {
        m_pCheckWrap = tmkit::checkBox(frame, rectLTRB(230, 279, 240, 288), BST_UNCHECKED);
        m_pBtnOK = tmkit::imageButton(frame, {434, 446}, QStringLiteral("ok"), &OnButtonClick6);
    } else if (n == 7) {
        // On frame 7, either this submenu item or a double click on kRowEdge in OnLButtonDblClk is
        // handled.
        m_pMenu7 = tmkit::subMenuStep(frame, &GetMainMenu, "05_02", 2, &OnMainMenuClick7);
    }
}

bool CTM1051::CellNamed() {
    // Lower-cases only, so A1 and a1 pass, while the unchanged C4 or A1 with a blank fails.
    return tmkit::lower(tmkit::text(tmkit::member(&CTM1051::m_pNameBox))) == QStringLiteral("a1");
}

bool CTM1051::EntryTyped() {
    // The match is exact, so a slogan typed with an ASCII comma fails.
    return tmkit::text(tmkit::member(&CTM1051::m_pCellEdit)) == QStringLiteral("Velmora\uFF0C我轻松");
}

void CTM1051::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // Ctrl+1 is checked first and only on frame 4. Otherwise the key goes to the frame-1 name box,
    // and to the frame-2 entry only if that returns false.
    if (tmkit::onFrame(4) && vk == VK_1 && tmkit::ctrlDown())
        tmkit::next(3);
    else
        tmkit::confirmByEnter(kNameBox, vk) || tmkit::confirmByEnter(kEntry, vk);
}

int CTM1051::OnRButtonDown() {
    // The popup opens only on a right click on frame 4 inside kCellA1Popup. Right clicks elsewhere
    // are ignored.
    if (tmkit::onFrame(4) && kCellA1Popup.contains(tmkit::cursor()))
        tmkit::showPopupAtCursor(GetPopCell());
    return 0;
}

int CTM1051::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    if ((tmkit::onFrame(1) && kCellA1.contains(at)) || (tmkit::onFrame(3) && kCellA1Entered.contains(at))) {
        tmkit::next(1);
    } else if (tmkit::onFrame(4)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetPopCell());
    } else if (tmkit::onFrame(7)) {
        tmkit::close(GetMainMenu());
    } else {
        tmkit::confirmByClick(kEntry, kSheet);
    }
    return 0;
}

int CTM1051::OnLButtonDblClk() {
    // Only a double click advances here. A single click on the same edge goes to the frame-7
    // branch of OnLButtonDown and just closes the menu.
    if (tmkit::onFrame(7) && kRowEdge.contains(tmkit::cursor()))
        tmkit::next(2);
    return 0;
}

int CTM1051::OnMainMenuClick4() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1051::OnPopCellClick4() {
    return tmkit::itemStep(GetPopCell(), 2);
}

int CTM1051::OnButtonClick5() {
    return tmkit::stepOn(5);
}

int CTM1051::OnButtonClick6() {
    // The frame is checked first, then the check box. An OK click with wrap unticked returns 0 and
    // leaves the frame unchanged.
    if (tmkit::onFrame(6) && tmkit::checked(tmkit::member(&CTM1051::m_pCheckWrap)))
        tmkit::next(1);
    return 0;
}

int CTM1051::OnMainMenuClick7() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

CMenu_PlixMain* CTM1051::GetMainMenu() {
    // Maps frame 4 to m_pMenu4 and frame 7 to m_pMenu7. This one accessor then serves menuStep,
    // subMenuStep, both item handlers and the close calls in OnLButtonDown.
    return tmkit::memberOnFrame<CTM1051, CMenu_PlixMain>({{4, &CTM1051::m_pMenu4}, {7, &CTM1051::m_pMenu7}});
}

CPopPlixCell* CTM1051::GetPopCell() {
    // There is a single popup, built on frame 4 and read by the right-click and close paths.
    return tmkit::member(&CTM1051::m_pPopCell);
}

REGISTER_TM(1051, CTM1051);

} // namespace q1051
