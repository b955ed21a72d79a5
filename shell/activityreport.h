// The activity record: every run of the program with what the learner did in it, written on a thread of
// its own.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtGlobal>
#include <atomic>
#include <optional>
#include <utility>
#include <vector>

class Db;

// One run of the program, a row of tb_op_login: its id and its start and end as stored.
class CSession {
public:
    QString m_strSessionID;
    QString m_dtStart; // "YYYY-MM-DD HH:MM:SS", empty when the row has none
    QString m_dtEnd;
    std::optional<double> m_span; // end - start in days; none when either is missing
};

namespace reports {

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
