// The random paper: the generator and index formula, the pools by status, the paper id, a golden paper for
// a fixed seed, the export's division of the catalogue, and the button with its rows and list.
#include "app/statements.h"
#include "platform/textfile.h"
#include "shell/htmldlg.h"
#include "shell/randompaper.h"
#include "shell/test5dlg.h"
#include "tests/common/testsupport.h"
#include "tests/player/playerfixture.h"

#include <map>
#include <set>

namespace {

using namespace randompaper;

// A catalogue of `counts[s]` questions of each status s, ids from 1001 in catalogue order, statuses mixed
// so that no pool is a run of the catalogue.
struct Catalogue {
    // Owns the questions: the unique_ptrs keep each CTM at a fixed address while the vector grows,
    // so the raw pointers in `list` stay valid. `list` holds them in catalogue order, the shape
    // that drawPaper, pool and exportPapers take.
    std::vector<std::unique_ptr<CTM>> records;
    std::vector<CTM*> list;
    explicit Catalogue(const std::map<int, int>& counts) {
        std::map<int, int> left = counts;
        // Each pass takes one question from every status that still has some left, in ascending
        // status order, because std::map iterates sorted. For example, {a:3, b:2} gives the
        // statuses a, b, a, b, a with ids 1001 to 1005, so every status is spread through the
        // catalogue instead of forming one block.
        for (bool any = true; any;) {
            any = false;
            for (auto& [status, n] : left)
                if (n > 0) {
                    --n;
                    any = true;
                    records.push_back(std::make_unique<CTM>());
                    // The id is taken from the list's size before the push, so the first question
                    // is 1001 and ids follow catalogue order.
                    records.back()->m_nID = 1001 + int(list.size());
                    records.back()->m_nStatus = status;
                    list.push_back(records.back().get());
                }
        }
    }
};

TEST(RandomPaper, GeneratorRepeatsTheCLibrarySequenceAndIndicesFollowTheFormula) {
    Rand15 rng(1);
    std::vector<int> seq;
    for (int i = 0; i < 5; ++i)
        seq.push_back(rng.next());
    EXPECT_EQ(seq, (std::vector<int>{41, 18467, 6334, 26500, 19169}));

    // With seed 1 the numbers drawn are 41, 18467, 6334, 26500.
    Rand15 draw(1);
    // Each draw is consumed in turn: 41·40 = 1640 and 1640/32767 gives 0. 18467·40 = 738680 gives
    // 22. 6334·40 = 253360 gives 7.
    EXPECT_EQ(drawIndex(40, draw), 0);  // 1640 / 32767
    EXPECT_EQ(drawIndex(40, draw), 22); // 738680 / 32767
    EXPECT_EQ(drawIndex(40, draw), 7);
    // 26500·1/32767 gives 0, so a pool of one always yields its only entry.
    EXPECT_EQ(drawIndex(1, draw), 0);
    // An empty pool yields -1. Whether this call consumes a draw is not checked here.
    EXPECT_EQ(drawIndex(0, draw), -1);
}

TEST(RandomPaper, PoolsFavourQuestionsNotFinished) {
    const struct {
        std::map<int, int> counts;
        std::set<int> allowed; // statuses the paper may hold
        size_t items;
    } cases[] = {
        {{{TMSTATUS_NOTDONE, 25}, {TMSTATUS_UNFINISHED, 20}, {TMSTATUS_FINISHED, 50}, {TMSTATUS_MASTERED, 9}},
         {TMSTATUS_NOTDONE, TMSTATUS_UNFINISHED},
         40},
        {{{TMSTATUS_NOTDONE, 10},
          {TMSTATUS_UNFINISHED, 20},
          {TMSTATUS_FINISHED, 100},
          {TMSTATUS_MASTERED, 50}},
         {TMSTATUS_NOTDONE, TMSTATUS_UNFINISHED, TMSTATUS_FINISHED},
         40},
        {{{TMSTATUS_NOTDONE, 5}, {TMSTATUS_FINISHED, 5}, {TMSTATUS_MASTERED, 50}},
         {TMSTATUS_NOTDONE, TMSTATUS_FINISHED, TMSTATUS_MASTERED},
         40},
        {{{TMSTATUS_MASTERED, 12}}, {TMSTATUS_MASTERED}, 12},
    };
    // Each case decides which statuses may join. In the first, 45 questions are not finished,
    // which is enough for 40. In the second there are only 30, so finished questions fill the gap
    // but mastered ones never join. In the third, 10 are not mastered, so mastered ones fill the
    // rest. The fourth has 12 questions in all, which makes a paper of 12.
    for (const auto& c : cases) {
        Catalogue cat(c.counts);
        CKM km;
        km.m_nID = 1;
        // Three seeds show that the status rule and uniqueness hold whatever the draws are.
        for (unsigned seed : {1u, 7u, 1709251200u}) {
            Rand15 rng(seed);
            auto paper = drawPaper(km, cat.list, rng);
            ASSERT_EQ(paper->m_arrTestTM.size(), c.items) << seed;
            std::set<int> ids;
            for (size_t i = 0; i < paper->m_arrTestTM.size(); ++i) {
                const CTestTM& e = *paper->m_arrTestTM[i];
                EXPECT_TRUE(c.allowed.count(e.m_pTM->m_nStatus)) << e.m_nTMID;
                // Entries are numbered from 1 in the order drawn, and each carries the paper's id
                // and its question's id.
                EXPECT_EQ(e.m_nIndex, int(i + 1));
                EXPECT_EQ(e.m_nTestID, paper->m_nID);
                EXPECT_EQ(e.m_nTMID, e.m_pTM->m_nID);
                ids.insert(e.m_nTMID);
            }
            // A set as large as the paper proves that no question was drawn twice.
            EXPECT_EQ(ids.size(), c.items) << "a question appears once";
        }
    }
    // The finished questions join only after every question not finished.
    Catalogue cat({{TMSTATUS_NOTDONE, 3}, {TMSTATUS_FINISHED, 2}, {TMSTATUS_MASTERED, 2}});
    std::vector<int> statuses;
    for (const CTM* tm : pool(cat.list))
        statuses.push_back(tm->m_nStatus);
    // The catalogue interleaves the statuses, so these grouped runs show that pool regroups them
    // by status rather than keeping catalogue order.
    EXPECT_EQ(statuses, (std::vector<int>{0, 0, 0, 1, 1, 2, 2}));
}

TEST(RandomPaper, NewPaperIdIsTheLargestPlusOneAndAGoldenPaperForAFixedSeed) {
    Catalogue cat({{TMSTATUS_NOTDONE, 30}, {TMSTATUS_UNFINISHED, 15}});
    const struct {
        std::vector<int> ids;
        int expected;
    } cases[] = {{{}, 1}, {{1, 2, 3, 4, 5}, 6}, {{3, 7, 2}, 8}};
    for (const auto& c : cases) {
        CKM km;
        km.m_nID = 4;
        for (int id : c.ids) {
            km.m_arrTest.push_back(std::make_unique<CTest>());
            km.m_arrTest.back()->m_nID = id;
        }
        Rand15 rng(1);
        auto paper = drawPaper(km, cat.list, rng);
        EXPECT_EQ(paper->m_nID, c.expected);
        EXPECT_EQ(paper->m_nKMID, 4);
        EXPECT_EQ(paper->m_nKind, 2);
        EXPECT_EQ(paper->m_nLastScore, -1);
    }

    CKM km;
    Rand15 rng(1);
    auto paper = drawPaper(km, cat.list, rng);
    std::vector<int> ids;
    for (const auto& e : paper->m_arrTestTM)
        ids.push_back(e->m_nTMID);
    // Seed 1: the first draws are 41 and 18467 over pools of 45 and 44: indices 0 and 24.
    ASSERT_EQ(ids.size(), 40u);
    EXPECT_EQ(ids[0], 1001);
    // After 1001 is taken, the rest of the pool shifts down by one, so index 24 is 1026. This
    // means not-done and unfinished questions stay mixed in catalogue order. The third draw,
    // 6334·43/32767, gives 8, which is 1010.
    EXPECT_EQ(ids[1], 1026);
    EXPECT_EQ(ids, (std::vector<int>{1001, 1026, 1010, 1037, 1027, 1022, 1016, 1042, 1038, 1033,
                                     1008, 1040, 1031, 1021, 1013, 1002, 1005, 1018, 1007, 1011,
                                     1045, 1023, 1006, 1003, 1004, 1024, 1030, 1032, 1034, 1029,
                                     1014, 1036, 1020, 1019, 1009, 1039, 1043, 1041, 1025, 1015}));
}

TEST(RandomPaper, ExportCoversTheCatalogueInPapersOfForty) {
    // Each pair is a catalogue size and its number of papers of forty, rounded up: 255 gives 7, 41
    // gives 2, and 5 gives 1.
    for (const auto& [count, papers] : std::vector<std::pair<int, int>>{{255, 7}, {40, 1}, {41, 2}, {5, 1}}) {
        Catalogue cat({{TMSTATUS_NOTDONE, count}});
        Rand15 rng(1709251200u);
        const std::vector<ExportItem> items = exportPapers(cat.list, rng);
        // A short last paper is filled up with questions drawn again.
        ASSERT_EQ(items.size(), size_t(papers * 40)) << count;
        std::set<int> seen;
        for (size_t i = 0; i < items.size(); ++i) {
            // Paper numbers and positions within a paper are both derived from the item's position
            // and start at 1.
            EXPECT_EQ(items[i].paper, int(i / 40) + 1);
            EXPECT_EQ(items[i].index, int(i % 40) + 1);
            seen.insert(items[i].tmid);
        }
        EXPECT_EQ(seen.size(), size_t(count)) << "every question at least once";
        const QString sql = exportSql(3, items);
        const QString tags = exportTags(3, items);
        // The SQL has one newline more than there are items, for the leading delete of tb_test.
        // The tag text has exactly one line per item.
        EXPECT_EQ(sql.count(QLatin1Char('\n')), int(items.size()) + 1);
        EXPECT_EQ(tags.count(QLatin1Char('\n')), int(items.size()));
        EXPECT_TRUE(sql.startsWith(
            QStringLiteral("delete from tb_test;\ninsert into "
                           "tb_test(f_kmid,f_testid,f_tmindex,f_tmid,f_jifen) values (3,1,1,")));
        EXPECT_TRUE(tags.startsWith(QStringLiteral("<type:test><kmid:3><testid:1><tmindex:1 ><tmid:")));
    }
}

using playertest::PlayerTest;

// A fixture that adds nothing to PlayerTest, so that these tests are grouped under their own name.
class RandomPaperButton : public PlayerTest {};

TEST_F(RandomPaperButton, AddsThePaperWithItsRowsRebuildsTheListAndWritesTheExport) {
    openDatabase();
    startShown();
    dlg->OnButtonTest();
    const size_t before = dlg->m_pKM->m_arrTest.size();
    EXPECT_EQ(dlg->m_pLeftHtmlDlg->OnBtnRandom(), 0);
    ASSERT_EQ(dlg->m_pKM->m_arrTest.size(), before + 1);
    const CTest& paper = *dlg->m_pKM->m_arrTest.back();
    // Ids 1 and 2 belong to the catalogue's existing papers, so the drawn paper gets 3.
    EXPECT_EQ(paper.m_nID, 3);
    EXPECT_EQ(paper.m_nKind, 2);
    // Five questions in the catalogue: a paper of five.
    ASSERT_EQ(paper.m_arrTestTM.size(), 5u);
    // Rows are read in insertion order, so row n must match the paper's nth entry.
    Db::Query q(Globals::s_pConnection,
                QStringLiteral(
                    "SELECT f_kmid, f_testid, f_tmindex, f_tmid, f_jifen FROM tb_randomtest ORDER BY rowid"));
    size_t rows = 0;
    while (q.next()) {
        const CTestTM& e = *paper.m_arrTestTM[rows];
        EXPECT_EQ(q.getInt("f_kmid"), 1);
        EXPECT_EQ(q.getInt("f_testid"), 3);
        EXPECT_EQ(q.getInt("f_tmindex"), e.m_nIndex);
        EXPECT_EQ(q.getInt("f_tmid"), e.m_nTMID);
        EXPECT_EQ(q.getInt("f_jifen"), 1);
        ++rows;
    }
    EXPECT_EQ(rows, 5u);
    const QString list = textfile::read(Globals::SkinPath(QStringLiteral(".test.htm"))).value_or(QString());
    EXPECT_TRUE(list.contains(QStringLiteral("随机试卷3")));
    const QString sql = textfile::read(Globals::SkinPath(QStringLiteral(".mnkc.sql"))).value_or(QString());
    // A catalogue of five still exports a full paper of 40 inserts, plus the delete line.
    EXPECT_EQ(sql.count(QLatin1Char('\n')), 41);
    // The text export ends each of its 40 lines with CRLF.
    EXPECT_EQ(prog.readBytes(QStringLiteral("pf_blue/.mnkc.txt")).count("\r\n"), 40);

    EXPECT_EQ(dlg->m_pLeftHtmlDlg->OnBtnRandom(), 0);
    // A second press gets the next id, counted from the paper just added.
    EXPECT_EQ(dlg->m_pKM->m_arrTest.back()->m_nID, 4);
}

class RandomPaperRuns : public PlayerTest {
protected:
    // One run of the program on the test's folder: draws a random paper, takes it (the result page scores
    // and stores it) and ends as the program ends. Returns the paper's id.
    int runDrawingAndTakingAPaper(bool database, qint64 start) {
        // A fixed clock makes the stored times predictable. The checks later expect f_lastchange
        // to be the start plus 600, the end set below.
        clockservice::setFixed(start);
        if (database)
            Globals::OpenConnection();
        startShown();
        dlg->OnButtonTest();
        EXPECT_EQ(dlg->m_pLeftHtmlDlg->OnBtnRandom(), 0);
        CTest& paper = *dlg->m_pKM->m_arrTest.back();
        EXPECT_EQ(paper.m_nKind, 2);
        paper.m_tStart = start;
        paper.m_tEnd = start + 600;
        // One answer is marked so that the result page has something to score.
        paper.m_arrTestTM[0]->m_nResult = 1;
        {
            // The result page exists only inside this block. Its OnInitDialog scores the paper
            // before the status is saved.
            CTest5Dlg page(dlg->clientArea());
            page.m_pTest = &paper;
            EXPECT_TRUE(page.OnInitDialog());
        }
        const int id = paper.m_nID;
        Globals::saveTestStatus();
        // Releasing the dialog, closing the connection and clearing the catalogue leave nothing in
        // memory. The next run must therefore read its papers back from storage, as a fresh start
        // of the program would.
        dlg.reset();
        Globals::CloseConnection();
        clearCatalogue();
        return id;
    }
};

TEST_F(RandomPaperRuns, EachRunsRandomPaperGetsAFreshIdAndKeepsItsResult) {
    const qint64 day = 86400;
    for (bool database : {true, false}) {
        // The database run goes first; the text-file run never opens it.
        if (database) {
            // Only the database run needs the database file, which is built from the template
            // before it.
            ASSERT_TRUE(Db::createTemplate(prog.file(QStringLiteral("dat/tmdb/0001.dat"))));
        }
        const int first = runDrawingAndTakingAPaper(database, baseTime());
        // The second run is a day later, so the two results can be told apart by their times.
        const int second = runDrawingAndTakingAPaper(database, baseTime() + day);
        EXPECT_EQ(first, 3) << database; // after the catalogue's papers 1 and 2
        EXPECT_GT(second, first) << database;

        // Both results come back in a later run.
        if (database)
            Globals::OpenConnection();
        startShown();
        for (auto [id, when] : {std::pair{first, baseTime()}, std::pair{second, baseTime() + day}}) {
            if (database) {
                Db::Query q(Globals::s_pConnection,
                            QStringLiteral("SELECT f_lastchange, f_score FROM tb_st_test WHERE f_id = ?"),
                            {id});
                ASSERT_TRUE(q.next()) << id;
                EXPECT_EQ(q.getInt64("f_lastchange"), when + 600) << id;
                EXPECT_EQ(q.getInt("f_score"), 2) << id;
                // Exactly one row per paper id.
                EXPECT_FALSE(q.next()) << id;
            } else {
                const QString st =
                    textfile::read(Globals::SkinPath(QStringLiteral(".test.st"))).value_or(QString());
                EXPECT_TRUE(st.contains(
                    QStringLiteral("<id:%1><lastchange:%2><timeused:600><score:2>").arg(id).arg(when + 600)))
                    << id << st.toStdString();
            }
        }
        dlg.reset();
        Globals::CloseConnection();
        clearCatalogue();
    }
}

TEST_F(RandomPaperRuns, AResultForAPaperIdWithAStoredRowReplacesTheRow) {
    openDatabase();
    // A row for paper 7 is stored before the program starts.
    ASSERT_TRUE(Globals::ExecuteSQL(statements::kPaperResult, {QStringLiteral("default"), 1, 7, 5, 5, 5}));
    startShown();
    CTest paper;
    paper.m_nKMID = 1;
    paper.m_nID = 7;
    paper.m_bDirty = true;
    paper.m_nLastScore = 90;
    paper.m_nTimeUsed = 100;
    paper.m_tLastChange = baseTime();
    // The CTest is moved into owned storage. `p` refers to the owned object, because `paper` is
    // left moved-from.
    auto added = std::make_unique<CTest>(std::move(paper));
    CTest& p = *added;
    dlg->m_pKM->m_arrTest.push_back(std::move(added));
    Globals::saveTestStatus();
    // Saving a dirty paper whose id already has a row marks it as stored. The query then finds a
    // single row holding the new score and time.
    EXPECT_TRUE(p.m_bInDB);
    Db::Query q(Globals::s_pConnection,
                QStringLiteral("SELECT f_score, f_lastchange FROM tb_st_test WHERE f_id = 7"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.getInt("f_score"), 90);
    EXPECT_EQ(q.getInt64("f_lastchange"), baseTime());
    EXPECT_FALSE(q.next());
}

TEST_F(RandomPaperButton, AnEmptyCatalogueIsRefused) {
    startShown();
    Globals::s_arrTM.clear();
    const size_t before = dlg->m_pKM->m_arrTest.size();
    testsupport::ScriptedMessageBoxes boxes;
    // Pressing the button with an empty catalogue shows exactly one message box and adds no paper.
    dlg->m_pLeftHtmlDlg->OnBtnRandom();
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, QStringLiteral("题库中没有题目，不能随机组卷！"));
    EXPECT_EQ(dlg->m_pKM->m_arrTest.size(), before);
}

} // namespace
