// The backgrounds of the sample questions' frames. Each frame's first label line names what it shows
// (the spreadsheet window, the desktop, a dialog by its name); the shapes a step acts on are drawn where
// the question takes its input, so a hint's "the cell B3" or "OK" has a picture to point at.
#include "samplecourse/frame_backgrounds.h"

#include "samplecourse/caption_table.h"
#include "samplecourse/generator.h"
#include "samplecourse/simuipictures.h"
#include "samplecourse/playtable.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace samplecourse {
namespace {

const QSize kFrameSize(800, 600);
// The cell grid of the spreadsheet window, as the questions take their cells: column A from x 35,
// row 1 from y 144.
constexpr int kGridLeft = 35;
constexpr int kGridTop = 144;
constexpr int kColumnWidth = 72;
constexpr int kRowHeight = 19;
constexpr int kGridBottom = 500;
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

// Worksheet window: title bar, menu and toolbar strips, name box and formula bar, the cell grid with its
// column letters and row numbers, sheet tabs, status bar and the task bar. The components a frame builds
// lie over these strips at the same places.
void drawWorksheetWindow(QPainter& p, const QString& nameBox) {
    p.fillRect(QRect(0, 0, 800, 600), QColor(0xec, 0xe9, 0xd8));
    // Title bar with its close box (x 787..798).
    QLinearGradient title(0, 0, 0, 27);
    title.setColorAt(0, QColor(0x3a, 0x80, 0xf3));
    title.setColorAt(1, QColor(0x00, 0x4e, 0xd4));
    p.fillRect(QRect(0, 0, 800, 27), title);
    p.setFont(uiFont(13, true));
    p.setPen(Qt::white);
    p.drawText(QRect(8, 0, 600, 27), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Orvane 2005 - 成绩表.xls"));
    p.fillRect(QRect(785, 3, 14, 19), QColor(0xe0, 0x4a, 0x2a));
    p.drawText(QRect(785, 3, 14, 19), Qt::AlignCenter, QStringLiteral("×"));
    // Menu bar titles, as the menu bar draws them where a step builds one.
    p.setFont(uiFont(12));
    p.setPen(QColor(0x10, 0x10, 0x10));
    for (int k = 0, x = 25; k < 10; x += kMenuTitleWidths[k] + 1, ++k) {
        const Caption* title = captionTable().find(QStringLiteral("%1").arg(k + 1, 2, 10, QLatin1Char('0')));
        p.drawText(QRect(x, 27, kMenuTitleWidths[k], 19), Qt::AlignCenter,
                   title ? title->caption : QString());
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
    p.drawText(QRect(116, 104, 22, 16), Qt::AlignCenter, QStringLiteral("fx"));
    p.setFont(uiFont(12));
    p.drawText(QRect(9, 104, 100, 16), Qt::AlignVCenter | Qt::AlignLeft, nameBox);
    // Cell grid: column letters over columns kColumnWidth wide from kGridLeft, row numbers beside rows
    // kRowHeight high from kGridTop, down to the sheet tabs; where the questions take their cells.
    p.fillRect(QRect(kGridLeft, kGridTop, 800 - kGridLeft, kGridBottom - kGridTop), Qt::white);
    p.fillRect(QRect(0, 125, 800, kGridTop - 125), QColor(0xe4, 0xe2, 0xd6));
    p.fillRect(QRect(0, 125, kGridLeft, kGridBottom - 125), QColor(0xe4, 0xe2, 0xd6));
    p.setFont(uiFont(11));
    for (int c = 0; kGridLeft + kColumnWidth * c < 800; ++c) {
        const int x = kGridLeft + kColumnWidth * c;
        p.setPen(QColor(0xd0, 0xd7, 0xe5));
        p.drawLine(x, kGridTop, x, kGridBottom - 1);
        p.setPen(QColor(0x9a, 0x98, 0x8c));
        p.drawLine(x, 125, x, kGridTop - 1);
        p.setPen(QColor(0x10, 0x10, 0x10));
        p.drawText(QRect(x, 125, kColumnWidth, kGridTop - 125), Qt::AlignCenter, QString(QChar(u'A' + c)));
    }
    for (int r = 0; kGridTop + kRowHeight * r < kGridBottom; ++r) {
        const int y = kGridTop + kRowHeight * r;
        p.setPen(QColor(0xd0, 0xd7, 0xe5));
        p.drawLine(kGridLeft, y, 799, y);
        p.setPen(QColor(0x9a, 0x98, 0x8c));
        p.drawLine(0, y, kGridLeft - 1, y);
        p.setPen(QColor(0x10, 0x10, 0x10));
        p.drawText(QRect(0, y, kGridLeft, kRowHeight), Qt::AlignCenter, QString::number(r + 1));
    }
    // Sheet tabs (y 502..520 from x 69), status bar and task bar with the program's button (x 190..350).
    p.fillRect(QRect(0, 500, 800, 22), QColor(0xec, 0xe9, 0xd8));
    static const char* const sheets[] = {"Sheet1", "Sheet2", "Sheet3"};
    for (int k = 0; k < 3; ++k) {
        const int x = 69 + 55 * k;
        p.setBrush(k == 0 ? QColor(Qt::white) : QColor(0xd8, 0xd4, 0xc4));
        p.setPen(QColor(0x60, 0x60, 0x60));
        p.drawPolygon(
            QPolygon({QPoint(x, 502), QPoint(x + 56, 502), QPoint(x + 50, 519), QPoint(x + 6, 519)}));
        p.setPen(QColor(0x10, 0x10, 0x10));
        p.drawText(QRect(x, 502, 56, 17), Qt::AlignCenter, QString::fromUtf8(sheets[k]));
    }
    p.setBrush(Qt::NoBrush);
    p.drawText(QRect(6, 523, 200, 18), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("就绪"));
    p.fillRect(QRect(0, 570, 800, 30), QColor(0x24, 0x5e, 0xdc));
    p.fillRect(QRect(0, 570, 100, 30), QColor(0x3c, 0x8d, 0x2e));
    p.fillRect(QRect(190, 573, 160, 24), QColor(0x1e, 0x4c, 0xb8));
    p.setPen(Qt::white);
    p.setFont(uiFont(14, true));
    p.drawText(QRect(0, 570, 100, 30), Qt::AlignCenter, QStringLiteral("开始"));
    p.setFont(uiFont(12));
    p.drawText(QRect(196, 573, 150, 24), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Orvane 2005 - 成绩表"));
}

// The step text: a note where the hint window does not lie, over as little of the targets as may be.
void drawStepNote(QPainter& p, const QString& text, const QRect& hint, const std::vector<QRect>& targets) {
    const QRect places[] = {QRect(40, 150, 350, 56),  QRect(420, 150, 350, 56), QRect(40, 430, 350, 56),
                            QRect(420, 430, 350, 56), QRect(40, 290, 350, 56),  QRect(420, 290, 350, 56),
                            QRect(240, 523, 540, 45)};
    QRect note = places[0];
    qint64 best = -1;
    for (const QRect& place : places) {
        const QRect underHint = place.intersected(hint);
        qint64 cost = qint64(underHint.width()) * underHint.height() * 1000;
        for (const QRect& t : targets) {
            const QRect under = place.intersected(t.adjusted(-4, -4, 4, 4));
            cost += qint64(under.width()) * under.height();
        }
        if (best < 0 || cost < best) {
            best = cost;
            note = place;
        }
    }
    p.fillRect(note, QColor(0xff, 0xfb, 0xd6));
    p.setPen(QColor(0xb0, 0x98, 0x40));
    p.drawRect(note.adjusted(0, 0, -1, -1));
    p.setPen(QColor(0x20, 0x20, 0x20));
    p.setFont(uiFont(13));
    p.drawText(note.adjusted(8, 4, -8, -4), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, text);
}

// A small tag naming a shape, at its top-left corner.
void drawTag(QPainter& p, const QRect& shape, const QString& text) {
    p.setFont(uiFont(11, true));
    const int width = p.fontMetrics().horizontalAdvance(text) + 8;
    const QRect tag(shape.left(), std::max(0, shape.top() - 15), width, 15);
    p.fillRect(tag, QColor(0x1f, 0x3f, 0x8f));
    p.setPen(Qt::white);
    p.drawText(tag, Qt::AlignCenter, text);
}

// The cells a text names: selected as the spreadsheet shows them, each tagged with its reference.
void drawCellReferences(QPainter& p, const std::vector<std::pair<QString, QRect>>& refs) {
    for (const auto& [name, cells] : refs) {
        if (cells.width() > kColumnWidth + 1 || cells.height() > kRowHeight + 1)
            p.fillRect(cells.adjusted(1, 1, 0, 0), QColor(0x4a, 0x7e, 0xd8, 70));
        p.setPen(QPen(QColor(0x10, 0x10, 0x10), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(cells.adjusted(1, 1, -1, -1));
        drawTag(p, cells, name);
    }
}

// A column chart with its title, axes, three series of bars over four categories and its legend.
void drawChart(QPainter& p, const QRect& box) {
    p.fillRect(box, Qt::white);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box.adjusted(0, 0, -1, -1));
    p.setFont(uiFont(13, true));
    p.drawText(QRect(box.left(), box.top() + 4, box.width(), 18), Qt::AlignCenter,
               QStringLiteral("成绩图表"));
    const int legendWidth = std::min(80, box.width() / 4);
    const QRect plot(box.left() + 34, box.top() + 28, box.width() - 34 - legendWidth - 16, box.height() - 52);
    if (plot.width() < 40 || plot.height() < 30)
        return;
    p.fillRect(plot, QColor(0xf2, 0xf2, 0xf2));
    p.setFont(uiFont(10));
    for (int k = 0; k <= 4; ++k) {
        const int y = plot.bottom() - plot.height() * k / 4;
        p.setPen(QColor(0xc0, 0xc0, 0xc0));
        p.drawLine(plot.left(), y, plot.right(), y);
        p.setPen(QColor(0x30, 0x30, 0x30));
        p.drawText(QRect(box.left() + 2, y - 7, 28, 14), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(25 * k));
    }
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawLine(plot.bottomLeft(), plot.topLeft());
    static const QColor series[] = {QColor(0x44, 0x66, 0xcc), QColor(0x99, 0x33, 0x55),
                                    QColor(0xee, 0xcc, 0x44)};
    static const char* const seriesNames[] = {"语文", "数学", "英语"};
    static const char* const categories[] = {"张明", "李红", "王强", "赵丽"};
    static const int values[4][3] = {{78, 92, 65}, {88, 70, 81}, {64, 85, 90}, {95, 60, 74}};
    const int band = plot.width() / 4;
    const int bar = std::max(3, band / 5);
    for (int c = 0; c < 4; ++c) {
        const int x0 = plot.left() + band * c + (band - 3 * bar) / 2;
        for (int s = 0; s < 3; ++s) {
            const int h = plot.height() * values[c][s] / 100;
            p.fillRect(QRect(x0 + bar * s, plot.bottom() - h, bar, h), series[s]);
        }
        p.setPen(QColor(0x30, 0x30, 0x30));
        p.drawText(QRect(plot.left() + band * c, plot.bottom() + 2, band, 14), Qt::AlignCenter,
                   QString::fromUtf8(categories[c]));
    }
    const QRect legend(box.right() - legendWidth - 6, box.center().y() - 30, legendWidth, 60);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawRect(legend);
    for (int s = 0; s < 3; ++s) {
        const int y = legend.top() + 6 + 17 * s;
        p.fillRect(QRect(legend.left() + 6, y + 3, 9, 9), series[s]);
        p.drawText(QRect(legend.left() + 19, y, legendWidth - 20, 15), Qt::AlignVCenter | Qt::AlignLeft,
                   QString::fromUtf8(seriesNames[s]));
    }
}

// The desktop: its background, the program's icon where the questions select it, and the task bar
// with the start button.
void drawDesktop(QPainter& p) {
    QLinearGradient sky(0, 0, 0, 570);
    sky.setColorAt(0, QColor(0x4a, 0x7c, 0xc8));
    sky.setColorAt(1, QColor(0x6c, 0xa0, 0x58));
    p.fillRect(QRect(0, 0, 800, 570), sky);
    p.setFont(uiFont(12));
    const auto icon = [&](int top, const QString& name, QColor colour) {
        p.fillRect(QRect(23, top + 2, 32, 30), colour);
        p.setPen(Qt::white);
        p.drawRect(QRect(23, top + 2, 31, 29));
        p.drawText(QRect(0, top + 34, 78, 14), Qt::AlignCenter, name);
    };
    icon(20, QStringLiteral("我的电脑"), QColor(0x30, 0x60, 0xa0));
    icon(90, QStringLiteral("回收站"), QColor(0x70, 0x80, 0x90));
    // The program's icon fills (15, 409)-(63, 454), where the questions take it.
    p.fillRect(QRect(23, 410, 32, 26), QColor(0x1f, 0x8a, 0x3c));
    p.setPen(Qt::white);
    p.setFont(uiFont(14, true));
    p.drawText(QRect(23, 410, 32, 26), Qt::AlignCenter, QStringLiteral("O"));
    p.setFont(uiFont(11));
    p.drawText(QRect(0, 438, 78, 16), Qt::AlignCenter, QStringLiteral("Orvane 2005"));
    p.fillRect(QRect(0, 570, 800, 30), QColor(0x24, 0x5e, 0xdc));
    p.fillRect(QRect(0, 570, 100, 30), QColor(0x3c, 0x8d, 0x2e));
    p.setFont(uiFont(14, true));
    p.drawText(QRect(0, 570, 100, 30), Qt::AlignCenter, QStringLiteral("开始"));
    p.setFont(uiFont(12));
    p.drawText(QRect(720, 570, 76, 30), Qt::AlignCenter, QStringLiteral("10:08"));
}

// A button face with its caption.
void drawButtonFace(QPainter& p, const QRect& r, const QString& caption) {
    p.fillRect(r, QColor(0xf4, 0xf3, 0xee));
    p.setPen(QColor(0x00, 0x3c, 0x74));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    p.setPen(Qt::black);
    p.setFont(uiFont(12));
    p.drawText(r, Qt::AlignCenter, caption);
}

// What a frame shows, by the first line of its label.
enum class View { Worksheet, Desktop, Dialog, Other };

View viewOf(const QString& first) {
    if (first.startsWith(QStringLiteral("Windows XP 桌面")))
        return View::Desktop;
    if (first.contains(QStringLiteral("帮助")) || first.contains(QStringLiteral("演示")) ||
        first.contains(QStringLiteral("打印预览")))
        return View::Other;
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

void drawDialog(QPainter& p, const QRect& box, const DialogName& name, const FrameInputs& in,
                const SampleFrame& f) {
    p.fillRect(box.translated(4, 4), QColor(0, 0, 0, 60));
    p.fillRect(box, QColor(0xec, 0xe9, 0xd8));
    p.setPen(QColor(0x00, 0x3c, 0xa0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box.adjusted(0, 0, -1, -1));
    const QRect title(box.left(), box.top(), box.width(), 24);
    QLinearGradient bar(0, title.top(), 0, title.bottom());
    bar.setColorAt(0, QColor(0x3a, 0x80, 0xf3));
    bar.setColorAt(1, QColor(0x00, 0x4e, 0xd4));
    p.fillRect(title, bar);
    p.setPen(Qt::white);
    p.setFont(uiFont(13, true));
    p.drawText(title.adjusted(8, 0, -30, 0), Qt::AlignVCenter | Qt::AlignLeft, name.title);
    const QRect close(title.right() - 21, title.top() + 3, 18, 18);
    p.fillRect(close, QColor(0xe0, 0x4a, 0x2a));
    p.drawText(close, Qt::AlignCenter, QStringLiteral("×"));
    if (!name.tab.isEmpty()) {
        p.setFont(uiFont(12));
        const QRect tab(box.left() + 10, title.bottom() + 5, p.fontMetrics().horizontalAdvance(name.tab) + 20,
                        20);
        p.fillRect(tab, QColor(0xfc, 0xfc, 0xfe));
        p.setPen(QColor(0x91, 0x9b, 0x9c));
        p.drawRect(tab.adjusted(0, 0, -1, 0));
        p.drawLine(box.left() + 8, tab.bottom() + 1, box.right() - 8, tab.bottom() + 1);
        p.setPen(Qt::black);
        p.drawText(tab, Qt::AlignCenter, name.tab);
    }
    for (const QRect& area : in.areas) {
        if (!box.contains(area) || area.width() > 220 || area.height() > 60)
            continue;
        const QString caption = areaCaption(area, in, f);
        if (!caption.isEmpty() || (area.width() >= 30 && area.height() >= 14))
            drawButtonFace(p, area, caption);
    }
    const std::optional<QRect> cancel = cancelSlot(in, f);
    if (cancel && box.adjusted(4, 4, -4, -4).contains(*cancel))
        drawButtonFace(p, *cancel, QStringLiteral("取消"));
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

std::vector<std::pair<QString, QRect>> cellReferences(const QString& text) {
    static const QRegularExpression ref(QStringLiteral(
        "(?<![A-Za-z0-9“+\\\\])([A-Za-z])([1-9]\\d?)(?::([A-Za-z])([1-9]\\d?))?(?![A-Za-z0-9”])"));
    std::vector<std::pair<QString, QRect>> refs;
    const auto cell = [](QChar column, int row) {
        const int c = column.toUpper().unicode() - u'A';
        return QRect(kGridLeft + kColumnWidth * c, kGridTop + kRowHeight * (row - 1), kColumnWidth + 1,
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

std::vector<QImage> frameBackgrounds(const std::vector<SampleFrame>& frames,
                                     const std::map<int, FrameInputs>& inputs) {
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
        if (view == View::Other) {
            images.push_back(placeholder(kFrameSize, f.label, QColor(0xee, 0xf0, 0xf4)));
            continue;
        }
        QImage image(kFrameSize, QImage::Format_RGB32);
        QPainter p(&image);
        std::vector<QRect> keepClear = targetRects(f.focus);
        if (view == View::Desktop || view == View::Worksheet)
            under = view;
        if (under == View::Desktop) {
            drawDesktop(p);
        } else {
            const auto refs = cellReferences(f.label);
            drawWorksheetWindow(p, refs.empty() ? QStringLiteral("A1")
                                                : refs.front().first.section(QLatin1Char(':'), 0, 0));
            if (chart)
                drawChart(p, *chart);
            if (view == View::Worksheet)
                drawCellReferences(p, refs);
        }
        if (view == View::Dialog) {
            const QRect box = dialogBox(dialogBounds[names[k].title]);
            drawDialog(p, box, names[k], inputsOf(k), f);
            keepClear.push_back(box);
        }
        drawStepNote(p, step.isEmpty() ? first : step, parseRect(f.hintBox), keepClear);
        p.end();
        images.push_back(image);
    }
    return images;
}

} // namespace samplecourse
