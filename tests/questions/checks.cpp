// What the checks of the driver share: reading the rows, playing accepted and ignored input, what the rows
// take, and the frames a player shows.
#include "tests/questions/checks.h"

namespace playtest {

namespace {

// True when `p` lies within 15 pixels of `target` on each axis separately, so the tolerance is a
// square and not a circle: for a target of (100,100), the point (115,85) passes and (116,100)
// fails.
bool withinDragTolerance(QPoint p, QPoint target) {
    return std::abs(p.x() - target.x()) <= 15 && std::abs(p.y() - target.y()) <= 15;
}

// The rows of `frame` type `text` in more than one case: the question converts the case of what it reads.
bool caseFree(const Player& player, int frame, const QString& text) {
    // Scans every action of every accepted row of `frame`. One Type that differs from `text` only
    // in case is enough, for example "abc" against "ABC". An identical text does not count, so a
    // single spelling in the table never makes the frame case-free.
    for (const Row& r : player.rows())
        for (const Action& t : r.actions)
            if (r.accepted() && r.frame == frame && t.verb == Verb::Type && t.text != text &&
                t.text.compare(text, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

// Some accepted row of `frame` takes its step on `actions` as they are played.
bool coveredByARow(const Player& player, int frame, const std::vector<Action>& actions) {
    // The Closed and Open checks are dropped from both sides, so only the acting actions are
    // compared, pair by pair.
    const std::vector<Action> probe = acting(actions);
    // Two typings equal apart from case are taken only when the frame's own rows show that case is
    // converted. Every other pair is left to `takes`.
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
        // `std::equal` passes the row's action first and the probe's second, matching `takes(o,
        // p)`. The lengths must match, so a shorter probe is never covered by a longer row.
        if (row.size() == probe.size() && std::equal(row.begin(), row.end(), probe.begin(), takesHere))
            return true;
    }
    return false;
}

// Some accepted row of `frame` takes its step on the first actions of `actions` already.
bool stepOnTheWay(const Player& player, int frame, const std::vector<Action>& actions) {
    // Tries only the proper, non-empty prefixes; the whole list is left to `coveredByARow`. With
    // three actions it tries the first one, then the first two. With zero or one action it returns
    // false.
    for (size_t k = 1; k < actions.size(); ++k)
        if (coveredByARow(player, frame,
                          std::vector<Action>(actions.begin(), actions.begin() + qsizetype(k))))
            return true;
    return false;
}

} // namespace

// Copies the rows of `question` in the order `playTable()` yields them; an unknown question gives
// an empty vector.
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

std::vector<const Row*> acceptedRows(const Player& player) {
    std::vector<const Row*> rows;
    for (const Row& r : player.rows())
        if (r.accepted())
            rows.push_back(&r);
    return rows;
}

// The row must hold at least one action. The loop walks back from the last action over the Closed
// and Open checks: Click, Type, Closed, Open gives index 1. If every action is a check, it stops
// at 0 anyway.
size_t stepActionOf(const Row& row) {
    size_t i = row.actions.size() - 1;
    while (i > 0 && (row.actions[i].verb == Verb::Closed || row.actions[i].verb == Verb::Open))
        --i;
    return i;
}

// The three checks are independent, so one probe can raise all three faults. For a message box,
// only the text of the last recorded call is quoted.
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

void playIgnored(Player& player, const Row& row, Mode mode, const std::vector<Action>* actions) {
    const QString where = describe(row);
    // The step count and frame are taken before play, because the comparison afterwards is against
    // them.
    const size_t before = player.stepCount();
    const int frame = player.currentFrame();
    player.play(row, mode, actions);
    faultIfAnythingHappened(player, where, before, frame);
}

std::set<int> shownFrames(const Player& player) {
    // Frame 1 is always shown because play starts there; every other frame is shown only as the
    // `then` of an accepted row.
    std::set<int> shown{1};
    for (const Row& r : player.rows())
        if (r.accepted())
            shown.insert(r.then);
    return shown;
}

// Any single action inside an accepted row of the frame can match, not only a row made of that one
// action, except for keys.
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
            // From here on the modifiers must be equal, so a menu, popup, toolbar or Xps choice
            // held with another modifier is not taken.
            if (o.modifiers != a.modifiers)
                continue;
            // A key counts only when it is the row's whole input, since a key inside a longer row
            // needs what came before it.
            if (a.verb == Verb::Key && o.key == a.key && r.actions.size() == 1)
                return true;
            if ((a.verb == Verb::Menu || a.verb == Verb::Pop || a.verb == Verb::Tb || a.verb == Verb::Xps) &&
                o.target == a.target && o.item == a.item && o.use == a.use)
                return true;
        }
    }
    return false;
}

QStringList neighbourReferences(const QString& text) {
    // Exactly one ASCII letter followed by one to four digits; anything else gives an empty list.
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
    // The order is left, right, up, down. "E5" gives D5, F5, E4, E6, and "A1" gives only B1 and
    // A2. The row below is never bounded, so "Z9999" yields "Z10000".
    if (c > 0)
        out << QString(QChar(base + c - 1)) + QString::number(row);
    if (c < 25)
        out << QString(QChar(base + c + 1)) + QString::number(row);
    if (row > 1)
        out << QString(col) + QString::number(row - 1);
    out << QString(col) + QString::number(row + 1);
    return out;
}

void probeIgnored(Player& player, const Row& row, int frame, const std::vector<Action>& actions,
                  const QString& what) {
    // An unreachable frame ends the probe with no fault.
    if (!player.reach(frame))
        return;
    // The probe works on a copy, so the table row stays unchanged. The overridden frame and the
    // suffixed source make faults name the probe.
    Row probe = row;
    probe.frame = frame;
    probe.source += QStringLiteral(" (%1)").arg(what);
    playIgnored(player, probe, Mode::Outside, &actions);
}

bool typedOnTheWay(const Player& player, int frame, const Area& at, const QString& text) {
    for (const Row& r : player.rows()) {
        if (!r.accepted() || r.frame != frame)
            continue;
        // Only each row's step action is looked at. Its text must be non-empty because every text
        // starts with the empty one. The test is case-sensitive: a row typing "12" matches `text`
        // "123".
        const Action& t = r.actions[stepActionOf(r)];
        if (t.verb == Verb::Type && t.at.contains(at.centre()) && !t.text.isEmpty() &&
            text.startsWith(t.text))
            return true;
    }
    return false;
}

Action spinAction(QPoint at, bool up) {
    Action a;
    a.verb = Verb::Spin;
    a.at = Area::at(at);
    // The text "up" or "down" is what `takes` compares for a Spin, together with the area and
    // item.
    a.text = up ? QStringLiteral("up") : QStringLiteral("down");
    return a;
}

bool replacedLater(const Row& row, size_t i) {
    const Action& a = row.actions[i];
    // Only actions after `i` are searched, and the match is on verb and area centre alone, not on
    // text.
    return std::any_of(row.actions.begin() + qsizetype(i) + 1, row.actions.end(), [&a](const Action& later) {
        return later.verb == a.verb && later.at.centre() == a.at.centre();
    });
}

std::vector<Action> acting(const std::vector<Action>& actions) {
    std::vector<Action> out;
    for (const Action& a : actions)
        if (a.verb != Verb::Closed && a.verb != Verb::Open)
            out.push_back(a);
    return out;
}

bool takes(const Action& o, const Action& p) {
    // `o` is the table's action and `p` the played one; verb and use must agree before anything
    // else is compared.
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
        // Modifiers are not compared for a drag; both ends only need to fall in `o`'s areas.
        return o.at.contains(at) && o.to.contains(p.to.centre());
    case Verb::Range:
        // A range needs exactly the same modifiers, and both its ends within the 15-pixel square
        // of the table's ends.
        return o.modifiers == p.modifiers && withinDragTolerance(at, o.at.centre()) &&
               withinDragTolerance(p.to.centre(), o.to.centre());
    case Verb::Type:
        // The rows of a box type at points of it that need not be the same.
        return o.anyText || o.text == p.text;
    case Verb::Combo:
        return o.at.contains(at) && o.text == p.text;
    case Verb::Button:
        // A button needs the exact centre, unlike the containment used for the other verbs.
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
        // Modifiers and area are ignored; the road and the item decide.
        return o.target == p.target && o.item == p.item;
    case Verb::Closed:
    case Verb::Open:
        // The checks of what is open never take a step.
        break;
    }
    return false;
}

Action surfaceAction(Verb verb, QPoint at) {
    Action a;
    a.verb = verb;
    a.at = Area::at(at);
    return a;
}

void probeVariants(Player& player, const Row& row, const Variants& variants,
                   std::set<std::pair<int, QString>>& seen) {
    // The showing lives across the whole loop, and its destructor gives it up once every variant
    // has run.
    SharedShowing showing(player);
    for (const auto& [actions, what] : variants) {
        // Skipped are variants that a row accepts, and variants whose prefix already takes a step,
        // which would leave the frame before the probe ends.
        if (coveredByARow(player, row.frame, actions) || stepOnTheWay(player, row.frame, actions))
            continue;
        QString written;
        // The key spells out every field of every action, so two variants count as the same only
        // when all fields agree. `seen` is keyed by frame, so another row of the frame does not
        // replay the variant.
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
        // Only a single surface action without `pick` may share a showing; any other variant gets
        // a fresh question to itself.
        const bool alone = actions.size() == 1 && actions[0].onSurface() && !actions[0].pick;
        if (!(alone ? showing.reach(row.frame) : showing.alone(row.frame)))
            continue;
        Row probe = row;
        probe.source += QStringLiteral(" (%1)").arg(what);
        playIgnored(player, probe, Mode::Outside, &actions);
    }
}

std::vector<Action> leadInOf(const Row& row) {
    // The lead-in includes any Closed or Open checks before the step action.
    return std::vector<Action>(row.actions.begin(), row.actions.begin() + qsizetype(stepActionOf(row)));
}

std::vector<Action> with(std::vector<Action> actions, const Action& a) {
    actions.push_back(a);
    return actions;
}

std::map<const QWidget*, QString> controlStates(const CFrame* frame) {
    std::map<const QWidget*, QString> states;
    // A null frame gives an empty map.
    if (!frame)
        return states;
    // The first matching test wins, so each widget is recorded once, with the project's control
    // types tried before Qt's combo box and scroll bar. Other widgets are left out of the map.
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

bool surfaceAt(const Player& player, int frame, QPoint p) {
    // Only points of an 800 by 600 frame, with both bounds inclusive, can be on the surface.
    if (p.x() < 0 || p.x() > 799 || p.y() < 0 || p.y() > 599)
        return false;
    CFrame* window = player.frameWindow(frame);
    // `childAt` returns the deepest widget at the point, so a control or panel there makes the
    // answer false; a null window also gives false.
    return window && window->window()->childAt(window->mapTo(window->window(), p)) == window;
}

bool show(Player& player, int frame, Shown how) {
    switch (how) {
    case Shown::Play:
        return player.reach(frame);
    case Shown::Back:
        // Stepping back reaches the next frame by play, then calls `GotoFrame`; the result is true
        // only if the wanted frame really shows.
        if (!player.reach(frame + 1))
            return false;
        player.question()->GotoFrame(frame);
        return player.currentFrame() == frame;
    case Shown::Demonstration:
        if (!player.load())
            return false;
        // The demonstration loads afresh and goes through frames 2 to `frame` in turn; for frame 1
        // the loop does not run.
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

Left playIgnoredHere(Player& player, const Action& a, int f, const QString& at, size_t stepsBefore) {
    // No menu is expected, so one that opens is reported here as a fault.
    player.menus().expect(false);
    player.perform(a, Mode::Outside, at);
    // A step or a new frame with no box gives TheFrame; any box gives AMessage.
    if (player.stepCount() != stepsBefore || player.currentFrame() != f || !player.boxes().calls().empty()) {
        faultIfAnythingHappened(player, at, stepsBefore, f);
        // A message box stays on the record: every later probe would show it again.
        return player.boxes().calls().empty() ? Left::TheFrame : Left::AMessage;
    }
    // The menu is checked only after nothing else happened, so each probe returns a single Left.
    if (!player.menus().shown())
        return Left::Nothing;
    player.fault(at, QStringLiteral("a menu opened"));
    return Left::AMenu;
}

} // namespace playtest
