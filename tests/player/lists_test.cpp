// The exercise, exam and error lists: filters, rows, selection and start numbers, the exercise lock, the
// empty list, the exam paper rules and login page, the help windows, the pages as written.
#include "platform/profile.h"
#include "runtime/testplaydlg.h"
#include "shell/htmldlg.h"
#include "shell/shellpages.h"
#include "shell/test4dlg.h"
#include "tests/player/playerfixture.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

using namespace playertest;

// Message box text expected when Start is pressed on an exercise list that holds no questions; it
// is compared word for word with what boxTexts() collected.
const QString kEmptySet = QStringLiteral("当前习题集为空，请重新选择！");
// Message box text expected when the exam list's start number names no paper; setPapers leaves
// three papers, so "0", "4", "x" and an empty box all produce it.
const QString kNoPaper = QStringLiteral("错误！您输入的试卷不存在！");

// Fixture over PlayerTest: it starts the main window on a list, reads back the page files the
// lists write under pf_blue, reads values out of loaded pages by script, and gives the subject's
// papers known scores and times.
class ListsTest : public PlayerTest {
protected:
    // The main window shown, with the exercise list built and its page loaded.
    CKorvelDlg& startOnExerList() {
        // EXPECT rather than ASSERT inside the lambda, so a failed start is reported and the
        // function can still return the window reference; loads waits until the list's page has
        // finished loading, so callers can click into it at once.
        CKorvelDlg& w = startShown();
        EXPECT_TRUE(loads(exerList(), [&] { EXPECT_EQ(w.OnButtonExer(), 0); }));
        return w;
    }

    // The bytes go through textfile::fromDisk, so comparisons are made on decoded text; a missing
    // file leaves whatever readBytes returns for it.
    QString page(const char* name) const {
        return textfile::fromDisk(prog.readBytes(QStringLiteral("pf_blue/") + QLatin1String(name)));
    }

    // The ids of the question rows a list page file holds, in order.
    static std::vector<int> rowIds(const QString& text) {
        std::vector<int> out;
        // The pattern must match the row markup exactly, spaces around '=' included; a row written
        // any other way would not be counted. It is static, so it is built once for every call.
        static const QRegularExpression row(QStringLiteral("<tr class=\"row\" id = \"(\\d+)\">"));
        for (auto it = row.globalMatch(text); it.hasNext();)
            out.push_back(it.next().captured(1).toInt());
        return out;
    }

    // Evaluates the script in the host's page and returns its result as a string; used for input
    // values and row class names.
    QString jsText(PageHost& host, const QString& script) { return pagetest::js(host, script).toString(); }

    // Types `value` into an input of a loaded page as the learner would leave it.
    static void setInput(PageHost& host, const char* id, const QString& value) {
        // Setting value alone fires no event, so a bubbling input event follows and the page's
        // handlers see the change as if it had been typed. The value is put between single quotes
        // as it stands, so it must not contain one.
        pagetest::js(host, QStringLiteral("var e=document.getElementById('%1');e.value=%2;"
                                          "e.dispatchEvent(new Event('input',{bubbles:true}));")
                               .arg(QLatin1String(id), QStringLiteral("'") + value + QStringLiteral("'")));
    }

    // Papers of the subject as the exam list shows them: 1 never taken, 2 failed, random 6 passed.
    void setPapers() const {
        // Edits the subject's paper array in place; the fixture's data holds exactly two papers,
        // which the assertion checks before index 1 is used.
        auto& papers = dlg->m_pKM->m_arrTest;
        ASSERT_EQ(papers.size(), 2u);
        // Paper 2 gets a last change, a score of 59 and 119 seconds; the page checked later shows
        // these as 59分, the wrong-answer picture and 1分钟, so 119 seconds appear as one whole
        // minute.
        papers[1]->m_tLastChange = baseTime();
        papers[1]->m_nLastScore = 59;
        papers[1]->m_nTimeUsed = 119;
        // The extra paper has kind 2 and id 6, which the page shows as 随机试卷6; its score of 60
        // draws the right-answer picture where 59 drew the wrong one.
        auto random = std::make_unique<CTest>();
        random->m_nKMID = 1;
        random->m_nID = 6;
        random->m_nKind = 2;
        random->m_tLastChange = baseTime() + 3600;
        random->m_nLastScore = 60;
        random->m_nTimeUsed = 600;
        // Appended after the two stored papers, so it becomes the third entry, the one exam
        // position 3 opens.
        papers.push_back(std::move(random));
    }
};

// Each case sets the keyword and status filter, pushes them to the page, rebuilds for one chapter,
// and requires the same ids in both m_arrTM and the written file; the build must also keep the
// chapter and the keyword as given.
TEST_F(ListsTest, ExerciseListFiltersByChapterKeywordAndStatus) {
    start();
    struct Case {
        int chapter;
        const char* keyword;
        int filter;
        std::vector<int> listed;
    };
    // With the fixture's data chapter 1 holds 1001 and 1002, chapter 2 holds 1003 to 1005. A
    // leading number is taken as a question id, so "1001" finds only 1001 and "12abc" looks for
    // 12; "0" is searched in the texts. Filters 1 to 4 each keep one question here.
    const Case cases[] = {
        {0, "", 0, {1001, 1002, 1003, 1004, 1005}},
        {0, "1001", 0, {1001}},
        {2, "1001", 0, {}},
        {0, "12abc", 0, {}}, // a number first: question 12, which does not exist
        {0, "abc", 0, {1001}},
        {0, "0", 0, {1003, 1005}}, // no number: looked for in the texts
        {0, "%1", 0, {1005}},
        {0, "-5", 0, {}},
        {1, "", 0, {1001, 1002}},
        {0, "", 1, {1001}},
        {2, "", 2, {1004}},
        {0, "", 3, {1003}},
        {0, "", 4, {1005}},
        {0, "'确定'", 0, {1002}},
        {0, "确定'按钮<BR>然后", 0, {1002}},
        {0, "A", 0, {1003}}, // never inside 丄, whose second byte is 'A'
        {0, "丄", 2, {1004}},
        {1, "输入", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chapter << " '" << c.keyword << "' " << c.filter);
        // The members are set before pushToPage so the page carries the same values the build will
        // meet.
        exerList().m_strMatch = QString::fromUtf8(c.keyword);
        exerList().m_nFilter = c.filter;
        exerList().pushToPage();
        ASSERT_TRUE(exerList().MakeExerPage(c.chapter));
        EXPECT_EQ(ids(exerList().m_arrTM), c.listed);
        EXPECT_EQ(rowIds(page(".exer.htm")), c.listed);
        EXPECT_EQ(exerList().m_nZJID, c.chapter);
        EXPECT_EQ(exerList().m_strMatch, QString::fromUtf8(c.keyword));
    }
    // No case, not even one that lists nothing, raises a message box.
    EXPECT_TRUE(boxTexts().isEmpty());
}

TEST_F(ListsTest, QuestionWithoutKnowledgePointStopsTheBuild) {
    // The sixth question is in chapter 2, so chapter 1 builds without it while chapter 0 and
    // chapter 2 meet it.
    std::vector<Question> list = questions();
    list.push_back({1006, 2, 9, "没有知识点", TMSTATUS_NOTDONE, {1, 0}});
    writeQuestions(list);
    CKorvelDlg& w = start();
    // Start-up builds no list; the first build, when the list opens, lists every chapter and meets the
    // question.
    EXPECT_TRUE(boxTexts().isEmpty());
    // The first build lists chapter 0, so it hits the question, shows the message and writes no
    // page file at all.
    w.OnButtonExer();
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("知识点为空!")});
    EXPECT_FALSE(QFile::exists(prog.file(QStringLiteral("pf_blue/.exer.htm"))));

    // Chapter 1 leaves the question out and builds; its page is kept to check that the failed
    // chapter 2 build after it changes nothing.
    ASSERT_TRUE(exerList().MakeExerPage(1));
    const QString chapterOne = page(".exer.htm");
    boxes.clear();
    EXPECT_FALSE(exerList().MakeExerPage(2));
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("知识点为空!")});
    // The page of chapter 1 stays, and so does the list the learner can start.
    EXPECT_EQ(page(".exer.htm"), chapterOne);
    // The failed build leaves m_arrTM as chapter 1 left it, so Start still plays the questions of
    // the page on screen.
    EXPECT_EQ(ids(exerList().m_arrTM), (std::vector<int>{1001, 1002}));
}

TEST_F(ListsTest, PageThatCannotBeWrittenIsReportedAndTheOldOneStays) {
    // OnButtonExer builds chapter 0, so the exercise list holds all five questions before any case
    // runs.
    start().OnButtonExer();
    const std::vector<int> listed = ids(exerList().m_arrTM);
    ASSERT_EQ(listed.size(), 5u);
    const struct {
        const char* file;
        PageHost* page;
        std::function<bool()> build;
    } cases[] = {
        {".exer.htm", &exerList(), [&] { return exerList().MakeExerPage(1); }},
        {".test.htm", &examList(), [&] { return examList().MakeExamPage(); }},
        {".error.htm", &errorList(), [&] { return errorList().MakeErrorPage(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A folder where the page file goes: the file cannot be written.
        const QString name = QStringLiteral("pf_blue/") + QLatin1String(c.file);
        // The old file is removed first, or mkdir at the same path would fail; the folder then
        // blocks opening the page file for writing.
        QFile::remove(prog.file(name));
        prog.mkdir(name);
        const QUrl before = c.page->url();
        boxes.clear();
        EXPECT_FALSE(c.build());
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("文件创建失败!")});
        // The page host keeps its URL, so the learner still sees the last page that was written.
        EXPECT_EQ(c.page->url(), before);
    }
    // Chapter 1 alone would have listed two questions; the list still matches the page shown.
    EXPECT_EQ(ids(exerList().m_arrTM), listed);
}

TEST_F(ListsTest, RowsShowStatusesAndAClickedRowIsWhereTheExerciseStarts) {
    CKorvelDlg& w = startOnExerList();
    PageHost& list = exerList();
    ASSERT_TRUE(list.isVisible());
    const struct {
        int id;
        const char* picture; // nullptr: a blank cell
    } rows[] = {{1001, nullptr}, {1002, "img/img_w.png"}, {1003, "img/img_hr.png"}, {1005, "img/img_r.png"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        const QString src =
            jsText(list, QStringLiteral("(function(){var i=document.querySelector('tr[id=\"%1\"] "
                                        "th img');return i?i.getAttribute('src'):'';})()")
                             .arg(r.id));
        EXPECT_EQ(src, r.picture ? QLatin1String(r.picture) : QString());
    }
    // Row 0 of tmtable is the header, so row k is the k-th question of the list.
    auto rowClass = [&](int k) {
        return jsText(list, QStringLiteral("document.getElementById('tmtable').rows[%1].className").arg(k));
    };
    auto seq = [&] { return jsText(list, QStringLiteral("document.getElementById('seq').value")); };

    // A click on a row writes its position into the seq box and marks the row bgSelect; a click on
    // the header sets seq back to 0 and row 3 to bgOut.
    ASSERT_TRUE(pagetest::click(list, QStringLiteral("tr[id=\"1003\"] td")));
    EXPECT_TRUE(pagetest::waitUntil([&] { return seq() == QLatin1String("3"); }));
    EXPECT_EQ(rowClass(3), QStringLiteral("bgSelect"));
    ASSERT_TRUE(pagetest::click(list, QStringLiteral("#tmtable tr:first-child th")));
    EXPECT_TRUE(pagetest::waitUntil([&] { return seq() == QLatin1String("0"); }));
    EXPECT_EQ(rowClass(3), QStringLiteral("bgOut"));
    // The same row twice: selected, then put back as the previous one; its number stays.
    ASSERT_TRUE(pagetest::click(list, QStringLiteral("tr[id=\"1004\"] td")));
    ASSERT_TRUE(pagetest::click(list, QStringLiteral("tr[id=\"1004\"] td")));
    EXPECT_TRUE(pagetest::waitUntil([&] { return seq() == QLatin1String("4"); }));
    // The first click already wrote the number: the second one's handler may still be on its way.
    EXPECT_TRUE(pagetest::waitUntil([&] { return rowClass(4) == QLatin1String("bgOut"); }))
        << rowClass(4).toStdString();

    // Select 1002 and press Start: the player opens at position 2 with origin 0, it is given the
    // whole chapter 0 list, the left pane and the list hide, and the exercise lock is held.
    ASSERT_TRUE(pagetest::click(list, QStringLiteral("tr[id=\"1002\"] td")));
    ASSERT_TRUE(pagetest::click(list, QStringLiteral("#btnStart")));
    ASSERT_TRUE(pagetest::waitUntil([&] { return player().isVisible(); }));
    EXPECT_EQ(player().m_nCurTM, 2);
    EXPECT_EQ(player().m_nOrigin, 0);
    EXPECT_EQ(ids(player().m_arrTM), (std::vector<int>{1001, 1002, 1003, 1004, 1005}));
    EXPECT_FALSE(w.m_pLeftHtmlDlg->isVisible());
    EXPECT_FALSE(list.isVisible());
    EXPECT_TRUE(locked());
}

TEST_F(ListsTest, StartNumberOutsideTheListStartsAtTheFirstQuestion) {
    startOnExerList();
    const struct {
        const char* seq;
        int position;
    } cases[] = {{"3", 3}, {"5", 5},  {"6", 1},  {"0", 1}, {"-2", 1},
                 {"x", 1}, {"2x", 2}, {" 4", 4}, {"", 1},  {"99999999999", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seq);
        exerList().m_strSeq = QString::fromUtf8(c.seq);
        exerList().pushToPage();
        ASSERT_EQ(exerList().OnBtnStart(), 0);
        EXPECT_EQ(player().m_nCurTM, c.position);
        ASSERT_NE(Globals::s_pCurTM, nullptr);
        // In this data question k of the chapter 0 list has id 1000 + k, so the id shows the
        // player really loaded that position.
        EXPECT_EQ(Globals::s_pCurTM->m_nTMID, 1000 + c.position);
        // Stop after each case releases the lock, or the next start would be refused.
        player().OnButtonStop();
        EXPECT_FALSE(locked());
    }
    EXPECT_TRUE(boxTexts().isEmpty());
}

TEST_F(ListsTest, SecondStartIsRefusedWhileAnExerciseRuns) {
    startOnExerList();
    exerList().m_strSeq = QStringLiteral("2");
    exerList().pushToPage();
    ASSERT_EQ(exerList().OnBtnStart(), 0);
    ASSERT_TRUE(locked());
    CFrameMgr* playing = Globals::s_pCurTM;

    exerList().m_strSeq = QStringLiteral("4");
    exerList().pushToPage();
    // While the lock is held OnBtnStart returns 1 and leaves the playing question object, its
    // position and the message boxes untouched.
    EXPECT_EQ(exerList().OnBtnStart(), 1);
    EXPECT_EQ(Globals::s_pCurTM, playing);
    EXPECT_EQ(player().m_nCurTM, 2);
    EXPECT_TRUE(boxTexts().isEmpty());

    player().OnButtonStop();
    // The page still carries "4", so once Stop has released the lock the same call starts at
    // position 4.
    EXPECT_EQ(exerList().OnBtnStart(), 0);
    EXPECT_EQ(player().m_nCurTM, 4);
}

TEST_F(ListsTest, EmptyListOnASmallScreenLeavesTheWindowAsItWas) {
    // A 600 pixel high screen gives a normal rect lower than kHeight; the checks below need that.
    systeminfo::setScreenSize(QSize(1024, 600));
    CKorvelDlg& w = startShown();
    ASSERT_LT(w.m_rcNormal.height(), CKorvelDlg::kHeight);
    const QRect normal = w.geometry();
    exerList().m_strMatch = QStringLiteral("没有这样的题");
    exerList().pushToPage();
    ASSERT_TRUE(exerList().MakeExerPage(0));
    ASSERT_TRUE(exerList().m_arrTM.empty());

    // An empty list only shows kEmptySet: no lock, no full screen layout, the geometry unchanged
    // and no question loaded.
    EXPECT_EQ(exerList().OnBtnStart(), 0);
    EXPECT_EQ(boxTexts(), QStringList{kEmptySet});
    EXPECT_FALSE(locked());
    EXPECT_FALSE(w.isFullScreenLayout());
    EXPECT_EQ(w.geometry(), normal);
    EXPECT_EQ(Globals::s_pCurTM, nullptr);
    EXPECT_FALSE(player().isVisible());

    // A real start spreads the window over the screen; Stop brings it back to the list.
    exerList().m_strMatch.clear();
    exerList().pushToPage();
    ASSERT_TRUE(exerList().MakeExerPage(0));
    ASSERT_EQ(exerList().OnBtnStart(), 0);
    EXPECT_TRUE(w.isFullScreenLayout());
    EXPECT_TRUE(player().isVisible());
    player().OnButtonStop();
    EXPECT_FALSE(w.isFullScreenLayout());
    EXPECT_EQ(w.geometry(), normal);
    EXPECT_TRUE(exerList().isVisible());
    EXPECT_TRUE(w.m_pLeftHtmlDlg->isVisible());
    EXPECT_FALSE(player().isVisible());
    EXPECT_FALSE(locked());
}

TEST_F(ListsTest, StopReturnsToThePageThePlayerCameFrom) {
    CKorvelDlg& w = startShown();
    const struct {
        int origin;
        QWidget* page;
        bool leftPane;
    } cases[] = {{0, w.m_pExerDlg, true}, {1, w.m_pExamDlg, true}, {2, w.m_pErrorDlg, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.origin);
        ASSERT_EQ(exerList().OnBtnStart(), 0);
        // The pane is hidden before Stop, so seeing it again shows that Stop brought it back.
        w.m_pLeftHtmlDlg->hide();
        // Each round starts from the exercise list; overwriting m_nOrigin makes Stop act as if the
        // player had come from the case's list.
        player().m_nOrigin = c.origin;
        player().OnButtonStop();
        EXPECT_TRUE(c.page->isVisible());
        EXPECT_EQ(w.m_pLeftHtmlDlg->isVisible(), c.leftPane);
        EXPECT_FALSE(player().isVisible());
        EXPECT_EQ(Globals::s_pCurTM, nullptr);
        EXPECT_FALSE(locked());
    }
}

TEST_F(ListsTest, ErrorListReviewsEveryQuestionNotMastered) {
    CKorvelDlg& w = startShown();
    ASSERT_TRUE(loads(errorList(), [&] { EXPECT_EQ(w.OnButtonErrors(), 0); }));
    EXPECT_TRUE(errorList().isVisible());
    // Every question whose status is not mastered is listed: 1001 to 1004 in this data, 1005 left
    // out.
    EXPECT_EQ(ids(errorList().m_arrTM), (std::vector<int>{1001, 1002, 1003, 1004}));
    const QString text = page(".error.htm");
    EXPECT_EQ(rowIds(text), (std::vector<int>{1001, 1002, 1003, 1004}));
    // The row of 1003 shows its chapter and section numbers as 2-1 next to the status picture.
    EXPECT_TRUE(
        text.contains(QStringLiteral("class=\"spec\"><img src=\"img/img_hr.png\"></th><td align=\"center\" "
                                     "width=\"50\">2-1</td>")));

    // The review does not look at the exercise lock.
    {
        // The lock is set under the same mutex the exercise list uses; the error list's Start
        // still opens the player, with origin 2.
        std::lock_guard<std::mutex> lock(Globals::s_csExerPlay);
        Globals::s_bExerPlaying = true;
    }
    ASSERT_TRUE(pagetest::click(errorList(), QStringLiteral("tr[id=\"1003\"] td")));
    ASSERT_TRUE(pagetest::click(errorList(), QStringLiteral("#btnStart")));
    ASSERT_TRUE(pagetest::waitUntil([&] { return player().isVisible(); }));
    EXPECT_EQ(player().m_nCurTM, 3);
    EXPECT_EQ(player().m_nOrigin, 2);
    EXPECT_EQ(Globals::s_pCurTM->m_nTMID, 1003);

    player().OnButtonStop();
    EXPECT_TRUE(errorList().isVisible());
    EXPECT_FALSE(locked());

    // With every question mastered the rebuilt page has no rows, and Start only shows the
    // no-questions message.
    for (const auto& tm : Globals::s_arrTM)
        tm->m_nStatus = TMSTATUS_MASTERED;
    ASSERT_TRUE(errorList().MakeErrorPage());
    EXPECT_TRUE(rowIds(page(".error.htm")).empty());
    EXPECT_EQ(errorList().OnBtnStart(), 0);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("错误！没有题目！")});
    EXPECT_EQ(Globals::s_pCurTM, nullptr);
}

TEST_F(ListsTest, ExamListShowsPapersAndChecksThePaperNumber) {
    CKorvelDlg& w = startShown();
    setPapers();
    ASSERT_TRUE(loads(examList(), [&] { EXPECT_EQ(w.OnButtonTest(), 0); }));
    const QString text = page(".test.htm");
    // Paper 1 was never taken, so its score cell is a non-breaking space.
    EXPECT_TRUE(text.contains(
        QStringLiteral("width=\"100\">试卷1</td><td  align=\"center\" width=\"100\">&nbsp;</td>")));
    EXPECT_TRUE(text.contains(
        QStringLiteral("<img src=\"img/img_w.png\"></th><td  align=\"center\"  "
                       "width=\"100\">试卷2</td><td  align=\"center\" width=\"100\">59分</td><td  "
                       "align=\"center\"  width=\"200\">2024-03-01 08:00:00</td><td  "
                       "align=\"center\"  width=\"100\">1分钟</td>")));
    EXPECT_TRUE(text.contains(
        QStringLiteral("<img src=\"img/img_r.png\"></th><td  align=\"center\"  "
                       "width=\"100\">随机试卷6</td><td  align=\"center\" width=\"100\">60分")));

    for (const char* seq : {"0", "4", "x", ""}) {
        SCOPED_TRACE(seq);
        boxes.clear();
        setInput(examList(), "seq", QString::fromUtf8(seq));
        ASSERT_TRUE(pagetest::click(examList(), QStringLiteral("#btnStart")));
        // The click reaches the list through the page, so the test waits for the box instead of
        // checking at once.
        ASSERT_TRUE(pagetest::waitUntil([&] { return !boxes.calls().empty(); }));
        EXPECT_EQ(boxTexts(), QStringList{kNoPaper});
        EXPECT_TRUE(examList().isVisible());
    }

    // Quick start: the exam of paper 2 starts at once, without a login page.
    boxes.clear();
    setInput(examList(), "seq", QStringLiteral("2"));
    // After this click m_bNeedLogin reads true and paper 2 starts at once: the Test4 window
    // exists, the exam player holds arrTest[1], no box appears and no login page is made.
    ASSERT_TRUE(pagetest::click(examList(), QStringLiteral("#login")));
    ASSERT_TRUE(pagetest::click(examList(), QStringLiteral("#btnStart")));
    ASSERT_TRUE(pagetest::waitUntil([&] { return Globals::s_pTest4Dlg != nullptr; }));
    EXPECT_TRUE(boxes.calls().empty());
    EXPECT_TRUE(examList().m_bNeedLogin);
    EXPECT_EQ(examList().m_nSeq, 2);
    EXPECT_EQ(w.m_pTestPlayDlg->m_pTest, w.m_pKM->m_arrTest[1].get());
    EXPECT_TRUE(w.m_pTestPlayDlg->isVisible());
    EXPECT_FALSE(examList().isVisible());
    EXPECT_EQ(examList().loginPage(), nullptr);
    // Deleted here, so the login cases below begin with no such window.
    delete Globals::s_pTest4Dlg;

    // Through the login page, which carries the paper; a later start replaces it.
    examList().m_bNeedLogin = false;
    for (int seq : {3, 1}) {
        SCOPED_TRACE(seq);
        QPointer<CHtmlDlg> before = examList().loginPage();
        examList().m_nSeq = seq;
        examList().pushToPage();
        ASSERT_EQ(examList().OnBtnStart(), 0);
        CHtmlDlg* login = examList().loginPage();
        ASSERT_NE(login, nullptr);
        EXPECT_EQ(login->m_pTest, w.m_pKM->m_arrTest[size_t(seq - 1)].get());
        EXPECT_EQ(login->geometry(), QRect(0, 0, 1017, 738));
        EXPECT_TRUE(login->isVisible());
        EXPECT_FALSE(examList().isVisible());
        EXPECT_FALSE(w.m_pLeftHtmlDlg->isVisible());
        EXPECT_TRUE(pagetest::waitUntil(
            [&] { return login->isLoaded() && login->url().path() == QLatin1String("/TestLogin.htm"); }));
        // QPointer turns null once the earlier login window has been deleted, so each new start
        // replaces the old one.
        EXPECT_TRUE(pagetest::waitUntil([&] { return before.isNull(); }));
    }
}

TEST_F(ListsTest, LeftPaneChapterStartsTheFiltersAfreshAndTheSectionButtonKeepsThem) {
    CKorvelDlg& w = startOnExerList();
    ASSERT_TRUE(pagetest::waitUntil([&] { return w.m_pLeftHtmlDlg->isLoaded(); }));
    exerList().m_strMatch = QStringLiteral("abc");
    exerList().m_nFilter = 1;
    exerList().m_strSeq = QStringLiteral("2");
    exerList().pushToPage();

    // A chapter link in the left pane rebuilds the list for chapter 2 and clears the keyword, the
    // filter and the start number, which shows as 1.
    ASSERT_TRUE(loads(
        exerList(), [&] { ASSERT_TRUE(pagetest::click(*w.m_pLeftHtmlDlg, QStringLiteral("a[id=\"2\"]"))); }));
    EXPECT_EQ(exerList().m_nZJID, 2);
    EXPECT_EQ(exerList().m_strMatch, QString());
    EXPECT_EQ(exerList().m_nFilter, 0);
    EXPECT_EQ(ids(exerList().m_arrTM), (std::vector<int>{1003, 1004, 1005}));
    EXPECT_EQ(jsText(exerList(), QStringLiteral("document.getElementById('seq').value")),
              QStringLiteral("1"));

    // The filter read at the click: 未完成.
    ASSERT_TRUE(loads(exerList(), [&] {
        // The third radio button carries value 2; the rebuild reads it at the click and keeps only
        // 1004 of chapter 2.
        ASSERT_TRUE(pagetest::click(exerList(), QStringLiteral("input.filterrb[value=\"2\"]")));
    }));
    EXPECT_EQ(ids(exerList().m_arrTM), (std::vector<int>{1004}));
    EXPECT_TRUE(
        pagetest::js(exerList(), QStringLiteral("document.querySelectorAll('input[name=filter]')[2].checked"))
            .toBool());

    // The keyword read at the search click.
    setInput(exerList(), "match", QStringLiteral("丄"));
    ASSERT_TRUE(loads(exerList(),
                      [&] { ASSERT_TRUE(pagetest::click(exerList(), QStringLiteral("#ButtonSearch"))); }));
    EXPECT_EQ(ids(exerList().m_arrTM), (std::vector<int>{1004}));
    EXPECT_EQ(jsText(exerList(), QStringLiteral("document.getElementById('match').value")),
              QStringLiteral("丄"));

    // The home page's exercise button rebuilds with the chapter, filter and keyword the list
    // already held.
    ASSERT_TRUE(loads(exerList(),
                      [&] { ASSERT_TRUE(pagetest::click(*w.homePage(), QStringLiteral("#ButtonExer"))); }));
    EXPECT_EQ(exerList().m_nZJID, 2);
    EXPECT_EQ(exerList().m_nFilter, 2);
    EXPECT_EQ(exerList().m_strMatch, QStringLiteral("丄"));
    EXPECT_EQ(ids(exerList().m_arrTM), (std::vector<int>{1004}));
}

TEST_F(ListsTest, HelpButtonsOpenTheirHelpPages) {
    CKorvelDlg& w = startShown();
    setPapers();
    const struct {
        PageHost* list;
        std::function<void()> build;
        const char* help;
    } cases[] = {
        {w.m_pExerDlg, [&] { w.OnButtonExer(); }, "/help_exer.htm"},
        {w.m_pExamDlg, [&] { w.OnButtonTest(); }, "/help_exam.htm"},
        {w.m_pErrorDlg, [&] { w.OnButtonErrors(); }, "/help_review.htm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.help);
        ASSERT_TRUE(loads(*c.list, c.build));
        QString shown;
        QTimer poll;
        // The help window runs modally inside the click's handler, so a timer polls for it from
        // the nested event loop; it waits until the help page has loaded, then records its path
        // and closes it.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* help = qobject_cast<CHtmlPopupDlg*>(QApplication::activeModalWidget());
            if (!help || !help->page()->isLoaded())
                return;
            shown = help->page()->url().path();
            help->accept();
        });
        poll.start(50);
        ASSERT_TRUE(pagetest::click(*c.list, QStringLiteral("#btnHelp")));
        EXPECT_TRUE(pagetest::waitUntil([&] { return !shown.isEmpty(); }));
        EXPECT_EQ(shown, QLatin1String(c.help));
    }
}

// The help window has no caption where no window manager runs: the learner closes it by Esc, wherever
// its focus is, or by the close button inside it; the list is there again afterwards.
TEST_F(ListsTest, HelpWindowClosesByEscAndFromInside) {
    // Key presses are relayed through PreTranslateMessage as in the running program; the relay is
    // cleared at the end so later tests do not inherit it.
    input::setKeyRelay([](const input::KeyPress& k) { return theApp().PreTranslateMessage(k); });
    startOnExerList();
    const struct {
        const char* how;
        std::function<void(CHtmlPopupDlg&)> close;
    } cases[] = {
        {"Esc in the page after a click in it",
         [](CHtmlPopupDlg& help) {
             ASSERT_TRUE(pagetest::click(*help.page(), QStringLiteral("body")));
             QWidget* input = pagetest::inputWidget(*help.page());
             ASSERT_NE(input, nullptr);
             QTest::keyClick(input, Qt::Key_Escape);
         }},
        {"Esc on the window", [](CHtmlPopupDlg& help) { QTest::keyClick(&help, Qt::Key_Escape); }},
        {"a click on the close button inside the window",
         [](CHtmlPopupDlg& help) {
             QPushButton* close = help.closeButton();
             ASSERT_NE(close, nullptr);
             ASSERT_TRUE(close->isVisible());
             ASSERT_TRUE(help.rect().contains(QRect(close->mapTo(&help, QPoint(0, 0)), close->size())));
             QTest::mouseClick(close, Qt::LeftButton);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        QPointer<CHtmlPopupDlg> open;
        // tried keeps the closing action to one run per case; forced records whether the fallback
        // timer had to close the window.
        bool tried = false;
        bool forced = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* help = qobject_cast<CHtmlPopupDlg*>(QApplication::activeModalWidget());
            if (tried || !help || !help->page()->isLoaded())
                return;
            tried = true;
            open = help;
            // A window the action left open is closed after a while, so that the test ends and says so.
            QTimer::singleShot(15000, help, [&forced, help] {
                forced = help->isVisible();
                help->reject();
            });
            c.close(*help);
        });
        poll.start(50);
        ASSERT_TRUE(pagetest::click(exerList(), QStringLiteral("#btnHelp")));
        // The click's handler runs the window modally: back here, it has closed.
        EXPECT_TRUE(pagetest::waitUntil([&] { return tried && !QApplication::activeModalWidget(); }, 30000));
        EXPECT_TRUE(tried);
        EXPECT_FALSE(forced) << "the window stayed open";
        // The window is either gone or hidden after it closes.
        EXPECT_TRUE(open.isNull() || !open->isVisible());
        EXPECT_TRUE(exerList().isVisible());
    }
    input::setKeyRelay({});
}

TEST_F(ListsTest, TextEditingKeysWorkInTheStartNumberBox) {
    input::setKeyRelay([](const input::KeyPress& k) { return theApp().PreTranslateMessage(k); });
    startOnExerList();
    // After the click the box has focus, and inputWidget returns the widget that takes the page's
    // key input.
    ASSERT_TRUE(pagetest::click(exerList(), QStringLiteral("#seq")));
    QWidget* input = pagetest::inputWidget(exerList());
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* value; // the box afterwards
    } keys[] = {
        {Qt::Key_1, Qt::NoModifier, "1"},
        {Qt::Key_A, Qt::ControlModifier, "1"}, // selects what the box holds
        {Qt::Key_3, Qt::NoModifier, "3"},      // so the number typed replaces it
        {Qt::Key_A, Qt::ControlModifier, "3"},
        {Qt::Key_C, Qt::ControlModifier, "3"},
        {Qt::Key_End, Qt::NoModifier, "3"},
        {Qt::Key_V, Qt::ControlModifier, "33"},
        {Qt::Key_Z, Qt::ControlModifier, "3"},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(testing::Message() << std::hex << k.key << " " << k.mods);
        QTest::keyClick(input, k.key, k.mods);
        EXPECT_TRUE(pagetest::waitUntil(
            [&] {
                return jsText(exerList(), QStringLiteral("document.getElementById('seq').value")) == k.value;
            }))
            << jsText(exerList(), QStringLiteral("document.getElementById('seq').value")).toStdString();
    }
    input::setKeyRelay({});
}

TEST_F(ListsTest, PagesAreWrittenAsTheSkinExpectsThem) {
    CKorvelDlg& w = startShown();
    ASSERT_EQ(w.m_rcNormal.height(), CKorvelDlg::kHeight);
    setPapers();
    // Status 7 has no picture, so the golden exercise page shows what is written for an unknown
    // status.
    record(1001)->m_nStatus = 7; // a value no picture stands for
    exerList().m_strSeq = QStringLiteral("4");
    exerList().pushToPage();
    ASSERT_TRUE(exerList().MakeExerPage(0));
    ASSERT_TRUE(examList().MakeExamPage());
    ASSERT_TRUE(errorList().MakeErrorPage());
    for (const char* name : {".exer.htm", ".test.htm", ".error.htm"}) {
        SCOPED_TRACE(name);
        // name + 1 skips the leading dot, so ".exer.htm" is compared with the golden file
        // exer.htm.
        QFile golden(QStringLiteral(VELMORA_SOURCE_DIR "/tests/player/golden/") + QLatin1String(name + 1));
        ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
        EXPECT_EQ(prog.readBytes(QStringLiteral("pf_blue/") + QLatin1String(name)), golden.readAll());
    }

    // Once loaded, a rebuilt page shows what the members hold (a list loads when it is on screen).
    exerList().show();
    exerList().m_nFilter = 3;
    exerList().m_strMatch = QStringLiteral("A1");
    exerList().m_strSeq = QStringLiteral("2");
    exerList().pushToPage();
    ASSERT_TRUE(loads(exerList(), [&] { exerList().MakeExerPage(0); }));
    EXPECT_TRUE(
        pagetest::js(exerList(), QStringLiteral("document.querySelectorAll('input[name=filter]')[3].checked"))
            .toBool());
    EXPECT_EQ(jsText(exerList(), QStringLiteral("document.getElementById('match').value")),
              QStringLiteral("A1"));
    EXPECT_EQ(jsText(exerList(), QStringLiteral("document.getElementById('seq').value")),
              QStringLiteral("2"));
    EXPECT_EQ(ids(exerList().m_arrTM), std::vector<int>{1003});
}

TEST_F(ListsTest, ClosingTheWindowKeepsThePlayerAndExamSettings) {
    // cfg.ini is written before the start, so the player and the exam list read these values at
    // start-up.
    prog.writeText(QStringLiteral("cfg.ini"),
                   QStringLiteral("[ExerPlay]\nAutoNext=0\nAutoHelp=1\nSlideInterval=3\n"
                                  "[Test]\nNeedLogin=1\nShowHelp=0\n"));
    CKorvelDlg& w = start();
    EXPECT_FALSE(player().m_bAutoNext);
    EXPECT_TRUE(player().m_bAutoHelp);
    EXPECT_EQ(player().m_nSlideInterval, 3);
    EXPECT_TRUE(examList().m_bNeedLogin);
    EXPECT_FALSE(examList().m_bShowHelp);
    player().m_bAutoNext = true;
    player().m_bAutoHelp = false;
    examList().m_bNeedLogin = false;
    examList().m_bShowHelp = true;
    // Closing writes the settings back as 1 and 0; SlideInterval was not changed and stays 3.
    w.close();
    const QString cfg = prog.file(QStringLiteral("cfg.ini"));
    EXPECT_EQ(profile::getString(QStringLiteral("ExerPlay"), QStringLiteral("AutoNext"), QString(), cfg),
              "1");
    EXPECT_EQ(profile::getString(QStringLiteral("ExerPlay"), QStringLiteral("AutoHelp"), QString(), cfg),
              "0");
    EXPECT_EQ(profile::getString(QStringLiteral("ExerPlay"), QStringLiteral("SlideInterval"), QString(), cfg),
              "3");
    EXPECT_EQ(profile::getString(QStringLiteral("Test"), QStringLiteral("NeedLogin"), QString(), cfg), "0");
    EXPECT_EQ(profile::getString(QStringLiteral("Test"), QStringLiteral("ShowHelp"), QString(), cfg), "1");
}

} // namespace
