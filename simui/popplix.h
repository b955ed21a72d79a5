// The simulated application's right-click popups: cell, header, two sheet-tab popups and toolbar area.
#pragma once

#include "runtime/cobject.h"

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <array>
#include <initializer_list>
#include <optional>
#include <vector>

class CBkDialog;
class CButtonST;
class QWidget;

// Where a question shows a popup of `size` for a click at `pt` of an 800 x 600 frame: moved left by its
// width when it would reach the right edge (x + w >= 800), and up by its height when it would reach the
// bottom (y + h >= 600).
QPoint PopupEdgeRule(QPoint pt, QSize size);

// What the five popups share: a hidden panel of items, shown at a point and hidden again.
template <class Self, int N> class CPopPlixBase : public CObject {
public:
    int m_nX = 0;
    int m_nY = 0;
    QWidget* m_pParent = nullptr; // the frame window
    // Null until EnsurePanel() built them: a question builds its popups when it first shows their frame,
    // and most are never opened.
    QPointer<CBkDialog> m_pPanel;
    std::array<QPointer<CButtonST>, N> m_items; // item k at k - 1

    // The live popup of this class for the current question, or nullptr; set by the question.
    static inline Self* (*s_pfnGetInstance)() = nullptr;

    // Moves the panel to (x, y) of the frame and shows it; nothing else changes.
    void ShowAt(int x, int y);
    // The panel with its items, built hidden when missing: at the popup's place, stacked right over the
    // sibling that lay on top when the popup was made, as if it had been built then.
    CBkDialog* EnsurePanel();
    // A step's hook on item k (from 1): when the panel is built (at once if it is), the item takes `click`
    // and, with `blink`, joins the blink list of the frame in the frame's blink phase.
    void HookItem(int k, int (*click)(), bool blink);

protected:
    CPopPlixBase(QWidget* pParent, int x, int y, const char* stem, std::initializer_list<int> tops);
    static Self* instance() { return s_pfnGetInstance ? s_pfnGetInstance() : nullptr; }

private:
    struct Hook {
        int item;
        int (*click)();
        bool blink;
    };
    void applyHook(const Hook& hook);

    const char* m_stem;
    std::array<int, N> m_tops{};
    QPointer<QWidget> m_below;
    bool m_bottom = false; // the frame held no other window when the popup was made
    std::vector<Hook> m_hooks;
};

class CPopPlixCell : public CPopPlixBase<CPopPlixCell, 10> {
public:
    // Registers with the loaded question and builds the popup hidden at (x, y).
    CPopPlixCell(QWidget* pParent, int x, int y);
    // Gives the built items their default callbacks; EnsurePanel() calls it.
    void SetUpItems();
    void HidePopup();
    // Default click of every item: hides the popup.
    static int OnItemClick();
};

class CPopPlixField : public CPopPlixBase<CPopPlixField, 11> {
public:
    CPopPlixField(QWidget* pParent, int x, int y);
    void SetUpItems();
    void HidePopup();
    static int OnItemClick();
};

class CPopPlixTool : public CPopPlixBase<CPopPlixTool, 5> {
public:
    CPopPlixTool(QWidget* pParent, int x, int y);
    void SetUpItems();
    void HidePopup();
    static int OnItemClick();
};

// A sheet-tab popup whose last item opens a sub-menu: one item over a grid of 5 x 8 cells.
template <class Self, int N> class CPopPlixSheetBase : public CPopPlixBase<Self, N> {
public:
    bool m_bSubMenuMode = false; // the opener item was clicked to open the sub-menu
    // Null until EnsureSubMenu() built it: a question builds its popups when it first shows their frame,
    // and most sub-menus are never opened.
    QPointer<CBkDialog> m_pSubMenu;
    std::array<QPointer<CButtonST>, 41> m_subItems; // the single item, then the cells row by row

    // Also places (without showing) the sub-menu at the popup's top-right corner.
    void ShowAt(int x, int y);
    // The sub-menu, built hidden when it is missing: where ShowAt() would have placed it and stacked right
    // over the popup, as if the popup had built it with its own items.
    CBkDialog* EnsureSubMenu();
    // Hides the popup and its sub-menu; the sub-menu mode stays as it is.
    void HidePopup();
    void SetUpItems();
    // Hides the sub-menu when the class's owner getter returns a popup.
    void HideSubMenu();

    static int OnItemClick();
    static int OnItemHover();
    static int OnSubMenuHover();

protected:
    CPopPlixSheetBase(QWidget* pParent, int x, int y, const char* stem, std::initializer_list<int> tops,
                      const char* subStem);
    static int openerClick();

private:
    const char* m_subStem;
    // Where the last ShowAt() placed the sub-menu; nothing before the first.
    std::optional<QPoint> m_subMenuAt;
};

class CPopPlixSheet : public CPopPlixSheetBase<CPopPlixSheet, 6> {
public:
    CPopPlixSheet(QWidget* pParent, int x, int y);
    void SetUpItems();
    // Builds the sub-menu hidden, unless it is built already.
    void CreateSubMenu06();
    // Item 6: opens or closes the sub-menu.
    static int OnItem06Click();
};

class CPopPlixSheet1 : public CPopPlixSheetBase<CPopPlixSheet1, 7> {
public:
    CPopPlixSheet1(QWidget* pParent, int x, int y);
    void SetUpItems();
    // Builds the sub-menu hidden, unless it is built already.
    void CreateSubMenu07();
    // Item 7: opens or closes the sub-menu.
    static int OnItem07Click();
};
