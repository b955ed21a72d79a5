// The ends of a run the learner did not ask for in the window: the end signals, the session manager's end,
// and the process's exit from the middle of the window's loop when the display goes.
#include "app/db.h"
#include "app/globals.h"
#include "app/korvelapp.h"
#include "platform/msgbox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <unistd.h>
#include <utility>

namespace {

// The signals a desktop ends a program with: logout and shutdown (SIGTERM), a closed terminal (SIGHUP),
// Ctrl+C (SIGINT).
constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The self-pipe of those signals: the handler only writes the signal's number, and the user-interface
// thread reads it and ends the run the way the window's close does. Made once and never closed: a handler
// may still be running on another thread when the run stops listening, and its byte must land here, never
// in a file that has taken the number of a closed descriptor.
int g_endPipe[2] = {-1, -1};

void onEndSignal(int signo) {
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signo);
    if (g_endPipe[1] >= 0 && ::write(g_endPipe[1], &number, 1) < 0) {
        // Full pipe: an end is already on its way.
    }
    errno = saved;
}

// Ends the run when the application is told to quit; the event goes no further.
class QuitFilter : public QObject {
public:
    explicit QuitFilter(std::function<void()> onQuit) : m_onQuit(std::move(onQuit)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Quit || watched != QCoreApplication::instance())
            return false;
        m_onQuit();
        return true;
    }

private:
    std::function<void()> m_onQuit;
};

// Qt's X platform ends the process with exit(1) when its connection to the X server breaks (the session
// went, the server died), from the middle of whatever loop runs on the user-interface thread, after a
// warning that says so. The run ends at that warning, while every object of the program still lives.
bool g_messageHookInstalled = false;
QtMessageHandler g_previousMessageHandler = nullptr;

} // namespace

void CKorvelApp::onQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (g_previousMessageHandler)
        g_previousMessageHandler(type, context, text);
    const QCoreApplication* qapp = QCoreApplication::instance();
    CKorvelApp* app = s_pApp;
    if (type == QtWarningMsg && text.startsWith(QLatin1String("The X11 connection broke")) && qapp &&
        QThread::currentThread() == qapp->thread() && app && app->m_bRunning)
        app->endWithoutEventLoop();
}

// Any other exit() from the middle of the window's loop. The exit has begun: whatever was made after this
// hook was registered (statics built on first use, in the program and in its libraries) is destroyed
// already.
//
// The windows and the records belong to the window's thread. An exit() on another thread (a library's
// worker that gives up) leaves them alone: that thread may be changing them at this moment, and it cannot be
// handed the end either, as it runs on among statics the exit is destroying. The records stay as they were
// last stored (writes the database refused are in the journal already); the run log says why.
void CKorvelApp::endAtProcessExit() {
    CKorvelApp* app = s_pApp;
    const QCoreApplication* qapp = QCoreApplication::instance();
    if (!app || !app->m_bRunning)
        return;
    if (!qapp || QThread::currentThread() != qapp->thread()) {
        Globals::WriteLog(QStringLiteral("CKorvelApp: the process ends from another thread than the "
                                         "window's; the records stay as stored"));
        return;
    }
    app->endWithoutEventLoop();
}

void CKorvelApp::installExitHooks() {
    static const bool atExit = std::atexit(endAtProcessExit) == 0;
    Q_UNUSED(atExit);
    if (!g_messageHookInstalled) {
        g_previousMessageHandler = qInstallMessageHandler(onQtMessage);
        g_messageHookInstalled = true;
    }
}

void CKorvelApp::installEndHandlers() {
    if (m_pEndNotifier)
        return;
    if (g_endPipe[0] < 0 && ::pipe2(g_endPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_endPipe[0] = g_endPipe[1] = -1;
        Globals::WriteLog(
            QStringLiteral("CKorvelApp: no pipe for the end signals; they end the program at once"));
        return;
    }
    // A byte that a handler wrote while an earlier run stopped listening ends nothing now.
    unsigned char stale = 0;
    while (::read(g_endPipe[0], &stale, 1) == 1) {
    }
    m_pEndNotifier = std::make_unique<QSocketNotifier>(g_endPipe[0], QSocketNotifier::Read);
    QObject::connect(m_pEndNotifier.get(), &QSocketNotifier::activated, m_pEndNotifier.get(), [this] {
        unsigned char number = 0;
        int last = 0;
        while (::read(g_endPipe[0], &number, 1) == 1)
            last = number;
        if (last)
            requestEnd(QStringLiteral("signal %1").arg(last));
    });
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signo : kEndSignals)
        sigaction(signo, &action, nullptr);

    // The session manager's end (Die) reaches the application as its Quit event, sent from the middle of
    // whatever loop runs. Qt's own handling would close the visible windows, which a box that is open
    // refuses, and then end every loop of the program for good, the window's before its close has saved:
    // the run ends here instead, as for the signals. The program never quits of itself (nor runs the
    // application's loop, so aboutToQuit never comes). A SaveYourself alone is no end: a checkpoint of the
    // session, or a logout another program cancels, leaves the program running.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        m_pQuitFilter =
            std::make_unique<QuitFilter>([this] { requestEnd(QStringLiteral("the session ends")); });
        app->installEventFilter(m_pQuitFilter.get());
    }
}

void CKorvelApp::removeEndHandlers() {
    if (g_messageHookInstalled) {
        // Only when it is still the one in place: a handler installed after it stays.
        const QtMessageHandler current = qInstallMessageHandler(g_previousMessageHandler);
        if (current != onQtMessage)
            qInstallMessageHandler(current);
        g_messageHookInstalled = false;
    }
    if (!m_pEndNotifier)
        return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signo : kEndSignals)
        sigaction(signo, &action, nullptr);
    m_pEndTimer.reset();
    m_pEndNotifier.reset();
    m_pQuitFilter.reset();
}

void CKorvelApp::requestEnd(const QString& why) {
    if (!m_bEnding) {
        m_bEnding = true;
        Globals::WriteLog(QStringLiteral("CKorvelApp: the run ends: %1").arg(why));
        setMessageBoxHandler([](const MessageBoxCall& call) {
            Globals::WriteLog(
                QStringLiteral("CKorvelApp: box not shown at the end of the run: %1").arg(call.text));
            // The answer closing the box by its frame gives.
            switch (call.type & 0x0F) {
            case MB_OK:
                return int(IDOK);
            case MB_YESNO:
                return int(IDNO);
            default:
                return int(IDCANCEL);
            }
        });
        // The boxes and menus open now return to the code that opened them, which may open others: they
        // are closed as they come until the window has gone.
        m_pEndTimer = std::make_unique<QTimer>();
        m_pEndTimer->setInterval(50);
        QObject::connect(m_pEndTimer.get(), &QTimer::timeout, m_pEndTimer.get(), [this] { closeForEnd(); });
        m_pEndTimer->start();
    }
    closeForEnd();
}

void CKorvelApp::closeForEnd() {
    // Menus first (they hold the input), then every dialog over the main window, then the main window:
    // each nested loop returns to the code that opened it once this handler has returned.
    for (QWidget* popup = QApplication::activePopupWidget(); popup;) {
        popup->close();
        QWidget* next = QApplication::activePopupWidget();
        popup = next != popup ? next : nullptr;
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog != m_pMainWnd && dialog->isVisible())
            dialog->done(QDialog::Rejected);
    if (m_pMainWnd && m_pMainWnd->isVisible())
        m_pMainWnd->close();
}

void CKorvelApp::endWithoutEventLoop() {
    // Once: the close below may meet the broken connection again.
    m_bRunning = false;
    m_bEnding = true;
    // The process ends once this returns: nothing is freed from here on, only the records are written.
    m_bProcessEnding = true;
    Globals::WriteLog(QStringLiteral("CKorvelApp: the run ends with the process"));
    if (Globals::s_pConnection)
        Globals::s_pConnection->setErrorBoxes(false);
    // Also a window not shown yet, or shown halfway (the display went while the program started): its close
    // saves the settings. The close event goes to it directly: close() sends none to a window the display
    // never fully took.
    if (m_pMainWnd && !m_bWindowClosed) {
        QCloseEvent close;
        QCoreApplication::sendEvent(m_pMainWnd, &close);
    }
    // The window is never destroyed now, which is what removes the instance row after a close.
    DeleteInstanceRow();
    ExitInstance();
}
