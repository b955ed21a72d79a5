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

// A test that runs far past what any test takes (a few seconds, some twenty on a loaded machine) is stuck:
// before the test runner's own limit kills the process without a word, every thread's stack goes to the
// output and the process aborts. VELMORA_TEST_STALL_SECONDS sets the limit (0: never).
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
        std::thread([watch = m_watch] { watch->run(); }).detach();
    }

    void OnTestStart(const ::testing::TestInfo& test) override {
        if (!m_watch)
            return;
        std::lock_guard<std::mutex> lock(m_watch->mutex);
        m_watch->test = std::string(test.test_suite_name()) + "." + test.name();
        m_watch->started = std::chrono::steady_clock::now();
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
        std::mutex mutex;
        std::string test;
        std::chrono::steady_clock::time_point started;
        bool running = false;

        void run() {
            for (;;) {
                std::this_thread::sleep_for(std::chrono::seconds(1));
                std::unique_lock<std::mutex> lock(mutex);
                if (!running || std::chrono::steady_clock::now() - started < limit)
                    continue;
                const std::string stuck = test;
                lock.unlock();
                fprintf(stderr,
                        "\n*** %s has run for %d s without ending: the stacks of every thread follow.\n",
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
    setenv("QT_MEDIA_BACKEND", "gstreamer", 1);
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
