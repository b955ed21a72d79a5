// Program-wide state: static members only, never instantiated.
#pragma once

#include "app/records.h"

#include <QCoreApplication>
#include <QEvent>
#include <QString>
#include <QVariant>
#include <memory>
#include <mutex>
#include <vector>

class QFont;
class QPixmap;
class CFrameMgr;
class CFrame;
class CTest4Dlg;
class Db;
namespace statements {
struct Statement;
}

// Private window messages.
enum {
    WM_SHOWTM = 2025,
    WM_TMFINISH = 2026,
    WM_UPDATEERROR = 0x464,
    WM_UPDATERESULT = 0x465,
    WM_GRAPHNOTIFY = 34769,
};

// Timer ids.
enum {
    IDT_BLINK = 100,
    IDT_AUTONEXT = 101,
    IDT_COUNTDOWN = 1000,
    IDT_SLIDE = 1125,
    IDT_VIDEOPOS = 1234,
    IDT_EXAMCLOCK = 32790,
};

// A method used in a step of a question: frame and hint line, both counted from 1.
struct MethodMark {
    int frame = 0;
    int method = 0;
    bool operator==(const MethodMark&) const = default;
};

// A posted window message (WM_TMFINISH, WM_SHOWTM, ...) as an event: the receiver handles it in its
// event() on the user-interface thread, after the code that posted it has returned.
class CWndMessage : public QEvent {
public:
    CWndMessage(int msg, quintptr wParam, qintptr lParam)
        : QEvent(eventType()), m_nMsg(msg), m_wParam(wParam), m_lParam(lParam) {}
    static QEvent::Type eventType() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    int m_nMsg;
    quintptr m_wParam;
    qintptr m_lParam;
};

// Posts `msg` to `receiver` (nothing for a null receiver).
inline void PostMessage(QObject* receiver, int msg, quintptr wParam = 0, qintptr lParam = 0) {
    if (receiver)
        QCoreApplication::postEvent(receiver, new CWndMessage(msg, wParam, lParam));
}

// A question's key hook: always called as (virtual-key code, 0, 0).
using KeyHookFn = void (*)(unsigned, unsigned, unsigned);

class Globals {
public:
    Globals() = delete;

    // --- State -------------------------------------------------------------------------------
    static Db* s_pConnection;        // learning-record database; nullptr selects text-file mode
    static QString s_strAppPath;     // program folder, no trailing separator
    static const QString s_strSkin;  // "pf_blue"
    static const QString s_strTitle; // "Velmora"
    static std::vector<std::unique_ptr<CKM>> s_arrKM;
    static std::vector<std::unique_ptr<CTM>> s_arrTM;
    static CKM* s_pCurKM;
    static CFrameMgr* s_pCurTM;
    static CFrame* s_pCurFrame;
    static QFont* s_pTMFont;
    static CTest4Dlg* s_pTest4Dlg;
    static bool s_bNoVideo;
    static const int s_nModule;     // 10
    static int s_nVersion;          // installed program version
    static int s_nUpdaterVersion;   // installed updater version
    static std::mutex s_csExerPlay; // exercise lock
    static bool s_bExerPlaying;     // guarded by s_csExerPlay

    // The key hook of the loaded question, or nullptr. The question runtime installs the function that
    // answers this, so code below it can relay keys without knowing the question classes.
    static KeyHookFn (*s_pfnGetKeyHook)();
    // Deletes the loaded question (through its virtual destructor) and clears s_pCurTM; installed by the
    // question runtime, used at exit.
    static void (*s_pfnDeleteCurTM)();

    // --- Run log -----------------------------------------------------------------------------
    static void WriteLog(const QString& text);
    static void ResetLog(const QString& text);

    // --- Module ------------------------------------------------------------------------------
    static const char* GetModuleCode();
    static const char* GetModuleName();
    static int StopTimer();

    // --- Learning-record database ------------------------------------------------------------
    static void OpenConnection();
    static void CloseConnection();
    // Runs one of the program's statements (they return no rows); `values` are bound to its '?'
    // placeholders in order. Does nothing without a database. A statement the database refuses for the
    // moment (locked by another program, disk full) is kept and written, in order, when it takes writes
    // again: a timer of the user-interface thread tries again, and the exit at the latest. Returns true
    // when the statement ran or was kept.
    static bool ExecuteSQL(const statements::Statement& statement, const QVariantList& values = {});
    // Writes what the database refused so far, waiting a little for another program's lock (for the exit,
    // when no window is left to stall). False when some of it still could not be written.
    static bool WritePendingRecords();

    // --- Catalogue and learning status -------------------------------------------------------
    static void LoadKMFromXML();
    static void loadTMStatus();
    static void loadVideoStatus();
    static void loadTestStatus();
    // The methods stored for question `tmid` that fit its frames, in row order: `hintLines[f - 1]` is
    // the number of hint lines of frame f. The question runtime marks each one used and saved.
    // Empty in text-file mode.
    static std::vector<MethodMark> loadTMMethodStatus(int tmid, const std::vector<int>& hintLines);
    // The savers return false when text-file mode could not write its file (the file keeps what it held);
    // in database mode a save the database refuses for now is kept and written later (see ExecuteSQL).
    static bool saveTMStatus();
    // Stores one question's status row in the database: an insert when it has no row yet (m_bInDB clear),
    // else an update when it changed (m_bDirty set). True when a statement ran; the flags are the caller's.
    static bool saveTMStatusRow(const CTM& tm);
    static bool saveVideoStatus();
    static bool saveTestStatus();
    // The exit's message when the savers failed, naming the cause: a status file that may not be written,
    // or else a full disk or a lock of another program.
    static QString recordsNotSavedText();
    // The largest paper id the learning records hold (random paper items, paper results and exam rows in
    // the database, and the paper status file), ids beyond the paper id range left out; 0 when none.
    static int largestStoredPaperId();

    // --- Pictures ----------------------------------------------------------------------------
    // A new picture owned by the caller, or nullptr.
    static std::unique_ptr<QPixmap> LoadBitmapFile(const QString& path);

    // --- Paths -------------------------------------------------------------------------------
    // Path of a file of the skin folder ("pf_blue/<name>").
    static QString SkinPath(const QString& name);
};
