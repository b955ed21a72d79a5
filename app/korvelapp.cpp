// The application object: start-up order, single-instance guard, key relay and shut-down order.
#include "app/korvelapp.h"

#include "app/db.h"
#include "app/globals.h"
#include "app/instance.h"
#include "app/splash.h"
#include "platform/ascii.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/textfile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <unistd.h>
#include <utility>

CKorvelApp* CKorvelApp::s_pApp = nullptr;

namespace {

// The six letters and digits a replacement's new copy is named with.
bool isRandomTag(QStringView tag) {
    return tag.size() == 6 && std::all_of(tag.begin(), tag.end(), [](QChar c) {
               return isAsciiDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
           });
}

// Files a killed run leaves in `dir`, told by their names.
struct Shape {
    QString dir;
    std::function<bool(QStringView name)> leftover;
};

// What a killed run leaves behind, found by the shapes of the names its unfinished work makes and nothing
// else does: new files of replacements (in each folder the program replaces files in), the updater
// downloads it had not yet checked, and in the program folder the database it was making from the template
// under its process id, with SQLite's journal of it. That last one is made before the folder's lock is
// taken, so it goes only when the run that made it has ended.
void removeUnfinishedFiles() {
    const QString program = Globals::s_strAppPath;
    auto folder = [&](const QString& name) { return paths::resolve(program, name).value_or(QString()); };
    const QString downloads = folder(QStringLiteral("update\\AutoUpdate"));
    const QString skin = folder(Globals::s_strSkin);
    for (const QString& dir : {program, skin, folder(QStringLiteral("update")), downloads})
        if (!dir.isEmpty())
            textfile::removeUnfinishedReplacements(dir);

    // Checked by hand, not by patterns: compiling those costs more than the whole check, at every start.
    const Shape shapes[] = {
        {downloads, [](QStringView name) { return name.size() > 5 && name.endsWith(u".part"); }},
        {program,
         [](QStringView name) {
             // oprecord.mdb.<process id>.tmp, and SQLite's journal of it: only once its maker has ended.
             constexpr QStringView head = u"oprecord.mdb.";
             if (!name.startsWith(head))
                 return false;
             QStringView rest = name.mid(head.size());
             if (rest.endsWith(u"-journal"))
                 rest.chop(8);
             if (!rest.endsWith(u".tmp"))
                 return false;
             rest.chop(4);
             bool number = !rest.isEmpty() &&
                           std::all_of(rest.begin(), rest.end(), [](QChar c) { return isAsciiDigit(c); });
             return number && !instance::processAlive(rest.toLongLong());
         }},
        // The kept-writes journal's new copy and the status files' new copies as builds before the one
        // checked replace named them.
        {program,
         [](QStringView name) {
             constexpr QStringView head = u"oprecord.mdb.pending.";
             return name.startsWith(head) && isRandomTag(name.mid(head.size()));
         }},
        {skin,
         [](QStringView name) {
             for (QStringView head : {u".tm.st.", u".video.st.", u".test.st."})
                 if (name.startsWith(head))
                     return isRandomTag(name.mid(head.size()));
             return false;
         }},
    };
    for (const Shape& shape : shapes) {
        if (shape.dir.isEmpty())
            continue;
        const QDir dir(shape.dir);
        for (const QString& name :
             dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks))
            if (shape.leftover(name))
                QFile::remove(dir.filePath(name));
    }
}

// The signals a desktop ends a program with: logout and shutdown (SIGTERM), a closed terminal (SIGHUP),
// Ctrl+C (SIGINT).
constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The self-pipe of those signals: the handler only writes the signal's number, and the user-interface
// thread reads it and ends the run the way the window's close does.
int g_endPipe[2] = {-1, -1};

void onEndSignal(int signo) {
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signo);
    if (g_endPipe[1] >= 0 && ::write(g_endPipe[1], &number, 1) < 0) {
        // Full pipe: an end is already on its way.
    }
    errno = saved;
}

} // namespace

// Ends the run when the application is told to quit; the event goes no further.
class CKorvelApp::QuitFilter : public QObject {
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

// Qt ends the process with exit() when the display connection breaks, from the middle of the main
// window's loop: the records are saved from here then, as the window's close would have.
void endAtProcessExit() {
    CKorvelApp* app = CKorvelApp::s_pApp;
    if (app && app->m_bRunning)
        app->endWithoutEventLoop();
}

CKorvelApp::CKorvelApp() : m_strUserID(QStringLiteral("default")) {
    s_pApp = this;
    profile::setLogSink([](const QString& line) { Globals::WriteLog(line); });
    Globals::ResetLog(QStringLiteral("CKorvelApp::CKorvelApp exited ok!"));
}

CKorvelApp::~CKorvelApp() {
    removeInputHooks();
    removeEndHandlers();
    if (s_pApp == this) {
        s_pApp = nullptr;
        profile::setLogSink({});
    }
}

CKorvelApp& theApp() {
    static CKorvelApp app;
    return app;
}

void CKorvelApp::SetMainWindowFactory(MainWindowFactory factory) {
    m_fnMainWindow = std::move(factory);
}

// The run-log lines name the start-up steps as on Windows; those steps need nothing here.
bool CKorvelApp::InitInstance() {
    m_tStart = clockservice::now();
    const QDateTime start = clockservice::localTime(m_tStart);
    m_strSessionID = QString::asprintf("vlm%04d%02d%02d-%02d%02d%02d", start.date().year(),
                                       start.date().month(), start.date().day(), start.time().hour(),
                                       start.time().minute(), start.time().second());
    installEndHandlers();
    Globals::WriteLog(QStringLiteral("InitCommonControlsEx(&InitCtrls)!"));
    Globals::WriteLog(QStringLiteral("CWinApp::InitInstance()!"));
    Globals::WriteLog(QStringLiteral("AfxOleInit();!"));
    Globals::WriteLog(QStringLiteral("AfxEnableControlContainer()!"));
    Globals::WriteLog(QStringLiteral("SetRegistryKey(_T(vlm));"));
    Globals::WriteLog(QStringLiteral("GetModuleFileName(NULL,szExePath,MAX_PATH);"));
    Globals::s_strAppPath = paths::programDir();

    Globals::s_bNoVideo = !paths::dirExists(
        paths::resolve(Globals::s_strAppPath, QStringLiteral("dat\\video")).value_or(QString()));

    Globals::OpenConnection();
    Globals::WriteLog(QStringLiteral("Globals::OpenConnection()!"));

    if (isRunning()) {
        m_bOtherInstance = true;
        Globals::CloseConnection();
        return false;
    }
    Globals::WriteLog(QStringLiteral("isRunning()!"));
    // Only now: a running instance may be in the middle of a save of its own.
    removeUnfinishedFiles();
    // What an earlier run kept and could not write (it was killed, or the database stayed locked to its
    // end) is written before anything reads the records.
    if (Globals::s_pConnection)
        Globals::s_pConnection->replayJournal();

    CSplashWnd::EnableSplashScreen(true);
    Globals::WriteLog(QStringLiteral("CSplashWnd::EnableSplashScreen(TRUE)!"));

    input::setPressFilter([](QEvent* event) { return CSplashWnd::FilterMessage(event); });
    input::setKeyRelay([this](const input::KeyPress& key) { return PreTranslateMessage(key); });
    m_bHooked = true;

    if (m_fnMainWindow) {
        std::unique_ptr<QDialog> dlg = m_fnMainWindow();
        if (dlg) {
            m_pMainWnd = dlg.get();
            QObject::connect(dlg.get(), &QDialog::finished, dlg.get(), [this] { m_bWindowClosed = true; });
            static const bool exitHook = std::atexit(endAtProcessExit) == 0;
            Q_UNUSED(exitHook);
            m_bRunning = true;
            // An end asked for while the window was being built closes it as the learner would have.
            if (m_bEnding)
                dlg->close();
            else
                dlg->exec();
        }
    }
    return false;
}

int CKorvelApp::ExitInstance() {
    m_bRunning = false;
    removeInputHooks();
    CSplashWnd::HideSplash();

    // A start that found another instance loaded nothing: its savers would overwrite that instance's
    // status files with empty lists.
    bool saved = true;
    if (!m_bOtherInstance) {
        saved = Globals::saveTMStatus() && saved;
        saved = Globals::saveVideoStatus() && saved;
        saved = Globals::saveTestStatus() && saved;
    }

    if (Globals::s_pCurTM) {
        if (Globals::s_pfnDeleteCurTM)
            Globals::s_pfnDeleteCurTM();
        Globals::s_pCurTM = nullptr;
    }

    m_tEnd = clockservice::now();
    if (Globals::s_pCurKM)
        Globals::ExecuteSQL(
            QStringLiteral("INSERT INTO tb_op_login (f_sessionid, f_kmid, f_userid, f_start, f_end, "
                           "f_jifen) VALUES (?, ?, ?, ?, ?, 1)"),
            {m_strSessionID, Globals::s_pCurKM->m_nID, m_strUserID, clockservice::dateTimeText(m_tStart),
             clockservice::dateTimeText(m_tEnd)});

    // The last chance for what the database refused during the run (a lock of another program, a full
    // disk). What is still not written waits in the journal for the next start; only what could not even
    // go there is lost with this process, and the learner hears of it once (unless nobody is there).
    if (!Globals::WritePendingRecords()) {
        if (Globals::s_pConnection && Globals::s_pConnection->pendingInJournal())
            Globals::WriteLog(QStringLiteral("ExitInstance: learning records kept for the next start"));
        else
            saved = false;
    }
    if (!saved) {
        Globals::WriteLog(QStringLiteral("ExitInstance: learning records not saved"));
        if (!m_bEnding)
            messageBox(nullptr,
                       QStringLiteral("本次的学习记录未能保存：磁盘已满，或学习记录正被其他程序占用。"),
                       QString(), MB_OK | MB_ICONWARNING);
    }

    Globals::s_pCurKM = nullptr;
    Globals::s_arrTM.clear();
    Globals::s_arrKM.clear();

    Globals::CloseConnection();
    m_pServer.reset();
    m_pLock.reset();
    removeEndHandlers();
    return 0;
}

// --- Ends the learner did not ask for in the window --------------------------------------------------

void CKorvelApp::installEndHandlers() {
    if (g_endPipe[0] >= 0)
        return;
    if (::pipe2(g_endPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_endPipe[0] = g_endPipe[1] = -1;
        Globals::WriteLog(
            QStringLiteral("CKorvelApp: no pipe for the end signals; they end the program at once"));
        return;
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
    if (g_endPipe[0] < 0)
        return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signo : kEndSignals)
        sigaction(signo, &action, nullptr);
    m_pEndTimer.reset();
    m_pEndNotifier.reset();
    m_pQuitFilter.reset();
    const int fds[2] = {g_endPipe[0], g_endPipe[1]};
    g_endPipe[0] = g_endPipe[1] = -1;
    ::close(fds[0]);
    ::close(fds[1]);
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
    m_bEnding = true;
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

void CKorvelApp::removeInputHooks() {
    if (!m_bHooked)
        return;
    input::setKeyRelay({});
    input::setPressFilter({});
    m_bHooked = false;
}

bool relayKeyToQuestion(int vk) {
    const KeyHookFn hook = Globals::s_pfnGetKeyHook ? Globals::s_pfnGetKeyHook() : nullptr;
    if (!hook)
        return false;
    hook(static_cast<unsigned>(vk), 0, 0);
    return true;
}

bool CKorvelApp::PreTranslateMessage(const input::KeyPress& key) {
    // Message boxes and popup menus run loops of their own on Windows, so their keys
    // (button mnemonics with Alt among them) stay theirs.
    if (QApplication::activePopupWidget())
        return false;
    const auto* widget = qobject_cast<const QWidget*>(key.target);
    if (widget && qobject_cast<const QMessageBox*>(widget->window()))
        return false;

    if (key.system) {
        relayKeyToQuestion(key.vk);
        return true;
    }
    for (QObject* o = key.target; o; o = o->parent())
        if (auto* translator = dynamic_cast<KeyPreTranslator*>(o))
            return translator->preTranslateKey(key);
    return false;
}

// --- Single-instance guard ------------------------------------------------------------------------------
//
// The database row names the running instance by its process id; it counts only when that process is
// alive and answers on the program folder's channel, which raises its window. The lock file covers both
// storage modes: without it two instances in text-file mode would overwrite each other's status files.

bool CKorvelApp::isRunning() {
    m_hPrevWnd = 0;
    const QString channel = instance::serverName(Globals::s_strAppPath);

    if (Globals::s_pConnection) {
        quint32 pid = 0;
        {
            Db::Query q(Globals::s_pConnection,
                        QStringLiteral("SELECT f_data FROM tb_rawdata WHERE f_id = 0"));
            while (q.next()) {
                const QByteArray value = q.getBlob("f_data");
                if (value.size() == 4)
                    pid = qFromLittleEndian<quint32>(value.constData());
            }
        }
        if (pid != 0) {
            m_hPrevWnd = pid;
            if (instance::processAlive(pid) && instance::requestRaise(channel))
                return true;
            m_hPrevWnd = 0;
        }
    }

    const QString lockPath = instance::lockFilePath(Globals::s_strAppPath);
    // The skin folder holds the lock; a folder lost from the installation is made again.
    if (!lockPath.isEmpty())
        paths::makeFolders(QFileInfo(lockPath).path());
    m_pLock = std::make_unique<process::FileLock>();
    const process::FileLock::Result lock =
        lockPath.isEmpty() ? process::FileLock::Result::Failed : m_pLock->tryLock(lockPath);
    if (lock == process::FileLock::Result::Locked)
        return false;
    m_pLock.reset();
    if (lock == process::FileLock::Result::Failed) {
        // Unguarded, two copies on one folder would overwrite each other's learning records: this one ends.
        Globals::WriteLog(QStringLiteral("isRunning: no lock file can be made at %1").arg(lockPath));
        messageBox(nullptr,
                   QStringLiteral("无法在程序文件夹中建立运行锁，程序不能启动。请确认程序文件夹可以写入。"));
        return true;
    }
    // A run that holds the lock but does not answer is still starting, or belongs to another user.
    if (!instance::requestRaise(channel)) {
        Globals::WriteLog(
            QStringLiteral("isRunning: %1 is held by a run that does not answer").arg(lockPath));
        messageBox(nullptr, QStringLiteral("本程序已在运行（同一程序文件夹），不能再次启动。"));
    }
    return true;
}

void CKorvelApp::SaveInstanceWindow() {
    m_pServer = std::make_unique<instance::RaiseServer>([this] { raiseMainWindow(); });
    m_pServer->listen(instance::serverName(Globals::s_strAppPath));
    // The row is the run's first write to the database, and that one waits for the disk (the journal's new
    // header is synced): the main window has it written once its first screen is there
    // (WriteInstanceRow). Until then the lock file and the server guard the folder alone, as they do
    // without a database.
    m_bInstanceRowPending = Globals::s_pConnection != nullptr;
}

void CKorvelApp::WriteInstanceRow() {
    if (!std::exchange(m_bInstanceRowPending, false) || !Globals::s_pConnection)
        return;
    Globals::ExecuteSQL(QStringLiteral("DELETE FROM tb_rawdata WHERE f_id = 0"));
    QByteArray pid(4, '\0');
    qToLittleEndian<quint32>(static_cast<quint32>(QCoreApplication::applicationPid()), pid.data());
    // Like every other write: one the database refuses for now is kept and written later, without a word.
    Globals::ExecuteSQL(QStringLiteral("INSERT INTO tb_rawdata (f_id, f_data) VALUES (0, ?)"), {pid});
}

void CKorvelApp::DeleteInstanceRow() {
    m_pServer.reset();
    m_bInstanceRowPending = false;
    Globals::ExecuteSQL(QStringLiteral("DELETE FROM tb_rawdata WHERE f_id = 0"));
}

void CKorvelApp::raiseMainWindow() {
    QWidget* w = m_pMainWnd;
    if (!w)
        return;
    if (w->isMinimized())
        w->showNormal();
    else
        w->show();
    w->raise();
    w->activateWindow();
}
