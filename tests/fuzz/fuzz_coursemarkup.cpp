// Fuzz target: course texts through the sanitiser of course markup. Its result is read as a page's parser
// tokenizes it, and must hold formatting only: no other element, no comment or declaration, no event
// attribute, no URL that leaves the skin folder, no style that fetches anything or reaches outside the
// text's own box.
#include "platform/coursemarkup.h"
#include "tests/fuzz/fuzzsupport.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QUrl>
#include <initializer_list>
#include <optional>

using fuzzsupport::check;

namespace {

QSet<QString> names(std::initializer_list<const char*> list) {
    QSet<QString> set;
    for (const char* n : list)
        set.insert(QString::fromLatin1(n));
    return set;
}

bool isFormattingElement(const QString& name) {
    static const QSet<QString> set =
        names({"b",     "strong",  "i",   "em",       "u",       "s",      "strike", "sub",        "sup",
               "small", "big",     "tt",  "code",     "kbd",     "samp",   "var",    "cite",       "dfn",
               "abbr",  "acronym", "q",   "mark",     "del",     "ins",    "font",   "span",       "div",
               "p",     "br",      "hr",  "wbr",      "nobr",    "center", "pre",    "blockquote", "address",
               "h1",    "h2",      "h3",  "h4",       "h5",      "h6",     "ul",     "ol",         "li",
               "dl",    "dt",      "dd",  "table",    "caption", "thead",  "tbody",  "tfoot",      "tr",
               "td",    "th",      "col", "colgroup", "img"});
    return set.contains(name);
}

bool isFormattingAttribute(const QString& name) {
    static const QSet<QString> set = names({"align",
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
    return set.contains(name);
}

bool isSpace(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r') || c == QLatin1Char('\f');
}

bool isAsciiLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isAsciiAlnum(QChar c) {
    return isAsciiLetter(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

bool isDigit(QChar c, bool hex) {
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (hex && ((u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')));
}

// An attribute value as the parser reads it. nullopt when it holds a reference "&name;" this check does not
// know: what it spells cannot be judged, so it must not be there. (A name without its semicolon is one of
// the old Latin-1 names at most, which spell no character a URL or a style could use.)
std::optional<QString> attributeValue(const QString& raw) {
    QString out;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != QLatin1Char('&')) {
            out += raw[i];
            continue;
        }
        qsizetype j = i + 1;
        if (j < raw.size() && raw[j] == QLatin1Char('#')) {
            const bool hex =
                j + 1 < raw.size() && (raw[j + 1] == QLatin1Char('x') || raw[j + 1] == QLatin1Char('X'));
            qsizetype k = j + (hex ? 2 : 1);
            const qsizetype from = k;
            while (k < raw.size() && isDigit(raw[k], hex))
                ++k;
            if (k == from) {
                out += raw[i];
                continue;
            }
            bool ok = false;
            uint code = raw.mid(from, k - from).toUInt(&ok, hex ? 16 : 10);
            if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                code = 0xFFFD;
            out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
            i = (k < raw.size() && raw[k] == QLatin1Char(';')) ? k : k - 1;
            continue;
        }
        qsizetype end = j;
        while (end < raw.size() && isAsciiAlnum(raw[end]))
            ++end;
        const QString name = raw.mid(j, end - j);
        static const QHash<QString, QString> known = {{QStringLiteral("amp"), QStringLiteral("&")},
                                                      {QStringLiteral("AMP"), QStringLiteral("&")},
                                                      {QStringLiteral("lt"), QStringLiteral("<")},
                                                      {QStringLiteral("gt"), QStringLiteral(">")},
                                                      {QStringLiteral("quot"), QStringLiteral("\"")},
                                                      {QStringLiteral("QUOT"), QStringLiteral("\"")},
                                                      {QStringLiteral("apos"), QStringLiteral("'")},
                                                      {QStringLiteral("nbsp"), QStringLiteral("\u00a0")}};
        if (end < raw.size() && raw[end] == QLatin1Char(';') && !name.isEmpty()) {
            const auto it = known.constFind(name);
            if (it == known.constEnd())
                return std::nullopt;
            out += *it;
            i = end;
            continue;
        }
        const auto it = known.constFind(name);
        if (it != known.constEnd() && name != QLatin1String("apos") &&
            (end >= raw.size() || raw[end] != QLatin1Char('='))) {
            out += *it;
            i = end - 1;
            continue;
        }
        out += raw[i];
    }
    return out;
}

// True when `path`, a path of the skin folder's pages resolved from the folder `base`, is still in it.
bool under(const QString& path, const QString& base) {
    return path.startsWith(base);
}

// A URL that stays in the skin folder, whose pages the texts are placed in: relative, without scheme or
// host. Read twice, neither time as the sanitiser reads it: as a URL parser resolves it against a page of
// the folder (backslashes are slashes there, and escaped dots are dots), and as the folder's handler then
// reads that path with its escapes decoded. The page lies deeper than the URL has segments, so that a
// climb out shows instead of stopping at the root.
bool staysInSkinFolder(const QString& value) {
    QString url = value.trimmed();
    // Escapes decoded as a URL's reader decodes them: a "%" that starts no escape is itself.
    for (QChar c : QUrl::fromPercentEncoding(QUrl(url, QUrl::TolerantMode).toEncoded()))
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char(':'))
            return false;
    url.replace(QLatin1Char('\\'), QLatin1Char('/'));
    url.replace(QLatin1String("%2e"), QLatin1String("."), Qt::CaseInsensitive);
    if (url.startsWith(QLatin1Char('/')))
        return false;
    QString base = QStringLiteral("/");
    for (qsizetype i = 0, n = url.count(QLatin1Char('/')) + 1; i < n; ++i)
        base += QStringLiteral("d%1/").arg(i);
    const QUrl page(QStringLiteral("skin:") + base + QStringLiteral("page.htm"));
    const QUrl relative(url, QUrl::TolerantMode);
    if (!relative.isValid() || !relative.scheme().isEmpty() || !relative.host().isEmpty())
        return false;
    const QUrl resolved = page.resolved(relative);
    if (!under(resolved.path(QUrl::FullyEncoded), base))
        return false;
    const QString handlers =
        QDir::cleanPath(resolved.path(QUrl::FullyDecoded).replace(QLatin1Char('\\'), QLatin1Char('/')));
    return under(handlers + QLatin1Char('/'), base);
}

// A style that formats only the text's own box. Each declaration (read between any two semicolons, which
// holds every declaration the engine reads) sets how words or their box look: a colour, a font, the
// text's decoration, alignment or spacing, a border, padding or margin. Nothing that places, layers,
// hides, transforms, clips or sizes a box or sets a line height. Its value calls no function but a
// colour's, holds no negative number, comment, escape, "/" or "@", and a number only where a length or a
// weight belongs (a unit-less number is a length to a page without a document type).
bool onlyFormats(const QString& style) {
    const auto re = [](const char* pattern) {
        return QRegularExpression(QString::fromLatin1(pattern),
                                  QRegularExpression::UseUnicodePropertiesOption);
    };
    static const QRegularExpression allowed = re(
        "^(color|background-color|font-(family|size|style|weight|variant)|text-(decoration|align|transform)|"
        "vertical-align|white-space|letter-spacing|word-spacing|list-style-type|"
        "border(-(top|right|bottom|left))?(-(width|style|color))?|border-(collapse|spacing)|"
        "(padding|margin)(-(top|right|bottom|left))?)$");
    // What the engine reads as a name, whatever it holds, and the numbers of colours.
    static const QRegularExpression quoted = re("\"[^\"]*\"|'[^']*'");
    static const QRegularExpression colour = re("(rgba?|hsla?)\\(\\s*[0-9.,%\\s]*\\)|#[0-9a-f]*");
    static const QRegularExpression function = re("([\\w-]*)\\s*\\(");
    static const QRegularExpression signOutsideName = re("(^|[^\\w-])[-+]");
    static const QRegularExpression number = re("(^|[^\\w-])[0-9.]");
    for (const QString& piece : style.toLower().split(QLatin1Char(';'))) {
        if (piece.trimmed().isEmpty())
            continue;
        const qsizetype colon = piece.indexOf(QLatin1Char(':'));
        if (colon < 0)
            return false;
        const QString property = piece.left(colon).trimmed();
        if (!allowed.match(property).hasMatch())
            return false;
        QString value = piece.mid(colon + 1);
        value.replace(quoted, QStringLiteral(" name "));
        value.replace(colour, QStringLiteral(" red "));
        for (const char* bad : {"/", "*", "\\", "@", "{", "}", "<", ":"})
            if (value.contains(QLatin1String(bad)))
                return false;
        if (function.match(value).hasMatch() || signOutsideName.match(value).hasMatch())
            return false;
        const bool lengths =
            property.contains(QLatin1String("spacing")) || property.startsWith(QLatin1String("padding")) ||
            property.startsWith(QLatin1String("margin")) || property == QLatin1String("font-size") ||
            property == QLatin1String("font-weight") ||
            (property.startsWith(QLatin1String("border")) && !property.endsWith(QLatin1String("style")) &&
             !property.endsWith(QLatin1String("color")) && property != QLatin1String("border-collapse"));
        if (!lengths && number.match(value).hasMatch())
            return false;
    }
    return true;
}

// Reads the text as the parser's tokenizer does and checks each tag.
class Reader {
public:
    explicit Reader(const QString& text) : m_in(text) {}

    void run() {
        while (m_pos < m_in.size()) {
            if (m_in[m_pos] != QLatin1Char('<')) {
                ++m_pos;
                continue;
            }
            const QChar next = at(m_pos + 1);
            check(next != QLatin1Char('!') && next != QLatin1Char('?'), "a comment or declaration is kept");
            if (isAsciiLetter(next)) {
                ++m_pos;
                tag(true);
            } else if (next == QLatin1Char('/')) {
                check(isAsciiLetter(at(m_pos + 2)), "a bogus end tag is kept");
                m_pos += 2;
                tag(false);
            } else {
                ++m_pos;
            }
        }
    }

private:
    QChar at(qsizetype i) const { return i < m_in.size() ? m_in[i] : QChar(); }

    bool stop(QChar c) const { return isSpace(c) || c == QLatin1Char('/') || c == QLatin1Char('>'); }

    void tag(bool start) {
        const qsizetype from = m_pos;
        while (m_pos < m_in.size() && !stop(m_in[m_pos]))
            ++m_pos;
        check(isFormattingElement(m_in.mid(from, m_pos - from).toLower()),
              "a non-formatting element is kept");
        for (;;) {
            while (m_pos < m_in.size() && (isSpace(m_in[m_pos]) || m_in[m_pos] == QLatin1Char('/')))
                ++m_pos;
            check(m_pos < m_in.size(), "a tag does not end");
            if (m_in[m_pos] == QLatin1Char('>')) {
                ++m_pos;
                return;
            }
            const qsizetype nameFrom = m_pos++;
            while (m_pos < m_in.size() && !stop(m_in[m_pos]) && m_in[m_pos] != QLatin1Char('='))
                ++m_pos;
            const QString name = m_in.mid(nameFrom, m_pos - nameFrom).toLower();
            while (m_pos < m_in.size() && isSpace(m_in[m_pos]))
                ++m_pos;
            QString value;
            if (at(m_pos) == QLatin1Char('=')) {
                ++m_pos;
                while (m_pos < m_in.size() && isSpace(m_in[m_pos]))
                    ++m_pos;
                const QChar quote = at(m_pos);
                if (quote == QLatin1Char('"') || quote == QLatin1Char('\'')) {
                    const qsizetype close = m_in.indexOf(quote, m_pos + 1);
                    check(close >= 0, "an attribute value does not end");
                    value = m_in.mid(m_pos + 1, close - m_pos - 1);
                    m_pos = close + 1;
                } else {
                    const qsizetype valueFrom = m_pos;
                    while (m_pos < m_in.size() && !isSpace(m_in[m_pos]) && m_in[m_pos] != QLatin1Char('>'))
                        ++m_pos;
                    value = m_in.mid(valueFrom, m_pos - valueFrom);
                }
            }
            if (start)
                attribute(name, value);
        }
    }

    static void attribute(const QString& name, const QString& raw) {
        check(!name.startsWith(QLatin1String("on")), "an event attribute is kept");
        const bool url = name == QLatin1String("src") || name == QLatin1String("background");
        const bool style = name == QLatin1String("style");
        check(url || style || isFormattingAttribute(name), "a non-formatting attribute is kept");
        if (!url && !style)
            return;
        const std::optional<QString> value = attributeValue(raw);
        check(value.has_value(), "a URL or style holds a reference nobody checked");
        if (url)
            check(staysInSkinFolder(*value), "a URL that leaves the skin folder is kept");
        else
            check(onlyFormats(*value), "a style that fetches or reaches outside its box is kept");
    }

    const QString& m_in;
    qsizetype m_pos = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    Reader(courseMarkup(text)).run();
    return 0;
}
