// The names of the places the sample questions' steps take, read from the frames' contents and the play
// table, and the filling of the texts that name them.
#include "samplecourse/place_names.h"

#include "samplecourse/caption_table.h"
#include "samplecourse/frame_contents.h"
#include "samplecourse/frame_drawing.h"
#include "samplecourse/playtable.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstdlib>

namespace samplecourse {
namespace {

// How far from a grid line a drag's end still counts as on it (a range's corner, a fill handle); farther
// in, the end lies in the cell under it.
constexpr int kCornerSlack = 6;

// The grid column (0 for the first drawn) at `x`, or beside the grid line at it.
int gridColumnAt(int x, CellCorner corner) {
    int inside = 0;
    while (columnLeft(inside + 1) <= x)
        ++inside;
    if (corner == CellCorner::Inside)
        return inside;
    int nearest = 0;
    for (int c = 1; columnLeft(c) < 800 + kColumnWidth; ++c)
        if (std::abs(columnLeft(c) - x) < std::abs(columnLeft(nearest) - x))
            nearest = c;
    if (std::abs(columnLeft(nearest) - x) > kCornerSlack)
        return inside;
    return corner == CellCorner::TopLeft ? nearest : nearest - 1;
}

int gridRowAt(int y, CellCorner corner) {
    const int inside = (y - kGridTop) / kRowHeight;
    const int nearest = (y - kGridTop + kRowHeight / 2) / kRowHeight;
    if (corner == CellCorner::Inside || std::abs(kGridTop + kRowHeight * nearest - y) > kCornerSlack)
        return inside;
    return corner == CellCorner::TopLeft ? nearest : nearest - 1;
}

// The label a header row or column of the frame shows at grid position `k` (0 for the first): the
// sheet's own from a `rows` or `columns` item that starts at or before it, else the plain one.
QString headerLabel(const std::vector<const ContentItem*>& items, int k, bool letters) {
    QString label = letters ? QString(QChar(char16_t(u'A' + k))) : QString::number(k + 1);
    for (const ContentItem* item : items) {
        if (item->kind != (letters ? QLatin1String("columns") : QLatin1String("rows")))
            continue;
        const int first = letters ? item->cell[0].unicode() - u'A' : item->cell.mid(1).toInt() - 1;
        if (first > k)
            continue;
        // An empty label joins its row or column to the one before, which then names it.
        const QStringList labels =
            headerLabels(item->text, letters ? first : first + 1, k - first + 1, letters);
        for (qsizetype n = k - first; n >= 0; --n)
            if (!labels[n].isEmpty()) {
                label = labels[n];
                break;
            }
    }
    return label;
}

// The action of a row that takes its step at a point: its last one on the frame surface or on a check box.
const playtest::Action* pointAction(const playtest::Row& row) {
    for (auto a = row.actions.rbegin(); a != row.actions.rend(); ++a)
        if (a->onSurface() || a->verb == playtest::Verb::Check)
            return &*a;
    return nullptr;
}

// The point action of the first accepted row of a frame (by method) that takes its step at a point.
const playtest::Action* stepAction(int id, int frame) {
    const playtest::Row* best = nullptr;
    for (const playtest::Row& row : playtest::playTable())
        if (row.question == id && row.frame == frame && row.accepted() && pointAction(row) &&
            (!best || row.method < best->method))
            best = &row;
    return best ? pointAction(*best) : nullptr;
}

QString plainCaption(const QString& text) {
    return commandName(text.startsWith(QLatin1Char('*')) ? text.mid(1) : text);
}

} // namespace

QPoint gridCellAt(int id, int frame, QPoint at, CellCorner corner) {
    setSheetGrid(frameContents().on(id, frame));
    // The row numbers name their rows; an outline bar left of them names none.
    if (at.x() < gridLeft() - kRowHeaderWidth || at.y() < kGridTop - kRowHeight / 2 || at.y() >= kGridBottom)
        return QPoint(-1, -1);
    const QPoint cell(gridColumnAt(at.x(), corner), gridRowAt(at.y(), corner));
    return cell.x() < 0 || cell.y() < 0 ? QPoint(-1, -1) : cell;
}

QString cellAt(int id, int frame, QPoint at, CellCorner corner) {
    const QPoint cell = gridCellAt(id, frame, at, corner);
    if (cell.x() < 0)
        return QString();
    const std::vector<const ContentItem*> items = frameContents().on(id, frame);
    return headerLabel(items, cell.x(), true) + headerLabel(items, cell.y(), false);
}

QString rangeAt(int id, int frame, QPoint from, QPoint to) {
    static const QRegularExpression split(QStringLiteral("^([A-Z]+)(\\d+)$"));
    const QString end = cellAt(id, frame, to, CellCorner::BottomRight);
    QString start = cellAt(id, frame, from, CellCorner::TopLeft);
    const QRegularExpressionMatch s = split.match(start), e = split.match(end);
    if (!s.hasMatch() || !e.hasMatch())
        return QString();
    if (s.captured(1) > e.captured(1) || s.captured(2).toInt() > e.captured(2).toInt())
        start = cellAt(id, frame, from, CellCorner::BottomRight);
    return start == end ? start : start + QLatin1Char(':') + end;
}

QString itemAt(int id, int frame, QPoint at) {
    static const QStringList kinds = {QStringLiteral("tab"),   QStringLiteral("icon"),
                                      QStringLiteral("link"),  QStringLiteral("check"),
                                      QStringLiteral("radio"), QStringLiteral("list")};
    const std::vector<const ContentItem*> items = frameContents().on(id, frame);
    if (at.y() >= 500 && at.y() <= 522)
        for (const PlacedSheetTab& t : sheetTabsOn(id, frame))
            if (!t.tab.scrolledOut && t.place.contains(at))
                return t.tab.name;
    for (const ContentItem* item : items) {
        // An open colour list's swatches are named by their place: eight columns of five rows.
        if (item->kind == QLatin1String("palette") && item->rect.contains(at))
            return QStringLiteral("第 %1 行第 %2 个")
                .arg((at.y() - item->rect.top()) / (item->rect.height() / 5) + 1)
                .arg((at.x() - item->rect.left()) / (item->rect.width() / 8) + 1);
        if (!kinds.contains(item->kind) || !item->rect.contains(at))
            continue;
        if (item->kind != QLatin1String("list"))
            return plainCaption(item->text);
        // A list's rows share its height, as its drawing lays them out.
        const QStringList rows = item->text.split(QLatin1Char('|'));
        const int pitch = std::clamp((item->rect.height() - 4) / int(rows.size()), 10, 16);
        const qsizetype k = (at.y() - item->rect.top() - 2) / pitch;
        return k >= 0 && k < rows.size() ? plainCaption(rows[k]) : QString();
    }
    // A box or button the frame's input draws has its caption as a label just right of it.
    for (const ContentItem* item : items)
        if (item->kind == QLatin1String("label") && at.y() >= item->rect.top() - 2 &&
            at.y() <= item->rect.bottom() + 2 && item->rect.left() > at.x() &&
            item->rect.left() - at.x() <= 24)
            return plainCaption(item->text);
    return QString();
}

std::vector<PlacedSheetTab> sheetTabsOn(int id, int frame) {
    return sheetTabsOf(frameContents().on(id, frame));
}

FilledText fillPlaceNames(int id, const QString& text) {
    static const QRegularExpression place(QStringLiteral("\\{(cell|from|to|handle|range|item):(\\d+)\\}"));
    FilledText filled;
    qsizetype done = 0;
    auto it = place.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        filled.text += text.mid(done, m.capturedStart() - done);
        done = m.capturedEnd();
        const QString kind = m.captured(1);
        const int frame = m.captured(2).toInt();
        const auto fail = [&](const QString& why) {
            if (filled.error.isEmpty())
                filled.error = QStringLiteral("question %1: %2 %3").arg(id).arg(m.captured(), why);
        };
        const playtest::Action* a = nullptr;
        try {
            a = stepAction(id, frame);
        } catch (const playtest::TableError& e) {
            fail(QString::fromUtf8(e.what()));
            continue;
        }
        if (!a) {
            fail(QStringLiteral("names no frame whose accepted input acts at a point"));
            continue;
        }
        const bool drag = a->verb == playtest::Verb::Range || a->verb == playtest::Verb::Drag;
        QString name;
        if (kind == QLatin1String("item"))
            name = itemAt(id, frame, a->at.centre());
        else if (kind == QLatin1String("cell"))
            name = cellAt(id, frame, a->at.centre());
        else if (drag && kind == QLatin1String("range"))
            name = rangeAt(id, frame, a->at.centre(), a->to.centre());
        else if (drag)
            name =
                kind == QLatin1String("to")
                    ? cellAt(id, frame, a->to.centre(), CellCorner::BottomRight)
                    : cellAt(id, frame, a->at.centre(),
                             kind == QLatin1String("from") ? CellCorner::TopLeft : CellCorner::BottomRight);
        if (name.isEmpty()) {
            fail(QStringLiteral("finds no %1 where frame %2 takes its step").arg(kind).arg(frame));
            continue;
        }
        filled.text += name;
    }
    filled.text += text.mid(done);
    return filled;
}

} // namespace samplecourse
