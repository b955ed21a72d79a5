// The simulated desktop's start button and start menu with its cascades, at the frame's bottom-left.
#include "simui/tbxpsmenu.h"

#include "runtime/framemgr.h"
#include "simui/bkdialog.h"
#include "simui/buttonst.h"
#include "simui/componentkit.h"

#include <QPixmap>
#include <algorithm>

namespace {

const QString kStartFolder = QStringLiteral("menu_smenu");

// There is one row per cascade. Item k of a cascade gets id firstId + k - 1 and lies pitch pixels
// below item k - 1; x and y are where the frame is told to place the cascade.
struct CascadeDef {
    const char* stem;
    int parent;     // cascade holding the opener item; -1 when a start-panel item opens it
    int openerItem; // number of the opener item in that cascade (or in the start panel)
    bool floating;  // kept relative to the frame on the screen; otherwise a child panel of the frame
    int x, y;
    int count;
    int first; // index of item 1 in m_cascadeItems
    int pitch;
    unsigned firstId;
};

// Rows are in m_cascades order. Each first equals the previous first plus its count (0, 4, 22, 27,
// ... 74), so the 2 items of prog_18 end at slot 75, the last of kCascadeItemCount. Every parent
// names an earlier row.
const CascadeDef kCascades[CTbXPSMenu::kCascadeCount] = {
    {"smenu_09", -1, 9, true, 372, 194, 4, 0, 22, 1009},
    {"prog", -1, 7, true, 148, 107, 18, 4, 22, 1007},
    {"prog_05", 1, 5, true, 339, 208, 5, 22, 23, 1006},
    {"prog_06", 1, 6, true, 339, 231, 15, 27, 23, 1006},
    {"prog_06_01", 3, 1, false, 506, 231, 4, 42, 22, 1006},
    {"prog_06_02", 3, 2, false, 506, 253, 6, 46, 23, 1006},
    {"prog_06_03", 3, 3, false, 506, 275, 9, 52, 23, 1006},
    {"prog_06_04", 3, 4, false, 506, 297, 3, 61, 23, 1006},
    {"prog_07", 1, 7, true, 339, 256, 1, 64, 22, 1006},
    {"prog_13", 1, 13, true, 339, 392, 1, 65, 22, 1006},
    {"prog_14", 1, 14, true, 339, 415, 3, 66, 22, 1006},
    {"prog_16", 1, 16, true, 339, 461, 1, 69, 22, 1006},
    {"prog_16_01", 11, 1, false, 440, 461, 1, 70, 23, 1006},
    {"prog_17", 1, 17, true, 339, 461, 3, 71, 22, 1006},
    {"prog_18", 1, 18, true, 339, 484, 2, 74, 22, 1006},
};

// Extra space before each item of the Programs cascade; the other cascades have none.
const int kProgGaps[18] = {1, 1, 1, 1, 8, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 0};

using Callback = int (*)();
// Entries follow kCascades order. Each one is the hover handler for its cascade's items and the
// handler for that cascade's opener item.
const Callback kShow[CTbXPSMenu::kCascadeCount] = {
    &CTbXPSMenu::ShowPanelSMenu09,   &CTbXPSMenu::ShowPanelProg,      &CTbXPSMenu::ShowPanelProg05,
    &CTbXPSMenu::ShowPanelProg06,    &CTbXPSMenu::ShowPanelProg06_01, &CTbXPSMenu::ShowPanelProg06_02,
    &CTbXPSMenu::ShowPanelProg06_03, &CTbXPSMenu::ShowPanelProg06_04, &CTbXPSMenu::ShowPanelProg07,
    &CTbXPSMenu::ShowPanelProg13,    &CTbXPSMenu::ShowPanelProg14,    &CTbXPSMenu::ShowPanelProg16,
    &CTbXPSMenu::ShowPanelProg16_01, &CTbXPSMenu::ShowPanelProg17,    &CTbXPSMenu::ShowPanelProg18,
};

// Start-panel item positions.
const QPoint kStartItems[20] = {
    {6, 72},    {6, 114},   {6, 156},   {6, 198},   {6, 240},   {6, 282},   {6, 407},
    {196, 72},  {196, 100}, {196, 128}, {196, 156}, {196, 184}, {196, 222}, {196, 250},
    {196, 278}, {196, 316}, {196, 344}, {196, 372}, {180, 441}, {259, 441},
};

} // namespace

CTbXPSMenu::CTbXPSMenu(QWidget* pParent, int x, int y) : m_pParent(pParent), m_nX(x), m_nY(y) {
    RegisterOwnedObject(this);
    ClearOnQuestionDelete(&s_pfnGetInstance);
    // The getter is cleared here, so every callback does nothing until the question sets it.
    s_pfnGetInstance = nullptr;

    m_pStartButton =
        simui::makeItem(pParent, QPoint(0, 570), 1001, kStartFolder + QStringLiteral("\\btn_start"));
    m_pStartButton->SetTooltipText(QStringLiteral("单击这里开始"), true);
    m_pStartButton->m_pfnClick = &OnStartClick;

    m_pStartPanel =
        simui::makePanel(pParent, IDD_CHILDPANEL, kStartFolder + QStringLiteral("\\bk_smenu.jpg"));
    // The panel's bottom edge meets y 570, the top of the start button; for example, a panel 480
    // pixels tall is moved to (0, 90).
    m_pStartPanel->move(0, 570 - m_pStartPanel->height());
    for (int k = 1; k <= 20; ++k) {
        CButtonST* item =
            simui::makeItem(m_pStartPanel, kStartItems[k - 1], 1001,
                            kStartFolder + QStringLiteral("\\btn_smenu_") + simui::twoDigits(k));
        // Plain items close the whole menu on click. On hover they keep the start panel up while
        // closing any cascade.
        item->m_pfnClick = &CloseAll;
        item->m_pfnHover = &OnItemHover;
        m_items[k - 1] = item;
    }
    // Items 7 and 9 are the openers named by the rows with parent -1: Programs (cascade 1) and
    // smenu_09 (cascade 0). Both click and hover show their cascade.
    m_items[6]->m_pfnClick = m_items[6]->m_pfnHover = &ShowPanelProg;
    m_items[8]->m_pfnClick = m_items[8]->m_pfnHover = &ShowPanelSMenu09;
    simui::repositionPopups(pParent);
}

void CTbXPSMenu::buildCascade(int cascade) {
    const CascadeDef& def = kCascades[cascade];
    const QString stem = QLatin1String(def.stem);
    // The one-item cascade of prog_16 shows its item's own picture as its background.
    const QString background = cascade == 12
                                   ? kStartFolder + QStringLiteral("\\btn_prog_16_01_01_out.jpg")
                                   : kStartFolder + QStringLiteral("\\bk_") + stem + QStringLiteral(".jpg");
    CBkDialog* panel =
        simui::makePanel(m_pParent, def.floating ? IDD_FLOATPANEL : IDD_CHILDPANEL, background);
    // Suppose hooks on cascades 5 and then 6 both found sibling W on top. Building 5 puts it over
    // W. Building 6 afterwards finds 5 already built earlier in m_waiting, so 6 goes over 5
    // instead.
    const auto waiting = std::find_if(m_waiting.begin(), m_waiting.end(),
                                      [cascade](const WaitingCascade& w) { return w.cascade == cascade; });
    if (waiting != m_waiting.end()) {
        // Cascades hooked over the same sibling would have been built in the order of their hooks, each over
        // the one before: this one goes right over the last of those built already.
        QWidget* below = waiting->below;
        for (auto before = m_waiting.begin(); before != waiting; ++before)
            if (before->below == waiting->below && m_cascades[size_t(before->cascade)])
                below = m_cascades[size_t(before->cascade)];
        simui::stackRightOver(panel, below);
        // The slot reserved by HookItem receives the panel. The registration below is then skipped
        // for it, so the cascade is not entered twice.
        if (waiting->placement)
            waiting->placement->m_pWnd = panel;
    }
    if (auto* frame = dynamic_cast<CBkDialog*>(m_pParent);
        frame && (waiting == m_waiting.end() || !waiting->placement)) {
        if (def.floating)
            frame->AddFloatingPopup(panel, def.x, def.y);
        else
            frame->AddChildPopup(panel, def.x, def.y);
    }
    m_cascades[cascade] = panel;

    int top = 1;
    for (int k = 1; k <= def.count; ++k) {
        // For Programs (pitch 22) the tops run 2, 25, 48, 71, then 101, because kProgGaps adds 8
        // before item 5. prog_05 (pitch 23) gives 1, 24, 47, 70, 93.
        top += (k == 1 ? 0 : def.pitch) + (cascade == 1 ? kProgGaps[k - 1] : 0);
        CButtonST* item = simui::makeItem(panel, QPoint(5, top), def.firstId + unsigned(k - 1),
                                          kStartFolder + QStringLiteral("\\btn_") + stem + QLatin1Char('_') +
                                              simui::twoDigits(k));
        panel->m_controls.push_back(item);
        item->m_pfnClick = &CloseAll;
        // Hovering any item shows its own cascade's road again, which hides cascades opened deeper
        // from it.
        item->m_pfnHover = kShow[cascade];
        m_cascadeItems[def.first + k - 1] = item;
    }
    // This must follow the loop above, because it overwrites the opener handlers. Building
    // Programs wires items 5, 6, 7, 13, 14, 16, 17 and 18 to cascades 2, 3, 8, 9, 10, 11, 13 and
    // 14.
    for (int sub = 0; sub < kCascadeCount; ++sub) {
        if (kCascades[sub].parent != cascade)
            continue;
        CButtonST* opener = m_cascadeItems[def.first + kCascades[sub].openerItem - 1];
        opener->m_pfnClick = opener->m_pfnHover = kShow[sub];
    }
    // Hooks are applied last, on top of the default handlers, for every recorded hook that names
    // this cascade.
    for (const Hook& hook : m_hooks)
        if (hook.cascade == cascade)
            applyHook(hook);
}

void CTbXPSMenu::applyHook(const Hook& hook) {
    const CascadeDef& def = kCascades[hook.cascade];
    // Item numbers run from 1 to the cascade's count; a hook outside that range stays recorded but
    // does nothing.
    if (hook.item < 1 || hook.item > def.count)
        return;
    simui::hookItem(m_cascadeItems[size_t(def.first + hook.item - 1)], hook.click, hook.blink, m_pParent);
}

void CTbXPSMenu::HookItem(int cascade, int item, int (*click)(), bool blink) {
    if (cascade < 0 || cascade >= kCascadeCount)
        return;
    const Hook hook{cascade, item, click, blink};
    m_hooks.push_back(hook);
    if (m_cascades[size_t(cascade)]) {
        applyHook(hook);
        return;
    }
    const bool waiting = std::any_of(m_waiting.begin(), m_waiting.end(),
                                     [cascade](const WaitingCascade& w) { return w.cascade == cascade; });
    // A cascade already waiting keeps its first slot and sibling. Without a parent there is
    // nowhere to reserve one.
    if (waiting || !m_pParent)
        return;
    const CascadeDef& def = kCascades[cascade];
    // A floating cascade lies among the children of the frame's window, a child cascade among the frame's.
    QWidget* const siblings = def.floating ? m_pParent->window() : m_pParent;
    QWidget* top = nullptr;
    // The last widget in children() is the topmost one, since Qt keeps a widget's children in
    // stacking order.
    for (QObject* child : siblings->children())
        if (auto* w = qobject_cast<QWidget*>(child))
            top = w;
    // The cascade's place in the frame's popup list is taken now, so that the frame raises and places it
    // in the order it would have had.
    CPopupInfo* placement = nullptr;
    if (auto* frame = dynamic_cast<CBkDialog*>(m_pParent)) {
        std::vector<CPopupInfo*>& list = def.floating ? frame->m_floatingPopups : frame->m_childPopups;
        // A null popup reserves the entry, and the new last entry of the matching list is taken as
        // the slot.
        if (def.floating)
            frame->AddFloatingPopup(nullptr, def.x, def.y);
        else
            frame->AddChildPopup(nullptr, def.x, def.y);
        placement = list.back();
    }
    // placement stays null when the parent is not a CBkDialog, and buildCascade then enters the
    // cascade nowhere.
    m_waiting.push_back({cascade, placement, top});
}

CBkDialog* CTbXPSMenu::EnsureCascade(int cascade) {
    if (cascade < 0 || cascade >= kCascadeCount)
        return nullptr;
    if (!m_cascades[size_t(cascade)]) {
        buildCascade(cascade);
        simui::repositionPopups(m_pParent);
    }
    return m_cascades[size_t(cascade)];
}

void CTbXPSMenu::BuildHookedCascades() {
    // The loop indexes by position and reads size() on each pass, so entries added while building
    // would also be visited.
    for (size_t k = 0; k < m_waiting.size(); ++k)
        EnsureCascade(m_waiting[k].cascade);
}

void CTbXPSMenu::CreatePanelSMenu09() {
    buildCascade(0);
}
void CTbXPSMenu::CreatePanelProg() {
    buildCascade(1);
}
void CTbXPSMenu::CreatePanelProg05() {
    buildCascade(2);
}
void CTbXPSMenu::CreatePanelProg06() {
    buildCascade(3);
}
void CTbXPSMenu::CreatePanelProg06_01() {
    buildCascade(4);
}
void CTbXPSMenu::CreatePanelProg06_02() {
    buildCascade(5);
}
void CTbXPSMenu::CreatePanelProg06_03() {
    buildCascade(6);
}
void CTbXPSMenu::CreatePanelProg06_04() {
    buildCascade(7);
}
void CTbXPSMenu::CreatePanelProg07() {
    buildCascade(8);
}
void CTbXPSMenu::CreatePanelProg13() {
    buildCascade(9);
}
void CTbXPSMenu::CreatePanelProg14() {
    buildCascade(10);
}
void CTbXPSMenu::CreatePanelProg16() {
    buildCascade(11);
}
void CTbXPSMenu::CreatePanelProg16_01() {
    buildCascade(12);
}
void CTbXPSMenu::CreatePanelProg17() {
    buildCascade(13);
}
void CTbXPSMenu::CreatePanelProg18() {
    buildCascade(14);
}

int CTbXPSMenu::ShowPanelSMenu09() {
    return showCascade(0);
}
int CTbXPSMenu::ShowPanelProg() {
    return showCascade(1);
}
int CTbXPSMenu::ShowPanelProg05() {
    return showCascade(2);
}
int CTbXPSMenu::ShowPanelProg06() {
    return showCascade(3);
}
int CTbXPSMenu::ShowPanelProg06_01() {
    return showCascade(4);
}
int CTbXPSMenu::ShowPanelProg06_02() {
    return showCascade(5);
}
int CTbXPSMenu::ShowPanelProg06_03() {
    return showCascade(6);
}
int CTbXPSMenu::ShowPanelProg06_04() {
    return showCascade(7);
}
int CTbXPSMenu::ShowPanelProg07() {
    return showCascade(8);
}
int CTbXPSMenu::ShowPanelProg13() {
    return showCascade(9);
}
int CTbXPSMenu::ShowPanelProg14() {
    return showCascade(10);
}
int CTbXPSMenu::ShowPanelProg16() {
    return showCascade(11);
}
int CTbXPSMenu::ShowPanelProg16_01() {
    return showCascade(12);
}
int CTbXPSMenu::ShowPanelProg17() {
    return showCascade(13);
}
int CTbXPSMenu::ShowPanelProg18() {
    return showCascade(14);
}

void CTbXPSMenu::hideCascades() {
    for (auto& c : m_cascades)
        simui::showPanel(c, false);
}

int CTbXPSMenu::showCascade(int cascade) {
    CTbXPSMenu* menu = simui::live(s_pfnGetInstance);
    if (!menu)
        return 0;
    // The road from the outermost cascade in to this one.
    std::array<bool, kCascadeCount> onRoad{};
    // Three slots suffice, because the deepest chains, such as prog_06_01 to prog_06 to Programs,
    // have three links.
    int road[3];
    int depth = 0;
    for (int c = cascade; c >= 0; c = kCascades[c].parent)
        road[depth++] = c;
    // The road is walked from the outermost cascade in, so a parent is built and shown before its
    // child. For cascade 4 the order is 1, 3, 4, and every other cascade is hidden.
    while (depth > 0) {
        const int c = road[--depth];
        onRoad[c] = true;
        if (!menu->m_cascades[c]) {
            menu->buildCascade(c);
            simui::repositionPopups(menu->m_pParent);
        }
        simui::showPanel(menu->m_cascades[c], true);
    }
    for (int c = 0; c < kCascadeCount; ++c)
        if (!onRoad[c])
            simui::showPanel(menu->m_cascades[c], false);
    return 0;
}

int CTbXPSMenu::CloseAll() {
    if (CTbXPSMenu* menu = simui::live(s_pfnGetInstance)) {
        simui::showPanel(menu->m_pStartPanel, false);
        menu->hideCascades();
    }
    return 0;
}

int CTbXPSMenu::OnStartClick() {
    CTbXPSMenu* menu = simui::live(s_pfnGetInstance);
    if (!menu || !menu->m_pStartPanel)
        return 0;
    // Clicking while the start panel is open hides it and its cascades; clicking while it is
    // hidden shows only the panel.
    if (!menu->m_pStartPanel->isHidden()) {
        menu->m_pStartPanel->hide();
        menu->hideCascades();
    } else {
        menu->m_pStartPanel->show();
    }
    return 0;
}

int CTbXPSMenu::OnItemHover() {
    if (CTbXPSMenu* menu = simui::live(s_pfnGetInstance)) {
        simui::showPanel(menu->m_pStartPanel, true);
        menu->hideCascades();
    }
    return 0;
}
