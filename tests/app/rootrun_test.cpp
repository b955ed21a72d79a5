// A run uses the program folder only where no other user can change what lies on the way to its files: a run
// as the superuser in a folder another user can change stops at its start, says whose folder it is and
// changes nothing there. A run's own folder that holds what no program makes (pipes) is refused file by file.
#include "app/globals.h"
#include "app/korvelapp.h"
#include "app/records.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "tests/app/appfixture.h"
#include "tests/common/testsupport.h"

#include <QDirIterator>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using apptest::StandInMainWindow;
using testsupport::TempProgram;

namespace {

constexpr uid_t kLearner = 65534; // "nobody", whose own group "nogroup" holds it
const QString kLearnerName = QStringLiteral("nobody");
const QString kSession = QStringLiteral("vlm20260315-091502");

void own(const QString& path, uid_t uid, gid_t gid) {
    ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), uid, gid), 0) << path.toStdString();
}

void ownTree(const QString& root, uid_t uid, gid_t gid) {
    own(root, uid, gid);
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        own(it.next(), uid, gid);
}

void mode(const QString& path, mode_t m) {
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), m), 0) << path.toStdString();
}

// A course with a template, its folders and its settings, in `dir`.
void writeCourse(const TempProgram& prog, const QString& dir) {
    const QString rel = dir.isEmpty() ? QString() : dir + QLatin1Char('/');
    for (const char* folder : {"pf_blue", "dat/tmdb", "dat/common", "dat/video", "update/AutoUpdate"})
        prog.mkdir(rel + QLatin1String(folder));
    apptest::writeSQLiteTemplate(prog, rel + QStringLiteral("dat/tmdb/0001.dat"));
    prog.writeText(rel + QStringLiteral("cfg.ini"), QStringLiteral("[Test]\nNeedLogin=0\n"));
    prog.writeBytes(rel + QStringLiteral("pf_blue/.tm.st"), "<tmid:1001><status:2>\r\n");
}

} // namespace

TEST(RunAsSuperuser, StartsOnlyWhereNoOtherUserCanChangeTheWayToItsFiles) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "a run as the superuser is needed";
    struct Case {
        const char* name;
        // The program folder, below the test's own folder ("" for that folder itself).
        const char* program;
        // Who owns what, and how it may be written; `top` is the test's own folder.
        std::function<void(const QString& top, const QString& program)> arrange;
        // Refused: the folder the start names (below `top`), owned by the learner; nullptr: the run goes on.
        const char* refusedAt;
        bool learnersFolder =
            true; // the folder named is the learner's; otherwise the superuser's, open to all
    };
    const Case cases[] = {
        {"the learner's own folder (the database engine's files, the journal, the status files there)", "",
         [](const QString& top, const QString&) { ownTree(top, kLearner, kLearner); }, ""},
        {"the superuser's folder with the learner's skin folder (its status files, pages and run log)", "",
         [](const QString&, const QString& p) {
             ownTree(p + QStringLiteral("/pf_blue"), kLearner, kLearner);
         },
         "pf_blue"},
        {"the superuser's folder with the learner's course folder (the template and the catalogue)", "",
         [](const QString&, const QString& p) { own(p + QStringLiteral("/dat"), kLearner, kLearner); },
         "dat"},
        {"the superuser's folder with the learner's template folder", "",
         [](const QString&, const QString& p) { own(p + QStringLiteral("/dat/tmdb"), kLearner, kLearner); },
         "dat/tmdb"},
        {"the superuser's folder with the learner's update folder (updater downloads, leftovers)", "",
         [](const QString&, const QString& p) { ownTree(p + QStringLiteral("/update"), kLearner, kLearner); },
         "update"},
        {"the superuser's folder whose skin folder is a link to the learner's folder", "root",
         [](const QString& top, const QString& p) {
             QDir(p + QStringLiteral("/pf_blue")).removeRecursively();
             QDir(top).mkpath(QStringLiteral("learners/pf_blue"));
             ownTree(top + QStringLiteral("/learners"), kLearner, kLearner);
             ASSERT_TRUE(
                 QFile::link(top + QStringLiteral("/learners/pf_blue"), p + QStringLiteral("/pf_blue")));
         },
         "learners"},
        {"the superuser's folder in a folder the learner owns", "root",
         [](const QString& top, const QString&) { own(top, kLearner, kLearner); }, ""},
        {"a folder its group may write, the group holding the learner", "",
         [](const QString& top, const QString&) {
             own(top, 0, kLearner);
             mode(top, 0775);
         },
         "", false},
        {"a skin folder anyone may write, even sticky", "",
         [](const QString&, const QString& p) { mode(p + QStringLiteral("/pf_blue"), 01777); }, "pf_blue",
         false},
        {"a folder on the way anyone may write, not sticky", "root",
         [](const QString& top, const QString&) { mode(top, 0777); }, "", false},
        {"a sticky folder on the way anyone may write, holding the learner's folder", "learner/root",
         [](const QString& top, const QString&) {
             mode(top, 01777);
             own(top + QStringLiteral("/learner"), kLearner, kLearner);
         },
         "learner"},
        {"a sticky folder on the way anyone may write, as the system's temporary folder", "root",
         [](const QString& top, const QString&) { mode(top, 01777); }, nullptr},
        {"a folder its group may write, the group holding the superuser only", "",
         [](const QString& top, const QString&) {
             own(top, 0, 0);
             mode(top, 0775);
         },
         nullptr},
        {"the superuser's own folder", "", [](const QString&, const QString&) {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        apptest::CleanState clean;
        testsupport::ScriptedMessageBoxes boxes;
        apptest::FixedClock clock(apptest::localTime(2026, 3, 15, 9, 15, 2));
        TempProgram prog;
        const QString top = prog.path();
        QDir(prog.file(QStringLiteral("pf_blue"))).removeRecursively();
        const QString programRel = QString::fromUtf8(c.program);
        const QString program = programRel.isEmpty() ? top : prog.file(programRel);
        writeCourse(prog, programRel);
        paths::setProgramDir(program);
        Globals::s_strAppPath = program;
        c.arrange(top, program);
        const QStringList before = testsupport::listing(top);

        bool ran = false;
        int exitCode = -1;
        {
            CKorvelApp app;
            apptest::useStandIn(app, [&](StandInMainWindow&) {
                ran = true;
                apptest::loadOneMasteredQuestion();
                profile::writeString(QStringLiteral("Test"), QStringLiteral("NeedLogin"), QStringLiteral("1"),
                                     program + QStringLiteral("/cfg.ini"));
            });
            app.InitInstance();
            exitCode = app.ExitInstance();
        }

        if (c.refusedAt) {
            EXPECT_FALSE(ran);
            EXPECT_EQ(exitCode, 1);
            EXPECT_EQ(testsupport::listing(top), before);
            EXPECT_EQ(boxes.calls().size(), 1u);
            const QString folder = *c.refusedAt ? prog.file(QString::fromUtf8(c.refusedAt)) : top;
            const QString text = boxes.calls().empty() ? QString() : boxes.calls().front().text;
            EXPECT_TRUE(text.contains(QStringLiteral(" ") + folder + QStringLiteral(" ")) ||
                        text.contains(QStringLiteral(" ") + folder + QStringLiteral("（")))
                << text.toStdString();
            EXPECT_TRUE(text.contains(c.learnersFolder ? kLearnerName : QStringLiteral("root")))
                << text.toStdString();
        } else {
            EXPECT_TRUE(ran);
            EXPECT_EQ(exitCode, 0);
            EXPECT_TRUE(boxes.calls().empty());
            // The run made its database, lock and log there, and kept its statuses.
            EXPECT_NE(testsupport::listing(top), before);
            EXPECT_EQ(apptest::scalar(program + QStringLiteral("/oprecord.mdb"),
                                      "SELECT f_status FROM tb_st_tm WHERE f_id = 1001"),
                      TMSTATUS_MASTERED);
        }
    }
}

// The run's own folder with pipes where its files belong (the kept writes, the settings, the run log): the
// run waits on none of them and tells the learner once.
TEST(RunInOwnFolder, WaitsOnNoPipeInPlaceOfItsFilesAndTellsOnce) {
    apptest::CleanState clean;
    testsupport::ScriptedMessageBoxes boxes;
    apptest::FixedClock clock(apptest::localTime(2026, 3, 15, 9, 15, 2));
    TempProgram prog;
    apptest::writeSQLiteTemplate(prog);
    const QStringList pipes = {prog.file(QStringLiteral("oprecord.mdb.pending")),
                               prog.file(QStringLiteral("cfg.ini")),
                               prog.file("pf_blue/" + kSession + ".txt")};
    for (const QString& at : pipes)
        ASSERT_EQ(::mkfifo(QFile::encodeName(at).constData(), 0600), 0) << at.toStdString();

    bool ran = false;
    {
        CKorvelApp app;
        apptest::useStandIn(app, [&](StandInMainWindow&) {
            ran = true;
            apptest::loadOneMasteredQuestion();
            // The window's close writes the settings.
            profile::writeString(QStringLiteral("Test"), QStringLiteral("NeedLogin"), QStringLiteral("1"),
                                 prog.file(QStringLiteral("cfg.ini")));
        });
        app.InitInstance();
        app.ExitInstance();
    }
    EXPECT_TRUE(ran);
    int told = 0;
    for (const MessageBoxCall& box : boxes.calls())
        told += box.text.contains(QStringLiteral("不会读写它")) ? 1 : 0;
    EXPECT_EQ(told, 1);
}
