// The study reports' texts of durations, and the run of the program the activity record lists.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtGlobal>
#include <atomic>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

class CKM;
class Db;

// An activity record being built on a thread of its own; going away stops the build and waits for it.
class ReportJob {
public:
    template <class Work> explicit ReportJob(Work work) : m_thread([this, work] { work(m_cancel, m_nID); }) {}
    ~ReportJob() {
        m_cancel = true;
        m_thread.join();
    }
    ReportJob(const ReportJob&) = delete;
    ReportJob& operator=(const ReportJob&) = delete;

    const quint64 m_nID = nextID();

private:
    static quint64 nextID() {
        static std::atomic<quint64> last{0};
        return ++last;
    }
    std::atomic<bool> m_cancel{false};
    std::thread m_thread; // last: starts once the rest is set
};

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

// The time report from `db` for the chapters and papers of `km`, which keep the spans it finds.
QString timePage(Db* db, const CKM* km);
// The progress analysis of the subject `km` (none: no chapters, lessons or papers).
QString progressPage(const CKM* km);

// The statements the activity record reads, with their values: the runs, then the rows of tb_op_video,
// tb_op_tm and tb_op_test run by run.
std::vector<std::pair<QString, QVariantList>> activityStatements();
// Writes the activity record's page from `db` (none: no rows) to the file `path`, with the errors of the
// reads that failed in `errors`, its list laid out for the main window's small layout when `smallLayout`.
// Stops, leaving the file as it was, once `cancel` turns true. Runs on any thread: it reads nothing of the
// windows.
enum class PageWrite { Written, Failed, Cancelled };
PageWrite writeActivityPage(Db* db, const QString& path, const std::atomic<bool>& cancel, QStringList* errors,
                            bool smallLayout = false);

} // namespace reports
