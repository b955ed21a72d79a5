// Test entry: the headless environment, then one QApplication for every test of the executable, watched
// for a test that stops moving.
#include "platform/input.h"
#include "platform/module.h"
#include "tests/common/testsupport.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QWebEngineProfile>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <execinfo.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <utility>

extern char** environ;

namespace {

// Tests of one program may run in one process and share the browser engine, but each starts with a
// new browser profile: the pages' profile goes with the test (its pages went with the test's windows),
// so no page, cached picture or renderer of one test is seen by the next.
class FreshBrowserProfile : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        testsupport::forgetPopupAnswers();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWebEngineProfile* profile : qApp->findChildren<QWebEngineProfile*>(Qt::FindDirectChildrenOnly))
            delete profile;
    }
};

// Writes `text` to standard error with no allocation, as a signal handler may.
void say(const char* text) {
    for (size_t left = strlen(text); left > 0;) {
        const ssize_t n = write(STDERR_FILENO, text, left);
        if (n <= 0)
            return;
        text += n;
        left -= size_t(n);
    }
}

// The signal each thread is asked to print its own stack with.
int stackSignal() {
    return SIGRTMIN + 7;
}
std::atomic<bool> g_stackPrinted{false};

void printOwnStack(int) {
    void* frames[64];
    const int n = backtrace(frames, 64);
    backtrace_symbols_fd(frames, n, STDERR_FILENO);
    g_stackPrinted = true;
}

// Every thread of this process prints its stack (return addresses and the symbols the executable
// exports), one after another; a thread that blocks the signal is named and passed over.
void printEveryThreadsStack() {
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return;
    while (const dirent* entry = readdir(tasks)) {
        const pid_t tid = pid_t(atoi(entry->d_name));
        if (tid <= 0 || tid == pid_t(syscall(SYS_gettid)))
            continue;
        char comm[64] = {};
        const std::string commPath = std::string("/proc/self/task/") + entry->d_name + "/comm";
        if (const int fd = open(commPath.c_str(), O_RDONLY); fd >= 0) {
            const ssize_t n = read(fd, comm, sizeof comm - 1);
            comm[n > 0 ? n - 1 : 0] = 0;
            close(fd);
        }
        fprintf(stderr, "--- thread %d (%s)\n", int(tid), comm);
        fflush(stderr);
        g_stackPrinted = false;
        if (syscall(SYS_tgkill, getpid(), tid, stackSignal()) != 0)
            continue;
        for (int waited = 0; !g_stackPrinted && waited < 200; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!g_stackPrinted)
            fprintf(stderr, "(no answer: the thread blocks the signal)\n");
    }
    closedir(tasks);
}

// The debugger's account of every thread (functions, files and lines), when a debugger is installed;
// given at most `limit` to attach and print.
void debuggerStacks(std::chrono::seconds limit) {
    const std::string pid = std::to_string(getpid());
    const char* argv[] = {
        "gdb",  "-p", pid.c_str(), "-batch", "-nx", "-ex", "set pagination off", "-ex", "thread apply all bt",
        nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    pid_t child = 0;
    const int failed = posix_spawnp(&child, "gdb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) {
        fprintf(stderr, "(no debugger to print the threads' source lines)\n");
        return;
    }
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            fprintf(stderr, "(the debugger did not finish in %d s)\n", int(limit.count()));
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// CPU time, in clock ticks, that this process (but the thread asking) and every process it started, and
// theirs, have used so far.
long long cpuTicksOfTheTest() {
    // utime and stime: the 14th and 15th fields of a stat line, counted after the command name (which is
    // in parentheses and may hold blanks).
    const auto ticks = [](const char* path, long long* parent) {
        char line[1024];
        const int fd = open(path, O_RDONLY);
        if (fd < 0)
            return -1LL;
        const ssize_t n = read(fd, line, sizeof line - 1);
        close(fd);
        if (n <= 0)
            return -1LL;
        line[n] = 0;
        const char* rest = strrchr(line, ')');
        char state = 0;
        long long ppid = 0, utime = 0, stime = 0;
        if (!rest || sscanf(rest + 2, "%c %lld %*s %*s %*s %*s %*s %*s %*s %*s %*s %lld %lld", &state, &ppid,
                            &utime, &stime) != 4)
            return -1LL;
        if (parent)
            *parent = ppid;
        return utime + stime;
    };
    std::unordered_map<long long, std::pair<long long, long long>> processes; // pid: parent, ticks
    if (DIR* proc = opendir("/proc")) {
        while (const dirent* entry = readdir(proc)) {
            const long long pid = atoll(entry->d_name);
            long long parent = 0;
            const long long t =
                pid > 0 ? ticks((std::string("/proc/") + entry->d_name + "/stat").c_str(), &parent) : -1;
            if (t >= 0)
                processes[pid] = {parent, t};
        }
        closedir(proc);
    }
    const long long self = getpid();
    long long total = 0;
    for (const auto& [pid, process] : processes) {
        // The walk up is bounded: numbers of processes that went meanwhile may make a loop.
        long long p = pid;
        for (int depth = 0; depth < 64 && p > 1 && p != self; ++depth) {
            const auto up = processes.find(p);
            p = up == processes.end() ? 0 : up->second.first;
        }
        if (p == self)
            total += process.second;
    }
    return total - std::max(0LL, ticks("/proc/thread-self/stat", nullptr));
}

// Counts the events delivered on the main thread: a test waiting in an event loop is not stuck.
class EventCounter : public QObject {
public:
    EventCounter(std::atomic<unsigned long long>& count, QObject* parent) : QObject(parent), m_count(count) {}
    bool eventFilter(QObject*, QEvent*) override {
        m_count.fetch_add(1, std::memory_order_relaxed);
        return false;
    }

private:
    std::atomic<unsigned long long>& m_count;
};

// A test that makes no progress for a long time (by default 120 s) is stuck: before the test runner's own
// limit kills the process without a word, every thread's stack goes to the output and the process aborts.
// Progress is anything that shows the test is not waiting on itself: an event handled on the main thread, or
// CPU time used by this process or the programs it started (a child program still working, an X server
// drawing). A test that takes long but keeps moving, as a busy machine makes many, is left to end; an idle
// browser engine uses far less CPU time than counts. VELMORA_TEST_STALL_SECONDS sets how long no progress
// may last (0: never watched).
class StallWatchdog : public ::testing::EmptyTestEventListener {
public:
    explicit StallWatchdog(int limitSeconds) {
        if (limitSeconds <= 0)
            return;
        // backtrace() loads its unwinder on first use, which must not happen inside a signal handler.
        void* warm[1];
        backtrace(warm, 1);
        struct sigaction action = {};
        action.sa_handler = printOwnStack;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(stackSignal(), &action, nullptr);
        // The debugger, a child of this process, may attach to it whatever the system's ptrace policy.
        prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
        // The watch outlives everything of the process (it is never destroyed, its thread never joined), so
        // neither the end of the program nor a test's forked child meets it half torn down.
        m_watch = new Watch(std::chrono::seconds(limitSeconds));
        qApp->installEventFilter(new EventCounter(m_watch->events, qApp));
        std::thread([watch = m_watch] { watch->run(); }).detach();
    }

    void OnTestStart(const ::testing::TestInfo& test) override {
        if (!m_watch)
            return;
        std::lock_guard<std::mutex> lock(m_watch->mutex);
        m_watch->test = std::string(test.test_suite_name()) + "." + test.name();
        m_watch->started = true;
        m_watch->running = true;
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        if (!m_watch)
            return;
        std::lock_guard<std::mutex> lock(m_watch->mutex);
        m_watch->running = false;
    }

private:
    struct Watch {
        explicit Watch(std::chrono::seconds l) : limit(l) {}
        const std::chrono::seconds limit;
        std::atomic<unsigned long long> events{0};
        std::mutex mutex;
        std::string test;
        bool started = false; // a test started since the last look
        bool running = false;

        void run() {
            // What counts as working: a tenth of a second of CPU time in each five seconds (2 %). An idle
            // browser engine with its helpers stays well below; a child program that works gets more than
            // that even on a machine with dozens of runnable processes on each processor.
            constexpr auto sample = std::chrono::seconds(5);
            const long long busyTicks = std::max(1L, sysconf(_SC_CLK_TCK) / 10);
            auto lastProgress = std::chrono::steady_clock::now();
            unsigned long long lastEvents = events;
            long long lastTicks = cpuTicksOfTheTest();
            for (;;) {
                std::this_thread::sleep_for(sample);
                const auto now = std::chrono::steady_clock::now();
                const unsigned long long nowEvents = events;
                const long long nowTicks = cpuTicksOfTheTest();
                std::unique_lock<std::mutex> lock(mutex);
                if (started || !running || nowEvents != lastEvents || nowTicks - lastTicks >= busyTicks)
                    lastProgress = now;
                started = false;
                lastEvents = nowEvents;
                lastTicks = nowTicks;
                if (now - lastProgress < limit)
                    continue;
                const std::string stuck = test;
                lock.unlock();
                fprintf(
                    stderr,
                    "\n*** %s has made no progress for %d s (no event handled on the main thread, next to "
                    "no CPU time used by the test or the programs it started): the stacks of every "
                    "thread follow.\n",
                    stuck.c_str(), int(limit.count()));
                fflush(stderr);
                printEveryThreadsStack();
                debuggerStacks(std::chrono::seconds(90));
                say("*** aborting the stuck test program\n");
                std::abort();
            }
        }
    };
    Watch* m_watch = nullptr;
};

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu", 1);
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    if (!getenv("TZ"))
        setenv("TZ", "Asia/Shanghai", 1);
    QTemporaryDir runtimeDir;
    runtimeDir.setAutoRemove(true);
    QFile::setPermissions(runtimeDir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit().constData(), 1);

    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    input::Application app(argc, argv);
    // The program's modules are built beside the program, not beside the tests.
    module::setFolder(QStringLiteral(VELMORA_BIN_DIR));
    ::testing::InitGoogleTest(&argc, argv);
    const char* stall = getenv("VELMORA_TEST_STALL_SECONDS");
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    listeners.Append(new StallWatchdog(stall && *stall ? atoi(stall) : 120));
    listeners.Append(new FreshBrowserProfile);
    return RUN_ALL_TESTS();
}
