// The application object: start-up, shut-down and the key relay of the running program.
#pragma once

#include "platform/input.h"

#include <QPointer>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

class QDialog;
class QMessageLogContext;
class QObject;
class QSocketNotifier;
class QTimer;
class QWidget;

namespace instance {
class RaiseServer;
}
namespace process {
class FileLock;
}

class CKorvelApp {
public:
    // Builds the main window that start-up runs modally.
    using MainWindowFactory = std::function<std::unique_ptr<QDialog>()>;

    CKorvelApp();
    ~CKorvelApp();
    CKorvelApp(const CKorvelApp&) = delete;
    CKorvelApp& operator=(const CKorvelApp&) = delete;

    // Start-up: runs the main window until it closes (or ends at once when another instance runs, or when
    // other users could change the program folder's files). Always false: the program ends after
    // ExitInstance().
    bool InitInstance();
    // Shut-down: saves the learning status, releases the question, the records and the database. Returns
    // the program's exit code: 1 when the start refused the program folder, else 0.
    int ExitInstance();
    // The key relay: system keys go to the loaded question's key hook and no further; any other key goes to
    // the nearest KeyPreTranslator among the target and its parents, which decides whether it is consumed.
    bool PreTranslateMessage(const input::KeyPress& key);

    // Single-instance guard.
    bool isRunning();
    void SaveInstanceWindow();
    // Writes the row naming the running instance that SaveInstanceWindow noted, once.
    void WriteInstanceRow();
    void DeleteInstanceRow();

    void SetMainWindowFactory(MainWindowFactory factory);
    // The main window reads the catalogue and the learning status in one go, and says here when it begins
    // and when it has finished: the exit saves no status of a reading that never finished.
    void SetRecordsLoading(bool loading) { m_bRecordsLoading = loading; }

    // Ends the run as closing the main window does, for an end the learner did not ask for in the window:
    // SIGTERM, SIGHUP or SIGINT (a logout, a shutdown, Ctrl+C), the session manager's end. Open message
    // boxes, dialogs and menus are closed, and no box is shown from then on: nobody may be there to answer.
    void requestEnd(const QString& why);
    bool isEnding() const { return m_bEnding; }

    quintptr m_hPrevWnd = 0; // process id of the running instance found by isRunning()
    QString m_strSessionID;  // "vlm%04d%02d%02d-%02d%02d%02d" of the local start time
    QString m_strUserID;     // always "default"
    qint64 m_tStart = 0;
    qint64 m_tEnd = 0;
    QPointer<QWidget> m_pMainWnd; // the main window while it runs

    // The object once constructed (the constructor logs before theApp() can return).
    static CKorvelApp* s_pApp;
    // The running program's user and session ids, or empty texts before it exists.
    static QString currentUserID() { return s_pApp ? s_pApp->m_strUserID : QString(); }
    static QString currentSessionID() { return s_pApp ? s_pApp->m_strSessionID : QString(); }

private:
    void raiseMainWindow();
    void removeInputHooks();
    void installEndHandlers();
    void removeEndHandlers();
    // Ends the run when the process ends from the middle of the window's loop (the display went).
    void installExitHooks();
    static void onQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text);
    static void endAtProcessExit();
    void closeForEnd();
    void endWithoutEventLoop();

    MainWindowFactory m_fnMainWindow;
    bool m_bOtherInstance = false; // start-up ended because another instance runs
    bool m_bFolderRefused = false; // start-up ended because other users could change the program folder
    bool m_bHooked = false;
    std::unique_ptr<process::FileLock> m_pLock;
    std::unique_ptr<instance::RaiseServer> m_pServer;
    bool m_bInstanceRowPending = false; // SaveInstanceWindow has run; WriteInstanceRow has not
    bool m_bEnding = false;             // requestEnd() was called
    bool m_bRunning = false;            // the main window runs and the exit has not saved yet
    bool m_bWindowClosed = false;       // the main window has been closed (its close has saved)
    bool m_bProcessEnding = false;      // exit() ends the process once the records are written
    bool m_bRecordsLoading = false;     // the main window's reading of the course has not finished
    std::unique_ptr<QSocketNotifier> m_pEndNotifier;
    std::unique_ptr<QTimer> m_pEndTimer;
    std::unique_ptr<QObject> m_pQuitFilter; // ends the run on the application's Quit event
};

// The one application object.
CKorvelApp& theApp();

// A window that handles the key presses sent to it or to its children before they are delivered, as the
// windows of the program pre-translate keys: only the nearest one on the way from the focused widget to
// its top-level window (and on to the owner) is asked, once per press. Returning true consumes the press.
// System keys never arrive here: the application relays them.
class KeyPreTranslator {
public:
    virtual ~KeyPreTranslator() = default;
    virtual bool preTranslateKey(const input::KeyPress& key) = 0;
};

// Passes a key to the loaded question's key hook as (virtual-key code, 0, 0). False when no question or
// no hook is there.
bool relayKeyToQuestion(int vk);
