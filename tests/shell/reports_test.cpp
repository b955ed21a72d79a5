// The study reports: duration texts, and the three pages written from a learning-record database with
// runs over several days and from the catalogue's statuses.
#include "app/db.h"
#include "app/records.h"
#include "platform/clock.h"
#include "shell/htmldlg.h"
#include "shell/reports.h"
#include "tests/shell/pagetest.h"
#include "tests/shell/shellfixture.h"

#include <QFile>

namespace {

using namespace shelltest;
using reports::SpanText;

// Each row gives a number of seconds, the kind of text wanted and the exact text spanText must
// return. Zero parts are left out: 129600 s (1.5 days) as RunTime is one day twelve hours. 90061 s
// is 86400 + 3600 + 60 + 1, so Cell shows all four parts while RunLength stops at minutes, which
// also leaves 59 s blank. Zero and negative spans give "&nbsp;", except RunTime, which gives an
// empty text.
TEST(ReportTexts, SpansAndLessonTimes) {
    const struct {
        qint64 seconds;
        SpanText kind;
        const char* text;
    } spans[] = {
        {129600, SpanText::RunTime, "1天12小时"},
        {1, SpanText::Cell, "1秒"},
        {0, SpanText::Cell, "&nbsp;"},
        {0, SpanText::RunTime, ""},
        {0, SpanText::RunLength, "&nbsp;"},
        {3600, SpanText::Cell, "1小时"},
        {60, SpanText::Cell, "1分"},
        {900, SpanText::CellMinutes, "15分钟"},
        {90061, SpanText::Cell, "1天1小时1分1秒"},
        {90061, SpanText::RunLength, "1天1小时1分钟"},
        {59, SpanText::RunLength, "&nbsp;"},
        {-5, SpanText::Cell, "&nbsp;"},
    };
    // The seconds are streamed on failure to name the failing row.
    for (const auto& s : spans)
        EXPECT_EQ(reports::spanText(s.seconds, s.kind), QString::fromUtf8(s.text)) << s.seconds;
    // Days to seconds go to the nearest second: 0.4 seconds are none.
    EXPECT_EQ(reports::toSeconds(0.4 / 86400), 0);
    // 0.6 / 86400 of a day is 0.6 s and rounds up to one second; 1.5 days is 1.5 × 86400 = 129600
    // s, the span of the first RunTime row above.
    EXPECT_EQ(reports::toSeconds(0.6 / 86400), 1);
    EXPECT_EQ(reports::toSeconds(1.5), 129600);

    // secondsText keeps hours and whole minutes only: 3659 s is one hour with its 59 s dropped,
    // 3661 s is one hour one minute, and anything under 60 s is "&nbsp;".
    const struct {
        qint64 seconds;
        const char* text;
    } lessons[] = {
        {3600, "1小时"}, {60, "1分钟"},  {3661, "1小时1分钟"}, {5400, "1小时30分钟"},
        {7200, "2小时"}, {59, "&nbsp;"}, {0, "&nbsp;"},        {3659, "1小时"},
    };
    for (const auto& l : lessons)
        EXPECT_EQ(reports::secondsText(l.seconds), QString::fromUtf8(l.text)) << l.seconds;
}

// Fixture over the main-window setup whose catalogue has one subject, chapters with ids 1 and 3,
// three questions (1001 and 1003 in chapter 1, 1002 in chapter 3), three lessons of 3000, 600 and
// 60 s (the first two in chapter 1), and three papers tied to questions 1001, 1002 and 1003.
class ReportsTest : public MainWindowTest {
protected:
    void SetUp() override {
        // The base setup runs first; the catalogue and the record database are then laid on top of
        // it.
        MainWindowTest::SetUp();
        // Chapters 1 and 3: a chapter's id is not its position.
        writeCatalogue({
            QStringLiteral("<type:km><id:1><name:Orvane 2005><version:1>"),
            QStringLiteral("<type:zj><kmid:1><zjid:1><name:启动与退出>"),
            QStringLiteral("<type:zj><kmid:1><zjid:3><name:数据输入>"),
            QStringLiteral("<type:zsd><kmid:1><zjid:1><id:1><require:1><desc:启动程序>"),
            QStringLiteral("<type:zsd><kmid:1><zjid:3><id:1><require:1><desc:输入数据>"),
            QStringLiteral("<type:tm><tmid:1001><kmid:1><zjid:1><zsdid:1><diff:1><disabled:1><jifen:1>"
                           "<zsddesc:启动><tmdesc:启动程序>"),
            QStringLiteral("<type:tm><tmid:1003><kmid:1><zjid:1><zsdid:1><diff:1><disabled:1><jifen:1>"
                           "<zsddesc:退出><tmdesc:退出程序>"),
            QStringLiteral("<type:tm><tmid:1002><kmid:1><zjid:3><zsdid:1><diff:1><disabled:1><jifen:1>"
                           "<zsddesc:输入><tmdesc:输入数字>"),
            QStringLiteral(
                "<type:video><kmid:1><zjid:1><filename:v.1.1.wmv><length:3000><jifen:1><desc:第一课>"),
            QStringLiteral(
                "<type:video><kmid:1><zjid:1><filename:v.1.2.wmv><length:600><jifen:1><desc:第二课>"),
            QStringLiteral(
                "<type:video><kmid:1><zjid:3><filename:v.3.1.wmv><length:60><jifen:1><desc:第三课>"),
            QStringLiteral("<type:test><kmid:1><testid:1><tmindex:1><tmid:1001>"),
            QStringLiteral("<type:test><kmid:1><testid:2><tmindex:1><tmid:1002>"),
            QStringLiteral("<type:test><kmid:1><testid:3><tmindex:1><tmid:1003>"),
        });
        openRecords();
    }

    // An ASSERT in a helper returns only from the helper, so a test goes on after a refused
    // statement; the SQL is printed to name it.
    static void exec(const QString& sql, const QVariantList& values) {
        ASSERT_TRUE(Globals::s_pConnection->exec(sql, values)) << sql.toStdString();
    }

    // One run of the program: its session id, start and end.
    static void writeRun(const char* session, const char* start, const char* end) {
        // Each run row belongs to subject 1 and user 'default'; the run's length is its end minus
        // its start.
        exec(QStringLiteral("INSERT INTO tb_op_login (f_sessionid, f_kmid, f_userid, f_start, f_end, "
                            "f_jifen) VALUES (?, 1, 'default', ?, ?, 1)"),
             {session, start, end});
    }

    // Two runs two days apart. The first listens to chapters 1 and 3 and practises chapter 1; the second
    // practises chapter 3 for a second and takes paper 2, whose question entry is no exercise.
    static void writeStudy() {
        // Run s1 lasts 1 h 30 min and s2 45 min 30 s, two days apart: 5400 + 2730 = 8130 s in all,
        // which the time report shows as two hours fifteen minutes.
        writeRun("s1", "2012-07-01 18:00:00", "2012-07-01 19:30:00");
        writeRun("s2", "2012-07-03 09:00:00", "2012-07-03 09:45:30");
        // Parameters in order: session, chapter id, file name, start, end, result.
        const QString video = QStringLiteral(
            "INSERT INTO tb_op_video (f_userid, f_sessionid, f_opid, f_kmid, f_zjid, f_zsdid, "
            "f_filename, f_startpos, f_endpos, f_start, f_end, f_jifen, f_result, f_desc) VALUES "
            "('default', ?, 'video', 1, ?, 0, ?, 0, 0, ?, ?, 1, ?, 'play video')");
        // Chapter 1's first lesson, 30 minutes, result 1, which the activity record shows as
        // finished (完成).
        exec(video, {"s1", 1, "v.1.1.wmv", "2012-07-01 18:00:00", "2012-07-01 18:30:00", 1});
        // Chapter 3's lesson, 10 minutes; its result goes in as the text "-1" and shows as partial
        // (部分).
        exec(video, {"s1", 3, "v.3.1.wmv", "2012-07-01 18:30:00", "2012-07-01 18:40:00", "-1"});
        // No chapter has id 2 (the second chapter is 3): these five minutes belong to no chapter.
        exec(video, {"s1", 2, "v.2.1.wmv", "2012-07-01 18:40:00", "2012-07-01 18:45:00", 0});
        // Parameters in order: session, op id, chapter id, question id, start, end, result.
        const QString tm = QStringLiteral(
            "INSERT INTO tb_op_tm (f_userid, f_sessionid, f_opid, f_kmid, f_zjid, f_zsdid, f_id, "
            "f_start, f_end, f_jifen, f_result) VALUES ('default', ?, ?, 1, ?, 1, ?, ?, ?, 1, ?)");
        // Question 1001 in chapter 1 for 15 minutes with result 2, shown as right (正确).
        exec(tm, {"s1", "op2012-07-01 18:45:00", 1, 1001, "2012-07-01 18:45:00", "2012-07-01 19:00:00", 2});
        // Question 1002 in chapter 3 for one second with result -1, shown as wrong (错误); this
        // second is chapter 3's whole exercise time.
        exec(tm, {"s2", "op2012-07-03 09:00:00", 3, 1002, "2012-07-03 09:00:00", "2012-07-03 09:00:01", -1});
        // The question entry of paper 2, told apart by its op id: it runs ten minutes yet adds
        // nothing to chapter 3's exercise time and gets no exercise row.
        exec(tm, {"s2", "test_2_2012-07-03 09:10:00_1002", 3, 1002, "2012-07-03 09:10:00",
                  "2012-07-03 09:20:00", 1});
        // Paper 2 for 30 minutes with score 80; its subject id is 1000, not 1, and it still shows
        // in both reports.
        exec(QStringLiteral(
                 "INSERT INTO tb_op_test (f_sessionid, f_opid, f_kmid, f_userid, f_id, f_start, f_end, "
                 "f_score, f_jifen) VALUES (?, ?, 1000, 'default', ?, ?, ?, ?, 1)"),
             {"s2", "test2012-07-03 09:10:00", 2, "2012-07-03 09:10:00", "2012-07-03 09:40:00", 80});
    }

    // Every report is written to the same page file, so this returns whichever report was made
    // last.
    QString report() const {
        return textfile::fromDisk(prog.readBytes(QStringLiteral("pf_blue/.analysis.htm")));
    }

    // The activity record as the learner gets it: built on its own thread, shown in the right pane.
    QString activityReport(CKorvelDlg& w) const {
        // The build runs on its own thread; waiting for IsBuildingReport to turn false is what
        // makes the file read next the finished record.
        w.m_pRightHtmlDlg->MakeActivityReport();
        EXPECT_TRUE(pagetest::waitUntil([&] { return !w.m_pRightHtmlDlg->IsBuildingReport(); }));
        return textfile::fromDisk(prog.readBytes(QStringLiteral("pf_blue/.analysis.htm")));
    }
};

// Opening tag of each time-report row; the chapter and paper cells follow it.
const QString kRow = QStringLiteral("<tr style=\"font-size:12.0pt;font-family:宋体;color:black\">");
// One centred cell of width 100 per text, in order; the texts go in unescaped, so "&nbsp;" stands
// for a blank cell.
QString cells(const QStringList& texts) {
    QString s;
    for (const QString& t : texts)
        s += QStringLiteral("<td align=\"center\" width=\"100\">%1</td>").arg(t);
    return s;
}

// The five minutes written under chapter id 2 appear nowhere, and each chapter's time is found by
// its id, though chapter 3 sits second.
TEST_F(ReportsTest, TimeReportFilesSpansByChapterIdAndPaper) {
    writeStudy();
    CKorvelDlg& w = start();
    w.m_pRightHtmlDlg->MakeTimeReport();
    const QString page = report();
    // First and last study days and the span between them, two days.
    EXPECT_TRUE(page.contains(
        QStringLiteral("首次学习：<u>2012-07-01</u>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;最近学习：<u>"
                       "2012-07-03</u> &nbsp&nbsp;&nbsp;&nbsp;&nbsp;时间跨度：<u>2</u>天<BR>\n")));
    // Two runs; the 30 s past 2 h 15 min are dropped, as the RunTime text drops seconds.
    EXPECT_TRUE(page.contains(
        QStringLiteral("累计：<u>2</u>次&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;运行时长：<u>2小时15分</u>")));
    const QString blank = QStringLiteral("&nbsp;");
    // Chapter 1: lesson 30 min, exercise 15 min, their sum 45 min, beside paper 1, never taken,
    // with a blank time.
    EXPECT_TRUE(page.contains(kRow + cells({"第1章", "30分", "15分", "45分", "考卷1", blank}) + "</tr>\n"));
    // Chapter 3: lesson 10 min, exercise one second, sum 10 min 1 s, beside paper 2's 30 minutes.
    EXPECT_TRUE(
        page.contains(kRow + cells({"第3章", "10分", "1秒", "10分1秒", "考卷2", "30分"}) + "</tr>\n"));
    // Three papers, two chapters: the third row has empty chapter cells.
    EXPECT_TRUE(page.contains(kRow + cells({blank, blank, blank, blank, "考卷3", blank}) + "</tr>\n"));
    // Totals: 30 + 10 = 40 min of lessons without chapter 2's five, 15 min 1 s of exercise, 55 min
    // 1 s together and 30 min of papers; the exercise total is written in a different unit text
    // than the cells.
    EXPECT_TRUE(page.contains(cells({"合计", "40分", "15分钟1秒", "55分1秒", blank, "30分"}) + "</tr>\n"));
    EXPECT_TRUE(page.endsWith(QStringLiteral("</table></div></body></html>")));
    // The lesson span is kept on the chapter object too: index 1 holds chapter id 3, with 600 s.
    EXPECT_EQ(Globals::s_pCurKM->m_arrZhangjie[1]->m_spanVideo, 600);
    EXPECT_TRUE(boxTexts().isEmpty());

    // Without lessons every row has four cells.
    Globals::s_bNoVideo = true;
    // With s_bNoVideo the lesson and sum columns go, leaving chapter, exercise, paper and paper
    // time.
    w.m_pRightHtmlDlg->MakeTimeReport();
    const QString noVideo = report();
    EXPECT_TRUE(noVideo.contains(kRow + cells({"第3章", "1秒", "考卷2", "30分"}) + "</tr>\n"));
    EXPECT_TRUE(noVideo.contains(kRow + cells({blank, blank, "考卷3", blank}) + "</tr>\n"));
    EXPECT_TRUE(noVideo.contains(cells({"合计", "15分钟1秒", blank, "30分"}) + "</tr>\n"));
}

// With no rows in any log table the summary fields are empty and the run count is 0, yet chapter
// rows still list their papers beside blank cells.
TEST_F(ReportsTest, EmptyLogTablesGiveEmptySummaryAndCells) {
    CKorvelDlg& w = start();
    w.m_pRightHtmlDlg->MakeTimeReport();
    const QString page = report();
    EXPECT_TRUE(page.contains(QStringLiteral("首次学习：<u></u>")));
    EXPECT_TRUE(page.contains(QStringLiteral("时间跨度：<u></u>天")));
    EXPECT_TRUE(
        page.contains(QStringLiteral("累计：<u>0</u>次&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;运行时长：<u></u>")));
    const QString blank = QStringLiteral("&nbsp;");
    EXPECT_TRUE(page.contains(kRow + cells({"第3章", blank, blank, blank, "考卷2", blank})));
    // With no runs the activity record numbers none.
    EXPECT_FALSE(activityReport(w).contains(QStringLiteral("第1次")));
}

TEST_F(ReportsTest, ActivityRecordListsEachRunWithItsActivities) {
    writeStudy();
    CKorvelDlg& w = start();
    const QString page = activityReport(w);
    // First run's header: its number, start and end as month-day hour:minute, and its length, 1 h
    // 30 min.
    EXPECT_TRUE(page.contains(
        QStringLiteral("<table><tr><td width = 100px>第1次</td><td width = 300px><u>07-01 18:00</u>"
                       "&nbsp;至 &nbsp;<u>07-01 19:30</u>&nbsp; </td><td width = 100px>共计："
                       "&nbsp;<u>1小时30分钟</u>&nbsp;</td>\n")));
    EXPECT_TRUE(page.contains(QStringLiteral("<u>07-03 09:00</u>&nbsp;至 &nbsp;<u>07-03 09:45</u>")));
    // The second run's 45 min 30 s shows as 45 minutes, seconds dropped.
    EXPECT_TRUE(page.contains(QStringLiteral("<u>45分钟</u>")));
    // One activity row: what was done, its start, its end and its length, each in a fixed-width
    // centred cell.
    auto row = [](const char* what, const char* start, const char* end, const char* span) {
        return QStringLiteral(
                   "<tr class=\"row\" ><td align=\"center\" width=\"200\">%1</td><td align=\"center\" "
                   "width=\"150\">%2</td><td align=\"center\" width=\"150\">%3</td><td align=\"center\" "
                   "width=\"120\">%4</td></tr>")
            .arg(QString::fromUtf8(what), QLatin1String(start), QLatin1String(end), QString::fromUtf8(span));
    };
    // Run 1: two lessons, one exercise; run 2: an exercise and an exam, without the exam's question entry.
    const qsizetype run2 = page.indexOf(QStringLiteral("第2次"));
    // Cutting the page at the second run's header keeps each check within its own run.
    ASSERT_GT(run2, 0);
    const QString first = page.left(run2), second = page.mid(run2);
    // Concatenated rows must be adjacent on the page: the two lessons in order of start, one
    // directly after the other.
    EXPECT_TRUE(
        first.contains(row("听课v.1.1.wmv（完成）", "2012-07-01 18:00:00", "2012-07-01 18:30:00", "30分") +
                       row("听课v.3.1.wmv（部分）", "2012-07-01 18:30:00", "2012-07-01 18:40:00", "10分")));
    EXPECT_TRUE(
        first.contains(row("练习(1.1.1001)（正确）", "2012-07-01 18:45:00", "2012-07-01 19:00:00", "15分")));
    // The exercise row is followed directly by the exam row, so paper 2's question entry, which
    // starts between them, is not listed.
    EXPECT_TRUE(
        second.contains(row("练习(3.1.1002)（错误）", "2012-07-03 09:00:00", "2012-07-03 09:00:01", "1秒") +
                        row("考试2（得分:80）", "2012-07-03 09:10:00", "2012-07-03 09:40:00", "30分")));
    // Exactly two exercise rows in the whole record, and one attempt table for each of the two
    // runs.
    EXPECT_EQ(page.count(QStringLiteral("练习(")), 2);
    EXPECT_EQ(page.count(QStringLiteral("<table id =\"tmtable\"")), 2);
    EXPECT_TRUE(page.contains(QStringLiteral("hideaction(action2);")));
    EXPECT_TRUE(page.endsWith(QStringLiteral("</script></html>")));
}

TEST_F(ReportsTest, ActivityRecordShowsNoStoredNumberOutsideTheRangeOfItsUse) {
    // Rows of one run whose numbers lie past their range (a 32-bit read would print the top bits away or
    // the int limits), and in-range neighbours that still show.
    writeRun("s1", "2012-07-01 18:00:00", "2012-07-01 19:30:00");
    // -5 is no chapter id, 2^32 + 1 would read back as 1 through 32 bits, and 2^31 is one past the
    // largest int; each such field shows blank while the row's other numbers stay.
    const struct {
        qint64 zjid, zsdid, id;
        const char* shown;
    } exercises[] = {
        {-5, 1, 1001, "练习(.1.1001)"},
        {1, qint64(1) << 32 | 1, 1001, "练习(1..1001)"},
        {1, 1, qint64(1) << 31, "练习(1.1.)"},
        {3, 1, 1002, "练习(3.1.1002)"},
    };
    // All four attempts go into run s1 with the same times and result 1.
    for (const auto& e : exercises)
        exec(QStringLiteral(
                 "INSERT INTO tb_op_tm (f_userid, f_sessionid, f_opid, f_kmid, f_zjid, f_zsdid, f_id, "
                 "f_start, f_end, f_jifen, f_result) VALUES ('default', 's1', 'op', 1, ?, ?, ?, "
                 "'2012-07-01 18:45:00', '2012-07-01 19:00:00', 1, 1)"),
             {e.zjid, e.zsdid, e.id});
    // Score 100 shows but 1215752191, -1 and 101 leave the score blank; ids 2^31 and 0 leave the
    // id blank.
    const struct {
        qint64 id, score;
        const char* shown;
    } exams[] = {
        {1, 1215752191, "考试1（得分:）"}, {qint64(1) << 31, 50, "考试（得分:50）"},
        {2, -1, "考试2（得分:）"},         {0, 101, "考试（得分:）"},
        {3, 100, "考试3（得分:100）"},
    };
    for (const auto& e : exams)
        exec(QStringLiteral(
                 "INSERT INTO tb_op_test (f_sessionid, f_opid, f_kmid, f_userid, f_id, f_start, f_end, "
                 "f_score, f_jifen) VALUES ('s1', 'test', 1000, 'default', ?, '2012-07-01 19:00:00', "
                 "'2012-07-01 19:10:00', ?, 1)"),
             {e.id, e.score});

    CKorvelDlg& w = start();
    const QString page = activityReport(w);
    for (const auto& e : exercises)
        EXPECT_TRUE(page.contains(QStringLiteral("<td align=\"center\" width=\"200\">%1（正确）</td>")
                                      .arg(QString::fromUtf8(e.shown))))
            << e.shown;
    for (const auto& e : exams)
        EXPECT_TRUE(page.contains(
            QStringLiteral("<td align=\"center\" width=\"200\">%1</td>").arg(QString::fromUtf8(e.shown))))
            << e.shown;
    // None of the raw out-of-range values may appear anywhere on the page, nor a minus sign after
    // the exercise or score label.
    for (const char* t : {"1215752191", "2147483648", "4294967297", "练习(-", "得分:-", "得分:101"})
        EXPECT_FALSE(page.contains(QString::fromUtf8(t))) << t;
    // Each field out of range is named once in the run log.
    const QStringList log = logLines();
    // A field is named once however many rows break it: tb_op_test.f_score has three such rows and
    // tb_op_test.f_id two, yet each must match exactly one log line.
    for (const char* field :
         {"tb_op_tm.f_zjid", "tb_op_tm.f_zsdid", "tb_op_tm.f_id", "tb_op_test.f_id", "tb_op_test.f_score"})
        EXPECT_EQ(log.filter(QLatin1String(field)).size(), 1) << field;
}

TEST_F(ReportsTest, ActivityRecordOrdersRunsByStoredTimeThroughIndexesAFileGainsAtOpen) {
    // A file written before the indexes existed gains them when it is opened.
    const char* const indexes[] = {"ix_op_login_start", "ix_op_video_session", "ix_op_tm_session",
                                   "ix_op_test_session"};
    // Dropping the four indexes and reopening the connection stands for a record file written
    // before they existed.
    for (const char* index : indexes)
        exec(QStringLiteral("DROP INDEX %1").arg(QLatin1String(index)), {});
    Globals::CloseConnection();
    Globals::OpenConnection();
    ASSERT_NE(Globals::s_pConnection, nullptr);
    // Each index must be back in sqlite_master after the reopen.
    for (const char* index : indexes) {
        Db::Query q(Globals::s_pConnection,
                    QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = ?"),
                    {QString::fromLatin1(index)});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.getInt(0), 1) << index;
    }
    // Every run's rows are found through an index, and no statement sorts the rows it reads.
    for (const auto& [sql, values] : reports::activityStatements()) {
        Db::Query q(Globals::s_pConnection, QStringLiteral("EXPLAIN QUERY PLAN ") + sql, values);
        QString plan;
        while (q.next())
            plan += q.getText("detail") + QLatin1Char('|');
        // SQLite plans a temporary B-tree when it must sort or group rows itself, so its absence
        // means the index already gives the order.
        EXPECT_FALSE(plan.contains(QStringLiteral("TEMP B-TREE"))) << plan.toStdString();
        EXPECT_TRUE(plan.contains(QStringLiteral("USING INDEX"))) << plan.toStdString();
        // With the "|" after it this matches only a step that is exactly "SCAN t", a full scan
        // with no index; "SCAN t USING INDEX ..." does not match.
        EXPECT_FALSE(plan.contains(QStringLiteral("SCAN t|"))) << plan.toStdString();
    }

    // Three runs over a new year, written out of order: "01-01" sorts before "07-01" and "12-31" as text.
    writeRun("vlm-c", "2013-01-01 09:00:00", "2013-01-01 09:10:00");
    // Written out of order and across a year end, so neither insert order nor month-day text gives
    // the run order.
    writeRun("vlm-a", "2012-07-01 08:00:00", "2012-07-01 08:10:00");
    writeRun("vlm-b", "2012-12-31 23:00:00", "2012-12-31 23:30:00");
    // A session id read back in other case still finds its run, as the tables compare it.
    const QString tm = QStringLiteral(
        "INSERT INTO tb_op_tm (f_userid, f_sessionid, f_opid, f_kmid, f_zjid, f_zsdid, f_id, f_start, f_end, "
        "f_jifen, f_result) VALUES ('default', ?, ?, 1, 1, 1, ?, ?, ?, 1, 1)");
    // Attempt 1003 is written first and with its session in upper case, yet it must list under
    // vlm-b after 1001, which starts fifteen minutes earlier.
    exec(tm, {"VLM-B", "op2012-12-31 23:20:00", 1003, "2012-12-31 23:20:00", "2012-12-31 23:21:00"});
    exec(tm, {"vlm-b", "op2012-12-31 23:05:00", 1001, "2012-12-31 23:05:00", "2012-12-31 23:06:00"});
    exec(tm, {"vlm-c", "op2013-01-01 09:01:00", 1002, "2013-01-01 09:01:00", "2013-01-01 09:02:00"});
    CKorvelDlg& w = start();
    const QString page = activityReport(w);
    // Runs are numbered by stored start: the mid-year run, then the year's last day, then the next
    // year's first day.
    const qsizetype first = page.indexOf(QStringLiteral("第1次</td><td width = 300px><u>07-01 08:00</u>"));
    const qsizetype second = page.indexOf(QStringLiteral("第2次</td><td width = 300px><u>12-31 23:00</u>"));
    const qsizetype third = page.indexOf(QStringLiteral("第3次</td><td width = 300px><u>01-01 09:00</u>"));
    ASSERT_GT(first, 0);
    ASSERT_GT(second, first);
    ASSERT_GT(third, second);
    // Each run's attempts in the order of their start, under their own run only.
    const qsizetype a1001 = page.indexOf(QStringLiteral("练习(1.1.1001)"));
    const qsizetype a1003 = page.indexOf(QStringLiteral("练习(1.1.1003)"));
    const qsizetype a1002 = page.indexOf(QStringLiteral("练习(1.1.1002)"));
    // Both vlm-b attempts sit between the second and third headers, 1001 before 1003.
    EXPECT_TRUE(second < a1001 && a1001 < a1003 && a1003 < third) << page.toStdString();
    EXPECT_GT(a1002, third);
    // Only the two runs with attempts get an attempt table; the earliest run has none.
    EXPECT_EQ(page.count(QStringLiteral("<table id =\"tmtable\"")), 2);
    EXPECT_TRUE(boxTexts().isEmpty());
}

// Starting a time report straight after an activity record must end that record's build at once.
TEST_F(ReportsTest, ALaterReportReplacesAnActivityRecordStillBeingBuilt) {
    writeStudy();
    CKorvelDlg& w = start();
    w.m_pRightHtmlDlg->MakeActivityReport();
    w.m_pRightHtmlDlg->MakeTimeReport();
    EXPECT_FALSE(w.m_pRightHtmlDlg->IsBuildingReport());
    // Whatever the record's thread managed before it stopped, its page is not left.
    QCoreApplication::processEvents();
    EXPECT_TRUE(report().contains(QStringLiteral("学习用时分析报告")));
    // A window closed while a record is built waits for nothing and shows nothing.
    w.m_pRightHtmlDlg->MakeActivityReport();
}

// 90000 attempts spread over 3000 runs, 30 per run, make the record long enough to build for a
// while.
TEST_F(ReportsTest, TheLearnersWorkIsSavedAtOnceWhileALongActivityRecordIsBuilt) {
    // A long record: 3,000 runs of 30 attempts each, a report of a noticeable while.
    exec(QStringLiteral(
             "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < 90000) "
             "INSERT INTO tb_op_tm (f_userid, f_sessionid, f_opid, f_kmid, f_zjid, f_zsdid, f_id, "
             "f_start, f_end, f_jifen, f_result) SELECT 'default', printf('s%05d', i / 30), 'op', 1, "
             "1, 1, 1001, datetime('2012-01-01', '+' || (i * 60) || ' seconds'), "
             "datetime('2012-01-01', '+' || (i * 60 + 30) || ' seconds'), 1, 1 FROM n"),
         {});
    // Run k spans 1800 s from k × 1800 s; attempts i = 30k to 30k + 29 start at i × 60 s and last
    // 30 s, so run 0 holds attempts at minutes 0 to 29 and each run's attempts fall inside it.
    exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < 3000) "
                        "INSERT INTO tb_op_login SELECT printf('s%05d', i), 1, 'default', "
                        "datetime('2012-01-01', '+' || (i * 1800) || ' seconds'), "
                        "datetime('2012-01-01', '+' || (i * 1800 + 1800) || ' seconds'), 1 FROM n"),
         {});
    CKorvelDlg& w = start();
    // Attempts logged while the record is read, each written at once (nothing refused and kept for later).
    w.m_pRightHtmlDlg->MakeActivityReport();
    // Counts the inserts made while the build runs; processEvents between them lets the window see
    // the build finish.
    int written = 0, refused = 0;
    while (w.m_pRightHtmlDlg->IsBuildingReport()) {
        const bool ok = Globals::s_pConnection->exec(QStringLiteral(
            "INSERT INTO tb_op_tm (f_userid, f_sessionid, f_opid, f_kmid, f_zjid, f_zsdid, f_id, "
            "f_start, f_end, f_jifen, f_result) VALUES ('default', 'now', 'op', 1, 1, 1, 1002, "
            "'2013-01-01 10:00:00', '2013-01-01 10:01:00', 1, 1)"));
        (ok ? written : refused)++;
        QCoreApplication::processEvents();
    }
    // At least one insert ran, so the build lasted past its first check.
    EXPECT_GT(written + refused, 0);
    // A refused insert would mean the reading thread held the writer off; none may be refused.
    EXPECT_EQ(refused, 0) << written << " written";
    EXPECT_TRUE(report().contains(QStringLiteral("学习活动记录")));
}

TEST_F(ReportsTest, ActivityRecordNumbersRunsInTheOrderTheyHappenedAcrossAYear) {
    // Stored out of order: by month and day alone the January run would come first.
    writeRun("new", "2026-01-02 08:00:00", "2026-01-02 08:30:00");
    writeRun("old", "2025-12-31 21:00:00", "2025-12-31 22:00:00");
    writeRun("mid", "2026-01-01 12:00:00", "2026-01-01 12:10:00");
    CKorvelDlg& w = start();
    const QString page = activityReport(w);
    // Expected numbering: the year's last day first, then the next year's first two days.
    const char* const order[] = {"12-31 21:00", "01-01 12:00", "01-02 08:00"};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(order[k]);
        EXPECT_TRUE(page.contains(QStringLiteral("<td width = 100px>第%1次</td><td width = 300px><u>%2</u>")
                                      .arg(k + 1)
                                      .arg(QLatin1String(order[k]))));
    }
}

TEST_F(ReportsTest, ProgressAnalysisCountsLessonsQuestionsAndPapers) {
    CKorvelDlg& w = start();
    CKM& km = *w.m_pKM;
    // Lessons: chapter 1 has 3000 s seen to the end and 600 s seen to 240 s; chapter 3 has 60 s not seen.
    km.m_arrVideo[0]->m_nStatus = 1;
    km.m_arrVideo[1]->m_nStatus = -1;
    km.m_arrVideo[1]->m_nEndPos = 240;
    // Question 1001 mastered, 1002 unfinished, 1003 left at status 0.
    for (const auto& tm : Globals::s_arrTM)
        tm->m_nStatus = tm->m_nID == 1001 ? TMSTATUS_MASTERED : tm->m_nID == 1002 ? TMSTATUS_UNFINISHED : 0;
    // Paper 2 failed with 59 in 1799 s; paper 3 is made kind 2 and passed with 60 in 600 s, both
    // on the same change time.
    km.m_arrTest[1]->m_tLastChange = 1341306000;
    km.m_arrTest[1]->m_nLastScore = 59;
    km.m_arrTest[1]->m_nTimeUsed = 1799;
    km.m_arrTest[2]->m_nKind = 2;
    km.m_arrTest[2]->m_tLastChange = 1341306000;
    km.m_arrTest[2]->m_nLastScore = 60;
    km.m_arrTest[2]->m_nTimeUsed = 600;

    w.m_pRightHtmlDlg->MakeProgressReport();
    // Chapter 1's lesson cells: two lessons of 3000 + 600 = 3600 s, one seen to the end (3000 s,
    // 50 min), and one not finished whose unseen 600 - 240 = 360 s show as 6 minutes.
    const QString page = report();
    // Exactly one hour and exactly one minute show their value.
    EXPECT_TRUE(page.contains(
        QStringLiteral("<tr><td  width=\"200\">1.启动与退出</td><td width=\"150\">2/1小时</td><td "
                       "width=\"150\">1/50分钟</td><td width=\"150\">1/6分钟</td>\n")));
    // Chapter 3's one 60 s lesson, unseen, gives one minute in the first and third columns; none
    // is finished.
    EXPECT_TRUE(page.contains(
        QStringLiteral("<tr><td  width=\"200\">2.数据输入</td><td width=\"150\">1/1分钟</td><td "
                       "width=\"150\">0/&nbsp;</td><td width=\"150\">1/1分钟</td>\n")));
    // Totals: 3660 s as one hour one minute, 50 min finished, and 360 + 60 = 420 s unfinished as 7
    // minutes.
    EXPECT_TRUE(
        page.contains(QStringLiteral("<tr><td  width=\"200\">合计</td><td width=\"150\">3/1小时1分钟</td><td "
                                     "width=\"150\">1/50分钟</td><td width=\"150\">2/7分钟</td>")));
    // The part-seen lesson, second of chapter 1, is listed as 1.2 with its name.
    EXPECT_TRUE(page.contains(
        QStringLiteral("<img src=\"img/img_hr.png\"></td><td align=center width=\"150\">1.2</td>"
                       "<td width=\"530\">第二课</td>")));
    // Chapter 1's question counts: two questions, 1001 in the mastered count and 1003, at status
    // 0, in the last; the total row adds 1002 in the third count.
    EXPECT_TRUE(
        page.contains(QStringLiteral("<tr><td  width=\"200\">1.启动与退出</td><td width=\"60\">2</td><td "
                                     "width=\"60\">1</td><td width=\"60\">0</td><td width=\"60\">0</td><td "
                                     "width=\"60\">1</td>\n")));
    EXPECT_TRUE(page.contains(
        QStringLiteral("<tr><td  width=\"200\">合计</td><td width=\"60\">3</td><td width=\"60\">1"
                       "</td><td width=\"60\">1</td><td width=\"60\">0</td><td width=\"60\">1</td>"
                       "<td width=\"60\">&nbsp;</td></tr></table>\n")));
    // Question 1002's row carries the img_w picture.
    EXPECT_TRUE(
        page.contains(QStringLiteral("<tr class=\"row\" id = \"1002\"><th  align=\"center\" width=\"50\" "
                                     "class=\"spec\"><img src=\"img/img_w.png\"></th>")));
    // Papers: never taken, failed (59) and passed (60) as a random paper.
    EXPECT_TRUE(
        page.contains(QStringLiteral("<td  align=\"center\"  width=\"100\">试卷1</td><td  align=\"center\" "
                                     "width=\"100\">&nbsp;</td>")));
    EXPECT_TRUE(
        page.contains(QStringLiteral("<img src=\"img/img_w.png\"></th><td  align=\"center\"  width=\"100\">"
                                     "试卷2</td><td  align=\"center\" width=\"100\">59分</td>")));
    // 1799 s shows as 29 minutes, the 59 s dropped.
    EXPECT_TRUE(page.contains(QStringLiteral("width=\"100\">29分钟</td></tr>\n")));
    // The expected time text is made through clockservice::localTime, so it follows the machine's
    // time zone.
    const QString when = clockservice::localTime(1341306000).toString(QStringLiteral("MM-dd HH:mm"));
    EXPECT_TRUE(
        page.contains(QStringLiteral("<img src=\"img/img_r.png\"></th><td  align=\"center\"  width=\"100\">"
                                     "随机试卷3</td><td  align=\"center\" width=\"100\">60分</td><td  "
                                     "align=\"center\"  width=\"200\">%1</td><td  align=\"center\"  "
                                     "width=\"100\">10分钟</td></tr>\n")
                          .arg(when)));
    EXPECT_TRUE(page.endsWith(QStringLiteral("</script></html>")));

    // Without lessons there is no listening section.
    Globals::s_bNoVideo = true;
    w.m_pRightHtmlDlg->MakeProgressReport();
    // The listening section's heading is gone from the rewritten page.
    EXPECT_FALSE(report().contains(QStringLiteral("学习环节：听课")));
}

TEST_F(ReportsTest, AnalysisListShowsTheSampleCoursesStudyInTheMainWindow) {
    ASSERT_TRUE(useSampleCourse(prog)) << "sample course not generated";
    // The record file is removed between closing and reopening the connection, so its earlier rows
    // do not remain.
    Globals::CloseConnection();
    QFile::remove(prog.file(QStringLiteral("oprecord.mdb")));
    Globals::OpenConnection();
    ASSERT_NE(Globals::s_pConnection, nullptr);
    CKorvelDlg& w = start();
    w.show();
    ASSERT_NE(w.m_pKM, nullptr);
    ASSERT_FALSE(w.m_pKM->m_arrZhangjie.empty());
    // The attempt is filed under the first chapter's real id, which the report must then name.
    const int chapter = w.m_pKM->m_arrZhangjie.front()->m_nID;
    exec(QStringLiteral(
             "INSERT INTO tb_op_login (f_sessionid, f_kmid, f_userid, f_start, f_end, f_jifen) VALUES "
             "('r1', 1, 'default', '2012-07-01 18:00:00', '2012-07-01 19:00:00', 1)"),
         {});
    // A 12-minute attempt: the chapter's exercise cell shows 12分 beside a blank lesson cell.
    exec(QStringLiteral(
             "INSERT INTO tb_op_tm (f_userid, f_sessionid, f_opid, f_kmid, f_zjid, f_zsdid, f_id, f_start, "
             "f_end, f_jifen, f_result) VALUES ('default', 'r1', 'op2012-07-01 18:05:00', 1, ?, 1, 1001, "
             "'2012-07-01 18:05:00', '2012-07-01 18:17:00', 1, 1)"),
         {chapter});

    // The analysis button, then the time entry of the left pane, as the learner clicks them.
    ASSERT_TRUE(pagetest::waitUntil([&] { return w.homePage()->isLoaded(); }, 30000));
    // The analysis button on the home page loads the left pane's entry list.
    ASSERT_TRUE(pagetest::click(*w.homePage(), QStringLiteral("#ButtonKSDG")));
    ASSERT_TRUE(pagetest::waitUntil(
        [&] {
            return w.m_pLeftHtmlDlg->isLoaded() &&
                   w.m_pLeftHtmlDlg->url().path() == QLatin1String("/.left.htm");
        },
        30000));
    // Entry 1 of the left pane writes the time report into the right pane.
    ASSERT_TRUE(pagetest::click(*w.m_pLeftHtmlDlg, QStringLiteral("a.btnAna[id='1']")));
    ASSERT_TRUE(pagetest::waitUntil(
        [&] {
            return w.m_pRightHtmlDlg->isLoaded() &&
                   w.m_pRightHtmlDlg->url().path() == QLatin1String("/.analysis.htm");
        },
        30000));
    EXPECT_TRUE(w.m_pRightHtmlDlg->isVisible());
    const QString text =
        pagetest::js(*w.m_pRightHtmlDlg, QStringLiteral("document.body.innerText")).toString();
    EXPECT_TRUE(text.contains(QStringLiteral("学习用时分析报告"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("2012-07-01")));
    EXPECT_TRUE(text.contains(QStringLiteral("第%1章").arg(chapter)));
    EXPECT_TRUE(
        report().contains(QStringLiteral("第%1章</td><td align=\"center\" width=\"100\">&nbsp;</td><td "
                                         "align=\"center\" width=\"100\">12分</td>")
                              .arg(chapter)));

    // The other two entries rewrite the page.
    for (const char* entry : {"2", "3"}) {
        ASSERT_TRUE(pagetest::click(*w.m_pLeftHtmlDlg, QStringLiteral("a.btnAna[id='%1']").arg(entry)));
        // Entry 2 writes the activity record and entry 3 the progress analysis, each told by its
        // title.
        const QString title = QString::fromUtf8(entry[0] == '2' ? "学习活动记录" : "学习进度分析");
        EXPECT_TRUE(pagetest::waitUntil(
            [&] {
                return w.m_pRightHtmlDlg->isLoaded() &&
                       pagetest::js(*w.m_pRightHtmlDlg, QStringLiteral("document.body.innerText"))
                           .toString()
                           .contains(title);
            },
            30000))
            << entry;
    }
    // Any message boxes shown are joined with "|" to name them on failure.
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(QLatin1Char('|')).toStdString();
}

} // namespace
