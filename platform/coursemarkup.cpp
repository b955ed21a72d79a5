// Course texts placed into generated pages as markup: an allow-list of formatting elements and attributes.
#include "platform/coursemarkup.h"

#include "platform/ascii.h"

#include <QHash>
#include <QSet>
#include <initializer_list>
#include <optional>
#include <vector>

namespace {
namespace markup {

QSet<QString> nameSet(std::initializer_list<const char*> names) {
    QSet<QString> set;
    for (const char* n : names)
        set.insert(QString::fromLatin1(n));
    return set;
}

// Elements that only format their content.
const QSet<QString>& formattingElements() {
    static const QSet<QString> names = nameSet(
        {"b",     "strong",  "i",   "em",       "u",       "s",      "strike", "sub",        "sup",
         "small", "big",     "tt",  "code",     "kbd",     "samp",   "var",    "cite",       "dfn",
         "abbr",  "acronym", "q",   "mark",     "del",     "ins",    "font",   "span",       "div",
         "p",     "br",      "hr",  "wbr",      "nobr",    "center", "pre",    "blockquote", "address",
         "h1",    "h2",      "h3",  "h4",       "h5",      "h6",     "ul",     "ol",         "li",
         "dl",    "dt",      "dd",  "table",    "caption", "thead",  "tbody",  "tfoot",      "tr",
         "td",    "th",      "col", "colgroup", "img"});
    return names;
}

// Elements dropped together with what they hold: their content is script, a document of its own, or
// text the page would read as something else than page text.
const QSet<QString>& elementsDroppedWhole() {
    static const QSet<QString> names =
        nameSet({"script",   "style",   "iframe",   "frame",    "frameset", "object", "embed",     "applet",
                 "noscript", "noembed", "noframes", "template", "textarea", "xmp",    "plaintext", "title",
                 "svg",      "math",    "select",   "head",     "audio",    "video",  "canvas"});
    return names;
}

// Attributes that only format.
const QSet<QString>& formattingAttributes() {
    static const QSet<QString> names = nameSet({"align",
                                                "valign",
                                                "width",
                                                "height",
                                                "color",
                                                "face",
                                                "size",
                                                "bgcolor",
                                                "border",
                                                "bordercolor",
                                                "bordercolorlight",
                                                "bordercolordark",
                                                "cellpadding",
                                                "cellspacing",
                                                "colspan",
                                                "rowspan",
                                                "nowrap",
                                                "title",
                                                "alt",
                                                "dir",
                                                "lang",
                                                "span",
                                                "start",
                                                "type",
                                                "clear",
                                                "hspace",
                                                "vspace",
                                                "summary",
                                                "frame",
                                                "rules",
                                                "noshade"});
    return names;
}

// Attributes holding the URL of a picture.
const QSet<QString>& pictureAttributes() {
    static const QSet<QString> names = nameSet({"src", "background"});
    return names;
}

bool isSpace(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r') || c == QLatin1Char('\f');
}

bool isDigit(QChar c, bool hex) {
    return hex ? isAsciiHexDigit(c.unicode()) : isAsciiDigit(c.unicode());
}

// A numeric character reference "&#...;" read from `raw` at `j` (just past the ampersand, on the "#"):
// its character appended to `out` and `j` moved past it and its semicolon. None when no digit follows (the
// ampersand is plain text), Bad for a code the engine would not read as one character.
enum class Reference { None, Bad, Read };
Reference readNumericReference(const QString& raw, qsizetype& j, QString& out) {
    qsizetype at = j + 1;
    const bool hex = at < raw.size() && (raw[at] == QLatin1Char('x') || raw[at] == QLatin1Char('X'));
    if (hex)
        ++at;
    const qsizetype from = at;
    while (at < raw.size() && isDigit(raw[at], hex))
        ++at;
    if (at == from)
        return Reference::None;
    bool ok = false;
    const uint code = raw.mid(from, at - from).toUInt(&ok, hex ? 16 : 10);
    if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return Reference::Bad;
    out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
    if (at < raw.size() && raw[at] == QLatin1Char(';'))
        ++at;
    j = at;
    return Reference::Read;
}

// The URL an attribute's text holds, as the engine reads it: the few entities a picture path needs are
// decoded, with or without their semicolon, and an ampersand that starts none of them is itself (a query
// "a.png?x=1&y=2"). nullopt for a reference "&name;" of any other name: a path never needs one, and it
// could spell what the checks below refuse.
std::optional<QString> decodedUrl(const QString& raw) {
    static const QHash<QString, QChar> known = {{QStringLiteral("amp"), QLatin1Char('&')},
                                                {QStringLiteral("quot"), QLatin1Char('"')},
                                                {QStringLiteral("apos"), QLatin1Char('\'')},
                                                {QStringLiteral("lt"), QLatin1Char('<')},
                                                {QStringLiteral("gt"), QLatin1Char('>')}};
    QString out;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != QLatin1Char('&')) {
            out += raw[i];
            continue;
        }
        qsizetype j = i + 1;
        if (j < raw.size() && raw[j] == QLatin1Char('#')) {
            switch (readNumericReference(raw, j, out)) {
            case Reference::None:
                out += raw[i];
                continue;
            case Reference::Bad:
                return std::nullopt;
            case Reference::Read:
                i = j - 1;
                continue;
            }
        }
        qsizetype end = j;
        while (end < raw.size() && raw[end].unicode() < 128 && raw[end].isLetterOrNumber())
            ++end;
        const bool terminated = end < raw.size() && raw[end] == QLatin1Char(';');
        const auto it = known.constFind(raw.mid(j, end - j));
        if (it != known.constEnd() && (terminated || end >= raw.size() ||
                                       (raw[end] != QLatin1Char('=') && !raw[end].isLetterOrNumber()))) {
            out += *it;
            i = terminated ? end : end - 1;
            continue;
        }
        if (terminated && end > j)
            return std::nullopt;
        out += raw[i];
    }
    return out;
}

// A URL's text with each escape of two hex digits decoded, as a URL's reader decodes it; a "%" that starts
// no such escape stays as it is, and so does what follows it.
QString percentDecoded(const QString& text) {
    const QByteArray in = text.toUtf8();
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == '%' && i + 2 < in.size() && isAsciiHexDigit(char16_t(uchar(in[i + 1]))) &&
            isAsciiHexDigit(char16_t(uchar(in[i + 2])))) {
            out += char(QByteArray::fromHex(in.mid(i + 1, 2)).at(0));
            i += 2;
        } else {
            out += in[i];
        }
    }
    return QString::fromUtf8(out);
}

// True when a relative path, split into segments at its slashes only, never climbs above the folder it
// starts in. A segment of one or two dots counts as such with each dot written as itself or as an escape
// "%2e" in either case, as the URL standard has it; an empty segment counts as none, so that a climb
// after it is never taken for less than it is.
bool staysInStartFolder(const QString& path) {
    int depth = 0;
    for (const QString& segment : path.split(QLatin1Char('/'))) {
        const QString s = segment.trimmed().toLower().replace(QLatin1String("%2e"), QLatin1String("."));
        if (s == QLatin1String(".."))
            --depth;
        else if (!s.isEmpty() && s != QLatin1String("."))
            ++depth;
        if (depth < 0)
            return false;
    }
    return true;
}

// A picture of the skin folder named relative to the page, which lies in that folder: the URL to write
// for it, with the backslashes the course's own paths use written as slashes; nullopt for anything else.
// The path is the part before the first "?" or "#" as written: the engine keeps an escaped "%3f" or "%23"
// in the path, with the ".." segments after it. The path must stay in the page's folder read both ways:
// as the engine resolves it against the page (only a slash separates, an escape stays inside its segment,
// "%2e" is a dot) and as the skin folder's handler reads what the engine asks for (its escapes decoded,
// backslashes as separators). And it holds no scheme, no host, no absolute path, no control character and
// no character that no course file's name can hold.
std::optional<QString> skinPictureUrl(const QString& raw) {
    const std::optional<QString> decoded = decodedUrl(raw);
    if (!decoded)
        return std::nullopt;
    QString url = decoded->trimmed();
    url.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (url.isEmpty())
        return std::nullopt;
    for (QChar c : percentDecoded(url))
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char(':'))
            return std::nullopt;
    qsizetype pathEnd = 0;
    while (pathEnd < url.size() && url[pathEnd] != QLatin1Char('?') && url[pathEnd] != QLatin1Char('#'))
        ++pathEnd;
    const QString asWritten = url.left(pathEnd);
    QString path = percentDecoded(asWritten);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.startsWith(QLatin1Char('/')))
        return std::nullopt;
    // The names the course's system allows: a path holding one of these names no file of the course, and
    // the engine and the handler would each read it their own way.
    for (QChar c : path)
        if (QStringView(u"?*\"<>|").contains(c))
            return std::nullopt;
    if (!staysInStartFolder(asWritten) || !staysInStartFolder(path))
        return std::nullopt;
    return url;
}

// The value the engine reads from an attribute's text, for the few entities a style needs; nullopt for
// any other entity, which no formatting style needs.
std::optional<QString> decodedAttribute(const QString& raw) {
    QString out;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != QLatin1Char('&')) {
            out += raw[i];
            continue;
        }
        qsizetype j = i + 1;
        if (j < raw.size() && raw[j] == QLatin1Char('#')) {
            switch (readNumericReference(raw, j, out)) {
            case Reference::None:
            case Reference::Bad:
                return std::nullopt;
            case Reference::Read:
                i = j - 1;
                continue;
            }
        }

        qsizetype end = j;
        while (end < raw.size() && raw[end].isLetterOrNumber() && raw[end].unicode() < 128)
            ++end;
        if (end == j) {
            out += raw[i]; // a lone ampersand
            continue;
        }
        // Names as the engine knows them, case and all: it reads any other spelling as plain text.
        static const QHash<QString, QString> known = {{QStringLiteral("amp"), QStringLiteral("&")},
                                                      {QStringLiteral("AMP"), QStringLiteral("&")},
                                                      {QStringLiteral("quot"), QStringLiteral("\"")},
                                                      {QStringLiteral("QUOT"), QStringLiteral("\"")},
                                                      {QStringLiteral("apos"), QStringLiteral("'")},
                                                      {QStringLiteral("nbsp"), QStringLiteral("\u00a0")}};
        const auto it = known.constFind(raw.mid(j, end - j));
        if (it == known.constEnd())
            return std::nullopt;
        out += *it;
        i = (end < raw.size() && raw[end] == QLatin1Char(';')) ? end : end - 1;
    }
    return out;
}

// The properties a course text's style may set: how its own words and their box look. None of them takes
// the box or anything of it out of the flow, lays it over other content, hides it, moves it after layout
// or changes what takes a click; the box grows with what it holds and never shows less than that.
const QSet<QString>& formattingProperties() {
    static const QSet<QString> names = nameSet(
        {"color",          "background-color", "font-family",     "font-size",       "font-style",
         "font-weight",    "font-variant",     "text-decoration", "text-align",      "text-transform",
         "vertical-align", "white-space",      "letter-spacing",  "word-spacing",    "list-style-type",
         "border",         "border-top",       "border-right",    "border-bottom",   "border-left",
         "border-width",   "border-style",     "border-color",    "border-collapse", "border-spacing",
         "padding",        "padding-top",      "padding-right",   "padding-bottom",  "padding-left",
         "margin",         "margin-top",       "margin-right",    "margin-bottom",   "margin-left"});
    return names;
}

// The properties above whose values may hold lengths: a length elsewhere (a decoration's thickness, an
// alignment's shift) could draw outside the box. A number without a unit is a length too: pages without a
// document type read "vertical-align: 500" as pixels.
bool takesLengths(const QString& property) {
    return property == QLatin1String("font-size") || property == QLatin1String("letter-spacing") ||
           property == QLatin1String("word-spacing") || property == QLatin1String("border-spacing") ||
           property.startsWith(QLatin1String("padding")) || property.startsWith(QLatin1String("margin")) ||
           (property.startsWith(QLatin1String("border")) && property != QLatin1String("border-style") &&
            property != QLatin1String("border-color") && property != QLatin1String("border-collapse"));
}

bool isNameChar(QChar c) {
    return isAsciiLetter(c.unicode()) || isAsciiDigit(c.unicode()) || c == QLatin1Char('-') ||
           c == QLatin1Char('_') || (c.unicode() >= 0x80 && c.isLetterOrNumber());
}

// A property's value made only of plain words (keywords, font names, quoted or not), colours ("#hex" and
// the colour functions), commas, "!important" and numbers that are not negative, with a unit only where
// the property takes lengths (and the weights of "font-weight"). No other function (which could fetch,
// compute a negative length or read the page's values), no comment, no escape and no "/" (the shorthand
// "font: 12px/0" sets a line height).
bool isFormattingValue(const QString& v, const QString& property) {
    const bool lengths = takesLengths(property);
    if (v.trimmed().isEmpty())
        return false;
    for (qsizetype i = 0; i < v.size();) {
        const QChar c = v[i];
        if (isSpace(c) || c == QLatin1Char(',')) {
            ++i;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype close = v.indexOf(c, i + 1);
            if (close < 0)
                return false;
            i = close + 1;
        } else if (c == QLatin1Char('#')) {
            ++i;
            while (i < v.size() && isAsciiHexDigit(v[i]))
                ++i;
        } else if (isAsciiDigit(c.unicode()) || c == QLatin1Char('.')) {
            while (i < v.size() && (isAsciiDigit(v[i].unicode()) || v[i] == QLatin1Char('.')))
                ++i;
            const qsizetype unit = i;
            while (i < v.size() && (isAsciiLetter(v[i].unicode()) || v[i] == QLatin1Char('%')))
                ++i;
            if (!lengths && (i > unit || property != QLatin1String("font-weight")))
                return false;
        } else if (c == QLatin1Char('!') && v.mid(i + 1, 9) == QLatin1String("important")) {
            i += 10;
        } else if (isNameChar(c) && c != QLatin1Char('-') && !isAsciiDigit(c.unicode())) {
            const qsizetype from = i;
            while (i < v.size() && isNameChar(v[i]))
                ++i;
            if (i < v.size() && v[i] == QLatin1Char('(')) {
                static const QSet<QString> colours = nameSet({"rgb", "rgba", "hsl", "hsla"});
                if (!colours.contains(v.mid(from, i - from)))
                    return false;
                for (++i; i < v.size() && v[i] != QLatin1Char(')'); ++i)
                    if (!isAsciiDigit(v[i].unicode()) && !QStringView(u"., %").contains(v[i]))
                        return false;
                if (i >= v.size())
                    return false;
                ++i;
            }
        } else {
            return false;
        }
    }
    return true;
}

// A style that only formats the text's own box: each declaration sets a property of the list above to a
// plain value. The value is judged as the engine reads the attribute, references decoded, and in lower
// case as the engine reads property names and keywords.
bool isFormattingStyle(const QString& raw) {
    const std::optional<QString> value = decodedAttribute(raw);
    if (!value)
        return false;
    // Split at every semicolon, also one the engine would read inside a quoted name: each piece is then
    // judged as a declaration of its own, which refuses at least what the engine would read.
    for (const QString& declaration : value->toLower().split(QLatin1Char(';'))) {
        if (declaration.trimmed().isEmpty())
            continue;
        const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
        if (colon < 0)
            return false;
        const QString property = declaration.left(colon).trimmed();
        if (!formattingProperties().contains(property) ||
            !isFormattingValue(declaration.mid(colon + 1), property))
            return false;
    }
    return true;
}

// An attribute value written again between double quotes, with the characters that could end it or be
// read as markup by any later reader of the page written as references.
QString quotedValue(const QString& raw) {
    QString v = raw;
    v.replace(QLatin1Char('"'), QLatin1String("&quot;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

// Reads the HTML of one course text and writes what is kept.
class Cleaner {
public:
    explicit Cleaner(const QString& text) : m_in(text) {}

    QString run() {
        while (m_pos < m_in.size()) {
            const QChar c = m_in[m_pos];
            if (c != QLatin1Char('<')) {
                m_out += c;
                ++m_pos;
                continue;
            }
            const QChar next = at(m_pos + 1);
            if (isAsciiLetter(next))
                startTag();
            else if (next == QLatin1Char('/') && isAsciiLetter(at(m_pos + 2)))
                endTag();
            else if (m_in.mid(m_pos, 4) == QLatin1String("<!--"))
                comment();
            else if (next == QLatin1Char('!') || next == QLatin1Char('?') || next == QLatin1Char('/'))
                skipPast(QStringLiteral(">"), m_pos + 2); // a declaration or bogus comment: never shown
            else {
                m_out += QLatin1String("&lt;");
                ++m_pos;
            }
        }
        return m_out;
    }

private:
    QChar at(qsizetype i) const { return i < m_in.size() ? m_in[i] : QChar(); }

    // Moves past the next `what` at or after `from`, or to the end of the text.
    void skipPast(const QString& what, qsizetype from, Qt::CaseSensitivity cs = Qt::CaseSensitive) {
        const qsizetype found = m_in.indexOf(what, from, cs);
        m_pos = found < 0 ? m_in.size() : found + what.size();
    }

    void comment() {
        // "<!-->" and "<!--->" end at once, as the engine reads them.
        const qsizetype body = m_pos + 4;
        if (at(body) == QLatin1Char('>')) {
            m_pos = body + 1;
            return;
        }
        if (at(body) == QLatin1Char('-') && at(body + 1) == QLatin1Char('>')) {
            m_pos = body + 2;
            return;
        }
        skipPast(QStringLiteral("-->"), body);
    }

    QString name() {
        const qsizetype from = m_pos;
        while (m_pos < m_in.size() && !isSpace(m_in[m_pos]) && m_in[m_pos] != QLatin1Char('/') &&
               m_in[m_pos] != QLatin1Char('>'))
            ++m_pos;
        return m_in.mid(from, m_pos - from);
    }

    void endTag() {
        m_pos += 2;
        const QString tag = name();
        skipPast(QStringLiteral(">"), m_pos);
        if (formattingElements().contains(tag.toLower()))
            m_out += QLatin1String("</") + tag + QLatin1Char('>');
    }

    struct Attribute {
        QString name;
        QString value;
        bool hasValue = false;
    };

    // Reads the attributes up to the tag's end; false when the text ends inside the tag (the engine then
    // drops the tag).
    bool attributes(std::vector<Attribute>& out) {
        for (;;) {
            while (m_pos < m_in.size() && (isSpace(m_in[m_pos]) || m_in[m_pos] == QLatin1Char('/')))
                ++m_pos;
            if (m_pos >= m_in.size())
                return false;
            if (m_in[m_pos] == QLatin1Char('>')) {
                ++m_pos;
                return true;
            }
            Attribute a;
            const qsizetype from = m_pos;
            ++m_pos; // a name may start with "="
            while (m_pos < m_in.size() && !isSpace(m_in[m_pos]) && m_in[m_pos] != QLatin1Char('/') &&
                   m_in[m_pos] != QLatin1Char('>') && m_in[m_pos] != QLatin1Char('='))
                ++m_pos;
            a.name = m_in.mid(from, m_pos - from);
            qsizetype p = m_pos;
            while (p < m_in.size() && isSpace(m_in[p]))
                ++p;
            if (at(p) == QLatin1Char('=')) {
                ++p;
                while (p < m_in.size() && isSpace(m_in[p]))
                    ++p;
                a.hasValue = true;
                const QChar quote = at(p);
                if (quote == QLatin1Char('"') || quote == QLatin1Char('\'')) {
                    const qsizetype close = m_in.indexOf(quote, p + 1);
                    if (close < 0)
                        return false;
                    a.value = m_in.mid(p + 1, close - p - 1);
                    m_pos = close + 1;
                } else {
                    const qsizetype from = p;
                    while (p < m_in.size() && !isSpace(m_in[p]) && m_in[p] != QLatin1Char('>'))
                        ++p;
                    a.value = m_in.mid(from, p - from);
                    m_pos = p;
                }
            }
            out.push_back(a);
        }
    }

    void startTag() {
        ++m_pos;
        const QString tag = name();
        const QString lower = tag.toLower();
        std::vector<Attribute> attrs;
        if (!attributes(attrs)) {
            m_pos = m_in.size();
            return;
        }
        if (elementsDroppedWhole().contains(lower)) {
            // Up to the element's end tag, as the engine reads the raw text of most of these; to the end of
            // the text when it has none.
            const QString end = QLatin1String("</") + lower;
            for (qsizetype from = m_pos;;) {
                const qsizetype found = m_in.indexOf(end, from, Qt::CaseInsensitive);
                if (found < 0) {
                    m_pos = m_in.size();
                    return;
                }
                const QChar after = at(found + end.size());
                if (after.isNull() || isSpace(after) || after == QLatin1Char('>') ||
                    after == QLatin1Char('/')) {
                    skipPast(QStringLiteral(">"), found + end.size());
                    return;
                }
                from = found + end.size();
            }
        }
        if (!formattingElements().contains(lower))
            return;
        m_out += QLatin1Char('<') + tag;
        QSet<QString> seen;
        for (const Attribute& a : attrs) {
            const QString n = a.name.toLower();
            // The engine keeps the first of two attributes of one name.
            if (seen.contains(n))
                continue;
            seen.insert(n);
            bool keep = formattingAttributes().contains(n);
            if (n == QLatin1String("style"))
                keep = isFormattingStyle(a.value);
            if (pictureAttributes().contains(n)) {
                // Written as read: the engine then reads exactly the path that was checked.
                const std::optional<QString> url = a.hasValue ? skinPictureUrl(a.value) : std::nullopt;
                if (url)
                    m_out += QLatin1Char(' ') + a.name + QLatin1Char('=') +
                             quotedValue(QString(*url).replace(QLatin1Char('&'), QLatin1String("&amp;")));
                continue;
            }
            if (!keep)
                continue;
            m_out += QLatin1Char(' ') + a.name;
            if (a.hasValue)
                m_out += QLatin1Char('=') + quotedValue(a.value);
        }
        m_out += QLatin1Char('>');
    }

    const QString& m_in;
    qsizetype m_pos = 0;
    QString m_out;
};

} // namespace markup
} // namespace

QString courseMarkup(const QString& text) {
    return markup::Cleaner(text).run();
}
