// The mock exam: start, control panel and clock, entry states and grid, attempt rows, submitting and the
// end of the time, the result page with its rows and review, and the login page's checks.
#include "platform/inputmethod.h"
#include "platform/textfile.h"
#include "runtime/frame.h"
#include "runtime/testplaydlg.h"
#include "shell/htmldlg.h"
#include "shell/test4dlg.h"
#include "shell/test5dlg.h"
#include "tests/common/lockwaits.h"
#include "tests/common/testsupport.h"
#include "tests/player/playerfixture.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QTextDocument>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace playertest;

// A child process that is to die right after the first commit it makes once armed: the rows changed by
// the connection when it was armed, or -1 before.
int g_changesWhenArmed = -1;
// The connection that watchCommits saw opened most recently. The child reads its change count from
// here to arm the trap, so the connection must be opened before g_changesWhenArmed is set.
sqlite3* g_watched = nullptr;

// Called after each statement has run; back in autocommit with more rows changed, a commit has just been
// made.
int dieAfterCommit(unsigned, void*, void* stmt, void*) {
    // For a SQLITE_TRACE_PROFILE trace, the third argument is the statement that has just
    // finished. Its connection is the one whose transaction state and change count are checked.
    sqlite3* db = sqlite3_db_handle(static_cast<sqlite3_stmt*>(stmt));
    // Three conditions are needed: the trap is armed, no transaction is open, and rows have
    // changed since arming. Example: armed at 5 changes, a BEGIN, two INSERTs and a COMMIT run.
    // Inside the transaction autocommit is off, so nothing happens. After the COMMIT, autocommit
    // is back on and 7 > 5, so the process dies. Reads never raise the count, so they never
    // trigger it.
    if (g_changesWhenArmed >= 0 && sqlite3_get_autocommit(db) &&
        sqlite3_total_changes(db) > g_changesWhenArmed)
        kill(getpid(), SIGKILL);
    // SQLite ignores the return value of a trace callback.
    return 0;
}

// Installed on every connection the process opens.
int watchCommits(sqlite3* db, char**, const sqlite3_api_routines*) {
    // As an auto extension, this runs for each connection the process opens from then on, so the
    // trace is in place before the code under test runs any statement.
    g_watched = db;
    // A profile trace fires once per finished statement, which is the point where a commit can be
    // seen.
    sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, dieAfterCommit, nullptr);
    // Returning SQLITE_OK lets the open go on. An error here would make the open fail.
    return SQLITE_OK;
}

// A question id the catalogue has no record of: its entry shows the missing-question message.
constexpr int kMissingTM = 1200;

// The fixture adds a paper builder, the exam start, the fixed clock and the result page lookup to
// the player fixture. Every test that starts an exam goes through startExam, and the panel it
// makes is the global Globals::s_pTest4Dlg.
class ExamTest : public PlayerTest {
protected:
    // The three skin pages are written before any test runs: the exam host page, the tips page and
    // the progress page. The tips page has the CZTSCancel button that the hint test clicks, and
    // the login test waits through the progress page.
    void SetUp() override {
        PlayerTest::SetUp();
        prog.writeText(QStringLiteral("pf_blue/testplay.htm"),
                       shelltest::skinPage(QStringLiteral("<p>考试</p>")));
        prog.writeText(QStringLiteral("pf_blue/czts.htm"),
                       shelltest::skinPage(QStringLiteral("<button id=\"CZTSCancel\">关闭</button>")));
        prog.writeText(QStringLiteral("pf_blue/TestProgress.htm"),
                       shelltest::skinPage(QStringLiteral("<p>请稍候</p>")));
    }
    // The panel is deleted before the base teardown, while the window it works with still exists.
    // When the exam already ended, the pointer is null and the delete does nothing.
    void TearDown() override {
        delete Globals::s_pTest4Dlg;
        PlayerTest::TearDown();
    }

    // A paper of `count` entries over the test questions in turn, with `missing` entries (from 1) naming
    // a question the catalogue lacks; appended to the subject's papers.
    CTest& makePaper(int count, std::vector<int> missing = {}) {
        // The paper belongs to subject 1 with id 9. That id shows up later as f_id = 9 and in
        // operation ids such as test_9_<start>_<question>.
        auto t = std::make_unique<CTest>();
        t->m_nKMID = 1;
        t->m_nID = 9;
        for (int i = 1; i <= count; ++i) {
            auto e = std::make_unique<CTestTM>();
            e->m_nIndex = i;
            e->m_nTestID = 9;
            const bool gone = std::find(missing.begin(), missing.end(), i) != missing.end();
            // Entries cycle through the five test questions. Entry 12 takes questions()[11 % 5],
            // the second question, and entries 1 and 6 share the first. A missing entry gets
            // kMissingTM and no record.
            e->m_nTMID = gone ? kMissingTM : questions()[size_t((i - 1) % 5)].id;
            e->m_pTM = gone ? nullptr : record(e->m_nTMID);
            t->m_arrTestTM.push_back(std::move(e));
        }
        // The paper is owned through a unique_ptr, so the reference returned next stays valid even
        // when the vector of papers grows.
        dlg->m_pKM->m_arrTest.push_back(std::move(t));
        return *dlg->m_pKM->m_arrTest.back();
    }

    CTest4Dlg& startExam(CTest& paper) {
        // EXPECT rather than ASSERT, because a helper that returns a value cannot use ASSERT.
        EXPECT_TRUE(examList().StartExam(&paper));
        EXPECT_NE(Globals::s_pTest4Dlg, nullptr);
        return *Globals::s_pTest4Dlg;
    }
    // The host is the test play dialog that shows the current question in the frames.
    CTestPlayDlg& host() const { return *dlg->m_pTestPlayDlg; }
    // The host does some of its work, such as loading a question and logging the attempt left
    // behind, from posted events. Tests flush them here before reading Globals::s_pCurTM or the
    // attempt rows.
    void deliverToHost() const { QCoreApplication::sendPostedEvents(&host()); }
    // Pins the clock to a number of seconds after the fixture's base time. Every elapsed time in
    // these tests is measured from there.
    void at(qint64 seconds) const { clockservice::setFixed(baseTime() + seconds); }

    // The panel's first label carries the remaining-time text, for example 剩余50分钟.
    static QString label(const QWidget& panel) { return panel.findChild<QLabel*>()->text(); }
    // The result page the finishing sequence opened (the newest).
    CTest5Dlg* resultPage() const {
        // Returns null when no result page exists yet, so callers must check before using it.
        const auto pages = dlg->clientArea()->findChildren<CTest5Dlg*>();
        return pages.isEmpty() ? nullptr : pages.back();
    }
    static std::vector<QString> captions(const testsupport::ScriptedMessageBoxes& boxes) {
        std::vector<QString> out;
        // A box with no caption is listed by its text, so one list can hold both kinds of box.
        for (const MessageBoxCall& c : boxes.calls())
            out.push_back(c.caption.isEmpty() ? c.text : c.caption);
        return out;
    }
};

TEST_F(ExamTest, StartShowsEntryOneCentredInTestModeWithPanelAndHost) {
    startShown();
    CTest& paper = makePaper(40);
    CTest4Dlg& panel = startExam(paper);
    // No at() has been called yet, so the start stamp is the base time itself.
    EXPECT_EQ(paper.m_tStart, baseTime());
    EXPECT_EQ(host().m_pTest, &paper);
    EXPECT_TRUE(host().isVisible());
    EXPECT_EQ(host().size(), QSize(800, 600));
    EXPECT_TRUE(dlg->isFullScreenLayout());
    EXPECT_FALSE(dlg->m_pLeftHtmlDlg->isVisible());
    ASSERT_NE(Globals::s_pCurTM, nullptr);
    EXPECT_EQ(Globals::s_pCurTM->m_nTMID, 1001);
    EXPECT_TRUE(Globals::s_pCurTM->m_bTestMode);
    EXPECT_FALSE(Globals::s_pCurTM->m_bAutoHelp);
    EXPECT_EQ(Globals::s_pCurTM->m_nX, 0);
    EXPECT_EQ(paper.m_arrTestTM[0]->m_nState, TESTTM_SEEN);
    EXPECT_TRUE(panel.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(panel.findChild<QPlainTextEdit*>()->toPlainText(),
              record(1001)->m_strLabel + QLatin1Char('.') + record(1001)->m_strTMDesc);
    // A paper lasts 3000 seconds, so the full 50 minutes show at the start.
    EXPECT_EQ(label(panel), QStringLiteral("剩余50分钟"));
    EXPECT_TRUE(panel.IsClockRunning());
}

// Spread over the screen for an exam, the window keeps only the lowest rows of its title strip on screen,
// above the host; the strip runs across the whole screen however much wider than the title picture it is.
class ExamScreenTest : public ExamTest, public testing::WithParamInterface<QSize> {};

TEST_P(ExamScreenTest, TheTitleStripsLowestRowsSpanTheWholeScreenAboveTheExam) {
    // Each screen size runs as its own case, named WIDTHxHEIGHT by the generator below.
    const QSize screen = GetParam();
    const QColor band(30, 140, 60);
    // The title picture is a single colour, so any pixel in the strip that is far from it shows
    // where the strip fails to cover.
    prog.writeBytes(QStringLiteral("pf_blue/img/bk_title.jpg"), pagetest::picture({1017, 47}, band, "JPG"));
    systeminfo::setScreenSize(screen);
    startShown();
    startExam(makePaper(40));
    ASSERT_EQ(dlg->size(), screen);
    QWindow* handle = dlg->windowHandle();
    // The window as the platform composed it once it has been drawn at the screen's size.
    QImage shot;
    // Grabs are repeated until one has the screen's size. An earlier grab can come from before the
    // window took its full-screen size.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        shot = handle->screen()->grabWindow(handle->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        return shot.size() == screen;
    }));
    QString off;
    // Only the top five rows are checked, across the whole width. The first pixel whose summed RGB
    // distance from the band exceeds 30 is recorded. The tolerance allows for the small shifts
    // that JPEG's lossy coding makes.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < screen.width(); ++x) {
            const QColor px = shot.pixelColor(x, y);
            if (off.isEmpty() && std::abs(px.red() - band.red()) + std::abs(px.green() - band.green()) +
                                         std::abs(px.blue() - band.blue()) >
                                     30)
                off = QStringLiteral("%1,%2 is %3").arg(x).arg(y).arg(px.name());
        }
    EXPECT_TRUE(off.isEmpty()) << off.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, ExamScreenTest, testing::Values(QSize(1280, 1024), QSize(1024, 768)),
                         [](const testing::TestParamInfo<QSize>& info) {
                             // Turns the parameter into a case name such as 1280x1024.
                             return std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

// The panel shows a task as the exercise player does: a catalogue line break is a line break, and the
// caption names the entry from the start, not only after the first move.
TEST_F(ExamTest, PanelShowsTheTaskWithItsLineBreaksAndTheEntryInItsCaptionFromTheStart) {
    startShown();
    // An upper-case <BR>, and below it mixed cases, both have to become line breaks.
    record(1001)->m_strTMDesc = QStringLiteral("在工作表中选中A1单元格<BR>然后输入数字1");
    record(1002)->m_strTMDesc = QStringLiteral("第一步<br>第二步<BR>第三步");
    CTest& paper = makePaper(40);
    CTest4Dlg& panel = startExam(paper);
    const auto* text = panel.findChild<QPlainTextEdit*>();
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("第1题"));
    EXPECT_EQ(text->toPlainText(),
              record(1001)->m_strLabel + QStringLiteral(".在工作表中选中A1单元格\n然后输入数字1"));
    // Two blocks show that the break became a real new paragraph, not literal text.
    EXPECT_EQ(text->document()->blockCount(), 2);

    panel.GotoTM(2);
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("第2题"));
    EXPECT_EQ(text->toPlainText(), record(1002)->m_strLabel + QStringLiteral(".第一步\n第二步\n第三步"));
    // No tag characters are left after the conversion.
    EXPECT_FALSE(text->toPlainText().contains(QLatin1Char('<')));
}

TEST_F(ExamTest, ClockShowsRemainingMinutesAndEndsTheExamOnceEvenWithBoxesPending) {
    startShown();
    CTest& paper = makePaper(40);
    CTest4Dlg& panel = startExam(paper);
    // The minutes shown are the remaining seconds rounded up, and the progress is 50 minus that.
    // At 60 s, (3000 − 60 + 59) / 60 = 49 minutes and a progress of 1. At 2999 s, one minute is
    // left and the progress is 49.
    const struct {
        int elapsed;
        const char* text;
        int progress;
    } ticks[] = {{5, "剩余50分钟", 0},
                 {60, "剩余49分钟", 1},
                 {2400, "剩余10分钟", 40},
                 {2999, "剩余1分钟", 49},
                 {3000, "剩余0分钟", 50}};
    for (const auto& t : ticks) {
        at(t.elapsed);
        panel.OnTimer(IDT_EXAMCLOCK);
        EXPECT_EQ(label(panel), QString::fromUtf8(t.text)) << t.elapsed;
        EXPECT_EQ(panel.ProgressPos(), t.progress) << t.elapsed;
    }

    // Past the end: while the time-up box is open further ticks and a submit arrive; one box, one
    // result page.
    at(3001);
    // The panel deletes itself through a deferred delete. A QPointer shows whether that really
    // happened.
    QPointer<CTest4Dlg> alive(&panel);
    int boxes = 0;
    // While the time-up box is open, the handler calls the tick and the submit again. If either
    // one opened a second box or a second result page, the counts below would catch it.
    setMessageBoxHandler([&](const MessageBoxCall& c) {
        ++boxes;
        EXPECT_EQ(c.text, QStringLiteral("考试结束时间已到，您不能再答题!"));
        EXPECT_FALSE(panel.IsClockRunning());
        panel.OnTimer(IDT_EXAMCLOCK);
        panel.OnBtnSubmit();
        return IDOK;
    });
    // This tick at 3001 s is the first one past the end, and it starts the finishing sequence.
    panel.OnTimer(IDT_EXAMCLOCK);
    setMessageBoxHandler({});
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(Globals::s_pTest4Dlg, nullptr);
    EXPECT_EQ(dlg->clientArea()->findChildren<CTest5Dlg*>().size(), 1);
    EXPECT_FALSE(dlg->isFullScreenLayout());
    // The end is stamped at the tick that found the time up, not at the nominal 3000 s.
    EXPECT_EQ(paper.m_tEnd, baseTime() + 3001);
    EXPECT_EQ(paper.m_nTimeUsed, 3001);
    // Until deferred deletes are delivered, the panel object still exists even though the global
    // pointer is already null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    deliverToHost();
    EXPECT_EQ(Globals::s_pCurTM, nullptr);
}

// The clock wakes only where the minutes shown change, on the grid of its ticks: at every point of that
// grid the panel shows what a tick there would show, and the time-up comes at the first grid point past the
// end. A tick that comes a second before its time (the timer against the clock's seconds) changes nothing
// and waits one step; after a box the clock ticks one step later.
TEST_F(ExamTest, ClockTicksWhereTheMinutesShownChangeAndEndsAtTheFirstTickPastTheEnd) {
    startShown();
    CTest& paper = makePaper(40);
    CTest4Dlg& panel = startExam(paper);
    // Returns the text a tick at this elapsed second would show: the remaining minutes, rounded
    // up.
    auto shown = [](int elapsed) { return QStringLiteral("剩余%1分钟").arg((3000 - elapsed + 59) / 60); };
    // The grid step in whole seconds. Every interval the clock sets must be a multiple of it.
    const int step = CTest4Dlg::kTickMs / 1000;
    int elapsed = 0;
    int ticks = 0;
    testsupport::ScriptedMessageBoxes boxes;
    boxes.push(IDOK);
    QPointer<CTest4Dlg> alive(&panel);
    // The loop stops once the exam ends and the global panel changes. The bound of 100 ticks keeps
    // a clock that never ends from hanging the test.
    while (Globals::s_pTest4Dlg == &panel && ticks < 100) {
        ASSERT_TRUE(panel.IsClockRunning()) << elapsed;
        // The tick this interval schedules. Each interval is measured from the last tick.
        const int next = elapsed + panel.ClockIntervalMs() / 1000;
        ASSERT_EQ(panel.ClockIntervalMs() % CTest4Dlg::kTickMs, 0) << elapsed;
        // No grid point skipped would have shown another text or found the time up.
        for (int g = elapsed + step; g < next; g += step) {
            EXPECT_EQ(shown(g), label(panel)) << g;
            EXPECT_LE(g, 3000) << g;
        }
        // The fourth tick arrives one second before its time.
        if (ticks == 3) {
            // Early by a second: the same text, one step more.
            at(next - 1);
            panel.OnTimer(IDT_EXAMCLOCK);
            // An early tick shows the text of the grid point at or before it. Its time is rounded
            // down to a whole number of steps.
            EXPECT_EQ(label(panel), shown(next - 1 - (next - 1) % step));
            // After an early tick the clock waits only one step, so the change it missed comes one
            // step later.
            EXPECT_EQ(panel.ClockIntervalMs(), CTest4Dlg::kTickMs);
            elapsed = next - 1;
            ++ticks;
            continue;
        }
        at(next);
        panel.OnTimer(IDT_EXAMCLOCK);
        ++ticks;
        elapsed = next;
        if (Globals::s_pTest4Dlg == &panel) {
            EXPECT_EQ(label(panel), shown(elapsed)) << elapsed;
            EXPECT_EQ(panel.ProgressPos(), 50 - (3000 - elapsed + 59) / 60) << elapsed;
        }
    }
    // The early tick moved the grid by one second, so the first grid point past 3000 s is 3004 s.
    EXPECT_EQ(elapsed, 3004) << "the time-up tick, a second early once";
    EXPECT_EQ(paper.m_tEnd, baseTime() + 3004);
    EXPECT_EQ(boxes.calls().size(), 1u);
    // Once a minute and the time-up, not every five seconds.
    EXPECT_LE(ticks, 53);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    deliverToHost();
}

TEST_F(ExamTest, ClockTicksOneStepAfterABoxThatHeldIt) {
    startShown();
    CTest& paper = makePaper(40);
    CTest4Dlg& panel = startExam(paper);
    // At the start the text reads 50 minutes until 60 s have passed, so the first interval is a
    // whole minute.
    EXPECT_EQ(panel.ClockIntervalMs(), 60000);
    at(100);
    testsupport::ScriptedMessageBoxes boxes;
    // Answering NO to the time question keeps the exam going.
    boxes.push(IDNO);
    panel.OnBtnSubmit();
    EXPECT_TRUE(panel.IsClockRunning());
    // The box held the clock, so it restarts one step later instead of resuming the old interval.
    EXPECT_EQ(panel.ClockIntervalMs(), CTest4Dlg::kTickMs);
    at(105);
    panel.OnTimer(IDT_EXAMCLOCK);
    EXPECT_EQ(label(panel), QStringLiteral("剩余49分钟"));
    // At 105 s the text reads 49 minutes. It changes to 48 at 120 s, because (3000 − 120 + 59) /
    // 60 = 48. That is 15 s away.
    EXPECT_EQ(panel.ClockIntervalMs(), 15000);
}

TEST_F(ExamTest, SubmitAsksAboutTimeThenUnfinishedEntries) {
    startShown();
    // Before the end, the first box asks about the time left. If unseen entries remain, a second
    // box asks about them. After the end, only the unseen-entries box can appear. Once every entry
    // is seen, the exam ends without any box.
    const struct {
        int elapsed;
        bool allSeen;
        std::vector<int> answers;
        std::vector<const char*> asked;
        bool finished;
    } cases[] = {
        {100, false, {IDNO}, {"考试时间询问"}, false},
        {100, false, {IDYES, IDNO}, {"考试时间询问", "重要提示"}, false},
        {100, false, {IDYES, IDYES}, {"考试时间询问", "重要提示"}, true},
        {100, true, {IDYES}, {"考试时间询问"}, true},
        {3001, false, {IDNO}, {"重要提示"}, false},
        {3001, true, {}, {}, true},
    };
    for (const auto& c : cases) {
        // Each case starts its own exam at base time, so the elapsed times below are measured from
        // that start.
        at(0);
        CTest& paper = makePaper(40);
        CTest4Dlg& panel = startExam(paper);
        if (c.allSeen)
            for (auto& e : paper.m_arrTestTM)
                e->m_nState = TESTTM_SEEN;
        at(c.elapsed);
        testsupport::ScriptedMessageBoxes boxes;
        for (int a : c.answers)
            boxes.push(a);
        panel.OnBtnSubmit();
        std::vector<QString> expected;
        for (const char* a : c.asked)
            expected.push_back(QString::fromUtf8(a));
        EXPECT_EQ(captions(boxes), expected) << c.elapsed << " " << c.allSeen;
        EXPECT_EQ(Globals::s_pTest4Dlg == nullptr, c.finished) << c.elapsed << " " << c.allSeen;
        // The clock runs again after a box that did not end the exam.
        if (!c.finished) {
            EXPECT_TRUE(panel.IsClockRunning());
        }
        // A finished exam already cleared the global pointer, so this delete only removes a panel
        // that is still open.
        delete Globals::s_pTest4Dlg;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        deliverToHost();
    }
}

TEST_F(ExamTest, EntryStatesShowInTheGridAndTheEndsOfThePaperAreRefused) {
    startShown();
    CTest& paper = makePaper(40);
    CTest4Dlg& panel = startExam(paper);
    QString grid = CTest4Dlg::GridPage(paper);
    // A seen entry is green and an unseen one light grey. The grid always has 40 cells.
    EXPECT_TRUE(grid.contains(QStringLiteral("background:green\" ID=\"1\">01</BUTTON>")));
    EXPECT_TRUE(grid.contains(QStringLiteral("background:lightgray\" ID=\"2\">02</BUTTON>")));
    EXPECT_EQ(grid.count(QStringLiteral("class=\"btnSelTM\"")), 40);

    testsupport::ScriptedMessageBoxes boxes;
    // On entry 1, Prev is refused with a box. That box is the first of the two checked below.
    panel.OnBtnPrev();
    panel.GotoTM(5);
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("第5题"));
    // Marking turns the entry red.
    panel.OnBtnMark();
    EXPECT_TRUE(CTest4Dlg::GridPage(paper).contains(QStringLiteral("background:red\" ID=\"5\">05")));
    // Going back to a marked entry makes it seen, and green again.
    panel.GotoTM(5);
    EXPECT_TRUE(CTest4Dlg::GridPage(paper).contains(QStringLiteral("background:green\" ID=\"5\">05")));
    panel.GotoTM(40);
    // On entry 40, Next is refused with the second box.
    panel.OnBtnNext();
    ASSERT_EQ(boxes.calls().size(), 2u);
    EXPECT_EQ(boxes.calls()[0].text, QStringLiteral("已经到第1题"));
    EXPECT_EQ(boxes.calls()[0].caption, QStringLiteral("不能再向上一题"));
    EXPECT_EQ(boxes.calls()[1].text, QStringLiteral("已经到最后一题"));
    EXPECT_EQ(boxes.calls()[1].caption, QStringLiteral("不能再向下一题"));

    // A real click on cell 12 of the grid page sends the panel there and closes the grid.
    CHtmlDlg* page = panel.OnBtnSelect();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(pagetest::waitLoaded(*page));
    ASSERT_TRUE(pagetest::click(*page, QStringLiteral("[id='12']")));
    EXPECT_TRUE(pagetest::waitUntil([&] { return panel.m_nCurTM == 12; }));
    EXPECT_FALSE(page->isVisible());
    deliverToHost();
    ASSERT_NE(Globals::s_pCurTM, nullptr);
    // Cell 12 holds questions()[11 % 5], the second test question.
    EXPECT_EQ(Globals::s_pCurTM->m_nTMID, questions()[(12 - 1) % 5].id);
}

// Relative luminance of a "rgb(r, g, b)" or "rgba(...)" colour as the browser computes it; -1 when
// unreadable.
double luminance(const QString& css) {
    // Only the first three numbers are read. An alpha value in rgba is ignored.
    static const QRegularExpression rgb(QStringLiteral("rgba?\\((\\d+),\\s*(\\d+),\\s*(\\d+)"));
    const QRegularExpressionMatch m = rgb.match(css);
    if (!m.hasMatch())
        return -1;
    const auto linear = [](int c) {
        const double s = c / 255.0;
        // sRGB channel linearisation. Example: 128 gives s ≈ 0.502 and ((0.502 + 0.055) /
        // 1.055)^2.4 ≈ 0.216. Weighted by 0.7152, rgb(0, 128, 0) has a luminance of about 0.154.
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(m.captured(1).toInt()) + 0.7152 * linear(m.captured(2).toInt()) +
           0.0722 * linear(m.captured(3).toInt());
}

TEST_F(ExamTest, GridDigitsAreLegibleOnEveryEntryColour) {
    startShown();
    CTest& paper = makePaper(40);
    // Right after the start only entry 1 has been seen, so entry 2 stays unseen unless the test
    // moves to it.
    CTest4Dlg& panel = startExam(paper); // entry 1 seen
    panel.GotoTM(3);
    panel.OnBtnMark(); // entry 3 marked; entry 2 stays unseen
    CHtmlDlg* page = panel.OnBtnSelect();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(pagetest::waitLoaded(*page));
    // The background keeps the entry's state colour; the digits stand out from it at least as far as
    // ordinary text must from its ground (a contrast ratio of 4.5).
    const struct {
        int entry;
        const char* background;
    } cases[] = {{1, "rgb(0, 128, 0)"}, {2, "rgb(211, 211, 211)"}, {3, "rgb(255, 0, 0)"}};
    for (const auto& c : cases) {
        const QString style = QStringLiteral("getComputedStyle(document.getElementById('%1')).").arg(c.entry);
        const QString background = pagetest::js(*page, style + QStringLiteral("backgroundColor")).toString();
        const QString digits = pagetest::js(*page, style + QStringLiteral("color")).toString();
        EXPECT_EQ(background, QString::fromLatin1(c.background)) << c.entry;
        const double a = luminance(background);
        const double b = luminance(digits);
        ASSERT_GE(a, 0) << background.toStdString();
        ASSERT_GE(b, 0) << digits.toStdString();
        // The contrast ratio. For example, white digits on rgb(0, 128, 0) would give 1.05 / 0.204
        // ≈ 5.1, which passes.
        EXPECT_GE((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05), 4.5)
            << "entry " << c.entry << ": " << digits.toStdString() << " on " << background.toStdString();
    }
}

TEST_F(ExamTest, ShortPaperAndEntriesWithoutRecordsAreBoundedAndReported) {
    startShown();
    // Three entries, and entry 2 names a question the catalogue lacks.
    CTest& paper = makePaper(3, {2});
    CTest4Dlg& panel = startExam(paper);
    testsupport::ScriptedMessageBoxes boxes;
    // Moving to entry 2 only reports the missing question. The host is not sent anywhere.
    panel.GotoTM(2);
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, QStringLiteral("题目1200不存在，请与技术支持联系！"));
    deliverToHost();
    EXPECT_EQ(Globals::s_pCurTM->m_nTMID, 1001); // the host keeps what it shows
    panel.GotoTM(3);
    panel.OnBtnNext();
    EXPECT_EQ(boxes.calls().back().text, QStringLiteral("已经到最后一题"));
    // Entry 4 is past the end of the paper, so the host is left showing no question.
    host().ShowTM(4);
    EXPECT_EQ(Globals::s_pCurTM, nullptr);
    // The grid keeps its 40 cells even for a three-entry paper.
    EXPECT_EQ(CTest4Dlg::GridPage(paper).count(QStringLiteral("class=\"btnSelTM\"")), 40);
}

TEST_F(ExamTest, LeavingAnEntryLogsItsAttemptUnderTheExamsOperationId) {
    openDatabase();
    startShown();
    CTest& paper = makePaper(40);
    CTest4Dlg& panel = startExam(paper);
    at(30);
    // The attempt at 1001 starts when the exam starts, at base time, and ends when the panel
    // leaves it at 50 s.
    clickFrame(); // 1001 reaches its last frame: completed in the exam
    EXPECT_EQ(record(1001)->m_nResult, 1);
    at(50);
    // Leaving entry 1 logs its attempt, result 1, ending at 50 s, and starts the attempt at 1002.
    panel.GotoTM(2);
    deliverToHost();
    at(70);
    // Redo ends the attempt at 1002 at 70 s, still unfinished, and logs it.
    panel.OnBtnRedo();
    deliverToHost();
    Db::Query q(Globals::s_pConnection,
                QStringLiteral(
                    "SELECT f_opid, f_id, f_start, f_end, f_result, f_jifen FROM tb_op_tm ORDER BY rowid"));
    const QString start = clockservice::dateTimeText(baseTime());
    const std::vector<std::tuple<QString, int, QString, QString, int>> expected = {
        {QStringLiteral("test_9_%1_1001").arg(start), 1001, start,
         clockservice::dateTimeText(baseTime() + 50), 1},
        {QStringLiteral("test_9_%1_1002").arg(start), 1002, clockservice::dateTimeText(baseTime() + 50),
         clockservice::dateTimeText(baseTime() + 70), 0},
    };
    std::vector<std::tuple<QString, int, QString, QString, int>> rows;
    while (q.next()) {
        rows.emplace_back(q.getText("f_opid"), q.getInt("f_id"), q.getText("f_start"), q.getText("f_end"),
                          q.getInt("f_result"));
        // Every attempt row made during an exam carries an f_jifen of 1.
        EXPECT_EQ(q.getInt("f_jifen"), 1);
    }
    EXPECT_EQ(rows, expected);
    Db::Query st(Globals::s_pConnection, QStringLiteral("SELECT COUNT(*) AS n FROM tb_st_tm"));
    ASSERT_TRUE(st.next());
    // Exam attempts leave the per-question statistics table empty.
    EXPECT_EQ(st.getInt("n"), 0);
    // A new exam's panel clears the results of the last one.
    delete Globals::s_pTest4Dlg;
    startExam(paper);
    // A new panel on the same paper sets the question's result back to 0.
    EXPECT_EQ(record(1001)->m_nResult, 0);
}

// The attempt rows of the exam so far: (question id, result), in order.
std::vector<std::pair<int, int>> attemptRows() {
    std::vector<std::pair<int, int>> rows;
    // rowid order is the order in which the attempts were logged.
    Db::Query q(Globals::s_pConnection, QStringLiteral("SELECT f_id, f_result FROM tb_op_tm ORDER BY rowid"));
    while (q.next())
        rows.emplace_back(q.getInt("f_id"), q.getInt("f_result"));
    return rows;
}

TEST_F(ExamTest, SubmittingAPaperOfMoreThanFortyEntriesLeavesNoQuestionLoaded) {
    openDatabase();
    startShown();
    CTest& paper = makePaper(42);
    CTest4Dlg& panel = startExam(paper);
    // Entries past 40 can still be reached and loaded.
    panel.GotoTM(42);
    deliverToHost();
    ASSERT_NE(Globals::s_pCurTM, nullptr);
    // The time is up, so the time question is skipped and only the box about unseen entries comes
    // up.
    at(3001);
    testsupport::ScriptedMessageBoxes boxes;
    boxes.push(IDYES); // entries never shown
    panel.OnBtnSubmit();
    ASSERT_NE(resultPage(), nullptr);
    deliverToHost();
    EXPECT_EQ(Globals::s_pCurTM, nullptr);
    for (const auto& e : paper.m_arrTestTM)
        EXPECT_EQ(e->m_nState, e->m_nIndex == 1 || e->m_nIndex == 42 ? TESTTM_SEEN : TESTTM_UNSEEN)
            << e->m_nIndex;
    // Keys on the result page reach no question, and no attempt is left open for the next exam to log.
    keyLog().clear();
    // A key on the result page must not reach any question. The cleared key log stays empty.
    QTest::keyClick(pagetest::inputWidget(*resultPage()), Qt::Key_Q);
    EXPECT_TRUE(keyLog().empty());
    // The attempt at 1001 was logged on the move to 42, and the attempt at entry 42's question,
    // questions()[41 % 5], at the submit.
    const std::vector<std::pair<int, int>> rows = {{1001, 0}, {questions()[41 % 5].id, 0}};
    EXPECT_EQ(attemptRows(), rows);
    // A second exam on the same paper must log nothing left over from the first one.
    startExam(paper);
    deliverToHost();
    EXPECT_EQ(attemptRows(), rows);
}

TEST_F(ExamTest, EachEntryOfARepeatedQuestionKeepsItsOwnResult) {
    openDatabase();
    startShown();
    CTest& paper = makePaper(6); // entries 1 and 6 are both question 1001
    CTest4Dlg& panel = startExam(paper);
    clickFrame(); // entry 1 completed
    panel.GotoTM(6);
    deliverToHost();
    ASSERT_EQ(Globals::s_pCurTM->m_nTMID, 1001);
    // Redo logs entry 6's attempt as unfinished and shows the question again. The question's
    // result goes back to 0.
    panel.OnBtnRedo(); // entry 6 again, still not done
    deliverToHost();
    EXPECT_EQ(record(1001)->m_nResult, 0);
    // Entry 1's own completion is restored from the entry, not taken from the shared question
    // record.
    panel.GotoTM(1); // entry 1 again: it keeps its completion
    deliverToHost();
    EXPECT_EQ(record(1001)->m_nResult, 1);
    testsupport::ScriptedMessageBoxes boxes;
    boxes.push(IDYES);
    boxes.push(IDYES);
    // The two YES answers go to the time question and the question about unseen entries.
    panel.OnBtnSubmit();
    deliverToHost();
    // Four rows: entry 1 done (left for 6), entry 6 (redo), entry 6 again (left for 1), and entry
    // 1 done again (submit).
    EXPECT_EQ(attemptRows(), (std::vector<std::pair<int, int>>{{1001, 1}, {1001, 0}, {1001, 0}, {1001, 1}}));
    // One completed entry is worth 100 / 40 = 2.5, which is stored as 2.
    EXPECT_EQ(paper.m_nScore, 2);
    const QString text =
        textfile::read(Globals::SkinPath(QStringLiteral(".testresult.htm"))).value_or(QString());
    // One right mark for entry 1 and five wrong marks.
    EXPECT_EQ(text.count(QStringLiteral("img/img_r.png")), 1);
    EXPECT_EQ(text.count(QStringLiteral("img/img_w.png")), 5);
    ASSERT_NE(resultPage(), nullptr);
    resultPage()->OnButtonReview();
    // Review hands over the questions of entries 2 to 6, in entry order.
    EXPECT_EQ(ids(player().m_arrTM), (std::vector<int>{1002, 1003, 1004, 1005, 1001}));
}

// The score is 2.5 per completed entry out of 40. The page shows the exact value and stores the
// whole part: 37 entries show 92.5 and store 92. Time used under a minute is shown in seconds, and
// otherwise in whole minutes rounded down, so 61 s shows as 1分.
TEST_F(ExamTest, ResultPageScoresStoresAndLogsByCompletedCountAndTime) {
    openDatabase();
    startShown();
    const struct {
        int completed;
        int seconds;
        const char* scoreCell;
        int stored;
        const char* timeCell;
    } cases[] = {
        {40, 3000, "本次考试得分为: 100 分", 100, "<TD class=\"t2\">用时:50分</TD>"},
        {37, 59, "本次考试得分为: 92.5 分", 92, "<TD  class=\"t2\">用时:59秒</TD>"},
        {1, 61, "本次考试得分为: 2.5 分", 2, "<TD class=\"t2\">用时:1分</TD>"},
        {0, 60, "本次考试得分为: 0 分", 0, "<TD class=\"t2\">用时:1分</TD>"},
    };
    // One question record per entry, so that any number of them can be completed.
    CTest& paper = makePaper(40);
    // Each entry gets its own question record, so that completions do not share one record's
    // result.
    std::vector<std::unique_ptr<CTM>> recs;
    for (int i = 0; i < 40; ++i) {
        recs.push_back(std::make_unique<CTM>());
        recs.back()->m_nID = 1001 + i;
        recs.back()->m_strLabel = QString::number(i + 1);
        paper.m_arrTestTM[size_t(i)]->m_pTM = recs.back().get();
    }
    for (const auto& c : cases) {
        // Only the entries' results matter. Each case sets them fresh for its completed count.
        for (int i = 0; i < 40; ++i)
            paper.m_arrTestTM[size_t(i)]->m_nResult = i < c.completed ? 1 : 0;
        paper.m_tStart = baseTime();
        paper.m_tEnd = baseTime() + c.seconds;
        // A new page for each case builds the result file and the stored rows from the paper as it
        // stands now.
        CTest5Dlg page(dlg->clientArea());
        page.m_pTest = &paper;
        ASSERT_TRUE(page.OnInitDialog());
        EXPECT_EQ(paper.m_nScore, c.stored);
        EXPECT_EQ(paper.m_nLastScore, c.stored);
        EXPECT_EQ(paper.m_nTimeUsed, c.seconds);
        EXPECT_EQ(paper.m_tLastChange, paper.m_tEnd);
        const QString text =
            textfile::read(Globals::SkinPath(QStringLiteral(".testresult.htm"))).value_or(QString());
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.scoreCell))) << c.completed;
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.timeCell))) << c.seconds;
        EXPECT_EQ(text.count(QStringLiteral("img/img_r.png")), c.completed);
        // The review buttons appear twice when some entry is unfinished, and not at all when all
        // 40 are done.
        EXPECT_EQ(text.count(QStringLiteral("ID=\"ButtonReview\"")), c.completed == 40 ? 0 : 2);
        EXPECT_EQ(text.count(QStringLiteral("ID=\"ButtonExit\"")), 2);
        EXPECT_TRUE(text.contains(QStringLiteral("<TR width=100%\n>")));
        EXPECT_TRUE(text.contains(QStringLiteral("第40题")));
        Db::Query q(
            Globals::s_pConnection,
            QStringLiteral("SELECT f_opid, f_kmid, f_id, f_score, f_jifen, f_start, f_end FROM tb_op_test "
                           "ORDER BY rowid DESC LIMIT 1"));
        ASSERT_TRUE(q.next());
        // The exam row's operation id is test followed by the start time.
        EXPECT_EQ(q.getText("f_opid"), QStringLiteral("test") + clockservice::dateTimeText(baseTime()));
        EXPECT_EQ(q.getInt("f_kmid"), 1000);
        EXPECT_EQ(q.getInt("f_id"), 9);
        EXPECT_EQ(q.getInt("f_score"), c.stored);
        EXPECT_EQ(q.getText("f_end"), clockservice::dateTimeText(paper.m_tEnd));
        Db::Query st(Globals::s_pConnection,
                     QStringLiteral("SELECT f_score, f_timeused FROM tb_st_test WHERE f_id = 9"));
        ASSERT_TRUE(st.next());
        EXPECT_EQ(st.getInt("f_score"), c.stored);
    }
}

// With 42 entries done, 42 × 2.5 = 105. Page, log and list all hold 100 instead.
TEST_F(ExamTest, APaperOfMoreThanFortyCompletedEntriesScoresFullMarksThatTheNextStartReadsBack) {
    openDatabase();
    startShown();
    CTest& paper = makePaper(42);
    for (const auto& e : paper.m_arrTestTM)
        e->m_nResult = 1;
    paper.m_tStart = baseTime();
    paper.m_tEnd = baseTime() + 600;
    CTest5Dlg page(dlg->clientArea());
    page.m_pTest = &paper;
    ASSERT_TRUE(page.OnInitDialog());
    EXPECT_EQ(paper.m_nScore, 100);
    const QString text =
        textfile::read(Globals::SkinPath(QStringLiteral(".testresult.htm"))).value_or(QString());
    EXPECT_TRUE(text.contains(QStringLiteral("本次考试得分为: 100 分"))) << text.toStdString();
    {
        Db::Query q(Globals::s_pConnection,
                    QStringLiteral("SELECT (SELECT f_score FROM tb_op_test WHERE f_id = 9), "
                                   "(SELECT f_score FROM tb_st_test WHERE f_id = 9)"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.getInt64(0), 100);
        EXPECT_EQ(q.getInt64(1), 100);
    }
    // As the next start reads it.
    paper.m_nLastScore = -1;
    Globals::loadTestStatus();
    EXPECT_EQ(paper.m_nLastScore, 100);
}

TEST_F(ExamTest, ExamListShowsAScoreOnlyWhereTheStoredOneIsValid) {
    startShown();
    CTest& paper = makePaper(5);
    // A score of −1 shows a blank cell and no mark. 59 gets the wrong mark and 60 the right mark.
    const struct {
        int score;
        const char* cell; // the score cell, after the paper's name
        const char* mark;
    } cases[] = {
        {-1, "试卷9</td><td  align=\"center\" width=\"100\">&nbsp;</td>",
         "<th  width=\"50\"  class=\"spec\">&nbsp;</th>"},
        {59, "试卷9</td><td  align=\"center\" width=\"100\">59分</td>", "img/img_w.png"},
        {60, "试卷9</td><td  align=\"center\" width=\"100\">60分</td>", "img/img_r.png"},
    };
    for (const auto& c : cases) {
        paper.m_tLastChange = baseTime();
        paper.m_nTimeUsed = 600;
        paper.m_nLastScore = c.score;
        ASSERT_EQ(dlg->OnButtonTest(), 0);
        const QString list =
            textfile::read(Globals::SkinPath(QStringLiteral(".test.htm"))).value_or(QString());
        // The row is the last <tr> before the paper's name, cut off at the end of its line.
        const qsizetype row = list.lastIndexOf(QStringLiteral("<tr>"), list.indexOf(QStringLiteral("试卷9")));
        ASSERT_GE(row, 0) << c.score;
        const QString line = list.mid(row, list.indexOf(QLatin1Char('\n'), row) - row);
        EXPECT_TRUE(line.contains(QString::fromUtf8(c.cell))) << line.toStdString();
        EXPECT_TRUE(line.contains(QString::fromUtf8(c.mark))) << line.toStdString();
        EXPECT_TRUE(line.contains(clockservice::dateTimeText(baseTime()))) << line.toStdString();
        // The −1 that means "no score" must never be printed as a score.
        EXPECT_FALSE(line.contains(QStringLiteral("-1分"))) << line.toStdString();
    }
}

TEST_F(ExamTest, ResultIsKeptWhenThePageCannotBeWrittenAndMissingEntriesAreReported) {
    openDatabase();
    startShown();
    // Four entries: entry 1 is completed and entry 3 names the missing question.
    CTest& paper = makePaper(4, {3});
    paper.m_arrTestTM[0]->m_nResult = 1;
    paper.m_tStart = baseTime();
    paper.m_tEnd = baseTime() + 100;
    // A directory stands at the result file's path, so writing the page fails.
    prog.mkdir(QStringLiteral("pf_blue/.testresult.htm"));
    testsupport::ScriptedMessageBoxes boxes;
    CTest5Dlg page(dlg->clientArea());
    page.m_pTest = &paper;
    // The page reports the missing question and then the failed write. The score is still computed
    // and stored: one entry gives 2.5, stored as 2.
    EXPECT_FALSE(page.OnInitDialog());
    ASSERT_EQ(boxes.calls().size(), 2u);
    EXPECT_EQ(boxes.calls()[0].text, QStringLiteral("题目1200不存在"));
    EXPECT_EQ(boxes.calls()[1].text, QStringLiteral("文件创建失败!"));
    EXPECT_EQ(paper.m_nScore, 2);
    Db::Query q(Globals::s_pConnection, QStringLiteral("SELECT f_score FROM tb_op_test"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.getInt("f_score"), 2);
}

TEST_F(ExamTest, AnExamTakenWhileAnotherProgramHoldsTheDatabaseIsStoredWholeOnceItLetsGo) {
    // Before the program's connection opens, so that its waits for the lock are seen.
    lockwaits::install();
    openDatabase();
    startShown();
    CTest& paper = makePaper(40);
    // Counts the rows of a table. Gives −1 when the count cannot be read.
    const auto rows = [](const char* table) {
        Db::Query q(Globals::s_pConnection,
                    QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)));
        return q.next() ? q.getInt(0) : -1;
    };
    // The window's thread, this one, sleeping in a wait for the lock.
    const auto windowWaits = [] {
        long long microseconds = 0;
        for (const lockwaits::Wait& wait : lockwaits::waits())
            if (wait.thread == lockwaits::thisThread())
                microseconds += wait.microseconds;
        return microseconds;
    };
    // Another holder of the database file. While it holds the lock, nothing this program writes
    // can land.
    testsupport::DatabaseLock other(prog.file(QStringLiteral("oprecord.mdb")));
    ASSERT_TRUE(other.held());

    // The window answers at once although nothing can be written: it never waits for the lock.
    CTest4Dlg& panel = startExam(paper);
    at(30);
    clickFrame(); // 1001 reaches its last frame: its step and method rows
    EXPECT_EQ(windowWaits(), 0) << "microseconds the window waited for the lock";
    EXPECT_EQ(record(1001)->m_nResult, 1);
    for (auto& e : paper.m_arrTestTM)
        e->m_nState = TESTTM_SEEN;
    at(3001);
    testsupport::ScriptedMessageBoxes boxes;
    panel.OnBtnSubmit(); // the result page stores the exam's row and the paper's result
    deliverToHost();     // the host logs the attempt at 1001
    EXPECT_EQ(windowWaits(), 0) << "microseconds the window waited for the lock";
    ASSERT_NE(resultPage(), nullptr);
    // While the lock is held, none of the rows from the frame, the attempt or the result is in the
    // file yet.
    for (const char* table : {"tb_op_tm_detail", "tb_st_tmmethod", "tb_op_tm", "tb_op_test", "tb_st_test"})
        EXPECT_EQ(rows(table), 0) << table;

    other.letGo();
    // After the other holder lets go, the pending writes arrive without any further call from the
    // test.
    EXPECT_TRUE(pagetest::waitUntil([&] { return rows("tb_op_tm") == 1; }));
    EXPECT_EQ(rows("tb_op_tm_detail"), 1);
    EXPECT_EQ(rows("tb_st_tmmethod"), 1);
    // A join over the exam, list and attempt tables. Exactly one row means each table holds
    // exactly one record of this exam.
    Db::Query q(
        Globals::s_pConnection,
        QStringLiteral("SELECT t.f_score, s.f_score, s.f_timeused, o.f_id, o.f_result FROM tb_op_test t, "
                       "tb_st_test s, tb_op_tm o WHERE s.f_id = t.f_id"));
    ASSERT_TRUE(q.next());
    EXPECT_GT(paper.m_nScore, 0);
    EXPECT_EQ(q.getInt(0), paper.m_nScore);
    EXPECT_EQ(q.getInt(1), paper.m_nScore);
    EXPECT_EQ(q.getInt(2), 3001);
    EXPECT_EQ(q.getInt(3), 1001);
    EXPECT_EQ(q.getInt(4), 1);
    EXPECT_FALSE(q.next());
    // The held lock never showed the learner a box.
    EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(ExamTest, ReviewHandsTheUnfinishedQuestionsToThePlayer) {
    startShown();
    CTest& paper = makePaper(5);
    // Entries 1 and 3 are completed, so the review gets the questions of entries 2, 4 and 5.
    for (int entry : {1, 3})
        paper.m_arrTestTM[size_t(entry - 1)]->m_nResult = 1;
    auto* page = new CTest5Dlg(dlg->clientArea());
    page->m_pTest = &paper;
    page->OnButtonReview();
    EXPECT_EQ(ids(player().m_arrTM), (std::vector<int>{1002, 1004, 1005}));
    EXPECT_EQ(player().m_nOrigin, 1);
    EXPECT_TRUE(player().isVisible());
    // The player loads its first question from a posted event.
    deliverPosted();
    ASSERT_NE(Globals::s_pCurTM, nullptr);
    EXPECT_EQ(Globals::s_pCurTM->m_nTMID, 1002);
    EXPECT_FALSE(locked());
}

TEST_F(ExamTest, LoginChecksLengthsInCodePageBytesAndStartsOnTheSecondTick) {
    startShown();
    CTest& paper = makePaper(40);
    // Lengths are counted in code-page bytes, not characters. The seat must be two bytes and the
    // id 15 or 18. Digits are not checked: ab passes, and so does the single character 座, which is
    // two bytes.
    const struct {
        const char* seat;
        const char* id;
        const char* refusal; // null: accepted
    } cases[] = {
        {"1", "123456789012345678", "座位号为两位数字"},
        {"123", "123456789012345678", "座位号为两位数字"},
        {"ab", "123456789012345678", nullptr},
        {"座", "123456789012345678", nullptr},
        {"12", "12345678901234567", "身份证应为18位或15位数字"},
        {"12", "1234567890123456", "身份证应为18位或15位数字"},
        {"12", "12345678901234X", nullptr},
        {"12", "12345678901234567X", nullptr},
        {"12", "一二三四五六七八九", nullptr}, // 18 bytes
    };
    for (const auto& c : cases) {
        // A fresh page for each case, so one case's countdown cannot carry into the next.
        CHtmlDlg page(dlg->clientArea(), true);
        page.m_strSeat = QString::fromUtf8(c.seat);
        page.m_strSfzid = QString::fromUtf8(c.id);
        testsupport::ScriptedMessageBoxes boxes;
        page.OnLogin();
        if (c.refusal) {
            ASSERT_EQ(boxes.calls().size(), 1u) << c.seat << " " << c.id;
            EXPECT_EQ(boxes.calls()[0].text, QString::fromUtf8(c.refusal));
            EXPECT_EQ(boxes.calls()[0].caption, QStringLiteral("提示"));
            EXPECT_FALSE(page.IsCountingDown());
        } else {
            EXPECT_TRUE(boxes.calls().empty()) << c.seat << " " << c.id;
            EXPECT_TRUE(page.IsCountingDown());
        }
    }

    // The page's default values pass the checks, so the login starts the countdown.
    CHtmlDlg* login = new CHtmlDlg(dlg->clientArea(), true);
    login->m_pTest = &paper;
    login->OnLogin();
    // The first tick only counts down. The exam starts on the second.
    login->OnTimer(IDT_COUNTDOWN);
    EXPECT_EQ(Globals::s_pTest4Dlg, nullptr);
    login->OnTimer(IDT_COUNTDOWN);
    EXPECT_NE(Globals::s_pTest4Dlg, nullptr);
    EXPECT_FALSE(login->IsCountingDown());
    EXPECT_FALSE(login->isVisible());
    EXPECT_EQ(host().m_pTest, &paper);
}

TEST_F(ExamTest, LoginPageButtonsCheckCancelAndStartTheExamFromTheExamList) {
    prog.writeText(QStringLiteral("pf_blue/TestLogin.htm"),
                   shelltest::skinPage(QStringLiteral("<input id=\"seat\"><input id=\"sfzid\">"
                                                      "<button id=\"Login\">登录</button>"
                                                      "<button id=\"LoginCancel\">取消</button>")));
    startShown();
    CTest& paper = makePaper(40);
    // The list must stand on this paper before the start can open its login page.
    examList().m_bNeedLogin = 0;
    examList().m_nSeq = int(dlg->m_pKM->m_arrTest.size());
    examList().pushToPage();
    ASSERT_EQ(examList().OnBtnStart(), 0);
    CHtmlDlg* login = examList().loginPage();
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(pagetest::waitUntil([&] { return login->isLoaded(); }));
    // The default values stand in the inputs; a one-character seat is refused.
    EXPECT_EQ(pagetest::js(*login, QStringLiteral("document.getElementById('sfzid').value")).toString(),
              QStringLiteral("123456789012345678"));
    testsupport::ScriptedMessageBoxes boxes;
    // Setting the value alone raises no event. The input event lets the page pass the new seat on
    // before the click.
    pagetest::js(*login, QStringLiteral("var e=document.getElementById('seat');e.value='1';"
                                        "e.dispatchEvent(new Event('input',{bubbles:true}));"));
    ASSERT_TRUE(pagetest::click(*login, QStringLiteral("#Login")));
    ASSERT_TRUE(pagetest::waitUntil([&] { return !boxes.calls().empty(); }));
    EXPECT_EQ(boxes.calls()[0].text, QStringLiteral("座位号为两位数字"));

    ASSERT_TRUE(pagetest::click(*login, QStringLiteral("#LoginCancel")));
    ASSERT_TRUE(pagetest::waitUntil([&] { return !login->isVisible(); }));
    EXPECT_TRUE(examList().isVisible());
    EXPECT_TRUE(dlg->m_pLeftHtmlDlg->isVisible());

    // A new start with the default values: the progress page, and two ticks later the exam.
    ASSERT_EQ(examList().OnBtnStart(), 0);
    login = examList().loginPage();
    ASSERT_TRUE(pagetest::waitUntil([&] { return login->isLoaded(); }));
    ASSERT_TRUE(pagetest::click(*login, QStringLiteral("#Login")));
    ASSERT_TRUE(pagetest::waitUntil([&] { return login->IsCountingDown(); }));
    ASSERT_TRUE(pagetest::waitUntil([&] { return Globals::s_pTest4Dlg != nullptr; }));
    EXPECT_EQ(host().m_pTest, &paper);
    EXPECT_FALSE(login->isVisible());
    // The one box is the earlier refusal. The login with the default values opened none.
    EXPECT_EQ(boxes.calls().size(), 1u);
}

TEST_F(ExamTest, HintButtonOpensTheTipsPageOrTogglesTheFramesHintsPerSetting) {
    startShown();
    CTest4Dlg& panel = startExam(makePaper(40));
    // With help off, the hint button opens the tips page in its own window.
    examList().m_bShowHelp = 0;
    panel.OnBtnHint();
    const auto windows = panel.findChildren<CHtmlDlg*>();
    ASSERT_EQ(windows.size(), 1);
    CHtmlDlg* tips = windows.front();
    // Beside the question and the panel, so the learner reads it and goes on without closing it.
    const QRect frames(host().mapToGlobal(QPoint(0, 0)), host().size());
    EXPECT_FALSE(tips->geometry().intersects(panel.frameGeometry()));
    EXPECT_FALSE(tips->geometry().intersects(frames));
    // The window stays on the default 1280×1024 screen.
    EXPECT_TRUE(QRect(0, 0, 1280, 1024).contains(tips->geometry()));
    EXPECT_EQ(tips->height(), 420);
    EXPECT_GE(tips->width(), CTest4Dlg::kTipsMinWidth);
    ASSERT_TRUE(pagetest::waitUntil([&] { return tips->isLoaded(); }));
    ASSERT_TRUE(pagetest::click(*tips, QStringLiteral("#CZTSCancel")));
    EXPECT_TRUE(pagetest::waitUntil([&] { return !tips->isVisible(); }));

    // With help on, the hint button instead shows or hides the current frame's hints, and opens no
    // page.
    examList().m_bShowHelp = 1;
    CFrame* frame = Globals::s_pCurFrame;
    ASSERT_NE(frame, nullptr);
    panel.OnBtnHint();
    EXPECT_TRUE(frame->m_bHelpShown);
    panel.OnBtnHint();
    EXPECT_FALSE(frame->m_bHelpShown);
    // Toggling the hints opened no second window. The one found is the tips window that was hidden
    // earlier.
    EXPECT_EQ(panel.findChildren<CHtmlDlg*>().size(), 1);
}

// The tips window on the screens a learner may have, the question and the panel placed as an exam places
// them: beside both where the screen leaves room to read it, else over the question but never over the
// panel's buttons.
TEST(ExamTips, TheTipsWindowCoversNeitherTheQuestionNorThePanelWhereTheScreenLeavesRoom) {
    // In every case the panel sits at the frames' bottom-right corner, as an exam places it.
    const QSize panel(300, 240);
    const struct {
        QSize screen;
        QRect frames;
        QRect panel;
        bool beside;
    } cases[] = {
        {{1280, 1024}, {180, 184, 800, 600}, {{980, 784}, panel}, true},
        {{1024, 768}, {0, 0, 800, 600}, {{724, 528}, panel}, true},
        {{1024, 600}, {0, 0, 800, 600}, {{724, 360}, panel}, true},
        {{1920, 1080}, {560, 240, 800, 600}, {{1360, 840}, panel}, true},
        {{900, 600}, {0, 0, 800, 600}, {{600, 360}, panel}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.width() << "x" << c.screen.height());
        const QRect screen(QPoint(0, 0), c.screen);
        // Takes only the three rectangles, so placement can be checked without any windows.
        const QRect tips = CTest4Dlg::TipsPlace(screen, c.frames, c.panel);
        EXPECT_TRUE(screen.contains(tips));
        EXPECT_FALSE(tips.intersects(c.panel));
        EXPECT_LE(tips.width(), CTest4Dlg::kTipsWidth);
        EXPECT_LE(tips.height(), CTest4Dlg::kTipsHeight);
        EXPECT_GE(tips.width(), CTest4Dlg::kTipsMinWidth);
        EXPECT_GE(tips.height(), CTest4Dlg::kTipsMinHeight);
        EXPECT_EQ(tips.intersects(c.frames), !c.beside);
    }
}

TEST_F(ExamTest, InputMethodMenuSwitchesOrSaysItCannot) {
    startShown();
    CTest4Dlg& panel = startExam(makePaper(40));
    std::vector<QString> switched;
    inputmethod::setSource(
        [] {
            return std::vector<inputmethod::Layout>{{"00000804", "中文(简体) - 微软拼音"},
                                                    {"00000409", "美式键盘"}};
        },
        [&](const QString& id) {
            switched.push_back(id);
            return id == QStringLiteral("00000409");
        });
    testsupport::ScriptedMessageBoxes boxes;
    // Menu choice 2 selects the second layout, choice 1 the first, and choice 0 none. The ids
    // recorded below show this.
    testsupport::answerNextPopupMenu(2);
    panel.OnBtnIME();
    EXPECT_TRUE(boxes.calls().empty());
    testsupport::answerNextPopupMenu(1);
    // Switching to the first layout fails, which is reported by a box.
    panel.OnBtnIME();
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, QStringLiteral("输入法切换失败!"));
    testsupport::answerNextPopupMenu(0);
    panel.OnBtnIME();
    // Puts the desktop's own source back for the checks that follow.
    inputmethod::setSource({}, {});
    EXPECT_EQ(switched, (std::vector<QString>{QStringLiteral("00000409"), QStringLiteral("00000804")}));
    // The menu and its box did not stop the clock.
    EXPECT_TRUE(panel.IsClockRunning());
    // The desktop's own list names at least the layout in use, and switching to it works.
    const auto real = inputmethod::layouts();
    ASSERT_FALSE(real.empty());
    EXPECT_TRUE(inputmethod::activate(real.front().id));
}

} // namespace

TEST(ExamResult, AProgramKilledRightAfterItsFirstResultWriteLeavesTheLogAndTheListAgreeing) {
    testsupport::TempProgram prog;
    const QString path = prog.file(QStringLiteral("oprecord.mdb"));
    // The database is created from the template before the fork, so both processes see the same
    // file.
    ASSERT_TRUE(Db::createTemplate(path));

    // A second program stores an exam's result and dies as soon as its first commit is made.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Registered before the open, so the child's connection carries the commit trap. The cast
        // fits the function type sqlite3_auto_extension takes.
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(watchCommits));
        Db db;
        if (!db.open(path))
            _exit(1);
        // The code under test writes through the global connection, so it is pointed at the
        // child's database.
        Globals::s_pConnection = &db;
        auto km = std::make_unique<CKM>();
        km->m_nID = 1;
        auto paper = std::make_unique<CTest>();
        paper->m_nKMID = 1;
        paper->m_nID = 9;
        paper->m_tStart = baseTime();
        paper->m_tEnd = baseTime() + 600;
        CTest& taken = *paper;
        km->m_arrTest.push_back(std::move(paper));
        Globals::s_arrKM.push_back(std::move(km));
        // Armed only now, so that changes made while opening and setting up cannot trigger the
        // kill.
        g_changesWhenArmed = sqlite3_total_changes(g_watched);
        CTest5Dlg::StoreResult(taken, 3);
        // Reached only if no commit happened. _exit with 2 skips destructors and tells this apart
        // from the kill.
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Any other end means the trap never fired, so the check below would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the program ended by itself: " << status;

    // The exam list shows the exam the log holds.
    Db db;
    ASSERT_TRUE(db.open(path));
    Db::Query log(&db,
                  QStringLiteral("SELECT count(*), max(f_score), max(f_end) FROM tb_op_test WHERE f_id = 9"));
    ASSERT_TRUE(log.next());
    Db::Query list(&db, QStringLiteral("SELECT count(*), max(f_score), max(f_lastchange) FROM tb_st_test "
                                       "WHERE f_id = 9"));
    ASSERT_TRUE(list.next());
    EXPECT_EQ(log.getInt(0), 1);
    // If the log row and the list row were committed separately, the first commit would leave one
    // without the other, and these counts would differ.
    EXPECT_EQ(list.getInt(0), log.getInt(0));
    EXPECT_EQ(list.getInt(1), log.getInt(1));
    // The list's last change is the exam's end, 600 s after base time, the same moment the log
    // records as f_end.
    EXPECT_EQ(list.getInt64(2), baseTime() + 600);
    EXPECT_EQ(log.getText(2), clockservice::dateTimeText(baseTime() + 600));
}
