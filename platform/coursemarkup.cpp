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

// A file of the skin folder named relative to the page: no scheme, no host, no absolute path, and
// nothing (entities, backslashes, control characters) that the engine would turn into one.
bool isSkinRelativeUrl(const QString& raw) {
    const QString url = raw.trimmed();
    if (url.isEmpty() || url.startsWith(QLatin1Char('/')))
        return false;
    for (QChar c : url)
        if (c.unicode() < 0x20 || c == QLatin1Char(':') || c == QLatin1Char('\\') || c == QLatin1Char('&'))
            return false;
    return true;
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
            ++j;
            const bool hex = j < raw.size() && (raw[j] == QLatin1Char('x') || raw[j] == QLatin1Char('X'));
            if (hex)
                ++j;
            const qsizetype from = j;
            while (j < raw.size() && (hex ? isAsciiHexDigit(raw[j]) : isAsciiDigit(raw[j])))
                ++j;
            bool ok = false;
            const uint code = raw.mid(from, j - from).toUInt(&ok, hex ? 16 : 10);
            if (!ok || code == 0 || code > 0x10FFFF)
                return std::nullopt;
            out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
            if (j < raw.size() && raw[j] == QLatin1Char(';'))
                ++j;
            i = j - 1;
            continue;
        }
        qsizetype end = j;
        while (end < raw.size() && raw[end].isLetterOrNumber() && raw[end].unicode() < 128)
            ++end;
        if (end == j) {
            out += raw[i]; // a lone ampersand
            continue;
        }
        static const QHash<QString, QString> known = {{QStringLiteral("amp"), QStringLiteral("&")},
                                                      {QStringLiteral("quot"), QStringLiteral("\"")},
                                                      {QStringLiteral("apos"), QStringLiteral("'")},
                                                      {QStringLiteral("nbsp"), QStringLiteral("\u00a0")}};
        const auto it = known.constFind(raw.mid(j, end - j).toLower());
        if (it == known.constEnd())
            return std::nullopt;
        out += *it;
        i = (end < raw.size() && raw[end] == QLatin1Char(';')) ? end : end - 1;
    }
    return out;
}

// A style that only formats: no function or rule that fetches a file or runs anything, and no escape
// that could spell one.
bool isFormattingStyle(const QString& raw) {
    const std::optional<QString> value = decodedAttribute(raw);
    if (!value)
        return false;
    const QString v = value->toLower();
    static const char* const refused[] = {"url",        "image", "expression", "script", "behavior",
                                          "binding",    "@",     "\\",         "src",    "element",
                                          "cross-fade", "paint", "import"};
    for (const char* r : refused)
        if (v.contains(QLatin1String(r)))
            return false;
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
            else if (pictureAttributes().contains(n))
                keep = a.hasValue && isSkinRelativeUrl(a.value);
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
