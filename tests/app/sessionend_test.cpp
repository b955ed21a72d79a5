// The whole program ended as a desktop ends it (logout and shutdown, a closed terminal, Ctrl+C): its
// records are left as the window's close leaves them, in both storage modes.
#include "app/records.h"
#include "platform/backgroundjob.h"
#include "platform/textfile.h"
#include "tests/app/appfixture.h"
#include "tests/app/xsession.h"
#include "tests/common/lockwaits.h"
#include "tests/common/testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <span>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using testsupport::TempProgram;

// The program and its sample course in a folder of the test's own, without the records of earlier runs.
// `database` false: no database and no template, so the status files hold the records.
void installProgram(const TempProgram& prog, bool database) {
    QProcess copy;
    copy.start(QStringLiteral("cp"),
               {QStringLiteral("-a"), QStringLiteral(VELMORA_BIN_DIR "/."), prog.path()});
    ASSERT_TRUE(copy.waitForFinished(60000));
    ASSERT_EQ(copy.exitCode(), 0) << copy.readAllStandardError().toStdString();
    ASSERT_TRUE(QFile::exists(prog.file(QStringLiteral("PLIX"))));
    QDir skin(prog.file(QStringLiteral("pf_blue")));
    for (const QString& name :
         skin.entryList({QStringLiteral("vlm*.txt"), QStringLiteral(".*.st")}, QDir::Files | QDir::Hidden))
        skin.remove(name);
    QDir folder(prog.path());
    for (const QString& name :
         folder.entryList({QStringLiteral("oprecord.mdb*")}, QDir::Files | QDir::Hidden))
        folder.remove(name);
    if (!database) {
        ASSERT_TRUE(QFile::remove(prog.file(QStringLiteral("dat/tmdb/0001.dat"))));
    }
    // The settings the window's close writes back are not on file before.
    prog.writeText(QStringLiteral("cfg.ini"),
                   QStringLiteral("[Home]\nCustomerID=0\n[ExerPlay]\nSlideInterval=5\n"));
    apptest::writeOffscreenScreen(prog);
}

using apptest::runLog;

qint64 rows(const TempProgram& prog, const char* sql) {
    return apptest::scalar(prog.file(QStringLiteral("oprecord.mdb")), QLatin1String(sql));
}

// Waits until the program ends by itself, calling `meanwhile` (when given) between looks. The bound only
// keeps a program that never ends from holding the test up: a program still running then is killed: false.
bool endsByItself(QProcess& plix, const std::function<void()>& meanwhile = {}) {
    constexpr int kHangMs = 120000;
    QElapsedTimer clock;
    clock.start();
    bool ended = false;
    while (!ended && clock.elapsed() < kHangMs) {
        if (meanwhile)
            meanwhile();
        ended = plix.waitForFinished(meanwhile ? 30 : int(std::max<qint64>(1, kHangMs - clock.elapsed())));
    }
    if (!ended) {
        plix.kill();
        plix.waitForFinished(10000);
    }
    return ended;
}

// Starts the program installed in `prog` as a learner does and waits until `ready` holds, by default until
// its pages are made, after which it waits for the learner. `desktop` sets what the desktop gives it
// (display, session manager) over an offscreen screen; `meanwhile` is called while it starts.
void startUntilWaiting(const TempProgram& prog, QProcess& plix, const QProcessEnvironment& desktop = {},
                       const std::function<void()>& meanwhile = {}, std::function<bool()> ready = {},
                       const QStringList& arguments = {}) {
    if (!ready)
        ready = [&prog] { return runLog(prog).contains(QStringLiteral("Globals::m_pErrorDlg();!")); };
    QProcessEnvironment env = apptest::programEnvironment(prog);
    env.remove(QStringLiteral("SESSION_MANAGER"));
    env.insert(desktop);
    plix.setProcessEnvironment(env);
    plix.setWorkingDirectory(prog.path());
    plix.start(prog.file(QStringLiteral("PLIX")), arguments);
    ASSERT_TRUE(plix.waitForStarted(10000));

    QElapsedTimer clock;
    clock.start();
    while (plix.state() == QProcess::Running && !ready() && clock.elapsed() < 120000) {
        if (meanwhile)
            meanwhile();
        plix.waitForFinished(50);
    }
    ASSERT_EQ(plix.state(), QProcess::Running) << plix.readAllStandardError().right(600).toStdString();
    ASSERT_TRUE(ready());
}

// The program's environment on the real X platform of `display`.
QProcessEnvironment onDisplay(const xsession::VirtualDisplay& display) {
    QProcessEnvironment desktop;
    desktop.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    desktop.insert(QStringLiteral("DISPLAY"), display.display());
#ifdef VELMORA_LSAN_SUPPRESSIONS
    // Built with the sanitizers: the X platform's GL loads the software renderer's driver and unloads it at
    // exit while its globals still hold memory; the leak check, which runs after the unload, then reports
    // that memory from a library it can no longer name. Loaded from the start, the driver stays, and its
    // memory stays reachable.
    const QString renderer = QStringLiteral("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so");
    if (QFile::exists(renderer)) {
        desktop.insert(QStringLiteral("LD_PRELOAD"), renderer);
        desktop.insert(QStringLiteral("ASAN_OPTIONS"),
                       QStringLiteral("new_delete_type_mismatch=0:verify_asan_link_order=0"));
    }
#endif
    return desktop;
}

// Has the program started with `desktop` note in `file` each sleep it makes while it waits for another
// program's database lock.
void noteLockWaits(QProcessEnvironment& desktop, const QString& file) {
    const QString preload = desktop.value(QStringLiteral("LD_PRELOAD"));
    desktop.insert(QStringLiteral("LD_PRELOAD"),
                   preload.isEmpty() ? QStringLiteral(VELMORA_LOCK_WAITS_LIBRARY)
                                     : preload + QStringLiteral(":" VELMORA_LOCK_WAITS_LIBRARY));
    desktop.insert(QStringLiteral("VELMORA_LOCK_WAITS"), file);
#ifdef VELMORA_LSAN_SUPPRESSIONS
    // The sanitizers' runtime then comes after the preloaded library.
    const QString asan = desktop.value(QStringLiteral("ASAN_OPTIONS"));
    desktop.insert(QStringLiteral("ASAN_OPTIONS"), asan.isEmpty()
                                                       ? QStringLiteral("verify_asan_link_order=0")
                                                       : asan + QStringLiteral(":verify_asan_link_order=0"));
#endif
}

// The run noted in `file` waited for the lock, on no thread longer in all than `mostUs`.
void expectWaitedForTheLockAtMost(const QString& file, long long mostUs) {
    std::map<long, long long> byThread;
    for (const lockwaits::Wait& wait : lockwaits::fromFile(QFile::encodeName(file).constData()))
        byThread[wait.thread] += wait.microseconds;
    EXPECT_FALSE(byThread.empty()) << "the run never waited for the lock";
    for (const auto& [thread, us] : byThread)
        EXPECT_LE(us, mostUs) << "microseconds thread " << thread << " waited for the lock";
}

// The settings the window's close writes back.
void expectTheSettingsOfAClose(const TempProgram& prog) {
    const QString cfg = textfile::fromDisk(prog.readBytes(QStringLiteral("cfg.ini")));
    for (const char* key : {"AutoNext=0", "AutoHelp=0", "NeedLogin=0", "ShowHelp=0"})
        EXPECT_TRUE(cfg.contains(QLatin1String(key))) << key << " in\n" << cfg.toStdString();
}

// The records a first run leaves when its window is closed.
void expectTheRecordsOfAClose(const TempProgram& prog, bool database) {
    expectTheSettingsOfAClose(prog);
    if (database) {
        EXPECT_EQ(rows(prog, "SELECT count(*) FROM tb_op_login"), 1);
        // The first close writes a status row for every question.
        EXPECT_EQ(rows(prog, "SELECT count(*) FROM tb_st_tm"), 255);
        EXPECT_EQ(rows(prog, "SELECT count(*) FROM tb_rawdata WHERE f_id = 0"), 0);
    } else {
        const QString statuses = textfile::fromDisk(prog.readBytes(QStringLiteral("pf_blue/.tm.st")));
        EXPECT_EQ(statuses.count(QStringLiteral("<tmid:")), 255);
        EXPECT_TRUE(statuses.contains(QStringLiteral("<tmid:1001><status:0>")));
        EXPECT_TRUE(QFile::exists(prog.file(QStringLiteral("pf_blue/.test.st"))));
        EXPECT_TRUE(QFile::exists(prog.file(QStringLiteral("pf_blue/.video.st"))));
    }
}

// A signal that ends the run (logout or shutdown, a closed terminal, Ctrl+C), in each storage mode.
struct SignalCase {
    int signo;
    bool database;
};

class SignalEnd : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalEnd, LeavesTheRecordsAsTheWindowsCloseDoes) {
    const SignalCase c = GetParam();
    TempProgram prog;
    installProgram(prog, c.database);

    QProcess plix;
    ASSERT_NO_FATAL_FAILURE(startUntilWaiting(prog, plix));

    ::kill(pid_t(plix.processId()), c.signo);
    ASSERT_TRUE(endsByItself(plix)) << "the program did not end";
    EXPECT_EQ(plix.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(plix.exitCode(), 0);

    const QString log = runLog(prog);
    EXPECT_TRUE(log.contains(QStringLiteral("the run ends: signal %1").arg(c.signo))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("box not shown"))) << log.toStdString();
    expectTheRecordsOfAClose(prog, c.database);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalEnd,
                         ::testing::Values(SignalCase{SIGTERM, true}, SignalCase{SIGHUP, true},
                                           SignalCase{SIGINT, true}, SignalCase{SIGTERM, false},
                                           SignalCase{SIGHUP, false}, SignalCase{SIGINT, false}),
                         [](const ::testing::TestParamInfo<SignalCase>& info) {
                             const char* name = info.param.signo == SIGTERM  ? "SIGTERM"
                                                : info.param.signo == SIGHUP ? "SIGHUP"
                                                                             : "SIGINT";
                             return std::string(name) + (info.param.database ? "_Database" : "_StatusFiles");
                         });

// What a run killed while it made the database from the template or while it rewrote its kept writes
// leaves in the program folder is gone after the next start; files that only look alike stay, and so does
// the database a run still alive is making.
TEST(SessionEnd, TheNextStartRemovesTheDatabaseFilesAKilledRunLeft) {
    TempProgram prog;
    installProgram(prog, true);
    const QStringList leftovers = {
        QStringLiteral("oprecord.mdb.velmora-Zz9yX8.tmp"),
        QStringLiteral("oprecord.mdb.pending.velmora-aB3dE6.tmp"),
    };
    const QStringList kept = {
        QStringLiteral("oprecord.mdb.velmora-Zz9yX.tmp"),
        QStringLiteral("oprecord.mdb.12x4.tmp"),
        QStringLiteral("oprecord.mdb.999999999.tmp.bak"),
        QStringLiteral("oprecord.mdb.pending.aB3dE6"),
        QStringLiteral("oprecord.mdb.pending.aB3dE"),
        QStringLiteral("oprecord.mdb.pending.aB3dE6.old"),
        QStringLiteral("notes.999999999.tmp"),
        QStringLiteral("pf_blue/oprecord.mdb.999999999.tmp"),
    };
    for (const QString& name : leftovers + kept)
        prog.writeBytes(name, "x");

    QProcess plix;
    ASSERT_NO_FATAL_FAILURE(startUntilWaiting(prog, plix));
    for (const QString& name : leftovers)
        EXPECT_FALSE(QFile::exists(prog.file(name))) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFile::exists(prog.file(name))) << name.toStdString();
    ::kill(pid_t(plix.processId()), SIGTERM);
    EXPECT_TRUE(plix.waitForFinished(20000));
    // The program's own database is whole and in use.
    EXPECT_EQ(rows(prog, "SELECT count(*) FROM tb_op_login"), 1);
}

// What a question's teardown walks, built on first use; its destructor says when it has gone.
bool g_teardownStaticGone = false;
struct TeardownStatic {
    ~TeardownStatic() { g_teardownStaticGone = true; }
};
TeardownStatic& questionTeardownStatic() {
    static TeardownStatic built;
    return built;
}

TEST(SessionEnd, AnExitFromInsideTheWindowsLoopSavesAsTheCloseDoes) {
    // Qt ends the process with exit(1) from the middle of the window's loop when its display connection
    // breaks (the X server went away with the session).
    GTEST_FLAG_SET(death_test_style, "fast");
    // A sanitizer build's leak check runs at that exit as well and may give its own code: what a process
    // ended from the middle of its loop still holds is no leak of the program's.
    const auto endedByThatExit = [](int status) {
        return WIFEXITED(status) && (WEXITSTATUS(status) == 1 || WEXITSTATUS(status) == 23);
    };
    for (bool database : {true, false}) {
        SCOPED_TRACE(database ? "database" : "status files");
        apptest::CleanState clean;
        TempProgram prog;
        if (database)
            apptest::writeSQLiteTemplate(prog);
        EXPECT_EXIT(
            {
                CKorvelApp app;
                apptest::useStandIn(app, [](apptest::StandInMainWindow&) {
                    apptest::loadOneMasteredQuestion();
                    // A loaded question whose teardown needs a static built during the run: the exit
                    // destroys that before its hook runs.
                    Globals::s_pCurTM = reinterpret_cast<CFrameMgr*>(&questionTeardownStatic());
                    Globals::s_pfnDeleteCurTM = [] {
                        if (g_teardownStaticGone)
                            std::abort();
                    };
                    std::exit(1);
                });
                app.InitInstance();
                std::exit(2);
            },
            endedByThatExit, "");
        if (database) {
            const QString db = prog.file(QStringLiteral("oprecord.mdb"));
            EXPECT_EQ(
                apptest::scalar(db, QStringLiteral("SELECT count(*) FROM tb_op_login WHERE f_kmid = 1")), 1);
            EXPECT_EQ(apptest::scalar(db, QStringLiteral("SELECT f_status FROM tb_st_tm WHERE f_id = 1001")),
                      2);
        } else {
            EXPECT_TRUE(prog.readBytes(QStringLiteral("pf_blue/.tm.st")).contains("<tmid:1001><status:2>"));
        }
    }
}

// Ends by exit() that come while the window's loop runs: the warning of a broken display connection ends the
// run at once, while everything lives (the records are written before Qt's exit() begins); work still
// running at the exit is stopped before the saves, through the list of jobs the exit keeps alive for that;
// an exit() on another thread touches neither the windows nor the records, which stay as stored.
TEST(SessionEnd, EachExitFromTheMiddleOfTheRunLeavesTheRecordsOfAClose) {
    GTEST_FLAG_SET(death_test_style, "fast");
    const auto endedByThatExit = [](int status) {
        return WIFEXITED(status) && (WEXITSTATUS(status) == 1 || WEXITSTATUS(status) == 23);
    };
    // Exit code 3: the records were not written when the display's warning had been handled.
    const struct Case {
        const char* name;
        std::function<void(const QString& statuses)> script;
        bool saved; // the run's records are written
    } cases[] = {
        {"the display's connection breaks",
         [](const QString& statuses) {
             qWarning("The X11 connection broke (error 1). Did the X11 server die?");
             std::exit(textfile::readBytes(statuses).value_or(QByteArray()).contains("<tmid:1001><status:2>")
                           ? 1
                           : 3);
         },
         true},
        {"exit() on another thread",
         [](const QString&) {
             // The window and what it shows are the window's thread's alone.
             struct OnlyOnItsThread : QObject {
                 bool eventFilter(QObject*, QEvent* event) override {
                     if (event->type() == QEvent::Close && QThread::currentThread() != qApp->thread())
                         std::abort();
                     return false;
                 }
             };
             CKorvelApp::s_pApp->m_pMainWnd->installEventFilter(new OnlyOnItsThread);
             // The window's thread waits for the other one, which never returns: the process ends there.
             std::thread([] { std::exit(1); }).join();
         },
         false},
        {"work still running",
         [](const QString& statuses) {
             static QObject owner;
             auto* job = new BackgroundJob(&owner, [statuses](const BackgroundJob::Control& control) {
                 control.wait(600000);
                 // Stopped before the records are written.
                 if (QFileInfo::exists(statuses))
                     std::abort();
             });
             Q_UNUSED(job);
             std::exit(1);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        apptest::CleanState clean;
        TempProgram prog;
        const QString statuses = prog.file(QStringLiteral("pf_blue/.tm.st"));
        EXPECT_EXIT(
            {
                CKorvelApp app;
                apptest::useStandIn(app, [&](apptest::StandInMainWindow&) {
                    apptest::loadOneMasteredQuestion();
                    c.script(statuses);
                });
                app.InitInstance();
                std::exit(2);
            },
            endedByThatExit, "");
        EXPECT_EQ(prog.readBytes(QStringLiteral("pf_blue/.tm.st")).contains("<tmid:1001><status:2>"),
                  c.saved);
    }
}

// The pipes of the process, by descriptor: "pipe:[inode]".
std::map<int, QByteArray> openPipes() {
    std::map<int, QByteArray> pipes;
    for (const QString& name : QDir(QStringLiteral("/proc/self/fd"))
                                   .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[256] = {};
        const QByteArray link = "/proc/self/fd/" + name.toLatin1();
        if (::readlink(link.constData(), target, sizeof target - 1) > 0 && qstrncmp(target, "pipe:", 5) == 0)
            pipes[name.toInt()] = target;
    }
    return pipes;
}

// A signal handler may still run on another thread as the run ends: the pipe it writes to stays open, so
// that its byte never lands in a file that took the number of a closed descriptor.
TEST(SessionEnd, TheEndSignalsPipeOutlivesTheRun) {
    apptest::CleanState clean;
    TempProgram prog;
    std::map<int, QByteArray> during;
    {
        CKorvelApp app;
        apptest::useStandIn(app, [&](apptest::StandInMainWindow&) { during = openPipes(); });
        app.InitInstance();
        app.ExitInstance();
    }
    ASSERT_FALSE(during.empty());
    const std::map<int, QByteArray> after = openPipes();
    for (const auto& [fd, pipe] : during) {
        const auto it = after.find(fd);
        EXPECT_TRUE(it != after.end() && it->second == pipe) << fd << " " << pipe.constData();
    }
}

// The desktop's own ends, on the program with the real X platform: the session manager ends the session
// (a logout: SaveYourself for a shutdown, then Die; or Die alone), or the X server goes away with the
// session. In each storage mode, and with the database's lock held by another program through the whole
// run, when what the run writes is kept for the next start. A checkpoint of the session is no end.
enum class DesktopEnd { SaveYourselfThenDie, Die, DisplayGone };
enum class Records { Database, DatabaseLocked, StatusFiles };
struct DesktopCase {
    DesktopEnd end;
    Records records;
    // A screen below 1024 x 600: the start-up warns in a box, which nobody answers before the end.
    bool boxOpen = false;
};

class DesktopSessionEnd : public ::testing::TestWithParam<DesktopCase> {};

// The longest the run waits for another program's lock before it keeps its writes for the next start.
constexpr long long kEndLockWaitUs = 3000 * 1000;

TEST_P(DesktopSessionEnd, LeavesTheRecordsAsTheWindowsCloseDoes) {
    if (xsession::serverProgram().isEmpty())
        GTEST_SKIP() << "no X server for tests: Xvfb (Debian package xvfb) is not installed";
    using End = DesktopEnd;
    const DesktopCase c = GetParam();
    const End end = c.end;
    const bool database = c.records != Records::StatusFiles;
    TempProgram prog;
    ASSERT_NO_FATAL_FAILURE(installProgram(prog, database));
    const QString db = prog.file(QStringLiteral("oprecord.mdb"));
    const QString journal = db + QStringLiteral(".pending");
    std::unique_ptr<testsupport::DatabaseLock> other;
    if (c.records == Records::DatabaseLocked) {
        ASSERT_TRUE(QFile::copy(prog.file(QStringLiteral("dat/tmdb/0001.dat")), db));
        other = std::make_unique<testsupport::DatabaseLock>(db);
        ASSERT_TRUE(other->held());
    }

    xsession::VirtualDisplay display(c.boxOpen ? 1024 : 1280, c.boxOpen ? 580 : 1024);
    ASSERT_TRUE(display.started()) << display.error().toStdString();
    xsession::SessionManager manager;
    ASSERT_TRUE(manager.listening()) << manager.error().toStdString();
    QProcessEnvironment desktop = onDisplay(display);
    desktop.insert(QStringLiteral("SESSION_MANAGER"), manager.address());
    const QString lockWaits = prog.file(QStringLiteral("lock-waits.txt"));
    if (c.records == Records::DatabaseLocked)
        noteLockWaits(desktop, lockWaits);
    QProcess plix;
    std::function<bool()> ready;
    if (c.boxOpen)
        ready = [&display] { return display.showsWindowTitled(QStringLiteral("PLIX")); };
    ASSERT_NO_FATAL_FAILURE(startUntilWaiting(
        prog, plix, desktop, [&] { manager.pump(50); }, ready));
    // The program registers at its start and answers the first save of a new client.
    ASSERT_TRUE(manager.waitFor([](const xsession::ClientNews& n) { return n.settled >= 1; }, 30000));
    EXPECT_EQ(manager.news().registered, 1);

    const auto saveDone = [&](int count) {
        return manager.waitFor(
            [count](const xsession::ClientNews& n) { return n.saveDone >= count || n.connected == 0; },
            20000);
    };
    switch (end) {
    case End::SaveYourselfThenDie:
        // A checkpoint: the program saves with the session and goes on, answering the next request.
        manager.saveYourself(SmSaveBoth, false, SmInteractStyleNone, false);
        ASSERT_TRUE(saveDone(1));
        manager.saveYourself(SmSaveBoth, true, SmInteractStyleAny, false);
        ASSERT_TRUE(saveDone(2));
        EXPECT_EQ(manager.news().saveDone, 2) << "the program ended at a checkpoint of the session";
        EXPECT_EQ(manager.news().saveFailed, 0);
        EXPECT_EQ(manager.news().shutdownVetoed, 0);
        manager.die();
        break;
    case End::Die:
        manager.die();
        break;
    case End::DisplayGone:
        EXPECT_TRUE(display.end());
        break;
    }
    ASSERT_TRUE(endsByItself(plix, [&] { manager.pump(20); })) << "the program did not end";
    EXPECT_EQ(plix.exitStatus(), QProcess::NormalExit);
    if (end == End::DisplayGone) {
        // Qt ends the process with exit(1) when its display connection breaks (a sanitizer build's leak
        // check may give its own code at that exit).
        EXPECT_TRUE(plix.exitCode() == 1 || plix.exitCode() == 23) << plix.exitCode();
    } else {
        EXPECT_EQ(plix.exitCode(), 0);
    }
    EXPECT_TRUE(display.end());

    const QString log = runLog(prog);
    EXPECT_TRUE(log.contains(end == End::DisplayGone ? QStringLiteral("the run ends with the process")
                                                     : QStringLiteral("the run ends: the session ends")))
        << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("box not shown"))) << log.toStdString();
    if (c.records == Records::DatabaseLocked) {
        // Nothing reached the database past the lock: it is all kept, and the next start writes it.
        EXPECT_EQ(rows(prog, "SELECT count(*) FROM tb_op_login"), 0);
        EXPECT_TRUE(log.contains(QStringLiteral("learning records kept for the next start")))
            << log.toStdString();
        expectWaitedForTheLockAtMost(lockWaits, kEndLockWaitUs);
        ASSERT_TRUE(QFile::exists(journal));
        other->letGo();
        Db next;
        ASSERT_TRUE(next.open(db));
        next.setJournal(journal);
        EXPECT_TRUE(next.replayJournal());
    }
    expectTheRecordsOfAClose(prog, database);
}

// The X server goes away wherever the learner is (Qt then ends the process with exit() from the middle of
// whatever loop runs): the run's records are written as the window's close writes them, and the program
// ends without a crash. Ten questions mastered in earlier runs stay mastered in every case. A box that the
// start shows while it reads the course leaves that reading unfinished for good: nothing of it is saved,
// and the statuses on file stay as they were.
struct LossCase {
    const char* state; // where the learner is, as the learner's program takes it
    bool database;
};

class DisplayLoss : public ::testing::TestWithParam<LossCase> {};

TEST_P(DisplayLoss, LeavesTheRecordsOfACloseWhereverTheLearnerIs) {
    if (xsession::serverProgram().isEmpty())
        GTEST_SKIP() << "no X server for tests: Xvfb (Debian package xvfb) is not installed";
    const char* const state = GetParam().state;
    const bool database = GetParam().database;
    const bool loadBox = qstrcmp(state, "load-box") == 0;
    TempProgram prog;
    ASSERT_NO_FATAL_FAILURE(installProgram(prog, database));
    ASSERT_TRUE(QFile::remove(prog.file(QStringLiteral("PLIX"))));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_LEARNER), prog.file(QStringLiteral("PLIX"))));

    // The last ten questions of the catalogue, mastered: no state of the table shows them.
    const QString catalogue = textfile::fromDisk(prog.readBytes(QStringLiteral("dat/tmdb/0000.dat")));
    QList<QStringList> mastered;
    static const QRegularExpression tm(
        QStringLiteral("<type:tm><tmid:(\\d+)><kmid:(\\d+)><zjid:(\\d+)><zsdid:(\\d+)>"));
    for (auto it = tm.globalMatch(catalogue); it.hasNext();)
        mastered << it.next().capturedTexts().mid(1);
    ASSERT_EQ(mastered.size(), 255);
    mastered = mastered.mid(245);
    const QString db = prog.file(QStringLiteral("oprecord.mdb"));
    if (database) {
        ASSERT_TRUE(QFile::copy(prog.file(QStringLiteral("dat/tmdb/0001.dat")), db));
        Db records;
        ASSERT_TRUE(records.open(db));
        for (const QStringList& q : mastered)
            ASSERT_TRUE(records.exec(QStringLiteral("INSERT INTO tb_st_tm (f_userid, f_kmid, f_zjid, "
                                                    "f_zsdid, f_id, f_status) VALUES ('default', ?, "
                                                    "?, ?, ?, 2)"),
                                     {q[1].toInt(), q[2].toInt(), q[3].toInt(), q[0].toInt()}));
        // The lessons' statuses cannot be read: the start says so in a box, after the catalogue
        // and before the questions' statuses.
        if (loadBox) {
            ASSERT_TRUE(records.exec(QStringLiteral("DROP TABLE tb_st_video")));
            ASSERT_TRUE(records.exec(QStringLiteral("CREATE TABLE tb_st_video (f_userid TEXT)")));
        }
    } else {
        QString lines;
        for (const QStringList& q : mastered)
            lines += QStringLiteral("<tmid:%1><status:2>\n").arg(q[0]);
        prog.writeText(QStringLiteral("pf_blue/.tm.st"), lines);
        // A picture pack that cannot be read: the start says so in a box while it reads the
        // catalogue.
        if (loadBox)
            prog.writeBytes(QStringLiteral("dat/common/popup_plix.dat"), "not a pack");
    }

    xsession::VirtualDisplay display(1280, 1024);
    ASSERT_TRUE(display.started()) << display.error().toStdString();
    QProcess plix;
    QByteArray output;
    const auto ready = [&] {
        output += plix.readAllStandardOutput();
        return output.contains("ready\n");
    };
    ASSERT_NO_FATAL_FAILURE(
        startUntilWaiting(prog, plix, onDisplay(display), {}, ready, {QString::fromLatin1(state)}));

    EXPECT_TRUE(display.end());
    ASSERT_TRUE(endsByItself(plix)) << "the program did not end";
    // Qt ends the process with exit(1) (a sanitizer build's leak check may give its own code then);
    // a crash at that exit would end it by a signal.
    EXPECT_EQ(plix.exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(plix.exitCode() == 1 || plix.exitCode() == 23)
        << plix.exitCode() << plix.readAllStandardError().right(2000).toStdString();

    const QString log = runLog(prog);
    EXPECT_TRUE(log.contains(QStringLiteral("the run ends with the process"))) << log.toStdString();
    expectTheSettingsOfAClose(prog);
    if (database) {
        EXPECT_EQ(rows(prog, "SELECT count(*) FROM tb_op_login"), 1);
        EXPECT_EQ(rows(prog, "SELECT count(*) FROM tb_rawdata WHERE f_id = 0"), 0);
        EXPECT_EQ(rows(prog, "SELECT count(*) FROM tb_st_tm WHERE f_status = 2"), 10);
        // The first close writes a status row for every question it read.
        EXPECT_EQ(rows(prog, "SELECT count(*) FROM tb_st_tm"), loadBox ? 10 : 255);
    } else {
        const QString statuses = textfile::fromDisk(prog.readBytes(QStringLiteral("pf_blue/.tm.st")));
        EXPECT_EQ(statuses.count(QStringLiteral("<status:2>")), 10);
        EXPECT_EQ(statuses.count(QStringLiteral("<tmid:")), loadBox ? 10 : 255);
    }
}

std::vector<LossCase> lossCases() {
    std::vector<LossCase> out;
    for (const bool database : {true, false})
        for (const char* state : {"home", "exercise", "exam", "exam-box", "load-box"})
            out.push_back({state, database});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Places, DisplayLoss, ::testing::ValuesIn(lossCases()),
                         [](const ::testing::TestParamInfo<LossCase>& info) {
                             std::string name = info.param.state;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name + (info.param.database ? "_Database" : "_StatusFiles");
                         });

// Each end in each storage mode and with the database locked; with a box open at the end in one storage
// mode. With the display gone during the box, nothing is loaded yet that a close would save.
std::vector<DesktopCase> desktopCases() {
    std::vector<DesktopCase> out;
    for (const DesktopEnd end : {DesktopEnd::SaveYourselfThenDie, DesktopEnd::Die, DesktopEnd::DisplayGone}) {
        for (const Records records : {Records::Database, Records::StatusFiles, Records::DatabaseLocked})
            out.push_back({end, records});
        if (end != DesktopEnd::DisplayGone)
            out.push_back({end,
                           end == DesktopEnd::SaveYourselfThenDie ? Records::StatusFiles : Records::Database,
                           true});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Ends, DesktopSessionEnd, ::testing::ValuesIn(desktopCases()),
                         [](const ::testing::TestParamInfo<DesktopCase>& info) {
                             const DesktopCase& c = info.param;
                             std::string name = c.end == DesktopEnd::SaveYourselfThenDie
                                                    ? "SaveYourselfThenDie"
                                                : c.end == DesktopEnd::Die ? "Die"
                                                                           : "DisplayGone";
                             name += c.records == Records::Database         ? "_Database"
                                     : c.records == Records::DatabaseLocked ? "_DatabaseLocked"
                                                                            : "_StatusFiles";
                             return c.boxOpen ? name + "_BoxOpen" : name;
                         });

} // namespace
