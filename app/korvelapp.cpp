// The application object: start-up order, single-instance guard, key relay and shut-down order.
#include "app/korvelapp.h"

#include "app/db.h"
#include "app/globals.h"
#include "app/instance.h"
#include "app/leftovers.h"
#include "app/splash.h"
#include "app/statements.h"
#include "platform/backgroundjob.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/textfile.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSet>
#include <QSocketNotifier>
#include <QTimer>
#include <QtEndian>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <mutex>
#include <pwd.h>
#include <utility>

CKorvelApp* CKorvelApp::s_pApp = nullptr;

namespace {

// Files refused by the file layer (see textfile::setRefusalSink): each is logged once, and the learner is
// told of the first while a box can be shown: soon on the window's thread, or at the latest at the exit,
// after the saves (a refusal at the close comes when the window's loop has ended and would otherwise go
// untold).
// Kept for the whole process (never destroyed): a refusal may come from the saves at exit().
struct Refusals {
    std::mutex mutex;
    QSet<QString> logged;
    QString untold;
    int untoldWhy = 0;
};
Refusals& refusals() {
    static auto* r = new Refusals;
    return *r;
}

void tellRefusal() {
    QString path;
    int why = 0;
    {
        std::lock_guard lock(refusals().mutex);
        path = std::exchange(refusals().untold, QString());
        why = refusals().untoldWhy;
    }
    if (path.isEmpty() || !CKorvelApp::s_pApp || CKorvelApp::s_pApp->isEnding())
        return;
    messageBox(
        nullptr,
        why == EFBIG
            ? QStringLiteral("%1 过大，超出了本程序读取此类文件的上限，本程序不会读取或改写它。").arg(path)
            : QStringLiteral("%1 不是普通文件，本程序不会读写它。").arg(path),
        QString(), MB_OK | MB_ICONWARNING);
}

void noteRefusal(const QString& path, bool first, int why) {
    {
        std::lock_guard lock(refusals().mutex);
        if (refusals().logged.contains(path))
            return;
        refusals().logged.insert(path);
        if (first) {
            refusals().untold = path;
            refusals().untoldWhy = why;
        }
    }
    Globals::WriteLog(
        why == EFBIG
            ? QStringLiteral("%1: larger than the program reads of such a file; not read, and not rewritten")
                  .arg(path)
            : QStringLiteral("%1: no plain file; not used").arg(path));
    // Files are read and written on the window's thread and on the update worker: the box is shown on the
    // first.
    if (first && QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), &tellRefusal, Qt::QueuedConnection);
}

void resetRefusals() {
    std::lock_guard lock(refusals().mutex);
    refusals().logged.clear();
    refusals().untold.clear();
}

// The folders of the program folder the run reads or writes: the settings and the database in the program
// folder itself, the skin folder's pages, statuses and run log, the course, and the update check's files.
QStringList foldersUsed() {
    return {QString(),
            Globals::s_strSkin,
            QStringLiteral("dat"),
            QStringLiteral("dat\\tmdb"),
            QStringLiteral("dat\\common"),
            QStringLiteral("dat\\video"),
            QStringLiteral("update"),
            QStringLiteral("update\\AutoUpdate")};
}

QString userName(uid_t uid) {
    const struct passwd* user = ::getpwuid(uid);
    return user ? QString::fromLocal8Bit(user->pw_name) : QString::number(uid);
}

// Whether this run may use `program`: only where no other user than this run's and the superuser can change
// what lies on the way to the files it reads and writes. Such a user could otherwise lead the run, by a link
// or a folder swapped at the right moment, to read or write a file of this run's user instead of the folder's
// own (a superuser run in a learner's folder). Otherwise the learner is told once who may run the program
// there, on the terminal too; nothing is written, not even the run log.
bool mayUseProgramFolder(const QString& program) {
    for (const QString& name : foldersUsed()) {
        const QString folder = name.isEmpty() ? program : paths::resolve(program, name).value_or(QString());
        if (folder.isEmpty())
            continue;
        const std::optional<paths::FolderOthersCanChange> way = paths::folderOthersCanChange(folder);
        if (!way)
            continue;
        const QString owner = userName(way->owner);
        const QString text =
            way->ownedByOther
                ? QStringLiteral(
                      "文件夹 %1 属于用户 %2，该用户可以更改本程序读写的文件，本程序不能在这里运行。"
                      "请以 %2 的身份运行本程序。")
                      .arg(way->folder, owner)
                : QStringLiteral("文件夹 %1（所有者 %2）可以由其他用户写入，他们可以更改本程序读写的文件，"
                                 "本程序不能在这里运行。请以 %2 的身份运行本程序，并只让 %2 写入该文件夹。")
                      .arg(way->folder, owner);
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        std::fflush(stderr);
        messageBox(nullptr, text, QString(), MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

} // namespace

CKorvelApp::CKorvelApp() : m_strUserID(QStringLiteral("default")) {
    s_pApp = this;
    profile::setLogSink([](const QString& line) { Globals::WriteLog(line); });
    resetRefusals();
    textfile::setRefusalSink(&noteRefusal);
    Globals::ResetLog(QStringLiteral("CKorvelApp::CKorvelApp exited ok!"));
}

CKorvelApp::~CKorvelApp() {
    // A process that exit() ended destroys this among its statics: the hooks go with the process.
    if (!m_bProcessEnding) {
        removeInputHooks();
        removeEndHandlers();
    }
    if (s_pApp == this) {
        s_pApp = nullptr;
        profile::setLogSink({});
        textfile::setRefusalSink({});
        resetRefusals();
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
    // The lines logged wait for the program folder until it has been found safe to use.
    Globals::s_strAppPath.clear();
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
    const QString program = paths::programDir();
    if (!mayUseProgramFolder(program)) {
        m_bFolderRefused = true;
        return false;
    }
    Globals::s_strAppPath = program;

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
    leftovers::removeUnfinishedFiles();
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
            installExitHooks();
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

// The records are written before anything is freed. When the process is ending by exit() (the display
// went), nothing is freed at all: the exit may have destroyed already what the question's teardown needs,
// and the process lets go of everything itself.
int CKorvelApp::ExitInstance() {
    m_bRunning = false;
    removeInputHooks();
    // Work on other threads (a report being built, the update check) uses the records and the course: it
    // ends before any of them is written or freed.
    BackgroundJob::stopAll();

    // A start that found another instance loaded nothing: its savers would overwrite that instance's
    // status files with empty lists. A reading of the course that never finished (the display went while
    // one of its boxes was open) left records that hold defaults, not what the learner has done: saved,
    // they would replace the learner's statuses.
    bool saved = true;
    if (m_bRecordsLoading)
        Globals::WriteLog(
            QStringLiteral("ExitInstance: the course was not read to its end; no status saved"));
    if (!m_bOtherInstance && !m_bFolderRefused && !m_bRecordsLoading) {
        saved = Globals::saveTMStatus() && saved;
        saved = Globals::saveVideoStatus() && saved;
        saved = Globals::saveTestStatus() && saved;
    }

    m_tEnd = clockservice::now();
    if (Globals::s_pCurKM)
        Globals::ExecuteSQL(statements::kRun,
                            {m_strSessionID, Globals::s_pCurKM->m_nID, m_strUserID,
                             clockservice::dateTimeText(m_tStart), clockservice::dateTimeText(m_tEnd)});

    // The last chance for what the database refused during the run (a lock of another program, a full
    // disk). What is still not written waits in the journal for the next start; only what could not even
    // go there is lost with this process, and the learner hears of it once (unless nobody is there).
    if (!Globals::WritePendingRecords()) {
        if (Globals::s_pConnection && Globals::s_pConnection->pendingInJournal())
            Globals::WriteLog(QStringLiteral("ExitInstance: learning records kept for the next start"));
        else
            saved = false;
    }
    // A file refused while the window closed, or by the saves just now, is told while a box can be shown.
    tellRefusal();
    if (!saved) {
        Globals::WriteLog(QStringLiteral("ExitInstance: learning records not saved"));
        if (!m_bEnding)
            messageBox(nullptr, Globals::recordsNotSavedText(), QString(), MB_OK | MB_ICONWARNING);
    }
    const int exitCode = m_bFolderRefused ? 1 : 0;
    if (m_bProcessEnding) {
        Globals::CloseConnection();
        return exitCode;
    }

    CSplashWnd::HideSplash();
    if (Globals::s_pCurTM) {
        if (Globals::s_pfnDeleteCurTM)
            Globals::s_pfnDeleteCurTM();
        Globals::s_pCurTM = nullptr;
    }
    Globals::s_pCurKM = nullptr;
    Globals::s_arrTM.clear();
    Globals::s_arrKM.clear();

    Globals::CloseConnection();
    m_pServer.reset();
    m_pLock.reset();
    removeEndHandlers();
    return exitCode;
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
    Globals::ExecuteSQL(statements::kInstanceRowRemoval);
    QByteArray pid(4, '\0');
    qToLittleEndian<quint32>(static_cast<quint32>(QCoreApplication::applicationPid()), pid.data());
    // Like every other write: one the database refuses for now is kept and written later, without a word.
    Globals::ExecuteSQL(statements::kInstanceRow, {pid});
}

void CKorvelApp::DeleteInstanceRow() {
    // A process that exit() ends closes its channel itself.
    if (!m_bProcessEnding)
        m_pServer.reset();
    m_bInstanceRowPending = false;
    Globals::ExecuteSQL(statements::kInstanceRowRemoval);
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
