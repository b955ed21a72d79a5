// Helpers of the application tests: program folders with a database, a stand-in main window, the run log.
#pragma once

#include "app/db.h"
#include "app/globals.h"
#include "app/korvelapp.h"
#include "app/statements.h"
#include "platform/clock.h"
#include "platform/textfile.h"
#include "tests/common/lockwaits.h"
#include "tests/common/testsupport.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace apptest {

// Every table the learning records use.
inline QStringList allTables() {
    return {"tb_localversion", "tb_op_login", "tb_op_test", "tb_op_tm", "tb_op_tm_detail", "tb_op_video",
            "tb_randomtest",   "tb_rawdata",  "tb_st_test", "tb_st_tm", "tb_st_tmmethod",  "tb_st_video"};
}

// Names of the tables of an SQLite file, sorted; empty when it cannot be opened.
inline QStringList tablesOf(const QString& path) {
    Db db;
    QStringList names;
    if (!db.open(path))
        return names;
    Db::Query q(&db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    while (q.next())
        names << q.getText("name");
    return names;
}

// One integer read from a database file (the first column of the first row), or -1.
inline qint64 scalar(const QString& path, const QString& sql, const QVariantList& values = {}) {
    Db db;
    if (!db.open(path))
        return -1;
    Db::Query q(&db, sql, values);
    return q.next() ? q.getInt64(0) : -1;
}

// Writes an SQLite course template with a marker row, so a copy can be told from a fresh schema.
inline void writeSQLiteTemplate(const testsupport::TempProgram& prog,
                                const QString& rel = "dat/tmdb/0001.dat") {
    const QString path = prog.file(rel);
    prog.mkdir(QFileInfo(path).path().mid(prog.path().size() + 1));
    ASSERT_TRUE(Db::createTemplate(path));
    Db db;
    ASSERT_TRUE(db.open(path));
    ASSERT_TRUE(
        db.exec("INSERT INTO tb_localversion (f_filename, f_path, f_version) VALUES ('template', '', 7)"));
}

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QByteArray pidBlob(quint32 pid) {
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(pid, b.data());
    return b;
}

inline quint32 ownPid() {
    return static_cast<quint32>(QCoreApplication::applicationPid());
}

// The run log of a session as text lines.
inline QStringList logLines(const testsupport::TempProgram& prog, const QString& session) {
    const QByteArray bytes = prog.readBytes("pf_blue/" + session + ".txt");
    QStringList lines = textfile::fromDisk(bytes).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

using testsupport::waitUntil;

// Stands in for the main window: an edit and a button; runs `script` once it is shown, then closes.
class StandInMainWindow : public QDialog {
public:
    explicit StandInMainWindow(std::function<void(StandInMainWindow&)> script) : m_script(std::move(script)) {
        auto* lay = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        button = new QPushButton(QStringLiteral("go"), this);
        lay->addWidget(edit);
        lay->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, this, [this] { ++clicks; });
        resize(400, 300);
    }

    QLineEdit* edit = nullptr;
    QPushButton* button = nullptr;
    int clicks = 0;

protected:
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        if (m_started)
            return;
        m_started = true;
        QTimer::singleShot(0, this, [this] {
            if (m_script)
                m_script(*this);
            accept();
        });
    }

private:
    std::function<void(StandInMainWindow&)> m_script;
    bool m_started = false;
};

// Registers a stand-in main window running `script` with the application object.
inline void useStandIn(CKorvelApp& app, std::function<void(StandInMainWindow&)> script) {
    app.SetMainWindowFactory(
        [script]() -> std::unique_ptr<QDialog> { return std::make_unique<StandInMainWindow>(script); });
}

// The window's pace: a timer of the user-interface thread notes the longest time between two of its
// ticks, which is the longest the window could not draw.
// SQLite's sleeps on the thread that makes this, from its making on: a connection that waits for another
// program's lock sleeps in its busy handler, and one that never waits never sleeps there, however busy the
// machine is (which a time limit cannot tell apart). Made before the connections it is to watch are opened,
// since connections opened earlier are not seen.
class WindowThreadSqliteSleeps {
public:
    WindowThreadSqliteSleeps() {
        lockwaits::install();
        m_from = lockwaits::waits().size();
    }
    // How often, and for how long in all, the thread slept in a wait for a lock since `from`.
    int count() const { return int(ofThisThread(m_from).size()); }
    long long microseconds(size_t from) const {
        long long us = 0;
        for (const lockwaits::Wait& wait : ofThisThread(from))
            us += wait.microseconds;
        return us;
    }
    // Where the sleeps noted from now on begin, for microseconds().
    static size_t now() { return lockwaits::waits().size(); }

private:
    std::vector<lockwaits::Wait> ofThisThread(size_t from) const {
        const std::vector<lockwaits::Wait> all = lockwaits::waits();
        std::vector<lockwaits::Wait> mine;
        for (size_t i = std::max(from, m_from); i < all.size(); ++i)
            if (all[i].thread == m_thread)
                mine.push_back(all[i]);
        return mine;
    }
    long m_thread = lockwaits::thisThread();
    size_t m_from = 0;
};

class WindowPace {
public:
    explicit WindowPace(int intervalMs) {
        m_clock.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_clock.elapsed() - m_last);
            m_last = m_clock.elapsed();
        });
        m_timer.start(intervalMs);
    }
    qint64 longestPause() const { return m_longest; }
    qint64 elapsed() const { return m_clock.elapsed(); }

private:
    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_longest = -1;
};

// A number of /proc/self/status: "VmRSS" and "VmHWM" in kB, "Threads"; -1 when there is none.
inline qint64 processStatus(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray head = QByteArray(key) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(head))
            return line.mid(head.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Rows written as the program writes them, through its own statements: the only ones a kept write may hold.
// The attempt's text as a journal of the earlier format names it.
inline const QString kAttemptSql = QStringLiteral(
    "INSERT INTO tb_op_tm (f_userid, f_sessionid, f_opid, f_kmid, f_zjid, f_zsdid, f_id, f_start, "
    "f_end, f_jifen, f_result) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?)");
inline QVariantList attemptValues(const QString& opid, int tmid) {
    return {QStringLiteral("default"),
            QStringLiteral("vlm-test"),
            opid,
            1,
            0,
            0,
            tmid,
            QStringLiteral("2026-01-05 10:00:00"),
            QStringLiteral("2026-01-05 10:01:00"),
            2};
}
inline bool logAttempt(Db* db, const QString& opid, int tmid) {
    return db && db->write(statements::kAttempt, attemptValues(opid, tmid));
}
inline bool logExam(Db* db, const QString& opid, int paper, int score) {
    return db && db->write(statements::kExam, {QStringLiteral("vlm-test"), opid, QStringLiteral("default"),
                                               paper, QStringLiteral("2026-01-05 10:00:00"),
                                               QStringLiteral("2026-01-05 10:50:00"), score});
}
inline bool storePaperResult(Db* db, int kmid, int paper, int score) {
    return db && db->write(statements::kPaperResult,
                           {QStringLiteral("default"), kmid, paper, qint64(1767607800), 3000, score});
}
inline bool logRun(Db* db, const QString& session) {
    return db && db->write(statements::kRun,
                           {session, 1, QStringLiteral("default"), QStringLiteral("2026-01-05 10:00:00"),
                            QStringLiteral("2026-01-05 11:00:00")});
}

// What a run's catalogue leaves for its exit to save: subject 1 with question 1001, mastered.
inline void loadOneMasteredQuestion() {
    auto km = std::make_unique<CKM>();
    km->m_nID = 1;
    Globals::s_pCurKM = km.get();
    Globals::s_arrKM.push_back(std::move(km));
    auto tm = std::make_unique<CTM>();
    tm->m_nID = 1001;
    tm->m_nKMID = 1;
    tm->m_nStatus = TMSTATUS_MASTERED;
    Globals::s_arrTM.push_back(std::move(tm));
}

// A fixed "now" for the length of a test.
struct FixedClock {
    explicit FixedClock(qint64 t) { set(t); }
    ~FixedClock() { clockservice::setSource({}); }
    void set(qint64 t) { clockservice::setFixed(t); }
};

// Seconds since 1970 of a local date and time.
inline qint64 localTime(int y, int mo, int d, int h, int mi, int s) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime).toSecsSinceEpoch();
}

// Empties the catalogue state before and after a test.
struct CleanState {
    CleanState() { clear(); }
    ~CleanState() { clear(); }
    static void clear() {
        Globals::CloseConnection();
        Globals::s_arrTM.clear();
        Globals::s_arrKM.clear();
        Globals::s_pCurKM = nullptr;
        Globals::s_pCurTM = nullptr;
        Globals::s_pfnGetKeyHook = nullptr;
        Globals::s_pfnDeleteCurTM = nullptr;
    }
};

// --- The whole program started as a process in a program folder -------------------------------------

// A screen of 1280 x 1024 for the offscreen platform of a program started in `prog` (see programEnvironment).
inline void writeOffscreenScreen(const testsupport::TempProgram& prog) {
    prog.writeText(
        QStringLiteral("screen.json"),
        QStringLiteral("{\"screens\": [{\"name\": \"s\", \"x\": 0, \"y\": 0, \"width\": 1280, "
                       "\"height\": 1024, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}"));
}

// The environment of the program started in `prog`: Chinese locale, the offscreen screen written there.
// Built with the sanitizers, the program carries none of the tests' options: the engine's own mismatched
// deletes and what it keeps at exit would end it with an error of theirs.
inline QProcessEnvironment programEnvironment(const testsupport::TempProgram& prog) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANG"), QStringLiteral("zh_CN.UTF-8"));
    env.remove(QStringLiteral("LC_ALL"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("new_delete_type_mismatch=0"));
    env.insert(
        QStringLiteral("LSAN_OPTIONS"),
        QStringLiteral("suppressions=" VELMORA_SOURCE_DIR "/tests/sanitizer/lsan.supp:print_suppressions=0"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"),
               QStringLiteral("offscreen:configfile=") + prog.file(QStringLiteral("screen.json")));
    return env;
}

// The run log of the one run in the folder, or empty.
inline QString runLog(const testsupport::TempProgram& prog) {
    const QStringList logs =
        QDir(prog.file(QStringLiteral("pf_blue"))).entryList({QStringLiteral("vlm*.txt")}, QDir::Files);
    return logs.size() == 1 ? textfile::fromDisk(prog.readBytes(QStringLiteral("pf_blue/") + logs.front()))
                            : QString();
}

} // namespace apptest
