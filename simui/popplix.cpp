// The simulated application's right-click popups: cell, header, two sheet-tab popups and toolbar area.
#include "simui/popplix.h"

#include "runtime/framemgr.h"
#include "simui/bkdialog.h"
#include "simui/buttonst.h"
#include "simui/componentkit.h"

#include <algorithm>

namespace {

const QString kPopupFolder = QStringLiteral("popup_plix");

} // namespace

// Moves the popup left by its width when it would reach x = 800, and up by its height when it
// would reach y = 600: point (700, 100) with size 150 x 200 gives (550, 100), since 850 >= 800 but
// 300 < 600.
QPoint PopupEdgeRule(QPoint pt, QSize size) {
    QPoint out = pt;
    if (pt.x() + size.width() >= 800)
        out.rx() -= size.width();
    if (pt.y() + size.height() >= 600)
        out.ry() -= size.height();
    return out;
}

template <class Self, int N>
CPopPlixBase<Self, N>::CPopPlixBase(QWidget* pParent, int x, int y, const char* stem,
                                    std::initializer_list<int> tops)
    : m_nX(x), m_nY(y), m_pParent(pParent), m_stem(stem) {
    RegisterOwnedObject(this);
    ClearOnQuestionDelete(&s_pfnGetInstance);
    // Extra tops beyond N are dropped.
    std::copy_n(tops.begin(), std::min<size_t>(tops.size(), N), m_tops.begin());
    // Remembers the last widget child of the frame as it is now, so the panel built later lies
    // right over it, or at the bottom when the frame had no widget child; a popup built lazily
    // thus takes the place it would have had if built here.
    if (pParent) {
        const QObjectList& children = pParent->children();
        for (auto it = children.rbegin(); it != children.rend() && !m_below; ++it)
            m_below = qobject_cast<QWidget*>(*it);
        m_bottom = !m_below;
    }
}

template <class Self, int N> CBkDialog* CPopPlixBase<Self, N>::EnsurePanel() {
    if (m_pPanel)
        return m_pPanel;
    const QString name = QLatin1String(m_stem);
    m_pPanel = simui::makePanel(m_pParent, IDD_CHILDPANEL,
                                kPopupFolder + QStringLiteral("\\bk_") + name + QStringLiteral(".jpg"));
    if (m_bottom)
        m_pPanel->lower();
    else
        simui::stackRightOver(m_pPanel, m_below);
    // Placed at the last position given, the constructor's or ShowAt's.
    m_pPanel->move(m_nX, m_nY);
    for (int k = 0; k < N; ++k) {
        // Item k+1 at (2, tops[k]), all with id 1001, pictures named like btn_cell_01.
        m_items[k] = simui::makeItem(m_pPanel, QPoint(2, m_tops[k]), 1001,
                                     kPopupFolder + QStringLiteral("\\btn_") + name + QLatin1Char('_') +
                                         simui::twoDigits(k + 1));
        m_pPanel->m_controls.push_back(m_items[k].data());
    }
    // The derived class sets its default callbacks first; recorded hooks then replace them.
    static_cast<Self*>(this)->SetUpItems();
    for (const Hook& hook : m_hooks)
        applyHook(hook);
    return m_pPanel;
}

template <class Self, int N> void CPopPlixBase<Self, N>::HookItem(int k, int (*click)(), bool blink) {
    // Only items 1..N can be hooked; the hook is kept so a panel built later takes it too.
    if (k < 1 || k > N)
        return;
    m_hooks.push_back({k, click, blink});
    if (m_pPanel)
        applyHook(m_hooks.back());
}

template <class Self, int N> void CPopPlixBase<Self, N>::applyHook(const Hook& hook) {
    simui::hookItem(m_items[size_t(hook.item - 1)], hook.click, hook.blink, m_pParent);
}

template <class Self, int N> void CPopPlixBase<Self, N>::ShowAt(int x, int y) {
    m_nX = x;
    m_nY = y;
    // A panel built here first sits at the old position and is then moved.
    EnsurePanel()->move(x, y);
    m_pPanel->show();
}

CPopPlixCell::CPopPlixCell(QWidget* pParent, int x, int y)
    : CPopPlixBase(pParent, x, y, "cell", {2, 24, 46, 68, 93, 115, 137, 162, 187, 209}) {}

void CPopPlixCell::SetUpItems() {
    for (auto& item : m_items)
        item->m_pfnClick = &OnItemClick;
}

void CPopPlixCell::HidePopup() {
    simui::showPanel(m_pPanel, false);
}

int CPopPlixCell::OnItemClick() {
    // Closes whichever cell popup the getter names, not necessarily the one whose item was
    // clicked.
    if (CPopPlixCell* popup = instance())
        popup->HidePopup();
    return 0;
}

CPopPlixField::CPopPlixField(QWidget* pParent, int x, int y)
    : CPopPlixBase(pParent, x, y, "field", {2, 24, 46, 68, 94, 116, 138, 163, 185, 207, 229}) {}

void CPopPlixField::SetUpItems() {
    for (auto& item : m_items)
        item->m_pfnClick = &OnItemClick;
}

void CPopPlixField::HidePopup() {
    simui::showPanel(m_pPanel, false);
}

int CPopPlixField::OnItemClick() {
    if (CPopPlixField* popup = instance())
        popup->HidePopup();
    return 0;
}

CPopPlixTool::CPopPlixTool(QWidget* pParent, int x, int y)
    : CPopPlixBase(pParent, x, y, "tool", {2, 24, 46, 68, 90}) {}

void CPopPlixTool::SetUpItems() {
    for (auto& item : m_items)
        item->m_pfnClick = &OnItemClick;
}

void CPopPlixTool::HidePopup() {
    simui::showPanel(m_pPanel, false);
}

int CPopPlixTool::OnItemClick() {
    if (CPopPlixTool* popup = instance())
        popup->HidePopup();
    return 0;
}

template <class Self, int N>
CPopPlixSheetBase<Self, N>::CPopPlixSheetBase(QWidget* pParent, int x, int y, const char* stem,
                                              std::initializer_list<int> tops, const char* subStem)
    : CPopPlixBase<Self, N>(pParent, x, y, stem, tops), m_subStem(subStem) {}

template <class Self, int N> void CPopPlixSheetBase<Self, N>::SetUpItems() {
    // All but the last item close the popup on click and hide the sub-menu on hover; the last
    // item, the opener, only gets the hover that reshows the sub-menu in sub-menu mode, its click
    // set by the derived class.
    for (int k = 0; k + 1 < N; ++k) {
        this->m_items[k]->m_pfnClick = &OnItemClick;
        this->m_items[k]->m_pfnHover = &OnItemHover;
    }
    this->m_items[N - 1]->m_pfnHover = &OnSubMenuHover;
}

template <class Self, int N> CBkDialog* CPopPlixSheetBase<Self, N>::EnsureSubMenu() {
    if (m_pSubMenu)
        return m_pSubMenu;
    const QString name = QLatin1String(m_subStem);
    // The main panel must exist so the sub-menu can be stacked right over it.
    this->EnsurePanel();
    m_pSubMenu = simui::makePanel(this->m_pParent, IDD_CHILDPANEL,
                                  kPopupFolder + QStringLiteral("\\bk_") + name + QStringLiteral(".jpg"));
    simui::stackRightOver(m_pSubMenu, this->m_pPanel);
    // Takes the place ShowAt computed; before any ShowAt it stays where makePanel put it.
    if (m_subMenuAt)
        m_pSubMenu->move(*m_subMenuAt);
    const QString prefix = kPopupFolder + QStringLiteral("\\btn_") + name + QLatin1Char('_');
    CButtonST* top = simui::makeItem(m_pSubMenu, QPoint(2, 2), 1001, prefix + simui::twoDigits(1));
    top->SetTooltipText(QString(), true);
    m_pSubMenu->m_controls.push_back(top);
    m_subItems[0] = top;
    // Below the top item, 5 rows of 8 cells 18 pixels apart from (26, 28); row r shares id 1001 +
    // r and cell (r, c) is named by r + 1 and c, so row 1, column 1 is _0201; the last cell fills
    // slot 40.
    for (int r = 1; r <= 5; ++r) {
        for (int c = 1; c <= 8; ++c) {
            m_subItems[1 + 8 * (r - 1) + c - 1] =
                simui::makeItem(m_pSubMenu, QPoint(26 + 18 * (c - 1), 28 + 18 * (r - 1)), 1001 + unsigned(r),
                                prefix + simui::twoDigits(r + 1) + simui::twoDigits(c));
        }
    }
    // Every sub-menu item, the top one too, closes the popup on click and keeps the sub-menu shown
    // on hover.
    for (auto& item : m_subItems) {
        item->m_pfnClick = &OnItemClick;
        item->m_pfnHover = &OnSubMenuHover;
    }
    return m_pSubMenu;
}

template <class Self, int N> void CPopPlixSheetBase<Self, N>::ShowAt(int x, int y) {
    // Width read first, since the panel may only now be built.
    const int w = this->EnsurePanel()->width();
    CPopPlixBase<Self, N>::ShowAt(x, y);
    // Sub-menu 3 pixels inside the popup's right edge and 25 below its top: a 120-wide popup shown
    // at (300, 200) puts it at (417, 225).
    m_subMenuAt = QPoint(x + w - 3, y + 25);
    if (m_pSubMenu)
        m_pSubMenu->move(*m_subMenuAt);
}

template <class Self, int N> void CPopPlixSheetBase<Self, N>::HidePopup() {
    simui::showPanel(this->m_pPanel, false);
    HideSubMenu();
}

template <class Self, int N> void CPopPlixSheetBase<Self, N>::HideSubMenu() {
    // The popup's own sub-menu, whichever popup the getter names: a popup left open on another frame
    // must not keep its sub-menu showing.
    if (this->instance() && m_pSubMenu)
        m_pSubMenu->hide();
}

template <class Self, int N> int CPopPlixSheetBase<Self, N>::OnItemClick() {
    if (Self* popup = Self::instance())
        popup->HidePopup();
    return 0;
}

template <class Self, int N> int CPopPlixSheetBase<Self, N>::OnItemHover() {
    // Hides the sub-menu but keeps sub-menu mode, so hovering the opener again shows it back.
    if (Self* popup = Self::instance())
        simui::showPanel(popup->m_pSubMenu, false);
    return 0;
}

template <class Self, int N> int CPopPlixSheetBase<Self, N>::OnSubMenuHover() {
    Self* popup = Self::instance();
    // Outside sub-menu mode hovering the opener or a sub-menu item shows nothing.
    if (popup && popup->m_bSubMenuMode) {
        simui::showPanel(popup->m_pPanel, true);
        simui::showPanel(popup->m_pSubMenu, true);
    }
    return 0;
}

template <class Self, int N> int CPopPlixSheetBase<Self, N>::openerClick() {
    Self* popup = Self::instance();
    if (!popup)
        return 0;
    // The first click enters sub-menu mode and builds and shows the sub-menu; the second leaves it
    // and closes popup and sub-menu.
    if (popup->m_bSubMenuMode) {
        popup->m_bSubMenuMode = false;
        popup->HidePopup();
    } else {
        popup->m_bSubMenuMode = true;
        simui::showPanel(popup->EnsureSubMenu(), true);
    }
    return 0;
}

CPopPlixSheet::CPopPlixSheet(QWidget* pParent, int x, int y)
    : CPopPlixSheetBase(pParent, x, y, "sheet", {2, 24, 46, 68, 90, 115}, "sheet_06") {}

void CPopPlixSheet::SetUpItems() {
    // After the shared defaults, item 6, the last, opens sheet_06.
    CPopPlixSheetBase::SetUpItems();
    m_items[5]->m_pfnClick = &OnItem06Click;
}

void CPopPlixSheet::CreateSubMenu06() {
    EnsureSubMenu();
}

int CPopPlixSheet::OnItem06Click() {
    return openerClick();
}

CPopPlixSheet1::CPopPlixSheet1(QWidget* pParent, int x, int y)
    : CPopPlixSheetBase(pParent, x, y, "sheet1", {2, 24, 46, 68, 90, 112, 137}, "sheet1_07") {}

void CPopPlixSheet1::SetUpItems() {
    CPopPlixSheetBase::SetUpItems();
    // Item 7, the last, opens sheet1_07.
    m_items[6]->m_pfnClick = &OnItem07Click;
}

void CPopPlixSheet1::CreateSubMenu07() {
    EnsureSubMenu();
}

int CPopPlixSheet1::OnItem07Click() {
    return openerClick();
}

// Template members are defined in this file, so each popup's bases are instantiated here for other
// files to use.
template class CPopPlixBase<CPopPlixCell, 10>;
template class CPopPlixBase<CPopPlixField, 11>;
template class CPopPlixBase<CPopPlixTool, 5>;
template class CPopPlixBase<CPopPlixSheet, 6>;
template class CPopPlixBase<CPopPlixSheet1, 7>;
template class CPopPlixSheetBase<CPopPlixSheet, 6>;
template class CPopPlixSheetBase<CPopPlixSheet1, 7>;
