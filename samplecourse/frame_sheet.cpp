// What the sample frames show on the worksheet: the question's table with the formats over it, headers and
// an outline bar of its own, comments, page breaks, marks, and the question's chart.
#include "samplecourse/frame_drawing.h"

#include "samplecourse/simuipictures.h"

#include <QFont>
#include <QRegularExpression>
#include <algorithm>

namespace samplecourse {
namespace {

// The question's table on the sheet: rows split by "|", cells by ";", from the item's top-left cell.
// Numbers stand right as the spreadsheet puts them; the first row is the table's head. The formats over
// a cell, later ones over earlier ones, set its font, colour and alignment; a merged or centred-across
// range shows its first value in its middle.
void drawCells(Sketch& p, const ContentItem& item, const std::vector<const ContentItem*>& formats) {
    const QStringList rows = item.text.split(QLatin1Char('|'));
    const int column0 = item.cell[0].unicode() - u'A';
    const int row0 = item.cell.mid(1).toInt();
    static const QRegularExpression number(QStringLiteral("^-?[￥$]?-?[\\d.,%]+$"));
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QStringList values = rows[r].split(QLatin1Char(';'));
        for (qsizetype c = 0; c < values.size(); ++c) {
            const QPoint at(column0 + int(c), row0 + int(r));
            QRect cell = cellRect(QChar(char16_t(u'A' + at.x())), at.y());
            if (cell.bottom() >= kGridBottom || cell.right() >= 800 || values[c].isEmpty())
                continue;
            // A value longer than its cell runs on over the cells to its right while they are empty.
            const bool runsOn = c + 1 >= values.size() || values[c + 1].isEmpty();
            bool wrap = false;
            QFont font = uiFont(12, r == 0 && rows.size() > 1);
            QColor colour(Qt::black);
            Qt::Alignment align = number.match(values[c]).hasMatch() ? Qt::AlignRight : Qt::AlignLeft;
            Qt::Alignment valign = Qt::AlignVCenter;
            bool hidden = false;
            for (const ContentItem* f : formats) {
                const CellFormat& format = f->format;
                if (!f->range.contains(at))
                    continue;
                if (format.atLeast || format.below) {
                    bool isNumber = false;
                    const double v = values[c].toDouble(&isNumber);
                    if (!isNumber || (format.atLeast && v < *format.atLeast) ||
                        (format.below && v >= *format.below))
                        continue;
                }
                font.setBold((font.bold() && !format.plain) || format.bold);
                font.setItalic(font.italic() || format.italic);
                font.setUnderline(font.underline() || format.underline);
                if (format.size)
                    font.setPixelSize(format.size);
                if (format.colour.isValid())
                    colour = format.colour;
                if (format.align)
                    align = format.align;
                if (format.valign)
                    valign = format.valign;
                wrap = wrap || format.wrap;
                if (format.merge || format.across) {
                    hidden = at != f->range.topLeft();
                    cell = rangeRect(f->range);
                    align = Qt::AlignHCenter;
                }
            }
            if (hidden)
                continue;
            p.setFont(font);
            p.setPen(colour);
            const int flags = wrap                               ? int(Qt::TextWordWrap)
                              : runsOn && align == Qt::AlignLeft ? int(Qt::TextDontClip)
                                                                 : 0;
            p.write(cell.adjusted(3, 1, -4, -1), valign | align | flags, values[c]);
        }
    }
}

// A small square button of the outline bar centred on `centre`: a minus, or a plus for a folded group.
void drawOutlineButton(Sketch& p, const QPoint& centre, int side, bool folded) {
    const QRect box(centre.x() - side / 2, centre.y() - side / 2, side, side);
    p.fillRect(box, Qt::white);
    p.setPen(QColor(0x60, 0x60, 0x60));
    p.drawRect(box.adjusted(0, 0, -1, -1));
    p.setPen(Qt::black);
    p.drawLine(box.left() + 2, centre.y(), box.right() - 2, centre.y());
    if (folded)
        p.drawLine(centre.x(), box.top() + 2, centre.x(), box.bottom() - 2);
}

// The rows of an outline item's text: each entry is a row's level (empty outside the outline), "+" after a
// summary row whose rows are folded away.
struct OutlineRow {
    int level = 0;
    bool folded = false;
};

std::vector<OutlineRow> outlineRows(const QString& text) {
    std::vector<OutlineRow> rows;
    for (const QString& entry : text.split(QLatin1Char(';'))) {
        OutlineRow row;
        row.folded = entry.endsWith(QLatin1Char('+'));
        row.level = (row.folded ? entry.chopped(1) : entry).toInt();
        rows.push_back(row);
    }
    return rows;
}

// The levels the bar shows a button for: every level of its rows, and at least the two of one group.
int outlineLevels(const std::vector<OutlineRow>& rows) {
    int deepest = 2;
    for (const OutlineRow& row : rows)
        deepest = std::max(deepest, row.level);
    return deepest;
}

// Each level's column of the bar, its buttons and brackets centred in it.
constexpr int kOutlinePitch = 16;

// The outline bar of a list with subtotals, left of the row numbers, from grid row `from`: the rows of
// `text` (see outlineRows). A group is a run of rows deeper than the row just below it; its bracket runs
// beside them in the column of the level it lies under, ending in that row's minus button. The level
// buttons stand above the bar, each over its column.
void drawOutline(Sketch& p, int from, const QString& text) {
    const std::vector<OutlineRow> rows = outlineRows(text);
    const int deepest = outlineLevels(rows);
    const int side = 11;
    const int width = outlineBarWidth(text);
    const auto columnX = [&](int level) { return 2 + kOutlinePitch * (level - 1) + kOutlinePitch / 2; };
    const auto rowY = [&](size_t k) { return kGridTop + kRowHeight * (from - 1 + int(k)); };
    p.save();
    p.setClipRect(QRect(0, 125, width, kGridBottom - 125));
    p.fillRect(QRect(0, 125, width, kGridBottom - 125), QColor(0xec, 0xe9, 0xd8));
    p.setPen(QColor(0x9a, 0x98, 0x8c));
    p.drawLine(width - 1, 125, width - 1, kGridBottom - 1);
    p.setFont(uiFont(10, true));
    for (int level = 1; level <= deepest; ++level) {
        const QRect button(columnX(level) - side / 2 - 1, 127, side + 2, 14);
        drawButtonFace(p, button, QString());
        p.setPen(Qt::black);
        p.setFont(uiFont(10, true));
        p.write(button, Qt::AlignCenter, QString::number(level));
    }
    for (size_t k = 0; k < rows.size(); ++k) {
        const OutlineRow& row = rows[k];
        if (row.level == 0 || rowY(k) >= kGridBottom)
            continue;
        if (row.folded) {
            drawOutlineButton(p, QPoint(columnX(row.level), rowY(k) + kRowHeight / 2), side, true);
            continue;
        }
        // The row ends every group of the levels between its own and the deeper row above it (groups
        // side by side at one level run on as one).
        for (int level = row.level; k > 0 && level < rows[k - 1].level; ++level) {
            size_t first = k;
            while (first > 0 && rows[first - 1].level > level)
                --first;
            const QPoint button(columnX(level), rowY(k) + kRowHeight / 2);
            p.setPen(QPen(Qt::black, 1));
            p.drawLine(button.x(), rowY(first) + 3, button.x(), button.y() - side / 2);
            p.drawLine(button.x(), rowY(first) + 3, button.x() + 3, rowY(first) + 3);
            drawOutlineButton(p, button, side, false);
        }
    }
    p.restore();
}

// Row numbers or column letters of the sheet's own, from the item's cell on.
void drawHeaderItem(Sketch& p, const ContentItem& item) {
    const bool columns = item.kind == QLatin1String("columns");
    const int column = item.cell[0].unicode() - u'A';
    const int row = item.cell.mid(1).toInt();
    if (columns)
        drawColumnHeaders(p, column, headerLabels(item.text, column, gridColumns(column), true));
    else
        drawRowHeaders(p, row, headerLabels(item.text, row, kGridRows - row + 1, false));
}

// A cell's comment: a pale yellow box with a dashed edge and its text.
void drawComment(Sketch& p, const QRect& r, const QString& text) {
    p.fillRect(r, QColor(0xff, 0xff, 0xe1));
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1, Qt::DashLine));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(Qt::black);
    p.write(r.adjusted(6, 4, -6, -4), Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap, text);
}

// A page break, dashed as the sheet shows an automatic one, or the thick blue line a preview of page
// breaks draws when the item has a text.
void drawPageBreak(Sketch& p, const QRect& r, const QString& text) {
    // Along the rectangle's longer side, through its middle.
    const bool across = r.width() >= r.height();
    const QLine line = across ? QLine(r.left(), r.center().y(), r.right(), r.center().y())
                              : QLine(r.center().x(), r.top(), r.center().x(), r.bottom());
    if (text.isEmpty()) {
        p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1, Qt::DashLine));
    } else {
        p.setPen(QPen(QColor(0x20, 0x40, 0xe0), 3));
    }
    p.drawLine(line);
}

// A point the pointer goes to: a ring with a dot, and its name beside it.
void drawMark(Sketch& p, const QRect& r, const QString& text) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xd0, 0x10, 0x10), 2));
    p.drawEllipse(QRect(r.left(), r.top(), r.height(), r.height()).adjusted(1, 1, -1, -1));
    p.setBrush(QColor(0xd0, 0x10, 0x10));
    p.drawEllipse(QRect(r.left(), r.top(), r.height(), r.height()).center(), 2, 2);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setFont(uiFont(12, true));
    p.write(r.adjusted(r.height() + 4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
}

// How a chart is drawn: as the question first shows it unless its steps changed it.
struct ChartStyle {
    bool lines = false;                       // lines through the values instead of bars
    bool stacked = false;                     // one bar across per category, its series stacked along it
    bool gridlines = true;                    // the value axis's gridlines
    bool categoryGrid = false;                // gridlines at the categories as well
    bool axes = true;                         // the axes with their labels
    bool border = true;                       // the chart area's border
    bool shadow = false;                      // a shadow under the chart area
    QColor area = Qt::white;                  // the chart area's fill
    bool byRows = false;                      // a series per student, the subjects along the axis
    QString legend = QStringLiteral("right"); // or "left", "none"
    QString title = QStringLiteral("成绩图表");
    QString categoryTitle, valueTitle;
    QStringList subjects = {QStringLiteral("语文"), QStringLiteral("数学"), QStringLiteral("英语")};
};

// A chart row's text: ";"-separated words ("line", "stacked", "nogrid", "xgrid", "noaxes", "noborder",
// "shadow", "rows", "nolegend", "legend=left", "title=...", "xtitle=...", "ytitle=...", "with=计算机",
// "without=语文", "fill=p53" or "fill=#ffff99" for the chart area's colour).
ChartStyle chartStyle(const QString& text) {
    ChartStyle style;
    for (const QString& word : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString key = word.section(QLatin1Char('='), 0, 0), value = word.section(QLatin1Char('='), 1);
        if (key == QLatin1String("line"))
            style.lines = true;
        else if (key == QLatin1String("stacked"))
            style.stacked = true;
        else if (key == QLatin1String("nogrid"))
            style.gridlines = false;
        else if (key == QLatin1String("xgrid"))
            style.categoryGrid = true;
        else if (key == QLatin1String("noaxes"))
            style.axes = false;
        else if (key == QLatin1String("noborder"))
            style.border = false;
        else if (key == QLatin1String("shadow"))
            style.shadow = true;
        else if (key == QLatin1String("rows"))
            style.byRows = true;
        else if (key == QLatin1String("nolegend"))
            style.legend = QStringLiteral("none");
        else if (key == QLatin1String("legend"))
            style.legend = value;
        else if (key == QLatin1String("title"))
            style.title = value;
        else if (key == QLatin1String("xtitle"))
            style.categoryTitle = value;
        else if (key == QLatin1String("ytitle"))
            style.valueTitle = value;
        else if (key == QLatin1String("with"))
            style.subjects << value;
        else if (key == QLatin1String("without"))
            style.subjects.removeAll(value);
        else if (key == QLatin1String("fill"))
            style.area = value.startsWith(QLatin1Char('p')) && value.size() == 3
                             ? paletteColour(value[1].digitValue(), value[2].digitValue())
                             : QColor(value);
    }
    return style;
}

// The question's chart: its title, axes, four students' scores as series of bars or lines, its legend.
void drawChart(Sketch& p, const QRect& box, const ChartStyle& style = ChartStyle()) {
    if (style.shadow)
        p.fillRect(box.translated(5, 5), QColor(0x80, 0x80, 0x80));
    p.fillRect(box, style.area);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setBrush(Qt::NoBrush);
    if (style.border)
        p.drawRect(box.adjusted(0, 0, -1, -1));
    p.setFont(uiFont(13, true));
    p.write(QRect(box.left(), box.top() + 4, box.width(), 18), Qt::AlignCenter, style.title);
    static const QStringList students = {QStringLiteral("张明"), QStringLiteral("李红"),
                                         QStringLiteral("王强"), QStringLiteral("赵丽")};
    static const QStringList allSubjects = {QStringLiteral("语文"), QStringLiteral("数学"),
                                            QStringLiteral("英语"), QStringLiteral("计算机")};
    static const int scores[4][4] = {{78, 88, 64, 95}, {92, 70, 85, 60}, {65, 81, 90, 74}, {80, 75, 77, 83}};
    static const QColor palette[] = {QColor(0x44, 0x66, 0xcc), QColor(0x99, 0x33, 0x55),
                                     QColor(0xee, 0xcc, 0x44), QColor(0x44, 0xaa, 0x88)};
    const QStringList& seriesNames = style.byRows ? students : style.subjects;
    const QStringList& categories = style.byRows ? style.subjects : students;
    const auto subject = [&](const QString& name) { return std::max(0, int(allSubjects.indexOf(name))); };
    const auto value = [&](int c, int s) {
        return style.byRows ? scores[subject(categories[c])][s] : scores[subject(seriesNames[s])][c];
    };
    const auto colourOf = [&](int s) { return palette[(style.byRows ? s : subject(seriesNames[s])) % 4]; };
    const int count = int(seriesNames.size());
    const int legendWidth = style.legend == QLatin1String("none") ? 0 : std::min(80, box.width() / 4);
    const bool legendLeft = style.legend == QLatin1String("left");
    const int left =
        box.left() + 34 + (style.valueTitle.isEmpty() ? 0 : 14) + (legendLeft ? legendWidth + 10 : 0);
    const int right = box.right() - (legendLeft || legendWidth == 0 ? 10 : legendWidth + 16);
    const QRect plot(left, box.top() + 28, right - left,
                     box.height() - 52 - (style.categoryTitle.isEmpty() ? 0 : 14));
    if (plot.width() < 40 || plot.height() < 30 || categories.isEmpty())
        return;
    p.fillRect(plot, QColor(0xf2, 0xf2, 0xf2));
    p.setFont(uiFont(10));
    if (style.stacked) {
        // The categories down the value axis, each bar as long as its series' sum (up to 400).
        const int row = plot.height() / int(categories.size());
        for (int k = 0; k <= 4; ++k) {
            const int x = plot.left() + plot.width() * k / 4;
            p.setPen(QColor(0xc0, 0xc0, 0xc0));
            if (style.gridlines)
                p.drawLine(x, plot.top(), x, plot.bottom());
            p.setPen(QColor(0x30, 0x30, 0x30));
            p.write(QRect(x - 20, plot.bottom() + 2, 40, 14), Qt::AlignCenter, QString::number(100 * k));
        }
        for (int c = 0; c < int(categories.size()); ++c) {
            int x = plot.left();
            for (int s = 0; s < int(seriesNames.size()); ++s) {
                const int w = plot.width() * value(c, s) / 400;
                p.fillRect(QRect(x, plot.top() + row * c + row / 4, w, row / 2), colourOf(s));
                x += w;
            }
            p.setPen(QColor(0x30, 0x30, 0x30));
            p.write(QRect(box.left() + 2, plot.top() + row * c, plot.left() - box.left() - 4, row),
                    Qt::AlignRight | Qt::AlignVCenter, categories[c]);
        }
        p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
        p.drawLine(plot.bottomLeft(), plot.bottomRight());
        p.drawLine(plot.bottomLeft(), plot.topLeft());
    }
    const int band = plot.width() / int(categories.size());
    for (int k = 0; !style.stacked && k <= 4; ++k) {
        const int y = plot.bottom() - plot.height() * k / 4;
        p.setPen(QColor(0xc0, 0xc0, 0xc0));
        if (style.gridlines)
            p.drawLine(plot.left(), y, plot.right(), y);
        p.setPen(QColor(0x30, 0x30, 0x30));
        if (style.axes)
            p.write(QRect(plot.left() - 32, y - 7, 28, 14), Qt::AlignRight | Qt::AlignVCenter,
                    QString::number(25 * k));
    }
    for (int c = 1; style.categoryGrid && c < int(categories.size()); ++c) {
        p.setPen(QColor(0xc0, 0xc0, 0xc0));
        p.drawLine(plot.left() + band * c, plot.top(), plot.left() + band * c, plot.bottom());
    }
    if (style.axes && !style.stacked) {
        p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
        p.drawLine(plot.bottomLeft(), plot.bottomRight());
        p.drawLine(plot.bottomLeft(), plot.topLeft());
    }
    const int bar = std::max(3, band / (count + 2));
    for (int s = 0; style.lines && s < count; ++s) {
        QPolygon through;
        for (int c = 0; c < int(categories.size()); ++c)
            through << QPoint(plot.left() + band * c + band / 2,
                              plot.bottom() - plot.height() * value(c, s) / 100);
        p.setPen(QPen(colourOf(s), 2));
        p.drawPolyline(through);
        p.setBrush(colourOf(s));
        for (const QPoint& point : through)
            p.drawRect(QRect(point - QPoint(2, 2), QSize(5, 5)));
        p.setBrush(Qt::NoBrush);
    }
    for (int c = 0; !style.stacked && c < int(categories.size()); ++c) {
        const int x0 = plot.left() + band * c + (band - count * bar) / 2;
        for (int s = 0; !style.lines && s < count; ++s) {
            const int h = plot.height() * value(c, s) / 100;
            p.fillRect(QRect(x0 + bar * s, plot.bottom() - h, bar, h), colourOf(s));
        }
        p.setPen(QColor(0x30, 0x30, 0x30));
        if (style.axes)
            p.write(QRect(plot.left() + band * c, plot.bottom() + 2, band, 14), Qt::AlignCenter,
                    categories[c]);
    }
    p.setFont(uiFont(11, true));
    p.setPen(QColor(0x20, 0x20, 0x20));
    if (!style.categoryTitle.isEmpty())
        p.write(QRect(plot.left(), plot.bottom() + 16, plot.width(), 14), Qt::AlignCenter,
                style.categoryTitle);
    if (!style.valueTitle.isEmpty())
        p.write(QRect(box.left() + 2, plot.top(), 14, plot.height()), Qt::AlignCenter | Qt::TextWrapAnywhere,
                style.valueTitle);
    if (legendWidth == 0)
        return;
    p.setFont(uiFont(10));
    const QRect legend(legendLeft ? box.left() + 6 : box.right() - legendWidth - 6,
                       box.center().y() - (6 + 17 * count) / 2, legendWidth, 6 + 17 * count);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawRect(legend);
    for (int s = 0; s < count; ++s) {
        const int y = legend.top() + 3 + 17 * s;
        p.fillRect(QRect(legend.left() + 6, y + 3, 9, 9), colourOf(s));
        p.write(QRect(legend.left() + 19, y, legendWidth - 20, 15), Qt::AlignVCenter | Qt::AlignLeft,
                seriesNames[s]);
    }
}

} // namespace

QRect cellsExtent(const ContentItem& item) {
    const QStringList rows = item.text.split(QLatin1Char('|'));
    qsizetype columns = 1;
    for (const QString& row : rows)
        columns = std::max(columns, row.split(QLatin1Char(';')).size());
    const QRect first = cellRect(item.cell[0], item.cell.mid(1).toInt());
    const int c = item.cell[0].unicode() - u'A';
    return QRect(first.topLeft(),
                 QSize(columnLeft(c + int(columns)) - columnLeft(c) + 1, kRowHeight * int(rows.size()) + 1));
}

QRect rangeRect(const QRect& range) {
    return cellRect(QChar(char16_t(u'A' + range.left())), range.top()) |
           cellRect(QChar(char16_t(u'A' + range.right())), range.bottom());
}

void drawFormatGrounds(Sketch& p, const std::vector<const ContentItem*>& formats) {
    for (const ContentItem* f : formats) {
        const QRect r = rangeRect(f->range).adjusted(1, 1, -1, -1) & QRect(0, 0, 800, kGridBottom);
        if (f->format.fill.isValid())
            p.fillRect(r, f->format.fill);
        else if (f->format.merge)
            p.fillRect(r, Qt::white);
        if (f->format.pattern.isValid())
            p.fillRect(r, QBrush(f->format.pattern, Qt::BDiagPattern));
    }
}

void drawFormatBorders(Sketch& p, const std::vector<const ContentItem*>& formats) {
    for (const ContentItem* f : formats) {
        if (f->format.border.isEmpty())
            continue;
        const QRect r = rangeRect(f->range);
        // Lines run on the grid lines; a wide line grows inwards, as the cells' own edges hold it.
        const int w = f->format.borderWidth;
        const auto line = [&](int x1, int y1, int x2, int y2) {
            p.fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), f->format.borderColour);
        };
        if (f->format.border == QLatin1String("bottom")) {
            line(r.left(), r.bottom() - w + 1, r.right(), r.bottom());
            continue;
        }
        line(r.left(), r.top(), r.right(), r.top() + w - 1);
        line(r.left(), r.bottom() - w + 1, r.right(), r.bottom());
        line(r.left(), r.top(), r.left() + w - 1, r.bottom());
        line(r.right() - w + 1, r.top(), r.right(), r.bottom());
        if (f->format.border == QLatin1String("all")) {
            for (int c = f->range.left() + 1; c <= f->range.right(); ++c)
                line(columnLeft(c), r.top(), columnLeft(c), r.bottom());
            for (int y = r.top() + kRowHeight; y < r.bottom() - 1; y += kRowHeight)
                line(r.left(), y, r.right(), y);
        }
    }
}

int outlineBarWidth(const QString& text) {
    return kOutlinePitch * outlineLevels(outlineRows(text)) + 3;
}

void drawSheetItem(Sketch& p, const ContentItem& item, const QString& text,
                   const std::vector<const ContentItem*>& formats) {
    const QRect& r = item.rect;
    const QString& kind = item.kind;
    if (kind == QLatin1String("rows") || kind == QLatin1String("columns"))
        drawHeaderItem(p, item);
    else if (kind == QLatin1String("outline"))
        drawOutline(p, item.cell.mid(1).toInt(), item.text);
    else if (kind == QLatin1String("cells"))
        drawCells(p, item, formats);
    else if (kind == QLatin1String("comment"))
        drawComment(p, r, text);
    else if (kind == QLatin1String("break"))
        drawPageBreak(p, r, text);
    else if (kind == QLatin1String("chart"))
        drawChart(p, r, chartStyle(text));
    else if (kind == QLatin1String("toolbar"))
        drawToolbarStrip(p, item.rect, text);
    else if (kind == QLatin1String("mark"))
        drawMark(p, r, text);
    else if (kind == QLatin1String("ground"))
        p.fillRect(r, QColor(0x80, 0x80, 0x80)); // the program's workspace with no workbook open in it
}

void drawQuestionChart(Sketch& p, const QRect& box, const std::vector<const ContentItem*>& items) {
    const bool ownChart = std::any_of(items.begin(), items.end(), [](const ContentItem* item) {
        return item->kind == QLatin1String("chart");
    });
    if (!ownChart)
        drawChart(p, box);
}

} // namespace samplecourse
