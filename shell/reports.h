// The study reports' texts of durations, and the run of the program the activity record lists.
#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

class CKM;

// One run of the program, a row of tb_op_login: its id and its start and end as stored.
class CSession {
public:
    QString m_strSessionID;
    QString m_dtStart; // "YYYY-MM-DD HH:MM:SS", empty when the row has none
    QString m_dtEnd;
    std::optional<double> m_span; // end - start in days; none when either is missing
};

namespace reports {

// A span of days to whole seconds, to the nearest second (half a second away from zero).
qint64 toSeconds(double days);

// The kinds of span text: a table cell ("%ld分", seconds, "&nbsp;" when empty), the program's total run
// time ("%ld分", no seconds, empty), a run's length ("%ld分钟", no seconds, "&nbsp;").
enum class SpanText { Cell, CellMinutes, RunTime, RunLength };
// Days, hours, minutes and seconds of `seconds`, each written only when above 0.
QString spanText(qint64 seconds, SpanText kind);

// The lessons' time in the progress analysis: hours from one hour up, then minutes from one minute up.
QString secondsText(qint64 seconds);

// The progress analysis of subject `km` (its sections without rows when there is none), from the
// statuses in memory.
QString progressText(const CKM* km);

} // namespace reports
