// The backgrounds of the sample questions' frames. Each frame's first label line names what it shows
// (the spreadsheet window, the desktop, a dialog by its name); the shapes a step acts on are drawn where
// the question takes its input, so a hint's "the cell B3" or "OK" has a picture to point at.
#include "samplecourse/frame_backgrounds.h"

#include "samplecourse/caption_table.h"
#include "samplecourse/frame_contents.h"
#include "samplecourse/generator.h"
#include "samplecourse/playtable.h"
#include "samplecourse/simuipictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <optional>

namespace samplecourse {
namespace {

// A painter that keeps every text it writes: what a frame says is then known without reading pixels.
class Sketch : public QPainter {
public:
    using QPainter::QPainter;
    void write(const QRect& r, int flags, const QString& text) {
        drawText(r, flags, text);
        if (!text.trimmed().isEmpty())
            texts << text;
    }
    QStringList texts;
};

const QSize kFrameSize(800, 600);
// The cell grid of the spreadsheet window, as the questions take their cells: column A from x 35,
// row 1 from y 144.
constexpr int kGridLeft = 35;
constexpr int kGridTop = 144;
constexpr int kColumnWidth = 72;
constexpr int kRowHeight = 19;
constexpr int kGridBottom = 500;

// The columns' left edges from A on, as the frame being drawn sets them: kColumnWidth apart unless a
// question's sheet has columns of its own widths, where its steps take them.
std::vector<int>& columnEdges() {
    static std::vector<int> edges;
    return edges;
}

// Sets the widths of the columns from A on ("60;90;..."); after the last given, and for an empty text,
// the columns are kColumnWidth wide.
void setColumnWidths(const QString& text) {
    std::vector<int>& edges = columnEdges();
    edges.assign(1, kGridLeft);
    const QStringList widths = text.isEmpty() ? QStringList() : text.split(QLatin1Char(';'));
    for (qsizetype k = 0; edges.back() < 800 + kColumnWidth; ++k)
        edges.push_back(edges.back() + (k < widths.size() ? std::max(8, widths[k].toInt()) : kColumnWidth));
}

// The left edge of column `c` (0 for A).
int columnLeft(int c) {
    if (columnEdges().empty())
        setColumnWidths(QString());
    const std::vector<int>& edges = columnEdges();
    return c < int(edges.size()) ? edges[size_t(c)]
                                 : edges.back() + kColumnWidth * (c - int(edges.size()) + 1);
}

// The frame above the task bar, where a dialog may stand.
const QRect kWindowArea(4, 30, 792, 536);

QRect parseRect(const QString& xywh) {
    const QStringList v = xywh.split(QLatin1Char(','));
    return v.size() == 4 ? QRect(v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt()) : QRect();
}

// The rectangles the outline groups mark, so that the step text can keep clear of them.
std::vector<QRect> targetRects(const QString& focus) {
    static const QRegularExpression group(QStringLiteral("<\\(\\d+,\\d+,\\d+\\),(\\d+),([-\\d,]+)>"));
    std::vector<QRect> rects;
    auto it = group.globalMatch(focus);
    while (it.hasNext()) {
        const QStringList c = it.next().captured(2).split(QLatin1Char(','));
        QPolygon points;
        for (int k = 0; k + 1 < c.size(); k += 2)
            points << QPoint(c[k].toInt(), c[k + 1].toInt());
        rects.push_back(points.boundingRect());
    }
    return rects;
}

// A window over the whole frame: its face, and its title bar with the title and a close box (x 787..798).
void drawWindowFrame(Sketch& p, const QString& title) {
    p.fillRect(QRect(0, 0, 800, 600), QColor(0xec, 0xe9, 0xd8));
    QLinearGradient bar(0, 0, 0, 27);
    bar.setColorAt(0, QColor(0x3a, 0x80, 0xf3));
    bar.setColorAt(1, QColor(0x00, 0x4e, 0xd4));
    p.fillRect(QRect(0, 0, 800, 27), bar);
    p.setFont(uiFont(13, true));
    p.setPen(Qt::white);
    p.write(QRect(8, 0, 600, 27), Qt::AlignVCenter | Qt::AlignLeft, title);
    p.fillRect(QRect(785, 3, 14, 19), QColor(0xe0, 0x4a, 0x2a));
    p.write(QRect(785, 3, 14, 19), Qt::AlignCenter, QStringLiteral("×"));
}

// The grid columns from `from` (0 for A) that the frame shows, the last one cut by its edge.
int gridColumns(int from) {
    int n = 0;
    while (columnLeft(from + n) < 800)
        ++n;
    return n;
}
constexpr int kGridRows = (kGridBottom - kGridTop + kRowHeight - 1) / kRowHeight;
const QColor kGridLine(0xd0, 0xd7, 0xe5);
const QColor kHeaderFace(0xe4, 0xe2, 0xd6);

// The labels of `count` row or column headers from those `text` gives (split by ";", an empty one
// joining its row to the one above): after the last given, numbers or letters go on one by one from it,
// or from `first` (a row number, or a column from 0 for A) when none is given.
QStringList headerLabels(const QString& text, int first, int count, bool letters) {
    QStringList labels = text.isEmpty() ? QStringList() : text.split(QLatin1Char(';'));
    int next = first;
    for (const QString& label : labels)
        if (!label.isEmpty())
            next = (letters ? label[0].unicode() - u'A' : label.toInt()) + 1;
    for (; labels.size() < count; ++next)
        labels << (letters ? QString(QChar(char16_t(u'A' + next))) : QString::number(next));
    return labels;
}

// The column letters over the grid from column `from` (0 for the first): one label per grid column. An
// empty label makes the column left of it one grid column wider, so the sheet's line between them goes.
void drawColumnHeaders(Sketch& p, int from, const QStringList& labels) {
    p.setFont(uiFont(11));
    for (int k = 0; k < labels.size(); ++k) {
        const int x = columnLeft(from + k);
        if (x >= 800)
            break;
        if (labels[k].isEmpty()) {
            for (int y = kGridTop; y < kGridBottom; y += kRowHeight)
                p.fillRect(QRect(x, y + 1, 1, std::min(kRowHeight, kGridBottom - y) - 1), Qt::white);
            continue;
        }
        int span = 1;
        while (k + span < labels.size() && labels[k + span].isEmpty())
            ++span;
        const QRect head(x, 125, columnLeft(from + k + span) - x, kGridTop - 125);
        p.fillRect(head, kHeaderFace);
        p.setPen(QColor(0x9a, 0x98, 0x8c));
        p.drawLine(x, 125, x, kGridTop - 1);
        p.setPen(QColor(0x10, 0x10, 0x10));
        p.write(head, Qt::AlignCenter, labels[k]);
    }
}

// The row numbers beside the grid from grid row `from` (1 for the top): one label per grid row. An empty
// label makes the row above it one grid row taller, so the sheet's line between them goes as well.
void drawRowHeaders(Sketch& p, int from, const QStringList& labels) {
    p.save();
    p.setClipRect(QRect(0, kGridTop, 800, kGridBottom - kGridTop));
    p.setFont(uiFont(11));
    for (int k = 0; k < labels.size(); ++k) {
        const int y = kGridTop + kRowHeight * (from - 1 + k);
        if (y >= kGridBottom)
            break;
        if (labels[k].isEmpty()) {
            for (int c = 0; columnLeft(c) < 800; ++c)
                p.fillRect(QRect(columnLeft(c) + 1, y, columnLeft(c + 1) - columnLeft(c) - 1, 1), Qt::white);
            continue;
        }
        int span = 1;
        while (k + span < labels.size() && labels[k + span].isEmpty())
            ++span;
        const QRect head(0, y, kGridLeft, kRowHeight * span);
        p.fillRect(head.adjusted(0, 1, 0, 0), kHeaderFace);
        p.setPen(QColor(0x9a, 0x98, 0x8c));
        p.drawLine(0, y, kGridLeft - 1, y);
        p.setPen(QColor(0x10, 0x10, 0x10));
        p.write(head, Qt::AlignCenter, labels[k]);
    }
    p.restore();
}

// Worksheet window: title bar, menu and toolbar strips, name box and formula bar, the cell grid with its
// column letters and row numbers, sheet tabs, status bar and the task bar. The components a frame builds
// lie over these strips at the same places.
void drawWorksheetWindow(Sketch& p, const QString& nameBox, const std::vector<SheetTab>& tabs,
                         const QString& book, QPoint tabsAt = QPoint(69, 502)) {
    drawWindowFrame(
        p, QStringLiteral("Orvane 2005 - %1").arg(book.isEmpty() ? QStringLiteral("成绩表.xls") : book));
    // Menu bar titles, as the menu bar draws them where a step builds one.
    p.setFont(uiFont(12));
    p.setPen(QColor(0x10, 0x10, 0x10));
    for (int k = 0, x = 25; k < 10; x += kMenuTitleWidths[k] + 1, ++k) {
        const Caption* title = captionTable().find(QStringLiteral("%1").arg(k + 1, 2, 10, QLatin1Char('0')));
        p.write(QRect(x, 27, kMenuTitleWidths[k], 19), Qt::AlignCenter, title ? title->caption : QString());
    }
    // Toolbar strips.
    p.setPen(QColor(0xb0, 0xac, 0x9c));
    p.drawLine(0, 48, 800, 48);
    p.drawLine(0, 73, 800, 73);
    p.drawLine(0, 97, 800, 97);
    // Name box (5, 104)-(111, 119) and formula bar.
    p.fillRect(QRect(5, 104, 107, 16), Qt::white);
    p.fillRect(QRect(140, 104, 655, 16), Qt::white);
    p.setPen(QColor(0x7f, 0x9d, 0xb9));
    p.drawRect(QRect(5, 104, 106, 15));
    p.drawRect(QRect(140, 104, 654, 15));
    p.setPen(QColor(0x10, 0x10, 0x10));
    p.write(QRect(116, 104, 22, 16), Qt::AlignCenter, QStringLiteral("fx"));
    p.setFont(uiFont(12));
    p.write(QRect(9, 104, 100, 16), Qt::AlignVCenter | Qt::AlignLeft, nameBox);
    // Cell grid: column letters over columns kColumnWidth wide from kGridLeft, row numbers beside rows
    // kRowHeight high from kGridTop, down to the sheet tabs; where the questions take their cells.
    p.fillRect(QRect(kGridLeft, kGridTop, 800 - kGridLeft, kGridBottom - kGridTop), Qt::white);
    p.fillRect(QRect(0, 125, 800, kGridTop - 125), QColor(0xe4, 0xe2, 0xd6));
    p.fillRect(QRect(0, 125, kGridLeft, kGridBottom - 125), QColor(0xe4, 0xe2, 0xd6));
    p.setPen(kGridLine);
    for (int c = 0; columnLeft(c) < 800; ++c)
        p.drawLine(columnLeft(c), kGridTop, columnLeft(c), kGridBottom - 1);
    for (int r = 0; kGridTop + kRowHeight * r < kGridBottom; ++r)
        p.drawLine(kGridLeft, kGridTop + kRowHeight * r, 799, kGridTop + kRowHeight * r);
    drawColumnHeaders(p, 0, headerLabels(QString(), 0, gridColumns(0), true));
    drawRowHeaders(p, 1, headerLabels(QString(), 1, kGridRows, false));
    // Sheet tabs (y 502..520 from x 69), status bar and task bar with the program's button (x 190..350).
    p.fillRect(QRect(0, 500, 800, 22), QColor(0xec, 0xe9, 0xd8));
    static const std::vector<SheetTab> plain = {{QStringLiteral("Sheet1"), true, true, {}},
                                                {QStringLiteral("Sheet2"), false, false, {}},
                                                {QStringLiteral("Sheet3"), false, false, {}}};
    const std::vector<SheetTab>& sheets = tabs.empty() ? plain : tabs;
    // A tab is 56 pixels wide, sharing its edge with the next, unless its name needs more; the active one
    // is white and lies over its neighbours.
    p.setFont(uiFont(12));
    std::vector<QRect> places;
    std::vector<size_t> order;
    for (int x = tabsAt.x(); const SheetTab& tab : sheets) {
        const int width = std::max(56, p.fontMetrics().horizontalAdvance(tab.name) + 20);
        places.emplace_back(x, tabsAt.y(), width, 17);
        x += width - 1;
    }
    for (const bool active : {false, true})
        for (size_t k = 0; k < sheets.size(); ++k)
            if (sheets[k].active == active)
                order.push_back(k);
    for (const size_t k : order) {
        const SheetTab& tab = sheets[k];
        const QRect& r = places[k];
        // A coloured tab shows its colour while not selected, a line of it under the name while selected.
        QColor ground = tab.selected ? QColor(Qt::white) : QColor(0xd8, 0xd4, 0xc4);
        if (tab.colour.isValid() && !tab.selected)
            ground = tab.colour;
        p.setBrush(ground);
        p.setPen(QColor(0x60, 0x60, 0x60));
        p.drawPolygon(
            QPolygon({r.topLeft(), QPoint(r.right() + 1, r.top()), QPoint(r.right() - 5, r.bottom() + 1),
                      QPoint(r.left() + 6, r.bottom() + 1)}));
        if (tab.colour.isValid() && tab.selected)
            p.fillRect(QRect(r.left() + 8, r.bottom() - 2, r.width() - 15, 3), tab.colour);
        p.setPen(QColor(0x10, 0x10, 0x10));
        p.write(r, Qt::AlignCenter, tab.name);
    }
    p.setFont(uiFont(12));
    p.setBrush(Qt::NoBrush);
    // The status bar right above the task bar, where the questions take its right click.
    p.setPen(QColor(0xb0, 0xac, 0x9c));
    p.drawLine(0, 547, 799, 547);
    p.setPen(QColor(0x10, 0x10, 0x10));
    p.write(QRect(6, 549, 200, 20), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("就绪"));
    p.fillRect(QRect(0, 570, 800, 30), QColor(0x24, 0x5e, 0xdc));
    p.fillRect(QRect(0, 570, 100, 30), QColor(0x3c, 0x8d, 0x2e));
    p.fillRect(QRect(190, 573, 160, 24), QColor(0x1e, 0x4c, 0xb8));
    p.setPen(Qt::white);
    p.setFont(uiFont(14, true));
    p.write(QRect(0, 570, 100, 30), Qt::AlignCenter, QStringLiteral("开始"));
    p.setFont(uiFont(12));
    p.write(QRect(196, 573, 150, 24), Qt::AlignVCenter | Qt::AlignLeft,
            QStringLiteral("Orvane 2005 - 成绩表"));
}

// Where a step note may stand beside a dialog `box`, in the window's margins around it (its shadow kept
// clear): below or above it as wide as the usual notes, left or right of it as wide as the margin. A note
// needs `height(width)` pixels for its text at a width.
std::vector<QRect> placesBeside(const QRect& box, const std::function<int(int)>& height) {
    // Below the menu bar and above the task bar.
    const int top = 49, bottom = 567, left = 4, right = 796;
    const int gap = 8;
    std::vector<QRect> places;
    const int below = box.bottom() + gap;
    const int above = box.top() - gap;
    for (const int x : {40, 420}) {
        const int h = std::max(45, height(350));
        if (bottom - below + 1 >= h)
            places.emplace_back(x, below, 350, h);
        if (above - top + 1 >= h)
            places.emplace_back(x, above - h + 1, 350, h);
    }
    const int besideRight = box.right() + gap;
    const int besideLeft = box.left() - gap;
    for (const auto& [x, width] :
         {std::pair(besideRight, right - besideRight + 1), std::pair(left, besideLeft - left + 1)}) {
        if (width < 150)
            continue;
        const int w = std::min(width, 350);
        const int h = std::max(45, height(w));
        for (const int y : {150, 290, 430})
            if (y + h - 1 <= bottom)
                places.emplace_back(x, y, w, h);
    }
    return places;
}

// The step text: a note where the hint window does not lie, with room for its text, beside the frame's
// dialog rather than on it, and over as little of the targets as may be. With `apart`, the note is drawn
// into that picture of its own size instead of onto the frame (its texts still count as the frame's).
QRect drawStepNote(Sketch& p, const QString& text, const QRect& hint, const QRect& dialog,
                   const std::vector<QRect>& targets, QImage* apart = nullptr) {
    const QFont font = uiFont(13);
    const QFontMetrics metrics(font);
    const auto height = [&](int width) {
        return metrics.boundingRect(QRect(0, 0, width - 16, 1000), Qt::TextWordWrap, text).height() + 8;
    };
    std::vector<QRect> places = {QRect(40, 150, 350, 56),  QRect(420, 150, 350, 56), QRect(40, 430, 350, 56),
                                 QRect(420, 430, 350, 56), QRect(40, 290, 350, 56),  QRect(420, 290, 350, 56),
                                 QRect(240, 523, 540, 45), QRect(490, 523, 300, 45)};
    if (!dialog.isNull()) {
        const std::vector<QRect> beside = placesBeside(dialog.adjusted(0, 0, 4, 4), height);
        places.insert(places.end(), beside.begin(), beside.end());
    }
    const auto area = [](const QRect& r) { return qint64(r.width()) * r.height(); };
    QRect note = places[0];
    qint64 best = -1;
    for (const QRect& place : places) {
        // A hint window over the note hides it, a text cut off is unread, a note on the dialog hides what
        // the step names there.
        qint64 cost = area(place.intersected(hint)) * 1000;
        if (height(place.width()) > place.height())
            cost += area(place) * 1000;
        if (!dialog.isNull())
            cost += area(place.intersected(dialog.adjusted(-4, -4, 8, 8))) * 50;
        for (const QRect& t : targets)
            cost += area(place.intersected(t.adjusted(-4, -4, 4, 4)));
        if (best < 0 || cost < best) {
            best = cost;
            note = place;
        }
    }
    std::optional<Sketch> own;
    if (apart) {
        *apart = QImage(note.size(), QImage::Format_RGB32);
        own.emplace(apart);
        own->translate(-note.topLeft());
    }
    Sketch& s = own ? *own : p;
    s.fillRect(note, QColor(0xff, 0xfb, 0xd6));
    s.setPen(QColor(0xb0, 0x98, 0x40));
    s.drawRect(note.adjusted(0, 0, -1, -1));
    s.setPen(QColor(0x20, 0x20, 0x20));
    s.setFont(font);
    s.write(note.adjusted(8, 4, -8, -4), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, text);
    if (own)
        p.texts << own->texts;
    return note;
}

// A small tag naming a shape, at its top-left corner.
void drawTag(Sketch& p, const QRect& shape, const QString& text) {
    p.setFont(uiFont(11, true));
    const int width = p.fontMetrics().horizontalAdvance(text) + 8;
    const QRect tag(shape.left(), std::max(0, shape.top() - 15), width, 15);
    p.fillRect(tag, QColor(0x1f, 0x3f, 0x8f));
    p.setPen(Qt::white);
    p.write(tag, Qt::AlignCenter, text);
}

// The cells a text names: selected as the spreadsheet shows them, each tagged with its reference.
void drawCellReferences(Sketch& p, const std::vector<std::pair<QString, QRect>>& refs) {
    for (const auto& [name, cells] : refs) {
        if (name.contains(QLatin1Char(':')))
            p.fillRect(cells.adjusted(1, 1, 0, 0), QColor(0x4a, 0x7e, 0xd8, 70));
        p.setPen(QPen(QColor(0x10, 0x10, 0x10), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(cells.adjusted(1, 1, -1, -1));
        drawTag(p, cells, name);
    }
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
    bool byRows = false;                      // a series per student, the subjects along the axis
    QString legend = QStringLiteral("right"); // or "left", "none"
    QString title = QStringLiteral("成绩图表");
    QString categoryTitle, valueTitle;
    QStringList subjects = {QStringLiteral("语文"), QStringLiteral("数学"), QStringLiteral("英语")};
};

// A chart row's text: ";"-separated words ("line", "stacked", "nogrid", "xgrid", "noaxes", "noborder",
// "shadow", "rows", "nolegend", "legend=left", "title=...", "xtitle=...", "ytitle=...", "with=计算机",
// "without=语文").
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
    }
    return style;
}

// The question's chart: its title, axes, four students' scores as series of bars or lines, its legend.
void drawChart(Sketch& p, const QRect& box, const ChartStyle& style = ChartStyle()) {
    if (style.shadow)
        p.fillRect(box.translated(5, 5), QColor(0x80, 0x80, 0x80));
    p.fillRect(box, Qt::white);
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

// The desktop: its background, the program's icon where the questions select it, and the task bar
// with the start button.
void drawDesktop(Sketch& p) {
    QLinearGradient sky(0, 0, 0, 570);
    sky.setColorAt(0, QColor(0x4a, 0x7c, 0xc8));
    sky.setColorAt(1, QColor(0x6c, 0xa0, 0x58));
    p.fillRect(QRect(0, 0, 800, 570), sky);
    p.setFont(uiFont(12));
    const auto icon = [&](int top, const QString& name, QColor colour) {
        p.fillRect(QRect(23, top + 2, 32, 30), colour);
        p.setPen(Qt::white);
        p.drawRect(QRect(23, top + 2, 31, 29));
        p.write(QRect(0, top + 34, 78, 14), Qt::AlignCenter, name);
    };
    icon(20, QStringLiteral("我的电脑"), QColor(0x30, 0x60, 0xa0));
    icon(90, QStringLiteral("回收站"), QColor(0x70, 0x80, 0x90));
    // The program's icon fills (15, 409)-(63, 454), where the questions take it.
    p.fillRect(QRect(23, 410, 32, 26), QColor(0x1f, 0x8a, 0x3c));
    p.setPen(Qt::white);
    p.setFont(uiFont(14, true));
    p.write(QRect(23, 410, 32, 26), Qt::AlignCenter, QStringLiteral("O"));
    p.setFont(uiFont(11));
    p.write(QRect(0, 438, 78, 16), Qt::AlignCenter, QStringLiteral("Orvane 2005"));
    p.fillRect(QRect(0, 570, 800, 30), QColor(0x24, 0x5e, 0xdc));
    p.fillRect(QRect(0, 570, 100, 30), QColor(0x3c, 0x8d, 0x2e));
    p.setFont(uiFont(14, true));
    p.write(QRect(0, 570, 100, 30), Qt::AlignCenter, QStringLiteral("开始"));
    p.setFont(uiFont(12));
    p.write(QRect(720, 570, 76, 30), Qt::AlignCenter, QStringLiteral("10:08"));
}

// A button face with its caption, in two lines when it is wider than the face and the face is tall enough.
void drawButtonFace(Sketch& p, const QRect& r, const QString& caption) {
    p.fillRect(r, QColor(0xf4, 0xf3, 0xee));
    p.setPen(QColor(0x00, 0x3c, 0x74));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    p.setPen(Qt::black);
    p.setFont(uiFont(12));
    const QRect room = r.adjusted(2, 0, -2, 0);
    if (p.fontMetrics().horizontalAdvance(caption) > room.width() &&
        r.height() >= 2 * p.fontMetrics().height() + 4) {
        // Two lines of even length read better than a last word left alone.
        const qsizetype half = (caption.size() + 1) / 2;
        p.drawText(room, Qt::AlignCenter, caption.left(half) + QLatin1Char('\n') + caption.mid(half));
        p.texts << caption;
        return;
    }
    p.write(room, Qt::AlignCenter, caption);
}

// A dialog's shadow, face, border and title bar (of `titleHeight`), the pen left white for the title's
// text; returns the title bar.
QRect drawDialogShell(Sketch& p, const QRect& box, int shadow, int titleHeight) {
    p.fillRect(box.translated(shadow, shadow), QColor(0, 0, 0, 60));
    p.fillRect(box, QColor(0xec, 0xe9, 0xd8));
    p.setPen(QColor(0x00, 0x3c, 0xa0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box.adjusted(0, 0, -1, -1));
    const QRect title(box.left(), box.top(), box.width(), titleHeight);
    QLinearGradient bar(0, title.top(), 0, title.bottom());
    bar.setColorAt(0, QColor(0x3a, 0x80, 0xf3));
    bar.setColorAt(1, QColor(0x00, 0x4e, 0xd4));
    p.fillRect(title, bar);
    p.setPen(Qt::white);
    return title;
}

// A window of its own over the whole frame (the help window, the print preview): its title bar and a
// pale body.
void drawToolWindow(Sketch& p, const QString& title) {
    drawWindowFrame(p, title);
    p.fillRect(QRect(4, 30, 792, 534), QColor(0xf8, 0xf8, 0xf8));
    p.setPen(QColor(0xb0, 0xac, 0x9c));
    p.drawRect(QRect(4, 30, 791, 533));
}

// What a frame shows, by the first line of its label.
enum class View { Worksheet, Desktop, Dialog, Other };

View viewOf(const QString& first) {
    if (first.startsWith(QStringLiteral("Windows XP 桌面")))
        return View::Desktop;
    if (first.contains(QStringLiteral("帮助")) || first.contains(QStringLiteral("演示")) ||
        first.contains(QStringLiteral("打印预览")))
        return View::Other;
    // A task pane stands in the program's window.
    if (first.contains(QStringLiteral("任务窗格")))
        return View::Worksheet;
    if (first.contains(QStringLiteral("对话框")) || first.contains(QStringLiteral("选项卡")) ||
        first.contains(QStringLiteral("向导")) || first.startsWith(QStringLiteral("“")))
        return View::Dialog;
    return View::Worksheet;
}

// The title and open tab of a dialog frame; a frame that shows only a tab keeps the dialog it lies in.
struct DialogName {
    QString title;
    QString tab;
};

DialogName dialogName(const QString& first, const QString& previousTitle) {
    QString plain = first;
    plain.remove(QRegularExpression(QStringLiteral("（[^）]*）")));
    const QStringList names = quotedNames(plain);
    const bool tabOnly =
        plain.contains(QStringLiteral("选项卡")) && !plain.contains(QStringLiteral("对话框"));
    if (tabOnly) {
        const QString tab = names.value(0);
        return {previousTitle.isEmpty() ? tab : previousTitle, tab};
    }
    if (plain.contains(QStringLiteral("选项卡")) && names.size() >= 2)
        return {names[0], names[1]};
    return {names.isEmpty() ? plain.remove(QStringLiteral("对话框")).trimmed() : names[0], QString()};
}

// Where a frame that confirms shows its Cancel button: beside its lowest image button (its OK).
std::optional<QRect> cancelSlot(const FrameInputs& in, const SampleFrame& f) {
    if (in.buttons.empty() || !f.hintLines.join(QString()).contains(QStringLiteral("“确定”")))
        return std::nullopt;
    const QRect ok =
        *std::max_element(in.buttons.begin(), in.buttons.end(), [](const QRect& a, const QRect& b) {
            return std::pair(a.top(), a.left()) < std::pair(b.top(), b.left());
        });
    const QRect cancel = ok.translated(ok.width() + 8, 0);
    for (const QRect& r : in.areas)
        if (r.intersects(cancel))
            return std::nullopt;
    for (const QRect& r : in.buttons)
        if (r.intersects(cancel))
            return std::nullopt;
    for (const QPoint& c : in.controls)
        if (cancel.adjusted(-12, -10, 12, 10).contains(c))
            return std::nullopt;
    return cancel;
}

// Everything a frame's input and targets touch.
QRect inputBounds(const FrameInputs& in, const std::vector<QRect>& targets) {
    QRect bounds;
    for (const QRect& r : in.areas)
        bounds |= r;
    for (const QRect& r : in.buttons)
        bounds |= r;
    for (const QPoint& c : in.controls)
        bounds |= QRect(c - QPoint(12, 10), QSize(24, 20));
    for (const QRect& t : targets)
        bounds |= t;
    return bounds;
}

// A dialog around `bounds`, with room for its title bar, at least a usual dialog's size, on screen.
QRect dialogBox(const QRect& bounds) {
    QRect box = bounds.isNull() ? QRect(220, 150, 360, 260) : bounds.adjusted(-18, -40, 18, 16);
    const int growX = std::max(0, 360 - box.width());
    const int growY = std::max(0, 260 - box.height());
    box.adjust(-growX / 2, -growY / 2, growX - growX / 2, growY - growY / 2);
    if (box.width() > kWindowArea.width())
        box.setWidth(kWindowArea.width());
    if (box.height() > kWindowArea.height())
        box.setHeight(kWindowArea.height());
    box.moveLeft(std::clamp(box.left(), kWindowArea.left(), kWindowArea.right() - box.width() + 1));
    box.moveTop(std::clamp(box.top(), kWindowArea.top(), kWindowArea.bottom() - box.height() + 1));
    return box;
}

// A click area's caption: the one name a frame's hints or step quote for it, or "确定" for a
// button-sized area when the frame confirms.
QString areaCaption(const QRect& area, const FrameInputs& in, const SampleFrame& f) {
    QString hints;
    for (const QString& line : f.hintLines)
        hints += line;
    const bool buttonSized =
        area.width() >= 60 && area.width() <= 100 && area.height() >= 18 && area.height() <= 28;
    if (buttonSized && hints.contains(QStringLiteral("“确定”")) && in.buttons.empty())
        return QStringLiteral("确定");
    if (in.areas.size() != 1)
        return QString();
    const QStringList names = quotedNames(f.label.section(QLatin1Char('\n'), 1));
    return names.size() == 1 && names[0].size() <= 8 ? names[0] : QString();
}

// A dialog frame: its box, title bar, tab and the faces of the buttons it takes clicks on. `own` are the
// things the question's table draws inside; where they lie, the plain faces give way to them.
void drawDialog(Sketch& p, const QRect& box, const DialogName& name, const FrameInputs& in,
                const SampleFrame& f, const std::vector<const ContentItem*>& own) {
    const bool ownTabs = std::any_of(
        own.begin(), own.end(), [](const ContentItem* item) { return item->kind == QLatin1String("tab"); });
    const QRect title = drawDialogShell(p, box, 4, 24);
    p.setFont(uiFont(13, true));
    p.write(title.adjusted(8, 0, -30, 0), Qt::AlignVCenter | Qt::AlignLeft, name.title);
    const QRect close(title.right() - 21, title.top() + 3, 18, 18);
    p.fillRect(close, QColor(0xe0, 0x4a, 0x2a));
    p.write(close, Qt::AlignCenter, QStringLiteral("×"));
    if (!name.tab.isEmpty() && !ownTabs) {
        p.setFont(uiFont(12));
        const QRect tab(box.left() + 10, title.bottom() + 5, p.fontMetrics().horizontalAdvance(name.tab) + 20,
                        20);
        p.fillRect(tab, QColor(0xfc, 0xfc, 0xfe));
        p.setPen(QColor(0x91, 0x9b, 0x9c));
        p.drawRect(tab.adjusted(0, 0, -1, 0));
        p.drawLine(box.left() + 8, tab.bottom() + 1, box.right() - 8, tab.bottom() + 1);
        p.setPen(Qt::black);
        p.write(tab, Qt::AlignCenter, name.tab);
    }
    for (const QRect& area : in.areas) {
        if (!box.contains(area) || area.width() > 220 || area.height() > 60)
            continue;
        if (std::any_of(own.begin(), own.end(),
                        [&](const ContentItem* item) { return item->rect.intersects(area); }))
            continue;
        const QString caption = areaCaption(area, in, f);
        if (!caption.isEmpty() || (area.width() >= 30 && area.height() >= 14))
            drawButtonFace(p, area, caption);
    }
    const std::optional<QRect> cancel = cancelSlot(in, f);
    if (cancel && box.adjusted(4, 4, -4, -4).contains(*cancel)) {
        // The question's own OK button stands over this face.
        drawButtonFace(p, cancel->translated(-cancel->width() - 8, 0), QStringLiteral("确定"));
        drawButtonFace(p, *cancel, QStringLiteral("取消"));
    }
}

// A cell's rectangle in the drawn grid, from its column letter and row number.
QRect cellRect(QChar column, int row) {
    const int c = column.toUpper().unicode() - u'A';
    return QRect(columnLeft(c), kGridTop + kRowHeight * (row - 1), columnLeft(c + 1) - columnLeft(c) + 1,
                 kRowHeight + 1);
}

// A sunken white box, as edit fields and lists show.
void drawField(Sketch& p, const QRect& r) {
    p.fillRect(r, Qt::white);
    p.setPen(QColor(0x7f, 0x9d, 0xb9));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

// A small arrow button at the right end of `r`, pointing down (a drop-down) or both ways (a spin).
void drawArrowButton(Sketch& p, const QRect& r, bool spin) {
    p.fillRect(r, QColor(0xc1, 0xd3, 0xfb));
    p.setPen(QColor(0x7f, 0x9d, 0xb9));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x4d, 0x61, 0x85));
    const int cx = r.center().x();
    if (spin) {
        const int mid = r.center().y();
        p.drawPolygon(QPolygon({QPoint(cx - 3, mid - 2), QPoint(cx + 3, mid - 2), QPoint(cx, mid - 5)}));
        p.drawPolygon(QPolygon({QPoint(cx - 3, mid + 2), QPoint(cx + 3, mid + 2), QPoint(cx, mid + 5)}));
    } else {
        const int cy = r.center().y();
        p.drawPolygon(QPolygon({QPoint(cx - 4, cy - 2), QPoint(cx + 4, cy - 2), QPoint(cx, cy + 2)}));
    }
    p.setBrush(Qt::NoBrush);
}

// The styles of a border's line list, top to bottom in its left column, then its right column.
struct LineStyle {
    Qt::PenStyle pen;
    int width;
    bool twin;
};
constexpr LineStyle kLineStyles[] = {
    {Qt::NoPen, 0, false},          {Qt::DotLine, 1, false},     {Qt::DashDotDotLine, 1, false},
    {Qt::DashDotLine, 1, false},    {Qt::DashLine, 1, false},    {Qt::SolidLine, 1, false},
    {Qt::DashDotDotLine, 2, false}, {Qt::DashDotLine, 2, false}, {Qt::DashLine, 2, false},
    {Qt::SolidLine, 2, false},      {Qt::DashDotLine, 3, false}, {Qt::DashLine, 3, false},
    {Qt::SolidLine, 1, true},       {Qt::SolidLine, 3, false}};

// The line-style list of a border tab: two columns of rows 11 pixels high from 2 below the top.
void drawLineStyles(Sketch& p, const QRect& r) {
    drawField(p, r);
    const int rows = (r.height() - 4) / 11;
    const int half = r.width() / 2;
    for (int k = 0; k < 2 * rows && k < int(std::size(kLineStyles)); ++k) {
        const LineStyle& s = kLineStyles[k];
        const QRect row(r.left() + (k / rows) * half + 4, r.top() + 2 + 11 * (k % rows), half - 8, 11);
        if (s.pen == Qt::NoPen) {
            p.setFont(uiFont(11));
            p.setPen(Qt::black);
            p.write(row, Qt::AlignCenter, QStringLiteral("无"));
            continue;
        }
        QPen pen(Qt::black, s.width, s.pen, Qt::FlatCap);
        p.setPen(pen);
        const int y = row.center().y();
        if (s.twin) {
            p.drawLine(row.left(), y - 2, row.right(), y - 2);
            p.drawLine(row.left(), y + 1, row.right(), y + 1);
        } else {
            p.drawLine(row.left(), y, row.right(), y);
        }
    }
    p.setPen(Qt::black);
}

// An open colour list: eight columns of five rows of colour cells filling `r`.
void drawPalette(Sketch& p, const QRect& r) {
    p.fillRect(r, Qt::white);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    const int w = r.width() / 8;
    const int h = r.height() / 5;
    for (int row = 1; row <= 5; ++row)
        for (int column = 1; column <= 8; ++column) {
            const QRect cell(r.left() + w * (column - 1) + 2, r.top() + h * (row - 1) + 2, w - 4, h - 4);
            p.fillRect(cell, paletteColour(row, column));
            p.setPen(QColor(0x80, 0x80, 0x80));
            p.drawRect(cell.adjusted(0, 0, -1, -1));
        }
}

// An open pattern list: six columns of four rows of cells filling `r`, each shaded with one pattern.
void drawPatterns(Sketch& p, const QRect& r) {
    static const Qt::BrushStyle styles[] = {
        Qt::SolidPattern,  Qt::Dense1Pattern, Qt::Dense2Pattern, Qt::Dense3Pattern,   Qt::Dense4Pattern,
        Qt::Dense5Pattern, Qt::Dense6Pattern, Qt::Dense7Pattern, Qt::HorPattern,      Qt::VerPattern,
        Qt::BDiagPattern,  Qt::FDiagPattern,  Qt::CrossPattern,  Qt::DiagCrossPattern};
    p.fillRect(r, Qt::white);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    const int w = r.width() / 6;
    const int h = r.height() / 4;
    for (int k = 0; k < 24; ++k) {
        const QRect cell(r.left() + w * (k % 6) + 2, r.top() + h * (k / 6) + 2, w - 4, h - 4);
        // The first cell is the plain ground; the others cycle through the patterns.
        if (k > 0)
            p.fillRect(cell, QBrush(Qt::black, styles[(k - 1) % int(std::size(styles))]));
        p.drawRect(cell.adjusted(0, 0, -1, -1));
    }
}

// The cells a table item fills.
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

// The frame rectangle of a format row's cells, grid lines around them included.
QRect rangeRect(const QRect& range) {
    return cellRect(QChar(char16_t(u'A' + range.left())), range.top()) |
           cellRect(QChar(char16_t(u'A' + range.right())), range.bottom());
}

// The grounds a format gives its cells (a fill, a hatching, or the plain white of one merged cell), laid
// before the values so that the grid lines under them go as they do on a formatted sheet.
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

// The borders formats draw around or between their cells, over the values' grid.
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

// A check box or radio button with its caption to the right, ticked or chosen when `chosen`.
void drawChoice(Sketch& p, const QRect& r, const QString& caption, bool chosen, bool radio) {
    const QRect box(r.left(), r.center().y() - 6, 13, 13);
    p.setRenderHint(QPainter::Antialiasing, radio);
    p.setBrush(Qt::white);
    p.setPen(QColor(0x1c, 0x51, 0x80));
    if (radio)
        p.drawEllipse(box.adjusted(0, 0, -1, -1));
    else
        p.drawRect(box.adjusted(0, 0, -1, -1));
    if (chosen && !radio) {
        p.setPen(QPen(QColor(0x21, 0xa1, 0x21), 2));
        p.drawPolyline(QPolygon(
            {box.topLeft() + QPoint(3, 6), box.topLeft() + QPoint(5, 9), box.topLeft() + QPoint(10, 3)}));
    } else if (chosen) {
        p.setBrush(QColor(0x21, 0xa1, 0x21));
        p.setPen(Qt::NoPen);
        p.drawEllipse(box.adjusted(3, 3, -4, -4));
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(Qt::black);
    p.write(r.adjusted(18, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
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

// The outline bar of a list with subtotals, in the row numbers' place from grid row `from`: each entry of
// `text` is a row's level (empty outside the outline), "+" after a summary row whose rows are folded
// away. A group is a run of rows deeper than the row just below it; its bracket runs beside them in the
// column of the level it lies under, ending in that row's minus button. The level buttons stand above
// the bar, each over its column.
void drawOutline(Sketch& p, int from, const QString& text) {
    struct Row {
        int level = 0;
        bool folded = false;
    };
    std::vector<Row> rows;
    int deepest = 2;
    for (const QString& entry : text.split(QLatin1Char(';'))) {
        Row row;
        row.folded = entry.endsWith(QLatin1Char('+'));
        row.level = (row.folded ? entry.chopped(1) : entry).toInt();
        deepest = std::max(deepest, row.level);
        rows.push_back(row);
    }
    // Three levels take the bar's two columns and a button beside it; more share the width.
    const int pitch = deepest <= 3 ? 16 : 11;
    const int side = pitch <= 11 ? 9 : 11;
    const auto columnX = [&](int level) { return 2 + pitch * (level - 1) + pitch / 2; };
    const auto rowY = [&](size_t k) { return kGridTop + kRowHeight * (from - 1 + int(k)); };
    p.save();
    p.setClipRect(QRect(0, 125, 800, kGridBottom - 125));
    p.fillRect(QRect(0, kGridTop, kGridLeft, kGridBottom - kGridTop), QColor(0xec, 0xe9, 0xd8));
    p.setPen(QColor(0x9a, 0x98, 0x8c));
    p.drawLine(kGridLeft - 1, kGridTop, kGridLeft - 1, kGridBottom - 1);
    p.setFont(uiFont(10, true));
    for (int level = 1; level <= deepest; ++level) {
        const QRect button(columnX(level) - side / 2 - 1, 127, side + 2, 14);
        drawButtonFace(p, button, QString());
        p.setPen(Qt::black);
        p.setFont(uiFont(10, true));
        p.write(button, Qt::AlignCenter, QString::number(level));
    }
    for (size_t k = 0; k < rows.size(); ++k) {
        const Row& row = rows[k];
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

// The small button at the end of a reference box that folds its dialog away while the learner picks cells
// on the sheet (or unfolds it again): a tiny sheet with a red arrow.
void drawFoldButton(Sketch& p, const QRect& r) {
    drawButtonFace(p, r, QString());
    const QRect sheet(r.center().x() - 5, r.center().y() - 4, 10, 8);
    p.fillRect(sheet, Qt::white);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawRect(sheet.adjusted(0, 0, -1, -1));
    p.drawLine(sheet.left(), sheet.top() + 3, sheet.right(), sheet.top() + 3);
    p.setPen(QPen(QColor(0xd0, 0x10, 0x10), 2));
    p.drawLine(sheet.left() + 2, sheet.bottom() - 1, sheet.right() - 1, sheet.top() + 1);
}

// A dialog folded to its reference box: a title strip over the box, the fold button at its right end.
// `text` is "title|reference".
void drawFoldedDialog(Sketch& p, const QRect& r, const QString& text) {
    const QRect strip = drawDialogShell(p, r, 3, 18);
    p.setFont(uiFont(12, true));
    p.write(strip.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft,
            text.section(QLatin1Char('|'), 0, 0));
    const QRect button(r.right() - 20, strip.bottom() + 4, 16, r.bottom() - strip.bottom() - 7);
    const QRect field(r.left() + 5, button.top(), button.left() - r.left() - 8, button.height());
    drawField(p, field);
    p.setFont(uiFont(12));
    p.setPen(Qt::black);
    p.write(field.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, text.section(QLatin1Char('|'), 1));
    drawFoldButton(p, button);
}

// A task pane: its title strip with the page list's arrow and the close box, on a pale ground.
void drawPane(Sketch& p, const QRect& r, const QString& title) {
    QLinearGradient ground(r.left(), 0, r.right(), 0);
    ground.setColorAt(0, QColor(0xe3, 0xeb, 0xfd));
    ground.setColorAt(1, QColor(0xc6, 0xd3, 0xf7));
    p.fillRect(r, ground);
    p.setPen(QColor(0x7a, 0x96, 0xdf));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    const QRect strip(r.left() + 1, r.top() + 1, r.width() - 2, 20);
    p.fillRect(strip, QColor(0x5a, 0x7e, 0xdc));
    p.setPen(Qt::white);
    p.setFont(uiFont(12, true));
    p.write(strip.adjusted(6, 0, -40, 0), Qt::AlignVCenter | Qt::AlignLeft, title);
    p.write(QRect(strip.right() - 38, strip.top(), 14, 20), Qt::AlignCenter, QStringLiteral("▼"));
    const QRect close(strip.right() - 17, strip.top() + 3, 14, 14);
    p.drawRect(close.adjusted(0, 0, -1, -1));
    p.drawLine(close.left() + 3, close.top() + 3, close.right() - 3, close.bottom() - 3);
    p.drawLine(close.right() - 3, close.top() + 3, close.left() + 3, close.bottom() - 3);
}

// What a question's frame holds beyond the window and the dialog around it, in table order.
void drawContents(Sketch& p, const std::vector<const ContentItem*>& items) {
    const QColor face(0xec, 0xe9, 0xd8);
    std::vector<const ContentItem*> formats;
    std::copy_if(items.begin(), items.end(), std::back_inserter(formats),
                 [](const ContentItem* item) { return item->kind == QLatin1String("format"); });
    drawFormatGrounds(p, formats);
    for (const ContentItem* it : items) {
        const QRect& r = it->rect;
        const QString& kind = it->kind;
        // A leading "*" marks the chosen one: the open tab, a ticked box, the selected list row.
        const bool chosen = it->text.startsWith(QLatin1Char('*'));
        const QString text = chosen ? it->text.mid(1) : it->text;
        p.setFont(uiFont(12));
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        if (kind == QLatin1String("label")) {
            p.write(r, Qt::AlignVCenter | Qt::AlignLeft, text);
        } else if (kind == QLatin1String("text")) {
            p.write(r, Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap, text);
        } else if (kind == QLatin1String("tab")) {
            const QRect tab = chosen ? r.adjusted(0, -2, 0, 1) : r;
            p.fillRect(tab, chosen ? QColor(0xfc, 0xfc, 0xfe) : QColor(0xe6, 0xe4, 0xd8));
            p.setPen(QColor(0x91, 0x9b, 0x9c));
            p.drawRect(tab.adjusted(0, 0, -1, chosen ? 0 : -1));
            p.setPen(Qt::black);
            p.write(tab, Qt::AlignCenter, text);
        } else if (kind == QLatin1String("field") || kind == QLatin1String("combo") ||
                   kind == QLatin1String("spin")) {
            drawField(p, r);
            p.setPen(Qt::black);
            p.write(r.adjusted(3, 0, kind == QLatin1String("field") ? -2 : -18, 0),
                    Qt::AlignVCenter | Qt::AlignLeft, text);
            if (kind != QLatin1String("field"))
                drawArrowButton(p, QRect(r.right() - 16, r.top() + 1, 16, r.height() - 2),
                                kind == QLatin1String("spin"));
        } else if (kind == QLatin1String("list")) {
            drawField(p, r);
            // Rows share the box's height, as high as a list row at most.
            const QStringList rows = it->text.split(QLatin1Char('|'));
            const int pitch = std::clamp((r.height() - 4) / int(rows.size()), 10, 16);
            // Rows as close as the questions' hot areas lie keep a gap between their lines.
            p.setFont(uiFont(std::min(12, pitch - 1)));
            for (qsizetype k = 0; k < rows.size(); ++k) {
                const QRect row(r.left() + 2, r.top() + 2 + pitch * int(k), r.width() - 4, pitch);
                if (row.bottom() > r.bottom())
                    break;
                const bool selected = rows[k].startsWith(QLatin1Char('*'));
                if (selected)
                    p.fillRect(row, QColor(0x31, 0x6a, 0xc5));
                p.setPen(selected ? Qt::white : Qt::black);
                p.write(row.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                        selected ? rows[k].mid(1) : rows[k]);
            }
        } else if (kind == QLatin1String("check") || kind == QLatin1String("radio")) {
            drawChoice(p, r, text, chosen, kind == QLatin1String("radio"));
        } else if (kind == QLatin1String("checks")) {
            drawField(p, r);
            const QStringList rows = it->text.split(QLatin1Char('|'));
            for (qsizetype k = 0; k < rows.size(); ++k) {
                const QRect row(r.left() + 3, r.top() + 4 + 12 * int(k), r.width() - 6, 12);
                if (row.bottom() > r.bottom())
                    break;
                const bool ticked = rows[k].startsWith(QLatin1Char('*'));
                drawChoice(p, row, ticked ? rows[k].mid(1) : rows[k], ticked, false);
            }
        } else if (kind == QLatin1String("rows") || kind == QLatin1String("columns")) {
            const bool columns = kind == QLatin1String("columns");
            const int column = it->cell[0].unicode() - u'A';
            const int row = it->cell.mid(1).toInt();
            if (columns)
                drawColumnHeaders(p, column, headerLabels(it->text, column, gridColumns(column), true));
            else
                drawRowHeaders(p, row, headerLabels(it->text, row, kGridRows - row + 1, false));
        } else if (kind == QLatin1String("outline")) {
            drawOutline(p, it->cell.mid(1).toInt(), it->text);
        } else if (kind == QLatin1String("button")) {
            drawButtonFace(p, r, text);
        } else if (kind == QLatin1String("group")) {
            p.setPen(QColor(0xd0, 0xd0, 0xbf));
            p.drawRoundedRect(r.adjusted(0, 7, -1, -1), 3, 3);
            const QRect caption(r.left() + 8, r.top(), p.fontMetrics().horizontalAdvance(text) + 6, 15);
            p.fillRect(caption, face);
            p.setPen(QColor(0x00, 0x46, 0xd5));
            p.write(caption, Qt::AlignCenter, text);
        } else if (kind == QLatin1String("lines")) {
            drawLineStyles(p, r);
        } else if (kind == QLatin1String("palette")) {
            drawPalette(p, r);
        } else if (kind == QLatin1String("patterns")) {
            drawPatterns(p, r);
        } else if (kind == QLatin1String("preview")) {
            drawField(p, r);
            p.setPen(QColor(0x80, 0x80, 0x80));
            const QRect inner = r.adjusted(20, 20, -20, -20);
            for (const QPoint& c :
                 {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()}) {
                p.drawLine(c.x() - 8, c.y(), c.x() + 8, c.y());
                p.drawLine(c.x(), c.y() - 8, c.x(), c.y() + 8);
            }
            p.setPen(Qt::black);
            p.write(inner, Qt::AlignCenter, text);
        } else if (kind == QLatin1String("icon")) {
            const int side = std::min(r.width() - 8, r.height() - 20);
            const QRect page(r.center().x() - side * 3 / 8, r.top() + 2, side * 3 / 4, side);
            p.fillRect(page, chosen ? QColor(0xc8, 0xd8, 0xf0) : QColor(Qt::white));
            p.setPen(QColor(0x50, 0x60, 0x80));
            p.drawRect(page.adjusted(0, 0, -1, -1));
            p.fillRect(QRect(page.left() + 3, page.top() + 4, page.width() - 6, 4), QColor(0x1f, 0x8a, 0x3c));
            for (int y = page.top() + 12; y < page.bottom() - 3; y += 5)
                p.drawLine(page.left() + 4, y, page.right() - 4, y);
            const QRect caption(r.left() - 10, page.bottom() + 2, r.width() + 20, 16);
            if (chosen)
                p.fillRect(caption, QColor(0x31, 0x6a, 0xc5));
            p.setPen(chosen ? Qt::white : Qt::black);
            p.write(caption, Qt::AlignCenter, text);
        } else if (kind == QLatin1String("arrow")) {
            p.fillRect(r, face);
            p.setPen(QColor(0x80, 0x80, 0x80));
            p.drawRect(r.adjusted(0, 0, -1, -1));
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            const QPoint c = r.center();
            p.drawPolygon(QPolygon(
                {QPoint(c.x() - 4, c.y() - 2), QPoint(c.x() + 4, c.y() - 2), QPoint(c.x(), c.y() + 2)}));
            p.setBrush(Qt::NoBrush);
        } else if (kind == QLatin1String("pane")) {
            drawPane(p, r, text);
        } else if (kind == QLatin1String("fold")) {
            drawFoldButton(p, r);
        } else if (kind == QLatin1String("bar")) {
            drawFoldedDialog(p, r, text);
        } else if (kind == QLatin1String("link")) {
            p.fillRect(QRect(r.left(), r.center().y() - 6, 12, 12), QColor(0x3c, 0x8d, 0x2e));
            QFont font = uiFont(12);
            font.setUnderline(true);
            p.setFont(font);
            p.setPen(QColor(0x21, 0x3d, 0xa8));
            p.write(r.adjusted(16, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
        } else if (kind == QLatin1String("cells")) {
            drawCells(p, *it, formats);
        } else if (kind == QLatin1String("comment")) {
            p.fillRect(r, QColor(0xff, 0xff, 0xe1));
            p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1, Qt::DashLine));
            p.drawRect(r.adjusted(0, 0, -1, -1));
            p.setPen(Qt::black);
            p.write(r.adjusted(6, 4, -6, -4), Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap, text);
        } else if (kind == QLatin1String("break")) {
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
        } else if (kind == QLatin1String("chart")) {
            drawChart(p, r, chartStyle(text));
        } else if (kind == QLatin1String("mark")) {
            // A point the pointer goes to: a ring with a dot, and its name beside it.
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
    }
    drawFormatBorders(p, formats);
}

// Whether an item belongs to the dialog it stands in (and so widens it) rather than to the window.
bool inDialog(const ContentItem& item) {
    static const QStringList window = {
        QStringLiteral("cells"),   QStringLiteral("format"),  QStringLiteral("arrow"),
        QStringLiteral("pane"),    QStringLiteral("link"),    QStringLiteral("comment"),
        QStringLiteral("mark"),    QStringLiteral("bar"),     QStringLiteral("rows"),
        QStringLiteral("columns"), QStringLiteral("outline"), QStringLiteral("tabs"),
        QStringLiteral("break"),   QStringLiteral("chart"),   QStringLiteral("title"),
        QStringLiteral("widths"),  QStringLiteral("namebox")};
    return !window.contains(item.kind);
}

} // namespace

PlayInputs parsePlayInputs(const QString& text) {
    PlayInputs inputs;
    std::vector<playtest::Row> rows;
    try {
        rows = playtest::parseTable(text);
    } catch (const playtest::TableError& e) {
        inputs.error = QString::fromStdString(e.what());
        return inputs;
    }
    using playtest::Verb;
    for (const playtest::Row& row : rows) {
        if (!row.accepted())
            continue;
        FrameInputs& in = inputs.byQuestion[row.question][row.frame];
        for (const playtest::Action& a : row.actions) {
            const QPoint corner(a.at.x1, a.at.y1);
            switch (a.verb) {
            case Verb::Click:
            case Verb::Dbl:
            case Verb::RClick:
                // A click on a point says nothing of the shape under it.
                if (a.at.isArea)
                    in.areas.push_back(QRect(corner, QPoint(a.at.x2, a.at.y2)));
                break;
            case Verb::Button:
                in.buttons.push_back(QRect(corner, QSize(75, 23)));
                break;
            case Verb::Type:
            case Verb::Check:
            case Verb::Combo:
            case Verb::Spin:
            case Verb::Scroll:
                in.controls.push_back(corner);
                break;
            default:
                break;
            }
        }
    }
    return inputs;
}

const PlayInputs& playInputs() {
    static const PlayInputs inputs = [] {
        const SourceTable source = readSourceTable(QStringLiteral(VELMORA_PLAY_TABLE));
        if (!source.error.isEmpty()) {
            PlayInputs unread;
            unread.error = source.error;
            return unread;
        }
        return parsePlayInputs(source.text);
    }();
    return inputs;
}

bool showsDialog(const QString& first) {
    return viewOf(first) == View::Dialog;
}

std::vector<std::pair<QString, QRect>> cellReferences(const QString& text) {
    static const QRegularExpression ref(QStringLiteral(
        "(?<![A-Za-z0-9“+\\\\])([A-Za-z])([1-9]\\d?)(?::([A-Za-z])([1-9]\\d?))?(?![A-Za-z0-9”])"));
    std::vector<std::pair<QString, QRect>> refs;
    const auto cell = [](QChar column, int row) {
        const int c = column.toUpper().unicode() - u'A';
        return QRect(columnLeft(c), kGridTop + kRowHeight * (row - 1), columnLeft(c + 1) - columnLeft(c) + 1,
                     kRowHeight + 1);
    };
    auto it = ref.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QRect cells = cell(m.captured(1)[0], m.captured(2).toInt());
        if (!m.captured(3).isEmpty())
            cells |= cell(m.captured(3)[0], m.captured(4).toInt());
        if (cells.right() >= 800 || cells.bottom() >= kGridBottom)
            continue;
        refs.emplace_back(m.captured(0).toUpper(), cells);
    }
    return refs;
}

std::vector<QImage> frameBackgrounds(int id, const std::vector<SampleFrame>& frames,
                                     const std::map<int, FrameInputs>& inputs,
                                     std::vector<FrameRecord>* records, std::vector<QImage>* notes) {
    const FrameContents& contents = frameContents();
    if (records)
        records->assign(frames.size(), FrameRecord());
    if (notes)
        notes->assign(frames.size(), QImage());
    static const FrameInputs none;
    const auto inputsOf = [&](size_t k) -> const FrameInputs& {
        const auto it = inputs.find(int(k) + 1);
        return it == inputs.end() ? none : it->second;
    };
    // The chart a question works on: the first large target of a frame that speaks of a chart.
    std::optional<QRect> chart;
    for (const SampleFrame& f : frames) {
        if (!f.label.contains(QStringLiteral("图表")) &&
            !f.hintLines.join(QString()).contains(QStringLiteral("图表")))
            continue;
        for (const QRect& t : targetRects(f.focus))
            if (!chart && t.width() >= 200 && t.height() >= 100)
                chart = t;
    }
    // A dialog keeps one place over its frames: the union of what they all take.
    std::vector<DialogName> names(frames.size());
    std::map<QString, QRect> dialogBounds;
    QString title;
    for (size_t k = 0; k < frames.size(); ++k) {
        const QString first = frames[k].label.section(QLatin1Char('\n'), 0, 0);
        if (viewOf(first) != View::Dialog) {
            title.clear();
            continue;
        }
        names[k] = dialogName(first, title);
        title = names[k].title;
        dialogBounds[title] |= inputBounds(inputsOf(k), targetRects(frames[k].focus));
        // The labels, lists and tabs drawn inside belong to it as well.
        for (const ContentItem* item : contents.on(id, int(k) + 1))
            if (inDialog(*item))
                dialogBounds[title] |= item->rect.adjusted(-6, -6, 6, 6);
        if (const std::optional<QRect> cancel = cancelSlot(inputsOf(k), frames[k]))
            dialogBounds[title] |= *cancel;
    }

    std::vector<QImage> images;
    // A dialog stands over the window the question showed last: the desktop's run box, the program's
    // dialogs.
    View under = View::Worksheet;
    for (size_t k = 0; k < frames.size(); ++k) {
        const SampleFrame& f = frames[k];
        const qsizetype firstLine = f.label.indexOf(QLatin1Char('\n'));
        const QString first = f.label.left(firstLine < 0 ? f.label.size() : firstLine);
        const QString step = firstLine < 0 ? QString() : f.label.mid(firstLine + 1);
        const View view = viewOf(first);
        // A demonstration's picture is the player's, shown only while it plays.
        if (view == View::Other && first.contains(QStringLiteral("演示"))) {
            images.push_back(placeholder(kFrameSize, f.label, QColor(0xee, 0xf0, 0xf4)));
            if (records)
                (*records)[k].texts = f.label.split(QLatin1Char('\n'));
            continue;
        }
        QImage image(kFrameSize, QImage::Format_RGB32);
        Sketch p(&image);
        QString widths;
        for (const ContentItem* item : contents.on(id, int(k) + 1))
            if (item->kind == QLatin1String("widths"))
                widths = item->text;
        setColumnWidths(widths);
        std::vector<QRect> keepClear = targetRects(f.focus);
        if (view == View::Desktop || view == View::Worksheet)
            under = view;
        if (view == View::Other) {
            drawToolWindow(p, first.section(QStringLiteral("的"), 0, 0));
        } else if (under == View::Desktop) {
            drawDesktop(p);
        } else {
            const auto refs = cellReferences(f.label);
            std::vector<SheetTab> tabs;
            QPoint tabsAt(69, 502);
            QString book;
            QString nameBox =
                refs.empty() ? QStringLiteral("A1") : refs.front().first.section(QLatin1Char(':'), 0, 0);
            for (const ContentItem* item : contents.on(id, int(k) + 1))
                if (item->kind == QLatin1String("tabs")) {
                    tabs = item->tabs;
                    tabsAt = item->rect.topLeft();
                } else if (item->kind == QLatin1String("title"))
                    book = item->text;
                else if (item->kind == QLatin1String("namebox"))
                    nameBox = item->text;
            drawWorksheetWindow(p, nameBox, tabs, book, tabsAt);
            // A frame whose chart the steps changed or moved draws it from its own row instead.
            const std::vector<const ContentItem*> own = contents.on(id, int(k) + 1);
            const bool ownChart = std::any_of(own.begin(), own.end(), [](const ContentItem* item) {
                return item->kind == QLatin1String("chart");
            });
            if (chart && !ownChart)
                drawChart(p, *chart);
            if (view == View::Worksheet)
                drawCellReferences(p, refs);
        }
        // What lies on the window (the sheet's table, a task pane) goes under a dialog, the rest into it.
        const std::vector<const ContentItem*> items = contents.on(id, int(k) + 1);
        std::vector<const ContentItem*> onWindow, inBox;
        for (const ContentItem* item : items)
            (view == View::Dialog && inDialog(*item) ? inBox : onWindow).push_back(item);
        drawContents(p, onWindow);
        QRect box;
        if (view == View::Dialog) {
            box = dialogBox(dialogBounds[names[k].title]);
            drawDialog(p, box, names[k], inputsOf(k), f, inBox);
        }
        drawContents(p, inBox);
        for (const ContentItem* item : items)
            if (item->kind == QLatin1String("cells"))
                keepClear.push_back(cellsExtent(*item));
            else if (item->kind == QLatin1String("format"))
                keepClear.push_back(rangeRect(item->range));
            else if (view != View::Dialog || !inDialog(*item))
                keepClear.push_back(item->rect);
        if (view == View::Worksheet)
            for (const auto& [name, cells] : cellReferences(f.label))
                keepClear.push_back(cells.adjusted(0, -15, 0, 0)); // with its tag above
        const QRect note = drawStepNote(p, step.isEmpty() ? first : step, parseRect(f.hintBox), box,
                                        keepClear, notes ? &(*notes)[k] : nullptr);
        p.end();
        if (records)
            (*records)[k] = {p.texts, note, box};
        images.push_back(image);
    }
    setColumnWidths(QString());
    return images;
}

} // namespace samplecourse
