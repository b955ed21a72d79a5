// The activity record written to ".analysis.htm" on a thread of its own, and its showing in the right pane.
#include "shell/activityreport.h"

#include "app/catalog.h"
#include "app/db.h"
#include "app/globals.h"
#include "app/storedvalues.h"
#include "platform/backgroundjob.h"
#include "platform/msgbox.h"
#include "platform/textfile.h"
#include "shell/exerdlg.h"
#include "shell/htmldlg.h"
#include "shell/reportparts.h"

#include <QMetaObject>
#include <limits>
#include <memory>

namespace reports {

namespace {

// The texts of date-times as the record writes them.
const char kRowDate[] = "'%Y-%m-%d %H:%M:%S'";
const char kRunDate[] = "'%m-%d %H:%M'";

// The runs, and the rows of each log table for each run: every statement lists the runs in one order
// (their start as stored, then their row), so that the rows of the three tables are read in one pass
// each and taken run by run. Each run's rows come in the order of their own start. The first columns
// are the run's row, then the texts of start and end and the duration.
QString runsStatement() {
    return QStringLiteral("SELECT rowid, f_sessionid, strftime(%1, f_start), strftime(%1, f_end), %2 "
                          "FROM tb_op_login ORDER BY f_start, rowid")
        .arg(QLatin1String(kRunDate), QLatin1String(kDiff));
}

QString runRowsStatement(const char* table, const char* columns, const char* condition = "") {
    return QStringLiteral(
               "SELECT l.rowid, strftime(%1, t.f_start), strftime(%1, t.f_end), "
               "julianday(t.f_end) - julianday(t.f_start), %2 FROM tb_op_login AS l JOIN %3 AS t "
               "ON t.f_sessionid = l.f_sessionid%4 ORDER BY l.f_start, l.rowid, t.f_start, t.rowid")
        .arg(QLatin1String(kRowDate), QLatin1String(columns), QLatin1String(table), QLatin1String(condition));
}

const char kVideoColumns[] = "t.f_filename, t.f_result";
const char kExerciseColumns[] = "t.f_zjid, t.f_zsdid, t.f_id, t.f_result";
const char kExamColumns[] = "t.f_id, t.f_score";
const char kExerciseCondition[] = " AND substr(t.f_opid, 1, 2) = ?";

// The rows of one log table, read alongside the runs.
class RunRows {
public:
    RunRows(Db* db, const QString& statement, const QVariantList& values, QStringList* errors)
        : m_query(db, statement, values), m_errors(errors) {
        advance();
    }
    // True while the current row belongs to the run of row `run` of tb_op_login.
    bool at(qint64 run) const { return m_on && m_query.getInt64(0) == run; }
    const Db::Query& row() const { return m_query; }
    void advance() {
        m_on = m_query.next();
        if (!m_on)
            noteError(m_query, m_errors);
    }

private:
    Db::Query m_query;
    QStringList* m_errors;
    bool m_on = false;
};

// A stored number as the record prints it: read whole (a 32-bit read turns 2^31 into -2147483648) and
// shown only when it lies within the range its use can take; otherwise, or when NULL, nothing.
QString storedNumber(const Db::Query& q, int column, qint64 lo, qint64 hi, const char* what) {
    if (q.isNull(column))
        return QString();
    const qint64 v = q.getInt64(column);
    return storedvalues::inRange(v, lo, hi, what) ? QString::number(v) : QString();
}

constexpr qint64 kLargestId = std::numeric_limits<int>::max();

// The result is read as the leading number of its text: anything else counts as not above 0.
int resultOf(const Db::Query& q, int column) {
    return tagline::toInt(q.getText(column).toUtf8());
}

} // namespace

std::vector<std::pair<QString, QVariantList>> activityStatements() {
    return {{runsStatement(), {}},
            {runRowsStatement("tb_op_video", kVideoColumns), {}},
            {runRowsStatement("tb_op_tm", kExerciseColumns, kExerciseCondition), {kExerciseOp}},
            {runRowsStatement("tb_op_test", kExamColumns), {}}};
}

PageWrite writeActivityPage(Db* db, const QString& path, const std::atomic<bool>& cancel, QStringList* errors,
                            bool smallLayout) {
    // The page is written as it is built, a piece at a time, through the checked replace: a record of a
    // million rows is a few hundred megabytes, which are never all in memory, and the page shown before
    // stays whole until the new one replaces it.
    textfile::Replacement out(path, false);
    if (!out.isOpen())
        return PageWrite::Failed;
    QString s;
    auto flush = [&] {
        out.write(textfile::toDisk(s));
        s.truncate(0);
    };
    auto abandon = [&](PageWrite why) {
        out.discard();
        return why;
    };

    // One snapshot for every statement: rows logged meanwhile appear in the next record. A read
    // transaction: with the write-ahead journal it holds nothing a writer waits for, so the learner's
    // work is saved at once while a long record is built.
    struct ReadSnapshot {
        Db* db;
        bool open;
        ~ReadSnapshot() {
            if (open)
                db->exec(QStringLiteral("COMMIT"));
        }
    } snapshot{db, db && db->exec(QStringLiteral("BEGIN"))};
    s = head(QStringLiteral("学习活动记录")) + summaryLines(db, errors);
    s += sectionHeading(QStringLiteral("活动记录"), "14.0pt");
    s += listpage::listBox(smallLayout ? 312 : 400, 730);

    const auto statements = activityStatements();
    Db::Query runs(db, statements[0].first);
    RunRows videos(db, statements[1].first, statements[1].second, errors);
    RunRows exercises(db, statements[2].first, statements[2].second, errors);
    RunRows exams(db, statements[3].first, statements[3].second, errors);

    const QString rowForm = QStringLiteral(
        "<tr class=\"row\" ><td align=\"center\" width=\"200\">%1</td><td align=\"center\" "
        "width=\"150\">%2</td>"
        "<td align=\"center\" width=\"150\">%3</td><td align=\"center\" width=\"120\">%4</td></tr>");
    int k = 0;
    while (runs.next()) {
        if (cancel.load(std::memory_order_relaxed))
            return abandon(PageWrite::Cancelled);
        if (s.size() > 256 * 1024)
            flush();
        const qint64 runRow = runs.getInt64(0);
        const CSession run{runs.getText(1), runs.getText(2), runs.getText(3),
                           runs.isNull(4) ? std::nullopt : std::optional<double>(runs.getDouble(4))};
        ++k;
        s += QStringLiteral(
                 "<table><tr><td width = 100px>第%1次</td><td width = 300px><u>%2</u>&nbsp;至 &nbsp;<u>%3"
                 "</u>&nbsp; </td><td width = 100px>共计：&nbsp;<u>%4</u>&nbsp;</td>\n")
                 .arg(k)
                 .arg(run.m_dtStart, run.m_dtEnd, spanText(secondsOf(run.m_span), SpanText::RunLength));
        s += QStringLiteral("<td width = 100px>") + detailsLink(QStringLiteral("action%1").arg(k)) +
             QStringLiteral("</td></tr></table>\n");
        s += foldBlock(QStringLiteral("action%1").arg(k)) + QLatin1Char('\n');

        bool opened = false;
        auto addRow = [&](const Db::Query& q, const QString& activity) {
            if (!opened) {
                s += kDetailTable;
                s +=
                    QStringLiteral("<tr><th align=\"center\"   valign=\"middle\"  width=\"200\">活动</th><th "
                                   "align=\"center\"   valign=\"middle\"  width=\"150\">开始</th><th "
                                   "align=\"center\"   valign=\"middle\"  width=\"150\">结束</th><th "
                                   "align=\"center\"  valign=\"middle\"  width=\"120\">用时</th>\n");
                opened = true;
            }
            const std::optional<double> span =
                q.isNull(3) ? std::nullopt : std::optional<double>(q.getDouble(3));
            s += rowForm.arg(activity, q.getText(1), q.getText(2), spanText(secondsOf(span), SpanText::Cell));
        };
        for (; videos.at(runRow); videos.advance()) {
            const Db::Query& q = videos.row();
            addRow(q, QStringLiteral("听课%1（%2）")
                          .arg(htmlEscaped(q.getText(4)),
                               resultOf(q, 5) > 0 ? QStringLiteral("完成") : QStringLiteral("部分")));
        }
        for (; exercises.at(runRow); exercises.advance()) {
            const Db::Query& q = exercises.row();
            addRow(q, QStringLiteral("练习(%1.%2.%3)（%4）")
                          .arg(storedNumber(q, 4, 0, kLargestId, "tb_op_tm.f_zjid"),
                               storedNumber(q, 5, 0, kLargestId, "tb_op_tm.f_zsdid"),
                               storedNumber(q, 6, 0, kLargestId, "tb_op_tm.f_id"),
                               resultOf(q, 7) > 0 ? QStringLiteral("正确") : QStringLiteral("错误")));
        }
        for (; exams.at(runRow); exams.advance()) {
            const Db::Query& q = exams.row();
            addRow(q, QStringLiteral("考试%1（得分:%2）")
                          .arg(storedNumber(q, 4, 1, storedvalues::kLargestPaperId, "tb_op_test.f_id"),
                               storedNumber(q, 5, 0, 100, "tb_op_test.f_score")));
        }
        if (opened)
            s += QStringLiteral("</table>");
        s += QStringLiteral("</div>");
    }
    noteError(runs, errors);
    s += QStringLiteral("</div></body>") + foldScript(false) + QStringLiteral("</html>");
    flush();
    return out.commit() ? PageWrite::Written : PageWrite::Failed;
}

} // namespace reports

CHtmlDlg::~CHtmlDlg() {
    // The build reads nothing of the page, but its end is announced to it.
    m_pReportJob.reset();
}

void CHtmlDlg::MakeActivityReport() {
    CHtmlDlg* pane = reports::reportPane();
    if (!pane)
        return;
    pane->m_pReportJob.reset();
    const QString dbPath = Globals::s_pConnection ? Globals::s_pConnection->path() : QString();
    const QString file = Globals::SkinPath(reports::kReportFile);
    // The window's layout is read here, on its own thread.
    const bool small = listpage::smallLayout();
    pane->m_pReportJob =
        std::make_unique<BackgroundJob>(pane, [pane, dbPath, file, small](const BackgroundJob::Control& job) {
            Db reader;
            reader.setErrorBoxes(false);
            QStringList errors;
            if (!dbPath.isEmpty() && !reader.open(dbPath))
                errors << QStringLiteral("打开题库oprecord.mdb失败");
            const reports::PageWrite result = reports::writeActivityPage(
                reader.isOpen() ? &reader : nullptr, file, job.stopFlag(), &errors, small);
            if (result == reports::PageWrite::Cancelled)
                return;
            const bool written = result == reports::PageWrite::Written;
            // A report asked for meanwhile has stopped this one, and this never runs.
            job.deliver([pane, errors, written, file] { pane->ShowReport(errors, written, file); });
        });
}

void CHtmlDlg::ShowReport(const QStringList& errors, bool written, const QString& file) {
    m_pReportJob.reset();
    for (const QString& error : errors)
        messageBox(nullptr, error);
    if (!written) {
        messageBox(this, QStringLiteral("文件创建失败!"));
        return;
    }
    navigate(file);
}
