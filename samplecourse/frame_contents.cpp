// The reader of frame_contents.tsv.
#include "samplecourse/frame_contents.h"

#include "samplecourse/caption_table.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace samplecourse {

const QStringList& contentKinds() {
    static const QStringList kinds = {
        QStringLiteral("label"),   QStringLiteral("tab"),   QStringLiteral("field"),
        QStringLiteral("combo"),   QStringLiteral("list"),  QStringLiteral("check"),
        QStringLiteral("radio"),   QStringLiteral("spin"),  QStringLiteral("button"),
        QStringLiteral("group"),   QStringLiteral("lines"), QStringLiteral("palette"),
        QStringLiteral("preview"), QStringLiteral("icon"),  QStringLiteral("arrow"),
        QStringLiteral("pane"),    QStringLiteral("link"),  QStringLiteral("cells"),
        QStringLiteral("comment"), QStringLiteral("mark"),  QStringLiteral("text"),
        QStringLiteral("fold"),    QStringLiteral("bar")};
    return kinds;
}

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
    static const QRegularExpression range(QStringLiteral("^(\\d+)(?:-(\\d+))?$"));
    for (const QString& part : text.split(QLatin1Char(','))) {
        const QRegularExpressionMatch m = range.match(part);
        if (!m.hasMatch())
            return false;
        const int first = m.captured(1).toInt();
        const int last = m.captured(2).isEmpty() ? first : m.captured(2).toInt();
        if (first < low || last < first || last > high)
            return false;
        for (int n = first; n <= last; ++n)
            numbers.push_back(n);
    }
    return !numbers.empty();
}

} // namespace

FrameContents parseFrameContents(const QString& text, const QString& fileName) {
    FrameContents contents;
    static const QRegularExpression rectShape(QStringLiteral("^(\\d+),(\\d+),(\\d+),(\\d+)$"));
    static const QRegularExpression cellShape(QStringLiteral("^([A-K])([1-9]\\d?)$"));
    const auto fail = [&](int line, const QString& why) {
        contents.byQuestion.clear();
        contents.error = QStringLiteral("%1:%2: %3").arg(fileName).arg(line).arg(why);
        return contents;
    };
    for (const TableRow& row : tableRows(text)) {
        const QStringList cells = row.text.split(QLatin1Char('\t'));
        if (cells.size() != 5)
            return fail(row.line, QStringLiteral("%1 columns where 5 are needed").arg(cells.size()));
        // Questions that share a sheet share its row: "1153-1175" or "1157,1160".
        std::vector<int> ids;
        if (!parseNumbers(cells[0], 1001, 1255, ids))
            return fail(row.line, QStringLiteral("question ids \"%1\"").arg(cells[0]));
        ContentItem item;
        item.line = row.line;
        item.everyFrame = cells[1] == QLatin1String("*");
        if (!parseNumbers(item.everyFrame ? QStringLiteral("1-30") : cells[1], 1, 30, item.frames))
            return fail(row.line, QStringLiteral("frames \"%1\"").arg(cells[1]));
        item.kind = cells[2];
        if (!contentKinds().contains(item.kind))
            return fail(row.line, QStringLiteral("unknown kind \"%1\"").arg(item.kind));
        if (item.kind == QLatin1String("cells")) {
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
            if (item.rect.isEmpty() || !QRect(0, 0, 800, 600).contains(item.rect))
                return fail(row.line,
                            QStringLiteral("rectangle \"%1\" leaves the 800 x 600 frame").arg(cells[3]));
        }
        item.text = cells[4] == QLatin1String("-")
                        ? QString()
                        : QString(cells[4]).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        for (const int id : ids)
            contents.byQuestion[id].push_back(item);
    }
    return contents;
}

const FrameContents& frameContents() {
    static const FrameContents contents = [] {
        const QString path = QStringLiteral(VELMORA_SAMPLECOURSE_SOURCE_DIR "/frame_contents.tsv");
        const SourceTable source = readSourceTable(path);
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
