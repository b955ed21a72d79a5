// Single-instance guard: the database row, the raise channel and the lock file of the program folder.
#include "app/globals.h"
#include "app/instance.h"
#include "app/korvelapp.h"
#include "tests/app/appfixture.h"
#include "tests/common/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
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

qint64 instanceRows(const TempProgram& prog) {
    return apptest::scalar(prog.file("oprecord.mdb"), "SELECT count(*) FROM tb_rawdata WHERE f_id = 0");
}

} // namespace

TEST(InstanceGuard, DecisionTable) {
    const QByteArray own = pidBlob(ownPid());
    struct Case {
        const char* name;
        bool database;
        std::vector<QByteArray> rows; // f_data of the f_id 0 rows
        bool answering;               // an instance answers on the program folder's channel
        bool running;
    };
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
        apptest::CleanState clean;
        TempProgram prog;
        if (c.database) {
            apptest::writeSQLiteTemplate(prog);
            Globals::OpenConnection();
            ASSERT_NE(Globals::s_pConnection, nullptr);
            for (const QByteArray& row : c.rows) {
                ASSERT_TRUE(
                    Globals::ExecuteSQL("INSERT INTO tb_rawdata (f_id, f_data) VALUES (0, ?)", {row}));
            }
        }
        int raised = 0;
        instance::RaiseServer server([&] { ++raised; });
        if (c.answering) {
            ASSERT_TRUE(server.listen(instance::serverName(prog.path())));
        }

        CKorvelApp app;
        EXPECT_EQ(app.isRunning(), c.running);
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
        ASSERT_TRUE(Globals::ExecuteSQL("INSERT INTO tb_rawdata (f_id, f_data) VALUES (0, ?)", {row}));
    }
    ASSERT_TRUE(
        Globals::ExecuteSQL("INSERT INTO tb_rawdata (f_id, f_data) VALUES (5, ?)", {pidBlob(ownPid())}));

    CKorvelApp first;
    QWidget window;
    window.showMinimized();
    first.m_pMainWnd = &window;
    first.SaveInstanceWindow();
    EXPECT_EQ(instanceRows(prog), 1);
    EXPECT_EQ(apptest::scalar(prog.file("oprecord.mdb"),
                              "SELECT count(*) FROM tb_rawdata WHERE f_id = 0 AND f_data = ?",
                              {pidBlob(ownPid())}),
              1);
    EXPECT_EQ(apptest::scalar(prog.file("oprecord.mdb"), "SELECT count(*) FROM tb_rawdata WHERE f_id = 5"),
              1);

    {
        apptest::FixedClock clock(apptest::localTime(2026, 5, 6, 7, 8, 9));
        CKorvelApp second;
        bool built = false;
        second.SetMainWindowFactory([&]() -> std::unique_ptr<QDialog> {
            built = true;
            return nullptr;
        });
        EXPECT_FALSE(second.InitInstance());
        EXPECT_EQ(Globals::s_pConnection, nullptr);
        second.ExitInstance();
        EXPECT_FALSE(built);
        EXPECT_EQ(second.m_hPrevWnd, ownPid());
        QStringList log = apptest::logLines(prog, "vlm20260506-070809");
        ASSERT_FALSE(log.isEmpty());
        EXPECT_EQ(log.last(), QStringLiteral("Globals::OpenConnection()!"));
    }
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
    EXPECT_EQ(apptest::scalar(prog.file("oprecord.mdb"), "SELECT count(*) FROM tb_op_login"), 0);
    EXPECT_EQ(prog.readBytes("pf_blue/.tm.st"), status);

    // Once the first one's window is gone, a start goes ahead.
    Globals::OpenConnection();
    first.DeleteInstanceRow();
    EXPECT_EQ(instanceRows(prog), 0);
    CKorvelApp third;
    EXPECT_FALSE(third.isRunning());
}

TEST(InstanceGuard, LockFileGuardsTextFileModeToo) {
    apptest::CleanState clean;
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
        QLockFile probe(instance::lockFilePath(prog.path()));
        lockedWhileRunning = !probe.tryLock(0);

        CKorvelApp second;
        second.SetMainWindowFactory([&]() -> std::unique_ptr<QDialog> {
            secondRan = true;
            return nullptr;
        });
        second.InitInstance();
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
    QLockFile after(instance::lockFilePath(prog.path()));
    EXPECT_TRUE(after.tryLock(0));
}

TEST(InstanceGuard, AMissingSkinFolderIsMadeAndGuardsTheFolder) {
    apptest::CleanState clean;
    TempProgram prog;
    ASSERT_TRUE(QDir(prog.file("pf_blue")).removeRecursively());

    CKorvelApp first;
    EXPECT_FALSE(first.isRunning());
    EXPECT_TRUE(QFileInfo(prog.file("pf_blue")).isDir());
    CKorvelApp second;
    EXPECT_TRUE(second.isRunning());
}

TEST(InstanceGuard, WithoutAnyGuardTheStartSaysSoAndEnds) {
    apptest::CleanState clean;
    TempProgram prog;
    // The skin folder's name is taken by a file: no lock file can be made anywhere in it.
    ASSERT_TRUE(QDir(prog.file("pf_blue")).removeRecursively());
    prog.writeBytes("pf_blue", "not a folder");
    testsupport::ScriptedMessageBoxes boxes;

    CKorvelApp app;
    bool built = false;
    app.SetMainWindowFactory([&]() -> std::unique_ptr<QDialog> {
        built = true;
        return nullptr;
    });
    EXPECT_FALSE(app.InitInstance());
    app.ExitInstance();
    EXPECT_FALSE(built);
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_TRUE(boxes.calls()[0].text.contains(QStringLiteral("运行锁")))
        << boxes.calls()[0].text.toStdString();
    EXPECT_EQ(prog.readBytes("pf_blue"), QByteArray("not a folder"));
}

TEST(InstanceGuard, TheRowRefusedAtStartIsKeptLikeAnyWriteWithoutABox) {
    apptest::CleanState clean;
    TempProgram prog;
    apptest::writeSQLiteTemplate(prog);
    Globals::OpenConnection();
    ASSERT_NE(Globals::s_pConnection, nullptr);
    Globals::CloseConnection();
    // Another program holds the database's lock while the program starts.
    testsupport::DatabaseLock other(prog.file("oprecord.mdb"));
    ASSERT_TRUE(other.held());
    testsupport::ScriptedMessageBoxes boxes;

    CKorvelApp app;
    qint64 rowsOnceLetGo = -1;
    apptest::useStandIn(app, [&](StandInMainWindow&) {
        app.SaveInstanceWindow();
        EXPECT_EQ(instanceRows(prog), 0);
        other.letGo();
        apptest::waitUntil([&] { return instanceRows(prog) == 1; });
        rowsOnceLetGo = apptest::scalar(prog.file("oprecord.mdb"),
                                        "SELECT count(*) FROM tb_rawdata WHERE f_id = 0 AND f_data = ?",
                                        {pidBlob(ownPid())});
    });
    app.InitInstance();
    app.ExitInstance();
    EXPECT_TRUE(boxes.calls().empty()) << boxes.calls().front().text.toStdString();
    EXPECT_EQ(rowsOnceLetGo, 1);
}
