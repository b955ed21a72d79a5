// The reader of frame_contents.tsv.
#include "samplecourse/frame_contents.h"

#include "samplecourse/caption_table.h"
#include "samplecourse/simuipictures.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace samplecourse {

// The kinds a table row may name; parseFrameContents rejects a row whose kind is missing here.
// Kinds absent from the window list in frame_backgrounds.cpp (label, tab, field, check and the
// like) are treated there as drawn inside a dialog.
const QStringList& contentKinds() {
    static const QStringList kinds = {
        QStringLiteral("label"),    QStringLiteral("tab"),     QStringLiteral("field"),
        QStringLiteral("combo"),    QStringLiteral("list"),    QStringLiteral("check"),
        QStringLiteral("radio"),    QStringLiteral("spin"),    QStringLiteral("button"),
        QStringLiteral("group"),    QStringLiteral("lines"),   QStringLiteral("palette"),
        QStringLiteral("preview"),  QStringLiteral("icon"),    QStringLiteral("arrow"),
        QStringLiteral("pane"),     QStringLiteral("link"),    QStringLiteral("cells"),
        QStringLiteral("comment"),  QStringLiteral("mark"),    QStringLiteral("text"),
        QStringLiteral("format"),   QStringLiteral("fold"),    QStringLiteral("bar"),
        QStringLiteral("patterns"), QStringLiteral("checks"),  QStringLiteral("rows"),
        QStringLiteral("columns"),  QStringLiteral("outline"), QStringLiteral("tabs"),
        QStringLiteral("break"),    QStringLiteral("chart"),   QStringLiteral("title"),
        QStringLiteral("widths"),   QStringLiteral("namebox"), QStringLiteral("toolbar"),
        QStringLiteral("select"),   QStringLiteral("ground")};
    return kinds;
}

// Scans the question's items in table order and keeps those listing `frame`, so a frame's items
// come back in the order their rows stand in the file. An id with no rows gives an empty list. The
// pointers point into this object's own vectors.
std::vector<const ContentItem*> FrameContents::on(int id, int frame) const {
    std::vector<const ContentItem*> items;
    const auto it = byQuestion.find(id);
    if (it == byQuestion.end())
        return items;
    for (const ContentItem& item : it->second)
        if (std::find(item.frames.begin(), item.frames.end(), frame) != item.frames.end())
            items.push_back(&item);
    return items;
}

namespace {

// "2", "2-6", "2,4", "2-4,7": numbers from `low` to `high`.
bool parseNumbers(const QString& text, int low, int high, std::vector<int>& numbers) {
    // Each comma-separated part must be a whole number or a "low-high" pair, with no spaces or
    // other text.
    static const QRegularExpression range(QStringLiteral("^(\\d+)(?:-(\\d+))?$"));
    for (const QString& part : text.split(QLatin1Char(','))) {
        const QRegularExpressionMatch m = range.match(part);
        if (!m.hasMatch())
            return false;
        const int first = m.captured(1).toInt();
        const int last = m.captured(2).isEmpty() ? first : m.captured(2).toInt();
        // A reversed pair ("6-2") or a bound outside [low, high] fails the whole text. With low 1
        // and high 30, "2-4,7" appends 2, 3, 4, 7. A repeated number is appended twice. Numbers
        // are appended to whatever `numbers` already holds, and parts read before a failure stay
        // in it.
        if (first < low || last < first || last > high)
            return false;
        for (int n = first; n <= last; ++n)
            numbers.push_back(n);
    }
    return !numbers.empty();
}

// "#ff99cc", or "p51" for row 5, column 1 of the colour lists the dialogs and toolbars show.
QColor parseColour(const QString& text) {
    // Only rows 1 to 5 and columns 1 to 8 match, so "p51" gives paletteColour(5, 1) and "p91"
    // falls through to the hex test.
    static const QRegularExpression grid(QStringLiteral("^p([1-5])([1-8])$"));
    if (const QRegularExpressionMatch m = grid.match(text); m.hasMatch())
        return paletteColour(m.captured(1).toInt(), m.captured(2).toInt());
    static const QRegularExpression hex(QStringLiteral("^#[0-9a-fA-F]{6}$"));
    // Anything else gives an invalid QColor, which callers check with isValid() to report the bad
    // setting.
    return hex.match(text).hasMatch() ? QColor(text) : QColor();
}

// A format row's settings, ";" between them: bold, plain, italic, underline, merge, across, wrap, size=14,
// colour=C, fill=C, pattern=C, border=outline|all|bottom[,width[,C]], align=left|centre|right,
// valign=top|centre|bottom, atleast=80, below=60. Returns what is wrong, or nothing.
QString parseCellFormat(const QString& text, CellFormat& format) {
    static const std::map<QString, Qt::Alignment> horizontal = {{QStringLiteral("left"), Qt::AlignLeft},
                                                                {QStringLiteral("centre"), Qt::AlignHCenter},
                                                                {QStringLiteral("right"), Qt::AlignRight}};
    static const std::map<QString, Qt::Alignment> vertical = {{QStringLiteral("top"), Qt::AlignTop},
                                                              {QStringLiteral("centre"), Qt::AlignVCenter},
                                                              {QStringLiteral("bottom"), Qt::AlignBottom}};
    // An empty cell is refused here, because splitting it would give one empty setting whose name
    // no branch knows.
    if (text.isEmpty())
        return QStringLiteral("a format row without settings");
    for (const QString& setting : text.split(QLatin1Char(';'))) {
        const QString name = setting.section(QLatin1Char('='), 0, 0);
        const QString value = setting.section(QLatin1Char('='), 1);
        const auto colour = [&](const QString& v, QColor& out) {
            out = parseColour(v);
            return out.isValid();
        };
        // A flag such as "bold" is valid only without "=": "bold=1" leaves ok false and is
        // reported. Branches that take a value overwrite ok with their own check.
        bool ok = value.isEmpty();
        if (name == QLatin1String("bold"))
            format.bold = true;
        else if (name == QLatin1String("italic"))
            format.italic = true;
        else if (name == QLatin1String("underline"))
            format.underline = true;
        else if (name == QLatin1String("merge"))
            format.merge = true;
        else if (name == QLatin1String("across"))
            format.across = true;
        else if (name == QLatin1String("wrap"))
            format.wrap = true;
        else if (name == QLatin1String("plain"))
            format.plain = true;
        else if (name == QLatin1String("size")) {
            // Sizes outside 8 to 18 are refused, as is a value toInt cannot read ("size=big").
            format.size = value.toInt(&ok);
            ok = ok && format.size >= 8 && format.size <= 18;
        } else if (name == QLatin1String("atleast") || name == QLatin1String("below")) {
            const double bound = value.toDouble(&ok);
            (name == QLatin1String("atleast") ? format.atLeast : format.below) = bound;
        } else if (name == QLatin1String("colour"))
            ok = colour(value, format.colour);
        else if (name == QLatin1String("fill"))
            ok = colour(value, format.fill);
        else if (name == QLatin1String("pattern"))
            ok = colour(value, format.pattern);
        else if (name == QLatin1String("align")) {
            ok = horizontal.count(value) > 0;
            // On an unknown value the alignment is cleared, but the error return below means the
            // format is not used anyway.
            format.align = ok ? horizontal.at(value) : Qt::Alignment();
        } else if (name == QLatin1String("valign")) {
            ok = vertical.count(value) > 0;
            format.valign = ok ? vertical.at(value) : Qt::Alignment();
        } else if (name == QLatin1String("border")) {
            const QStringList parts = value.split(QLatin1Char(','));
            // split always gives at least one part, so parts[0] exists even for "border=". The
            // colour is reset to black first so that a border without a third part is black.
            // "border=all,2,#ff0000" gives all sides, width 2, red.
            format.border = parts[0];
            format.borderColour = Qt::black;
            ok = QStringList({QStringLiteral("outline"), QStringLiteral("all"), QStringLiteral("bottom")})
                     .contains(parts[0]) &&
                 parts.size() <= 3;
            if (ok && parts.size() >= 2) {
                format.borderWidth = parts[1].toInt(&ok);
                // Widths outside 1 to 3 are refused. Without a second part the width keeps
                // whatever the format already held.
                ok = ok && format.borderWidth >= 1 && format.borderWidth <= 3;
            }
            if (ok && parts.size() == 3)
                ok = colour(parts[2], format.borderColour);
        } else {
            // Returns at the first unknown name; settings read before it remain in `format`, which
            // the caller then discards.
            return QStringLiteral("unknown format setting \"%1\"").arg(setting);
        }
        if (!ok)
            return QStringLiteral("format setting \"%1\"").arg(setting);
    }
    return QString();
}

} // namespace

FrameContents parseFrameContents(const QString& text, const QString& fileName) {
    FrameContents contents;
    static const QRegularExpression rectShape(QStringLiteral("^(\\d+),(\\d+),(\\d+),(\\d+)$"));
    static const QRegularExpression cellShape(QStringLiteral("^([A-K])([1-9]\\d?)$"));
    // One bad row empties everything read so far and records "file:line: reason", so callers see
    // either the whole table or none of it.
    const auto fail = [&](int line, const QString& why) {
        contents.byQuestion.clear();
        contents.error = QStringLiteral("%1:%2: %3").arg(fileName).arg(line).arg(why);
        return contents;
    };
    for (const TableRow& row : tableRows(text)) {
        const QStringList cells = row.text.split(QLatin1Char('\t'));
        // The five columns are question ids, frames, kind, place (range, cell or rectangle, by
        // kind) and text.
        if (cells.size() != 5)
            return fail(row.line, QStringLiteral("%1 columns where 5 are needed").arg(cells.size()));
        // Questions that share a sheet share its row: "1153-1175" or "1157,1160".
        std::vector<int> ids;
        if (!parseNumbers(cells[0], 1001, 1255, ids))
            return fail(row.line, QStringLiteral("question ids \"%1\"").arg(cells[0]));
        ContentItem item;
        item.line = row.line;
        item.everyFrame = cells[1] == QLatin1String("*");
        // "*" stands for frames 1 to 30 and also sets everyFrame.
        if (!parseNumbers(item.everyFrame ? QStringLiteral("1-30") : cells[1], 1, 30, item.frames))
            return fail(row.line, QStringLiteral("frames \"%1\"").arg(cells[1]));
        item.kind = cells[2];
        if (!contentKinds().contains(item.kind))
            return fail(row.line, QStringLiteral("unknown kind \"%1\"").arg(item.kind));
        if (item.kind == QLatin1String("format") || item.kind == QLatin1String("select")) {
            static const QRegularExpression rangeShape(
                QStringLiteral("^([A-K])([1-9]\\d?)(?::([A-K])([1-9]\\d?))?$"));
            const QRegularExpressionMatch m = rangeShape.match(cells[3]);
            if (!m.hasMatch())
                return fail(row.line, QStringLiteral("cell range \"%1\"").arg(cells[3]));
            // The column becomes a 0-based index and the row stays 1-based. "B3:D5" gives first
            // (1,3), last (3,5), and a QRect whose inclusive corners are those two cells, 3 by 3.
            const QPoint first(m.captured(1)[0].unicode() - u'A', m.captured(2).toInt());
            const QPoint last = m.captured(3).isEmpty()
                                    ? first
                                    : QPoint(m.captured(3)[0].unicode() - u'A', m.captured(4).toInt());
            // A range must run left-to-right and top-to-bottom and end by row 19; the pattern
            // itself allows rows up to 99.
            if (last.x() < first.x() || last.y() < first.y() || last.y() > 19)
                return fail(row.line, QStringLiteral("cell range \"%1\"").arg(cells[3]));
            item.cell = cells[3];
            item.range = QRect(first, last);
            if (item.kind == QLatin1String("format"))
                if (const QString why = parseCellFormat(cells[4], item.format); !why.isEmpty())
                    return fail(row.line, why);
        } else if (item.kind == QLatin1String("cells") || item.kind == QLatin1String("rows") ||
                   item.kind == QLatin1String("columns") || item.kind == QLatin1String("outline") ||
                   item.kind == QLatin1String("widths")) {
            // These kinds take one cell from A to K, kept only as its text in item.cell.
            const QRegularExpressionMatch m = cellShape.match(cells[3]);
            if (!m.hasMatch())
                return fail(row.line, QStringLiteral("cell \"%1\"").arg(cells[3]));
            item.cell = cells[3];
        } else {
            const QRegularExpressionMatch m = rectShape.match(cells[3]);
            if (!m.hasMatch())
                return fail(row.line, QStringLiteral("rectangle \"%1\"").arg(cells[3]));
            item.rect = QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                              m.captured(4).toInt());
            // The rectangle is x,y,width,height; a zero width or height, or any part outside the
            // frame, is refused, so "10,20,0,5" fails.
            if (item.rect.isEmpty() || !QRect(0, 0, 800, 600).contains(item.rect))
                return fail(row.line,
                            QStringLiteral("rectangle \"%1\" leaves the 800 x 600 frame").arg(cells[3]));
        }
        if (item.kind == QLatin1String("tabs")) {
            // "Sheet1;*成绩统计;+Sheet3=p26": "*" the active sheet, "+" one grouped with it, "=C" a colour;
            // "-" before these marks: scrolled out of the row.
            int active = 0;
            for (QString name : cells[4].split(QLatin1Char(';'))) {
                SheetTab tab;
                // The marks are stripped in order: "-" first, then "*" or "+", then "=C". So
                // "-*Sheet2=p26" is scrolled out, active, selected, coloured from palette row 2,
                // column 6, and named Sheet2.
                tab.scrolledOut = name.startsWith(QLatin1Char('-'));
                if (tab.scrolledOut)
                    name.remove(0, 1);
                tab.active = name.startsWith(QLatin1Char('*'));
                // An active tab always counts as selected too.
                tab.selected = tab.active || name.startsWith(QLatin1Char('+'));
                if (tab.selected)
                    name.remove(0, 1);
                if (const qsizetype eq = name.indexOf(QLatin1Char('=')); eq >= 0) {
                    tab.colour = parseColour(name.mid(eq + 1));
                    if (!tab.colour.isValid())
                        return fail(row.line, QStringLiteral("tab colour \"%1\"").arg(name.mid(eq + 1)));
                    name.truncate(eq);
                }
                if (name.isEmpty())
                    return fail(row.line, QStringLiteral("empty sheet name in \"%1\"").arg(cells[4]));
                tab.name = name;
                active += tab.active;
                item.tabs.push_back(tab);
            }
            // Exactly one tab per row must be active; none or two are refused.
            if (active != 1)
                return fail(row.line, QStringLiteral("%1 active sheets in \"%2\" where one is needed")
                                          .arg(active)
                                          .arg(cells[4]));
        }
        // A lone "-" means no text. A backslash followed by "n" becomes a line break. For tabs the
        // text is kept with its marks, as written.
        item.text = cells[4] == QLatin1String("-")
                        ? QString()
                        : QString(cells[4]).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        // Each id gets its own copy of the item, so questions sharing a row share no storage.
        for (const int id : ids)
            contents.byQuestion[id].push_back(item);
    }
    return contents;
}

const FrameContents& frameContents() {
    // The table is read and parsed once, on the first call, and the result lives for the rest of
    // the program.
    static const FrameContents contents = [] {
        const QString path = QStringLiteral(VELMORA_SAMPLECOURSE_SOURCE_DIR "/frame_contents.tsv");
        const SourceTable source = readSourceTable(path);
        // A file that cannot be read gives empty contents carrying the reader's error, just as a
        // parse error does.
        if (!source.error.isEmpty()) {
            FrameContents unread;
            unread.error = source.error;
            return unread;
        }
        return parseFrameContents(source.text, path);
    }();
    return contents;
}

} // namespace samplecourse
