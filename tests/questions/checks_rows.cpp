// The checks that play a question along its rows: every accepted input on every road to the end, the
// ignored rows on every way into their frames, the edges of each area, and the demonstration.
#include "tests/questions/checks.h"

namespace playtest {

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

} // namespace playtest
