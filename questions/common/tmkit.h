// The question kit: what every question class uses to read input, accept a step and build its frame.
//
// A question is one class derived from CFrameMgr, registered by id at the end of its file, e.g.:
//
//   class CTM1009 : public CFrameMgr {
//   public:
//       void InitFrame(int n) override;                     // the set-up of frame n, on its first showing
//       void SpareHook() override {}
//       static void OnKeyDown(unsigned vk, unsigned, unsigned); // the key hook
//       static int OnLButtonDown();                         // a common handler: tests onFrame(n) first
//       static int OnMainMenuClick1();                      // an item handler: itemStep(GetMainMenu(), 1)
//       static CMenu_PlixMain* GetMainMenu();               // an owner getter: member(&CTM1009::m_pMenu)
//       CMenu_PlixMain* m_pMenu = nullptr;                  // one member per object a frame builds
//   };
//   void CTM1009::InitFrame(int n) {
//       CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
//       if (!frame)
//           return;
//       if (n == 1) { ...build, hook and blink what frame 1 needs... }
//   }
//   REGISTER_TM(1009, CTM1009);
//
// Handlers find their question with question<T>() or member(), never through an argument, and take a step
// with next() or goTo() (or itemStep, confirmByButton, confirmByEnter). Every accepted input and the
// inputs that must do nothing get a row in samplecourse/play.tbl, whose head tells the row syntax.
#pragma once

#include "app/globals.h"
#include "runtime/frame.h"
#include "runtime/framemgr.h"
#include "simui/bkdialog.h"
#include "simui/popplix.h"
#include "simui/winstyles.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <utility>

class CButtonEx;
class CButtonST;
class CComboBox_Ex;
class CEditEx;
class CImageList;
class CMenu_PlixMain;
class CPopPlixSheet;
class CPopPlixSheet1;
class CScrollBarEx;
class CSpinButtonCtrlEx;
class CTbPlixChart;
class CTbPlixFormat;
class CTbPlixGeneral;
class CTbXPSMenu;
class CTransWnd;

namespace tmkit {

// --- The loaded question -----------------------------------------------------------------------------

// The loaded question when it is of class T, else nullptr: a handler or getter left in a slot by another
// class never reads a foreign object.
template <class T> T* question() {
    return dynamic_cast<T*>(Globals::s_pCurTM);
}
// True while the loaded question shows frame n: every "on frame n" test of a handler or getter reads so.
bool onFrame(int n);
// The window of frame n of the loaded question, or nullptr.
CFrame* frameWindow(int n);

// --- Pointer and keys ----------------------------------------------------------------------------------

// The pointer in the client coordinates of frame n's window; every frame window of a question lies at the
// same place, so any of them gives the same point.
QPoint cursor(int n);
// The pointer in the current frame's coordinates.
QPoint cursor();

// A hot rectangle written x1..x2, y1..y2: both limits belong to it.
struct Rect {
    int x1, x2, y1, y2;
    constexpr bool contains(QPoint p) const {
        return p.x() >= x1 && p.x() <= x2 && p.y() >= y1 && p.y() <= y2;
    }
};
// Within `tolerance` pixels of `target` on each axis, both limits included.
constexpr bool near(QPoint p, QPoint target, int tolerance = 15) {
    return p.x() >= target.x() - tolerance && p.x() <= target.x() + tolerance &&
           p.y() >= target.y() - tolerance && p.y() <= target.y() + tolerance;
}

// The key is down (its key state is negative). Virtual-key codes have names in platform/input.h: VK_RETURN,
// VK_DELETE, VK_F1..VK_F12, VK_0..VK_9, VK_A..VK_Z. A key test that names no modifier accepts the key with
// or without modifiers.
bool keyDown(int vk);
inline bool ctrlDown() {
    return keyDown(VK_CONTROL);
}
inline bool shiftDown() {
    return keyDown(VK_SHIFT);
}
inline bool altDown() {
    return keyDown(VK_MENU);
}

// A member of the loaded question when it is of class T (what the owner getters return), else nullptr.
template <class T, class M> M* member(M* T::*m) {
    const T* q = question<T>();
    return q ? q->*m : nullptr;
}
// The member kept for the frame shown, for a question that builds one object of a kind per frame: e.g.
// memberOnFrame<CTM1007, CMenu_PlixMain>({{1, &CTM1007::m_pMenu1}, {3, &CTM1007::m_pMenu3}}); nullptr on
// every other frame and for a question of another class.
template <class T, class M> M* memberOnFrame(std::initializer_list<std::pair<int, M * T::*>> byFrame) {
    const T* q = question<T>();
    if (!q)
        return nullptr;
    for (const auto& [n, m] : byFrame)
        if (onFrame(n))
            return q->*m;
    return nullptr;
}

// --- Accepting a step ----------------------------------------------------------------------------------
// A frame-surface input is accepted by a press handler (left or right button down, double click); an item,
// button, check box, combo, edit or scroll bar by its control's own event; an image-list drag by the
// release; a range drag by the overlay's end; a key by the key hook.

// Records method `method` for the current frame and shows the next frame.
void next(int method);
// Records method `method` for the current frame and shows frame `frame`, skipping those between.
void goTo(int method, int frame);
// The step of an input whose only test is its frame (a tab of a dialog, a button): on frame `frame` it
// records `method` and shows the next frame. Returns 0, as control handlers do.
int stepOn(int frame, int method = 1);
// A press on the frame surface that a common left-button handler judges: on frame `frame`, a press in `area`
// records `method`. The spots of a question form one table, e.g. {{1, {345, 440, 164, 184}}, {3, ...}}.
struct Spot {
    int frame;
    Rect area;
    int method = 1;
};
// The first spot of the current frame holding the pointer takes the step. True when a step was taken.
bool spotStep(std::span<const Spot> spots);

// --- Frame set-up --------------------------------------------------------------------------------------

// The handlers every frame of a question carries; a slot left out gets one that does nothing.
struct CommonHandlers {
    KeyHookFn keyDown = nullptr;
    SlotFn rButtonDown = nullptr;
    SlotFn rButtonUp = nullptr;
    SlotFn lButtonDown = nullptr;
    SlotFn lButtonUp = nullptr;
    SlotFn lButtonDblClk = nullptr;
};
// The first steps of every set-up: for a frame number outside the question's frames, nullptr (the set-up
// ends there); otherwise installs the key hook and the five common handlers on frame n's window and
// returns that window. A frame handler then replaces a slot of that window: frame->m_pfnLButtonDown =
// &OnLButtonDown2, or frame->m_pfnLButtonDown = &OnRButtonDown where both buttons do the same.
CFrame* beginFrame(CFrameMgr* question, int n, const CommonHandlers& handlers);

// Adds buttons to the frame's blink list, in order.
void blink(CFrame* frame, std::initializer_list<CButtonST*> buttons);

// --- Dialog controls -----------------------------------------------------------------------------------
// Every control is built at a fixed rectangle (left, top, right, bottom; see rectLTRB) in the question
// font. Its handler is installed last, after its first text, state or selection, so setting up a frame
// never runs a handler.

constexpr std::uint32_t kEditStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;

// An image button at `topLeft` showing the question's pictures "<id>\btn_<stem>_in.jpg" (pressed) and
// "_out.jpg" (normal), sized to the first; it is added to the frame's controls and blink list. Its click
// comes with the release of the button, as a push button's does.
CButtonST* imageButton(CFrame* frame, QPoint topLeft, const QString& stem, SlotFn click);
// An edit box starting with `text`; `change` runs after every change of its text. Other styles: kEditStyle
// without ES_AUTOHSCROLL (a spin's buddy), | ES_PASSWORD, or WS_CHILD | WS_VISIBLE | WS_TABSTOP |
// ES_MULTILINE.
CEditEx* edit(CFrame* frame, const QRect& rc, const QString& text, std::uint32_t style = kEditStyle,
              SlotFn change = nullptr);
// A check box ("复选框") or radio button ("单选按钮") in the given check state (BST_CHECKED or
// BST_UNCHECKED; read back with GetCheck()). All radio buttons of a frame form one group.
CButtonEx* checkBox(CFrame* frame, const QRect& rc, int check, SlotFn click = nullptr);
CButtonEx* radioButton(CFrame* frame, const QRect& rc, int check, SlotFn click = nullptr);
// The check box exists and is checked, or exists and is clear.
bool checked(const CButtonEx* box);
bool cleared(const CButtonEx* box);
// Of a group of radio buttons, the one at 0-based `which` is checked and every other one clear (false while
// one of them is missing).
bool onlyChecked(std::span<CButtonEx* const> radios, size_t which);
// A drop-down combo box; `rc` includes the dropped list. `selection` (0-based) -1 chooses nothing; the
// verdict reads GetCurSel().
CComboBox_Ex* comboBox(CFrame* frame, const QRect& rc, const QStringList& items, int selection,
                       SlotFn selChange = nullptr);
// A spin button stepping the number in `buddy`, with its range and position (read back with GetPos()).
CSpinButtonCtrlEx* spinButton(CFrame* frame, const QRect& rc, QWidget* buddy, int lower, int upper, int pos,
                              SlotFn deltaPos = nullptr);
// A vertical scroll bar at the rectangle's left, with its range 0..upper and first position (read back
// with GetScrollPos()). It reports once more at the end of every scroll action, after an accepting report
// has moved the question on: its handler tests onFrame() like a common handler.
CScrollBarEx* scrollBar(CFrame* frame, const QRect& rc, int upper, int pos, SlotFn vScroll);
// The worksheet window's name box at (5, 104, 111, 119), starting with the reference of the selected cell
// ("A1"); a reference typed into it is read when Enter is pressed.
CEditEx* nameBox(CFrame* frame, const QString& reference);

// A dialog confirmed either by its button or by Enter: on frame `frame`, while `holds()` finds its controls
// as expected, the button records `byButton` and Enter records `byEnter`; both then show frame `then` (0:
// the next frame). Keep one constant per dialog and use it from both handlers:
//   int CTM1001::OnButtonClick2() { return tmkit::confirmByButton(kRunBox); }
//   void CTM1001::OnKeyDown(unsigned vk, unsigned, unsigned) { tmkit::confirmByEnter(kRunBox, vk); }
struct Dialog {
    int frame;
    bool (*holds)() = nullptr; // nullptr: the dialog is confirmed whatever its controls hold
    int byButton = 1;
    int byEnter = 2;
    int then = 0;
};
// The button's handler body. Returns 0, as control handlers do.
int confirmByButton(const Dialog& dialog);
// From the key hook: true when `vk` is Enter on the dialog's frame and the dialog holds (the step is then
// taken).
bool confirmByEnter(const Dialog& dialog, unsigned vk);
// From a left-button handler: a click on the frame surface in `area` confirms as the button does, e.g. a
// cell entry confirmed by a click on the sheet beside the cell's edit. True when the step was taken.
bool confirmByClick(const Dialog& dialog, const Rect& area);

// The items of the conditional-format dialog's operator lists, in their order ("介于" is 0, "大于或等于" 6).
QStringList conditionOperators();
// The zoom box's choices, from 200% down to "选定区域" (fit the selection).
QStringList zoomChoices();
// The custom filter's operator list ("等于" is 0, "始于" 6, "不包含" 11).
QStringList filterOperators();
// The summary functions of the consolidation and subtotal dialogs, "求和" (0) to "总体方差" (10).
QStringList summaryFunctions();

// --- Typed answers -------------------------------------------------------------------------------------
// Compared as whole strings against literals, case-sensitive, with no folding of full-width characters:
//   tmkit::lower(tmkit::text(m_pEdit)) == QStringLiteral("c:\\...")     (an answer in any letter case)
// Alternatives are separate comparisons.

// The edit's text as typed ("" without an edit).
QString text(const CEditEx* edit);
// Lower-cased or upper-cased (ASCII letters only: full-width letters and every other character stay).
QString lower(const QString& text);
QString upper(const QString& text);
// Without white space (blank, tab, line breaks) at either end; a full-width blank stays.
QString trimmed(const QString& text);
// The number the text starts with, as the C library's atoi reads it: leading white space, an optional sign,
// the digits up to the first non-digit; 0 when there are none.
int number(const QString& text);

// --- Simulated components ------------------------------------------------------------------------------
// Items are numbered from 1 as their picture names number them (drop-down 03 item 5 = "03_05"; cell_03 =
// popupItem(p, 3); format_16_0203 = dropCell(tb, 16, 2, 3)). Each accessor gives nullptr when the panel is
// not built or has no such item.

// Fixed places of the components on a frame (the chart toolbar's place is given per question).
constexpr QPoint kMenuBarAt(25, 27);
constexpr QPoint kPopupAt(2, 50);
constexpr QPoint kStandardToolbarAt(2, 51);
constexpr QPoint kFormattingToolbarAt(0, 74);
constexpr QPoint kStartMenuAt(0, 0);

// Creates a component on the frame at `at` and makes `getter` its class's owner getter (after the
// constructor, which may have emptied it): CMenu_PlixMain (see menuBar), CTbXPSMenu, the popups
// CPopPlixCell, CPopPlixField, CPopPlixSheet, CPopPlixSheet1, CPopPlixTool (built when first shown or named)
// and the toolbars CTbPlixGeneral, CTbPlixFormat, CTbPlixChart. Drop-downs and cascades that hold a hooked
// item are built at once: start->CreatePanelProg17(), format->CreateDropDown16().
template <class C> C* component(CFrame* frame, QPoint at, C* (*getter)()) {
    auto* c = new C(frame, at.x(), at.y());
    C::s_pfnGetInstance = getter;
    return c;
}

// The menu bar at its place with the drop-downs and sub-menus `panels` built, e.g.
// {&CMenu_PlixMain::CreateMenu03, &CMenu_PlixMain::CreateMenu03_05}.
using MenuBuilder = void (CMenu_PlixMain::*)();
CMenu_PlixMain* menuBar(CFrame* frame, CMenu_PlixMain* (*getter)(),
                        std::initializer_list<MenuBuilder> panels);
// The usual menu step of a frame: the menu bar at its place, its item `item` of drop-down `dropDown` (1..10)
// given `click`, and that item and its title added to the frame's blink list. The drop-down is built when
// it is first opened or named (dropDownItem(), CMenu_PlixMain::EnsureDropDown()); its item joins the
// blink list then.
CMenu_PlixMain* menuStep(CFrame* frame, CMenu_PlixMain* (*getter)(), int dropDown, int item, SlotFn click);
// Item k of drop-down `dropDown` (1..10), the drop-down built (hidden) when it is missing, as a menu step
// would have built it.
CButtonST* dropDownItem(CMenu_PlixMain* menu, int dropDown, int k);
// The usual toolbar step of a frame: the standard toolbar at its place with its button `button` given
// `click` and added to the frame's blink list.
CTbPlixGeneral* toolbarStep(CFrame* frame, CTbPlixGeneral* (*getter)(), int button, SlotFn click);
// Title k (1..10) of the menu bar.
CButtonST* menuTitle(const CMenu_PlixMain* menu, int k);
// Item k of a built panel named by its stem: "03" (drop-down under title 3), "03_05" (the sub-menu of its
// item 5), "05_04_04" (the third level; its item 05_04_04_01 is k = 1).
CButtonST* menuItem(const CMenu_PlixMain* menu, const char* stem, int k);
// Cell 05_04_04_RRCC of the third level: row RR 2..8, column CC 1..8.
CButtonST* menuCell(const CMenu_PlixMain* menu, int row, int column);

// Start-panel item k (1..20) of the start menu, and its start button.
CButtonST* startItem(const CTbXPSMenu* menu, int k);
CButtonST* startButton(const CTbXPSMenu* menu);
// Item k of a built start-menu cascade ("prog", "prog_17", "smenu_09" ...).
CButtonST* cascadeItem(const CTbXPSMenu* menu, const char* stem, int k);
// A start-menu step's hook on item k of a cascade named as above, which is built when it is first opened or
// named (CTbXPSMenu::HookItem): the item takes `click` (when given) and, with `blink`, joins the frame's
// blink list then.
void hookCascadeItem(CTbXPSMenu* menu, const char* stem, int k, SlotFn click, bool blink);

// Item k of a popup: cell_01..cell_10, field_01..field_11, sheet_01..sheet_06, sheet1_01..sheet1_07,
// tool_01..tool_05. The popup is built (hidden) when it is missing.
template <class P> CButtonST* popupItem(P* popup, int k) {
    return popup && k >= 1 && size_t(k) <= popup->m_items.size() && popup->EnsurePanel()
               ? popup->m_items[size_t(k - 1)].data()
               : nullptr;
}
// The sub-menu of a sheet-tab popup: its item sheet_06_01 / sheet1_07_01, and cell sheet_06_RRCC /
// sheet1_07_RRCC (row RR 2..6, column CC 1..8). The sub-menu is built (hidden) when it is missing.
CButtonST* subMenuItem(CPopPlixSheet* popup);
CButtonST* subMenuItem(CPopPlixSheet1* popup);
CButtonST* subMenuCell(CPopPlixSheet* popup, int row, int column);
CButtonST* subMenuCell(CPopPlixSheet1* popup, int row, int column);

// Button k of a toolbar: general_01..general_19, format_01..format_17, chart_01..chart_08.
CButtonST* toolbarButton(const CTbPlixGeneral* toolbar, int k);
CButtonST* toolbarButton(const CTbPlixFormat* toolbar, int k);
CButtonST* toolbarButton(const CTbPlixChart* toolbar, int k);
// Drop-down items of the formatting toolbar: the item format_16_01 / format_17_01 on top of drop-down 16 or
// 17, and cell format_NN_RRCC (drop-down 15: rows 1..3, columns 1..4; 16 and 17: rows 2..6, columns 1..8).
CButtonST* dropItem(const CTbPlixFormat* toolbar, int dropDown);
CButtonST* dropCell(const CTbPlixFormat* toolbar, int dropDown, int row, int column);
// Cell chart_03_RRCC of the chart toolbar's drop-down (rows 1..2, columns 1..3).
CButtonST* dropCell(const CTbPlixChart* toolbar, int row, int column);

// Closes a component as a step made in it does: the menu bar's menu mode off and every panel closed; the
// start menu closed; a popup hidden; a toolbar's drop-down mode off and its drop-downs closed. Nothing for
// nullptr.
void close(CMenu_PlixMain* menu);
void close(CTbXPSMenu* menu);
void close(CPopPlixCell* popup);
void close(CPopPlixField* popup);
void close(CPopPlixSheet* popup);
void close(CPopPlixSheet1* popup);
void close(CPopPlixTool* popup);
void close(CTbPlixGeneral* toolbar);
void close(CTbPlixFormat* toolbar);
void close(CTbPlixChart* toolbar);

// The step of a hooked component item: the component closed, then method `method` recorded and the next
// frame shown (or frame `frame`). Pass the question's owner getter's answer, which is nullptr for a
// question of another class: return tmkit::itemStep(GetMainMenu(), 3). Returns 0, as item handlers do.
template <class C> int itemStep(C* component, int method, int frame = 0) {
    if (!component)
        return 0;
    close(component);
    frame > 0 ? goTo(method, frame) : next(method);
    return 0;
}

// Swaps a component item's pictures for its ticked state: the store's "<stem>_ck_in.jpg" and
// "<stem>_ck_out.jpg", e.g. stem "menu_plixmain\btn_03_06"; `mark` "_ck1" picks the second ticked look.
void showTicked(CButtonST* item, const QString& pictureStem, const char* mark = "_ck");

// Shows a popup at the pointer of the current frame, moved left by its width when it would reach x 800 and up
// by its height when it would reach y 600.
template <class P> void showPopupAtCursor(P* popup) {
    if (!popup)
        return;
    const QPoint at = PopupEdgeRule(cursor(), popup->EnsurePanel()->size());
    popup->ShowAt(at.x(), at.y());
}

// The usual popup step of a frame: the popup at its place, hidden, with its item `item` given `click` and
// added to the frame's blink list; a right-button handler shows it (showPopupAtCursor).
CPopPlixCell* popupStep(CFrame* frame, CPopPlixCell* (*getter)(), int item, SlotFn click);
CPopPlixField* popupStep(CFrame* frame, CPopPlixField* (*getter)(), int item, SlotFn click);
CPopPlixTool* popupStep(CFrame* frame, CPopPlixTool* (*getter)(), int item, SlotFn click);
CPopPlixSheet* popupStep(CFrame* frame, CPopPlixSheet* (*getter)(), int item, SlotFn click);
CPopPlixSheet1* popupStep(CFrame* frame, CPopPlixSheet1* (*getter)(), int item, SlotFn click);
// The usual formatting-toolbar steps of a frame: the toolbar at its place with its button `button`, or
// with drop-down `dropDown` (15..17) built hidden and its cell of picture code `row`, `column` (as
// dropCell numbers it), given `click`; that button, or that cell and the button that opens its drop-down,
// added to the frame's blink list.
CTbPlixFormat* toolbarStep(CFrame* frame, CTbPlixFormat* (*getter)(), int button, SlotFn click);
CTbPlixFormat* dropCellStep(CFrame* frame, CTbPlixFormat* (*getter)(), int dropDown, int row, int column,
                            SlotFn click);
// The usual sub-menu step of a frame: the menu bar at its place with sub-menu `subMenu` ("07_02") and its
// drop-down built, its item `item` given `click`, and that item, its opener (07_02) and its title (07)
// added to the frame's blink list. nullptr for a stem that names no sub-menu.
CMenu_PlixMain* subMenuStep(CFrame* frame, CMenu_PlixMain* (*getter)(), const char* subMenu, int item,
                            SlotFn click);
// The usual chart-toolbar step of a frame: the chart toolbar at `at` with each of `buttons` (its number and
// click) hooked and added to the frame's blink list, in order.
CTbPlixChart* toolbarStep(CFrame* frame, CTbPlixChart* (*getter)(), QPoint at,
                          std::initializer_list<std::pair<int, SlotFn>> buttons);

// --- Windows' own popup menus --------------------------------------------------------------------------
// Resources 201 (window menu), 225 (desktop icon), 272 (task-pane pages), 273 (workbook window), 274
// (paste options), 275 (sheet names), 276 (status-bar functions) and 277 (filter list).

// Shows the tracked menu of resource `resourceId` with its top-left corner one pixel below `at` of the
// current frame, as the menus of this program always are, and waits for the learner. `at` is the pointer
// (cursor()) or a fixed point: a menu that must show its corner at (465, 164) is opened with at = (465,
// 163). True when `command` was chosen and the question and frame that opened the menu are still the
// current ones.
bool menuCommandChosen(int resourceId, QPoint at, int command);
// The same menu, for a step that accepts several of its commands: the command chosen, or 0 when the menu
// was dismissed or the question or frame that opened it is no longer the current one.
int menuCommand(int resourceId, QPoint at);

// --- Drags ---------------------------------------------------------------------------------------------

// Range drag, from the frame's left-button-down handler: a press within 15 pixels of `start` on frame
// `frame` makes a new overlay over the whole frame, anchored at `start`, kept in `overlay`, calling `done`
// when the drag ends. False (and nothing made) otherwise. The drag-end handler accepts when
// near(cursor(frame), end).
bool startRangeDrag(CTransWnd*& overlay, CFrame* frame, QPoint start, SlotFn done);

// Image-list drag: the question's picture "<id>\bk_drag.jpg" follows the pointer from a grab area to a drop
// area. Kept as a member of the question; its frame's set-up calls setUp, and the question's three frame
// handlers call press, move and release:
//   int CTM1006::OnLButtonUp1() { if (auto* q = tmkit::question<CTM1006>(); q && q->m_drag.release(kDrop))
//                                     tmkit::next(1); return 0; }
class ImageDrag {
public:
    ImageDrag();
    ~ImageDrag();
    ImageDrag(const ImageDrag&) = delete;
    ImageDrag& operator=(const ImageDrag&) = delete;

    // On frame `n` (the frame's set-up): no drag in progress, a picture list of `size` holding the picture
    // with white transparent, and the frame's left-button-down, mouse-move and left-button-up slots given
    // to the three handlers.
    void setUp(int n, QSize size, SlotFn lButtonDown, SlotFn mouseMove, SlotFn lButtonUp);
    // A press in `grab`: the drag starts, the picture shows at the pointer and the frame takes the mouse.
    void press(const Rect& grab);
    // While a drag is in progress the picture follows the pointer.
    void move();
    // Ends a drag in progress (picture gone, mouse released); true when it was dropped in `drop`. A release
    // without a drag does nothing.
    bool release(const Rect& drop);
    bool dragging() const { return m_bDragging; }

private:
    int m_nFrame = 0;
    std::unique_ptr<CImageList> m_pList;
    bool m_bDragging = false;
};

} // namespace tmkit
