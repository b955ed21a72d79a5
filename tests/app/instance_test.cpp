// Single-instance guard: the database row, the raise channel and the lock file of the program folder; what
// a start that holds the folder clears away.
#include "app/globals.h"
#include "app/instance.h"
#include "app/korvelapp.h"
#include "app/statements.h"
#include "tests/app/appfixture.h"
#include "tests/common/testsupport.h"

#include "platform/process.h"
#include "platform/textfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QWidget>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using apptest::ownPid;
using apptest::pidBlob;
using apptest::StandInMainWindow;
using testsupport::TempProgram;

namespace {

// The id of a process that has ended.
quint32 deadPid() {
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return static_cast<quint32>(child);
}

// Copies a program folder's files (hidden ones too) as a file manager does, while its program runs.
void copyFolder(const QString& from, const QString& to) {
    // Lists files only, hidden ones included so the lock file is copied too, and recurses into
    // subfolders; folders are made from each file's parent path rather than listed.
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        // Swaps the source prefix for the target: from "/a" with src "/a/pf_blue/.tm.st" gives
        // "/b/pf_blue/.tm.st" when to is "/b".
        const QString dst = to + src.mid(from.size());
        QDir().mkpath(QFileInfo(dst).path());
        // QFile::copy does not overwrite an existing file, so any earlier file at the target is
        // removed first.
        QFile::remove(dst);
        ASSERT_TRUE(QFile::copy(src, dst)) << src.toStdString();
    }
}

// Counts the instance rows, the ones with f_id 0, straight from the folder's database file rather
// than through the program's connection.
qint64 instanceRows(const TempProgram& prog) {
    return apptest::scalar(prog.file("oprecord.mdb"), "SELECT count(*) FROM tb_rawdata WHERE f_id = 0");
}

} // namespace

// Each case builds a fresh folder, optionally a database with the given f_id 0 rows, and
// optionally a raise server on the folder's channel. Only a row that holds the full blob of a live
// process, with a server that answers, makes the start report a running instance.
TEST(InstanceGuard, DecisionTable) {
    const QByteArray own = pidBlob(ownPid());
    struct Case {
        const char* name;
        bool database;
        std::vector<QByteArray> rows; // f_data of the f_id 0 rows
        bool answering;               // an instance answers on the program folder's channel
        bool running;
    };
    // The 3-byte and 5-byte blobs are both refused, so a row counts only at the exact length of
    // pidBlob. In the last case a valid row followed by a short one still counts, so a later odd
    // row does not hide an earlier good one.
    const Case cases[] = {
        {"no database", false, {}, true, false},
        {"no row", true, {}, true, false},
        {"blob of 3 bytes", true, {own.left(3)}, true, false},
        {"blob of 5 bytes", true, {own + QByteArray(1, '\0')}, true, false},
        {"zero value", true, {pidBlob(0)}, true, false},
        {"process ended", true, {pidBlob(deadPid())}, true, false},
        {"live process that does not answer", true, {own}, false, false},
        {"live instance that answers", true, {own}, true, true},
        {"live instance, then an odd row", true, {own, own.left(2)}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built inside the loop, so the connection and globals of one case do not carry into the
        // next.
        apptest::CleanState clean;
        TempProgram prog;
        if (c.database) {
            apptest::writeSQLiteTemplate(prog);
            Globals::OpenConnection();
            ASSERT_NE(Globals::s_pConnection, nullptr);
            for (const QByteArray& row : c.rows) {
                ASSERT_TRUE(Globals::ExecuteSQL(statements::kInstanceRow, {row}));
            }
        }
        int raised = 0;
        // Counts the raise requests that reach this folder's channel; listening here plays the
        // part of a first instance that answers.
        instance::RaiseServer server([&] { ++raised; });
        if (c.answering) {
            ASSERT_TRUE(server.listen(instance::serverName(prog.path())));
        }

        CKorvelApp app;
        EXPECT_EQ(app.isRunning(), c.running);
        // A detected instance leaves its process id from the row in m_hPrevWnd and gets exactly
        // one raise request; every other case leaves 0 and sends none.
        EXPECT_EQ(app.m_hPrevWnd, c.running ? ownPid() : 0u);
        EXPECT_EQ(raised, c.running ? 1 : 0);
    }
}

TEST(InstanceGuard, SecondStartRaisesTheFirstAndEndsWithoutTouchingItsRecords) {
    apptest::CleanState clean;
    TempProgram prog;
    apptest::writeSQLiteTemplate(prog);
    const QByteArray status = "<tmid:1001><status:2>\r\n";
    prog.writeBytes("pf_blue/.tm.st", status);
    Globals::OpenConnection();
    ASSERT_NE(Globals::s_pConnection, nullptr);
    // Rows left by crashed runs, and a row of another number.
    for (const QByteArray& row : {pidBlob(ownPid()).left(3), pidBlob(deadPid())}) {
        ASSERT_TRUE(Globals::ExecuteSQL(statements::kInstanceRow, {row}));
    }
    ASSERT_TRUE(Globals::s_pConnection->exec("INSERT INTO tb_rawdata (f_id, f_data) VALUES (5, ?)",
                                             {pidBlob(ownPid())}));

    CKorvelApp first;
    QWidget window;
    window.showMinimized();
    first.m_pMainWnd = &window;
    first.SaveInstanceWindow();
    // The window's start writes the row once its first screen is there.
    EXPECT_EQ(instanceRows(prog), 2);
    // Replaces every f_id 0 row with one that holds this process's id, and leaves the f_id 5 row
    // alone.
    first.WriteInstanceRow();
    EXPECT_EQ(instanceRows(prog), 1);
    EXPECT_EQ(apptest::scalar(prog.file("oprecord.mdb"),
                              "SELECT count(*) FROM tb_rawdata WHERE f_id = 0 AND f_data = ?",
                              {pidBlob(ownPid())}),
              1);
    EXPECT_EQ(apptest::scalar(prog.file("oprecord.mdb"), "SELECT count(*) FROM tb_rawdata WHERE f_id = 5"),
              1);

    {
        // Fixes the clock so the log file name is known and can be read back below.
        apptest::FixedClock clock(apptest::localTime(2026, 5, 6, 7, 8, 9));
        CKorvelApp second;
        bool built = false;
        second.SetMainWindowFactory([&]() -> std::unique_ptr<QDialog> {
            built = true;
            return nullptr;
        });
        // The second start ends before any window is built and closes its connection. It takes the
        // first's process id from the row, and its last log line is the connection message.
        EXPECT_FALSE(second.InitInstance());
        EXPECT_EQ(Globals::s_pConnection, nullptr);
        second.ExitInstance();
        EXPECT_FALSE(built);
        EXPECT_EQ(second.m_hPrevWnd, ownPid());
        QStringList log = apptest::logLines(prog, "vlm20260506-070809");
        ASSERT_FALSE(log.isEmpty());
        EXPECT_EQ(log.last(), QStringLiteral("Globals::OpenConnection()!"));
    }
    // The raise brought the minimized window back. No login row was written and the status file is
    // byte for byte the same, so the refused start touched none of the first's records.
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
    EXPECT_EQ(apptest::scalar(prog.file("oprecord.mdb"), "SELECT count(*) FROM tb_op_login"), 0);
    EXPECT_EQ(prog.readBytes("pf_blue/.tm.st"), status);

    // Once the first one's window is gone, a start goes ahead.
    Globals::OpenConnection();
    first.DeleteInstanceRow();
    EXPECT_EQ(instanceRows(prog), 0);
    CKorvelApp third;
    // With no f_id 0 row left, a new start no longer finds a running instance.
    EXPECT_FALSE(third.isRunning());
}

TEST(InstanceGuard, LockFileGuardsTextFileModeToo) {
    apptest::CleanState clean;
    // Without a database there is no row to check, so only the lock file stands between the two
    // starts.
    TempProgram prog; // no template: text-file mode
    const QByteArray status = "<tmid:1001><status:1>\r\n";
    prog.writeBytes("pf_blue/.tm.st", status);

    bool secondRan = false;
    bool firstRaised = false;
    bool lockedWhileRunning = false;
    CKorvelApp first;
    apptest::useStandIn(first, [&](StandInMainWindow& w) {
        first.SaveInstanceWindow();
        w.showMinimized();
        // A separate lock on the same path reports HeldByOther, which shows the first start holds
        // the folder's lock file while it runs.
        process::FileLock probe;
        lockedWhileRunning =
            probe.tryLock(instance::lockFilePath(prog.path())) == process::FileLock::Result::HeldByOther;

        CKorvelApp second;
        second.SetMainWindowFactory([&]() -> std::unique_ptr<QDialog> {
            secondRan = true;
            return nullptr;
        });
        second.InitInstance();
        // The second start's raise request restored the first's minimized window.
        firstRaised = !w.isMinimized();
        second.ExitInstance();
    });
    first.InitInstance();
    EXPECT_EQ(Globals::s_pConnection, nullptr);
    first.ExitInstance();

    EXPECT_TRUE(lockedWhileRunning);
    EXPECT_FALSE(secondRan);
    EXPECT_TRUE(firstRaised);
    EXPECT_EQ(prog.readBytes("pf_blue/.tm.st"), status);
    // After ExitInstance the lock can be taken again, so the first released it.
    process::FileLock after;
    EXPECT_EQ(after.tryLock(instance::lockFilePath(prog.path())), process::FileLock::Result::Locked);
}

// Removes the skin folder, which holds the lock file, to show that a start rebuilds it.
TEST(InstanceGuard, AMissingSkinFolderIsMadeAndGuardsTheFolder) {
    apptest::CleanState clean;
    TempProgram prog;
    ASSERT_TRUE(QDir(prog.file("pf_blue")).removeRecursively());

    CKorvelApp first;
    // isRunning makes the missing folder and takes the lock there.
    EXPECT_FALSE(first.isRunning());
    EXPECT_TRUE(QFileInfo(prog.file("pf_blue")).isDir());
    // The first has no window to raise yet: the second says that the program runs.
    testsupport::ScriptedMessageBoxes boxes;
    CKorvelApp second;
    EXPECT_TRUE(second.isRunning());
    EXPECT_EQ(boxes.calls().size(), 1u);
}

TEST(InstanceGuard, WithoutAnyGuardTheStartSaysSoAndEnds) {
    apptest::CleanState clean;
    TempProgram prog;
    // The skin folder's name is taken by a file: no lock file can be made anywhere in it.
    ASSERT_TRUE(QDir(prog.file("pf_blue")).removeRecursively());
    // With a regular file at the folder's path, the folder can be neither made nor used for the
    // lock.
    prog.writeBytes("pf_blue", "not a folder");
    testsupport::ScriptedMessageBoxes boxes;

    CKorvelApp app;
    bool built = false;
    app.SetMainWindowFactory([&]() -> std::unique_ptr<QDialog> {
        built = true;
        return nullptr;
    });
    // The start shows exactly one box with the expected text, builds no window and leaves the
    // file's content unchanged.
    EXPECT_FALSE(app.InitInstance());
    app.ExitInstance();
    EXPECT_FALSE(built);
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_TRUE(boxes.calls()[0].text.contains(QStringLiteral("运行锁")))
        << boxes.calls()[0].text.toStdString();
    EXPECT_EQ(prog.readBytes("pf_blue"), QByteArray("not a folder"));
}

TEST(InstanceGuard, ACopyOfARunningProgramsFolderStartsAndAFolderHeldWithoutAnswerSaysSo) {
    apptest::CleanState clean;
    testsupport::ScriptedMessageBoxes boxes;
    TempProgram original;
    apptest::writeSQLiteTemplate(original);
    Globals::OpenConnection();
    ASSERT_NE(Globals::s_pConnection, nullptr);
    CKorvelApp running;
    ASSERT_FALSE(running.isRunning());
    QWidget window;
    running.m_pMainWnd = &window;
    running.SaveInstanceWindow();
    running.WriteInstanceRow();
    Globals::CloseConnection();

    // The copy holds the running program's lock file and its database row, both naming a live process.
    TempProgram copy;
    // The copy is taken while the original's lock is held, so the lock file and its live-process
    // row are copied along with the rest.
    copyFolder(original.path(), copy.path());
    ASSERT_TRUE(QFileInfo::exists(instance::lockFilePath(copy.path())));
    Globals::OpenConnection();
    ASSERT_NE(Globals::s_pConnection, nullptr);
    ASSERT_EQ(instanceRows(copy), 1);
    CKorvelApp fromCopy;
    // The copied lock file and row do not make the copy's start report a running instance or show
    // a box.
    EXPECT_FALSE(fromCopy.isRunning());
    EXPECT_TRUE(boxes.calls().empty());

    // A start while the copy's run holds its folder and answers no raise request (it has no window yet):
    // the learner is told, rather than the start ending without a word.
    Globals::ExecuteSQL(statements::kInstanceRowRemoval);
    CKorvelApp second;
    EXPECT_TRUE(second.isRunning());
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_TRUE(boxes.calls()[0].text.contains(QStringLiteral("已在运行")))
        << boxes.calls()[0].text.toStdString();
    running.DeleteInstanceRow();
}

// Files of replacements a killed run never finished are removed by the next start that holds the folder,
// never by a start that another run holds out: that run may be writing them.
TEST(InstanceGuard, AStartThatHoldsTheFolderRemovesWhatKilledRunsLeft) {
    apptest::CleanState clean;
    testsupport::ScriptedMessageBoxes boxes;
    TempProgram prog;
    // Leftovers carry the replacement suffix or are .part files under update/AutoUpdate. Kept
    // names are close misses: a plain .tmp file, a random tag without the marker, and a .part file
    // in another folder.
    const QStringList leftovers = {
        "cfg.ini.velmora-AbC123.tmp",
        "AutoUpdate.Exe.velmora-q1W2e3.tmp",
        "pf_blue/.home.htm.velmora-x1Y2z3.tmp",
        "pf_blue/.analysis.htm.velmora-Zz9Zz9.tmp",
        "pf_blue/.tm.st.velmora-000000.tmp",
        "pf_blue/.course.dat.velmora-aaaaaa.tmp",
        "update/version.txt.velmora-BBBBBB.tmp",
        "update/AutoUpdate/AutoUpdate.exe.part",
        "update/AutoUpdate/AutoUpdate.exe.sig.part",
        "update/AutoUpdate/AutoUpdate.exe.part.velmora-c4D5e6.tmp",
    };
    const QStringList kept = {"cfg.ini",
                              "cfg.ini.backup",
                              "pf_blue/.home.htm",
                              "pf_blue/notes.tmp",
                              "pf_blue/notes.AbC123.tmp",
                              "update/version.txt",
                              "update/AutoUpdate/AutoUpdate.exe",
                              "dat/x.part"};
    for (const QString& name : leftovers + kept)
        prog.writeBytes(name, "x");

    // The return value of InitInstance is ignored; what matters is which files remain afterwards.
    auto start = [](CKorvelApp& app) {
        app.InitInstance();
        app.ExitInstance();
    };
    {
        // The holder takes the folder's lock and keeps it until the end of this block, so
        // heldOut's start is refused and removes nothing.
        CKorvelApp holder;
        ASSERT_FALSE(holder.isRunning());
        CKorvelApp heldOut;
        start(heldOut);
        for (const QString& name : leftovers + kept)
            EXPECT_TRUE(QFileInfo::exists(prog.file(name))) << name.toStdString();
    }
    // The holder is gone, so this start holds the folder and removes the leftovers and only those.
    CKorvelApp next;
    start(next);
    for (const QString& name : leftovers)
        EXPECT_FALSE(QFileInfo::exists(prog.file(name))) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFileInfo::exists(prog.file(name))) << name.toStdString();
}

TEST(InstanceGuard, TheRowRefusedAtStartIsKeptLikeAnyWriteWithoutABox) {
    apptest::CleanState clean;
    TempProgram prog;
    apptest::writeSQLiteTemplate(prog);
    Globals::OpenConnection();
    ASSERT_NE(Globals::s_pConnection, nullptr);
    // Opening once checks that the template database opens, then the connection is closed before
    // the other lock is taken.
    Globals::CloseConnection();
    // Another program holds the database's lock while the program starts.
    testsupport::DatabaseLock other(prog.file("oprecord.mdb"));
    ASSERT_TRUE(other.held());
    testsupport::ScriptedMessageBoxes boxes;

    CKorvelApp app;
    qint64 rowsOnceLetGo = -1;
    apptest::useStandIn(app, [&](StandInMainWindow&) {
        app.SaveInstanceWindow();
        // The write is refused while the other lock is held, so no row is there yet.
        app.WriteInstanceRow();
        EXPECT_EQ(instanceRows(prog), 0);
        other.letGo();
        // Once the lock is let go the kept write lands on its own; this polls until the row
        // appears.
        apptest::waitUntil([&] { return instanceRows(prog) == 1; });
        rowsOnceLetGo = apptest::scalar(prog.file("oprecord.mdb"),
                                        "SELECT count(*) FROM tb_rawdata WHERE f_id = 0 AND f_data = ?",
                                        {pidBlob(ownPid())});
    });
    app.InitInstance();
    app.ExitInstance();
    // The refused write produced no message box, and the row that finally landed holds this
    // process's id.
    EXPECT_TRUE(boxes.calls().empty()) << boxes.calls().front().text.toStdString();
    EXPECT_EQ(rowsOnceLetGo, 1);
}
