// The question engine core: frames shown in turn, status rules, step records, hints, finish, teardown.
#include "app/db.h"
#include "platform/input.h"
#include "platform/textfile.h"
#include "simui/buttonst.h"
#include "tests/engine/questionfixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace enginetest;

namespace {

// Collects every frame number passed to CTestClicks::InitFrame, including numbers out of range;
// tests clear it before the steps they check.
std::vector<int> g_inits;

// A question whose frames accept a left click as method 1 (left half) or 2 (right half) and Enter as
// method 1, and put one image button on every frame into the frame's blink list.
class CTestClicks : public CFrameMgr {
public:
    // The number is recorded before the range check, so calls with numbers outside
    // 1..m_nFrameCount still show up in g_inits.
    void InitFrame(int n) override {
        g_inits.push_back(n);
        if (n < 1 || n > m_nFrameCount)
            return;
        // The key handler is set on the manager, while the mouse handler is set on each frame.
        m_pfnKeyDown = &OnKeyDown;
        CFrame* frame = m_arrFrame[size_t(n - 1)]->m_pFrame;
        frame->m_pfnLButtonDown = &OnLButtonDown;
        // The button is sized to its 20 x 10 picture. It goes into m_controls and into
        // m_blinkControls, the list the automatic hints make blink.
        auto* ok = new CButtonST;
        ok->Create(QString(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, QRect(10, 10, 5, 5), frame, 1001);
        QPixmap pic = solid(QSize(20, 10), Qt::white);
        ok->SetBitmaps(&pic, 2, &pic, 2);
        ok->SizeToContent();
        frame->m_controls.push_back(ok);
        frame->m_blinkControls.push_back(ok);
    }
    // The cursor is read relative to frame 1's widget even when another frame is current. All
    // frames sit at (0,2), so the coordinates are the same. x below 40 is method 1; anything else
    // is method 2.
    static int OnLButtonDown() {
        CFrameMgr* tm = Globals::s_pCurTM;
        const QPoint at = input::cursorPos(tm->m_arrFrame[0]->m_pFrame);
        tm->SaveMethod(tm->m_nCurFrame, at.x() < 40 ? 1 : 2);
        // Returns whatever AdvanceCurTM gives after saving the step.
        return AdvanceCurTM();
    }
    // Only Return is handled: it saves method 1 on the current frame and moves to the next frame.
    // Every other key is ignored.
    static void OnKeyDown(unsigned vk, unsigned, unsigned) {
        CFrameMgr* tm = Globals::s_pCurTM;
        if (vk == VK_RETURN) {
            tm->SaveMethod(tm->m_nCurFrame, 1);
            tm->NextFrame();
        }
    }
};
REGISTER_TM(1001, CTestClicks);

// A question whose owner getter is a static slot, as the simulated components have them.
int (*g_getter)() = nullptr;
// Sets a static function pointer while a frame is set up, as a simulated component's owner getter
// would be.
class CTestGetter : public CFrameMgr {
public:
    void InitFrame(int n) override {
        if (n < 1 || n > m_nFrameCount)
            return;
        // Registered before the pointer is set, so that deleting the question resets g_getter to
        // nullptr; the teardown test checks this.
        ClearOnQuestionDelete(&g_getter);
        g_getter = [] { return 1; };
    }
};
REGISTER_TM(1002, CTestGetter);

// A question that builds nested and floating windows and records the order they go in.
std::vector<QString> g_destroyed;
// Builds, on frame 1, a drop-down panel with a button inside and a floating panel handed to the
// frame with AddFloatingPopup.
class CTestWindows : public CFrameMgr {
public:
    void InitFrame(int n) override {
        if (n != 1)
            return;
        CFrame* frame = m_arrFrame[0]->m_pFrame;
        auto* dropDown = new CBkDialog;
        dropDown->Create(IDD_CHILDPANEL, frame);
        auto* item = new CButtonST;
        item->Create(QString(), WS_CHILD | WS_VISIBLE, QRect(0, 0, 5, 5), dropDown, 1001);
        auto* floating = new CBkDialog;
        floating->Create(IDD_FLOATPANEL, frame);
        frame->AddFloatingPopup(floating, 5, 5);
        // Each widget's destroyed signal appends its name, so the teardown test can see the order
        // of deletion.
        const std::pair<QWidget*, const char*> named[] = {
            {frame, "frame"}, {dropDown, "dropDown"}, {item, "item"}, {floating, "floating"}};
        for (auto [w, name] : named)
            QObject::connect(w, &QObject::destroyed,
                             [name] { g_destroyed.push_back(QString::fromUtf8(name)); });
    }
};
REGISTER_TM(1003, CTestWindows);

} // namespace

TEST_F(QuestionTest, StatusRules) {
    struct Case {
        const char* what;
        std::vector<int> lines;
        int statusBefore;
        bool exam;
        const char* steps; // G<n>: GotoFrame(n); S<f><m>: SaveMethod(f, m); N: NextFrame
        // The expected record status, done count and result, and the number of finish messages
        // posted to the host.
        int status, done, result, posts;
    };
    // Some cases need a note. Lines on the last frame never count against mastery. Showing frame 1
    // again turns a mastered record back to unfinished. Each showing of the last frame adds to
    // done and posts again. In an exam, result counts up instead of done.
    const Case cases[] = {
        {"one frame is mastered at once", {0}, TMSTATUS_NOTDONE, false, "G1", TMSTATUS_MASTERED, 1, 0, 1},
        {"one frame in an exam", {0}, TMSTATUS_NOTDONE, true, "G1", TMSTATUS_MASTERED, 0, 1, 1},
        {"frame 1 of 3", {2, 0, 0}, TMSTATUS_NOTDONE, false, "G1", TMSTATUS_UNFINISHED, 0, 0, 0},
        {"frame 1 again after mastering",
         {2, 0, 0},
         TMSTATUS_MASTERED,
         false,
         "G1",
         TMSTATUS_UNFINISHED,
         0,
         0,
         0},
        {"every method used",
         {2, 0, 0},
         TMSTATUS_NOTDONE,
         false,
         "G1 S11 S12 N N",
         TMSTATUS_MASTERED,
         1,
         0,
         1},
        {"one method unused", {2, 0, 0}, TMSTATUS_NOTDONE, false, "G1 S11 N N", TMSTATUS_FINISHED, 1, 0, 1},
        {"frames without lines never block",
         {0, 0, 0},
         TMSTATUS_NOTDONE,
         false,
         "G1 N N",
         TMSTATUS_MASTERED,
         1,
         0,
         1},
        {"last frame lines do not count",
         {1, 0, 3},
         TMSTATUS_NOTDONE,
         false,
         "G1 S11 G3",
         TMSTATUS_MASTERED,
         1,
         0,
         1},
        {"last frame shown twice", {0, 0}, TMSTATUS_NOTDONE, false, "G1 G2 G2", TMSTATUS_MASTERED, 2, 0, 2},
        {"NextFrame on the last does nothing",
         {0, 0},
         TMSTATUS_NOTDONE,
         false,
         "G1 N N N",
         TMSTATUS_MASTERED,
         1,
         0,
         1},
        {"exam completion", {1, 0}, TMSTATUS_NOTDONE, true, "G1 N", TMSTATUS_FINISHED, 0, 1, 1},
        {"middle frame changes nothing",
         {0, 0, 0},
         TMSTATUS_FINISHED,
         false,
         "G2",
         TMSTATUS_FINISHED,
         0,
         0,
         0},
    };
    for (const Case& c : cases) {
        host.messages.clear();
        writeQuestion(1001, c.lines);
        CTM* rec = addRecord(1001, c.statusBefore);
        CFrameMgr* tm = load(1001, c.exam);
        ASSERT_NE(tm, nullptr);
        // Each S step takes one digit for the frame and one for the method, so "S12" is
        // SaveMethod(1, 2).
        for (const QString& step : QString::fromUtf8(c.steps).split(QLatin1Char(' '))) {
            if (step.startsWith(QLatin1Char('G')))
                tm->GotoFrame(step.mid(1).toInt());
            else if (step.startsWith(QLatin1Char('S')))
                tm->SaveMethod(step.mid(1, 1).toInt(), step.mid(2, 1).toInt());
            else
                tm->NextFrame();
        }
        EXPECT_EQ(rec->m_nStatus, c.status) << c.what;
        EXPECT_EQ(rec->m_nDone, c.done) << c.what;
        EXPECT_EQ(rec->m_nResult, c.result) << c.what;
        EXPECT_EQ(finishes(), c.posts) << c.what;
        // The question is unloaded and the catalogue emptied, so each case starts with only its
        // own record.
        unload();
        Globals::s_arrTM.clear();
    }
    EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(QuestionTest, FramesAreSetUpOnFirstShowingOnly) {
    writeQuestion(1001, {1, 1, 0});
    CFrameMgr* tm = load(1001);
    // Cleared after loading, so only set-up done by showing frames is counted.
    g_inits.clear();
    tm->FirstFrame();
    EXPECT_EQ(Globals::s_pCurFrame, frameOf(tm, 1));
    tm->NextFrame();
    tm->GotoFrame(1);
    tm->GotoFrame(2);
    // Going back to a frame does not set it up again.
    EXPECT_EQ(g_inits, std::vector<int>({1, 2}));
    EXPECT_FALSE(frameOf(tm, 1)->isVisible());
    EXPECT_TRUE(frameOf(tm, 2)->isVisible());
    EXPECT_EQ(frameOf(tm, 2)->pos(), QPoint(0, 2));

    // Beyond the last frame: the shown frame goes and nothing comes; the next showing starts from there.
    tm->GotoFrame(9);
    // A number beyond the last frame is still stored as current, while every frame is hidden.
    EXPECT_EQ(tm->m_nCurFrame, 9);
    for (int n = 1; n <= 3; ++n)
        EXPECT_FALSE(frameOf(tm, n)->isVisible()) << n;
    tm->GotoFrame(0);
    tm->GotoFrame(3);
    EXPECT_TRUE(frameOf(tm, 3)->isVisible());
    EXPECT_EQ(g_inits, std::vector<int>({1, 2, 3}));
    // Frame 3 is the last, so showing it posted one finish message.
    EXPECT_EQ(finishes(), 1);
}

TEST_F(QuestionTest, StepsAreRecordedByMethodInTextMode) {
    writeQuestion(1001, {2, 0});
    addRecord(1001);
    CFrameMgr* tm = load(1001);
    tm->FirstFrame();
    const QString methodFile = prog.file("pf_blue/tm1001method.dat");
    const std::vector<CHelpLine*>& lines = tm->m_arrFrame[0]->m_helpInfo.m_arrLines;

    // Saving the same method twice returns 1 both times, writes one line and marks line index 1 as
    // done and saved.
    EXPECT_EQ(tm->SaveMethod(1, 2), 1);
    EXPECT_EQ(tm->SaveMethod(1, 2), 1);
    EXPECT_TRUE(lines[1]->m_bDone && lines[1]->m_bSaved);
    EXPECT_FALSE(lines[0]->m_bDone);
    EXPECT_EQ(prog.readBytes("pf_blue/tm1001method.dat"),
              QByteArray("<kmid:1><tmid:1001><fmindex:1><method:2>\r\n"));

    // A method beyond the hint lines is reported and marks nothing; numbers outside the question never crash.
    EXPECT_EQ(tm->SaveMethod(1, 3), 1);
    // Method 3 is beyond frame 1's two lines, which gives one message box.
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, QStringLiteral("SaveMethod 方法越界"));
    // Frame and method numbers outside the question all return 1 and do not crash.
    for (auto [f, m] : {std::pair{0, 1}, {3, 1}, {-5, 1}, {1, 0}, {1, -1}, {2, 1}, {31, 1}})
        EXPECT_EQ(tm->SaveMethod(f, m), 1) << f << "," << m;
    EXPECT_EQ(boxes.calls().size(), 2u); // frame 2 has no lines: method 1 is beyond them
    EXPECT_FALSE(lines[0]->m_bDone);
    // None of these calls added a line to the method file.
    EXPECT_EQ(textfile::readLines(methodFile)->size(), 1);

    // Text mode forgets between loads: the same method gives a new line after a reload.
    unload();
    // After a reload, the same method is written again as a second line.
    load(1001)->SaveMethod(1, 2);
    EXPECT_EQ(textfile::readLines(methodFile)->size(), 2);
}

TEST_F(QuestionTest, StepsAreRecordedByMethodInDatabaseMode) {
    const QString dbPath = prog.file("oprecord.mdb");
    ASSERT_TRUE(Db::createTemplate(dbPath));
    Db db;
    ASSERT_TRUE(db.open(dbPath));
    // With the connection set, steps are also written to the database.
    Globals::s_pConnection = &db;
    // Method 1 of frame 1 was stored in an earlier run.
    ASSERT_TRUE(db.exec("INSERT INTO tb_st_tmmethod (f_userid, f_kmid, f_id, f_fmindex, f_method) VALUES "
                        "('', 1, 1001, 1, 1)"));
    writeQuestion(1001, {2, 0});
    addRecord(1001);
    CFrameMgr* tm = load(1001);
    const std::vector<CHelpLine*>& lines = tm->m_arrFrame[0]->m_helpInfo.m_arrLines;
    // The stored method 1 is marked done and saved at load time, before any frame is shown.
    EXPECT_TRUE(lines[0]->m_bDone && lines[0]->m_bSaved);
    tm->FirstFrame();
    tm->SaveMethod(1, 1); // stored already: a step row only
    tm->SaveMethod(1, 2);
    tm->SaveMethod(1, 2);
    tm->SaveMethod(1, 3); // beyond the lines: a step row, nothing else

    // Runs a single-value query; gives -1 when no row comes back.
    const auto count = [&db](const char* sql) {
        Db::Query q(&db, QString::fromUtf8(sql));
        return q.next() ? q.getInt(0) : -1;
    };
    // One detail row per SaveMethod call, duplicates and out-of-range methods included; all four
    // carry the same operation id.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tb_op_tm_detail WHERE f_id = 1001"), 4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tb_op_tm_detail WHERE f_opid = 'op2023-11-15 06:13:20'"), 4);
    // The earlier stored row plus one new row for method 2, even though it was saved twice.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tb_st_tmmethod WHERE f_id = 1001"), 2);
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM tb_st_tmmethod WHERE f_fmindex = 1 AND f_method = 2 AND f_kmid = 1"), 1);
    // The method file gets only the method that was new in this run.
    EXPECT_EQ(prog.readBytes("pf_blue/tm1001method.dat"),
              QByteArray("<kmid:1><tmid:1001><fmindex:1><method:2>\r\n"));
    unload();
    // The global connection is reset before db goes out of scope.
    Globals::s_pConnection = nullptr;
}

TEST_F(QuestionTest, AutomaticHintsBlinkAndLeavingAFrameSwitchesThemOff) {
    // TISHI_2 gives a position with zero width and height, so the hint window takes its default
    // size.
    writeQuestion(1001, {0, 2, 0}, QStringLiteral("focus_2=<(255,0,0),4,10,10,30,30>\nTISHI_2=40,30,0,0\n"));
    CFrameMgr* tm = load(1001, false, true);
    tm->FirstFrame();
    EXPECT_EQ(frameOf(tm, 1)->m_pHelpDlg, nullptr); // a frame without hint lines gets no hint window
    EXPECT_FALSE(frameOf(tm, 1)->IsTimerRunning(IDT_BLINK));

    tm->NextFrame();
    CFrame* frame = frameOf(tm, 2);
    ASSERT_NE(frame->m_pHelpDlg, nullptr);
    // The default size works out as width 30 + 8.5 x 10 = 115 and height 17 x 2 lines + 25 = 59.
    CHelpDlg* help = frame->m_pHelpDlg;
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->pos(), frame->mapTo(&host, QPoint(40, 30)));
    EXPECT_EQ(help->size(), QSize(int(30 + 8.5 * 10), 17 * 2 + 25)); // default size: "第2步方法1" is 10 bytes
    EXPECT_TRUE(frame->IsTimerRunning(IDT_BLINK));
    EXPECT_TRUE(frame->m_bBlinkOn);
    // The blink list is read through data(), then cast back to the button added by CTestClicks.
    auto* ok = qobject_cast<CButtonST*>(frame->m_blinkControls.front().data());
    EXPECT_TRUE(ok->m_bBlink);

    tm->NextFrame(); // the last frame: no automatic hints there
    // Leaving frame 2 stops its blink timer, turns both the outline and the button blink off, and
    // hides its hint window.
    EXPECT_FALSE(frame->IsTimerRunning(IDT_BLINK));
    EXPECT_FALSE(frame->m_bBlinkOn);
    EXPECT_FALSE(ok->m_bBlink);
    EXPECT_FALSE(help->isVisible());
    EXPECT_EQ(frameOf(tm, 3)->m_pHelpDlg, nullptr);
}

TEST_F(QuestionTest, HintPageIsWrittenOnceWithCheckMarks) {
    writeArchive(
        prog, 1001,
        QStringLiteral("[Course]\nbackG_1=bk_01.jpg\nbackG_2=bk_02.jpg\nTISHI_1=500,50,250,60\nTISHI_1_LC=2\n"
                       "TISHI_1_LINE_1=(255,0,0),第1步方法1\n"
                       "TISHI_1_LINE_2=(0,0,255),按 Ctrl+S, 然后“确定”(回车)\n"),
        backgrounds(2));
    CFrameMgr* tm = load(1001);
    tm->FirstFrame();
    tm->SaveMethod(1, 1);
    CFrame* frame = frameOf(tm, 1);
    frame->ShowHelp(); // a hint button
    const QString expected =
        QStringLiteral(
            "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head></head><style type=\"text/css\">.fixedtd{"
            "color:#FF0000;position:relative;top: "
            "expression(tdis.parentElement.parentElement.parentElement.scrollTop)\t\t z-index:1;\t}\t</"
            "style><body  color=\"white\" leftmargin=\"5\" rightmargin=\"5\" topmargin= \"5\" "
            "style=\"font-size:10.0pt;color:red;font-family:宋体;overflow:hidden; border-width=0;   "
            "border-style:none\" >") +
        QStringLiteral(
            "第1步方法1(<img height = 16px src=\"img/img_r.png\">)<BR>按 Ctrl+S, 然后“确定”(回车)<BR>"
            "</body></html>");
    EXPECT_EQ(prog.readBytes("pf_blue/.help1.htm"), codepage::toGbk(expected));
    ASSERT_NE(frame->m_pHelpDlg, nullptr);
    EXPECT_EQ(frame->m_pHelpDlg->size(), QSize(250, 60));
    EXPECT_EQ(frame->m_pHelpDlg->pos(), frame->mapTo(&host, QPoint(500, 50)));
    EXPECT_TRUE(
        frame->m_pHelpDlg->m_pBrowser->toPlainText().contains(QStringLiteral("按 Ctrl+S, 然后“确定”(回车)")));

    // A method used later gets its mark only when the question is loaded again.
    tm->SaveMethod(1, 2);
    frame->HideHelp();
    frame->ShowHelp();
    EXPECT_EQ(prog.readBytes("pf_blue/.help1.htm"), codepage::toGbk(expected));

    // The window follows the frame when the main window moves.
    frame->move(30, 40);
    // After OnMove, the window follows the frame: frame (30,40) plus hint (500,50) gives (530,90).
    tm->OnMove();
    EXPECT_EQ(frame->m_pHelpDlg->pos(), QPoint(530, 90));
}

TEST_F(QuestionTest, FinishSlidePostsWhenDoneAndIsCancelledByDeletion) {
    // The finish slide is shortened to 150 ms so the test can wait for it.
    CFrameMgr::s_nFinishSlideMs = 150;
    writeQuestion(1001, {0, 0});
    addRecord(1001);
    CFrameMgr* tm = load(1001);
    tm->FirstFrame();
    tm->NextFrame();
    CFinishDlg* finish = frameOf(tm, 2)->m_pFinishDlg;
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->geometry(), QRect(200, 200, 400, 100));
    EXPECT_TRUE(finish->isVisible());
    // The finish message is posted only when the slide ends, within the hang guard.
    EXPECT_TRUE(tm->IsFinishSliding());
    EXPECT_EQ(finishes(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return finishes() == 1; }, testsupport::kHangGuardMs));
    EXPECT_FALSE(finish->isVisible());

    // Stopped mid-slide: the question goes and nothing is posted for it, ever.
    host.messages.clear();
    unload();
    tm = load(1001);
    tm->FirstFrame();
    tm->NextFrame();
    EXPECT_TRUE(tm->IsFinishSliding());
    unload();
    // Twice the slide time passes after unloading, and still nothing is posted.
    QTest::qWait(300);
    EXPECT_EQ(finishes(), 0);

    // Leaving the last frame mid-slide ends the slide: the host hears of the completion at once.
    tm = load(1001);
    tm->FirstFrame();
    tm->NextFrame();
    // Going back to frame 1 stops the slide and posts the finish message at once.
    tm->GotoFrame(1);
    EXPECT_FALSE(tm->IsFinishSliding());
    EXPECT_EQ(finishes(), 1);
}

TEST_F(QuestionTest, TeardownDeletesEverythingOnceAndResetsOwnerGetters) {
    writeQuestion(1003, {0, 0});
    CFrameMgr* tm = load(1003);
    tm->FirstFrame();
    g_destroyed.clear();
    unload();
    // The windows go when control is back in the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Last created first: nothing is deleted twice, and the floating panel (not a child of the frame) goes
    // too.
    EXPECT_EQ(g_destroyed, std::vector<QString>({"floating", "item", "dropDown", "frame"}));
    // Unloading clears the current question, the current frame and the question font.
    EXPECT_EQ(Globals::s_pCurTM, nullptr);
    EXPECT_EQ(Globals::s_pCurFrame, nullptr);
    EXPECT_EQ(Globals::s_pTMFont, nullptr);

    writeQuestion(1002, {0, 0});
    load(1002)->FirstFrame();
    ASSERT_NE(g_getter, nullptr);
    unload();
    // The getter registered with ClearOnQuestionDelete is back to nullptr.
    EXPECT_EQ(g_getter, nullptr);
}

TEST_F(QuestionTest, HundredLoadsLeaveNothingBehind) {
    writeQuestion(1001, {1, 1, 0}, QStringLiteral("focus_1=<(255,0,0),4,1,1,9,9>\n"));
    addRecord(1001);
    const auto widgetsBefore = QApplication::allWidgets().size();
    for (int k = 0; k < 100; ++k) {
        CFrameMgr* tm = load(1001, false, true);
        tm->FirstFrame();
        tm->SaveMethod(1, 1);
        tm->NextFrame();
        tm->NextFrame();
        // Loads a picture into the image list on every round; the list must be empty once all
        // loads are over.
        m_km->GetImage(QStringLiteral("menu_smenu\\bk_finish.jpg"));
        unload();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(QApplication::allWidgets().size(), widgetsBefore);
    EXPECT_TRUE(m_km->m_arrPicture.empty());
    // Each of the 100 runs reached the last frame and posted exactly once.
    EXPECT_EQ(finishes(), 100);
}

TEST_F(QuestionTest, ClicksAndKeysOnFramesPlayTheQuestionToTheEnd) {
    CKorvelApp app;
    // Key presses go through the app's PreTranslateMessage while this test runs. The relay is
    // cleared at the end because it holds app by reference.
    input::setKeyRelay([&app](const input::KeyPress& key) { return app.PreTranslateMessage(key); });
    writeQuestion(1001, {2, 1, 0}, QString(), QSize(800, 600));
    CTM* rec = addRecord(1001);
    CFrameMgr* tm = load(1001);
    tm->FirstFrame();
    click(frameOf(tm, 1), Qt::LeftButton, QPoint(700, 300)); // right half: method 2
    EXPECT_EQ(tm->m_nCurFrame, 2);
    // Return on frame 2 saves method 1 and moves on to frame 3, the last.
    QTest::keyClick(frameOf(tm, 2), Qt::Key_Return);
    EXPECT_EQ(tm->m_nCurFrame, 3);
    EXPECT_EQ(rec->m_nStatus, TMSTATUS_FINISHED); // method 1 of frame 1 was never used
    EXPECT_EQ(finishes(), 1);
    // One line for each of the two saved steps.
    EXPECT_EQ(textfile::readLines(prog.file("pf_blue/tm1001method.dat"))->size(), 2);
    input::setKeyRelay({});
}
