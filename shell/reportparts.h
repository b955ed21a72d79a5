// What the three study reports' pages share: the span texts, the head and summary lines, headings, folded
// blocks of details, and the file and pane they are shown in.
#pragma once

#include "app/db.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

class CHtmlDlg;

namespace reports {

// A span of days to whole seconds, to the nearest second (half a second away from zero).
qint64 toSeconds(double days);
// A span that may be missing to whole seconds: 0 when none.
qint64 secondsOf(const std::optional<double>& days);

// The kinds of span text: a table cell ("%ld分", seconds, "&nbsp;" when empty), the program's total run
// time ("%ld分", no seconds, empty), a run's length ("%ld分钟", no seconds, "&nbsp;").
enum class SpanText { Cell, CellMinutes, RunTime, RunLength };
// Days, hours, minutes and seconds of `seconds`, each written only when above 0.
QString spanText(qint64 seconds, SpanText kind);

// The lessons' time in the progress analysis: hours from one hour up, then minutes from one minute up.
QString secondsText(qint64 seconds);

// The differences of two date-time columns in days: NULL when either is missing or not a date-time.
inline constexpr char kDiff[] = "julianday(f_end) - julianday(f_start)";
// An operation id of an exercise attempt begins with this; exam entries begin with "test".
inline const QString kExerciseOp = QStringLiteral("op");

// The html element, head, style sheet, body and title of every report.
QString head(const QString& title);
// First and last study day, the days between them, the number of runs and their total time; the errors
// of the reads that failed go to `errors` when given.
QString summaryLines(Db* db, QStringList* errors = nullptr);
QString sectionHeading(const QString& title, const char* size);

// The link that folds and unfolds the block `block`, the start of that block, and the table of details
// inside it.
QString detailsLink(const QString& block);
QString foldBlock(const QString& block);
inline const QString kDetailTable =
    QStringLiteral("<table id =\"tmtable\" width=730px  cellpadding=\"0\" cellspacing=\"0\">\n");
// The script that folds the detail blocks; the progress analysis closes the document on its last line.
QString foldScript(bool closeHtml);

// Keeps the error of a query that failed, for a reader whose errors are shown later.
void noteError(const Db::Query& q, QStringList* errors);

// The file every report is written to, in the skin folder, and the pane it shows in: the main window's
// right pane (none without a main window).
inline const QString kReportFile = QStringLiteral(".analysis.htm");
CHtmlDlg* reportPane();

} // namespace reports
