// The program at rest: in an exam started after a video lesson was played and stopped (also when the
// engine lags behind the exam's start), with a lesson paused, and with a page hidden while its engine was
// still drawing it or before its next document arrived, nothing keeps waking the program or the page
// compositor.
#include "platform/mediaplayer.h"
#include "shell/htmldlg.h"
#include "shell/test4dlg.h"
#include "shell/videodlg.h"
#include "shell/videoplaydlg.h"
#include "simui/buttonst.h"
#include "simui/statictrans.h"
#include "tests/player/playerfixture.h"
#include "tests/shell/samplecoursefixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace {

// Voluntary context switches of this process's threads whose name starts with `prefix`: how often they
// woke.
qint64 wakeUps(const QString& prefix) {
    qint64 sum = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
        QFile status(tasks.filePath(tid + QStringLiteral("/status")));
        if (!comm.open(QIODevice::ReadOnly) || !status.open(QIODevice::ReadOnly) ||
            !QString::fromLatin1(comm.readAll()).startsWith(prefix))
            continue;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:"))
                sum += line.mid(24).trimmed().toLongLong();
    }
    return sum;
}

// A machine so busy that the browser engine's helper processes get no time at all while this lives: what
// the program asks of its pages meanwhile is done only afterwards.
class StalledEngine {
public:
    StalledEngine() {
        for (const qint64 pid : testsupport::helperProcesses())
            m_stopped.push_back(pid_t(pid));
        for (pid_t pid : m_stopped)
            kill(pid, SIGSTOP);
    }
    ~StalledEngine() {
        for (pid_t pid : m_stopped)
            kill(pid, SIGCONT);
    }
    StalledEngine(const StalledEngine&) = delete;
    StalledEngine& operator=(const StalledEngine&) = delete;
    bool stalled() const { return !m_stopped.empty(); }

private:
    std::vector<pid_t> m_stopped;
};

// What woke the program while it was left alone.
struct Rest {
    qint64 compositor = 0; // wake-ups of the engine's compositor thread
    int paints = 0;        // widgets and windows painted or asked to paint
};

// Runs the event loop for `ms` with nothing of the test waking the program, counting what did.
Rest restFor(int ms) {
    struct PaintCounter : QObject {
        int paints = 0;
        PaintCounter() { qApp->installEventFilter(this); }
        ~PaintCounter() override { qApp->removeEventFilter(this); }
        bool eventFilter(QObject*, QEvent* e) override {
            paints += e->type() == QEvent::Paint || e->type() == QEvent::UpdateRequest;
            return false;
        }
    } counter;
    const QString compositor = QStringLiteral("VizCompositor");
    const qint64 before = wakeUps(compositor);
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return {wakeUps(compositor) - before, counter.paints};
}

// A compositor waiting for a frame to be taken wakes at the display's rate, 60 a second: 180 in the three
// seconds measured. At rest it wakes a few times a second for its own housekeeping.
constexpr int kRestMs = 3000;
constexpr qint64 kMostCompositorWakeUps = 30;
// The exam clock's tick repaints its label and progress bar.
constexpr int kMostPaints = 3;

// Whether the program comes to rest: a stretch of kRestMs within `withinMs` in which neither the compositor
// nor the widgets woke more than at rest. On a busy machine the work of the last step (a page still
// arriving, a late repaint) can spill into the first stretch; a frame left waiting keeps the compositor at
// the display's rate in every stretch. `last` is the quietest stretch seen, for the failure message.
bool comesToRest(Rest& last, int withinMs = 30000) {
    QElapsedTimer clock;
    clock.start();
    for (bool first = true;; first = false) {
        const Rest next = restFor(kRestMs);
        const bool quiet = next.compositor <= kMostCompositorWakeUps && next.paints <= kMostPaints;
        if (quiet || first || next.compositor + next.paints < last.compositor + last.paints)
            last = next;
        if (quiet)
            return true;
        if (clock.elapsed() + kRestMs > withinMs)
            return false;
    }
}

// Timer events the event loop delivers to `target`, counted while it lives.
struct TimerEventCounter : QObject {
    QObject& target;
    int ticks = 0;
    explicit TimerEventCounter(QObject& t) : target(t) { target.installEventFilter(this); }
    ~TimerEventCounter() override { target.removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* e) override {
        ticks += watched == &target && e->type() == QEvent::Timer;
        return false;
    }
};

class IdleTest : public shelltest::SampleCourseTest {
protected:
    void TearDown() override {
        delete Globals::s_pTest4Dlg;
        SampleCourseTest::TearDown();
    }

    // The main window shown with its home strip loaded; a lesson started from its list and played for a
    // second, as the learner does.
    CVideoPlayDlg* playALesson() {
        openRecords();
        CKorvelDlg& w = start();
        w.show();
        if (!QTest::qWaitForWindowExposed(&w) ||
            !pagetest::waitUntil([&] { return w.homePage()->isLoaded(); }, 60000) ||
            !pagetest::click(*w.homePage(), QStringLiteral("#ButtonVideo")))
            return nullptr;
        CVideoDlg& lessons = *w.m_pVideoDlg;
        if (!pagetest::waitUntil([&] { return lessons.isVisible() && lessons.isLoaded(); }, 60000) ||
            !pagetest::click(lessons, QStringLiteral("#btnStart")))
            return nullptr;
        CVideoPlayDlg& player = *w.m_pVideoPlayDlg;
        const bool played = pagetest::waitUntil(
            [&] {
                qint64 at = 0;
                return player.isVisible() && player.m_pGraph->currentPosition(at) && at >= 10000000;
            },
            60000);
        return played ? &player : nullptr;
    }

    // A lesson is played for a second, stopped, and the learner returns to the list and goes straight on
    // to the exam through the login page. With `engineLags`, the engine's helper processes get no time
    // from the login until the exam has started.
    void startAnExamAfterAStoppedLesson(bool engineLags) {
        CVideoPlayDlg* played = playALesson();
        ASSERT_TRUE(played);
        CVideoPlayDlg& player = *played;
        CKorvelDlg& w = *CKorvelDlg::mainWindow();
        PageHost& home = *w.homePage();
        QTest::mouseClick(player.m_pBtnStop, Qt::LeftButton);
        QTest::mouseClick(player.m_pBtnReturn, Qt::LeftButton);
        ASSERT_TRUE(w.m_pVideoDlg->isVisible());
        ASSERT_TRUE(pagetest::click(home, QStringLiteral("#ButtonTest")));
        ASSERT_TRUE(pagetest::waitUntil([&] { return w.m_pExamDlg->isVisible() && w.m_pExamDlg->isLoaded(); },
                                        60000));
        ASSERT_TRUE(pagetest::click(*w.m_pExamDlg, QStringLiteral("#btnStart")));
        CHtmlDlg* login = nullptr;
        ASSERT_TRUE(pagetest::waitUntil(
            [&] {
                login = w.m_pExamDlg->loginPage();
                return login && login->isLoaded();
            },
            60000));
        if (engineLags) {
            // A click reaches the program through the engine, which a stall right after it may hold before
            // the click has gone through: the login's handler runs as the click runs it, with the engine
            // already held.
            StalledEngine busy;
            ASSERT_TRUE(busy.stalled());
            login->OnLogin();
            ASSERT_TRUE(pagetest::waitUntil([] { return Globals::s_pTest4Dlg != nullptr; }, 60000));
        } else {
            ASSERT_TRUE(pagetest::click(*login, QStringLiteral("#Login")));
            ASSERT_TRUE(pagetest::waitUntil([] { return Globals::s_pTest4Dlg != nullptr; }, 60000));
        }
        ASSERT_TRUE(w.m_pTestPlayDlg->isVisible());
    }
};

TEST_F(IdleTest, AnExamStartedAfterAStoppedLessonRestsUntilTheLearnerActs) {
    startAnExamAfterAStoppedLesson(false);
    if (HasFatalFailure())
        return;
    // Once the exam's first question stands, the program rests.
    Rest rest;
    EXPECT_TRUE(comesToRest(rest)) << "quietest stretch: " << rest.compositor << " compositor wake-ups, "
                                   << rest.paints << " paints";
}

TEST_F(IdleTest, AnExamStartedWhileTheEngineLagsBehindRestsUntilTheLearnerActs) {
    // The pages the login and the exam's start ask for arrive after the exam has hidden the login page.
    startAnExamAfterAStoppedLesson(true);
    if (HasFatalFailure())
        return;
    Rest rest;
    EXPECT_TRUE(comesToRest(rest)) << "quietest stretch: " << rest.compositor << " compositor wake-ups, "
                                   << rest.paints << " paints";
}

TEST_F(IdleTest, APausedLessonLeavesThePlayerAtRestUntilPlayedAgain) {
    CVideoPlayDlg* played = playALesson();
    ASSERT_TRUE(played);
    CVideoPlayDlg& player = *played;
    QTest::mouseClick(player.m_pBtnPause, Qt::LeftButton);
    ASSERT_FALSE(player.m_bPlaying);

    // As long as the position timer would take for ten ticks, counted in ticks of a timer of the same
    // period, so a busy machine that delays both changes nothing: the paused player takes at most the one
    // tick that finds it paused.
    TimerEventCounter paused(player);
    {
        QObject reference;
        TimerEventCounter ticks(reference);
        reference.startTimer(100);
        ASSERT_TRUE(pagetest::waitUntil([&] { return ticks.ticks >= 10; }, 60000));
    }
    EXPECT_LE(paused.ticks, 1);

    // Play again: the position moves on as before.
    TimerEventCounter playing(player);
    const QString shownAtPause = player.m_staticTime->GetWindowText();
    QTest::mouseClick(player.m_pBtnPlay, Qt::LeftButton);
    EXPECT_TRUE(pagetest::waitUntil(
        [&] { return playing.ticks >= 3 && player.m_staticTime->GetWindowText() != shownAtPause; }, 60000))
        << qUtf8Printable(player.m_staticTime->GetWindowText());
}

// A page window on the screen with a page of the course's skin loaded.
bool showWithPage(CHtmlDlg& host, const char* page) {
    host.resize(400, 300);
    host.show();
    return QTest::qWaitForWindowExposed(&host) &&
           pagetest::load(host, QStringLiteral("file://") + Globals::SkinPath(QLatin1String(page)));
}

TEST_F(IdleTest, APageHiddenWhileItsEngineDrawsItLeavesNoFrameWaiting) {
    CHtmlDlg host(nullptr, true);
    ASSERT_TRUE(showWithPage(host, "help_1.htm"));
    host.hide();
    Rest rest;
    ASSERT_TRUE(comesToRest(rest)) << "a hidden page at rest: " << rest.compositor << " compositor wake-ups";

    // The engine draws the hidden page once more (as it does for a page hidden just after it changed):
    // a frame that nothing on the screen takes.
    QWebEnginePage* page = host.view()->page();
    page->setVisible(true);
    pagetest::js(host, QStringLiteral("document.body.style.background = 'yellow'; window.drawn = 0;"
                                      "requestAnimationFrame(() => requestAnimationFrame(() => "
                                      "window.drawn = 1));"));
    ASSERT_TRUE(pagetest::waitUntil([&] { return pagetest::js(host, QStringLiteral("window.drawn")) == 1; }));
    page->setVisible(false);

    EXPECT_TRUE(comesToRest(rest)) << "quietest stretch: " << rest.compositor << " compositor wake-ups";
}

TEST_F(IdleTest, APageNavigatedAndHiddenAtOnceLeavesNoFrameWaiting) {
    // The engine puts a new inner view in place for the next document: here it arrives after the host was
    // hidden, as the exam's start hides pages whose last navigation is still on its way.
    CHtmlDlg host(nullptr, true);
    ASSERT_TRUE(showWithPage(host, "help_1.htm"));
    const QWidget* shownView = host.view()->focusProxy();
    ASSERT_TRUE(host.navigate(QStringLiteral("file://") + Globals::SkinPath(QStringLiteral("help_2.htm"))));
    host.hide();
    ASSERT_TRUE(pagetest::waitUntil([&] { return host.isLoaded(); }, 60000));
    // Without a new inner view this would test nothing.
    ASSERT_NE(host.view()->focusProxy(), shownView);

    Rest rest;
    EXPECT_TRUE(comesToRest(rest)) << "quietest stretch: " << rest.compositor << " compositor wake-ups";
}

} // namespace
