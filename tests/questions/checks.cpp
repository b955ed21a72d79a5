// The checks the driver makes of each question against its rows of the play table: accepted and ignored
// inputs, areas and their edges, demonstration, keys and clicks on other frames, other items of what a step
// uses, blink lists.
#include "tests/common/testsupport.h"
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
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <map>
#include <optional>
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

// The finish messages once the last frame's finish panel has slid in. Showing the last frame completes the
// question at once: the message is posted then, or when the panel's slide ends, however long a busy
// machine makes the slide.
int finishesAfterSlide(Player& player) {
    const QDeadlineTimer guard(testsupport::kHangGuardMs);
    while (player.finishes() == 0 && player.question() && player.question()->IsFinishSliding() &&
           !guard.hasExpired())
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
        player.fault(
            where, QStringLiteral("a message box was shown: \"%1\"").arg(player.boxes().calls().back().text));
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

namespace {

// Plays the ignored rows (of `frame` only, when given).
void playIgnoredRows(Player& player, int frame = 0) {
    // Rows of mouse actions on the frame's surface share a showing of it; a row with keys, typing or
    // controls starts on a fresh question.
    SharedShowing showing(player);
    for (const Row& row : player.rows()) {
        if (row.accepted() || (frame && row.frame != frame))
            continue;
        const bool mouseOnly = std::all_of(row.actions.begin(), row.actions.end(),
                                           [](const Action& a) { return a.onSurface(); });
        if (!(mouseOnly ? showing.reach(row.frame) : showing.alone(row.frame)))
            continue;
        playIgnored(player, row, Mode::Ignored);
    }
}

// What an accepted row leaves the question as: its kinds of action with their keys, buttons, items and
// menu commands, but not the points or texts that vary within one kind.
QString routeKind(const Row& row) {
    QString kind = QString::number(row.frame);
    for (const Action& a : row.actions)
        kind += QStringLiteral(";%1 %2 %3 %4 %5#%6 %7")
                    .arg(int(a.verb))
                    .arg(int(a.modifiers))
                    .arg(int(a.key))
                    .arg(a.verb == Verb::Spin || a.verb == Verb::Scroll ? a.text : QString())
                    .arg(a.target)
                    .arg(a.item)
                    .arg(a.pick.value_or(-1));
    return kind;
}

// The accepted rows that lead into a frame in another way than reach() takes: each the last step of a
// route that reach() takes up to its frame. One row of each kind (routeKind).
std::vector<const Row*> otherRoutes(const Player& player) {
    std::map<int, const Row*> firstOf;
    for (const Row& r : player.rows())
        if (r.accepted() && !firstOf.count(r.frame))
            firstOf[r.frame] = &r;
    // The frames that reach() passes, and the row it leaves each by.
    std::set<QString> kinds;
    std::set<int> passed;
    for (int f = 1; firstOf.count(f) && !passed.count(f); f = firstOf[f]->then) {
        passed.insert(f);
        kinds.insert(routeKind(*firstOf[f]));
    }
    std::vector<const Row*> routes;
    for (const Row& r : player.rows())
        if (r.accepted() && passed.count(r.frame) && kinds.insert(routeKind(r)).second)
            routes.push_back(&r);
    return routes;
}

} // namespace

void checkIgnoredInputs(Player& player) {
    playIgnoredRows(player);
    // Each other way into a frame may leave it otherwise: its ignored rows are played after each.
    for (const Row* via : otherRoutes(player)) {
        if (std::none_of(player.rows().begin(), player.rows().end(),
                         [via](const Row& r) { return !r.accepted() && r.frame == via->then; }))
            continue;
        player.setRoute(via);
        playIgnoredRows(player, via->then);
        player.setRoute(nullptr);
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
                o.target == a.target && o.item == a.item && o.use == a.use)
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

// A cell reference of a typed text ("C2", "$F$13"), outside its quoted strings.
struct CellRef {
    qsizetype pos = 0, len = 0;
    bool colAbs = false, rowAbs = false;
    QString col;
    int row = 0;
    bool rangeStart = false; // the next reference ends the range this one starts ("C2:F2")

    QString text() const {
        return (colAbs ? QStringLiteral("$") : QString()) + col + (rowAbs ? QStringLiteral("$") : QString()) +
               QString::number(row);
    }
};

std::vector<CellRef> cellRefs(const QString& text) {
    // Not inside a name ("Sheet2", "LOG10") nor a number, and not a function's name.
    static const QRegularExpression ref(
        QStringLiteral("(?<![A-Za-z0-9_.$])(\\$?)([A-Za-z]{1,2})(\\$?)([0-9]{1,5})(?![A-Za-z0-9_(])"));
    std::vector<CellRef> refs;
    for (auto it = ref.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        if (text.left(m.capturedStart()).count(QLatin1Char('"')) % 2)
            continue;
        CellRef r;
        r.pos = m.capturedStart();
        r.len = m.capturedLength();
        r.colAbs = !m.captured(1).isEmpty();
        r.col = m.captured(2);
        r.rowAbs = !m.captured(3).isEmpty();
        r.row = m.captured(4).toInt();
        if (!refs.empty() && refs.back().pos + refs.back().len + 1 == r.pos &&
            text[r.pos - 1] == QLatin1Char(':'))
            refs.back().rangeStart = true;
        refs.push_back(r);
    }
    return refs;
}

// The column `by` columns on ("Z" + 1 is "AA"), in the same case.
QString shiftedColumn(const QString& col, int by) {
    const bool lower = col.at(0).isLower();
    int n = 0;
    for (const QChar c : col.toUpper())
        n = n * 26 + (c.unicode() - 'A' + 1);
    n += by;
    QString out;
    for (; n > 0; n = (n - 1) / 26)
        out.prepend(QChar(char('A' + (n - 1) % 26)));
    return lower ? out.toLower() : out;
}

QString withRefs(const QString& text, const std::vector<CellRef>& original,
                 const std::vector<CellRef>& refs) {
    QString out = text;
    for (size_t i = refs.size(); i-- > 0;)
        out.replace(original[i].pos, original[i].len, refs[i].text());
    return out;
}

// A function name in the same case as `as` ("SUM", "sum", "Sum").
QString inCaseOf(const QString& name, const QString& as) {
    if (as == as.toUpper())
        return name.toUpper();
    if (as == as.toLower())
        return name.toLower();
    return name.left(1).toUpper() + name.mid(1).toLower();
}

// Formulas (and typed references or ranges) a learner could type for the accepted one: its references all
// absolute, or absolute in column or in row only (all relative when they are absolute already); each
// reference or range, and each end of a range, one row up or down and one column left or right; each
// function swapped for one of its family.
QStringList wrongFormulas(const QString& text) {
    static const QRegularExpression bare(QStringLiteral("^[A-Za-z0-9$:!,，]+$"));
    if (!text.startsWith(QLatin1Char('=')) && !bare.match(text).hasMatch())
        return {};
    const std::vector<CellRef> refs = cellRefs(text);
    if (refs.empty())
        return {};
    QStringList out;
    const bool allAbsolute =
        std::all_of(refs.begin(), refs.end(), [](const CellRef& r) { return r.colAbs && r.rowAbs; });
    for (const auto& [col, row] : {std::pair(true, true), std::pair(true, false), std::pair(false, true)}) {
        std::vector<CellRef> changed = refs;
        for (CellRef& r : changed) {
            r.colAbs = allAbsolute ? false : col;
            r.rowAbs = allAbsolute ? false : row;
        }
        out << withRefs(text, refs, changed);
        if (allAbsolute)
            break;
    }
    for (size_t i = 0; i < refs.size(); ++i) {
        // A range is moved whole, and each of its ends alone (which shortens or lengthens it there).
        const size_t end = refs[i].rangeStart ? i + 1 : i;
        for (const auto& [first, lastMoved] : {std::pair(i, end), std::pair(i, i), std::pair(end, end)}) {
            for (const auto& [rows, cols] :
                 {std::pair(1, 0), std::pair(-1, 0), std::pair(0, 1), std::pair(0, -1)}) {
                std::vector<CellRef> changed = refs;
                bool onTheSheet = true;
                for (size_t k = first; k <= lastMoved; ++k) {
                    changed[k].row += rows;
                    changed[k].col = shiftedColumn(changed[k].col, cols);
                    onTheSheet = onTheSheet && changed[k].row >= 1 && !changed[k].col.isEmpty();
                }
                if (onTheSheet)
                    out << withRefs(text, refs, changed);
            }
        }
        i = end;
    }
    static const std::map<QString, QStringList> family = {
        {"SUM", {"AVERAGE"}},   {"AVERAGE", {"SUM"}},     {"MAX", {"MIN"}},
        {"MIN", {"MAX"}},       {"COUNT", {"COUNTA"}},    {"COUNTA", {"COUNT"}},
        {"COUNTIF", {"SUMIF"}}, {"SUMIF", {"COUNTIF"}},   {"ROUND", {"ROUNDUP", "ROUNDDOWN"}},
        {"ROUNDUP", {"ROUND"}}, {"ROUNDDOWN", {"ROUND"}}, {"INT", {"TRUNC"}},
        {"TRUNC", {"INT"}},     {"AND", {"OR"}},          {"OR", {"AND"}}};
    static const QRegularExpression call(QStringLiteral("(?<![A-Za-z0-9_])([A-Za-z]+)\\("));
    for (auto it = call.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const auto f = family.find(m.captured(1).toUpper());
        if (f == family.end())
            continue;
        for (const QString& other : f->second)
            out << QString(text).replace(m.capturedStart(1), m.capturedLength(1),
                                         inCaseOf(other, m.captured(1)));
    }
    out.removeDuplicates();
    out.removeAll(text);
    return out;
}

// A typed number ("80", "-88", "01", "1.8", "80%"): its value one up and one down in its last digit, written
// the same way.
QStringList neighbourNumbers(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^([-+]?)([0-9]+)(?:\\.([0-9]+))?(%?)$"));
    const auto m = number.match(text);
    if (!m.hasMatch())
        return {};
    const QString digits = m.captured(2) + m.captured(3);
    const qsizetype decimals = m.captured(3).size();
    const qlonglong value = (m.captured(1) == QLatin1String("-") ? -1 : 1) * digits.toLongLong();
    QStringList out;
    for (const qlonglong v : {value - 1, value + 1}) {
        QString d = QString::number(std::abs(v)).rightJustified(digits.size(), QLatin1Char('0'));
        if (decimals)
            d.insert(d.size() - decimals, QLatin1Char('.'));
        const QString sign = v < 0                                 ? QStringLiteral("-")
                             : m.captured(1) == QLatin1String("+") ? QStringLiteral("+")
                                                                   : QString();
        out << sign + d + m.captured(4);
    }
    return out;
}

// A typed number written otherwise with the same value: "1.80" for "1.8", "80.0" for "80", "080".
QStringList sameValueForms(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^([-+]?)([0-9]+)(\\.[0-9]+)?(%?)$"));
    const auto m = number.match(text);
    if (!m.hasMatch())
        return {};
    const QString more = m.captured(3).isEmpty() ? QStringLiteral(".0") : QStringLiteral("0");
    return {m.captured(1) + m.captured(2) + m.captured(3) + more + m.captured(4),
            m.captured(1) + QLatin1Char('0') + m.captured(2) + m.captured(3) + m.captured(4)};
}

// A typed text as a learner slips on it: a blank before or after it, and its characters in full-width form.
QStringList looseForms(const QString& text) {
    if (text.isEmpty())
        return {};
    QString wide = text;
    for (QChar& c : wide)
        if (c.unicode() > 0x20 && c.unicode() < 0x7F)
            c = QChar(char16_t(c.unicode() + 0xFEE0));
    QStringList out{QLatin1Char(' ') + text, text + QLatin1Char(' ')};
    if (wide != text)
        out << wide;
    return out;
}

// The whole number a spin reads from its box: blanks before it, a sign, digits (commas between them), and
// nothing after.
std::optional<int> spinNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^\\s*([-+]?[0-9]+)$"));
    const auto m = number.match(QString(text).remove(QLatin1Char(',')));
    return m.hasMatch() ? std::optional<int>(m.captured(1).toInt()) : std::nullopt;
}

// Some accepted row of `frame` types into the box at `at` a text of which `text` is a form (blanks around
// it, its number written otherwise).
bool otherFormOfAnAnswer(const Player& player, int frame, const Area& at, const QString& text) {
    for (const Row& r : player.rows())
        for (const Action& t : r.actions)
            if (r.accepted() && r.frame == frame && t.verb == Verb::Type && t.at.contains(at.centre()) &&
                t.text != text &&
                (sameValueForms(t.text).contains(text) || looseForms(t.text).contains(text) ||
                 t.text.trimmed() == text.trimmed()))
                return true;
    return false;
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
// may be missing; on the row's own frame, `leadInMode` Accepted finds them all), then `a`: nothing may be
// recorded, and nothing may open.
void probeAfterLeadIn(Player& player, const Row& row, int frame, const std::vector<Action>& leadIn,
                      const Action& a, const QString& what, Mode leadInMode = Mode::Outside) {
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
            player.perform(l, leadInMode, where);
    if (unchanged()) {
        const std::vector<QWidget*> open = player.openOverFrame();
        player.perform(a, Mode::Outside, where);
        if (unchanged())
            player.faultIfOpened(open, where, QStringLiteral("it"));
    }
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

namespace {

bool sameAction(const Action& x, const Action& y) {
    auto area = [](const Area& a) { return std::tuple(a.x1, a.x2, a.y1, a.y2); };
    return x.verb == y.verb && area(x.at) == area(y.at) && area(x.to) == area(y.to) &&
           x.modifiers == y.modifiers && x.key == y.key && x.text == y.text && x.target == y.target &&
           x.item == y.item && x.pick == y.pick && x.pickAt == y.pickAt && x.on == y.on && x.use == y.use;
}

// Some accepted row of `frame` is made of exactly `actions`.
bool acceptedAsIs(const Player& player, int frame, const std::vector<Action>& actions) {
    for (const Row& r : player.rows())
        if (r.accepted() && r.frame == frame && r.actions.size() == actions.size() &&
            std::equal(actions.begin(), actions.end(), r.actions.begin(), sameAction))
            return true;
    return false;
}

// Some accepted row of `frame` types `text` (in any case) into the box at `at`.
bool typedAccepted(const Player& player, int frame, const Area& at, const QString& text) {
    for (const Row& r : player.rows())
        for (const Action& t : r.actions)
            if (r.accepted() && r.frame == frame && t.verb == Verb::Type && t.at.contains(at.centre()) &&
                t.text.compare(text, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

// Typing `text` into the box at `at` passes a text that some accepted row of `frame` takes its step on as
// it is typed (a minus sign that reads as 0).
bool typedOnTheWay(const Player& player, int frame, const Area& at, const QString& text) {
    for (const Row& r : player.rows()) {
        if (!r.accepted() || r.frame != frame)
            continue;
        const Action& t = r.actions[stepActionOf(r)];
        if (t.verb == Verb::Type && t.at.contains(at.centre()) && !t.text.isEmpty() &&
            text.startsWith(t.text))
            return true;
    }
    return false;
}

// A spin button of a frame: where it lies, its range, and the box holding its number.
struct SpinBox {
    QRect rect;
    int lower = 0, upper = 0;
    QRect buddy;
    int pos = 0; // when the frame was reached
};

std::vector<SpinBox> spinsOf(const CFrame* frame) {
    std::vector<SpinBox> spins;
    if (!frame)
        return spins;
    // The control's class has no meta-object of its own, so findChildren cannot tell it.
    for (const QWidget* w : frame->findChildren<QWidget*>()) {
        const auto* spin = dynamic_cast<const CSpinButtonCtrlEx*>(w);
        if (!spin)
            continue;
        SpinBox box;
        box.rect = QRect(frame->mapFromGlobal(spin->mapToGlobal(QPoint(0, 0))), spin->size());
        spin->GetRange(box.lower, box.upper);
        box.pos = spin->GetPos32(nullptr);
        if (const QWidget* buddy = spin->GetBuddy())
            box.buddy = QRect(frame->mapFromGlobal(buddy->mapToGlobal(QPoint(0, 0))), buddy->size());
        spins.push_back(box);
    }
    return spins;
}

Action spinAction(QPoint at, bool up) {
    Action a;
    a.verb = Verb::Spin;
    a.at = Area::at(at);
    a.text = up ? QStringLiteral("up") : QStringLiteral("down");
    return a;
}

Action typeAction(QPoint at, const QString& text) {
    Action a;
    a.verb = Verb::Type;
    a.at = Area::at(at);
    a.text = text;
    return a;
}

// Whether a later action of the row does what its action `i` does at the same place (types into the same
// box, chooses in the same combo box), so that only the later one counts.
bool replacedLater(const Row& row, size_t i) {
    const Action& a = row.actions[i];
    return std::any_of(row.actions.begin() + qsizetype(i) + 1, row.actions.end(), [&a](const Action& later) {
        return later.verb == a.verb && later.at.centre() == a.at.centre();
    });
}

} // namespace

void checkWrongAnswers(Player& player) {
    // One probe of each wrong text per box and frame: the accepted rows often type one answer in several
    // cases or confirm it in several ways.
    std::set<std::tuple<int, int, int, QString>> typed; // frame, point, text in lower case
    std::set<std::pair<int, QString>> seen;             // frame, the actions as written
    for (const Row& row : player.rows()) {
        if (!row.accepted())
            continue;
        const size_t last = stepActionOf(row);
        std::vector<std::pair<std::vector<Action>, QString>> probes;
        auto probe = [&](std::vector<Action> actions, const QString& what) {
            QString written;
            for (const Action& a : actions)
                written += QStringLiteral("%1 %2 %3 %4;")
                               .arg(int(a.verb))
                               .arg(point(a.at.centre()), a.text)
                               .arg(int(a.modifiers));
            if (!acceptedAsIs(player, row.frame, actions) && seen.insert({row.frame, written}).second)
                probes.emplace_back(std::move(actions), what);
        };
        // The spin buttons of the frame, read once it is shown.
        std::optional<std::vector<SpinBox>> spins;
        auto spinsHere = [&]() -> const std::vector<SpinBox>& {
            if (!spins)
                spins =
                    player.reach(row.frame) ? spinsOf(player.frameWindow(row.frame)) : std::vector<SpinBox>();
            return *spins;
        };

        for (size_t i = 0; i < row.actions.size(); ++i) {
            const Action& a = row.actions[i];
            if (a.verb != Verb::Type || a.anyText)
                continue;
            const QPoint at = a.at.centre();
            // What a later action of the row types into the same box replaces this text.
            if (replacedLater(row, i))
                continue;
            QStringList texts;
            // The cells beside a one-cell reference are probed with the other items.
            for (const QString& t : wrongFormulas(a.text))
                if (!typedAccepted(player, row.frame, a.at, t) && !neighbourReferences(a.text).contains(t))
                    texts << t;
            texts << neighbourNumbers(a.text);
            // A text that is itself another written form of an accepted one (a box read by its value, or
            // trimmed) gives no forms of its own: its accepted one gives them.
            if (!otherFormOfAnAnswer(player, row.frame, a.at, a.text))
                texts << sameValueForms(a.text) << looseForms(a.text);
            // A number with letters after it is no number.
            if (!neighbourNumbers(a.text).isEmpty())
                texts << a.text + QStringLiteral("abc");
            // A number typed into a spin button's box: the ends of its range.
            if (!neighbourNumbers(a.text).isEmpty())
                for (const SpinBox& spin : spinsHere())
                    if (spin.buddy.contains(at))
                        for (const int edge : {spin.lower, spin.upper})
                            if (edge != a.text.toInt())
                                texts << QString::number(edge);
            // A spin reads the number of its box with blanks before it, a sign or leading zeros: those
            // forms are the answer itself there.
            const bool spinBox = std::any_of(spinsHere().begin(), spinsHere().end(),
                                             [at](const SpinBox& spin) { return spin.buddy.contains(at); });
            for (const QString& t : texts) {
                if (spinBox && spinNumber(t) && spinNumber(t) == spinNumber(a.text))
                    continue;
                if (typedOnTheWay(player, row.frame, a.at, t) ||
                    !typed.insert({row.frame, at.x(), at.y(), t.toLower()}).second)
                    continue;
                std::vector<Action> actions = row.actions;
                actions[i].text = t;
                probe(actions, QStringLiteral("\"%1\" typed instead").arg(t));
            }
        }

        // Spun numbers, where a later action confirms them: one step more either way, and each end of the
        // range (its number typed one step off, then stepped onto, so that the spin reports it). A spin
        // that takes the step itself passes its answer on the way to the numbers beside it.
        std::map<std::pair<int, int>, size_t> lastSpin;
        for (size_t i = 0; i < last; ++i)
            if (row.actions[i].verb == Verb::Spin)
                lastSpin[{row.actions[i].at.centre().x(), row.actions[i].at.centre().y()}] = i;
        for (const auto& [point, i] : lastSpin) {
            const QPoint at(point.first, point.second);
            if (row.actions[last].verb == Verb::Spin && row.actions[last].at.centre() == at)
                continue;
            const SpinBox* spin = nullptr;
            for (const SpinBox& s : spinsHere())
                if (s.rect.contains(at))
                    spin = &s;
            // A number typed into its box later in the row replaces the spun one.
            if (spin && std::any_of(row.actions.begin() + qsizetype(i) + 1, row.actions.end(),
                                    [spin](const Action& later) {
                                        return later.verb == Verb::Type &&
                                               spin->buddy.contains(later.at.centre());
                                    }))
                continue;
            for (const bool up : {true, false}) {
                std::vector<Action> actions = row.actions;
                actions.insert(actions.begin() + qsizetype(i) + 1, spinAction(at, up));
                probe(actions, QStringLiteral("one step %1 more").arg(up ? "up" : "down"));
            }
            if (!spin || spin->buddy.isEmpty() || spin->upper - spin->lower < 2)
                continue;
            // The number the row leaves in the box, to keep an end that is the answer itself.
            int value = INT_MIN;
            for (size_t k = 0; k <= i; ++k) {
                const Action& s = row.actions[k];
                if (s.verb == Verb::Type && spin->buddy.contains(s.at.centre()))
                    value = s.text.toInt();
                else if (s.verb == Verb::Spin && s.at.centre() == at && value != INT_MIN)
                    value = std::clamp(value + (s.text == QLatin1String("up") ? 1 : -1), spin->lower,
                                       spin->upper);
            }
            // The number the row spins to, typed into the box with letters after it: the spin reads its box
            // as a whole number or not at all.
            {
                int spun = value == INT_MIN ? spin->pos : value;
                if (value == INT_MIN)
                    for (size_t k = 0; k <= i; ++k)
                        if (row.actions[k].verb == Verb::Spin && row.actions[k].at.centre() == at)
                            spun = std::clamp(spun + (row.actions[k].text == QLatin1String("up") ? 1 : -1),
                                              spin->lower, spin->upper);
                std::vector<Action> actions;
                bool placed = false;
                for (size_t k = 0; k < row.actions.size(); ++k) {
                    const Action& s = row.actions[k];
                    const bool replaced = (s.verb == Verb::Spin && s.at.centre() == at) ||
                                          (s.verb == Verb::Type && spin->buddy.contains(s.at.centre()));
                    if (replaced && k <= i && !placed) {
                        actions.push_back(
                            typeAction(spin->buddy.center(), QStringLiteral("%1abc").arg(spun)));
                        placed = true;
                    } else if (!replaced) {
                        actions.push_back(s);
                    }
                }
                probe(actions, QStringLiteral("\"%1abc\" typed into its box").arg(spun));
            }
            for (const bool up : {true, false}) {
                const int edge = up ? spin->upper : spin->lower;
                if (edge == value)
                    continue;
                std::vector<Action> actions;
                for (size_t k = 0; k < row.actions.size(); ++k) {
                    const Action& s = row.actions[k];
                    if (k == i) {
                        actions.push_back(
                            typeAction(spin->buddy.center(), QString::number(up ? edge - 1 : edge + 1)));
                        actions.push_back(spinAction(at, up));
                    } else if (!(s.verb == Verb::Spin && s.at.centre() == at) &&
                               !(s.verb == Verb::Type && spin->buddy.contains(s.at.centre()))) {
                        actions.push_back(s);
                    }
                }
                probe(actions, QStringLiteral("spun to %1").arg(edge));
            }
        }

        for (const auto& [actions, what] : probes)
            probeIgnored(player, row, row.frame, actions, what);
    }
}

void checkOtherButton(Player& player) {
    struct ButtonProbe {
        const Row* row;
        Action press;
        QString what;
    };
    std::vector<ButtonProbe> alone;
    std::set<std::tuple<int, int, int, int, int>> done; // frame, verb, modifiers, point
    for (const Row& row : player.rows()) {
        if (!row.accepted())
            continue;
        const size_t last = stepActionOf(row);
        const Action& a = row.actions[last];
        if (a.verb != Verb::Click && a.verb != Verb::RClick)
            continue;
        Action other = a;
        other.verb = a.verb == Verb::Click ? Verb::RClick : Verb::Click;
        other.pick.reset();
        other.pickAt.reset();
        other.at = Area::at(a.at.centre());
        // A frame may take the other button there for a step of its own (a popup's road).
        if (acceptedAlone(player, row.frame, other))
            continue;
        const QString what = other.verb == Verb::RClick ? QStringLiteral("the right button")
                                                        : QStringLiteral("the left button");
        if (last > 0) {
            const std::vector<Action> leadIn(row.actions.begin(), row.actions.begin() + qsizetype(last));
            probeAfterLeadIn(player, row, row.frame, leadIn, other, what, Mode::Accepted);
        } else if (done.insert({row.frame, int(other.verb), int(other.modifiers), other.at.x1, other.at.y1})
                       .second) {
            alone.push_back({&row, other, what});
        }
    }
    std::stable_sort(alone.begin(), alone.end(),
                     [](const ButtonProbe& x, const ButtonProbe& y) { return x.row->frame < y.row->frame; });
    SharedShowing showing(player);
    for (const ButtonProbe& p : alone) {
        if (!showing.reach(p.row->frame))
            continue;
        Row probe = *p.row;
        probe.source += QStringLiteral(" (%1)").arg(p.what);
        const std::vector<Action> press{p.press};
        playIgnored(player, probe, Mode::Outside, &press);
    }
}

void checkKeysAfterTypedSteps(Player& player) {
    for (const Row& row : player.rows()) {
        if (!row.accepted() || std::none_of(row.actions.begin(), row.actions.end(),
                                            [](const Action& a) { return a.verb == Verb::Type; }))
            continue;
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Tab, Qt::Key_Return, Qt::Key_Escape}) {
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
            const std::vector<QWidget*> open = player.openOverFrame();
            QTest::keyClick(frame->window()->windowHandle(), key);
            QWidget* focus = QApplication::focusWidget();
            const QString name = QKeySequence(key).toString();
            if (player.currentFrame() == row.then)
                player.faultIfOpened(open, where, QStringLiteral("%1 after the typed step").arg(name));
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

// --- Inputs one respect away from an accepted one ----------------------------------------------------

namespace {

// The actions that act: without the checks of what is open.
std::vector<Action> acting(const std::vector<Action>& actions) {
    std::vector<Action> out;
    for (const Action& a : actions)
        if (a.verb != Verb::Closed && a.verb != Verb::Open)
            out.push_back(a);
    return out;
}

bool withinDragTolerance(QPoint p, QPoint target) {
    return std::abs(p.x() - target.x()) <= 15 && std::abs(p.y() - target.y()) <= 15;
}

// An accepted action `o` of the table also takes the step when `p` is played in its place.
bool takes(const Action& o, const Action& p) {
    if (o.verb != p.verb || o.use != p.use)
        return false;
    const QPoint at = p.at.centre();
    switch (p.verb) {
    case Verb::Key:
        // A key test asks only for the modifiers it names: others held are taken as well.
        return o.key == p.key && (o.modifiers & ~p.modifiers) == 0 &&
               (o.modifiers & Qt::KeypadModifier) == (p.modifiers & Qt::KeypadModifier);
    case Verb::Click:
    case Verb::RClick:
    case Verb::Dbl:
    case Verb::Press:
    case Verb::Release:
    case Verb::Move:
        // So does a click's.
        return (o.modifiers & ~p.modifiers) == 0 && o.at.contains(at);
    case Verb::Drag:
        return o.at.contains(at) && o.to.contains(p.to.centre());
    case Verb::Range:
        return o.modifiers == p.modifiers && withinDragTolerance(at, o.at.centre()) &&
               withinDragTolerance(p.to.centre(), o.to.centre());
    case Verb::Type:
        // The rows of a box type at points of it that need not be the same.
        return o.anyText || o.text == p.text;
    case Verb::Combo:
        return o.at.contains(at) && o.text == p.text;
    case Verb::Button:
        return o.at.centre() == at;
    case Verb::Check:
        return o.at.contains(at);
    case Verb::Spin:
    case Verb::Scroll:
        return o.at.contains(at) && o.text == p.text && o.item == p.item;
    case Verb::Menu:
    case Verb::Pop:
    case Verb::Tb:
    case Verb::Xps:
        return o.target == p.target && o.item == p.item;
    case Verb::Closed:
    case Verb::Open:
        break;
    }
    return false;
}

// The rows of `frame` type `text` in more than one case: the question converts the case of what it reads.
bool caseFree(const Player& player, int frame, const QString& text) {
    for (const Row& r : player.rows())
        for (const Action& t : r.actions)
            if (r.accepted() && r.frame == frame && t.verb == Verb::Type && t.text != text &&
                t.text.compare(text, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

// Some accepted row of `frame` takes its step on `actions` as they are played.
bool coveredByARow(const Player& player, int frame, const std::vector<Action>& actions) {
    const std::vector<Action> probe = acting(actions);
    const auto takesHere = [&](const Action& o, const Action& p) {
        if (o.verb == Verb::Type && p.verb == Verb::Type &&
            o.text.compare(p.text, Qt::CaseInsensitive) == 0 && caseFree(player, frame, o.text))
            return true;
        return takes(o, p);
    };
    for (const Row& r : player.rows()) {
        if (!r.accepted() || r.frame != frame)
            continue;
        const std::vector<Action> row = acting(r.actions);
        if (row.size() == probe.size() && std::equal(row.begin(), row.end(), probe.begin(), takesHere))
            return true;
    }
    return false;
}

// Some accepted row of `frame` takes its step on the first actions of `actions` already.
bool stepOnTheWay(const Player& player, int frame, const std::vector<Action>& actions) {
    for (size_t k = 1; k < actions.size(); ++k)
        if (coveredByARow(player, frame,
                          std::vector<Action>(actions.begin(), actions.begin() + qsizetype(k))))
            return true;
    return false;
}

QString keyName(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QString name = QKeySequence(int(modifiers & ~Qt::KeypadModifier) | key).toString();
    return modifiers & Qt::KeypadModifier ? name + QStringLiteral(" of the keypad") : name;
}

// The keys beside a key that a learner slips onto: the function keys on either side, the letters and
// digits before and after it, Backspace and Insert for Delete.
std::vector<Qt::Key> neighbourKeys(Qt::Key key) {
    std::vector<Qt::Key> out;
    auto around = [&](Qt::Key first, Qt::Key last) {
        if (key < first || key > last)
            return false;
        if (key > first)
            out.push_back(Qt::Key(key - 1));
        if (key < last)
            out.push_back(Qt::Key(key + 1));
        return true;
    };
    if (!around(Qt::Key_F1, Qt::Key_F12) && !around(Qt::Key_A, Qt::Key_Z) && !around(Qt::Key_0, Qt::Key_9) &&
        key == Qt::Key_Delete)
        out = {Qt::Key_Backspace, Qt::Key_Insert};
    return out;
}

Action keyAction(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    Action a;
    a.verb = Verb::Key;
    a.key = key;
    a.modifiers = modifiers;
    return a;
}

Action surfaceAction(Verb verb, QPoint at) {
    Action a;
    a.verb = verb;
    a.at = Area::at(at);
    return a;
}

// The probes of one accepted row: each the row's actions with one of them changed, and what changed.
using Variants = std::vector<std::pair<std::vector<Action>, QString>>;

// Plays each variant that no row of the frame accepts (once per frame): nothing may be recorded.
// Variants of one mouse action on the frame surface share a showing of the frame.
void probeVariants(Player& player, const Row& row, const Variants& variants,
                   std::set<std::pair<int, QString>>& seen) {
    SharedShowing showing(player);
    for (const auto& [actions, what] : variants) {
        if (coveredByARow(player, row.frame, actions) || stepOnTheWay(player, row.frame, actions))
            continue;
        QString written;
        for (const Action& a : actions)
            written += QStringLiteral("%1 %2 %3 %4 %5 %6#%7 %8 %9;")
                           .arg(int(a.verb))
                           .arg(point(a.at.centre()), point(a.to.centre()), a.text)
                           .arg(int(a.modifiers))
                           .arg(a.target)
                           .arg(a.item)
                           .arg(int(a.key))
                           .arg(int(a.use));
        if (!seen.insert({row.frame, written}).second)
            continue;
        const bool alone = actions.size() == 1 && actions[0].onSurface() && !actions[0].pick;
        if (!(alone ? showing.reach(row.frame) : showing.alone(row.frame)))
            continue;
        Row probe = row;
        probe.source += QStringLiteral(" (%1)").arg(what);
        playIgnored(player, probe, Mode::Outside, &actions);
    }
}

// Each accepted row with the variants `variantsOf(row, variants)` gives for it, probed as above; a variant
// played for one row of a frame is not played again for another.
template <class F> void probeAcceptedRows(Player& player, F&& variantsOf) {
    std::set<std::pair<int, QString>> seen;
    for (const Row& row : player.rows()) {
        if (!row.accepted())
            continue;
        Variants variants;
        variantsOf(row, variants);
        probeVariants(player, row, variants, seen);
    }
}

std::vector<Action> leadInOf(const Row& row) {
    return std::vector<Action>(row.actions.begin(), row.actions.begin() + qsizetype(stepActionOf(row)));
}

std::vector<Action> with(std::vector<Action> actions, const Action& a) {
    actions.push_back(a);
    return actions;
}

// The control of class T under `at` of the frame (or holding the child there), or nullptr.
template <class T> T* controlUnder(QWidget* frame, QPoint at) {
    for (QWidget* w = frame ? frame->childAt(at) : nullptr; w && w != frame; w = w->parentWidget())
        if (auto* control = dynamic_cast<T*>(w))
            return control;
    return nullptr;
}

// The frame surface itself lies at `p` of the frame window (not a control, panel or hint).
bool surfaceAt(const Player& player, int frame, QPoint p) {
    if (p.x() < 0 || p.x() > 799 || p.y() < 0 || p.y() > 599)
        return false;
    CFrame* window = player.frameWindow(frame);
    return window && window->window()->childAt(window->mapTo(window->window(), p)) == window;
}

} // namespace

void checkKeyNeighbours(Player& player) {
    const Qt::KeyboardModifiers kinds[] = {Qt::ControlModifier, Qt::AltModifier, Qt::ShiftModifier};
    probeAcceptedRows(player, [&](const Row& row, Variants& variants) {
        const Action& a = row.actions[stepActionOf(row)];
        if (a.verb != Verb::Key)
            return;
        const QString named = keyName(a.key, a.modifiers);
        auto add = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
            variants.emplace_back(with(leadInOf(row), keyAction(key, modifiers)),
                                  QStringLiteral("%1 for %2").arg(keyName(key, modifiers), named));
        };
        // Each named modifier left out, or swapped for one not named. One more modifier held is taken as
        // well: a key test asks only for the modifiers it names.
        for (const Qt::KeyboardModifiers m : kinds) {
            if (!(a.modifiers & m))
                continue;
            add(a.key, a.modifiers & ~m);
            for (const Qt::KeyboardModifiers other : kinds)
                if (!(a.modifiers & other))
                    add(a.key, (a.modifiers & ~m) | other);
        }
        for (const Qt::Key key : neighbourKeys(a.key))
            add(key, a.modifiers);
    });
}

void checkKeysAfterChoices(Player& player) {
    probeAcceptedRows(player, [&](const Row& row, Variants& variants) {
        const size_t last = stepActionOf(row);
        // A frame that a row confirms by Enter after what it sets takes Enter whenever its controls hold the
        // answer, however they came to hold it.
        const bool confirmsByEnter =
            std::any_of(player.rows().begin(), player.rows().end(), [&row](const Row& r) {
                const Action& step = r.actions[stepActionOf(r)];
                return r.accepted() && r.frame == row.frame && stepActionOf(r) > 0 &&
                       step.verb == Verb::Key && step.key == Qt::Key_Return && !step.modifiers;
            });
        // The menu or start-menu road a step goes along, only opened: Enter, Space or an arrow key on the
        // open menu chooses nothing.
        const Action& step = row.actions[last];
        if ((step.verb == Verb::Menu || step.verb == Verb::Xps) && step.item > 0 && step.use == Use::Left) {
            Action road = step;
            road.item = 0;
            for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Down, Qt::Key_Right})
                variants.emplace_back(with(with(leadInOf(row), road), keyAction(key)),
                                      QStringLiteral("%1 on the open menu").arg(keyName(key, {})));
        }
        for (size_t i = 0; i < last; ++i) {
            const Verb verb = row.actions[i].verb;
            if (verb != Verb::Type && verb != Verb::Combo && verb != Verb::Check && verb != Verb::Spin)
                continue;
            const std::vector<Action> upTo(row.actions.begin(), row.actions.begin() + qsizetype(i) + 1);
            for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Tab, Qt::Key_Space})
                if (key != Qt::Key_Return || !confirmsByEnter)
                    variants.emplace_back(
                        with(upTo, keyAction(key)),
                        QStringLiteral("%1 after action %2").arg(keyName(key, {})).arg(i + 1));
        }
    });
}

void checkPointerNeighbours(Player& player) {
    probeAcceptedRows(player, [&](const Row& row, Variants& variants) {
        const size_t last = stepActionOf(row);
        const Action& a = row.actions[last];
        const std::vector<Action> leadIn = leadInOf(row);
        auto add = [&](Action v, const QString& what) {
            v.pick.reset();
            v.pickAt.reset();
            variants.emplace_back(with(leadIn, v), what);
        };
        const QPoint at = a.at.centre();
        switch (a.verb) {
        case Verb::Button:
        case Verb::Check:
        case Verb::Menu:
        case Verb::Pop:
        case Verb::Tb:
        case Verb::Xps: {
            if (a.use != Use::Left ||
                (a.verb == Verb::Xps && a.item == 0 && a.target != QLatin1String("start")))
                break;
            Action v = a;
            v.use = Use::Right;
            add(v, QStringLiteral("the right button on it"));
            v.use = Use::Hover;
            add(v, QStringLiteral("the pointer only moved onto it"));
            break;
        }
        case Verb::Click:
        case Verb::RClick:
        case Verb::Dbl:
            add(surfaceAction(Verb::Move, at), QStringLiteral("the pointer only moved there"));
            if (a.verb == Verb::Dbl) {
                add(surfaceAction(Verb::Click, at), QStringLiteral("a single click"));
                Action click = surfaceAction(Verb::Click, at);
                click.modifiers = a.modifiers;
                variants.emplace_back(with(with(leadIn, click), click), QStringLiteral("two single clicks"));
            }
            break;
        case Verb::Key:
            // A text confirmed by Enter only: a click on the frame instead leaves it unconfirmed.
            if (a.key == Qt::Key_Return &&
                std::any_of(leadIn.begin(), leadIn.end(),
                            [](const Action& t) { return t.verb == Verb::Type; }) &&
                player.reach(row.frame)) {
                for (int y = 300; y < 600; y += 37) {
                    const QPoint p(400, y);
                    if (surfaceAt(player, row.frame, p)) {
                        add(surfaceAction(Verb::Click, p),
                            QStringLiteral("a click at %1 for Enter").arg(point(p)));
                        break;
                    }
                }
            }
            break;
        case Verb::Drag:
        case Verb::Range: {
            Action v = a;
            v.at = Area::at(a.to.centre());
            v.to = Area::at(at);
            add(v, QStringLiteral("played backwards"));
            break;
        }
        case Verb::Release:
            if (last > 0 && row.actions[last - 1].verb == Verb::Press) {
                std::vector<Action> back(row.actions.begin(), row.actions.begin() + qsizetype(last) - 1);
                Action press = row.actions[last - 1];
                Action release = a;
                press.at = Area::at(at);
                release.at = Area::at(row.actions[last - 1].at.centre());
                back.push_back(press);
                back.push_back(release);
                variants.emplace_back(back, QStringLiteral("played backwards"));
            }
            break;
        default:
            break;
        }

        // What the frame shows beside the place of the step: the drawn faces on either side of a face (a
        // dialog's buttons, sheet tabs), the rows above and below a row of a list, the pixels just beyond
        // an image button or any other control the step uses (a check box, combo box, spin, edit box), and
        // the frame's other image buttons in place of one.
        QRect place;
        if ((a.verb == Verb::Click || a.verb == Verb::RClick || a.verb == Verb::Dbl) && a.at.isArea)
            place = QRect(QPoint(a.at.x1, a.at.y1), QPoint(a.at.x2, a.at.y2));
        const bool button = a.verb == Verb::Button && a.use == Use::Left;
        const bool control = (a.verb == Verb::Check && a.use == Use::Left) || a.verb == Verb::Combo ||
                             a.verb == Verb::Spin || a.verb == Verb::Type;
        if ((!place.isNull() || button || control) && player.reach(row.frame)) {
            // Probing needs the frame as the lead-in leaves it only for the buttons of the frame.
            CFrame* frame = player.frameWindow(row.frame);
            QRect face = place;
            std::vector<QPoint> spots;
            // The pixel just beyond each side of a control, at its middle.
            const auto beyond = [](const QRect& r) {
                return std::vector<QPoint>{
                    QPoint(r.left() - 1, r.center().y()), QPoint(r.right() + 1, r.center().y()),
                    QPoint(r.center().x(), r.top() - 1), QPoint(r.center().x(), r.bottom() + 1)};
            };
            if (control) {
                // The control is the frame's child that holds the point the step uses.
                QWidget* w = frame->childAt(at);
                while (w && w->parentWidget() != frame)
                    w = w->parentWidget();
                if (w)
                    spots = beyond(w->geometry());
            }
            if (button) {
                for (CButtonST* b : frame->findChildren<CButtonST*>(Qt::FindDirectChildrenOnly)) {
                    if (!b->isVisible())
                        continue;
                    if (b->pos() == at) {
                        face = b->geometry();
                        continue;
                    }
                    Action v = a;
                    v.at = Area::at(b->pos());
                    v.on.reset();
                    add(v, QStringLiteral("the image button at %1 instead").arg(point(b->pos())));
                }
                if (!face.isNull())
                    spots = beyond(face);
            }
            if (!face.isNull()) {
                // The faces beside it and the ones after them (a sheet tab two away).
                for (const int n : {1, 2}) {
                    spots.push_back(face.center() + QPoint(n * (face.width() + 8), 0));
                    spots.push_back(face.center() - QPoint(n * (face.width() + 8), 0));
                }
                if (face.height() <= 30) {
                    spots.push_back(face.center() + QPoint(0, face.height()));
                    spots.push_back(face.center() - QPoint(0, face.height()));
                }
            }
            const Verb verb = button || control ? Verb::Click : a.verb;
            for (const QPoint& p : spots) {
                if (face.contains(p) || !surfaceAt(player, row.frame, p))
                    continue;
                Action v = surfaceAction(verb, p);
                // A click with Shift or Ctrl is tried with them on the faces beside it.
                if (!button && !control)
                    v.modifiers = a.modifiers;
                add(v, QStringLiteral("%1 beside it").arg(point(v.at.centre())));
            }
        }
    });
}

void checkChoiceNeighbours(Player& player) {
    probeAcceptedRows(player, [&](const Row& row, Variants& variants) {
        const size_t last = stepActionOf(row);
        for (size_t i = 0; i <= last; ++i) {
            const Action& a = row.actions[i];
            if (a.verb == Verb::Check && player.reach(row.frame)) {
                // A radio button chosen: each other radio button of the frame's group in its place.
                CFrame* frame = player.frameWindow(row.frame);
                const auto* radio = controlUnder<CButtonEx>(frame, a.at.centre());
                if (!radio || !radio->isRadio())
                    continue;
                // A radio button a later action chooses replaces this choice: the frame's radio buttons
                // form one group.
                if (std::any_of(row.actions.begin() + qsizetype(i) + 1, row.actions.end(),
                                [frame](const Action& later) {
                                    const auto* b = later.verb == Verb::Check
                                                        ? controlUnder<CButtonEx>(frame, later.at.centre())
                                                        : nullptr;
                                    return b && b->isRadio();
                                }))
                    continue;
                // The check boxes have no meta-object of their own: the frame's buttons are told apart by
                // type.
                for (const QAbstractButton* button : frame->findChildren<QAbstractButton*>()) {
                    const auto* other = dynamic_cast<const CButtonEx*>(button);
                    if (!other || other == radio || !other->isRadio() || !other->isVisible())
                        continue;
                    const QPoint at = frame->mapFromGlobal(other->mapToGlobal(other->rect().center()));
                    std::vector<Action> actions = row.actions;
                    actions[i].at = Area::at(at);
                    variants.emplace_back(actions,
                                          QStringLiteral("the radio button at %1 instead").arg(point(at)));
                }
                continue;
            }
            if (a.verb != Verb::Combo || !player.reach(row.frame))
                continue;
            // The items the combo box shows on the frame.
            const auto* combo = controlUnder<CComboBox_Ex>(player.frameWindow(row.frame), a.at.centre());
            if (!combo)
                continue;
            // What a later action chooses in the same box replaces this choice.
            if (replacedLater(row, i))
                continue;
            for (int k = 0; k < combo->count(); ++k) {
                const QString item = combo->itemText(k);
                if (item == a.text)
                    continue;
                std::vector<Action> actions = row.actions;
                actions[i].text = item;
                variants.emplace_back(actions, QStringLiteral("\"%1\" chosen instead").arg(item));
            }
        }
    });
}

void checkTypedCase(Player& player) {
    probeAcceptedRows(player, [&](const Row& row, Variants& variants) {
        const size_t last = stepActionOf(row);
        for (size_t i = 0; i < row.actions.size(); ++i) {
            const Action& a = row.actions[i];
            if (a.verb != Verb::Type || a.anyText || a.text.toUpper() == a.text.toLower())
                continue;
            // What a later action types into the same box replaces this text.
            if (replacedLater(row, i))
                continue;
            // The text all in capitals, or all in small letters when it is in capitals already.
            const QString other = a.text == a.text.toUpper() ? a.text.toLower() : a.text.toUpper();
            // Typed as the step itself, it passes on the way the texts a row takes in its own case.
            if (i == last && typedOnTheWay(player, row.frame, a.at, other))
                continue;
            std::vector<Action> actions = row.actions;
            actions[i].text = other;
            variants.emplace_back(actions, QStringLiteral("\"%1\" typed instead").arg(other));
        }
    });
}

namespace {

// What the controls of a frame window hold, each by its control: a check box's or radio button's state, a
// combo box's choice, a box's text, a spin's and a scroll bar's position.
std::map<const QWidget*, QString> controlStates(const CFrame* frame) {
    std::map<const QWidget*, QString> states;
    if (!frame)
        return states;
    for (const QWidget* w : frame->findChildren<QWidget*>()) {
        if (const auto* check = dynamic_cast<const CButtonEx*>(w))
            states[w] = QString::number(check->GetCheck());
        else if (const auto* choice = dynamic_cast<const CComboBox_Ex*>(w))
            states[w] = QString::number(choice->GetCurSel());
        else if (const auto* combo = qobject_cast<const QComboBox*>(w))
            states[w] = QString::number(combo->currentIndex());
        else if (const auto* box = dynamic_cast<const CEditEx*>(w))
            states[w] = box->GetWindowText();
        else if (const auto* spin = dynamic_cast<const CSpinButtonCtrlEx*>(w))
            states[w] = QString::number(spin->GetPos32());
        else if (const auto* bar = qobject_cast<const QScrollBar*>(w))
            states[w] = QString::number(bar->value());
    }
    return states;
}

// The control of the frame that holds the keyboard focus: its own behaviour may answer a key.
const QWidget* focusedControl(const CFrame* frame) {
    for (const QWidget* w = QApplication::focusWidget(); w && w != frame; w = w->parentWidget())
        if (dynamic_cast<const CEditEx*>(w) || dynamic_cast<const CButtonEx*>(w) ||
            qobject_cast<const QComboBox*>(w) || dynamic_cast<const CSpinButtonCtrlEx*>(w) ||
            qobject_cast<const QScrollBar*>(w))
            return w;
    return nullptr;
}

// The keys a learner may press on any frame, by class: every letter (the access letters of the menus and
// buttons among them), the digits of the main keyboard and their keypad twins, the function keys, and the
// keys that move, confirm, cancel, delete or open a menu.
std::vector<Qt::Key> everyKey() {
    std::vector<Qt::Key> keys;
    for (int k = Qt::Key_A; k <= Qt::Key_Z; ++k)
        keys.push_back(Qt::Key(k));
    for (int k = Qt::Key_0; k <= Qt::Key_9; ++k)
        keys.push_back(Qt::Key(k));
    for (int k = Qt::Key_F1; k <= Qt::Key_F12; ++k)
        keys.push_back(Qt::Key(k));
    for (const Qt::Key k :
         {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Tab, Qt::Key_Space, Qt::Key_Backspace, Qt::Key_Delete,
          Qt::Key_Insert, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End,
          Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Menu})
        keys.push_back(k);
    return keys;
}

// A control by what it is and where it lies, the same in every load of a question.
QString placeOf(const QWidget* w) {
    const QRect r = w->geometry();
    return QStringLiteral("%1 %2,%3 %4x%5")
        .arg(QString::fromLatin1(w->metaObject()->className()))
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

using Places = std::map<QString, QString>; // control's place -> state

Places statesByPlace(const CFrame* frame) {
    Places out;
    for (const auto& [control, state] : controlStates(frame))
        out[placeOf(control)] = state;
    return out;
}

// The lead-in of an accepted row is already done on the frame shown: it types only what its boxes hold
// (or texts that do not count), chooses only what its combo boxes show, and its check boxes stand as its
// clicks leave them from `fresh`, the frame as play first shows it (a frame shown again keeps its
// controls).
bool leadInHolds(const Player& player, const Row& row, const Places& fresh) {
    CFrame* frame = player.frameWindow(row.frame);
    const std::vector<Action> leadIn = acting(leadInOf(row));
    for (const Action& a : leadIn) {
        QWidget* at = frame ? frame->childAt(a.at.centre()) : nullptr;
        const CEditEx* box = nullptr;
        const QComboBox* combo = nullptr;
        const CButtonEx* check = nullptr;
        for (QWidget* w = at; w && w != frame; w = w->parentWidget()) {
            box = box ? box : dynamic_cast<const CEditEx*>(w);
            combo = combo ? combo : qobject_cast<const QComboBox*>(w);
            check = check ? check : dynamic_cast<const CButtonEx*>(w);
        }
        if (a.verb == Verb::Type && (a.anyText || (box && box->GetWindowText() == a.text)))
            continue;
        if (a.verb == Verb::Combo && combo && combo->currentText() == a.text)
            continue;
        const CSpinButtonCtrlEx* spin = nullptr;
        for (QWidget* w = at; w && w != frame && !spin; w = w->parentWidget())
            spin = dynamic_cast<const CSpinButtonCtrlEx*>(w);
        if (a.verb == Verb::Spin && spin && fresh.count(placeOf(spin))) {
            int net = 0;
            for (const Action& o : leadIn)
                if (o.verb == Verb::Spin && o.at.contains(a.at.centre()))
                    net += o.text == QLatin1String("up") ? 1 : -1;
            int lower = 0, upper = 0;
            spin->GetRange(lower, upper);
            const int from = fresh.at(placeOf(spin)).toInt();
            const int to =
                lower <= upper ? std::clamp(from + net, lower, upper) : std::clamp(from - net, upper, lower);
            if (spin->GetPos32() == to)
                continue;
        }
        if (a.verb == Verb::Check && check && fresh.count(placeOf(check))) {
            const auto clicks = std::count_if(leadIn.begin(), leadIn.end(), [&](const Action& o) {
                return o.verb == Verb::Check && o.at.contains(a.at.centre());
            });
            const bool toggled = fresh.at(placeOf(check)) != QString::number(check->GetCheck());
            // A radio button stays chosen however often it is clicked.
            if (check->isRadio() ? toggled || check->GetCheck() : toggled == (clicks % 2 == 1))
                continue;
        }
        return false;
    }
    return true;
}

// Some accepted row of the frame shown takes its step on `key` pressed now: alone, after a lead-in the
// controls hold already, or typed into the focused box as a text the row takes.
bool keyTakenHere(const Player& player, int frame, const Action& key, const Places& fresh) {
    for (const Row& r : player.rows()) {
        if (!r.accepted() || r.frame != frame)
            continue;
        const Action& step = r.actions[stepActionOf(r)];
        if (takes(step, key) && leadInHolds(player, r, fresh))
            return true;
        if (step.verb != Verb::Type)
            continue;
        // A printable key typed into a box whose rows take a text as it is typed.
        const auto* box = dynamic_cast<const CEditEx*>(focusedControl(player.frameWindow(frame)));
        const QString typed =
            QTest::keyToAscii(key.key) ? QString(QChar(QTest::keyToAscii(key.key))) : QString();
        if (box && !typed.isEmpty() && !(key.modifiers & (Qt::ControlModifier | Qt::AltModifier)) &&
            typedOnTheWay(player, frame, step.at, box->GetWindowText() + typed))
            return true;
    }
    return false;
}

// How a player shows a frame: by play along the accepted rows, by stepping back from the frame after it,
// or by the demonstration, which shows every frame in turn.
enum class Shown { Play, Back, Demonstration };

bool show(Player& player, int frame, Shown how) {
    switch (how) {
    case Shown::Play:
        return player.reach(frame);
    case Shown::Back:
        if (!player.reach(frame + 1))
            return false;
        player.question()->GotoFrame(frame);
        return player.currentFrame() == frame;
    case Shown::Demonstration:
        if (!player.load())
            return false;
        for (int f = 2; f <= frame; ++f)
            player.question()->GotoFrame(f);
        return player.currentFrame() == frame;
    }
    return false;
}

QString shownName(Shown how) {
    switch (how) {
    case Shown::Play:
        return QStringLiteral("reached by play");
    case Shown::Back:
        return QStringLiteral("shown again by stepping back");
    case Shown::Demonstration:
        return QStringLiteral("shown by the demonstration");
    }
    return {};
}

} // namespace

namespace {

// What one probe of ignored input on a frame shown left behind.
enum class Left { Nothing, AMenu, TheFrame, AMessage };

// Plays `a` on frame `f` shown as input that must be ignored, with a fault for each thing it did: a step
// recorded since `stepsBefore`, another frame shown, a message box or a menu opened.
Left playIgnoredHere(Player& player, const Action& a, int f, const QString& at, size_t stepsBefore) {
    player.menus().expect(false);
    player.perform(a, Mode::Outside, at);
    if (player.stepCount() != stepsBefore || player.currentFrame() != f || !player.boxes().calls().empty()) {
        faultIfAnythingHappened(player, at, stepsBefore, f);
        // A message box stays on the record: every later probe would show it again.
        return player.boxes().calls().empty() ? Left::TheFrame : Left::AMessage;
    }
    if (!player.menus().shown())
        return Left::Nothing;
    player.fault(at, QStringLiteral("a menu opened"));
    return Left::AMenu;
}

// A fault for each control whose state changed from `before` to `after`, but those `own` answers for.
template <class Own>
bool faultChangedControls(Player& player, const QString& at, const std::map<const QWidget*, QString>& before,
                          const std::map<const QWidget*, QString>& after, Own&& own) {
    bool changed = false;
    for (const auto& [control, state] : after) {
        const auto was = before.find(control);
        if (own(control) || was == before.end() || was->second == state)
            continue;
        player.fault(at,
                     QStringLiteral("a %1 changed from \"%2\" to \"%3\"")
                         .arg(QString::fromLatin1(control->metaObject()->className()), was->second, state));
        changed = true;
    }
    return changed;
}

// Each frame a player shows, in each way it shows it, once: `probe(frame, how, where)` shows it when it needs
// to and probes it.
template <class F> void forEveryShowing(Player& player, F&& probe) {
    const bool playable = !acceptedRows(player).empty();
    const std::set<int> byPlay = shownFrames(player);
    CFrameMgr* tm = player.load();
    if (!tm)
        return;
    const int last = playable ? player.lastFrame() : tm->m_nFrameCount;
    for (int f = 1; f <= last; ++f) {
        std::vector<Shown> ways;
        // Without accepted input the players alone show the frames, as play does here.
        if (byPlay.count(f) || !playable)
            ways.push_back(Shown::Play);
        else
            ways.push_back(Shown::Demonstration);
        if (playable && f < last && byPlay.count(f + 1))
            ways.push_back(Shown::Back);
        for (const Shown how : ways) {
            const QString where = QStringLiteral("question %1 frame %2 (%3)")
                                      .arg(player.record()->m_nID)
                                      .arg(f)
                                      .arg(shownName(how));
            if (!probe(f, how, where))
                return;
        }
    }
}

} // namespace

void checkEveryKey(Player& player) {
    const Qt::KeyboardModifiers modifierSets[] = {Qt::NoModifier,
                                                  Qt::ShiftModifier,
                                                  Qt::ControlModifier,
                                                  Qt::AltModifier,
                                                  Qt::ControlModifier | Qt::ShiftModifier,
                                                  Qt::AltModifier | Qt::ShiftModifier};
    const std::vector<Qt::Key> keys = everyKey();
    std::map<int, Places> freshStates;
    forEveryShowing(player, [&](int f, Shown how, const QString& where) {
        bool fresh = true;
        std::vector<QWidget*> openBefore;
        std::map<const QWidget*, QString> statesBefore;
        QPointer<QWidget> focusBefore;
        size_t stepsBefore = 0;
        for (const Qt::Key key : keys) {
            for (const Qt::KeyboardModifiers modifiers : modifierSets) {
                for (const bool keypad : {false, true}) {
                    if (keypad && !(key >= Qt::Key_0 && key <= Qt::Key_9))
                        continue;
                    const Action press =
                        keyAction(key, modifiers | (keypad ? Qt::KeypadModifier : Qt::NoModifier));
                    if (fresh) {
                        if (!show(player, f, how))
                            return true;
                        fresh = false;
                        openBefore = player.openOverFrame();
                        statesBefore = controlStates(player.frameWindow(f));
                        focusBefore = QApplication::focusWidget();
                        stepsBefore = player.stepCount();
                        if (how == Shown::Play && !freshStates.count(f))
                            freshStates[f] = statesByPlace(player.frameWindow(f));
                    }
                    if (keyTakenHere(player, f, press, freshStates[f]))
                        continue;
                    CFrame* window = player.frameWindow(f);
                    const QWidget* focused = focusedControl(window);
                    const QWidget* focus = QApplication::focusWidget();
                    const QString at =
                        where + QStringLiteral(", ") + keyName(press.key, press.modifiers) +
                        (focus ? QStringLiteral(" (focus on a %1%2)")
                                     .arg(focus->isVisible() ? QString() : QStringLiteral("hidden "),
                                          QString::fromLatin1(focus->metaObject()->className()))
                               : QString());
                    const Left left = playIgnoredHere(player, press, f, at, stepsBefore);
                    if (left == Left::AMessage)
                        return false;
                    if (left == Left::TheFrame) {
                        fresh = true;
                        continue;
                    }
                    fresh = fresh || left == Left::AMenu;
                    const std::map<const QWidget*, QString> states = controlStates(window);
                    if (faultChangedControls(player, at, statesBefore, states,
                                             [focused](const QWidget* w) { return w == focused; }))
                        fresh = true;
                    // The focused control's own answer, the focus moved, or a panel opened: the next
                    // key starts from the frame as it was shown.
                    if (states != statesBefore || QApplication::focusWidget() != focusBefore ||
                        player.openOverFrame() != openBefore || QApplication::activePopupWidget())
                        fresh = true;
                }
            }
        }
        return true;
    });
}

namespace {

// One other state of a control of the frame shown, and how to set it back.
struct ControlProbe {
    const QWidget* control = nullptr;
    Action set;
    std::optional<Action> back; // none for a radio button when none of the group was chosen
    QString what;
    // The controls whose state may change with it: itself, the radio buttons of its group, a spin's box.
    std::set<const QWidget*> own;
};

// Every other state the controls of `window` offer, as the window shows them: each check box toggled, each
// radio button chosen that is not, each other item of each combo box, each spin stepped up and down.
std::vector<ControlProbe> otherStates(CFrame* window) {
    std::vector<ControlProbe> probes;
    if (!window)
        return probes;
    const auto centre = [window](const QWidget* w) {
        return window->mapFromGlobal(w->mapToGlobal(w->rect().center()));
    };
    std::set<const QWidget*> radios;
    const CButtonEx* chosen = nullptr;
    for (const QWidget* w : window->findChildren<QWidget*>())
        if (const auto* b = dynamic_cast<const CButtonEx*>(w); b && b->isRadio()) {
            radios.insert(w);
            if (b->GetCheck() && b->isVisible() && b->isEnabled())
                chosen = b;
        }
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled())
            continue;
        const QPoint at = centre(w);
        if (const auto* b = dynamic_cast<const CButtonEx*>(w)) {
            // A button another control covers at its middle cannot be clicked there.
            if (window->childAt(at) != w)
                continue;
            ControlProbe p;
            p.control = w;
            p.set = surfaceAction(Verb::Check, at);
            if (b->isRadio()) {
                if (b->GetCheck())
                    continue;
                p.what = QStringLiteral("the radio button at %1 chosen").arg(point(at));
                p.own = radios;
                if (chosen)
                    p.back = surfaceAction(Verb::Check, centre(chosen));
            } else {
                p.what = QStringLiteral("the check box at %1 toggled").arg(point(at));
                p.own = {w};
                p.back = p.set;
            }
            probes.push_back(p);
        } else if (const auto* combo = dynamic_cast<const CComboBox_Ex*>(w)) {
            const int current = combo->currentIndex();
            for (int k = 0; k < combo->count(); ++k) {
                if (k == current || combo->itemText(k).isEmpty())
                    continue;
                ControlProbe p;
                p.control = w;
                p.set = surfaceAction(Verb::Combo, at);
                p.set.text = combo->itemText(k);
                if (current >= 0) {
                    p.back = p.set;
                    p.back->text = combo->itemText(current);
                }
                p.what = QStringLiteral("\"%1\" chosen in the combo box at %2").arg(p.set.text, point(at));
                p.own = {w};
                probes.push_back(p);
            }
        } else if (const auto* spin = dynamic_cast<const CSpinButtonCtrlEx*>(w)) {
            for (const bool up : {true, false}) {
                ControlProbe p;
                p.control = w;
                p.set = spinAction(at, up);
                p.back = spinAction(at, !up);
                p.what = QStringLiteral("the spin at %1 stepped %2").arg(point(at), p.set.text);
                p.own = {w, spin->GetBuddy()};
                probes.push_back(p);
            }
        }
    }
    return probes;
}

// Some accepted row of `frame` acts on `control` or, for a spin, on its box: what else the control offers
// there is the business of the probes of that row (its other items, its neighbouring numbers), and a frame
// shown again may hold the row's answer already, which the control's own change then confirms.
bool usedByARow(const Player& player, int frame, const QWidget* control) {
    CFrame* window = player.frameWindow(frame);
    std::vector<QRect> places{
        QRect(window->mapFromGlobal(control->mapToGlobal(QPoint(0, 0))), control->size())};
    if (const auto* spin = dynamic_cast<const CSpinButtonCtrlEx*>(control); spin && spin->GetBuddy())
        places.emplace_back(window->mapFromGlobal(spin->GetBuddy()->mapToGlobal(QPoint(0, 0))),
                            spin->GetBuddy()->size());
    for (const Row& r : player.rows())
        if (r.accepted() && r.frame == frame)
            for (const Action& o : r.actions)
                for (const QRect& place : places)
                    if (place.contains(o.at.centre()))
                        return true;
    return false;
}

} // namespace

void checkEveryControl(Player& player) {
    forEveryShowing(player, [&](int f, Shown how, const QString& where) {
        // The probes are found again on each showing: a frame shown afresh has controls of its own.
        std::vector<ControlProbe> probes;
        bool fresh = true;
        for (size_t k = 0; fresh || k < probes.size(); ++k) {
            if (fresh) {
                if (!show(player, f, how))
                    return true;
                fresh = false;
                probes = otherStates(player.frameWindow(f));
                if (k >= probes.size())
                    break;
            }
            const ControlProbe& p = probes[k];
            CFrame* window = player.frameWindow(f);
            if (usedByARow(player, f, p.control))
                continue;
            const std::vector<QWidget*> openBefore = player.openOverFrame();
            const std::map<const QWidget*, QString> statesBefore = controlStates(window);
            const size_t stepsBefore = player.stepCount();
            const QString at = where + QStringLiteral(", ") + p.what;
            const Left left = playIgnoredHere(player, p.set, f, at, stepsBefore);
            if (left == Left::AMessage)
                return false;
            if (left == Left::TheFrame) {
                fresh = true;
                continue;
            }
            faultChangedControls(player, at, statesBefore, controlStates(window), [&p](const QWidget* w) {
                return std::any_of(p.own.begin(), p.own.end(),
                                   [w](const QWidget* o) { return o && (o == w || o->isAncestorOf(w)); });
            });
            // Set back, the control leaves the frame as it was for the next probe; otherwise it starts
            // afresh. The radio button chosen before may be a row's, which takes its step when chosen again.
            const QWidget* backTo = p.back ? window->childAt(p.back->at.centre()) : nullptr;
            if (backTo && !usedByARow(player, f, backTo))
                player.perform(*p.back, Mode::Outside, at + QStringLiteral(" and set back"));
            if (player.stepCount() != stepsBefore || player.currentFrame() != f ||
                !player.boxes().calls().empty()) {
                faultIfAnythingHappened(player, at + QStringLiteral(" and set back"), stepsBefore, f);
                if (!player.boxes().calls().empty())
                    return false;
            }
            fresh = player.currentFrame() != f || controlStates(window) != statesBefore ||
                    player.openOverFrame() != openBefore || QApplication::activePopupWidget();
        }
        return true;
    });
}

} // namespace playtest
