// The caption table of the simulated components (captions.tsv): its parser, shared by the generator and
// its tests.
#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace samplecourse {

// The data rows of a tab-separated table: each with its 1-based line number, its line end gone; blank
// lines and comment lines ('#') are left out.
struct TableRow {
    int line = 0;
    QString text;
};
std::vector<TableRow> tableRows(const QString& text);

struct Caption {
    QString caption; // "源数据(S)...", as the item's pictures show it
    QString face;    // what a small toolbar button shows instead (empty: the caption)
};

struct CaptionTable {
    std::map<QString, Caption> items; // by item ("08_02", "general_05", "03_07_ck")
    // "<fileName>:<line>: <what is wrong>"; empty when the table is sound.
    QString error;

    // The caption of `item`, or nullptr when the table does not name it.
    const Caption* find(const QString& item) const;
};

// Parses the text of a caption table (its layout is described at the top of captions.tsv). `fileName`
// only names the table in error messages.
CaptionTable parseCaptionTable(const QString& text, const QString& fileName);

// The name a hint or task quotes for a caption: without its access key "(X)", a trailing "..." and blanks
// ("源数据(S)..." is "源数据").
QString commandName(const QString& caption);

// The names a hint, task or step text quotes (“…”), in order.
QStringList quotedNames(const QString& text);

// A table of the generator's own sources, read as UTF-8 text; when it cannot be read or is not UTF-8,
// `error` names the file and the problem and `text` is empty.
struct SourceTable {
    QString text;
    QString error;
};
SourceTable readSourceTable(const QString& path);

} // namespace samplecourse
