// The backgrounds of the sample questions' frames. Each frame's first label line names what it shows
// (the spreadsheet window, the desktop, a dialog by its name); the shapes a step acts on are drawn where
// the question takes its input, so a hint's "the cell B3" or "OK" has a picture to point at. This file
// puts each frame together; the window chrome, the sheet's contents and the dialogs' controls are drawn by
// frame_window.cpp, frame_sheet.cpp and frame_controls.cpp.
#include "samplecourse/frame_backgrounds.h"

#include "samplecourse/caption_table.h"
#include "samplecourse/frame_contents.h"
#include "samplecourse/frame_drawing.h"
#include "samplecourse/generator.h"
#include "samplecourse/simuipictures.h"

#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace samplecourse {
namespace {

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

// What a question's frame holds beyond the window and the dialog around it, in table order: the grounds
// of its formats under everything, each item, then the formats' borders over the values' grid.
void drawContents(Sketch& p, const std::vector<const ContentItem*>& items) {
    std::vector<const ContentItem*> formats;
    std::copy_if(items.begin(), items.end(), std::back_inserter(formats),
                 [](const ContentItem* item) { return item->kind == QLatin1String("format"); });
    drawFormatGrounds(p, formats);
    for (const ContentItem* it : items) {
        // A leading "*" marks the chosen one: the open tab, a ticked box, the selected list row.
        const bool chosen = it->text.startsWith(QLatin1Char('*'));
        const QString text = chosen ? it->text.mid(1) : it->text;
        p.setFont(uiFont(12));
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        if (!drawControl(p, *it, text, chosen))
            drawSheetItem(p, *it, text, formats);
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
        QStringLiteral("widths"),  QStringLiteral("namebox"), QStringLiteral("toolbar"),
        QStringLiteral("select"),  QStringLiteral("ground")};
    return !window.contains(item.kind);
}

// The chart a question works on: the first large target of a frame that speaks of a chart.
std::optional<QRect> questionChart(const std::vector<SampleFrame>& frames) {
    std::optional<QRect> chart;
    for (const SampleFrame& f : frames) {
        if (!f.label.contains(QStringLiteral("图表")) &&
            !f.hintLines.join(QString()).contains(QStringLiteral("图表")))
            continue;
        for (const QRect& t : targetRects(f.focus))
            if (!chart && t.width() >= 200 && t.height() >= 100)
                chart = t;
    }
    return chart;
}

// The program's window under frame `f`: the worksheet with the tabs, book title and name box the frame's
// `items` give, the question's chart, and on a worksheet frame the cells its label names, selected; returns
// those cells, for their tags to go over the frame's contents.
std::vector<std::pair<QString, QRect>> drawProgramWindow(Sketch& p, const SampleFrame& f, View view,
                                                         const std::vector<const ContentItem*>& items,
                                                         const std::optional<QRect>& chart) {
    auto refs = selectedCells(f.label);
    for (const ContentItem* item : items)
        if (item->kind == QLatin1String("select"))
            for (const auto& ref : cellReferences(item->cell))
                refs.push_back(ref);
    QString book;
    QString nameBox =
        refs.empty() ? QStringLiteral("A1") : refs.front().first.section(QLatin1Char(':'), 0, 0);
    for (const ContentItem* item : items)
        if (item->kind == QLatin1String("title"))
            book = item->text;
        else if (item->kind == QLatin1String("ground"))
            book = kNoWorkbook;
        else if (item->kind == QLatin1String("namebox"))
            nameBox = item->text;
    drawWorksheetWindow(p, nameBox, sheetTabsOf(items), book);
    if (chart)
        drawQuestionChart(p, *chart, items);
    if (view != View::Worksheet)
        return {};
    drawCellReferences(p, refs);
    return refs;
}

// What the step note of frame `f` keeps clear of: its targets, what its `items` draw on the window (a
// table's cells and a format's range whole), and on a worksheet frame the cells its label names with their
// `tags`.
std::vector<QRect> noteKeepsClearOf(const SampleFrame& f, View view,
                                    const std::vector<const ContentItem*>& items,
                                    const std::vector<QRect>& tags) {
    std::vector<QRect> keepClear = targetRects(f.focus);
    for (const ContentItem* item : items)
        if (item->kind == QLatin1String("cells"))
            keepClear.push_back(cellsExtent(*item));
        else if (item->kind == QLatin1String("format"))
            keepClear.push_back(rangeRect(item->range));
        else if (view != View::Dialog || !inDialog(*item))
            keepClear.push_back(item->rect);
    if (view == View::Worksheet)
        for (const auto& [name, cells] : selectedCells(f.label))
            keepClear.push_back(cells);
    for (const ContentItem* item : items)
        if (item->kind == QLatin1String("select"))
            keepClear.push_back(rangeRect(item->range));
    keepClear.insert(keepClear.end(), tags.begin(), tags.end());
    return keepClear;
}

} // namespace

bool showsDialog(const QString& first) {
    return viewOf(first) == View::Dialog;
}

std::vector<std::pair<QString, QRect>> selectedCells(const QString& label) {
    // What the step selects, goes to or drags to is selected only once it is taken: on its own frame it
    // would give the place away.
    static const QRegularExpression target(
        QStringLiteral("(?:选定|选中|单击|加选|转到|拖到|从)\\s*(?:目标)?(?:单元格|区域)?\\s*([A-Za-z][1-9]"
                       "\\d?(?::[A-Za-z][1-9]\\d?)?)"
                       "(?![A-Za-z0-9”])"));
    const qsizetype firstLine = label.indexOf(QLatin1Char('\n'));
    QStringList targets;
    if (firstLine >= 0)
        for (auto it = target.globalMatch(label.mid(firstLine + 1)); it.hasNext();)
            targets << it.next().captured(1).toUpper();
    std::vector<std::pair<QString, QRect>> refs = cellReferences(label);
    std::erase_if(refs, [&](const auto& ref) { return targets.contains(ref.first); });
    return refs;
}

std::vector<std::pair<QString, QRect>> cellReferences(const QString& text) {
    static const QRegularExpression ref(QStringLiteral(
        "(?<![A-Za-z0-9“+\\\\])([A-Za-z])([1-9]\\d?)(?::([A-Za-z])([1-9]\\d?))?(?![A-Za-z0-9”])"));
    std::vector<std::pair<QString, QRect>> refs;
    auto it = ref.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QRect cells = cellRect(m.captured(1)[0], m.captured(2).toInt());
        if (!m.captured(3).isEmpty())
            cells |= cellRect(m.captured(3)[0], m.captured(4).toInt());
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
    const std::optional<QRect> chart = questionChart(frames);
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
        setSheetGrid(contents.on(id, int(k) + 1));
        if (view == View::Desktop || view == View::Worksheet)
            under = view;
        std::vector<std::pair<QString, QRect>> selected;
        if (view == View::Other) {
            drawToolWindow(p, first.section(QStringLiteral("的"), 0, 0));
        } else if (under == View::Desktop) {
            drawDesktop(p);
        } else {
            selected = drawProgramWindow(p, f, view, contents.on(id, int(k) + 1), chart);
        }
        // What lies on the window (the sheet's table, a task pane) goes under a dialog, the rest into it.
        const std::vector<const ContentItem*> items = contents.on(id, int(k) + 1);
        std::vector<const ContentItem*> onWindow, inBox;
        for (const ContentItem* item : items)
            (view == View::Dialog && inDialog(*item) ? inBox : onWindow).push_back(item);
        drawContents(p, onWindow);
        const std::vector<QRect> tags = drawCellTags(p, selected);
        QRect box;
        if (view == View::Dialog) {
            box = dialogBox(dialogBounds[names[k].title]);
            drawDialog(p, box, names[k], inputsOf(k), f, inBox);
        }
        drawContents(p, inBox);
        const std::vector<PlacedText> placed = p.placed;
        const QRect note =
            drawStepNote(p, step.isEmpty() ? first : step, parseRect(f.hintBox), box,
                         noteKeepsClearOf(f, view, items, tags), notes ? &(*notes)[k] : nullptr);
        p.end();
        if (records)
            (*records)[k] = {p.texts, note, box, placed};
        images.push_back(image);
    }
    setSheetGrid({});
    return images;
}

} // namespace samplecourse
