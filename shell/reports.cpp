// The three study reports written to ".analysis.htm": time spent, activity record and progress.
#include "shell/reports.h"

#include "app/catalog.h"
#include "app/db.h"
#include "app/globals.h"
#include "app/records.h"
#include "app/storedvalues.h"
#include "platform/clock.h"
#include "platform/coursemarkup.h"
#include "shell/examdlg.h"
#include "shell/exerdlg.h"
#include "shell/htmldlg.h"
#include "shell/korveldlg.h"

#include "platform/msgbox.h"
#include "platform/textfile.h"

#include <QMetaObject>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace reports {

qint64 toSeconds(double days) {
    return std::llround(days * 86400.0);
}

QString spanText(qint64 seconds, SpanText kind) {
    QString s;
    if (seconds > 0) {
        const qint64 days = seconds / 86400;
        const qint64 hours = seconds / 3600 % 24;
        const qint64 minutes = seconds / 60 % 60;
        const qint64 secs = seconds % 60;
        if (days > 0)
            s += QStringLiteral("%1天").arg(days);
        if (hours > 0)
            s += QStringLiteral("%1小时").arg(hours);
        if (minutes > 0)
            s += QString::number(minutes) + (kind == SpanText::Cell || kind == SpanText::RunTime
                                                 ? QStringLiteral("分")
                                                 : QStringLiteral("分钟"));
        if (secs > 0 && (kind == SpanText::Cell || kind == SpanText::CellMinutes))
            s += QStringLiteral("%1秒").arg(secs);
    }
    if (s.isEmpty() && kind != SpanText::RunTime)
        return QStringLiteral("&nbsp;");
    return s;
}

QString secondsText(qint64 seconds) {
    QString s;
    if (seconds >= 3600)
        s += QStringLiteral("%1小时").arg(seconds / 3600);
    seconds %= 3600;
    if (seconds >= 60)
        s += QStringLiteral("%1分钟").arg(seconds / 60);
    return s.isEmpty() ? QStringLiteral("&nbsp;") : s;
}

} // namespace reports

namespace {

using reports::SpanText;
using reports::spanText;

// The differences of two date-time columns in days: NULL when either is missing or not a date-time.
const char kDiff[] = "julianday(f_end) - julianday(f_start)";
// The texts of date-times as the reports write them.
const char kRowDate[] = "'%Y-%m-%d %H:%M:%S'";
const char kRunDate[] = "'%m-%d %H:%M'";

// A span read from a column: none when NULL.
std::optional<double> spanOf(const Db::Query& q, const char* column) {
    if (q.isNull(column))
        return std::nullopt;
    return q.getDouble(column);
}

qint64 secondsOf(const std::optional<double>& days) {
    return days ? reports::toSeconds(*days) : 0;
}

// An operation id of an exercise attempt begins with this; exam entries begin with "test".
const QString kExerciseOp = QStringLiteral("op");

QString sectionHeading(const QString& title, const char* size) {
    return QStringLiteral("<h4 align=center style='margin-top:13pt;margin-right:0cm;margin-bottom:5.0pt;"
                          "margin-left:0cm;text-align:left;'><span style='font-family:黑体;font-size:%1'>%2"
                          "</span></h3>\n")
        .arg(QLatin1String(size), title);
}

// The html element, head, style sheet, body and title of every report.
QString head(const QString& title) {
    return QStringLiteral(
               "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n</head>\n"
               "<style type=\"text/css\" media=\"all\">@import \"css/css_stat.css\";</style>\n"
               "<body  style=\"overflow:hidden;font-size:12.0pt;font-family:宋体;color:black\" >\n"
               "<h3 align=center style='margin-top:0cm;margin-right:0cm;margin-bottom:8.0pt;"
               "margin-left:0cm;text-align:center;'><span style='font-family:宋体;font-size:16.0pt'>") +
           title + QStringLiteral("</span></h3>\n");
}

// The script that folds the detail blocks; the progress analysis closes the document on its last line.
QString foldScript(bool closeHtml) {
    return QStringLiteral("<script language=\"javascript\" type=\"text/javascript\">"
                          "\tfunction hideaction(obj){"
                          "var img=obj;"
                          "img.imgRolln=img.src; img.src=img.lowsrc; ;img.lowsrc=img.imgRolln;"
                          "\t\tif(img.style.display=='none'){\timg.style.display='';"
                          "\t\t}else { img.style.display='none'; } }") +
           (closeHtml ? QStringLiteral("</script></html>") : QStringLiteral("</script>"));
}

QString detailsLink(const QString& block) {
    return QStringLiteral("<a href=\"javascript:hideaction(%1);\">详情<img id=\"icon\" src=\"img/close.gif\" "
                          "lowsrc='img/open.gif' width=\"12\" height=\"11\" border=\"0\" /></a>")
        .arg(block);
}

QString foldBlock(const QString& block) {
    return QStringLiteral("<div id=\"%1\" style=\"overflow:auto;white-space:normal;vertical-align:middle;"
                          "display:none\">")
        .arg(block);
}

// Keeps the error of a query that failed, for a reader whose errors are shown later.
void noteError(const Db::Query& q, QStringList* errors) {
    if (errors && q.failed())
        *errors << q.error();
}

// First and last study day, the days between them, the number of runs and their total time.
QString summaryLines(Db* db, QStringList* errors = nullptr) {
    QString first, last, days;
    {
        Db::Query q(
            db, QStringLiteral("SELECT strftime('%Y-%m-%d', min(f_start)) AS firsttime, "
                               "strftime('%Y-%m-%d', max(f_start)) AS lasttime, "
                               "julianday(max(f_start)) - julianday(min(f_start)) AS diff FROM tb_op_login"));
        if (q.next() && !q.isNull("diff")) {
            first = q.getText("firsttime");
            last = q.getText("lasttime");
            days = QString::number(reports::toSeconds(q.getDouble("diff")) / 86400 + 1);
        }
        noteError(q, errors);
    }
    QString runs, runTime;
    {
        Db::Query q(db,
                    QStringLiteral("SELECT count(*) AS total, sum(%1) AS diff FROM tb_op_login").arg(kDiff));
        if (q.next()) {
            runs = QString::number(q.getInt("total"));
            if (!q.isNull("diff"))
                runTime = spanText(reports::toSeconds(q.getDouble("diff")), SpanText::RunTime);
        }
        noteError(q, errors);
    }
    return QStringLiteral(
               "&nbsp;&nbsp;&nbsp;&nbsp;首次学习：<u>%1</u>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;最近学习：<u>%2"
               "</u> &nbsp&nbsp;&nbsp;&nbsp;&nbsp;时间跨度：<u>%3</u>天<BR>\n")
               .arg(first, last, days) +
           QStringLiteral(
               "&nbsp;&nbsp;&nbsp;&nbsp;程序启动&nbsp;&nbsp;累计：<u>%1</u>次&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"
               "运行时长：<u>%2</u><BR>\n")
               .arg(runs, runTime);
}

// Sets each chapter's span from the rows (f_zjid, diff) of `statement`; chapters without a row keep theirs.
void fileChapterSpans(Db* db, const CKM& km, const QString& statement, const QVariantList& values,
                      qint64 CZhangjie::*span) {
    Db::Query q(db, statement, values);
    while (q.next()) {
        if (q.isNull("f_zjid"))
            continue;
        const int id = q.getInt("f_zjid");
        for (const auto& zj : km.m_arrZhangjie)
            if (zj->m_nID == id) {
                zj.get()->*span = secondsOf(spanOf(q, "diff"));
                break;
            }
    }
}

const QString kCell = QStringLiteral("<td align=\"center\" width=\"100\">%1</td>");
const QString kRowStart = QStringLiteral("<tr style=\"font-size:12.0pt;font-family:宋体;color:black\">");

QString cells(std::initializer_list<QString> texts) {
    QString s;
    for (const QString& t : texts)
        s += kCell.arg(t);
    return s;
}

// The lessons a chapter of the progress analysis counts, and their time.
struct LessonSums {
    int finished = 0, unfinished = 0;
    qint64 total = 0, finishedSeconds = 0, unfinishedSeconds = 0;
    void add(const CVideo& v) {
        total += v.m_nLength;
        if (v.m_nStatus == 1) {
            ++finished;
            finishedSeconds += v.m_nLength;
        } else {
            ++unfinished;
            unfinishedSeconds += v.m_nStatus == 0 ? v.m_nLength : v.m_nLength - v.m_nEndPos;
        }
    }
    void add(const LessonSums& o) {
        finished += o.finished;
        unfinished += o.unfinished;
        total += o.total;
        finishedSeconds += o.finishedSeconds;
        unfinishedSeconds += o.unfinishedSeconds;
    }
    QString cells() const {
        return QStringLiteral(
                   "<td width=\"150\">%1/%2</td><td width=\"150\">%3/%4</td><td width=\"150\">%5/%6</td>")
            .arg(finished + unfinished)
            .arg(reports::secondsText(total))
            .arg(finished)
            .arg(reports::secondsText(finishedSeconds))
            .arg(unfinished)
            .arg(reports::secondsText(unfinishedSeconds));
    }
};

// The questions of a chapter of the progress analysis by status.
struct QuestionCounts {
    int total = 0, notDone = 0, unfinished = 0, finished = 0, mastered = 0;
    void add(int status) {
        ++total;
        if (status == TMSTATUS_UNFINISHED)
            ++unfinished;
        else if (status == TMSTATUS_FINISHED)
            ++finished;
        else if (status == TMSTATUS_MASTERED)
            ++mastered;
        else
            ++notDone;
    }
    void add(const QuestionCounts& o) {
        total += o.total;
        notDone += o.notDone;
        unfinished += o.unfinished;
        finished += o.finished;
        mastered += o.mastered;
    }
    QString cells() const {
        return QStringLiteral("<td width=\"60\">%1</td><td width=\"60\">%2</td><td width=\"60\">%3</td>"
                              "<td width=\"60\">%4</td><td width=\"60\">%5</td>")
            .arg(total)
            .arg(notDone)
            .arg(unfinished)
            .arg(finished)
            .arg(mastered);
    }
};

// The number of a lesson: its file name between the first and the last dot.
QString lessonNumber(const QString& fileName) {
    const qsizetype first = fileName.indexOf(QLatin1Char('.'));
    const qsizetype last = fileName.lastIndexOf(QLatin1Char('.'));
    return first < last ? fileName.mid(first + 1, last - first - 1) : QString();
}

const QString kStatTable =
    QStringLiteral("<table id =\"table\" width=730px  cellpadding=\"0\" cellspacing=\"0\">\n");
const QString kDetailTable =
    QStringLiteral("<table id =\"tmtable\" width=730px  cellpadding=\"0\" cellspacing=\"0\">\n");

// A chapter's row of counts with its details link, and the start of its folded table of details.
QString chapterRow(int c, const QString& name, const QString& counts, const QString& block) {
    return kStatTable + QStringLiteral("<tr><td  width=\"200\">%1.").arg(c) + courseMarkup(name) +
           QStringLiteral("</td>") + counts + QStringLiteral("\n<td width = 60px>") + detailsLink(block) +
           QStringLiteral("</td></tr></table>\n") + foldBlock(block) + QLatin1Char('\n') + kDetailTable;
}

// The pane the reports show in: the main window's right pane.
CHtmlDlg* reportPane() {
    CKorvelDlg* main = CKorvelDlg::mainWindow();
    return main ? main->m_pRightHtmlDlg : nullptr;
}

const QString kReportFile = QStringLiteral(".analysis.htm");

} // namespace

int CHtmlDlg::OnBtnAna(const PageElement* pElement) {
    if (!pElement)
        return 0;
    switch (tagline::toInt(pElement->id.toUtf8())) {
    case 1:
        MakeTimeReport();
        break;
    case 2:
        MakeActivityReport();
        break;
    case 3:
        MakeProgressReport();
        break;
    default:
        break;
    }
    return 0;
}

QString reports::timePage(Db* db, const CKM* km) {
    const bool lessons = !Globals::s_bNoVideo;
    QString s = head(QStringLiteral("学习用时分析报告")) + summaryLines(db);
    s += sectionHeading(QStringLiteral("时间分布"), "14.0pt");
    // Under the summary lines and the heading, the list fits the part of the right pane on the screen.
    s += listpage::listBox(listpage::smallLayout() ? 312 : 400, 730);
    s += QStringLiteral(
        "<table id =\"table\" width=730px  style=\"font-size:12.0pt;font-family:宋体;color:black\" "
        "cellpadding=\"0\" cellspacing=\"0\">\n");
    if (lessons)
        s += QStringLiteral(
            "<tr><th align=\"center\" valign=\"middle\" width=\"70\" class=\"thl\">章节</th><th "
            "align=\"center\"   "
            "valign=\"middle\"  width=\"100\">听课</th><th align=\"center\"  valign=\"middle\"  "
            "width=\"100\">练习"
            "</th><th align=\"center\"  valign=\"middle\"  width=\"100\">总计</th> <th align=\"center\"  "
            "valign=\"middle\"  width=\"70\">考试</th><th align=\"center\"  valign=\"middle\"  "
            "width=\"100\">用时"
            "</th></tr>\n");
    else
        s += QStringLiteral("<tr><th align=\"center\" valign=\"middle\" width=\"70\" "
                            "class=\"thl\">章节</th><th align=\"center\"  "
                            "valign=\"middle\"  width=\"100\">练习</th> <th align=\"center\"  "
                            "valign=\"middle\"  width=\"70\">考试"
                            "</th><th align=\"center\"  valign=\"middle\"  width=\"100\">用时</th></tr>\n");

    static const std::vector<std::unique_ptr<CZhangjie>> kNoChapters;
    static const std::vector<std::unique_ptr<CTest>> kNoPapers;
    const auto& chapters = km ? km->m_arrZhangjie : kNoChapters;
    const auto& papers = km ? km->m_arrTest : kNoPapers;
    if (km) {
        fileChapterSpans(
            db, *km,
            QStringLiteral("SELECT f_zjid, sum(%1) AS diff FROM tb_op_video GROUP BY f_zjid").arg(kDiff), {},
            &CZhangjie::m_spanVideo);
        fileChapterSpans(
            db, *km,
            QStringLiteral("SELECT f_zjid, sum(%1) AS diff FROM tb_op_tm WHERE substr(f_opid, 1, 2) = ? "
                           "GROUP BY f_zjid")
                .arg(kDiff),
            {kExerciseOp}, &CZhangjie::m_spanExer);
        Db::Query q(db,
                    QStringLiteral("SELECT f_id, sum(%1) AS diff FROM tb_op_test GROUP BY f_id").arg(kDiff));
        while (q.next()) {
            const int id = q.getInt("f_id");
            for (const auto& t : papers)
                if (t->m_nID == id) {
                    t->m_spanTest = secondsOf(spanOf(q, "diff"));
                    break;
                }
        }
    }

    qint64 video = 0, exer = 0, exam = 0;
    const size_t n = std::max(chapters.size(), papers.size());
    for (size_t j = 0; j < n; ++j) {
        s += kRowStart;
        if (j < chapters.size()) {
            const CZhangjie& zj = *chapters[j];
            video += zj.m_spanVideo;
            exer += zj.m_spanExer;
            s += kCell.arg(QStringLiteral("第%1章").arg(zj.m_nID));
            if (lessons)
                s += cells({spanText(zj.m_spanVideo, SpanText::Cell), spanText(zj.m_spanExer, SpanText::Cell),
                            spanText(zj.m_spanExer + zj.m_spanVideo, SpanText::Cell)});
            else
                s += kCell.arg(spanText(zj.m_spanExer, SpanText::Cell));
        } else {
            s += kCell.arg(QStringLiteral("&nbsp;"));
            const QString blank = QStringLiteral("&nbsp;");
            s += lessons ? cells({blank, blank, blank}) : kCell.arg(blank);
        }
        if (j < papers.size()) {
            exam += papers[j]->m_spanTest;
            s += cells({QStringLiteral("考卷%1").arg(papers[j]->m_nID),
                        spanText(papers[j]->m_spanTest, SpanText::Cell)});
        } else {
            s += cells({QStringLiteral("&nbsp;"), QStringLiteral("&nbsp;")});
        }
        s += QStringLiteral("</tr>\n");
    }

    const QString blank = QStringLiteral("&nbsp;");
    s += QStringLiteral("<tr  style=\"font-size:12.0pt;font-family:宋体;color:black\">") +
         kCell.arg(QStringLiteral("合计"));
    if (lessons)
        s += cells({spanText(video, SpanText::Cell), spanText(exer, SpanText::CellMinutes),
                    spanText(exer + video, SpanText::Cell), blank, spanText(exam, SpanText::Cell)});
    else
        s += cells({spanText(exer, SpanText::CellMinutes), blank, spanText(exam, SpanText::Cell)});
    s += QStringLiteral("</tr>\n");
    s += QStringLiteral("</table></div></body></html>");
    return s;
}

void CHtmlDlg::MakeTimeReport() {
    PublishReport(reports::timePage(Globals::s_pConnection, Globals::s_pCurKM));
}

// --- Activity record ---------------------------------------------------------------------------------

namespace {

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

namespace reports {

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

void CHtmlDlg::PublishReport(const QString& text) {
    CHtmlDlg* pane = reportPane();
    if (!pane)
        return;
    pane->m_pReportJob.reset();
    listpage::publish(*pane, kReportFile, text);
}

void CHtmlDlg::MakeActivityReport() {
    CHtmlDlg* pane = reportPane();
    if (!pane)
        return;
    pane->m_pReportJob.reset();
    const QString dbPath = Globals::s_pConnection ? Globals::s_pConnection->path() : QString();
    const QString file = Globals::SkinPath(kReportFile);
    // The window's layout is read here, on its own thread.
    const bool small = listpage::smallLayout();
    pane->m_pReportJob =
        std::make_unique<ReportJob>([pane, dbPath, file, small](const std::atomic<bool>& cancel, quint64 id) {
            Db reader;
            reader.setErrorBoxes(false);
            QStringList errors;
            if (!dbPath.isEmpty() && !reader.open(dbPath))
                errors << QStringLiteral("打开题库oprecord.mdb失败");
            const reports::PageWrite result =
                reports::writeActivityPage(reader.isOpen() ? &reader : nullptr, file, cancel, &errors, small);
            if (result == reports::PageWrite::Cancelled || cancel)
                return;
            const bool written = result == reports::PageWrite::Written;
            QMetaObject::invokeMethod(
                pane, [pane, id, errors, written, file] { pane->ShowReport(id, errors, written, file); },
                Qt::QueuedConnection);
        });
}

void CHtmlDlg::ShowReport(quint64 id, const QStringList& errors, bool written, const QString& file) {
    // A report asked for after this one has replaced it.
    if (!m_pReportJob || m_pReportJob->m_nID != id)
        return;
    m_pReportJob.reset();
    for (const QString& error : errors)
        messageBox(nullptr, error);
    if (!written) {
        messageBox(this, QStringLiteral("文件创建失败!"));
        return;
    }
    navigate(file);
}

QString reports::progressPage(const CKM* km) {
    QString s = head(QStringLiteral("学习进度分析"));
    s += listpage::listBox(listpage::smallLayout() ? 382 : 470, 730);

    if (!Globals::s_bNoVideo) {
        s += sectionHeading(QStringLiteral("学习环节：听课"), "12.0pt");
        s += kStatTable;
        s += QStringLiteral(
            "<tr><td align=\"center\" width=\"200\">章节</td><td align=\"center\" width=\"150\">"
            "总节数/时长</td><td align=\"center\" width=\"150\">完成节数/时长</td><td "
            "align=\"center\"width=\"150\">未完成节数/时长</td><td align=\"center\"width=\"60\">"
            "&nbsp;</td></tr></table>\n");
        LessonSums all;
        int c = 0;
        if (km)
            for (const auto& zj : km->m_arrZhangjie) {
                ++c;
                LessonSums sums;
                QString rows;
                for (const auto& v : km->m_arrVideo) {
                    if (v->m_nZJID != zj->m_nID)
                        continue;
                    sums.add(*v);
                    const QString number = htmlEscaped(lessonNumber(v->m_strFileName));
                    if (v->m_nStatus == 0)
                        rows += QStringLiteral(
                                    "<tr class=\"row\"><td  width=\"50\" class=\"spec\">&nbsp;</td><td "
                                    "align=center width=\"150\">%1</td><td width=\"530\">%2</td></tr>\n")
                                    .arg(number, courseMarkup(v->m_strDesc));
                    else
                        rows += QStringLiteral("<tr class=\"row\" ><td  align=\"center\" width=\"50\" "
                                               "class=\"spec\"><img src=\"img/%1\"></td><td align=center "
                                               "width=\"150\">%2</td><td width=\"530\">%3</td></tr>\n")
                                    .arg(v->m_nStatus == 1 ? QStringLiteral("img_r.png")
                                                           : QStringLiteral("img_hr.png"),
                                         number, courseMarkup(v->m_strDesc));
                }
                all.add(sums);
                s += chapterRow(c, zj->m_strName, sums.cells(), QStringLiteral("video%1").arg(c));
                s += QStringLiteral(
                    "<tr><th align=\"center\" width=\"50\" class=\"thl\">状态</th><th align=\"center\" "
                    "width=\"150\">编号</th><th align=\"center\"width=\"530\">内容</th></tr>\n");
                s += rows + QStringLiteral("</table></div>");
            }
        s += kStatTable;
        s += QStringLiteral("<tr><td  width=\"200\">合计</td>") + all.cells() +
             QStringLiteral("<td width = 60px>&nbsp;</td></tr></table>\n");
    }

    s += sectionHeading(QStringLiteral("学习环节：练习"), "12.0pt");
    s += kStatTable;
    s += QStringLiteral(
        "<tr><td align=\"center\" width=\"200\">章节</td><td align=\"center\" width=\"60\">总数</td>"
        "<td align=\"center\" width=\"60\">未做</td><td align=\"center\"width=\"60\">未完成</td><td "
        "align=\"center\"width=\"60\">完成</td><td align=\"center\"width=\"60\">掌握</td><td "
        "align=\"center\"width=\"60\">&nbsp;</td></tr></table>\n");
    QuestionCounts all;
    int c = 0;
    if (km)
        for (const auto& zj : km->m_arrZhangjie) {
            ++c;
            QuestionCounts counts;
            for (const auto& zsd : zj->m_arrZSD)
                for (const CTM* tm : zsd->m_arrTM)
                    counts.add(tm->m_nStatus);
            all.add(counts);
            s += chapterRow(c, zj->m_strName, counts.cells(), QStringLiteral("exer%1").arg(c));
            for (const auto& tm : Globals::s_arrTM)
                if (tm->m_nZJID == zj->m_nID)
                    s += listpage::questionRow(*tm, listpage::statusPicture(tm->m_nStatus), 450,
                                               tm->m_nStatus == TMSTATUS_FINISHED ||
                                                   tm->m_nStatus == TMSTATUS_MASTERED);
            s += QStringLiteral("</table></div>\n");
        }
    s += kStatTable;
    s += QStringLiteral("<tr><td  width=\"200\">合计</td>") + all.cells() +
         QStringLiteral("<td width=\"60\">&nbsp;</td></tr></table>\n");

    s += sectionHeading(QStringLiteral("学习环节：考试"), "12.0pt");
    s += QStringLiteral("<table id =\"examtable\" width=550px  cellpadding=\"0\" cellspacing=\"0\">\n");
    s += QStringLiteral(
        "<tr><td  align=\"center\" width=\"50\" >状态</td><td  align=\"center\" width=\"100\">编号</td>"
        "<td  align=\"center\" width=\"100\">上次得分</td><td  align=\"center\" width=\"200\">上次考试"
        "时间</td><td  align=\"center\" width=\"100\">上次用时</td></tr>\n");
    if (km)
        for (const auto& t : km->m_arrTest)
            s += paperRow(*t,
                          clockservice::localTime(t->m_tLastChange).toString(QStringLiteral("MM-dd HH:mm")));
    s += QStringLiteral("</table>");
    s += QStringLiteral("</div></body>") + foldScript(true);
    return s;
}

void CHtmlDlg::MakeProgressReport() {
    const CKorvelDlg* main = CKorvelDlg::mainWindow();
    PublishReport(reports::progressPage(main ? main->m_pKM : nullptr));
}
