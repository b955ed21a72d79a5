// The window chrome of the sample frames: the spreadsheet window with its cell grid and headers, the
// desktop, windows of their own, dialogs with their button faces, and the step note beside them.
#include "samplecourse/frame_drawing.h"

#include <QFontMetrics>

#include "samplecourse/caption_table.h"
#include "samplecourse/simuipictures.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace samplecourse {
namespace {

// The columns' left edges from A on, as the frame being drawn sets them: kColumnWidth apart unless a
// question's sheet has columns of its own widths, where its steps take them. Each thread has its own: the
// generator draws several questions at once.
std::vector<int>& columnEdges() {
    thread_local std::vector<int> edges;
    return edges;
}

// The frame above the task bar, where a dialog may stand.
const QRect kWindowArea(4, 30, 792, 536);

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

const QColor kGridLine(0xd0, 0xd7, 0xe5);
const QColor kHeaderFace(0xe4, 0xe2, 0xd6);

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

// The four buttons left of the sheet tabs that scroll the tab row: to the first sheet, one back, one on,
// to the last sheet (x 49..64).
void drawTabScrollButtons(Sketch& p) {
    for (int k = 0; k < 4; ++k) {
        const QRect b(1 + 16 * k, 504, 16, 16);
        p.fillRect(b, QColor(0xf4, 0xf3, 0xee));
        p.setPen(QColor(0x9a, 0x98, 0x8c));
        p.setBrush(Qt::NoBrush);
        p.drawRect(b.adjusted(0, 0, -1, -1));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x20, 0x20, 0x20));
        const QPoint c = b.center();
        const int dir = k < 2 ? -1 : 1;
        p.drawPolygon(QPolygon({QPoint(c.x() - 2 * dir, c.y() - 4), QPoint(c.x() - 2 * dir, c.y() + 4),
                                QPoint(c.x() + 2 * dir, c.y())}));
        // The outer two stop at an end: a bar across the arrow's point.
        if (k == 0 || k == 3)
            p.fillRect(QRect(c.x() + 3 * dir - (dir > 0 ? 0 : 1), c.y() - 4, 2, 9), QColor(0x20, 0x20, 0x20));
        p.setBrush(Qt::NoBrush);
    }
}

// A small tag naming a shape, where it covers none of the letters the frame has written: above the shape
// from its left or its right edge, else below it from either edge, right or left of it; above its left
// edge when no place is free.
QRect drawTag(Sketch& p, const QRect& shape, const QString& text) {
    p.setFont(uiFont(11, true));
    const int width = p.fontMetrics().horizontalAdvance(text) + 8;
    const QRect places[] = {
        QRect(shape.left(), shape.top() - 15, width, 15),
        QRect(shape.right() + 1 - width, shape.top() - 15, width, 15),
        QRect(shape.left(), shape.bottom() + 1, width, 15),
        QRect(shape.right() + 1 - width, shape.bottom() + 1, width, 15),
        QRect(shape.right() + 1, shape.top(), width, 15),
        QRect(shape.left() - width, shape.top(), width, 15),
    };
    const auto free = [&](const QRect& place) {
        return QRect(0, 0, 800, 600).contains(place) &&
               std::none_of(p.placed.begin(), p.placed.end(),
                            [&](const PlacedText& t) { return t.ink.intersects(place); });
    };
    const QRect* chosen = std::find_if(std::begin(places), std::end(places), free);
    const QRect tag =
        chosen != std::end(places) ? *chosen : places[0].translated(0, std::max(0, -places[0].top()));
    p.fillRect(tag, QColor(0x1f, 0x3f, 0x8f));
    p.setPen(Qt::white);
    p.write(tag, Qt::AlignCenter, text);
    return tag;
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

// The drawing toolbar, which no question builds: its buttons drawn as the toolbar pictures draw theirs.
struct DrawingButton {
    const char* caption;
    const char* face;
    int width;
    bool opensPanel;
    bool separated; // a separator stands before it
};
const DrawingButton kDrawingButtons[] = {{"绘图(R)", "绘图", 46, true, false},
                                         {"选择对象", "选", 23, false, true},
                                         {"自选图形(U)", "自选图形", 49, true, false},
                                         {"直线", "直", 23, false, true},
                                         {"箭头", "箭", 23, false, false},
                                         {"矩形", "矩", 23, false, false},
                                         {"椭圆", "椭", 23, false, false},
                                         {"文本框", "文", 23, false, false},
                                         {"插入艺术字", "艺", 23, false, false},
                                         {"插入图片", "图", 23, false, false},
                                         {"填充颜色", "填", 35, true, true},
                                         {"线条颜色", "线", 35, true, false},
                                         {"字体颜色", "A", 35, true, false},
                                         {"线型", "型", 23, false, true},
                                         {"虚线线型", "虚", 23, false, false},
                                         {"箭头样式", "样", 23, false, false}};

// A strip's ground and its buttons as the strip shows them at rest, each with whether a separator stands
// before it: the toolbar pictures of a stem the questions build ("general", "format", "chart"), or the
// drawing toolbar's ("drawing").
struct StripPictures {
    QImage ground;
    std::vector<std::pair<QImage, bool>> buttons;
};

StripPictures stripPictures(const QString& stem, QSize size) {
    StripPictures strip;
    if (stem == QLatin1String("drawing")) {
        SimuiPicture ground;
        ground.size = size;
        strip.ground = drawSimuiPicture(ground);
        for (const DrawingButton& b : kDrawingButtons) {
            SimuiPicture button;
            button.kind = SimuiPicture::Kind::ToolButton;
            button.size = QSize(b.width, 21);
            button.caption = QString::fromUtf8(b.caption);
            button.face = QString::fromUtf8(b.face);
            button.opensPanel = b.opensPanel;
            strip.buttons.emplace_back(drawSimuiPicture(button), b.separated);
        }
        return strip;
    }
    const auto picture = [&](const QString& entry) {
        for (const SimuiPicture& pic : simuiPictures())
            if (pic.pack == QLatin1String("gjl_plix") && pic.entry == entry)
                return drawSimuiPicture(pic);
        return QImage();
    };
    strip.ground = picture(QStringLiteral("bk_%1.jpg").arg(stem));
    // The layout the toolbar builds: a separator before some buttons.
    const std::set<int> separated =
        stem == QLatin1String("general") ? std::set<int>{5, 7, 11, 13, 17} : std::set<int>{};
    for (int k = 1;; ++k) {
        const QImage button =
            picture(QStringLiteral("btn_%1_%2_out.jpg").arg(stem).arg(k, 2, 10, QLatin1Char('0')));
        if (button.isNull())
            break;
        strip.buttons.emplace_back(button, separated.count(k) > 0);
    }
    return strip;
}

} // namespace

void setSheetGrid(const std::vector<const ContentItem*>& items) {
    QStringList widths;
    int left = kRowHeaderWidth;
    for (const ContentItem* item : items)
        if (item->kind == QLatin1String("widths"))
            widths = item->text.isEmpty() ? QStringList() : item->text.split(QLatin1Char(';'));
        else if (item->kind == QLatin1String("outline"))
            left = kRowHeaderWidth + outlineBarWidth(item->text);
    std::vector<int>& edges = columnEdges();
    edges.assign(1, left);
    for (qsizetype k = 0; edges.back() < 800 + kColumnWidth; ++k)
        edges.push_back(edges.back() + (k < widths.size() ? std::max(8, widths[k].toInt()) : kColumnWidth));
}

int gridLeft() {
    return columnLeft(0);
}

int columnLeft(int c) {
    if (columnEdges().empty())
        setSheetGrid({});
    const std::vector<int>& edges = columnEdges();
    return c < int(edges.size()) ? edges[size_t(c)]
                                 : edges.back() + kColumnWidth * (c - int(edges.size()) + 1);
}

int gridColumns(int from) {
    int n = 0;
    while (columnLeft(from + n) < 800)
        ++n;
    return n;
}

QRect cellRect(QChar column, int row) {
    const int c = column.toUpper().unicode() - u'A';
    return QRect(columnLeft(c), kGridTop + kRowHeight * (row - 1), columnLeft(c + 1) - columnLeft(c) + 1,
                 kRowHeight + 1);
}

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
        const QRect head(gridLeft() - kRowHeaderWidth, y, kRowHeaderWidth, kRowHeight * span);
        p.fillRect(head.adjusted(0, 1, 0, 0), kHeaderFace);
        p.setPen(QColor(0x9a, 0x98, 0x8c));
        p.drawLine(head.left(), y, head.right(), y);
        p.setPen(QColor(0x10, 0x10, 0x10));
        p.write(head, Qt::AlignCenter, labels[k]);
    }
    p.restore();
}

std::vector<PlacedSheetTab> sheetTabsOf(const std::vector<const ContentItem*>& items) {
    std::vector<SheetTab> tabs = {{QStringLiteral("Sheet1"), true, true, {}},
                                  {QStringLiteral("Sheet2"), false, false, {}},
                                  {QStringLiteral("Sheet3"), false, false, {}}};
    QPoint at(69, 502);
    for (const ContentItem* item : items)
        if (item->kind == QLatin1String("tabs")) {
            tabs = item->tabs;
            at = item->rect.topLeft();
        }
    // A tab is 56 pixels wide, sharing its edge with the next, unless its name needs more; one scrolled
    // out of the row lies under the next.
    const QFontMetrics metrics(uiFont(12));
    std::vector<PlacedSheetTab> placed;
    for (int x = at.x(); const SheetTab& tab : tabs) {
        const int width = std::max(56, metrics.horizontalAdvance(tab.name) + 20);
        placed.push_back({tab, QRect(x, at.y(), width, 17)});
        if (!tab.scrolledOut)
            x += width - 1;
    }
    return placed;
}

void drawWorksheetWindow(Sketch& p, const QString& nameBox, const std::vector<PlacedSheetTab>& tabs,
                         const QString& book) {
    // With no workbook open the title bar and the task bar's button name the program alone.
    const bool open = book != kNoWorkbook;
    drawWindowFrame(
        p, open ? QStringLiteral("Orvane 2005 - %1").arg(book.isEmpty() ? QStringLiteral("成绩表.xls") : book)
                : QStringLiteral("Orvane 2005"));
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
    if (open)
        p.write(QRect(9, 104, 100, 16), Qt::AlignVCenter | Qt::AlignLeft, nameBox);
    // Cell grid: column letters over the columns from gridLeft(), row numbers beside rows kRowHeight high
    // from kGridTop, down to the sheet tabs; where the questions take their cells.
    const int left = gridLeft();
    p.fillRect(QRect(left, kGridTop, 800 - left, kGridBottom - kGridTop), Qt::white);
    p.fillRect(QRect(0, 125, 800, kGridTop - 125), QColor(0xe4, 0xe2, 0xd6));
    p.fillRect(QRect(0, 125, left, kGridBottom - 125), QColor(0xe4, 0xe2, 0xd6));
    p.setPen(kGridLine);
    for (int c = 0; columnLeft(c) < 800; ++c)
        p.drawLine(columnLeft(c), kGridTop, columnLeft(c), kGridBottom - 1);
    for (int r = 0; kGridTop + kRowHeight * r < kGridBottom; ++r)
        p.drawLine(left, kGridTop + kRowHeight * r, 799, kGridTop + kRowHeight * r);
    drawColumnHeaders(p, 0, headerLabels(QString(), 0, gridColumns(0), true));
    drawRowHeaders(p, 1, headerLabels(QString(), 1, kGridRows, false));
    // Sheet tabs (y 502..520 from x 69), status bar and task bar with the program's button (x 190..350).
    p.fillRect(QRect(0, 500, 800, 22), QColor(0xec, 0xe9, 0xd8));
    // The active tab is white and lies over its neighbours.
    p.setFont(uiFont(12));
    std::vector<size_t> order;
    for (const bool active : {false, true})
        for (size_t k = 0; k < tabs.size(); ++k)
            if (tabs[k].tab.active == active && !tabs[k].tab.scrolledOut)
                order.push_back(k);
    for (const size_t k : order) {
        const SheetTab& tab = tabs[k].tab;
        const QRect& r = tabs[k].place;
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
        p.setFont(uiFont(12, tab.active));
        p.write(r, Qt::AlignCenter, tab.name);
    }
    drawTabScrollButtons(p);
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
    // The task bar's button names the workbook the title bar names, without its extension.
    QString shown = book.isEmpty() ? QStringLiteral("成绩表") : book.section(QStringLiteral(" ["), 0, 0);
    if (shown.endsWith(QStringLiteral(".xls")))
        shown.chop(4);
    p.write(QRect(196, 573, 150, 24), Qt::AlignVCenter | Qt::AlignLeft,
            open ? QStringLiteral("Orvane 2005 - ") + shown : QStringLiteral("Orvane 2005"));
}

void drawToolbarStrip(Sketch& p, const QRect& r, const QString& text) {
    // "general;9=201,40": the strip's stem, then buttons that stand elsewhere or are wider than their
    // picture (a question's own button over them); the buttons after such a one follow it.
    const QStringList parts = text.split(QLatin1Char(';'));
    const QString stem = parts.value(0);
    std::map<int, std::pair<int, int>> moved;
    for (qsizetype k = 1; k < parts.size(); ++k) {
        const QString place = parts[k].section(QLatin1Char('='), 1);
        moved[parts[k].section(QLatin1Char('='), 0, 0).toInt()] = {
            place.section(QLatin1Char(','), 0, 0).toInt(), place.section(QLatin1Char(','), 1).toInt()};
    }
    const StripPictures strip = stripPictures(stem, r.size());
    p.drawImage(r.topLeft(), strip.ground);
    // From 7 pixels in, the buttons one after another.
    int x = r.left() + 7;
    for (size_t n = 0; n < strip.buttons.size(); ++n) {
        const auto& [button, separated] = strip.buttons[n];
        const int k = int(n) + 1;
        if (separated)
            x += 6;
        int width = button.width();
        if (const auto it = moved.find(k); it != moved.end()) {
            x = it->second.first;
            width = it->second.second;
        }
        if (x + width > r.right() + 1)
            break;
        p.drawImage(QPoint(x, r.top() + 2), button);
        // A button wider than its picture carries a drop-down arrow in the rest.
        if (width > button.width()) {
            const QRect rest(x + button.width(), r.top() + 2, width - button.width(), button.height());
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x20, 0x20, 0x20));
            const QPoint c = rest.center();
            p.drawPolygon(QPolygon(
                {QPoint(c.x() - 3, c.y() - 1), QPoint(c.x() + 3, c.y() - 1), QPoint(c.x(), c.y() + 2)}));
            p.setBrush(Qt::NoBrush);
        }
        x += width;
    }
}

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

void drawToolWindow(Sketch& p, const QString& title) {
    drawWindowFrame(p, title);
    p.fillRect(QRect(4, 30, 792, 534), QColor(0xf8, 0xf8, 0xf8));
    p.setPen(QColor(0xb0, 0xac, 0x9c));
    p.drawRect(QRect(4, 30, 791, 533));
}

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

QRect drawStepNote(Sketch& p, const QString& text, const QRect& hint, const QRect& dialog,
                   const std::vector<QRect>& targets, QImage* apart) {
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

void drawCellReferences(Sketch& p, const std::vector<std::pair<QString, QRect>>& refs) {
    for (const auto& [name, cells] : refs) {
        if (name.contains(QLatin1Char(':')))
            p.fillRect(cells.adjusted(1, 1, 0, 0), QColor(0x4a, 0x7e, 0xd8, 70));
        p.setPen(QPen(QColor(0x10, 0x10, 0x10), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(cells.adjusted(1, 1, -1, -1));
    }
}

std::vector<QRect> drawCellTags(Sketch& p, const std::vector<std::pair<QString, QRect>>& refs) {
    std::vector<QRect> tags;
    for (const auto& [name, cells] : refs)
        tags.push_back(drawTag(p, cells, name));
    return tags;
}

} // namespace samplecourse
