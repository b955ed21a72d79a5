// Parser of the caption table: every row is checked, and the first bad one is named by line.
#include "samplecourse/caption_table.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

namespace samplecourse {

// Splits on '\n' alone and chops a trailing '\r', so CRLF and LF files give the same rows. The
// line number is the index plus one, counted before any row is skipped, so it matches the file
// even after blank or comment lines. Only rows whose very first character is '#' count as
// comments: "  # x" is kept as data.
std::vector<TableRow> tableRows(const QString& text) {
    std::vector<TableRow> rows;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString row = lines[i];
        if (row.endsWith(QLatin1Char('\r')))
            row.chop(1);
        if (!row.trimmed().isEmpty() && !row.startsWith(QLatin1Char('#')))
            rows.push_back({int(i + 1), row});
    }
    return rows;
}

const Caption* CaptionTable::find(const QString& item) const {
    const auto it = items.find(item);
    // The pointer points into `items` and stays valid only while that map is not changed.
    return it == items.end() ? nullptr : &it->second;
}

CaptionTable parseCaptionTable(const QString& text, const QString& fileName) {
    // Lower-case letters and digits in groups joined by single underscores: "03_07_ck" matches,
    // while "08__02", "_08" and "08_" do not.
    static const QRegularExpression itemName(QStringLiteral("^[a-z0-9]+(_[a-z0-9]+)*$"));
    CaptionTable table;
    for (const TableRow& row : tableRows(text)) {
        const QStringList cells = row.text.split(QLatin1Char('\t'));
        QString why;
        // The checks run in order and only the first failure is reported, so a 4-column row is
        // never checked for its name.
        if (cells.size() < 2 || cells.size() > 3)
            why =
                QStringLiteral("%1 columns where 2 or 3 are needed (item, caption, face), separated by tabs")
                    .arg(cells.size());
        else if (!itemName.match(cells[0]).hasMatch())
            why = QStringLiteral("item \"%1\" is not a picture name's middle such as 08_02").arg(cells[0]);
        else if (cells[1].trimmed().isEmpty() || (cells.size() == 3 && cells[2].trimmed().isEmpty()))
            why = QStringLiteral("item %1 has an empty caption or face").arg(cells[0]);
        else if (table.items.count(cells[0]))
            why = QStringLiteral("item %1 has a second caption; the course has one name per item")
                      .arg(cells[0]);
        // Any bad row empties the whole table, so a caller never works from a partial table. The
        // message reads "captions.tsv:12: …", with the row's own line number.
        if (!why.isEmpty()) {
            table.items.clear();
            table.error = QStringLiteral("%1:%2: %3").arg(fileName).arg(row.line).arg(why);
            return table;
        }
        // A 2-column row gets an empty face.
        table.items[cells[0]] = {cells[1], cells.size() == 3 ? cells[2] : QString()};
    }
    return table;
}

QString commandName(const QString& caption) {
    // Removes every "(X)" with one upper-case letter and a "..." only at the very end, then trims:
    // "源数据(S)..." loses "(S)" and "..." and becomes "源数据".
    static const QRegularExpression decoration(QStringLiteral("\\([A-Z]\\)|\\.\\.\\.$"));
    QString name = caption;
    name.remove(decoration);
    return name.trimmed();
}

QStringList quotedNames(const QString& text) {
    // Only curly quotes count, and the capture must not be empty, so “” yields no name. Matching
    // “开始”菜单或“运行” gives "开始", then "运行".
    static const QRegularExpression quote(QStringLiteral("“([^”]+)”"));
    QStringList names;
    auto it = quote.globalMatch(text);
    while (it.hasNext())
        names << it.next().captured(1);
    return names;
}

SourceTable readSourceTable(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QString(), QStringLiteral("cannot read %1: %2").arg(path, file.errorString())};
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(file.readAll());
    // The decoder reports an error after the whole buffer if any byte sequence was not valid
    // UTF-8. Partial text is then dropped.
    if (utf8.hasError())
        return {QString(), QStringLiteral("%1: not UTF-8 text").arg(path)};
    return {text, QString()};
}

} // namespace samplecourse
