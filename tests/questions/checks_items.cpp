// The checks of the panels a step goes along: the other items of each, and the blink list of each frame.
#include "tests/questions/checks.h"

namespace playtest {

namespace {

// The panels of a component by the index of their first item in one list of `total` items: the first
// index of each panel's stem (`firstOf` reads it from the map's value).
template <class Map, class FirstOf> struct Panels {
    const Map& map;
    FirstOf firstOf;
    int total;

    // How many items the panel `stem` has: up to where the next panel's items start.
    int size(const QString& stem) const {
        const auto it = map.find(stem);
        if (it == map.end())
            return 0;
        int next = total;
        for (const auto& entry : map)
            if (firstOf(entry.second) > firstOf(it->second))
                next = std::min(next, firstOf(entry.second));
        return next - firstOf(it->second);
    }
    // The panel holding the item at `index` (from 1) of the list, and the item's number in it.
    std::pair<QString, int> itemAt(int index) const {
        QString stem;
        int first = -1;
        for (const auto& [s, value] : map)
            if (firstOf(value) < index && firstOf(value) > first) {
                first = firstOf(value);
                stem = s;
            }
        return {stem, index - first};
    }
};

const auto kMenuPanels = Panels{kMenuFirst, [](int first) { return first; }, CMenu_PlixMain::kItemCount};

const auto kCascadePanels = Panels{kCascades, [](const std::pair<int, int>& slot) { return slot.second; },
                                   CTbXPSMenu::kCascadeItemCount};

// The items of a panel that holds them in an array.
template <class Panel> constexpr int kItems = int(std::tuple_size_v<decltype(Panel::m_items)>);

constexpr int kStartItems = kItems<CTbXPSMenu>;

// The buttons of a toolbar strip, its drop-downs and their items (one on top, then the cells).
int stripSize(const QString& strip) {
    return strip == QLatin1String("general")  ? int(std::tuple_size_v<decltype(CTbPlixGeneral::m_buttons)>)
           : strip == QLatin1String("format") ? int(std::tuple_size_v<decltype(CTbPlixFormat::m_buttons)>)
                                              : int(std::tuple_size_v<decltype(CTbPlixChart::m_buttons)>);
}

QStringList dropDownsOf(const QString& strip) {
    if (strip == QLatin1String("format"))
        return {QStringLiteral("format_15"), QStringLiteral("format_16"), QStringLiteral("format_17")};
    if (strip == QLatin1String("chart"))
        return {QStringLiteral("chart_03")};
    return {};
}

int dropDownSize(const QString& dropDown) {
    return dropDown == QLatin1String("chart_03") ? int(std::tuple_size_v<decltype(CTbPlixChart::m_dropItems)>)
           : dropDown == QLatin1String("format_15") ? 12
                                                    : 41;
}

// The items of every panel that `a` opens on its road, other than the one it goes on by: each as the
// action that clicks it.
std::vector<Action> otherItemsOf(const Action& a) {
    std::vector<Action> others;
    auto panel = [&](const QString& target, int size, int taken) {
        for (int k = 1; k <= size; ++k) {
            if (k == taken)
                continue;
            Action o = a;
            o.target = target;
            o.item = k;
            others.push_back(o);
        }
    };
    const QString& t = a.target;
    if (a.verb == Verb::Menu) {
        // "05_02#1" opens drop-down 05 (gone on by its item 2) and sub-menu 05_02.
        const QStringList parts = t.split(QLatin1Char('_'));
        QString stem = parts[0];
        for (qsizetype i = 1; i <= parts.size(); ++i) {
            const int taken = i < parts.size() ? parts[i].toInt() : a.item;
            panel(stem, kMenuPanels.size(stem), taken);
            if (i < parts.size())
                stem += QLatin1Char('_') + parts[i];
        }
    } else if (a.verb == Verb::Pop) {
        static const std::map<QString, int> sizes = {{"cell", kItems<CPopPlixCell>},
                                                     {"field", kItems<CPopPlixField>},
                                                     {"tool", kItems<CPopPlixTool>},
                                                     {"sheet", kItems<CPopPlixSheet>},
                                                     {"sheet1", kItems<CPopPlixSheet1>}};
        const QString popup = t.section(QLatin1Char('_'), 0, 0);
        const bool subMenu = t.contains(QLatin1Char('_'));
        panel(popup, sizes.count(popup) ? sizes.at(popup) : 0, subMenu ? sizes.at(popup) : a.item);
        if (subMenu)
            panel(t, int(std::tuple_size_v<decltype(CPopPlixSheet::m_subItems)>), a.item);
    } else if (a.verb == Verb::Tb && t.contains(QLatin1Char('_'))) {
        // A drop-down's items; and the strip it drops from, with its other drop-downs (the palettes beside
        // it), lies as close at hand.
        const QString strip = t.section(QLatin1Char('_'), 0, 0);
        const int opener = t.section(QLatin1Char('_'), 1).toInt();
        panel(t, dropDownSize(t), a.item);
        panel(strip, stripSize(strip), opener);
        for (const QString& other : dropDownsOf(strip))
            if (other != t)
                panel(other, dropDownSize(other), 0);
    } else if (a.verb == Verb::Tb) {
        // A strip is shown all the time rather than opened, but its other buttons lie as close at hand.
        panel(t, stripSize(t), a.item);
    } else if (a.verb == Verb::Xps && a.item > 0) {
        // "prog_06_02#3" opens the start panel (gone on by item 7), prog (by 6), prog_06 (by 2), prog_06_02.
        QStringList road;
        for (QString stem = t; !stem.isEmpty();) {
            road.prepend(stem);
            stem = stem.startsWith(QLatin1String("prog_")) ? stem.left(stem.lastIndexOf(QLatin1Char('_')))
                                                           : QString();
        }
        if (t == QLatin1String("start")) {
            panel(QStringLiteral("start"), kStartItems, a.item);
        } else {
            panel(QStringLiteral("start"), kStartItems, road.front() == QLatin1String("prog") ? 7 : 9);
            for (qsizetype i = 0; i < road.size(); ++i) {
                const QString& stem = road[i];
                const int taken =
                    i + 1 < road.size() ? road[i + 1].section(QLatin1Char('_'), -1).toInt() : a.item;
                panel(stem, kCascadePanels.size(stem), taken);
            }
        }
    }
    return others;
}

// A name for a control of the blink list, as the table's actions name it.
QString blinkName(const CFrame* frame, const CButtonST* b) {
    auto index = [b](const auto& items) -> int {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] == b)
                return int(i) + 1;
        return 0;
    };
    if (auto* menu = instanceOf<CMenu_PlixMain>()) {
        if (const int k = index(menu->m_titles))
            return QStringLiteral("title %1").arg(k);
        if (const int k = index(menu->m_items)) {
            const auto [stem, number] = kMenuPanels.itemAt(k);
            return QStringLiteral("menu %1#%2").arg(stem).arg(number);
        }
    }
    auto popup = [&](auto* p, const char* name, const char* sub) -> QString {
        if (!p)
            return QString();
        if (const int k = index(p->m_items))
            return QStringLiteral("pop %1#%2").arg(QLatin1String(name)).arg(k);
        if constexpr (requires { p->m_subItems; })
            if (const int k = index(p->m_subItems))
                return QStringLiteral("pop %1#%2").arg(QLatin1String(sub)).arg(k);
        return QString();
    };
    for (const QString& n :
         {popup(instanceOf<CPopPlixCell>(), "cell", ""), popup(instanceOf<CPopPlixField>(), "field", ""),
          popup(instanceOf<CPopPlixTool>(), "tool", ""),
          popup(instanceOf<CPopPlixSheet>(), "sheet", "sheet_06"),
          popup(instanceOf<CPopPlixSheet1>(), "sheet1", "sheet1_07")})
        if (!n.isEmpty())
            return n;
    if (auto* tb = instanceOf<CTbPlixGeneral>())
        if (const int k = index(tb->m_buttons))
            return QStringLiteral("tb general#%1").arg(k);
    if (auto* tb = instanceOf<CTbPlixFormat>()) {
        if (const int k = index(tb->m_buttons))
            return QStringLiteral("tb format#%1").arg(k);
        for (size_t d = 0; d < tb->m_dropItems.size(); ++d)
            if (const int k = index(tb->m_dropItems[d]))
                return QStringLiteral("tb format_%1#%2").arg(15 + int(d)).arg(k);
    }
    if (auto* tb = instanceOf<CTbPlixChart>()) {
        if (const int k = index(tb->m_buttons))
            return QStringLiteral("tb chart#%1").arg(k);
        if (const int k = index(tb->m_dropItems))
            return QStringLiteral("tb chart_03#%1").arg(k);
    }
    if (auto* xps = instanceOf<CTbXPSMenu>()) {
        if (xps->m_pStartButton == b)
            return QStringLiteral("xps start");
        if (const int k = index(xps->m_items))
            return QStringLiteral("xps start#%1").arg(k);
        if (const int k = index(xps->m_cascadeItems)) {
            const auto [stem, number] = kCascadePanels.itemAt(k);
            return QStringLiteral("xps %1#%2").arg(stem).arg(number);
        }
    }
    if (b->parentWidget() == frame)
        return QStringLiteral("button %1,%2").arg(b->x()).arg(b->y());
    const QPoint at = frame->mapFromGlobal(b->mapToGlobal(QPoint(0, 0)));
    return QStringLiteral("unknown control at %1").arg(point(at));
}

} // namespace

void checkOtherItems(Player& player) {
    for (const Row& row : player.rows()) {
        if (!row.accepted())
            continue;
        const size_t last = stepActionOf(row);
        const Action& a = row.actions[last];
        std::vector<std::pair<Action, QString>> probes;
        for (const Action& o : otherItemsOf(a))
            if (!acceptedAlone(player, row.frame, o))
                probes.emplace_back(o, QStringLiteral("%1#%2 instead").arg(o.target).arg(o.item));
        // A typed reference of one cell: the cells beside it are other answers.
        for (size_t i = 0; i < row.actions.size(); ++i) {
            if (row.actions[i].verb != Verb::Type)
                continue;
            for (const QString& text : neighbourReferences(row.actions[i].text)) {
                bool acceptedText = false;
                for (const Row& r : player.rows())
                    for (const Action& t : r.actions)
                        acceptedText = acceptedText || (r.accepted() && r.frame == row.frame &&
                                                        t.verb == Verb::Type && t.text == text);
                if (acceptedText)
                    continue;
                std::vector<Action> actions = row.actions;
                actions[i].text = text;
                probeIgnored(player, row, row.frame, actions,
                             QStringLiteral("\"%1\" typed instead").arg(text));
            }
        }
        for (const auto& [o, what] : probes) {
            std::vector<Action> actions(row.actions.begin(), row.actions.begin() + qsizetype(last));
            actions.push_back(o);
            probeIgnored(player, row, row.frame, actions, what);
        }
    }
}

void checkBlinkLists(Player& player) {
    // Reading a frame's blink list does nothing to the question, so one play of it shows the frames in
    // turn: going on from an earlier frame passes the same frames with the same inputs as a fresh question.
    std::vector<const Row*> rows;
    for (const Row& row : player.blinkRows())
        rows.push_back(&row);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row* x, const Row* y) { return x->frame < y->frame; });
    bool onTheWay = false;
    for (const Row* blink : rows) {
        const Row& row = *blink;
        onTheWay = player.reach(row.frame, !(onTheWay && player.currentFrame() <= row.frame));
        if (!onTheWay)
            continue;
        CFrame* frame = player.frameWindow(row.frame);
        // A menu step's item joins the list when its drop-down is built: naming the list builds it.
        if (auto* menu = instanceOf<CMenu_PlixMain>())
            menu->BuildHookedDropDowns();
        if (auto* xps = instanceOf<CTbXPSMenu>())
            xps->BuildHookedCascades();
        // So does a popup step's item, when the popup is built.
        const auto build = [](auto* popup) {
            if (popup)
                popup->EnsurePanel();
        };
        build(instanceOf<CPopPlixCell>());
        build(instanceOf<CPopPlixField>());
        build(instanceOf<CPopPlixTool>());
        build(instanceOf<CPopPlixSheet>());
        build(instanceOf<CPopPlixSheet1>());
        QStringList names;
        for (const QPointer<CButtonST>& b : frame->m_blinkControls)
            if (b)
                names << blinkName(frame, b);
        names.sort();
        names.removeDuplicates();
        if (names != *row.blink)
            player.fault(describe(row), QStringLiteral("the frame blinks %1")
                                            .arg(names.isEmpty() ? QStringLiteral("none")
                                                                 : names.join(QStringLiteral(", "))));
    }
}

} // namespace playtest
