// Numbers at and past the ends of their range in the status tables, the status files and the catalogue:
// the exam list, the progress report, the lesson list and player and the random paper read them as absent
// or keep them when their use can take them, and never print or compute nonsense from them.
#include "app/records.h"
#include "platform/mjpegavi.h"
#include "shell/htmldlg.h"
#include "shell/videodlg.h"
#include "shell/videoplaydlg.h"
#include "tests/player/playerfixture.h"

#include <limits>

namespace {

using namespace playertest;

// The limits are held as 64-bit values so that a case can also store numbers past the int range
// and the expected read-backs can be compared with 64-bit time fields.
constexpr qint64 kIntMin = std::numeric_limits<int>::min();
constexpr qint64 kIntMax = std::numeric_limits<int>::max();

struct StoredBoundary {
    const char* name;
    qint64 value; // every stored number of the case holds it
    // The time of the last exam as read back (0: never taken): the database keeps 64 bits, the status
    // file the low 32 bits of a time, and a number past the int range reads there as the int limit.
    qint64 lastChangeDb;
    qint64 lastChangeText;
};

// Each row is one case. For example, Year2100 (4102444800) is past the int maximum: the database
// reads it back unchanged, while the status file reads it as kIntMax. IntMin and NegativeTime read
// as 0, meaning never taken, in both stores. Huge reads as 0 from the database and as kIntMax from
// the file.
const StoredBoundary kBoundaries[] = {
    {"IntMin", kIntMin, 0, 0},
    {"IntMax", kIntMax, kIntMax, kIntMax},
    {"IntMaxLessOne", kIntMax - 1, kIntMax - 1, kIntMax - 1},
    {"Huge", 67768036157087999, 0, kIntMax},
    {"NegativeTime", -86400, 0, 0},
    {"Year2100", 4102444800, 4102444800, kIntMax},
    {"Year10000", 253402300800, 0, kIntMax},
};

// The clock source below reads this variable. The lambda captures nothing, so the value must live
// at namespace scope. The test advances it to fake the seconds spent watching a lesson.
qint64 s_clock = 0;

// Each case pairs one boundary row with one store: the learning-record database when the bool is
// true, otherwise the status text files.
class StoredBoundaryTest : public PlayerTest,
                           public ::testing::WithParamInterface<std::tuple<StoredBoundary, bool>> {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        // This replaces the fixed clock set in PlayerTest::SetUp with one the test can move
        // forward.
        s_clock = baseTime();
        clockservice::setSource([] { return s_clock; });
        const QString v = QString::number(value());
        // The catalogue here has one question, one lesson whose length is the boundary value, and
        // three papers. The third paper's id is the boundary value.
        QStringList lines = {
            QStringLiteral("<type:km><id:1><name:Orvane 2005><version:1>"),
            QStringLiteral("<type:zj><kmid:1><zjid:1><name:启动与退出>"),
            QStringLiteral("<type:zsd><kmid:1><zjid:1><id:1><require:1><desc:界面与启动>"),
            catalogueLine(questions()[0]),
            QStringLiteral(
                "<type:video><kmid:1><zjid:1><filename:v.1-1.avi><length:%1><jifen:1><desc:第一课>")
                .arg(v),
            QStringLiteral("<type:test><kmid:1><testid:1><tmindex:1 ><tmid:1001><jifen:1>"),
            QStringLiteral("<type:test><kmid:1><testid:2><tmindex:1 ><tmid:1001><jifen:1>"),
            QStringLiteral("<type:test><kmid:1><testid:%1><tmindex:1 ><tmid:1001><jifen:1>").arg(v),
        };
        writeCatalogue(lines);
        // A short clip of a plain frame and the play page's background are written so that the
        // video player can load the lesson later in the test.
        QImage bg(64, 48, QImage::Format_RGB32);
        bg.fill(Qt::darkBlue);
        prog.writeBytes(QStringLiteral("dat/video/v.1-1.avi"), mjpegavi::clip(bg, 2, 4));
        prog.writeBytes(QStringLiteral("pf_blue/img/bk_videoplay.jpg"),
                        pagetest::picture({1017, 620}, QColor(16, 84, 157), "JPG"));
        if (database()) {
            openDatabase();
            // One value for each of the five placeholders: lastchange, timeused, startpos, endpos
            // and status.
            const QVariantList values = {value(), value(), value(), value(), value()};
            ASSERT_TRUE(Globals::s_pConnection->exec(
                QStringLiteral(
                    "INSERT INTO tb_st_video (f_userid, f_kmid, f_zjid, f_zsdid, f_filename, "
                    "f_lastchange, f_timeused, f_startpos, f_endpos, f_status) VALUES ('default', 1, "
                    "1, 0, 'v.1-1.avi', ?, ?, ?, ?, ?)"),
                values));
            ASSERT_TRUE(Globals::s_pConnection->exec(
                QStringLiteral("INSERT INTO tb_st_test (f_userid, f_kmid, f_id, f_lastchange, f_timeused, "
                               "f_score) VALUES ('default', 1, 1, ?, ?, ?)"),
                {value(), value(), value()}));
            ASSERT_TRUE(Globals::s_pConnection->exec(
                QStringLiteral("INSERT INTO tb_st_tm (f_userid, f_kmid, f_zjid, "
                               "f_zsdid, f_id, f_status) VALUES ('default', 1, 1, "
                               "1, 1001, ?)"),
                {value()}));
            // Both the random-paper table and the exam-operation table get a paper id equal to the
            // boundary value.
            for (const char* sql :
                 {"INSERT INTO tb_randomtest (f_kmid, f_testid, f_tmindex, f_tmid, f_jifen) "
                  "VALUES (1, ?, 1, 1001, 1)",
                  "INSERT INTO tb_op_test (f_sessionid, f_opid, f_kmid, f_userid, f_id, "
                  "f_start, f_end, f_score, f_jifen) VALUES ('s', 'test', 1000, 'default', ?, "
                  "'2024-01-01 00:00:00', '2024-01-01 00:10:00', 0, 1)"})
                ASSERT_TRUE(Globals::s_pConnection->exec(QLatin1String(sql), {value()}));
        } else {
            prog.writeText(QStringLiteral("pf_blue/.test.st"),
                           QStringLiteral("<id:1><lastchange:%1><timeused:%1><score:%1>\n").arg(v));
            prog.writeText(
                QStringLiteral("pf_blue/.video.st"),
                QStringLiteral("<filename:v.1-1.avi><startpos:%1><endpos:%1><status:%1>\n").arg(v));
            // This overwrites the .tm.st that writeQuestions wrote for the fixture's five
            // questions. Question 1001 now gets the boundary status.
            prog.writeText(QStringLiteral("pf_blue/.tm.st"),
                           QStringLiteral("<tmid:1001><status:%1>\n").arg(v));
        }
    }

    qint64 value() const { return std::get<0>(GetParam()).value; }
    bool database() const { return std::get<1>(GetParam()); }
    qint64 lastChange() const {
        // This picks the expected read-back of the last exam time for the store under test.
        return database() ? std::get<0>(GetParam()).lastChangeDb : std::get<0>(GetParam()).lastChangeText;
    }

    // This reads a page the shell generated back from disk as text, so its contents can be
    // searched.
    QString page(const char* name) const { return textfile::fromDisk(prog.readBytes(QLatin1String(name))); }

    // Texts that only a number read past its range prints: the int limits, and minutes or hours of them.
    static void expectNoOverflowTexts(const QString& text, const char* where) {
        for (const char* t : {"2147483", "-2147", "35791394", "596523"})
            EXPECT_FALSE(text.contains(QLatin1String(t))) << where << " holds " << t;
    }
};

TEST_P(StoredBoundaryTest, PagesPlayerAndRandomPaperReadThemInRange) {
    CKorvelDlg& w = startShown();
    CTest& paper = *w.m_pKM->m_arrTest.front();
    CVideo& lesson = *w.m_pKM->m_arrVideo.front();
    ASSERT_EQ(paper.m_nID, 1);
    EXPECT_EQ(paper.m_tLastChange, lastChange());
    // A time used or score of -1 means the stored number was read as absent. The lesson's fields
    // below read as 0 instead.
    EXPECT_EQ(paper.m_nTimeUsed, -1);
    EXPECT_EQ(paper.m_nLastScore, -1);
    EXPECT_EQ(lesson.m_nLength, 0);
    EXPECT_EQ(lesson.m_nStartPos, 0);
    EXPECT_EQ(lesson.m_nEndPos, 0);
    EXPECT_EQ(lesson.m_nStatus, 0);
    EXPECT_EQ(lesson.m_nTimeUsed, 0);
    EXPECT_EQ(lesson.m_tLastChange, database() ? lastChange() : 0); // the status file has no such field
    // A status out of range reads back as 0.
    EXPECT_EQ(record(1001)->m_nStatus, 0);
    // A paper id no random paper could follow names no paper.
    for (const auto& t : w.m_pKM->m_arrTest)
        EXPECT_LT(t->m_nID, 100000000);

    // Each field out of range is logged once.
    const QStringList log = logLines();
    // Every case is expected to log the end position exactly once, under the name of the store it
    // was read from.
    const char* field = database() ? "tb_st_video.f_endpos" : ".video.st endpos";
    EXPECT_EQ(log.filter(QLatin1String(field)).size(), 1) << log.join(QLatin1Char('\n')).toStdString();

    ASSERT_EQ(w.OnButtonTest(), 0);
    const QString exams = page("pf_blue/.test.htm");
    expectNoOverflowTexts(exams, "the exam list");
    // A real last-exam time must be printed as a date. Otherwise the paper's date cell must stay
    // empty (&nbsp;).
    if (lastChange() > 0)
        EXPECT_TRUE(exams.contains(clockservice::dateTimeText(lastChange())));
    else
        EXPECT_TRUE(exams.contains(QStringLiteral("试卷1</td><td  align=\"center\" width=\"100\">&nbsp;")));

    w.m_pRightHtmlDlg->MakeProgressReport();
    expectNoOverflowTexts(page("pf_blue/.analysis.htm"), "the progress report");

    ASSERT_EQ(w.OnButtonVideo(), 0);
    dlg->m_pVideoDlg->MakeVideoPage(0);
    expectNoOverflowTexts(page("pf_blue/.video.htm"), "the lesson list");
    // This selects the first lesson in the list and plays it, the way a click in the lesson page
    // would.
    dlg->m_pVideoDlg->m_strSeq = QStringLiteral("1");
    dlg->m_pVideoDlg->StartPlay();
    CVideoPlayDlg& player = *dlg->m_pVideoPlayDlg;
    ASSERT_TRUE(player.m_bLoaded);
    // Five seconds pass between loading and stopping. The time used must come out as exactly 5 and
    // not grow from the stored boundary value.
    s_clock += 5;
    player.UpdatePosition();
    CVideoPlayDlg::OnStopButton();
    EXPECT_EQ(lesson.m_nTimeUsed, 5);
    ASSERT_EQ(CVideoPlayDlg::OnReturn(), 0);
    expectNoOverflowTexts(page("pf_blue/.video.htm"), "the lesson list after a viewing");

    ASSERT_EQ(w.OnButtonTest(), 0);
    ASSERT_EQ(w.m_pLeftHtmlDlg->OnBtnRandom(), 0);
    // The random paper must get kind 2 and id 3, the id after the two in-range papers 1 and 2. So
    // the out-of-range paper id in the stores did not shape the new id.
    EXPECT_EQ(w.m_pKM->m_arrTest.back()->m_nKind, 2);
    EXPECT_EQ(w.m_pKM->m_arrTest.back()->m_nID, 3);
    expectNoOverflowTexts(page("pf_blue/.test.htm"), "the exam list with the random paper");
}

// Seven boundaries times two stores give fourteen cases.
INSTANTIATE_TEST_SUITE_P(Stores, StoredBoundaryTest,
                         ::testing::Combine(::testing::ValuesIn(kBoundaries), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<StoredBoundaryTest::ParamType>& info) {
                             // The case names join the row name and the store, for example
                             // "Year2100Database" or "IntMinTextFiles".
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Database" : "TextFiles");
                         });

} // namespace
