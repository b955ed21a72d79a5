// The program at rest: in an exam started after a video lesson was played and stopped, and with a page
// hidden while its engine was still drawing it, nothing keeps waking the program or the page compositor.
#include "platform/mediaplayer.h"
#include "shell/htmldlg.h"
#include "shell/test4dlg.h"
#include "shell/videodlg.h"
#include "shell/videoplaydlg.h"
#include "simui/buttonst.h"
#include "tests/player/playerfixture.h"
#include "tests/shell/samplecoursefixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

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

class IdleTest : public shelltest::SampleCourseTest {
protected:
    void TearDown() override {
        delete Globals::s_pTest4Dlg;
        SampleCourseTest::TearDown();
    }
};

TEST_F(IdleTest, AnExamStartedAfterAStoppedLessonRestsUntilTheLearnerActs) {
    openRecords();
    CKorvelDlg& w = start();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(pagetest::waitUntil([&] { return w.homePage()->isLoaded(); }, 60000));
    PageHost& home = *w.homePage();

    // A lesson is started from its list, played for a second, stopped, and the learner returns to the
    // list and goes straight on to the exam.
    ASSERT_TRUE(pagetest::click(home, QStringLiteral("#ButtonVideo")));
    CVideoDlg& lessons = *w.m_pVideoDlg;
    ASSERT_TRUE(pagetest::waitUntil([&] { return lessons.isVisible() && lessons.isLoaded(); }, 60000));
    ASSERT_TRUE(pagetest::click(lessons, QStringLiteral("#btnStart")));
    CVideoPlayDlg& player = *w.m_pVideoPlayDlg;
    ASSERT_TRUE(pagetest::waitUntil(
        [&] {
            qint64 at = 0;
            return player.isVisible() && player.m_pGraph->currentPosition(at) && at >= 10000000;
        },
        60000));
    QTest::mouseClick(player.m_pBtnStop, Qt::LeftButton);
    QTest::mouseClick(player.m_pBtnReturn, Qt::LeftButton);
    ASSERT_TRUE(lessons.isVisible());
    ASSERT_TRUE(pagetest::click(home, QStringLiteral("#ButtonTest")));
    ASSERT_TRUE(
        pagetest::waitUntil([&] { return w.m_pExamDlg->isVisible() && w.m_pExamDlg->isLoaded(); }, 60000));
    ASSERT_TRUE(pagetest::click(*w.m_pExamDlg, QStringLiteral("#btnStart")));
    CHtmlDlg* login = nullptr;
    ASSERT_TRUE(pagetest::waitUntil(
        [&] {
            login = w.m_pExamDlg->loginPage();
            return login && login->isLoaded();
        },
        60000));
    ASSERT_TRUE(pagetest::click(*login, QStringLiteral("#Login")));
    ASSERT_TRUE(pagetest::waitUntil([] { return Globals::s_pTest4Dlg != nullptr; }, 60000));
    ASSERT_TRUE(w.m_pTestPlayDlg->isVisible());

    // Once the exam's first question stands, the program rests.
    Rest rest;
    EXPECT_TRUE(comesToRest(rest)) << "quietest stretch: " << rest.compositor << " compositor wake-ups, "
                                   << rest.paints << " paints";
}

TEST_F(IdleTest, APageHiddenWhileItsEngineDrawsItLeavesNoFrameWaiting) {
    CHtmlDlg host(nullptr, true);
    host.resize(400, 300);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    ASSERT_TRUE(
        pagetest::load(host, QStringLiteral("file://") + Globals::SkinPath(QStringLiteral("help_1.htm"))));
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

} // namespace
