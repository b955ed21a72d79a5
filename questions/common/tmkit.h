// The question kit: what every question class uses to read input, accept a step and build its frame.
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

class CButtonEx;
class CButtonST;
class CComboBox_Ex;
class CEditEx;
class CMenu_PlixMain;
class CScrollBarEx;
class CSpinButtonCtrlEx;
class CTbXPSMenu;
class CTransWnd;

namespace tmkit {

// --- The loaded question -----------------------------------------------------------------------------

// The loaded question when it is of class T, else nullptr: a handler or getter left in a slot by another
// class never reads a foreign object.
template <class T> T* question() {
    return dynamic_cast<T*>(Globals::s_pCurTM);
}
// The frame shown, from 1; 0 without a question.
int currentFrame();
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

// The key is down (its key state is negative).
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

// --- Accepting a step ----------------------------------------------------------------------------------

// Records method `method` for the current frame and shows the next frame.
void next(int method);
// Records method `method` for the current frame and shows frame `frame`, skipping those between.
void goTo(int method, int frame);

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
// returns that window.
CFrame* beginFrame(CFrameMgr* question, int n, const CommonHandlers& handlers);

// Adds buttons to the frame's blink list, in order.
void blink(CFrame* frame, std::initializer_list<CButtonST*> buttons);

// --- Dialog controls -----------------------------------------------------------------------------------
// Every control is built at a fixed rectangle (left, top, right, bottom; see rectLTRB) in the question
// font. Its handler is installed last, after its first text, state or selection, so setting up a frame
// never runs a handler.

constexpr std::uint32_t kEditStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;

// An image button at `topLeft` showing the question's pictures "<id>\btn_<stem>_in.jpg" (pressed) and
// "_out.jpg" (normal), sized to the first; it is added to the frame's controls and blink list.
CButtonST* imageButton(CFrame* frame, QPoint topLeft, const QString& stem, SlotFn click);
// An edit box starting with `text`.
CEditEx* edit(CFrame* frame, const QRect& rc, const QString& text, std::uint32_t style = kEditStyle,
              SlotFn change = nullptr);
// A check box ("复选框") or radio button ("单选按钮") in the given check state.
CButtonEx* checkBox(CFrame* frame, const QRect& rc, int check, SlotFn click = nullptr);
CButtonEx* radioButton(CFrame* frame, const QRect& rc, int check, SlotFn click = nullptr);
// A drop-down combo box; `rc` includes the dropped list. `selection` -1 chooses nothing.
CComboBox_Ex* comboBox(CFrame* frame, const QRect& rc, const QStringList& items, int selection,
                       SlotFn selChange = nullptr);
// A spin button stepping `buddy`, with its range and position.
CSpinButtonCtrlEx* spinButton(CFrame* frame, const QRect& rc, QWidget* buddy, int lower, int upper, int pos,
                              SlotFn deltaPos = nullptr);
// A vertical scroll bar at the rectangle's left, with its range 0..upper and first position.
CScrollBarEx* scrollBar(CFrame* frame, const QRect& rc, int upper, int pos, SlotFn vScroll);

// A typed answer as the dialog holds it, unconverted, lower-cased or upper-cased (ASCII letters only:
// full-width letters and every other character stay as typed).
QString text(const CEditEx* edit);
QString lower(const QString& text);
QString upper(const QString& text);

// --- Simulated components ------------------------------------------------------------------------------

// Fixed places of the components on a frame.
constexpr QPoint kMenuBarAt(25, 27);
constexpr QPoint kPopupAt(2, 50);
constexpr QPoint kStandardToolbarAt(2, 51);
constexpr QPoint kFormattingToolbarAt(0, 74);
constexpr QPoint kStartMenuAt(0, 0);

// Creates a component on the frame at `at` and makes `getter` its class's owner getter (after the
// constructor, which may have emptied it).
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
// Title k (1..10) of the menu bar.
CButtonST* menuTitle(const CMenu_PlixMain* menu, int k);
// Item k of a built panel named by its stem: "03" (drop-down under title 3), "03_05" (the sub-menu of its
// item 5), "05_04_04" (the third level). nullptr when the panel is not built or has no such item.
CButtonST* menuItem(const CMenu_PlixMain* menu, const char* stem, int k);
// Menu mode off, then every panel closed.
void closeMenu(CMenu_PlixMain* menu);
// The step of a hooked menu item of a question of class T: its menu bar `menu` closed, then method
// `method` recorded and the next frame shown (or frame `frame`). Returns 0, as item handlers do.
template <class T> int menuStep(CMenu_PlixMain* T::*menu, int method, int frame = 0) {
    if (!question<T>())
        return 0;
    closeMenu(member(menu));
    frame > 0 ? goTo(method, frame) : next(method);
    return 0;
}

// Item k of a built start-menu cascade ("prog", "prog_17", "smenu_09" ...), or nullptr.
CButtonST* cascadeItem(const CTbXPSMenu* menu, const char* stem, int k);

// Swaps a component item's pictures for its ticked state: the store's "<stem>_ck_in.jpg" and
// "<stem>_ck_out.jpg", e.g. stem "menu_plixmain\btn_03_06".
void showTicked(CButtonST* item, const QString& pictureStem);

// Shows a popup at the pointer of the current frame, moved left by its width when it would reach x 800 and up
// by its height when it would reach y 600.
template <class P> void showPopupAtCursor(P* popup) {
    const QPoint at = PopupEdgeRule(cursor(), popup->m_pPanel->size());
    popup->ShowAt(at.x(), at.y());
}

// --- Windows' own popup menus --------------------------------------------------------------------------

// Shows the tracked menu of resource `resourceId` at `at` of the current frame (drawn one pixel lower, as
// the menus of this program always are) and waits for the learner. True when `command` was chosen and the
// question and frame that opened the menu are still the current ones.
bool menuCommandChosen(int resourceId, QPoint at, int command);

// --- Drags ---------------------------------------------------------------------------------------------

// A press within 15 pixels of `start` on frame `frame`: a new overlay over the whole frame, anchored at
// `start`, kept in `overlay`, calling `done` when the drag ends. False (and nothing made) otherwise.
bool startRangeDrag(CTransWnd*& overlay, CFrame* frame, QPoint start, SlotFn done);

} // namespace tmkit
