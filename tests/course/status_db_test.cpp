// Learning status in database mode: rows of the status tables, loaded and stored across restarts.
#include "app/db.h"
#include "app/globals.h"
#include "tests/course/coursefixture.h"

#include <QDir>
#include <gtest/gtest.h>

using coursetest::Course;
using coursetest::paper;
using coursetest::question;
using coursetest::video;
using testsupport::ScriptedMessageBoxes;

namespace {

// Three questions, two videos and two papers. The apostrophe in O'Neil.avi must survive the SQL
// the savers build.
const QStringList kDbCatalogue = {
    QStringLiteral("<type:km><id:1><name:Orvane>"),
    QStringLiteral("<type:zj><kmid:1><zjid:2><name:c>"),
    QStringLiteral("<type:zsd><kmid:1><zjid:2><id:3><require:1><desc:d>"),
    QStringLiteral(
        "<type:tm><tmid:1001><kmid:1><zjid:2><zsdid:3><diff:1><disabled:1><jifen:1><zsddesc:d><tmdesc:t>"),
    QStringLiteral(
        "<type:tm><tmid:1002><kmid:1><zjid:2><zsdid:3><diff:1><disabled:1><jifen:1><zsddesc:d><tmdesc:t>"),
    QStringLiteral(
        "<type:tm><tmid:1003><kmid:1><zjid:2><zsdid:3><diff:1><disabled:1><jifen:1><zsddesc:d><tmdesc:t>"),
    QStringLiteral("<type:video><kmid:1><zjid:2><filename:a.avi><length:60><jifen:1><desc:x>"),
    QStringLiteral("<type:video><kmid:1><zjid:2><filename:O'Neil.avi><length:60><jifen:1><desc:y>"),
    QStringLiteral("<type:test><kmid:1><testid:1><tmindex:1><tmid:1001><jifen:1>"),
    QStringLiteral("<type:test><kmid:1><testid:2><tmindex:1><tmid:1002><jifen:1>"),
};

// A program folder in database mode: the course template becomes oprecord.mdb on the first start.
struct DbCourse : Course {
    DbCourse() {
        prog.mkdir(QStringLiteral("dat/tmdb"));
        EXPECT_TRUE(Db::createTemplate(prog.file(QStringLiteral("dat/tmdb/0001.dat"))));
        writeCatalogue(kDbCatalogue);
    }
    // Closes the connection so the next test opens its own database.
    ~DbCourse() { Globals::CloseConnection(); }

    // A program start: database, catalogue, then the loaders in start-up order.
    void start() const {
        // Closing, then clearing the records before LoadKMFromXML, gives the fresh records of a
        // real restart. Without the clear, records would be appended to those of the run before.
        Globals::CloseConnection();
        coursetest::CleanCatalogue::clear();
        Globals::OpenConnection();
        ASSERT_NE(Globals::s_pConnection, nullptr);
        Globals::LoadKMFromXML();
        Globals::loadVideoStatus();
        Globals::loadTMStatus();
        Globals::loadTestStatus();
    }
    // The order in which the status kinds are saved at exit.
    static void exitSaves() {
        Globals::saveTMStatus();
        Globals::saveVideoStatus();
        Globals::saveTestStatus();
    }
    // Rows of a statement as "a|b|c" lines; the columns are those of its select list.
    static QStringList rows(const QString& sql) {
        // Counts commas before " FROM ": "SELECT f_id, f_status FROM ..." has one comma, so two
        // columns. A select list with commas inside an expression would miscount.
        const int columns = int(sql.section(QStringLiteral(" FROM "), 0, 0).count(QLatin1Char(','))) + 1;
        QStringList out;
        Db::Query q(Globals::s_pConnection, sql);
        while (q.next()) {
            QStringList cols;
            for (int i = 0; i < columns; ++i)
                cols << (q.isNull(i) ? QStringLiteral("NULL") : q.getText(i));
            out << cols.join(QLatin1Char('|'));
        }
        return out;
    }
    static void exec(const QString& sql, const QVariantList& values = {}) {
        // ASSERT inside this void helper returns only from the helper; the calling test keeps
        // running.
        ASSERT_TRUE(Globals::s_pConnection->exec(sql, values)) << sql.toStdString();
    }
};

} // namespace

// TMSTATUS_UNFINISHED is stored as -1, and the untouched questions as 0, under user id "default".
TEST(DbStatus, FirstExitInsertsEveryQuestionAndLaterExitsUpdateOnlyChangedOnes) {
    DbCourse c;
    c.start();
    question(1).m_nStatus = TMSTATUS_UNFINISHED;
    DbCourse::exitSaves();
    EXPECT_EQ(DbCourse::rows(
                  "SELECT f_userid, f_kmid, f_zjid, f_zsdid, f_id, f_status FROM tb_st_tm ORDER BY f_id"),
              (QStringList{"default|1|2|3|1001|0", "default|1|2|3|1002|-1", "default|1|2|3|1003|0"}));
    // Nothing goes to the text files in this mode.
    EXPECT_FALSE(QFile::exists(c.prog.file(QStringLiteral("pf_blue/.tm.st"))));

    c.start();
    // Loading marks records found in the table, so the next save updates them rather than
    // inserting them.
    EXPECT_TRUE(question(0).m_bInDB);
    EXPECT_EQ(question(1).m_nStatus, TMSTATUS_UNFINISHED);
    question(0).m_nStatus = TMSTATUS_MASTERED;
    question(0).m_bDirty = true;
    // Only records with m_bDirty set are written, so this change is lost, while question 0's is
    // stored as 2.
    question(2).m_nStatus = TMSTATUS_FINISHED; // changed without its flag: not stored
    DbCourse::exitSaves();
    EXPECT_TRUE(question(0).m_bDirty); // the exit saver leaves the flags alone
    EXPECT_EQ(DbCourse::rows("SELECT f_id, f_status FROM tb_st_tm ORDER BY f_id"),
              (QStringList{"1001|2", "1002|-1", "1003|0"}));
}

TEST(DbStatus, APaperTakenTwiceInOneRunIsInsertedOnceThenUpdated) {
    DbCourse c;
    c.start();
    // 4294967301, above 2^32, so a 32-bit column or field would not hold it.
    const qint64 after2038 = 0x1'0000'0005LL;
    paper(1).m_tLastChange = 1700000000;
    paper(1).m_nTimeUsed = 300;
    paper(1).m_nLastScore = 80;
    paper(1).m_bDirty = true;
    // The first save inserts the row, then marks the paper as in the database and clears the flag.
    Globals::saveTestStatus();
    EXPECT_TRUE(paper(1).m_bInDB);
    EXPECT_FALSE(paper(1).m_bDirty);
    paper(1).m_tLastChange = after2038;
    paper(1).m_nTimeUsed = 200;
    paper(1).m_nLastScore = 95;
    paper(1).m_bDirty = true;
    // The second save updates that row, so the table still holds exactly one row.
    Globals::saveTestStatus();
    EXPECT_EQ(
        DbCourse::rows("SELECT f_userid, f_kmid, f_id, f_lastchange, f_timeused, f_score FROM tb_st_test"),
        QStringList{"default|1|2|4294967301|200|95"});

    c.start();
    EXPECT_TRUE(paper(1).m_bInDB);
    EXPECT_EQ(paper(1).m_tLastChange, after2038);
    EXPECT_EQ(paper(1).m_nTimeUsed, 200);
    EXPECT_EQ(paper(1).m_nLastScore, 95);
    // Paper 0 was never saved, so it keeps its default score of -1 and is not marked as stored.
    EXPECT_FALSE(paper(0).m_bInDB);
    EXPECT_EQ(paper(0).m_nLastScore, -1);
}

// The 'other' user's row of subject 7 has the same file name as video 1, and the save removes it
// too.
TEST(DbStatus, AChangedVideoReplacesEveryRowOfItsFileName) {
    DbCourse c;
    c.start();
    DbCourse::exec("INSERT INTO tb_st_video (f_userid, f_kmid, f_filename, f_status) VALUES ('other', 7, "
                   "'O''Neil.avi', 1), ('default', 1, 'a.avi', 1)");
    video(1).m_nStartPos = 4;
    video(1).m_nEndPos = 50;
    video(1).m_nTimeUsed = 46;
    video(1).m_tLastChange = 1700000001;
    video(1).m_nStatus = -1;
    video(1).m_bDirty = true;
    // One default row remains for O'Neil.avi, with zsdid 0; the a.avi row stays as it was
    // inserted.
    Globals::saveVideoStatus();
    EXPECT_FALSE(video(1).m_bDirty);
    EXPECT_EQ(
        DbCourse::rows("SELECT f_userid, f_kmid, f_zjid, f_zsdid, f_filename, f_lastchange, f_timeused, "
                       "f_startpos, f_endpos, f_status FROM tb_st_video ORDER BY f_filename"),
        (QStringList{"default|1|NULL|NULL|a.avi|NULL|NULL|NULL|NULL|1",
                     "default|1|2|0|O'Neil.avi|1700000001|46|4|50|-1"}));

    c.start();
    EXPECT_TRUE(video(1).m_bInDB);
    EXPECT_EQ(video(1).m_nStartPos, 4);
    EXPECT_EQ(video(1).m_nEndPos, 50);
    EXPECT_EQ(video(1).m_nTimeUsed, 46);
    EXPECT_EQ(video(1).m_tLastChange, 1700000001);
    EXPECT_EQ(video(1).m_nStatus, -1);
    // NULL columns keep the record's defaults.
    EXPECT_TRUE(video(0).m_bInDB);
    EXPECT_EQ(video(0).m_nStatus, 1);
    EXPECT_EQ(video(0).m_nEndPos, 0);
}

// Loaders take rows of every user id, skip other subjects and unknown ids, and apply rows in table
// order.
TEST(DbStatus, LoadersReadEveryUserAndTheLastMatchingRowWins) {
    DbCourse c;
    c.start();
    DbCourse::exec("INSERT INTO tb_st_tm (f_userid, f_kmid, f_id, f_status) VALUES ('a', 1, 1001, 1), "
                   "('b', 1, 1002, 2), ('c', 1, 1002, 1), ('d', 1, 1003, NULL), ('e', 2, 1001, 2), "
                   "('f', 1, 4711, 2)");
    DbCourse::exec(
        "INSERT INTO tb_st_test (f_userid, f_kmid, f_id, f_lastchange, f_timeused, f_score) VALUES "
        "('a', 1, 1, 5, NULL, 70), ('b', 9, 2, 1, 1, 1), ('c', 1, 2, NULL, 30, NULL)");
    DbCourse::exec(
        "INSERT INTO tb_st_video (f_userid, f_kmid, f_filename, f_startpos, f_endpos, f_status) "
        "VALUES ('x', 1, 'A.AVI', 1, 1, 1), ('y', 1, 'a.avi', 2, 9, -1), ('z', 1, 'a.avi', 3, NULL, 1)");
    c.start();
    QStringList got;
    for (const auto& t : Globals::s_arrTM)
        got << QStringLiteral("%1=%2%3").arg(t->m_nID).arg(t->m_nStatus).arg(t->m_bInDB ? "+" : "");
    for (const auto& t : Globals::s_pCurKM->m_arrTest)
        got << QStringLiteral("p%1=%2,%3,%4%5")
                   .arg(t->m_nID)
                   .arg(t->m_tLastChange)
                   .arg(t->m_nTimeUsed)
                   .arg(t->m_nLastScore)
                   .arg(t->m_bInDB ? "+" : "");
    got << QStringLiteral("v=%1,%2,%3")
               .arg(video(0).m_nStartPos)
               .arg(video(0).m_nEndPos)
               .arg(video(0).m_nStatus);
    // Examples: 1002 reads 2 then 1, so 1. A NULL status for 1003 still marks it stored. Paper 1's
    // NULL time stays -1. For the video, 'y' sets 2,9,-1, then 'z' sets 3,·,1 with its NULL end
    // keeping 9.
    EXPECT_EQ(got, (QStringList{"1001=1+", "1002=1+", "1003=0+", "p1=5,-1,70+", "p2=0,30,-1+", "v=3,9,1"}));
}

TEST(DbStatus, MethodHistoryKeepsRowsThatFitTheQuestionsFrames) {
    DbCourse c;
    c.start();
    DbCourse::exec("INSERT INTO tb_st_tmmethod (f_userid, f_kmid, f_id, f_fmindex, f_method) VALUES "
                   "('default', 1, 1001, 2, 1), ('default', 1, 1001, 1, 3), ('other', 1, 1001, 1, 1), "
                   "('default', 1, 1001, 0, 1), ('default', 1, 1001, 3, 1), ('default', 1, 1001, 1, 4), "
                   "('default', 1, 1001, 2, 0), ('default', 1, 1001, NULL, 1), ('default', 1, 1002, 1, 1), "
                   "('default', 1, 1001, -1, -1)");
    // A row is kept only when its frame is 1 to 2 and its method lies from 1 to that frame's line
    // count. So (1,4), (2,0), (0,1), (3,1), a NULL frame and (-1,-1) are dropped, while the
    // 'other' user's (1,1) is kept.
    const std::vector<int> hintLines{3, 1}; // frame 1 has three hint lines, frame 2 one
    EXPECT_EQ(Globals::loadTMMethodStatus(1001, hintLines),
              (std::vector<MethodMark>{{2, 1}, {1, 3}, {1, 1}}));
    // With no frames, every row falls outside, so nothing is returned.
    EXPECT_TRUE(Globals::loadTMMethodStatus(1001, {}).empty());
    EXPECT_EQ(Globals::loadTMMethodStatus(1002, hintLines), (std::vector<MethodMark>{{1, 1}}));
}

// Both tables are dropped and the records rebuilt, so each failed read is seen on untouched
// records.
TEST(DbStatus, AFailedReadShowsItsErrorAndLeavesTheRecordsAsTheyWere) {
    DbCourse c;
    c.start();
    DbCourse::exec("DROP TABLE tb_st_tm");
    DbCourse::exec("DROP TABLE tb_st_tmmethod");
    coursetest::CleanCatalogue::clear();
    Globals::LoadKMFromXML();
    ScriptedMessageBoxes boxes;
    Globals::loadTMStatus();
    EXPECT_TRUE(Globals::loadTMMethodStatus(1001, {3}).empty());
    // One message from loadTMStatus and one from loadTMMethodStatus; the first names the missing
    // table.
    ASSERT_EQ(boxes.calls().size(), 2u);
    EXPECT_TRUE(boxes.calls()[0].text.contains(QStringLiteral("tb_st_tm")))
        << boxes.calls()[0].text.toStdString();
    EXPECT_EQ(question(0).m_nStatus, TMSTATUS_NOTDONE);
    EXPECT_FALSE(question(0).m_bInDB);
}
