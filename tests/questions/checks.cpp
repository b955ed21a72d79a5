// The checks the driver makes of each question against its rows of the play table: accepted and ignored
// inputs, areas and their edges, demonstration, keys and clicks on other frames, other items of what a step
// uses, blink lists.
#include "tests/questions/driverparts.h"
#include "tests/questions/player.h"

#include "app/globals.h"
#include "platform/input.h"
#include "runtime/tmfactory.h"
#include "simui/bkdialog.h"
#include "simui/buttonex.h"
#include "simui/buttonst.h"
#include "simui/comboboxex.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"
#include "simui/popplix.h"
#include "simui/scrollbarex.h"
#include "simui/spinbuttonctrlex.h"
#include "simui/tbplix.h"
#include "simui/tbxpsmenu.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace playtest {

std::vector<Row> rowsOf(int question) {
    std::vector<Row> rows;
    for (const Row& r : playTable())
        if (r.question == question)
            rows.push_back(r);
    return rows;
}

QString describe(const Row& row) {
    return QStringLiteral("play.tbl line %1 \"%2\"").arg(row.line).arg(row.source);
}

// --- The checks --------------------------------------------------------------------------------------

namespace {

int hintLines(const CFrameMgr* tm, int frame) {
    return int(tm->m_arrFrame[size_t(frame - 1)]->m_helpInfo.m_arrLines.size());
}

// Waits for the finish message that the finish panel sends once it has slid in.
int finishesAfterSlide(Player& player) {
    QElapsedTimer t;
    t.start();
    while (player.finishes() == 0 && t.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return player.finishes();
}

std::vector<const Row*> acceptedRows(const Player& player) {
    std::vector<const Row*> rows;
    for (const Row& r : player.rows())
        if (r.accepted())
            rows.push_back(&r);
    return rows;
}

// The action that takes an accepted row's step: its last one that acts.
size_t stepActionOf(const Row& row) {
    size_t i = row.actions.size() - 1;
    while (i > 0 && (row.actions[i].verb == Verb::Closed || row.actions[i].verb == Verb::Open))
        --i;
    return i;
}

// Plays `row` (or `actions` in its place) on the frame shown: it must record exactly its step, during the
// event its action takes it at, move to its frame, show no message and leave the panels of its frame closed.
// False when it did not move on.
bool playAccepted(Player& player, const Row& row, const std::vector<Action>* actions = nullptr) {
    const QString where = describe(row);
    const size_t before = player.stepCount();
    if (player.currentFrame() != row.frame) {
        player.fault(where, QStringLiteral("played on frame %1").arg(player.currentFrame()));
        return false;
    }
    player.play(row, Mode::Accepted, actions);
    const std::vector<Step> after = player.steps();
    if (after.size() != before + 1) {
        player.fault(where, QStringLiteral("recorded %1 step rows, not one").arg(after.size() - before));
        return false;
    }
    if (after.back() != Step(row.frame, row.method))
        player.fault(
            where,
            QStringLiteral("recorded frame %1 method %2").arg(after.back().first).arg(after.back().second));
    const Action& taker = (actions ? *actions : row.actions)[stepActionOf(row)];
    if (player.stepAction() != int(stepActionOf(row)))
        player.fault(where, QStringLiteral("the step was taken by action %1, not by the last one")
                                .arg(player.stepAction() + 1));
    else if (taker.acceptedAt() && player.stepPhase() != taker.acceptedAt())
        player.fault(
            where, QStringLiteral("the step was taken at %1, not at %2")
                       .arg(player.stepPhase() ? phaseName(*player.stepPhase()) : QStringLiteral("no event"),
                            phaseName(*taker.acceptedAt())));
    if (player.currentFrame() != row.then)
        player.fault(where,
                     QStringLiteral("frame %1 is shown, not %2").arg(player.currentFrame()).arg(row.then));
    if (!player.boxes().calls().empty())
        player.fault(where, QStringLiteral("a message box was shown"));
    if (!player.panelsLeftOpen(player.frameWindow(row.frame)).empty())
        player.fault(where, QStringLiteral("a panel was left open"));
    return player.currentFrame() == row.then;
}

// After input that must be ignored: no step recorded since `stepsBefore`, `frame` still shown, no box.
void faultIfAnythingHappened(Player& player, const QString& where, size_t stepsBefore, int frame) {
    if (player.stepCount() != stepsBefore)
        player.fault(where, QStringLiteral("a step was recorded"));
    if (player.currentFrame() != frame)
        player.fault(where,
                     QStringLiteral("frame %1 is shown, not %2").arg(player.currentFrame()).arg(frame));
    if (!player.boxes().calls().empty())
        player.fault(where, QStringLiteral("a message box was shown"));
}

// Plays `row` (or `actions` in its place): nothing may be recorded and the frame must stay.
void playIgnored(Player& player, const Row& row, Mode mode, const std::vector<Action>* actions = nullptr) {
    const QString where = describe(row);
    const size_t before = player.stepCount();
    const int frame = player.currentFrame();
    player.play(row, mode, actions);
    faultIfAnythingHappened(player, where, before, frame);
}

// One showing of a frame that probes of ignored input share, as a learner tries one thing after another
// on it: reaching a frame afresh replays the question up to it, which is most of a probe's time. A probe
// that left anything behind (a step, another frame, a message, a panel or popup opened or closed, the
// keyboard focus moved) has the next one start on a fresh question. Before a showing that took more than
// one probe is given up, the frame's first accepted input must still take its step there: the probes
// played on it left the question as ready for the learner as it was.
class SharedShowing {
public:
    explicit SharedShowing(Player& player) : m_player(player) {}
    ~SharedShowing() { release(); }
    SharedShowing(const SharedShowing&) = delete;
    SharedShowing& operator=(const SharedShowing&) = delete;

    // Shows `frame` for the next probe: the showing the last probe left, when that left it as reached.
    bool reach(int frame) {
        if (m_frame == frame && untouched()) {
            ++m_probes;
            return true;
        }
        return fresh(frame);
    }
    // Shows `frame` on a fresh question for a probe no other shares: one that may take a step, or leave
    // what the checks above cannot see (a scroll position, typed text).
    bool alone(int frame) {
        release();
        return m_player.reach(frame);
    }

    // Gives up the showing; the next probe starts afresh.
    void release() {
        const int frame = std::exchange(m_frame, 0);
        if (!frame || m_probes < 2 || !untouched(frame))
            return;
        const Row* first = nullptr;
        for (const Row& r : m_player.rows())
            if (r.accepted() && r.frame == frame && !first)
                first = &r;
        if (!first)
            return;
        const size_t before = m_player.stepCount();
        m_player.play(*first, Mode::Accepted);
        if (m_player.stepCount() != before + 1 || m_player.currentFrame() != first->then)
            m_player.fault(
                describe(*first),
                QStringLiteral("after %1 probes of ignored input on frame %2 it did not take its step")
                    .arg(m_probes)
                    .arg(frame));
    }

private:
    bool fresh(int frame) {
        release();
        if (!m_player.reach(frame))
            return false;
        m_frame = frame;
        m_probes = 1;
        m_steps = m_player.stepCount();
        m_panels = Player::openPanels(m_player.frameWindow(frame));
        m_popups = Player::openPopups();
        m_focus = QApplication::focusWidget();
        return true;
    }
    bool untouched(int frame = 0) const {
        frame = frame ? frame : m_frame;
        return m_player.currentFrame() == frame && m_player.stepCount() == m_steps &&
               m_player.boxes().calls().empty() && !QApplication::activePopupWidget() &&
               Player::openPanels(m_player.frameWindow(frame)) == m_panels &&
               Player::openPopups() == m_popups && QApplication::focusWidget() == m_focus;
    }

    Player& m_player;
    int m_frame = 0;
    int m_probes = 0;
    size_t m_steps = 0;
    std::vector<QWidget*> m_panels;
    std::vector<QWidget*> m_popups;
    QPointer<QWidget> m_focus;
};

} // namespace

void checkAcceptedInputs(Player& player) {
    const std::vector<const Row*> accepted = acceptedRows(player);
    const QString where = QStringLiteral("question %1").arg(player.record()->m_nID);
    CFrameMgr* tm = player.load();
    if (!tm) {
        player.fault(where, QStringLiteral("does not load"));
        return;
    }
    // A question that accepts no input has only its ignored rows; its frames then carry no hint lines.
    if (accepted.empty()) {
        for (int f = 1; f <= tm->m_nFrameCount; ++f)
            if (hintLines(tm, f) != 0)
                player.fault(where, QStringLiteral("frame %1 has %2 hint lines, the table no method")
                                        .arg(f)
                                        .arg(hintLines(tm, f)));
        return;
    }
    const int last = player.lastFrame();

    // The course gives every frame as many hint lines as its highest method, and one frame after the
    // last step.
    if (tm->m_nFrameCount != last) {
        player.fault(
            where, QStringLiteral("the course has %1 frames, the table %2").arg(tm->m_nFrameCount).arg(last));
        return;
    }
    std::map<int, int> highest;
    for (const Row* r : accepted)
        highest[r->frame] = std::max(highest[r->frame], r->method);
    for (int f = 1; f < last; ++f)
        if (hintLines(tm, f) != highest[f])
            player.fault(where, QStringLiteral("frame %1 has %2 hint lines, the table %3 methods")
                                    .arg(f)
                                    .arg(hintLines(tm, f))
                                    .arg(highest[f]));

    // Paths from frame 1 to the end, each taking the first input not played yet on every frame, until
    // all have been played; then one more, which finds the question mastered.
    std::set<const Row*> unused(accepted.begin(), accepted.end());
    std::set<Step> used;
    for (bool finalPath = false;; finalPath = unused.empty()) {
        player.load();
        const int doneBefore = player.record()->m_nDone;
        while (player.currentFrame() < last) {
            const Row* row = nullptr;
            for (const Row* r : accepted)
                if (r->frame == player.currentFrame() && (!row || (unused.count(r) && !unused.count(row))))
                    row = r;
            if (!row) {
                player.fault(where,
                             QStringLiteral("no accepted input on frame %1").arg(player.currentFrame()));
                return;
            }
            const bool movedOn = playAccepted(player, *row);
            unused.erase(row);
            used.insert(Step(row->frame, row->method));
            if (!movedOn)
                return;
        }
        if (finishesAfterSlide(player) != 1)
            player.fault(where, QStringLiteral("the finished question did not report once"));
        if (player.record()->m_nDone != doneBefore + 1)
            player.fault(where, QStringLiteral("the attempt was not counted as done"));
        bool allMethods = true;
        for (int f = 1; f < last; ++f)
            for (int m = 1; m <= hintLines(player.question(), f); ++m)
                allMethods = allMethods && used.count(Step(f, m));
        if (player.record()->m_nStatus != (allMethods ? TMSTATUS_MASTERED : TMSTATUS_FINISHED))
            player.fault(where, QStringLiteral("status %1 after a path").arg(player.record()->m_nStatus));
        if (finalPath)
            break;
    }
}

void checkIgnoredInputs(Player& player) {
    // Rows of mouse actions on the frame's surface share a showing of it; a row with keys, typing or
    // controls starts on a fresh question.
    SharedShowing showing(player);
    for (const Row& row : player.rows()) {
        if (row.accepted())
            continue;
        const bool mouseOnly = std::all_of(row.actions.begin(), row.actions.end(),
                                           [](const Action& a) { return a.onSurface(); });
        if (!(mouseOnly ? showing.reach(row.frame) : showing.alone(row.frame)))
            continue;
        playIgnored(player, row, Mode::Ignored);
    }
}

void checkKeysOnOtherFrames(Player& player) {
    const std::vector<const Row*> accepted = acceptedRows(player);
    // A key alone taking a step of its own on a frame.
    auto keyAloneAccepted = [&](const Action& key, int frame) {
        for (const Row* r : accepted)
            if (r->frame == frame && r->actions.size() == 1 && r->actions[0].verb == Verb::Key &&
                r->actions[0].key == key.key && r->actions[0].modifiers == key.modifiers)
                return true;
        return false;
    };
    // A frame that every road skips is never shown in play, so no key can reach it.
    std::set<int> shown{1};
    for (const Row* r : accepted)
        shown.insert(r->then);
    std::set<std::tuple<int, int, int>> done; // key, modifiers, frame played on
    for (const Row* row : accepted) {
        const Action& key = row->actions[stepActionOf(*row)];
        if (key.verb != Verb::Key)
            continue;
        for (int f = 1; f <= player.lastFrame(); ++f) {
            if (f == row->frame || !shown.count(f) || keyAloneAccepted(key, f) ||
                !done.insert({int(key.key), int(key.modifiers), f}).second)
                continue;
            if (!player.reach(f))
                continue;
            Row probe = *row;
            probe.frame = f;
            probe.actions = {key};
            const size_t before = player.stepCount();
            player.play(probe, Mode::Ignored);
            const QString where = describe(*row);
            if (player.stepCount() != before || player.currentFrame() != f || !player.boxes().calls().empty())
                player.fault(where, QStringLiteral("its key also takes a step on frame %1").arg(f));
        }
    }
}

namespace {

// The probes of one area: its corners, which must be accepted, and the pixels just beyond each of its
// limits, which must not.
struct Probe {
    QPoint at;
    bool inside;
};

std::vector<Probe> probesOf(const Area& a) {
    std::vector<Probe> probes;
    auto add = [&probes](QPoint p, bool inside) {
        for (const Probe& q : probes)
            if (q.at == p)
                return;
        probes.push_back({p, inside});
    };
    for (const int x : {a.x1, a.x2})
        for (const int y : {a.y1, a.y2})
            add({x, y}, true);
    for (const int y : {a.y1, a.y2}) {
        add({a.x1 - 1, y}, false);
        add({a.x2 + 1, y}, false);
    }
    for (const int x : {a.x1, a.x2}) {
        add({x, a.y1 - 1}, false);
        add({x, a.y2 + 1}, false);
    }
    return probes;
}

// The end of a range drag may lie 15 pixels off its point on each axis, both ways, and not 16.
std::vector<Probe> toleranceProbes(QPoint c) {
    return {{c + QPoint(-15, -15), true}, {c + QPoint(15, 15), true},  {c + QPoint(-15, 15), true},
            {c + QPoint(15, -15), true},  {c + QPoint(-16, 0), false}, {c + QPoint(16, 0), false},
            {c + QPoint(0, -16), false},  {c + QPoint(0, 16), false}};
}

} // namespace

void checkAreas(Player& player) {
    const std::vector<const Row*> rows = acceptedRows(player);
    // The probes beyond an area share a showing of its frame; each probe inside it takes the step.
    SharedShowing showing(player);
    for (const Row* row : rows) {
        // Only an input made by one mouse action has an area to probe.
        std::vector<size_t> surface;
        for (size_t i = 0; i < row->actions.size(); ++i)
            if (row->actions[i].onSurface())
                surface.push_back(i);
        if (surface.size() != 1)
            continue;
        const size_t index = surface.front();
        const Action& action = row->actions[index];
        const bool drag = action.verb == Verb::Drag || action.verb == Verb::Range;

        // Probe the start (or the point) and, for a drag, the end.
        for (const bool end : {false, true}) {
            const Area& area = end ? action.to : action.at;
            if (end && !drag)
                break;
            std::vector<Probe> probes;
            if (action.verb == Verb::Range)
                probes = toleranceProbes(area.centre());
            else if (area.isArea)
                probes = probesOf(area);
            for (const Probe& probe : probes) {
                if (probe.at.x() < 0 || probe.at.x() > 799 || probe.at.y() < 0 || probe.at.y() > 599)
                    continue;
                // Beyond this area may lie another input of the same kind on the same frame.
                bool another = false;
                for (const Row* other : rows)
                    for (const Action& o : other->actions)
                        another =
                            another || (other != row && other->frame == row->frame && o.verb == action.verb &&
                                        o.modifiers == action.modifiers && (end ? o.to : o.at).isArea &&
                                        (end ? o.to : o.at).contains(probe.at));
                if (!probe.inside && another)
                    continue;

                std::vector<Action> actions = row->actions;
                (end ? actions[index].to : actions[index].at) = Area::at(probe.at);
                if (!(probe.inside ? showing.alone(row->frame) : showing.reach(row->frame)))
                    continue;
                // A control or panel there takes the press instead of the frame.
                CFrame* frame = player.frameWindow(row->frame);
                QWidget* top = player.host().childAt(frame->mapTo(&player.host(), probe.at));
                if (top != frame)
                    continue;
                Row probed = *row;
                probed.source += QStringLiteral(" at %1%2")
                                     .arg(point(probe.at), end ? QStringLiteral(" (end)") : QString());
                if (probe.inside)
                    playAccepted(player, probed, &actions);
                else
                    playIgnored(player, probed, Mode::Outside, &actions);
            }
        }
    }
}

void checkDemonstration(Player& player) {
    const QString where = QStringLiteral("question %1").arg(player.record()->m_nID);
    CFrameMgr* tm = player.load();
    if (!tm) {
        player.fault(where, QStringLiteral("does not load"));
        return;
    }
    // A question without accepted input is shown to its end by the demonstration only.
    const bool playable = !acceptedRows(player).empty();
    const int last = playable ? player.lastFrame() : tm->m_nFrameCount;
    // The demonstration shows every frame in turn and ends back on frame 1.
    for (int f = 1; f <= last; ++f)
        tm->GotoFrame(f);
    tm->GotoFrame(1);
    if (!player.steps().empty())
        player.fault(where, QStringLiteral("the demonstration recorded a step"));
    if (!player.boxes().calls().empty())
        player.fault(where, QStringLiteral("the demonstration showed a message box"));
    if (playable && player.reach(last, false) && !player.boxes().calls().empty())
        player.fault(where, QStringLiteral("a message box was shown after the demonstration"));
}

namespace {

// The frames that play shows: frame 1 and every frame an accepted input leads to.
std::set<int> shownFrames(const Player& player) {
    std::set<int> shown{1};
    for (const Row& r : player.rows())
        if (r.accepted())
            shown.insert(r.then);
    return shown;
}

// Some accepted row of `frame` is made of the one action `a` (same verb, modifiers and, for the mouse, an
// area holding a's point; for a component, the same road and item).
bool acceptedAlone(const Player& player, int frame, const Action& a) {
    for (const Row& r : player.rows()) {
        if (!r.accepted() || r.frame != frame)
            continue;
        for (const Action& o : r.actions) {
            // A double click begins with a click, which a frame may take.
            const bool sameVerb = o.verb == a.verb || (a.verb == Verb::Dbl && o.verb == Verb::Click);
            if (!sameVerb)
                continue;
            // A click that names no modifier is taken with any held.
            if (a.onSurface() && (o.modifiers == a.modifiers || !o.modifiers) && o.at.contains(a.at.centre()))
                return true;
            if (o.modifiers != a.modifiers)
                continue;
            if (a.verb == Verb::Key && o.key == a.key && r.actions.size() == 1)
                return true;
            if ((a.verb == Verb::Menu || a.verb == Verb::Pop || a.verb == Verb::Tb || a.verb == Verb::Xps) &&
                o.target == a.target && o.item == a.item)
                return true;
        }
    }
    return false;
}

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
        // A drop-down's items.
        const int size = t == QLatin1String("chart_03")
                             ? int(std::tuple_size_v<decltype(CTbPlixChart::m_dropItems)>)
                         : t == QLatin1String("format_15") ? 12
                                                           : 41;
        panel(t, size, a.item);
    } else if (a.verb == Verb::Tb) {
        // A strip is shown all the time rather than opened, but its other buttons lie as close at hand.
        const int size =
            t == QLatin1String("general")  ? int(std::tuple_size_v<decltype(CTbPlixGeneral::m_buttons)>)
            : t == QLatin1String("format") ? int(std::tuple_size_v<decltype(CTbPlixFormat::m_buttons)>)
                                           : int(std::tuple_size_v<decltype(CTbPlixChart::m_buttons)>);
        panel(t, size, a.item);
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

// A cell reference "E5" typed as a whole: the references one column or one row beside it ("F5", "D5",
// "E6", "E4"), in the same case.
QStringList neighbourReferences(const QString& text) {
    static const QRegularExpression ref(QStringLiteral("^([A-Za-z])([0-9]{1,4})$"));
    const auto m = ref.match(text);
    if (!m.hasMatch())
        return {};
    const QChar col = m.captured(1)[0];
    const int row = m.captured(2).toInt();
    QStringList out;
    const bool upper = col.isUpper();
    const char base = upper ? 'A' : 'a';
    const int c = col.unicode() - base;
    if (c > 0)
        out << QString(QChar(base + c - 1)) + QString::number(row);
    if (c < 25)
        out << QString(QChar(base + c + 1)) + QString::number(row);
    if (row > 1)
        out << QString(col) + QString::number(row - 1);
    out << QString(col) + QString::number(row + 1);
    return out;
}

// Plays `actions` in place of `row`'s on its frame, reached afresh: nothing may be recorded. Controls or
// panels that are not there end the probe quietly.
void probeIgnored(Player& player, const Row& row, int frame, const std::vector<Action>& actions,
                  const QString& what) {
    if (!player.reach(frame))
        return;
    Row probe = row;
    probe.frame = frame;
    probe.source += QStringLiteral(" (%1)").arg(what);
    playIgnored(player, probe, Mode::Outside, &actions);
}

// On `frame`, reached afresh, plays what of `leadIn` can be done there (a box or control of another frame
// may be missing), then `a`: nothing may be recorded.
void probeAfterLeadIn(Player& player, const Row& row, int frame, const std::vector<Action>& leadIn,
                      const Action& a, const QString& what) {
    if (!player.reach(frame))
        return;
    Row probe = row;
    probe.frame = frame;
    probe.source += QStringLiteral(" (%1)").arg(what);
    const QString where = describe(probe);
    const size_t before = player.stepCount();
    auto unchanged = [&] { return player.stepCount() == before && player.currentFrame() == frame; };
    for (const Action& l : leadIn)
        if (unchanged())
            player.perform(l, Mode::Outside, where);
    if (unchanged())
        player.perform(a, Mode::Outside, where);
    faultIfAnythingHappened(player, where, before, frame);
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

void checkMouseOnOtherFrames(Player& player) {
    const std::set<int> shown = shownFrames(player);
    struct ClickProbe {
        int frame;
        const Row* row;
        Action click;
    };
    std::vector<ClickProbe> alone;
    std::set<std::tuple<int, int, int, int, int>> done; // verb, modifiers, point, frame
    for (const Row& row : player.rows()) {
        if (!row.accepted())
            continue;
        const size_t last = stepActionOf(row);
        Action a = row.actions[last];
        if (a.verb != Verb::Click && a.verb != Verb::RClick && a.verb != Verb::Dbl)
            continue;
        // A menu the click opened on its own frame is no answer elsewhere: one opening there is a fault.
        a.pick.reset();
        a.pickAt.reset();
        a.at = Area::at(a.at.centre());
        // What the row does before its click ("type ... ; click ..."): the click may depend on it.
        std::vector<Action> leadIn(row.actions.begin(), row.actions.begin() + qsizetype(last));
        for (Action& l : leadIn) {
            l.pick.reset();
            l.pickAt.reset();
        }
        for (const int f : shown) {
            if (f == row.frame || acceptedAlone(player, f, a) ||
                (leadIn.empty() && !done.insert({int(a.verb), int(a.modifiers), a.at.x1, a.at.y1, f}).second))
                continue;
            if (leadIn.empty())
                alone.push_back({f, &row, a});
            else
                probeAfterLeadIn(player, row, f, leadIn, a,
                                 QStringLiteral("on frame %1 after what comes before its click").arg(f));
        }
    }
    // The clicks alone, frame by frame, share a showing of each frame.
    std::stable_sort(alone.begin(), alone.end(),
                     [](const ClickProbe& x, const ClickProbe& y) { return x.frame < y.frame; });
    SharedShowing showing(player);
    for (const ClickProbe& p : alone) {
        if (!showing.reach(p.frame))
            continue;
        Row probe = *p.row;
        probe.frame = p.frame;
        probe.source += QStringLiteral(" (on frame %1)").arg(p.frame);
        const std::vector<Action> click{p.click};
        playIgnored(player, probe, Mode::Outside, &click);
    }
}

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

void checkKeysAfterTypedSteps(Player& player) {
    for (const Row& row : player.rows()) {
        if (!row.accepted() || std::none_of(row.actions.begin(), row.actions.end(),
                                            [](const Action& a) { return a.verb == Verb::Type; }))
            continue;
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Tab, Qt::Key_Return}) {
            Action press;
            press.verb = Verb::Key;
            press.key = key;
            if (acceptedAlone(player, row.then, press) || !player.reach(row.frame))
                continue;
            const QString where = describe(row);
            player.play(row, Mode::Accepted);
            if (player.currentFrame() != row.then)
                continue; // the accepted check reports it
            const size_t before = player.stepCount();
            CFrame* frame = player.frameWindow(row.then);
            QTest::keyClick(frame->window()->windowHandle(), key);
            QWidget* focus = QApplication::focusWidget();
            const QString name = QKeySequence(key).toString();
            if (player.stepCount() != before || player.currentFrame() != row.then)
                player.fault(where, QStringLiteral("%1 after the typed step took a step").arg(name));
            if (!player.host().isVisible() || !frame->isVisible())
                player.fault(where, QStringLiteral("%1 after the typed step hid the question").arg(name));
            else if (focus && (!focus->isVisible() || !player.host().isAncestorOf(focus)))
                player.fault(where,
                             QStringLiteral("%1 after the typed step left the keys with a %2 the learner "
                                            "does not see on the page")
                                 .arg(name, QString::fromUtf8(focus->metaObject()->className())));
            if (!player.boxes().calls().empty())
                player.fault(where, QStringLiteral("%1 after the typed step showed a message box").arg(name));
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
