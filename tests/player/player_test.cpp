// The exercise player: questions played by clicks, the attempt and status rows with their times, auto-next,
// range checks, step back, hints, the demonstration and the text-file mode.
#include "runtime/frame.h"
#include "simui/buttonst.h"
#include "tests/player/playerfixture.h"

#include <QAbstractEventDispatcher>
#include <QTimerEvent>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

using namespace playertest;

const QString kCaption = QStringLiteral("重要提示");
const QString kSlideEnd = QStringLiteral("全程演示结束!下面程序将从第一步开始练习！");

// One row of tb_op_tm.
struct Attempt {
    QString user, session, opid;
    int kmid, zjid, zsdid, id;
    QString start, end;
    int jifen, result;
    bool operator==(const Attempt&) const = default;
};

void PrintTo(const Attempt& a, std::ostream* os) {
    *os << a.id << " " << a.opid.toStdString() << " " << a.start.toStdString() << ".." << a.end.toStdString()
        << " result " << a.result << " zsd " << a.zsdid;
}

std::vector<Attempt> attempts() {
    std::vector<Attempt> out;
    Db::Query q(Globals::s_pConnection, QStringLiteral("SELECT * FROM tb_op_tm ORDER BY rowid"));
    while (q.next())
        out.push_back({q.getText("f_userid"), q.getText("f_sessionid"), q.getText("f_opid"),
                       q.getInt("f_kmid"), q.getInt("f_zjid"), q.getInt("f_zsdid"), q.getInt("f_id"),
                       q.getText("f_start"), q.getText("f_end"), q.getInt("f_jifen"), q.getInt("f_result")});
    return out;
}

// tb_st_tm as (question id, status, knowledge point), in row order.
std::vector<std::tuple<int, int, int>> statusRows() {
    std::vector<std::tuple<int, int, int>> out;
    Db::Query q(Globals::s_pConnection,
                QStringLiteral("SELECT f_id, f_status, f_zsdid FROM tb_st_tm ORDER BY rowid"));
    while (q.next())
        out.emplace_back(q.getInt("f_id"), q.getInt("f_status"), q.getInt("f_zsdid"));
    return out;
}

class PlayerPageTest : public PlayerTest {
protected:
    // The main window with the exercise player on question `seq` of the whole list, its page loaded.
    void startPlaying(int seq) {
        CKorvelDlg& w = startShown();
        ASSERT_TRUE(loads(exerList(), [&] { EXPECT_EQ(w.OnButtonExer(), 0); }));
        exerList().m_strSeq = QString::number(seq);
        exerList().pushToPage();
        ASSERT_TRUE(loads(player(), [&] { ASSERT_EQ(exerList().OnBtnStart(), 0); }));
        ASSERT_TRUE(player().isVisible());
    }

    // A real click on an element of the player's page; then waits until `done` holds.
    void press(const char* id, const std::function<bool()>& done) {
        ASSERT_TRUE(pagetest::click(player(), QStringLiteral("#") + QLatin1String(id)));
        EXPECT_TRUE(pagetest::waitUntil(done, 30000)) << id;
    }
    // A real click on a button that changes the question, and the new page loaded.
    void pressAndLoad(const char* id) {
        EXPECT_TRUE(loads(player(), [&] {
            ASSERT_TRUE(pagetest::click(player(), QStringLiteral("#") + QLatin1String(id)));
        })) << id;
    }
    QString pageValue(const char* id, const char* property = "value") {
        return pagetest::js(player(), QStringLiteral("document.getElementById('%1').%2")
                                          .arg(QLatin1String(id), QLatin1String(property)))
            .toString();
    }

    int shownTM() const { return Globals::s_pCurTM ? Globals::s_pCurTM->m_nTMID : 0; }
    int shownFrame() const { return Globals::s_pCurTM ? Globals::s_pCurTM->m_nCurFrame : 0; }

    QStringList attemptLogLines() const {
        QStringList out;
        for (const QString& line : logLines())
            if (line.startsWith(QLatin1String("INSERT INTO tb_op_tm ")))
                out << line;
        return out;
    }
};

TEST_F(PlayerPageTest, QuestionsPlayedByClicksLeaveOneAttemptEachWithTheirTimes) {
    openDatabase();
    startPlaying(1);
    EXPECT_EQ(shownTM(), 1001);
    EXPECT_EQ(record(1001)->m_nStatus, TMSTATUS_UNFINISHED);
    EXPECT_EQ(pageValue("tmno"), "1");
    EXPECT_EQ(pageValue("tmtotal"), "5");
    EXPECT_EQ(pageValue("tmdesc", "innerText"), QStringLiteral("1-1.启动程序abc"));

    clickFrame();
    EXPECT_EQ(shownFrame(), 2);
    EXPECT_EQ(record(1001)->m_nStatus, TMSTATUS_MASTERED);
    deliverPosted();
    EXPECT_EQ(shownTM(), 1001); // auto-next is off

    clockservice::setFixed(baseTime() + 65);
    pressAndLoad("ButtonNext");
    EXPECT_EQ(shownTM(), 1002);
    EXPECT_EQ(pageValue("tmno"), "2");
    EXPECT_EQ(pageValue("tmdesc", "innerText"), QStringLiteral("1-2.单击'确定'按钮\n然后退出"));
    clickFrame();
    clockservice::setFixed(baseTime() + 100);
    pressAndLoad("ButtonRedo");
    EXPECT_EQ(shownTM(), 1002);
    EXPECT_EQ(shownFrame(), 1);
    // A fresh question object: frame 1 is set up again.
    EXPECT_EQ(std::count(initLog().begin(), initLog().end(), std::make_pair(1002, 1)), 2);

    clockservice::setFixed(baseTime() + 130);
    pressAndLoad("ButtonPrev");
    EXPECT_EQ(shownTM(), 1001);
    clickFrame();
    clockservice::setFixed(baseTime() + 150);
    player().OnButtonStop();

    const QString user = theApp().m_strUserID;
    const QString session = QStringLiteral("vlmtest");
    const std::vector<Attempt> expected = {
        {user, session, "op" + at(0), 1, 1, 1, 1001, at(0), at(65), 1, TMSTATUS_MASTERED},
        {user, session, "op" + at(65), 1, 1, 1, 1002, at(65), at(100), 1, TMSTATUS_UNFINISHED},
        {user, session, "op" + at(100), 1, 1, 1, 1002, at(100), at(130), 1, TMSTATUS_UNFINISHED},
        {user, session, "op" + at(130), 1, 1, 1, 1001, at(130), at(150), 1, TMSTATUS_MASTERED},
    };
    EXPECT_EQ(attempts(), expected);
    // The run log has each attempt's statement but the one of Stop.
    const QStringList logged = attemptLogLines();
    ASSERT_EQ(logged.size(), 3);
    EXPECT_TRUE(logged[1].contains(QStringLiteral("'op%1'").arg(at(65))));
    EXPECT_TRUE(logged[1].contains(QStringLiteral(", 1002, '%1', '%2', 1, -1)").arg(at(65), at(100))));
    // Status rows: inserted the first time a question is left, then updated; Stop leaves them to the exit.
    EXPECT_EQ(statusRows(), (std::vector<std::tuple<int, int, int>>{{1001, TMSTATUS_MASTERED, 1},
                                                                    {1002, TMSTATUS_UNFINISHED, 1}}));
    EXPECT_TRUE(record(1001)->m_bInDB);
    EXPECT_TRUE(record(1002)->m_bInDB);
    EXPECT_EQ(Globals::s_pCurTM, nullptr);
    EXPECT_TRUE(boxTexts().isEmpty());

    // The lists show what was done.
    EXPECT_TRUE(exerList().isVisible());
    ASSERT_TRUE(dlg->OnButtonErrors() == 0);
    EXPECT_EQ(ids(errorList().m_arrTM), (std::vector<int>{1002, 1003, 1004, 1005}));
}

TEST_F(PlayerPageTest, StatusRowIsInsertedOnceThenUpdated) {
    openDatabase();
    startPlaying(3); // 1003 has a single frame: done as soon as it shows
    EXPECT_EQ(record(1003)->m_nStatus, TMSTATUS_MASTERED);
    player().GotoTM(4);
    EXPECT_EQ(statusRows(), (std::vector<std::tuple<int, int, int>>{{1003, TMSTATUS_MASTERED, 2}}));
    EXPECT_TRUE(record(1003)->m_bInDB);

    // As the row might stand after another run; leaving the question again writes its status over it.
    Globals::s_pConnection->exec(QStringLiteral("UPDATE tb_st_tm SET f_status = 1 WHERE f_id = 1003"));
    player().GotoTM(3);
    player().GotoTM(4);
    EXPECT_EQ(statusRows(), (std::vector<std::tuple<int, int, int>>{{1003, TMSTATUS_MASTERED, 2},
                                                                    {1004, TMSTATUS_UNFINISHED, 2}}));
    EXPECT_FALSE(record(1003)->m_bDirty);
    EXPECT_EQ(attempts().size(), 3u);
}

TEST_F(PlayerPageTest, AutoNextMovesOnWhenTheLastFrameIsReached) {
    startPlaying(4);
    for (bool autoNext : {false, true}) {
        SCOPED_TRACE(autoNext);
        if (autoNext) {
            press("autonext", [&] { return player().m_bAutoNext; });
            player().GotoTM(4);
        }
        clickFrame(); // reaches the last frame
        deliverPosted();
        EXPECT_EQ(player().m_nCurTM, autoNext ? 5 : 4);
        EXPECT_EQ(shownFrame(), autoNext ? 1 : 2);
        EXPECT_EQ(shownTM(), autoNext ? 1005 : 1004);
        EXPECT_TRUE(boxes.calls().empty());
    }
    // On the last question of the list there is nowhere to go.
    clickFrame();
    deliverPosted();
    EXPECT_EQ(shownTM(), 1005);
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, QStringLiteral("已到最后一题!"));
    EXPECT_EQ(boxes.calls()[0].caption, kCaption);
}

TEST_F(PlayerPageTest, OutOfRangeRequestsOnlyShowTheirMessages) {
    startPlaying(1);
    // The number typed on the page is the one read at the click.
    pagetest::js(player(), QStringLiteral("document.getElementById('tmgoto').value='2'"));
    pressAndLoad("ButtonGoto");
    EXPECT_EQ(player().m_nCurTM, 2);
    EXPECT_EQ(pageValue("tmgoto"), QString());

    const struct {
        int from;
        const char* action; // a button, or "goto:<text>"
        int to;             // question shown after, 0: unchanged
        const char* message;
    } cases[] = {
        {1, "ButtonPrev", 0, "已到第一题!"},
        {5, "ButtonNext", 0, "已到最后一题!"},
        {2, "goto:", 0, "您要跳转到的题目超出范围!"},
        {2, "goto:abc", 0, "您要跳转到的题目超出范围!"},
        {2, "goto:0", 0, "您要跳转到的题目超出范围!"},
        {2, "goto:6", 0, "您要跳转到的题目超出范围!"},
        {2, "goto:3x", 3, nullptr},
        {4, "goto:1", 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        player().GotoTM(c.from);
        boxes.clear();
        CFrameMgr* before = Globals::s_pCurTM;
        const QString action = QLatin1String(c.action);
        if (action.startsWith(QLatin1String("goto:"))) {
            player().m_strTMGoto = action.mid(5);
            player().pushToPage();
            player().OnButtonGoto();
        } else if (action == QLatin1String("ButtonPrev")) {
            player().OnButtonPrev();
        } else {
            player().OnButtonNext();
        }
        EXPECT_EQ(player().m_nCurTM, c.to ? c.to : c.from);
        if (c.message) {
            EXPECT_EQ(Globals::s_pCurTM, before);
            ASSERT_EQ(boxes.calls().size(), 1u);
            EXPECT_EQ(boxes.calls()[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(boxes.calls()[0].caption, kCaption);
            EXPECT_EQ(boxes.calls()[0].type, unsigned(MB_OK | MB_ICONINFORMATION));
        } else {
            EXPECT_TRUE(boxes.calls().empty());
        }
    }
    // A list position from the result page's review is checked too.
    PostMessage(&player(), WM_TMFINISH, 3);
    PostMessage(&player(), WM_TMFINISH, 99);
    deliverPosted();
    EXPECT_EQ(player().m_nCurTM, 3);
    EXPECT_EQ(shownTM(), 1003);
}

TEST_F(PlayerPageTest, StepBackShowsTheEarlierFrameWithoutSettingItUpAgain) {
    startPlaying(2);
    press("ButtonBack", [&] { return !boxes.calls().empty(); });
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("当前是第一步，不能后退!")});
    clickFrame();
    clickFrame();
    ASSERT_EQ(shownFrame(), 3);
    press("ButtonBack", [&] { return shownFrame() == 2; });
    EXPECT_EQ(Globals::s_pCurFrame, Globals::s_pCurTM->m_arrFrame[1]->m_pFrame.data());
    EXPECT_EQ(std::count(initLog().begin(), initLog().end(), std::make_pair(1002, 2)), 1);
    player().OnButtonStop();
    boxes.clear();
    EXPECT_EQ(player().OnButtonBack(), 0); // nothing loaded: nothing to do
    EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(PlayerPageTest, HintButtonSwitchesTheHintsOnAndOff) {
    startPlaying(2);
    CFrame* frame = Globals::s_pCurFrame;
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->m_blinkControls.size(), 1u);
    QPointer<CButtonST> target = frame->m_blinkControls[0];
    EXPECT_TRUE(frame->m_pHelpDlg.isNull()); // auto-help is off

    press("ButtonHelp", [&] { return frame->m_bHelpShown; });
    ASSERT_FALSE(frame->m_pHelpDlg.isNull());
    EXPECT_TRUE(frame->m_pHelpDlg->isVisible());
    EXPECT_TRUE(frame->m_bHelpShown);
    EXPECT_TRUE(frame->IsTimerRunning(IDT_BLINK));
    EXPECT_TRUE(frame->m_bBlinkOn);
    EXPECT_TRUE(target->m_bBlink);

    EXPECT_EQ(player().OnButtonHelp(), 0);
    EXPECT_FALSE(frame->m_pHelpDlg->isVisible());
    EXPECT_FALSE(frame->m_bHelpShown);
    EXPECT_FALSE(frame->IsTimerRunning(IDT_BLINK));
    EXPECT_FALSE(frame->m_bBlinkOn);
    EXPECT_FALSE(target->m_bBlink);

    // The last frame has no hints.
    clickFrame();
    clickFrame();
    ASSERT_EQ(shownFrame(), 3);
    EXPECT_EQ(player().OnButtonHelp(), 1);
    EXPECT_TRUE(Globals::s_pCurFrame->m_pHelpDlg.isNull());

    // Shown by auto-help, the hints need the button twice to go.
    press("autohelp", [&] { return player().m_bAutoHelp; });
    EXPECT_TRUE(Globals::s_pCurTM->m_bAutoHelp);
    player().GotoTM(2);
    frame = Globals::s_pCurFrame;
    ASSERT_FALSE(frame->m_pHelpDlg.isNull());
    EXPECT_TRUE(frame->m_pHelpDlg->isVisible());
    EXPECT_FALSE(frame->m_bHelpShown);
    player().OnButtonHelp();
    EXPECT_TRUE(frame->m_pHelpDlg->isVisible());
    EXPECT_TRUE(frame->m_bHelpShown);
    player().OnButtonHelp();
    EXPECT_FALSE(frame->m_pHelpDlg->isVisible());
}

TEST_F(PlayerPageTest, DemonstrationShowsEveryStepThenStartsOverOnItsOwnQuestion) {
    startPlaying(2);
    player().m_bAutoNext = true; // the demonstration's last frame must not move on
    CTM* rec = record(1002);
    ASSERT_EQ(player().m_nSlideInterval, 5);
    press("ButtonSlide", [&] { return player().IsSlideRunning(); });
    EXPECT_EQ(shownFrame(), 1);
    EXPECT_TRUE(Globals::s_pCurTM->m_bAutoHelp);
    EXPECT_TRUE(Globals::s_pCurFrame->m_pHelpDlg && Globals::s_pCurFrame->m_pHelpDlg->isVisible());
    player().OnTimer(IDT_SLIDE);
    EXPECT_EQ(shownFrame(), 2);
    player().OnTimer(IDT_SLIDE);
    EXPECT_EQ(shownFrame(), 3);
    EXPECT_EQ(rec->m_nStatus, TMSTATUS_FINISHED);
    deliverPosted();
    EXPECT_EQ(shownTM(), 1002);
    EXPECT_TRUE(boxes.calls().empty());

    player().OnTimer(IDT_SLIDE);
    EXPECT_EQ(boxTexts(), QStringList{kSlideEnd});
    EXPECT_FALSE(player().IsSlideRunning());
    EXPECT_EQ(shownFrame(), 1);
    EXPECT_FALSE(Globals::s_pCurTM->m_bAutoHelp);
    EXPECT_EQ(rec->m_nStatus, TMSTATUS_UNFINISHED);
    EXPECT_EQ(rec->m_nDone, 0); // watching is no completion
    deliverPosted();
    EXPECT_EQ(shownTM(), 1002);
    EXPECT_EQ(player().m_nCurTM, 2);
}

TEST_F(PlayerPageTest, DemonstrationRunsOnItsTimer) {
    prog.writeText(QStringLiteral("cfg.ini"), QStringLiteral("[ExerPlay]\nAutoNext=1\nSlideInterval=1\n"));
    // The finish panel is still sliding when the demonstration goes back to frame 1.
    CFrameMgr::s_nFinishSlideMs = 1500;
    startPlaying(2);
    player().OnButtonSlide();
    // One timer of the setting's period steps the demonstration, one frame a tick.
    int slideTimer = 0;
    for (const QAbstractEventDispatcher::TimerInfo& t :
         QAbstractEventDispatcher::instance()->registeredTimers(&player()))
        if (t.interval == 1000)
            slideTimer = t.timerId;
    ASSERT_NE(slideTimer, 0) << "no timer of one second runs the demonstration";
    // The frame each tick finds: each tick steps one frame, and the one after the last frame ends it.
    struct Ticks : QObject {
        int timer = 0;
        std::function<int()> frame;
        QList<int> found;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Timer && static_cast<QTimerEvent*>(e)->timerId() == timer)
                found << frame();
            return false;
        }
    } ticks;
    ticks.timer = slideTimer;
    ticks.frame = [this] { return shownFrame(); };
    player().installEventFilter(&ticks);
    ASSERT_TRUE(pagetest::waitUntil([&] { return !boxes.calls().empty(); }, 60000));
    EXPECT_EQ(ticks.found, (QList<int>{1, 2, 3}));
    player().removeEventFilter(&ticks);
    EXPECT_EQ(boxTexts(), QStringList{kSlideEnd});
    EXPECT_EQ(shownFrame(), 1);
    // The finish of the demonstration's last frame moves nowhere.
    pagetest::pause(300);
    deliverPosted();
    EXPECT_EQ(shownTM(), 1002);
    EXPECT_EQ(shownFrame(), 1);
}

TEST_F(PlayerPageTest, AHugeSlideIntervalStillRunsTheDemonstration) {
    prog.writeText(QStringLiteral("cfg.ini"), QStringLiteral("[ExerPlay]\nSlideInterval=2147483647\n"));
    startPlaying(2);
    EXPECT_EQ(player().m_nSlideInterval, 2147483647);
    player().OnButtonSlide();
    EXPECT_TRUE(player().IsSlideRunning()); // waiting for its next step, not stopped by a negative period
    EXPECT_EQ(shownFrame(), 1);
    player().OnButtonStop();
}

TEST_F(PlayerPageTest, LeavingTheQuestionEndsTheDemonstrationAndUndoesItsWork) {
    prog.writeText(QStringLiteral("cfg.ini"), QStringLiteral("[ExerPlay]\nSlideInterval=0\n"));
    openDatabase();
    startPlaying(2);
    EXPECT_EQ(player().m_nSlideInterval, 1);
    CTM* rec = record(1002);
    for (const char* leave : {"ButtonNext", "ButtonStop"}) {
        SCOPED_TRACE(leave);
        player().GotoTM(2);
        const int statusBefore = rec->m_nStatus;
        player().OnButtonSlide();
        player().OnTimer(IDT_SLIDE);
        player().OnTimer(IDT_SLIDE);
        ASSERT_EQ(shownFrame(), 3);
        ASSERT_EQ(rec->m_nDone, 1);
        if (QLatin1String(leave) == QLatin1String("ButtonNext"))
            player().OnButtonNext();
        else
            player().OnButtonStop();
        EXPECT_FALSE(player().IsSlideRunning());
        EXPECT_EQ(rec->m_nStatus, statusBefore);
        EXPECT_EQ(rec->m_nDone, 0);
        EXPECT_EQ(attempts().back().result, statusBefore);
        // No step of the old demonstration reaches the question shown now.
        const int frame = shownFrame();
        pagetest::pause(1500);
        EXPECT_EQ(shownFrame(), frame);
    }
    EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(PlayerPageTest, TextFileModeLogsTheAttemptInTheRunLogOnly) {
    startPlaying(1);
    ASSERT_EQ(Globals::s_pConnection, nullptr);
    clickFrame();
    clockservice::setFixed(baseTime() + 30);
    pressAndLoad("ButtonNext");
    const QStringList logged = attemptLogLines();
    ASSERT_EQ(logged.size(), 1);
    EXPECT_EQ(logged[0],
              QStringLiteral("INSERT INTO tb_op_tm (f_userid, f_sessionid, f_opid, f_kmid, f_zjid, "
                             "f_zsdid, f_id, f_start, f_end, f_jifen, f_result) VALUES ('%1', "
                             "'vlmtest', 'op%2', 1, 1, 1, 1001, '%2', '%3', 1, 2)")
                  .arg(theApp().m_strUserID, at(0), at(30)));
    // Nothing was stored, so nothing is marked as stored.
    EXPECT_TRUE(record(1001)->m_bDirty);
    EXPECT_FALSE(QFile::exists(prog.file(QStringLiteral("oprecord.mdb"))));
}

TEST_F(PlayerPageTest, QuestionWithoutKnowledgePointIsLoggedWithItsStoredIds) {
    std::vector<Question> list = questions();
    list.push_back({1006, 2, 9, "没有知识点", TMSTATUS_NOTDONE, {1, 0}});
    writeQuestions(list);
    openDatabase();
    CKorvelDlg& w = startShown();
    boxes.clear();
    ASSERT_EQ(w.OnButtonErrors(), 0);
    errorList().m_strSeq = QStringLiteral("6");
    errorList().pushToPage();
    ASSERT_EQ(errorList().OnBtnStart(), 0);
    ASSERT_EQ(shownTM(), 1006);
    ASSERT_EQ(record(1006)->m_pZSD, nullptr);
    player().OnButtonPrev();
    EXPECT_EQ(attempts().back().id, 1006);
    EXPECT_EQ(attempts().back().zsdid, 9);
    EXPECT_EQ(statusRows().back(), std::make_tuple(1006, int(TMSTATUS_UNFINISHED), 9));
    EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(PlayerPageTest, KeysOnThePlayerReachTheQuestionOnce) {
    input::setKeyRelay([](const input::KeyPress& k) { return theApp().PreTranslateMessage(k); });
    startPlaying(2);
    QSignalSpy reloads(player().view()->page(), &QWebEnginePage::loadStarted);
    ASSERT_TRUE(pagetest::click(player(), QStringLiteral("#tmgoto")));
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        std::vector<unsigned> hook;
        const char* typed; // the input's text afterwards
    } cases[] = {
        {Qt::Key_3, Qt::NoModifier, {'3'}, "3"},
        {Qt::Key_Return, Qt::NoModifier, {VK_RETURN}, "3"},
        {Qt::Key_F5, Qt::NoModifier, {VK_F1 + 4}, "3"},
        {Qt::Key_A, Qt::ControlModifier, {VK_CONTROL, 'A'}, "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        keyLog().clear();
        QTest::keyClick(pagetest::inputWidget(player()), c.key, c.mods);
        // Keys a page leaves unused come back from the engine a little later: let them.
        pagetest::js(player(), QStringLiteral("0"));
        pagetest::pause(100);
        EXPECT_EQ(keyLog(), c.hook);
        EXPECT_TRUE(pagetest::waitUntil([&] { return pageValue("tmgoto") == QLatin1String(c.typed); }));
    }
    // A key the page does not use comes back from the engine, and is not passed on twice.
    ASSERT_TRUE(pagetest::click(player(), QStringLiteral("#tmdesc")));
    keyLog().clear();
    QTest::keyClick(pagetest::inputWidget(player()), Qt::Key_Q);
    pagetest::js(player(), QStringLiteral("0"));
    pagetest::pause(200);
    EXPECT_EQ(keyLog(), std::vector<unsigned>{'Q'});
    EXPECT_EQ(reloads.count(), 0) << "the page acted on F5";
    EXPECT_EQ(player().m_nCurTM, 2);
}

} // namespace
