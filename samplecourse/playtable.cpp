// Reading the play table of the questions.
#include "samplecourse/playtable.h"

#include "platform/ascii.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <map>

namespace playtest {
namespace {

[[noreturn]] void fail(int line, const QString& why) {
    throw TableError(QStringLiteral("play table line %1: %2").arg(line).arg(why).toStdString());
}

int number(const QString& s, int line) {
    bool ok = false;
    const int n = s.toInt(&ok);
    if (!ok)
        fail(line, QStringLiteral("\"%1\" is not a number").arg(s));
    return n;
}

// "120,45" gives the point area at (120, 45); "10..30,40..60" gives x1 10, x2 30, y1 40, y2 60
// with isArea set. Equal bounds pass, reversed ones fail, and a sign or blank anywhere matches
// neither form.
Area area(const QString& s, int line) {
    static const QRegularExpression point(QStringLiteral("^(\\d+),(\\d+)$"));
    static const QRegularExpression range(QStringLiteral("^(\\d+)\\.\\.(\\d+),(\\d+)\\.\\.(\\d+)$"));
    if (const auto m = point.match(s); m.hasMatch())
        return Area::at(QPoint(m.captured(1).toInt(), m.captured(2).toInt()));
    if (const auto m = range.match(s); m.hasMatch()) {
        Area a{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(),
               true};
        if (a.x1 > a.x2 || a.y1 > a.y2)
            fail(line, QStringLiteral("empty area %1").arg(s));
        return a;
    }
    fail(line, QStringLiteral("\"%1\" is neither a point x,y nor an area x1..x2,y1..y2").arg(s));
}

Qt::Key keyNamed(const QString& name, int line) {
    // Named keys are looked up first; then F1 to F12 map by their offset from Key_F1 (F12 is
    // Key_F1 + 11), and one upper-case letter or digit by its offset from Key_A or Key_0, since Qt
    // numbers those keys in runs. Lower-case letters, F0 and F13 fail.
    static const std::map<QString, Qt::Key> named{
        {QStringLiteral("Enter"), Qt::Key_Return},      {QStringLiteral("Esc"), Qt::Key_Escape},
        {QStringLiteral("Delete"), Qt::Key_Delete},     {QStringLiteral("Backspace"), Qt::Key_Backspace},
        {QStringLiteral("Insert"), Qt::Key_Insert},     {QStringLiteral("Space"), Qt::Key_Space},
        {QStringLiteral("Tab"), Qt::Key_Tab},           {QStringLiteral("Up"), Qt::Key_Up},
        {QStringLiteral("Down"), Qt::Key_Down},         {QStringLiteral("Left"), Qt::Key_Left},
        {QStringLiteral("Right"), Qt::Key_Right},       {QStringLiteral("Home"), Qt::Key_Home},
        {QStringLiteral("End"), Qt::Key_End},           {QStringLiteral("PageUp"), Qt::Key_PageUp},
        {QStringLiteral("PageDown"), Qt::Key_PageDown}, {QStringLiteral("Menu"), Qt::Key_Menu},
    };
    if (const auto it = named.find(name); it != named.end())
        return it->second;
    static const QRegularExpression fkey(QStringLiteral("^F(\\d{1,2})$"));
    if (const auto m = fkey.match(name);
        m.hasMatch() && m.captured(1).toInt() >= 1 && m.captured(1).toInt() <= 12)
        return Qt::Key(Qt::Key_F1 + m.captured(1).toInt() - 1);
    if (name.size() == 1 && isAsciiUpper(name[0]))
        return Qt::Key(Qt::Key_A + (name[0].unicode() - 'A'));
    if (name.size() == 1 && isAsciiDigit(name[0]))
        return Qt::Key(Qt::Key_0 + (name[0].unicode() - '0'));
    fail(line, QStringLiteral("unknown key \"%1\"").arg(name));
}

// "stem#k" or "stem": the target and its item (0 without one).
void targetAndItem(const QString& s, Action& a, int line) {
    // "tool#3" gives target tool, item 3; "file" gives item 0; "#3", "tool#0" and "tool#x" fail.
    const qsizetype hash = s.indexOf(QLatin1Char('#'));
    a.target = hash < 0 ? s : s.left(hash);
    a.item = hash < 0 ? 0 : number(s.mid(hash + 1), line);
    if (a.target.isEmpty() || (hash >= 0 && a.item < 1))
        fail(line, QStringLiteral("bad target \"%1\"").arg(s));
}

// Splits an action into words; a double-quoted text is one word (without its quotes), in which a doubled
// quotation mark stands for one.
QStringList words(const QString& action, int line) {
    // Quoted words keep their opening quotation mark so callers can tell them from bare ones: the
    // action type 10,20 "say ""hi""" gives three words, type, 10,20 and "say "hi with one leading
    // mark. A closing quote ends the word even without a blank after it.
    QStringList out;
    qsizetype i = 0;
    while (i < action.size()) {
        if (action[i].isSpace()) {
            ++i;
            continue;
        }
        if (action[i] == QLatin1Char('"')) {
            QString text(QLatin1Char('"'));
            // Each pass copies up to the next quotation mark; when another follows at once, the
            // pair stands for one mark and i steps 2 past both. An unclosed text fails.
            for (++i;; i += 2) {
                const qsizetype end = action.indexOf(QLatin1Char('"'), i);
                if (end < 0)
                    fail(line, QStringLiteral("unterminated text"));
                text += action.mid(i, end - i);
                i = end;
                if (i + 1 >= action.size() || action[i + 1] != QLatin1Char('"'))
                    break;
                text += QLatin1Char('"');
            }
            out << text;
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < action.size() && !action[end].isSpace())
            ++end;
        out << action.mid(i, end - i);
        i = end;
    }
    return out;
}

Action parseAction(const QString& source, int line) {
    QStringList w = words(source, line);
    if (w.isEmpty())
        fail(line, QStringLiteral("empty action"));
    Action a;
    // Modifiers and the menu answer may follow any mouse action or key.
    for (qsizetype i = 1; i < w.size();) {
        if (w[i] == QLatin1String("+ctrl"))
            a.modifiers |= Qt::ControlModifier;
        else if (w[i] == QLatin1String("+shift"))
            a.modifiers |= Qt::ShiftModifier;
        else if (w[i] == QLatin1String("+alt"))
            a.modifiers |= Qt::AltModifier;
        else if (w[i] == QLatin1String("+keypad"))
            a.modifiers |= Qt::KeypadModifier;
        else if (w[i] == QLatin1String("pick") && i + 1 < w.size()) {
            a.pick = number(w[i + 1], line);
            w.removeAt(i);
            // Left: the command at i, then perhaps "at x,y".
            if (i + 2 < w.size() && w[i + 1] == QLatin1String("at")) {
                const Area at = area(w[i + 2], line);
                if (at.isArea)
                    fail(line, QStringLiteral("a menu opens at a point: pick <command> at x,y"));
                a.pickAt = at.centre();
                w.removeAt(i + 1);
                w.removeAt(i + 1);
            }
        } else {
            ++i;
            continue;
        }
        w.removeAt(i);
    }
    const QString verb = w[0];
    // A control or an item may be pressed with the right button or only pointed at.
    static const QStringList controls = {"button", "check", "menu", "pop", "tb", "xps"};
    // "pop tool#3 right" sets Use::Right and leaves pop tool#3; the verb needs at least one
    // argument before the trailing word.
    if (w.size() > 2 && controls.contains(verb) &&
        (w.back() == QLatin1String("right") || w.back() == QLatin1String("hover"))) {
        a.use = w.back() == QLatin1String("right") ? Use::Right : Use::Hover;
        w.removeLast();
    }
    // Counts include the verb, so the message names one argument fewer than `count`.
    auto expect = [&](qsizetype count) {
        if (w.size() != count)
            fail(line, QStringLiteral("\"%1\" takes %2 argument(s)").arg(verb).arg(count - 1));
    };
    static const std::pair<const char*, Verb> mouse[] = {{"click", Verb::Click},     {"rclick", Verb::RClick},
                                                         {"dbl", Verb::Dbl},         {"press", Verb::Press},
                                                         {"release", Verb::Release}, {"move", Verb::Move}};
    // Mouse verbs take one point or area and return here, before the later modifier and use
    // checks, so they keep +ctrl, +shift, +alt and a pick; only +keypad is refused.
    for (const auto& [name, v] : mouse) {
        if (verb == QLatin1String(name)) {
            if (a.modifiers & Qt::KeypadModifier)
                fail(line, QStringLiteral("+keypad belongs to a key"));
            expect(2);
            a.verb = v;
            a.at = area(w[1], line);
            return a;
        }
    }
    // An image button whose click runs a frame's press handler may open a menu as well.
    if (a.pick && verb != QLatin1String("button"))
        fail(line, QStringLiteral("only a mouse action can open a popup menu"));
    if (verb == QLatin1String("key")) {
        expect(2);
        a.verb = Verb::Key;
        a.key = keyNamed(w[1], line);
    } else if (verb == QLatin1String("type")) {
        // A trailing "any" makes four words and sets anyText; the text loses the opening mark that
        // words kept.
        a.anyText = w.size() == 4 && w[3] == QLatin1String("any");
        expect(a.anyText ? 4 : 3);
        if (!w[2].startsWith(QLatin1Char('"')))
            fail(line, QStringLiteral("type needs a text in double quotes"));
        a.verb = Verb::Type;
        a.at = area(w[1], line);
        a.text = w[2].mid(1);
    } else if (verb == QLatin1String("combo")) {
        expect(3);
        if (!w[2].startsWith(QLatin1Char('"')))
            fail(line, QStringLiteral("combo needs the item's text in double quotes"));
        a.verb = Verb::Combo;
        a.at = area(w[1], line);
        a.text = w[2].mid(1);
    } else if (verb == QLatin1String("scroll") && w.size() > 2 && w[2] == QLatin1String("to")) {
        expect(4);
        a.verb = Verb::Scroll;
        a.at = area(w[1], line);
        a.text = w[2];
        a.item = number(w[3], line);
    } else if (verb == QLatin1String("spin") || verb == QLatin1String("scroll")) {
        expect(3);
        // Spin takes up or down; scroll also takes pageup, pagedown, top and bottom. The word
        // itself goes into text.
        const bool arrow = w[2] == QLatin1String("up") || w[2] == QLatin1String("down");
        const bool page = w[2] == QLatin1String("pageup") || w[2] == QLatin1String("pagedown");
        const bool end = w[2] == QLatin1String("top") || w[2] == QLatin1String("bottom");
        if (verb == QLatin1String("spin") && !arrow)
            fail(line, QStringLiteral("spin takes an arrow: up or down"));
        if (!arrow && !page && !end)
            fail(line, QStringLiteral("scroll takes an arrow (up, down), a page (pageup, pagedown), a "
                                      "command of its menu (top, bottom) or \"to <position>\""));
        a.verb = verb == QLatin1String("spin") ? Verb::Spin : Verb::Scroll;
        a.at = area(w[1], line);
        a.text = w[2];
    } else if (verb == QLatin1String("button") && w.size() > 2) {
        // "button x,y on x,y" needs exactly four words and a point after on; a plain "button x,y"
        // falls to the next branch, as does one whose right or hover word was already removed.
        expect(4);
        if (w[2] != QLatin1String("on"))
            fail(line, QStringLiteral("a button is clicked on a point of it: button x,y on x,y"));
        a.verb = Verb::Button;
        a.at = area(w[1], line);
        const Area on = area(w[3], line);
        if (on.isArea)
            fail(line, QStringLiteral("a button is clicked on a point of it: button x,y on x,y"));
        a.on = on.centre();
    } else if (verb == QLatin1String("button") || verb == QLatin1String("check")) {
        expect(2);
        a.verb = verb == QLatin1String("button") ? Verb::Button : Verb::Check;
        a.at = area(w[1], line);
    } else if (verb == QLatin1String("menu") || verb == QLatin1String("xps")) {
        // Here the #item part is optional and gives item 0 without it; pop and tb below insist on
        // one.
        expect(2);
        a.verb = verb == QLatin1String("menu") ? Verb::Menu : Verb::Xps;
        targetAndItem(w[1], a, line);
    } else if (verb == QLatin1String("pop") || verb == QLatin1String("tb")) {
        expect(2);
        a.verb = verb == QLatin1String("pop") ? Verb::Pop : Verb::Tb;
        targetAndItem(w[1], a, line);
        if (a.item < 1)
            fail(line, QStringLiteral("%1 needs an item: pop tool#3, tb general#14").arg(verb));
    } else if (verb == QLatin1String("drag") || verb == QLatin1String("range")) {
        expect(3);
        // A drag may run between areas; a range drag only between points.
        a.verb = verb == QLatin1String("drag") ? Verb::Drag : Verb::Range;
        a.at = area(w[1], line);
        a.to = area(w[2], line);
        if (a.verb == Verb::Range && (a.at.isArea || a.to.isArea))
            fail(line, QStringLiteral("a range drag goes from a point to a point: range x,y x,y"));
    } else if (verb == QLatin1String("closed") || verb == QLatin1String("open")) {
        expect(1);
        a.verb = verb == QLatin1String("closed") ? Verb::Closed : Verb::Open;
    } else {
        fail(line, QStringLiteral("unknown action \"%1\"").arg(verb));
    }
    // Only key and range actions reach this point with modifiers; mouse verbs returned earlier.
    if (a.modifiers && a.verb != Verb::Key && a.verb != Verb::Range)
        fail(line, QStringLiteral("modifiers belong to mouse actions and keys"));
    // A right or hover use cannot carry a pick.
    if (a.use != Use::Left && a.pick)
        fail(line, QStringLiteral("only a left click of a button opens a popup menu"));
    return a;
}

// A release must end a press of the same row, and a press must be released in it: a release without a
// press never reaches a window, and a button left down would spoil the next row.
void checkPressesAreReleased(const std::vector<Action>& actions, int line) {
    // down records a press still waiting for its release; only closed and open may stand between
    // them. "press 1,1 ; closed ; release 2,2" passes, while "press 1,1 ; click 2,2 ; release 3,3"
    // fails at the click.
    bool down = false;
    for (const Action& a : actions) {
        if (a.verb == Verb::Release && !down)
            fail(line, QStringLiteral("release needs a press before it: press A ; release B"));
        if (a.verb == Verb::Press && down)
            fail(line, QStringLiteral("press follows a press that was not released"));
        if (a.verb == Verb::Press || a.verb == Verb::Release)
            down = a.verb == Verb::Press;
        else if (down && a.verb != Verb::Closed && a.verb != Verb::Open)
            fail(line, QStringLiteral("a press is released before anything else is done"));
    }
    if (down)
        fail(line, QStringLiteral("press needs a release after it"));
}

// "<question> <frame> blink <name>, <name>..." or "... blink none": the names in the driver's own words,
// each comma between them followed by a blank.
Row blinkRow(const QRegularExpressionMatch& m, int line, const QString& source) {
    // Blink rows carry question, frame and names only; method, then and actions stay at their
    // defaults.
    Row row;
    row.line = line;
    row.source = source;
    row.question = m.captured(1).toInt();
    row.frame = number(m.captured(2), line);
    if (row.frame < 1)
        fail(line, QStringLiteral("frames count from 1"));
    static const QRegularExpression name(QStringLiteral(
        "^(title (10|[1-9])|menu [0-9_]+#\\d+|pop [a-z0-9_]+#\\d+|tb [a-z0-9_]+#\\d+|xps start|"
        "xps [a-z0-9_]+#\\d+|button \\d+,\\d+)$"));
    QStringList names;
    const QString list = m.captured(3).trimmed();
    // "none" leaves the list empty; an empty list after blink is not none and fails, since its one
    // empty name matches no form.
    if (list != QLatin1String("none")) {
        // A comma inside a point has no blank after it.
        static const QRegularExpression separator(QStringLiteral(",\\s+"));
        // "button 10,20, menu 1_2#3" splits into button 10,20 and menu 1_2#3.
        for (const QString& part : list.split(separator)) {
            const QString n = part.simplified();
            if (!name.match(n).hasMatch())
                fail(line, QStringLiteral("unknown blink control \"%1\"").arg(n));
            names << n;
        }
    }
    // Sorted, so the row holds its names in one order whatever order the line gives.
    names.sort();
    row.blink = names;
    return row;
}

} // namespace

// A right or hover use decides the phase before the verb does; type, closed and open have no phase
// and give nullopt.
std::optional<Phase> Action::acceptedAt() const {
    if (use == Use::Right)
        return Phase::Press;
    if (use == Use::Hover)
        return Phase::Move;
    switch (verb) {
    case Verb::Click:
    case Verb::RClick:
    case Verb::Dbl:
    case Verb::Press:
    case Verb::Spin:
    case Verb::Scroll:
        return Phase::Press;
    case Verb::Release:
    case Verb::Drag:
    case Verb::Range:
    case Verb::Button:
    case Verb::Check:
    case Verb::Combo:
    case Verb::Menu:
    case Verb::Pop:
    case Verb::Xps:
    case Verb::Tb:
        return Phase::Release;
    case Verb::Key:
        return Phase::Key;
    case Verb::Move:
        return Phase::Move;
    case Verb::Type:
    case Verb::Closed:
    case Verb::Open:
        break;
    }
    return std::nullopt;
}

std::vector<Row> parseTable(const QString& text) {
    std::vector<Row> rows;
    const QStringList lines = text.split(QLatin1Char('\n'));
    static const QRegularExpression head(QStringLiteral("^(\\d{4})\\s+(\\d+)\\s+(\\d+|-)\\s+(.*)$"));
    // Lines count from 1 for messages; blank lines and those starting with # are skipped. A blink
    // line is recognised first, since its third word fits neither a method number nor -.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int line = int(i) + 1;
        QString s = lines[i].trimmed();
        if (s.isEmpty() || s.startsWith(QLatin1Char('#')))
            continue;
        static const QRegularExpression blink(QStringLiteral("^(\\d{4})\\s+(\\d+)\\s+blink\\b\\s*(.*)$"));
        if (const auto b = blink.match(s); b.hasMatch()) {
            rows.push_back(blinkRow(b, line, s));
            continue;
        }
        const auto m = head.match(s);
        if (!m.hasMatch())
            fail(line, QStringLiteral("expected \"<question> <frame> <method> <actions>\""));
        Row row;
        row.line = line;
        row.source = s;
        row.question = m.captured(1).toInt();
        row.frame = number(m.captured(2), line);
        row.method = m.captured(3) == QLatin1String("-") ? 0 : number(m.captured(3), line);
        QString actions = m.captured(4);
        // The last "->" splits off the next frame, and a method of - becomes 0: "0003 2 1 click
        // 10,20 -> 3" gives frame 2, method 1, then 3.
        const qsizetype arrow = actions.lastIndexOf(QLatin1String("->"));
        if (arrow >= 0) {
            row.then = number(actions.mid(arrow + 2).trimmed(), line);
            actions = actions.left(arrow);
        }
        if (row.frame < 1)
            fail(line, QStringLiteral("frames count from 1"));
        // row.accepted() must agree with having a next frame, and an accepted row must move
        // forward: from frame 3, "-> 3" fails and "-> 4" passes.
        if (row.accepted() != (row.then > 0))
            fail(line,
                 QStringLiteral("an accepted input has a method and \"-> <frame>\"; an ignored one neither"));
        if (row.accepted() && row.then <= row.frame)
            fail(line, QStringLiteral("an accepted input moves the question forward"));
        // Actions are split at each semicolon and parsed in order; the whole row is then checked
        // for paired presses.
        for (const QString& part : actions.split(QLatin1Char(';')))
            row.actions.push_back(parseAction(part.trimmed(), line));
        checkPressesAreReleased(row.actions, line);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<Row> loadTable(const QString& path) {
    // An unreadable file throws TableError; the bytes are read as UTF-8.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw TableError(QStringLiteral("cannot read %1").arg(path).toStdString());
    return parseTable(QString::fromUtf8(f.readAll()));
}

const std::vector<Row>& playTable() {
    // Read once, on the first call, from the source folder; if loading throws, the local static
    // stays uninitialised and the next call reads the table again.
    static const std::vector<Row> rows =
        loadTable(QStringLiteral(VELMORA_SOURCE_DIR) + QStringLiteral("/samplecourse/play.tbl"));
    return rows;
}

std::vector<int> tableQuestions() {
    // Distinct question numbers in the order they first appear; any table error gives an empty
    // list.
    std::vector<int> ids;
    std::vector<Row> rows;
    try {
        rows = playTable();
    } catch (const TableError&) {
        // The table's own test reports the error.
        return ids;
    }
    for (const Row& row : rows)
        if (std::find(ids.begin(), ids.end(), row.question) == ids.end())
            ids.push_back(row.question);
    return ids;
}

} // namespace playtest
