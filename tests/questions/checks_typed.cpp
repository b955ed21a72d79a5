// The checks of typed and spun answers: the wrong formulas, numbers and forms a learner could give for an
// accepted one, and its text in the other case.
#include "tests/questions/checks.h"

namespace playtest {

namespace {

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

Action typeAction(QPoint at, const QString& text) {
    Action a;
    a.verb = Verb::Type;
    a.at = Area::at(at);
    a.text = text;
    return a;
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

} // namespace playtest
