// Parsing of the course description values, with the C library's scanning rules and no fixed buffers.
#include "runtime/coursedesc.h"

#include "platform/codepage.h"
#include "platform/profile.h"

#include <QByteArray>
#include <algorithm>
#include <cctype>
#include <climits>
#include <utility>

namespace coursedesc {
namespace {

// Reads numbers and literal characters the way sscanf does: a number skips leading white space and takes
// an optional sign and at least one digit; a literal character must come next, exactly.
class Scanner {
public:
    // The scanner keeps its own copy of the bytes and points into it. m_text is declared first, so
    // it is built before m_p and m_end take its addresses.
    explicit Scanner(QByteArray text)
        : m_text(std::move(text)), m_p(m_text.constData()), m_end(m_text.constData() + m_text.size()) {}

    // Works on a local cursor and moves m_p only on success, so a failed number consumes nothing.
    // For example, "  -12," skips two spaces, reads the sign and 12, sets out to -12 and leaves
    // m_p on the comma.
    bool number(int& out) {
        const char* p = m_p;
        while (p < m_end && std::isspace(static_cast<unsigned char>(*p)))
            ++p;
        bool negative = false;
        if (p < m_end && (*p == '+' || *p == '-'))
            negative = *p++ == '-';
        if (p >= m_end || !std::isdigit(static_cast<unsigned char>(*p)))
            return false;
        long long value = 0;
        while (p < m_end && std::isdigit(static_cast<unsigned char>(*p))) {
            // Each step is clamped at INT_MAX, so "99999999999" gives INT_MAX and "-99999999999"
            // gives -INT_MAX without overflowing.
            value = std::min<long long>(value * 10 + (*p - '0'), INT_MAX);
            ++p;
        }
        out = int(negative ? -value : value);
        m_p = p;
        return true;
    }

    // Unlike number, this skips no white space: " ," fails on the space.
    bool literal(char c) {
        if (m_p < m_end && *m_p == c) {
            ++m_p;
            return true;
        }
        return false;
    }

private:
    QByteArray m_text;
    const char* m_p;
    const char* m_end;
};

// "(r,g,b)": as many numbers as given; false unless the whole colour with its ")" was read.
bool scanColor(Scanner& s, COLORREF& color) {
    // Unread components stay 0, and the colour is built even on failure: "(300,5" sets 300 and 5,
    // keeps 0 for blue and returns false.
    int rgb[3] = {0, 0, 0};
    bool complete = s.literal('(') && s.number(rgb[0]) && s.literal(',') && s.number(rgb[1]) &&
                    s.literal(',') && s.number(rgb[2]) && s.literal(')');
    color = RGB(rgb[0], rgb[1], rgb[2]);
    return complete;
}

int clampCoordinate(int v) {
    return std::clamp(v, -kMaxCoordinate, kMaxCoordinate);
}

} // namespace

// Example: TISHI_2_LC=10 with keys ending at tishi_2_line_7 gives 7. A declared count of 0 or less
// returns 0 without scanning the keys.
int hintLineCount(int frame, const profile::Snapshot& description) {
    const QString course = QStringLiteral("Course");
    const int declared = description.getInt(course, QStringLiteral("TISHI_%1_LC").arg(frame), 0);
    if (declared <= 0)
        return 0;
    const QString prefix = QStringLiteral("tishi_%1_line_").arg(frame);
    int highest = 0;
    for (const QString& key : description.keys(course)) {
        if (!key.startsWith(prefix))
            continue;
        bool ok = false;
        // Suffixes that are not whole numbers, such as "3x", fail toInt and are ignored.
        const int m = key.mid(prefix.size()).toInt(&ok);
        if (ok && m > highest)
            highest = m;
    }
    return std::min({declared, highest, kMaxHintLines});
}

// Reads the whole file for one key; reading several keys goes through the Snapshot overload.
QString readValue(const QString& key, const QString& file) {
    return readValue(key, profile::Snapshot(file));
}

QString readValue(const QString& key, const profile::Snapshot& description) {
    const QString value = description.getString(QStringLiteral("Course"), key, QString());
    // No character takes more than two bytes in the code page: short values need no measuring.
    if (value.size() <= kMaxValueBytes / 2)
        return value;
    const QByteArray bytes = codepage::toGbk(value);
    if (bytes.size() <= kMaxValueBytes)
        return value;
    // Cutting may split a two-byte character; its half decodes to nothing useful, so it is dropped.
    QString cut = codepage::fromGbk(bytes.left(kMaxValueBytes));
    if (cut.endsWith(QChar(0xFFFD)))
        cut.chop(1);
    return cut;
}

HintBox parseHintBox(const QString& value) {
    HintBox box;
    Scanner s(value.toUtf8());
    (void)(s.number(box.x) && s.literal(',') && s.number(box.y) && s.literal(',') && s.number(box.width) &&
           s.literal(',') && s.number(box.height));
    for (int* v : {&box.x, &box.y, &box.width, &box.height})
        *v = clampCoordinate(*v);
    return box;
}

HintLine parseHintLine(const QString& value) {
    HintLine line;
    Scanner s(value.toUtf8());
    // Whether the colour was complete is not checked. The text is found by searching the string,
    // not from the scanner's position: in "(255,0,0),Click here" the ")" is at 8 and the comma at
    // 9, so the text is "Click here".
    scanColor(s, line.color);
    const qsizetype close = value.indexOf(QLatin1Char(')'));
    if (close < 0) {
        line.text = value;
        return line;
    }
    const qsizetype comma = value.indexOf(QLatin1Char(','), close + 1);
    line.text = comma < 0 ? value.mid(close + 1) : value.mid(comma + 1);
    return line;
}

std::vector<Outline> parseOutlines(const QString& value) {
    std::vector<Outline> out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = value.indexOf(QLatin1Char('<'), from);
        if (open < 0)
            break;
        const qsizetype close = value.indexOf(QLatin1Char('>'), open + 1);
        if (close < 0)
            break;
        // from moves past ">" before parsing, so a skipped group never stops the search for the
        // next one.
        from = close + 1;

        Scanner s(value.mid(open + 1, close - open - 1).toUtf8());
        Outline o;
        int count = 0;
        if (!scanColor(s, o.color) || !s.literal(',') || !s.number(count) || count < 2)
            continue;
        // A k of 4 needs four numbers; for any other k an odd count loses its last number. For
        // example, k 5 reads four coordinates as two points of a polyline, not a rectangle.
        // Numbers beyond those needed are ignored.
        const int needed = count == 4 ? 4 : count / 2 * 2;
        std::vector<int> coords;
        int c = 0;
        while (int(coords.size()) < needed && s.literal(',') && s.number(c))
            coords.push_back(clampCoordinate(c));
        if (int(coords.size()) < needed)
            continue;
        if (count == 4) {
            o.kind = 0;
            o.rect = rectLTRB(coords[0], coords[1], coords[2], coords[3]);
        } else {
            o.kind = 1;
            // Example: "<(255,0,0),6,0,0,5,5,10,0>" yields the points (0,0), (5,5) and (10,0).
            for (int k = 0; k + 1 < needed; k += 2)
                o.points << QPoint(coords[size_t(k)], coords[size_t(k + 1)]);
        }
        out.push_back(std::move(o));
    }
    return out;
}

} // namespace coursedesc
