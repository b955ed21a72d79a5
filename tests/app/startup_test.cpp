// Start-up and shut-down of the application object, as seen in the run log, the database and the globals.
#include "app/globals.h"
#include "app/korvelapp.h"
#include "app/records.h"
#include "platform/backgroundjob.h"
#include "tests/app/appfixture.h"
#include "tests/common/testsupport.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using apptest::StandInMainWindow;
using testsupport::TempProgram;

TEST(Startup, StepsRunInOrderAndTheirLinesReachTheProgramFoldersLog) {
    apptest::CleanState clean;
    TempProgram prog;
    apptest::writeSQLiteTemplate(prog);
    // The fixed clock gives the session id: 2026-03-15 09:15:02 is expected as vlm20260315-091502,
    // which also names the log file under pf_blue.
    apptest::FixedClock clock(apptest::localTime(2026, 3, 15, 9, 15, 2));
    // As at a real start, only the executable's folder is known; the program folder comes in step 8.
    Globals::s_strAppPath.clear();

    // These are captured inside the callback, so they show the globals when the main window is
    // made, before the exit clears them.
    bool databaseOpen = false;
    QString folderSeen;
    {
        CKorvelApp app;
        // The callback runs during InitInstance, and its log line is expected last, after the
        // splash-screen step.
        apptest::useStandIn(app, [&](StandInMainWindow&) {
            databaseOpen = Globals::s_pConnection != nullptr;
            folderSeen = Globals::s_strAppPath;
            // Writing through the global log here shows that the log is already open and writes to
            // the same session file.
            Globals::WriteLog(QStringLiteral("main window"));
        });
        // A full start is still expected to return false, and the exit is then run directly below.
        EXPECT_FALSE(app.InitInstance());
        EXPECT_EQ(app.m_strSessionID, QStringLiteral("vlm20260315-091502"));
        EXPECT_EQ(app.m_strUserID, QStringLiteral("default"));
        // The checks below read only captured values and files on disk, so they run after the
        // application object is gone.
        app.ExitInstance();
    }

    EXPECT_TRUE(databaseOpen);
    EXPECT_EQ(folderSeen, prog.path());
    // Every table of the template is expected to remain in oprecord.mdb after the start and the
    // exit.
    EXPECT_EQ(apptest::tablesOf(prog.file("oprecord.mdb")), apptest::allTables());
    EXPECT_EQ(apptest::logLines(prog, "vlm20260315-091502"),
              (QStringList{"CKorvelApp::CKorvelApp exited ok!", "InitCommonControlsEx(&InitCtrls)!",
                           "CWinApp::InitInstance()!", "AfxOleInit();!", "AfxEnableControlContainer()!",
                           "SetRegistryKey(_T(vlm));", "GetModuleFileName(NULL,szExePath,MAX_PATH);",
                           "Globals::OpenConnection()!", "isRunning()!",
                           "CSplashWnd::EnableSplashScreen(TRUE)!", "main window"}));
    // The file's bytes show each log line ending in CRLF.
    EXPECT_TRUE(
        prog.readBytes("pf_blue/vlm20260315-091502.txt").startsWith("CKorvelApp::CKorvelApp exited ok!\r\n"));
    // An empty program path in front of pf_blue would name this root path, and the log must not be
    // written there.
    EXPECT_FALSE(QFileInfo::exists("/pf_blue/vlm20260315-091502.txt"));
}

TEST(Startup, NoVideoFlagFollowsTheVideoFolder) {
    struct Case {
        const char* made; // what exists under the name, or nothing
        // When true, a plain file is made under the name instead of a folder.
        bool asFile;
        // This is the value Globals::s_bNoVideo is expected to hold after InitInstance.
        bool noVideo;
    };
    // The flag clears only for an existing folder named dat/video, matched regardless of case; no
    // entry, a longer name or a file of that name leave it set.
    const Case cases[] = {
        {nullptr, false, true},      {"dat/video", false, false}, {"DAT/Video", false, false},
        {"dat/videos", false, true}, {"dat/video", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.made ? c.made : "(none)");
        // Each case starts from cleaned globals and a fresh folder, so one case's flag cannot
        // carry into the next.
        apptest::CleanState clean;
        TempProgram prog;
        if (c.made && c.asFile)
            prog.writeBytes(c.made, "not a folder");
        else if (c.made)
            prog.mkdir(c.made);
        CKorvelApp app;
        app.InitInstance();
        EXPECT_EQ(Globals::s_bNoVideo, c.noVideo);
        app.ExitInstance();
    }
}

namespace {

// What the loaded question's deleter found when the application object called it.
struct AtDeletion {
    // The test requires exactly one call.
    int calls = 0;
    QByteArray tmStatusFile;
    // Left at -1 if the count query returns no row.
    qint64 loginRows = -1;
};
AtDeletion g_atDeletion;
// The test uses only its address, cast into Globals::s_pCurTM.
int g_question; // stands in for the loaded question object

// Records what was on disk and in the database when it ran, which shows whether the saving came
// before the deletion, and then clears s_pCurTM, which the test later expects to be null.
void deleteQuestion() {
    ++g_atDeletion.calls;
    g_atDeletion.tmStatusFile = apptest::readFile(Globals::SkinPath(".tm.st"));
    Db::Query q(Globals::s_pConnection, "SELECT count(*) FROM tb_op_login");
    if (q.next())
        g_atDeletion.loginRows = q.getInt64(0);
    Globals::s_pCurTM = nullptr;
}

} // namespace

// The records are all written before anything is freed.
TEST(Startup, ExitSavesStatusLogsTheRunThenDeletesTheQuestionFreesAndCloses) {
    // Runs the exit once with text-file records and once with the SQLite template present.
    for (bool database : {false, true}) {
        SCOPED_TRACE(database ? "database" : "text files");
        apptest::CleanState clean;
        TempProgram prog;
        if (database)
            apptest::writeSQLiteTemplate(prog);
        // Times past 2038 as well.
        apptest::FixedClock clock(apptest::localTime(2039, 1, 2, 3, 4, 5));
        // This is reset for each case because the deleter writes into the global.
        g_atDeletion = AtDeletion();

        CKorvelApp app;
        apptest::useStandIn(app, [&](StandInMainWindow&) {
            // What the catalogue loader and the question factory leave behind.
            auto km = std::make_unique<CKM>();
            km->m_nID = 7;
            Globals::s_pCurKM = km.get();
            Globals::s_arrKM.push_back(std::move(km));
            auto tm = std::make_unique<CTM>();
            tm->m_nID = 1001;
            // This matches the catalogue's m_nID of 7, the value later expected in f_kmid.
            tm->m_nKMID = 7;
            // Mastered is expected to appear as <status:2> in the status file and as f_jifen 1 in
            // the login row.
            tm->m_nStatus = TMSTATUS_MASTERED;
            Globals::s_arrTM.push_back(std::move(tm));
            Globals::s_pCurTM = reinterpret_cast<CFrameMgr*>(&g_question);
            Globals::s_pfnDeleteCurTM = &deleteQuestion;
            // Moving the clock during the start makes the end differ from the start (03:04:05 to
            // 04:05:06), which f_start and f_end must show.
            clock.set(apptest::localTime(2039, 1, 2, 4, 5, 6));
        });
        app.InitInstance();
        EXPECT_EQ(app.ExitInstance(), 0);

        EXPECT_EQ(g_atDeletion.calls, 1);
        if (database) {
            // One login row already present at deletion shows that the run was recorded before the
            // question was deleted.
            EXPECT_EQ(g_atDeletion.loginRows, 1);
        } else {
            EXPECT_TRUE(g_atDeletion.tmStatusFile.contains("<tmid:1001><status:2>"));
        }
        EXPECT_EQ(Globals::s_pCurTM, nullptr);
        EXPECT_EQ(Globals::s_pCurKM, nullptr);
        EXPECT_TRUE(Globals::s_arrTM.empty());
        EXPECT_TRUE(Globals::s_arrKM.empty());
        EXPECT_EQ(Globals::s_pConnection, nullptr);
        if (database) {
            Db db;
            // Opening the file with a new Db shows that the row reached the file and was not only
            // held by the closed connection.
            ASSERT_TRUE(db.open(prog.file("oprecord.mdb")));
            Db::Query q(&db, "SELECT * FROM tb_op_login");
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.getText("f_sessionid"), QStringLiteral("vlm20390102-030405"));
            EXPECT_EQ(q.getInt("f_kmid"), 7);
            EXPECT_EQ(q.getText("f_userid"), QStringLiteral("default"));
            EXPECT_EQ(q.getText("f_start"), QStringLiteral("2039-01-02 03:04:05"));
            EXPECT_EQ(q.getText("f_end"), QStringLiteral("2039-01-02 04:05:06"));
            EXPECT_EQ(q.getInt("f_jifen"), 1);
            // Exactly one login row is expected.
            EXPECT_FALSE(q.next());
        }
    }
}

// The start removes only what the program itself leaves behind, by its whole name; the learner's own files
// of any shape beside the records stay.
TEST(Startup, TheStartRemovesOnlyTheProgramsOwnLeftovers) {
    apptest::CleanState clean;
    TempProgram prog;
    // Each leftover carries .velmora- plus six characters and .tmp, or is a .part under
    // update/AutoUpdate.
    const QStringList leftovers = {
        "pf_blue/.tm.st.velmora-AbC123.tmp",     "pf_blue/.video.st.velmora-x1Y2z3.tmp",
        "pf_blue/.test.st.velmora-000000.tmp",   "oprecord.mdb.pending.velmora-aB3dE6.tmp",
        "update/AutoUpdate/AutoUpdate.exe.part", "update/AutoUpdate/AutoUpdate.exe.sig.part"};
    // These are near misses: the same base names without that suffix, the suffix without .tmp, a
    // prefix before .tm.st, or a .part in another place.
    const QStringList kept = {"pf_blue/.tm.st.backup",
                              "pf_blue/.test.st.mycopy",
                              "pf_blue/.video.st.v2copy",
                              "pf_blue/.tm.st.AbC123",
                              "pf_blue/.tm.st",
                              "pf_blue/.tm.st.bak",
                              "pf_blue/notes.tm.st.velmora-AbC123",
                              "pf_blue/.course.dat",
                              "oprecord.mdb.pending.backup",
                              "oprecord.mdb.pending.aB3dE6",
                              "update/AutoUpdate/mine.part",
                              "update/notes.part"};
    // Every file gets the same content, so only its name decides whether it is removed.
    for (const QString& name : leftovers + kept)
        prog.writeBytes(name, "x");

    CKorvelApp app;
    app.InitInstance();
    app.ExitInstance();
    for (const QString& name : leftovers)
        EXPECT_FALSE(QFileInfo::exists(prog.file(name))) << name.toStdString();
    // Kept files must survive the exit as well as the start.
    for (const QString& name : kept)
        EXPECT_TRUE(QFileInfo::exists(prog.file(name))) << name.toStdString();
}

// Work on another thread (a report being built, the update check) uses the course and the records: the exit
// stops it and waits for it before it writes or frees any of them.
TEST(Startup, ExitStopsRunningBackgroundWorkFirst) {
    apptest::CleanState clean;
    TempProgram prog;
    CKorvelApp app;
    apptest::useStandIn(app, [](StandInMainWindow&) { apptest::loadOneMasteredQuestion(); });
    app.InitInstance();
    // The job checks this path from its own thread.
    const QString statuses = prog.file("pf_blue/.tm.st");
    QObject owner;
    std::atomic<bool> returned{false};
    std::atomic<bool> savedBeforeItEnded{false};
    // The job blocks in control.wait for up to a minute, then records whether the status file
    // already existed when it ended.
    BackgroundJob job(&owner, [&](const BackgroundJob::Control& control) {
        control.wait(60000);
        savedBeforeItEnded = QFileInfo::exists(statuses);
        returned = true;
    });
    // The exit must stop and wait for the job before saving: returned true together with
    // savedBeforeItEnded false shows that order.
    app.ExitInstance();
    EXPECT_TRUE(returned) << "the work still ran after the exit";
    EXPECT_TRUE(job.finished());
    EXPECT_FALSE(savedBeforeItEnded) << "the records were saved while the work still ran";
    // The status written after the job ended still holds the mastered question.
    EXPECT_TRUE(prog.readBytes("pf_blue/.tm.st").contains("<tmid:1001><status:2>"));
}
