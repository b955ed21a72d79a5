// The program at rest, beside a bare browser program showing a page at rest: how often the process and its
// helper processes wake while nothing changes on the screen.
//   velmora_idle_probe player <program folder> <seconds> [settle]  a lesson played for a second, stopped
//   velmora_idle_probe paused <program folder> <seconds> [settle]  a lesson played for a second, paused
//   velmora_idle_probe exam <program folder> <seconds> [settle]    a lesson played and stopped, then an
//                                                                  exam started through the login page
//   velmora_idle_probe bare <page file> <seconds> [settle]         the page in a bare browser view
// `settle` seconds (1 unless given) after the state stands, measures for `seconds` and prints on standard
// output
//   rest <wake-ups/s of this process> <wake-ups/s of its helper processes> <CPU % of the whole tree>
// and on standard error the wake-ups of each thread name that woke more than once, and the events the
// event loop delivered, by receiver class and event type. With VELMORA_IDLE_TIMELINE=<n> it first prints
// each of the first n seconds' wake-ups and their rate after the third second (see printTimeline), then
// settles and measures as above; on standard error it gives the monotonic time in microseconds at which the
// state stood, the clock an engine trace uses. With VELMORA_IDLE_LOGIN_MS=<ms> the learner stays that long
// on the exam's login page before logging in.
#include "app/globals.h"
#include "app/korvelapp.h"
#include "bench/probeprogram.h"
#include "bench/processtree.h"
#include "platform/input.h"
#include "platform/mediaplayer.h"
#include "platform/module.h"
#include "platform/msgbox.h"
#include "platform/pagehost.h"
#include "platform/paths.h"
#include "shell/examdlg.h"
#include "shell/htmldlg.h"
#include "shell/korveldlg.h"
#include "shell/systeminfo.h"
#include "shell/test4dlg.h"
#include "shell/videodlg.h"
#include "shell/videoplaydlg.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

struct Sample {
    std::map<QString, qint64> wakeUps; // voluntary context switches by "process/thread" name
    qint64 own = 0;                    // of this process's threads, ended ones too
    double cpuSeconds = 0;             // of the whole tree
};

Sample sample() {
    Sample s;
    const double tick = double(sysconf(_SC_CLK_TCK));
    const qint64 self = getpid();
    for (qint64 pid : processTree()) {
        const QList<QByteArray> fields = statFields(readProcFile(QStringLiteral("/proc/%1/stat").arg(pid)));
        if (fields.size() > 12)
            s.cpuSeconds += (fields[11].toDouble() + fields[12].toDouble()) / tick;
        const QString process =
            QString::fromLatin1(readProcFile(QStringLiteral("/proc/%1/comm").arg(pid))).trimmed();
        const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
        for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString thread =
                QString::fromLatin1(readProcFile(tasks.filePath(tid + QStringLiteral("/comm"))));
            for (const QByteArray& line :
                 readProcFile(tasks.filePath(tid + QStringLiteral("/status"))).split('\n'))
                if (line.startsWith("voluntary_ctxt_switches:")) {
                    const qint64 n = line.mid(24).trimmed().toLongLong();
                    s.wakeUps[(pid == self ? QStringLiteral("main") : process) + QLatin1Char('/') +
                              thread.trimmed() + QLatin1Char('#') + tid] += n;
                }
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    s.own = usage.ru_nvcsw;
    return s;
}

// Timer and other events the program's own event loop delivered, by receiver class and event type: what of
// the program woke, as against the threads of the browser engine.
class EventTally : public QObject {
public:
    EventTally() { qApp->installEventFilter(this); }
    ~EventTally() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        ++m_count[QStringLiteral("%1 event %2")
                      .arg(QLatin1String(o->metaObject()->className()))
                      .arg(int(e->type()))];
        return false;
    }
    std::map<QString, int> m_count;
};

// Each second's wake-ups of this process and of its helper processes for the first `seconds` seconds after
// the state stood, on standard output as
//   second <n> <wake-ups/s of this process> <of its helper processes>
// with the threads that woke more than once on standard error, then
//   after3 <wake-ups/s of this process> <of its helper processes>
// over the seconds after the third: whether the program came to rest within three seconds. The readings
// wake this process once a second, on either side of a pair alike.
void printTimeline(int seconds) {
    std::fprintf(stderr, "state at %lld us\n",
                 static_cast<long long>(QDeadlineTimer::current().deadlineNSecs() / 1000));
    const Sample first = sample();
    Sample was = first;
    Sample atThree = first;
    QElapsedTimer clock;
    clock.start();
    qint64 secondStart = 0;
    qint64 threeAt = 0;
    for (int i = 1; i <= seconds; ++i) {
        {
            QEventLoop loop;
            QTimer::singleShot(int(std::max<qint64>(1, i * 1000 - clock.elapsed())), &loop,
                               &QEventLoop::quit);
            loop.exec();
        }
        const Sample now = sample();
        const qint64 at = clock.nsecsElapsed();
        const double s = (at - secondStart) / 1e9;
        secondStart = at;
        qint64 helpers = 0;
        std::map<QString, qint64> byThread;
        for (const auto& [key, n] : now.wakeUps) {
            const auto before = was.wakeUps.find(key);
            const qint64 woke = n - (before == was.wakeUps.end() ? 0 : before->second);
            if (!key.startsWith(QLatin1String("main/")))
                helpers += woke;
            if (woke > 1)
                byThread[key.left(key.lastIndexOf(QLatin1Char('#')))] += woke;
        }
        QString busiest;
        for (const auto& [name, n] : byThread)
            busiest += QStringLiteral(" %1:%2").arg(name).arg(n);
        std::printf("second %d %.1f %.1f\n", i, (now.own - was.own) / s, helpers / s);
        std::fflush(stdout);
        std::fprintf(stderr, "second %d:%s\n", i, qUtf8Printable(busiest));
        if (i == 3) {
            atThree = now;
            threeAt = at;
        }
        was = now;
    }
    if (seconds > 3) {
        qint64 helpers = 0;
        for (const auto& [key, n] : was.wakeUps) {
            const auto before = atThree.wakeUps.find(key);
            if (!key.startsWith(QLatin1String("main/")))
                helpers += n - (before == atThree.wakeUps.end() ? 0 : before->second);
        }
        const double s = (secondStart - threeAt) / 1e9;
        std::printf("after3 %.2f %.2f\n", (was.own - atThree.own) / s, helpers / s);
        std::fflush(stdout);
    }
}

// Leaves the event loop alone for `seconds`, `settleMs` after the state stood, and reports what woke.
void measureRest(int seconds, int settleMs) {
    if (const int timeline = qEnvironmentVariableIntValue("VELMORA_IDLE_TIMELINE"); timeline > 0)
        printTimeline(timeline);
    pause(settleMs);
    const Sample before = sample();
    QElapsedTimer clock;
    clock.start();
    EventTally events;
    {
        QEventLoop loop;
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const Sample after = sample();
    const double s = clock.nsecsElapsed() / 1e9;
    // Threads of the helper processes that ended meanwhile are not counted; those that started are, whole.
    qint64 helpers = 0;
    std::map<QString, qint64> byThreadName;
    for (const auto& [key, n] : after.wakeUps) {
        const auto was = before.wakeUps.find(key);
        const qint64 woke = n - (was == before.wakeUps.end() ? 0 : was->second);
        byThreadName[key.left(key.lastIndexOf(QLatin1Char('#')))] += woke;
        if (!key.startsWith(QLatin1String("main/")))
            helpers += woke;
    }
    std::printf("rest %.2f %.2f %.2f\n", (after.own - before.own) / s, helpers / s,
                100 * (after.cpuSeconds - before.cpuSeconds) / s);
    std::fflush(stdout);
    std::vector<std::pair<qint64, QString>> sorted;
    for (const auto& [name, n] : byThreadName)
        if (n > 1)
            sorted.emplace_back(n, name);
    std::sort(sorted.rbegin(), sorted.rend());
    for (const auto& [n, name] : sorted)
        std::fprintf(stderr, "  %8.2f/s %s\n", n / s, qUtf8Printable(name));
    for (const auto& [what, n] : events.m_count)
        std::fprintf(stderr, "  %8d %s\n", n, qUtf8Printable(what));
}

bool fail(const char* what) {
    std::fprintf(stderr, "idle probe: %s\n", what);
    std::printf("rest failed\n");
    std::fflush(stdout);
    return false;
}

enum class State { Stopped, Paused, Exam };

// A lesson of the first chapter played for a second, then stopped or paused, as the learner does from the
// list.
bool playALesson(CKorvelDlg& w, State state) {
    w.OnButtonVideo();
    CVideoDlg& lessons = *w.m_pVideoDlg;
    if (!waitUntil([&] { return lessons.isVisible() && lessons.isLoaded(); }, 60000))
        return fail("the lesson list did not load");
    lessons.OnBtnStart();
    CVideoPlayDlg& player = *w.m_pVideoPlayDlg;
    if (!waitUntil(
            [&] {
                qint64 at = 0;
                return player.isVisible() && player.m_pGraph->currentPosition(at) && at >= 10000000;
            },
            60000))
        return fail("the lesson did not play");
    if (state == State::Paused)
        CVideoPlayDlg::OnPauseButton();
    else
        CVideoPlayDlg::OnStopButton();
    return true;
}

// Back to the list from the stopped lesson, then the exam section's first paper, started through the login
// page and its countdown.
bool startAnExam(CKorvelDlg& w) {
    CVideoPlayDlg::OnReturn();
    w.OnButtonTest();
    CExamDlg& exams = *w.m_pExamDlg;
    if (!waitUntil([&] { return exams.isVisible() && exams.isLoaded(); }, 60000))
        return fail("the exam list did not load");
    exams.OnBtnStart();
    CHtmlDlg* login = nullptr;
    if (!waitUntil(
            [&] {
                login = exams.loginPage();
                return login && login->isLoaded();
            },
            60000))
        return fail("the login page did not load");
    if (const int ms = qEnvironmentVariableIntValue("VELMORA_IDLE_LOGIN_MS"); ms > 0)
        pause(ms);
    login->OnLogin();
    if (!waitUntil([&] { return Globals::s_pTest4Dlg != nullptr && Globals::s_pCurTM != nullptr; }, 60000))
        return fail("the exam did not start");
    return true;
}

int runProgram(int argc, char** argv, State state, int seconds, int settleMs) {
    return runProgramFromHome(
        argc, argv, argv[2],
        [state, seconds, settleMs](CKorvelDlg& w) {
            if (playALesson(w, state) && (state != State::Exam || startAnExam(w)))
                measureRest(seconds, settleMs);
        },
        [](const char* what) { fail(what); });
}

int runBare(int argc, char** argv, int seconds, int settleMs) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QWebEngineView view;
    view.resize(1009, 633);
    QObject::connect(&view, &QWebEngineView::loadFinished, &app, [=](bool ok) {
        QTimer::singleShot(0, qApp, [=] {
            if (ok)
                measureRest(seconds, settleMs);
            else
                fail("the page did not load");
            qApp->quit();
        });
    });
    view.load(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[2])));
    view.show();
    return app.exec();
}

} // namespace

int main(int argc, char** argv) {
    const bool known = argc >= 4 && (qstrcmp(argv[1], "bare") == 0 || qstrcmp(argv[1], "player") == 0 ||
                                     qstrcmp(argv[1], "paused") == 0 || qstrcmp(argv[1], "exam") == 0);
    if (!known) {
        std::fprintf(stderr,
                     "usage: %s player|paused|exam <program folder> <seconds> [settle seconds]\n"
                     "       %s bare <page file> <seconds> [settle seconds]\n",
                     argv[0], argv[0]);
        return 2;
    }
    const int seconds = std::max(1, atoi(argv[3]));
    const int settleMs = argc > 4 ? std::max(0, atoi(argv[4])) * 1000 : 1000;
    if (qstrcmp(argv[1], "bare") == 0)
        return runBare(argc, argv, seconds, settleMs);
    const State state = qstrcmp(argv[1], "exam") == 0     ? State::Exam
                        : qstrcmp(argv[1], "paused") == 0 ? State::Paused
                                                          : State::Stopped;
    return runProgram(argc, argv, state, seconds, settleMs);
}
