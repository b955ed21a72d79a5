// The simulated application's menu bar: ten titles, their drop-downs, sub-menus and one third level.
#include "simui/menuplixmain.h"

#include "runtime/framemgr.h"
#include "simui/bkdialog.h"
#include "simui/buttonst.h"
#include "simui/componentkit.h"

#include <QPixmap>
#include <algorithm>

namespace {

// Shows a panel over the frame's other parts, as an open menu lies over the toolbars, even over a toolbar
// that was built after the menu.
void openPanel(CBkDialog* panel) {
    simui::showPanel(panel, true);
    // showPanel copes with a null panel; raise needs the guard.
    if (panel)
        panel->raise();
}

// The level decides where panelSlot keeps a panel and which default hover its items get.
enum class Kind { DropDown, SubMenu, ThirdLevel };

// One row per panel. Item k lies 18 pixels below item k-1 plus gaps[k-1] extra, item 1 at 2 +
// gaps[0]: for panel 01 the tops are 2, 24, 46. Item k takes id firstId + k - 1, and `first` is
// the sum of the counts of the rows before it, so the 23 rows fill the 171 item slots exactly.
struct PanelDef {
    const char* stem;
    Kind kind;
    // -1 matches no panel index, so buildPanel never treats a drop-down as an opener's panel; for
    // a sub-menu it is a drop-down index 0..9, for the third level 18, the row of 05_04.
    int parent;     // panel holding the opener item; -1 for a drop-down, which its title opens
    int openerItem; // number of the opener item in that panel
    int dx, dy;     // offset from the menu bar's origin
    int count;
    int first; // flat index of item 1
    std::array<int, 14> gaps;
    unsigned firstId;
    int (*openerClick)() = nullptr; // the pair its opener item gets in place of the defaults
    int (*openerHover)() = nullptr;
};

// Panels in the order of the flat item array.
#define OPENERS(NAME) &CMenu_PlixMain::OnItem##NAME##Click, &CMenu_PlixMain::OnItem##NAME##Hover
// clang-format off
const PanelDef kPanels[] = {
    {"01", Kind::DropDown, -1, 1, 0, 19, 12, 0, {0, 4, 4, 4, 4, 7, 4, 4, 4, 7, 4, 7}, 1002},
    {"02", Kind::DropDown, -1, 2, 60, 19, 14, 12, {0, 4, 7, 4, 4, 4, 7, 4, 4, 4, 4, 7, 4, 7}, 1002},
    {"03", Kind::DropDown, -1, 3, 118, 19, 9, 26, {0, 4, 4, 7, 4, 4, 4, 7, 7}, 1003},
    {"04", Kind::DropDown, -1, 4, 178, 19, 13, 35, {0, 4, 4, 4, 4, 4, 7, 4, 4, 4, 7, 4, 4}, 1010},
    {"05", Kind::DropDown, -1, 5, 238, 19, 6, 48, {0, 4, 4, 4, 7, 4}, 1010},
    {"06", Kind::DropDown, -1, 6, 295, 19, 2, 54, {0, 7}, 1010},
    {"07", Kind::DropDown, -1, 7, 355, 19, 6, 56, {0, 4, 4, 4, 7, 7}, 1010},
    {"08", Kind::DropDown, -1, 8, 413, 19, 3, 62, {0, 4, 4}, 1010},
    {"09", Kind::DropDown, -1, 9, 471, 19, 4, 65, {0, 4, 7, 7}, 1010},
    {"10", Kind::DropDown, -1, 10, 530, 19, 2, 69, {0, 4}, 1010},
    {"01_07", Kind::SubMenu, 0, 7, 170, 151, 2, 71, {0, 4}, 1010, OPENERS(01_07)},
    {"02_07", Kind::SubMenu, 1, 7, 251, 158, 6, 73, {0, 4, 4, 4, 4, 4}, 1010, OPENERS(02_07)},
    {"02_08", Kind::SubMenu, 1, 8, 251, 176, 4, 79, {0, 4, 4, 4}, 1010, OPENERS(02_08)},
    {"03_05", Kind::SubMenu, 2, 5, 302, 113, 5, 83, {0, 4, 4, 4, 4}, 1010, OPENERS(03_05)},
    {"04_09", Kind::SubMenu, 3, 9, 361, 196, 2, 88, {0, 4}, 1010, OPENERS(04_09)},
    {"04_11", Kind::SubMenu, 3, 11, 361, 246, 2, 90, {0, 4}, 1010, OPENERS(04_11)},
    {"05_02", Kind::SubMenu, 4, 2, 421, 45, 4, 92, {0, 4, 4, 4}, 1010, OPENERS(05_02)},
    {"05_03", Kind::SubMenu, 4, 3, 421, 63, 5, 96, {0, 4, 4, 4, 4}, 1010, OPENERS(05_03)},
    {"05_04", Kind::SubMenu, 4, 4, 421, 85, 4, 101, {0, 4, 4, 4}, 1010, OPENERS(05_04)},
    {"05_04_04", Kind::ThirdLevel, 18, 4, 578, 157, 57, 105, {}, 1010, OPENERS(05_04_04)},
    {"07_02", Kind::SubMenu, 6, 2, 503, 45, 2, 162, {0, 4}, 1010, OPENERS(07_02)},
    {"07_05", Kind::SubMenu, 6, 5, 503, 108, 6, 164, {0, 4, 4, 4, 7, 4}, 1010, OPENERS(07_05)},
    {"07_06", Kind::SubMenu, 6, 6, 503, 135, 1, 170, {0}, 1010, OPENERS(07_06)},
};
// clang-format on
#undef OPENERS
constexpr int kPanelCount = int(std::size(kPanels));

} // namespace

// Null until the question sets it; every static handler below goes through it, because plain
// function-pointer callbacks carry no object.
CMenu_PlixMain* (*CMenu_PlixMain::s_pfnGetInstance)() = nullptr;

#define MENU_TITLE(NN, PANEL)                                                                                \
    int CMenu_PlixMain::OnTitle##NN##Click() {                                                               \
        return titleClick(PANEL);                                                                            \
    }                                                                                                        \
    int CMenu_PlixMain::OnTitle##NN##Hover() {                                                               \
        return titleHover(PANEL);                                                                            \
    }
// Title NN opens drop-down NN-1 in kPanels; the MENU_OPENER builders below take sub-menu rows
// 10..22 in table order.
MENU_TITLE(01, 0)
MENU_TITLE(02, 1)
MENU_TITLE(03, 2)
MENU_TITLE(04, 3)
MENU_TITLE(05, 4)
MENU_TITLE(06, 5)
MENU_TITLE(07, 6)
MENU_TITLE(08, 7)
MENU_TITLE(09, 8)
MENU_TITLE(10, 9)
#undef MENU_TITLE

#define MENU_OPENER(NAME, PANEL)                                                                             \
    int CMenu_PlixMain::OnItem##NAME##Click() {                                                              \
        return openerClick(PANEL);                                                                           \
    }                                                                                                        \
    int CMenu_PlixMain::OnItem##NAME##Hover() {                                                              \
        return openerHover(PANEL);                                                                           \
    }                                                                                                        \
    void CMenu_PlixMain::CreateMenu##NAME() {                                                                \
        buildPanel(PANEL);                                                                                   \
    }
MENU_OPENER(01_07, 10)
MENU_OPENER(02_07, 11)
MENU_OPENER(02_08, 12)
MENU_OPENER(03_05, 13)
MENU_OPENER(04_09, 14)
MENU_OPENER(04_11, 15)
MENU_OPENER(05_02, 16)
MENU_OPENER(05_03, 17)
MENU_OPENER(05_04, 18)
MENU_OPENER(05_04_04, 19)
MENU_OPENER(07_02, 20)
MENU_OPENER(07_05, 21)
MENU_OPENER(07_06, 22)
#undef MENU_OPENER

void CMenu_PlixMain::CreateMenu01() {
    buildPanel(0);
}
void CMenu_PlixMain::CreateMenu02() {
    buildPanel(1);
}
void CMenu_PlixMain::CreateMenu03() {
    buildPanel(2);
}
void CMenu_PlixMain::CreateMenu04() {
    buildPanel(3);
}
void CMenu_PlixMain::CreateMenu05() {
    buildPanel(4);
}
void CMenu_PlixMain::CreateMenu06() {
    buildPanel(5);
}
void CMenu_PlixMain::CreateMenu07() {
    buildPanel(6);
}
void CMenu_PlixMain::CreateMenu08() {
    buildPanel(7);
}
void CMenu_PlixMain::CreateMenu09() {
    buildPanel(8);
}
void CMenu_PlixMain::CreateMenu10() {
    buildPanel(9);
}

namespace {

using Callback = int (*)();
// Indexed by title number minus one, so the constructor's loop gives each title its own pair.
const Callback kTitleClick[10] = {
    &CMenu_PlixMain::OnTitle01Click, &CMenu_PlixMain::OnTitle02Click, &CMenu_PlixMain::OnTitle03Click,
    &CMenu_PlixMain::OnTitle04Click, &CMenu_PlixMain::OnTitle05Click, &CMenu_PlixMain::OnTitle06Click,
    &CMenu_PlixMain::OnTitle07Click, &CMenu_PlixMain::OnTitle08Click, &CMenu_PlixMain::OnTitle09Click,
    &CMenu_PlixMain::OnTitle10Click,
};
const Callback kTitleHover[10] = {
    &CMenu_PlixMain::OnTitle01Hover, &CMenu_PlixMain::OnTitle02Hover, &CMenu_PlixMain::OnTitle03Hover,
    &CMenu_PlixMain::OnTitle04Hover, &CMenu_PlixMain::OnTitle05Hover, &CMenu_PlixMain::OnTitle06Hover,
    &CMenu_PlixMain::OnTitle07Hover, &CMenu_PlixMain::OnTitle08Hover, &CMenu_PlixMain::OnTitle09Hover,
    &CMenu_PlixMain::OnTitle10Hover,
};

} // namespace

CMenu_PlixMain::CMenu_PlixMain(QWidget* pParent, int x, int y)
    : m_strFolder(QStringLiteral("Menu_PlixMain")), m_nX(x), m_nY(y), m_pParent(pParent) {
    RegisterOwnedObject(this);
    ClearOnQuestionDelete(&s_pfnGetInstance);
    // Each title starts one pixel right of the previous one's width: titles 40 and 50 wide from x
    // = 10 lie at 10, 51 and 102.
    int left = x;
    for (int k = 1; k <= 10; ++k) {
        const QString stem = m_strFolder + QStringLiteral("\\btn_%1").arg(k, 2, 10, QLatin1Char('0'));
        CButtonST* title = simui::makeItem(pParent, QPoint(left, y), 1001, stem);
        title->m_pfnClick = kTitleClick[k - 1];
        title->m_pfnHover = kTitleHover[k - 1];
        m_titles[k - 1] = title;
        // Sized to its _in picture: a title without one takes no room.
        left += title->width() + 1;
    }
}

// Returns a reference so callers can both test and fill the slot. A sub-menu's slot is picked by
// its drop-down and opener item: 02_08 (parent 1, opener 8) lives in m_subMenus02[7]. Each
// m_subMenusNN array has one slot per item of drop-down NN.
QPointer<CBkDialog>& CMenu_PlixMain::panelSlot(int panel) {
    const PanelDef& def = kPanels[panel];
    if (def.kind == Kind::DropDown)
        return m_dropDowns[panel];
    if (def.kind == Kind::ThirdLevel)
        return m_pThirdLevel;
    QPointer<CBkDialog>* subMenus[] = {m_subMenus01.data(), m_subMenus02.data(), m_subMenus03.data(),
                                       m_subMenus04.data(), m_subMenus05.data(), m_subMenus06.data(),
                                       m_subMenus07.data(), m_subMenus08.data(), m_subMenus09.data(),
                                       m_subMenus10.data()};
    return subMenus[def.parent][def.openerItem - 1];
}

void CMenu_PlixMain::buildPanel(int panel) {
    const PanelDef& def = kPanels[panel];
    const QString stem = QLatin1String(def.stem);
    CBkDialog* dlg = simui::makePanel(m_pParent, IDD_CHILDPANEL,
                                      m_strFolder + QStringLiteral("\\bk_") + stem + QStringLiteral(".jpg"));
    // The panel is built hidden; the frame learns its place, the bar origin plus the row's offset,
    // only when the bar lies on a CBkDialog.
    if (auto* frame = dynamic_cast<CBkDialog*>(m_pParent))
        frame->AddChildPopup(dlg, m_nX + def.dx, m_nY + def.dy);
    panelSlot(panel) = dlg;
    // Only a drop-down some hook waits for moves in the stacking order here; others stay where
    // makePanel put them.
    stackAsHooked(panel, dlg);

    // Each item goes to its flat slot def.first + k - 1 and into the panel's control list; the
    // default hover by level closes what lies deeper: a drop-down item hides sub-menus and the
    // third level, a sub-menu item hides the third level, a grid item hides nothing.
    auto add = [&](int k, QPoint pos, unsigned id, const QString& name) {
        CButtonST* item = simui::makeItem(dlg, pos, id, m_strFolder + QStringLiteral("\\btn_") + name);
        m_items[def.first + k - 1] = item;
        dlg->m_controls.push_back(item);
        item->m_pfnClick = &OnItemClick;
        item->m_pfnHover = def.kind == Kind::DropDown  ? &OnItemHover
                           : def.kind == Kind::SubMenu ? &OnSubItemHover
                                                       : &OnGridItemHover;
    };

    if (def.kind == Kind::ThirdLevel) {
        // Third level: item 1 at (2, 2), then 7 rows of 8 cells 18 pixels apart from (28, 24), the
        // sixth row 2 pixels lower. Cell row r, column c is item 2 + 8r + c, named by r + 2 and c
        // + 1 (row 0, column 0 is _0201), and a whole row shares id firstId + r; the last cell is
        // item 57, the row's count.
        add(1, QPoint(2, 2), def.firstId, stem + QStringLiteral("_01"));
        for (int r = 0; r < 7; ++r) {
            for (int c = 0; c < 8; ++c) {
                const QPoint pos(28 + 18 * c, 24 + 18 * r + (r == 5 ? 2 : 0));
                const QString name = stem + QStringLiteral("_%1%2")
                                                .arg(r + 2, 2, 10, QLatin1Char('0'))
                                                .arg(c + 1, 2, 10, QLatin1Char('0'));
                add(2 + 8 * r + c, pos, def.firstId + unsigned(r), name);
            }
        }
    } else {
        int top = 2;
        for (int k = 1; k <= def.count; ++k) {
            top += (k == 1 ? 0 : 18) + def.gaps[k - 1];
            add(k, QPoint(2, top), def.firstId + unsigned(k - 1),
                stem + QStringLiteral("_%1").arg(k, 2, 10, QLatin1Char('0')));
        }
    }

    // Items that open a panel of their own toggle and show it instead.
    for (int sub = 0; sub < kPanelCount; ++sub) {
        if (kPanels[sub].parent != panel)
            continue;
        // Runs after the defaults and before the hooks, so an opener's pair replaces the default
        // and a hook with a click replaces the opener's; a drop-down's parent is -1, so only
        // sub-menus and the third level are found.
        CButtonST* opener = m_items[def.first + kPanels[sub].openerItem - 1];
        opener->m_pfnClick = kPanels[sub].openerClick;
        opener->m_pfnHover = kPanels[sub].openerHover;
    }
    // Hooks recorded before the build are applied now; a drop-down built again takes them again.
    for (const Hook& hook : m_hooks)
        if (hook.panel == panel)
            applyHook(hook);
}

void CMenu_PlixMain::applyHook(const Hook& hook) {
    const PanelDef& def = kPanels[hook.panel];
    // An item number outside the panel is ignored, though the hook stays recorded.
    if (hook.item < 1 || hook.item > def.count)
        return;
    simui::hookItem(m_items[size_t(def.first + hook.item - 1)], hook.click, hook.blink, m_pParent);
}

void CMenu_PlixMain::stackAsHooked(int panel, CBkDialog* dlg) {
    const auto at = std::find_if(m_waiting.begin(), m_waiting.end(),
                                 [panel](const WaitingPanel& w) { return w.panel == panel; });
    if (at == m_waiting.end())
        return;
    // Drop-downs hooked over the same sibling would have been built in the order of their hooks, each
    // over the one before: this one goes right over the last of those built already.
    QWidget* below = at->below;
    // Hooks on drop-downs 3 and then 5, both made over sibling S: 3 goes over S, and 5, built
    // later, over 3; built alone, 5 goes over S.
    for (auto before = m_waiting.begin(); before != at; ++before)
        if (before->below == at->below && panelSlot(before->panel))
            below = panelSlot(before->panel);
    simui::stackRightOver(dlg, below);
}

void CMenu_PlixMain::HookItem(int dropDown, int item, int (*click)(), bool blink) {
    if (dropDown < 1 || dropDown > 10)
        return;
    // Recorded even when applied at once, so a rebuilt drop-down takes the hook again.
    const Hook hook{dropDown - 1, item, click, blink};
    m_hooks.push_back(hook);
    if (m_dropDowns[size_t(dropDown - 1)]) {
        applyHook(hook);
        return;
    }
    // Only the first hook on a drop-down records the sibling, so later hooks on it do not move it
    // in the stacking order.
    const bool waiting = std::any_of(m_waiting.begin(), m_waiting.end(),
                                     [&hook](const WaitingPanel& w) { return w.panel == hook.panel; });
    if (waiting || !m_pParent)
        return;
    // The last widget in the frame's child list, or none when it has no widget child.
    QWidget* top = nullptr;
    for (QObject* child : m_pParent->children())
        if (auto* w = qobject_cast<QWidget*>(child))
            top = w;
    m_waiting.push_back({hook.panel, top});
}

CBkDialog* CMenu_PlixMain::EnsureDropDown(int dropDown) {
    // Outside 1..10 the answer is nullptr and nothing is built.
    return dropDown >= 1 && dropDown <= 10 ? ensurePanel(dropDown - 1) : nullptr;
}

void CMenu_PlixMain::BuildHookedDropDowns() {
    // Built in the order the hooks were made, so stackAsHooked finds earlier drop-downs over the
    // same sibling already built.
    for (size_t k = 0; k < m_waiting.size(); ++k)
        ensurePanel(m_waiting[k].panel);
}

CBkDialog* CMenu_PlixMain::ensurePanel(int panel) {
    if (!panelSlot(panel)) {
        buildPanel(panel);
        // After a build the frame is asked to place its popups, the new panel among them.
        simui::repositionPopups(m_pParent);
    }
    return panelSlot(panel);
}

void CMenu_PlixMain::hideThirdLevel() {
    simui::showPanel(m_pThirdLevel, false);
}

void CMenu_PlixMain::hideSubMenus() {
    // Every sub-menu slot, built or not: showPanel skips missing panels.
    for (int panel = 0; panel < kPanelCount; ++panel)
        if (kPanels[panel].kind == Kind::SubMenu)
            simui::showPanel(panelSlot(panel), false);
    hideThirdLevel();
}

void CMenu_PlixMain::hideDropDowns() {
    hideSubMenus();
    for (auto& dropDown : m_dropDowns)
        simui::showPanel(dropDown, false);
}

void CMenu_PlixMain::HideThirdLevel() {
    if (CMenu_PlixMain* bar = simui::live(s_pfnGetInstance))
        bar->hideThirdLevel();
}

void CMenu_PlixMain::HideSubMenus() {
    if (CMenu_PlixMain* bar = simui::live(s_pfnGetInstance))
        bar->hideSubMenus();
}

void CMenu_PlixMain::HideDropDowns() {
    if (CMenu_PlixMain* bar = simui::live(s_pfnGetInstance))
        bar->hideDropDowns();
}

void CMenu_PlixMain::CloseAll() {
    if (CMenu_PlixMain* bar = simui::live(s_pfnGetInstance))
        bar->hideDropDowns();
}

int CMenu_PlixMain::titleClick(int panel) {
    CMenu_PlixMain* bar = simui::live(s_pfnGetInstance);
    if (!bar)
        return 0;
    // The first title click enters menu mode and opens its drop-down; the next title click, on any
    // title, leaves menu mode and closes every panel.
    if (!bar->m_bMenuMode) {
        bar->m_bMenuMode = true;
        openPanel(bar->ensurePanel(panel));
    } else {
        bar->m_bMenuMode = false;
        bar->hideDropDowns();
    }
    return 0;
}

int CMenu_PlixMain::titleHover(int panel) {
    CMenu_PlixMain* bar = simui::live(s_pfnGetInstance);
    if (!bar)
        return 0;
    // Hovering a title always closes the open panels and builds its drop-down, but opens it only
    // in menu mode, so moving along the bar with the menu open swaps drop-downs.
    bar->hideDropDowns();
    CBkDialog* dropDown = bar->ensurePanel(panel);
    if (bar->m_bMenuMode)
        openPanel(dropDown);
    return 0;
}

// Toggles menu mode, which is on while a drop-down shows: a click on an opener then turns it off
// and closes every panel.
int CMenu_PlixMain::openerClick(int panel) {
    // The same toggle as a title's, for the panel this item opens.
    return titleClick(panel);
}

int CMenu_PlixMain::openerHover(int panel) {
    CMenu_PlixMain* bar = simui::live(s_pfnGetInstance);
    if (!bar)
        return 0;
    // The third level's opener sits in 05_04, so only the third level is hidden and 05_04 stays
    // open; any other opener hides every sub-menu and the third level before showing its own.
    if (kPanels[panel].kind == Kind::ThirdLevel)
        bar->hideThirdLevel();
    else
        bar->hideSubMenus();
    // Opens whether or not menu mode is on.
    openPanel(bar->ensurePanel(panel));
    return 0;
}

int CMenu_PlixMain::OnItemClick() {
    CMenu_PlixMain* bar = simui::live(s_pfnGetInstance);
    if (!bar)
        return 0;
    // A leaf item closes every panel and leaves menu mode, so the next title hover opens nothing.
    bar->hideDropDowns();
    bar->m_bMenuMode = false;
    return 0;
}

int CMenu_PlixMain::OnItemHover() {
    CMenu_PlixMain* bar = simui::live(s_pfnGetInstance);
    if (bar)
        bar->hideSubMenus();
    return 0;
}

int CMenu_PlixMain::OnSubItemHover() {
    CMenu_PlixMain* bar = simui::live(s_pfnGetInstance);
    if (bar)
        bar->hideThirdLevel();
    return 0;
}

int CMenu_PlixMain::OnGridItemHover() {
    // Grid items leave every panel open.
    return 0;
}
