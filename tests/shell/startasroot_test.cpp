// The program started as root, as the first run on a fresh machine often is: the browser engine comes up
// and the program runs on, instead of ending at once; and the folder's owner starts it afterwards.
#include "tests/common/testsupport.h"
#include "tests/shell/samplecoursefixture.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The run log files of the program folder's skin folder.
QStringList runLogs(const QString& skin) {
    return QDir(skin).entryList({QStringLiteral("vlm*.txt")}, QDir::Files);
}

// A program folder of its own, holding the built program and its course, without what runs of the built
// program wrote there; the program writes its run log, database and pages into it.
void installProgram(const testsupport::TempProgram& prog) {
    shelltest::copyTree(QStringLiteral(VELMORA_BIN_DIR), prog.path());
    QDir program(prog.path());
    for (const QString& name : program.entryList({QStringLiteral("oprecord.mdb*")}, QDir::Files))
        program.remove(name);
    QDir skin(prog.file(QStringLiteral("pf_blue")));
    for (const QString& name :
         skin.entryList({QStringLiteral(".*"), QStringLiteral("vlm*.txt"), QStringLiteral("tm*method.dat")},
                        QDir::Files | QDir::Hidden))
        skin.remove(name);
    prog.writeText(
        QStringLiteral("screen.json"),
        QStringLiteral("{\"screens\": [{\"name\": \"s\", \"x\": 0, \"y\": 0, \"width\": 1280, "
                       "\"height\": 1024, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}"));
}

// How a learner starts it: a Chinese locale and a screen large enough that no warning box waits for an
// answer.
QProcessEnvironment learnerEnvironment(const testsupport::TempProgram& prog) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LC_ALL"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("zh_CN.UTF-8"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"),
               QStringLiteral("offscreen:configfile=") + prog.file(QStringLiteral("screen.json")));
    return env;
}

// How many runs in the folder got as far as making their pages, as their run logs say. Runs started within
// one second share one log (it is named by the second), so the logs' lines are counted, not the logs.
int runsThatMadePages(const testsupport::TempProgram& prog) {
    int runs = 0;
    for (const QString& log : runLogs(prog.file(QStringLiteral("pf_blue"))))
        runs += int(textfile::fromDisk(prog.readBytes(QStringLiteral("pf_blue/") + log))
                        .count(QStringLiteral("Globals::m_pErrorDlg();!")));
    return runs;
}

struct ProgramRun {
    bool ran = false; // still running when its pages were made (or the time was up)
    bool pagesCreated = false;
    QString errors;
};

// Starts `command` (the program, or a command that starts it) in `plix` and waits until the main window has
// created its pages, which happens after its browser area has brought the engine up.
ProgramRun startUntilPagesCreated(QProcess& plix, const testsupport::TempProgram& prog,
                                  const QProcessEnvironment& env, const QString& command,
                                  const QStringList& args) {
    const int pagesBefore = runsThatMadePages(prog);
    plix.setProcessEnvironment(env);
    plix.setWorkingDirectory(prog.path());
    plix.start(command, args);
    ProgramRun run;
    if (!plix.waitForStarted(10000))
        return run;
    auto pagesCreated = [&] { return runsThatMadePages(prog) > pagesBefore; };
    QElapsedTimer clock;
    clock.start();
    while (plix.state() == QProcess::Running && !pagesCreated() && clock.elapsed() < 90000)
        plix.waitForFinished(100);
    run.ran = plix.state() == QProcess::Running;
    run.pagesCreated = pagesCreated();
    if (!run.ran)
        run.errors = QString::fromLocal8Bit(plix.readAllStandardError()).right(600);
    return run;
}

// As above, then kills it.
ProgramRun runUntilPagesCreated(const testsupport::TempProgram& prog, const QProcessEnvironment& env,
                                const QString& command, const QStringList& args) {
    QProcess plix;
    ProgramRun run = startUntilPagesCreated(plix, prog, env, command, args);
    plix.kill();
    plix.waitForFinished(10000);
    run.errors = QString::fromLocal8Bit(plix.readAllStandardError()).right(600);
    return run;
}

TEST(StartAsRoot, ProgramComesUpWithItsPages) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only a run as root shows it";
    testsupport::TempProgram prog;
    installProgram(prog);
    ASSERT_TRUE(QFile::exists(prog.file(QStringLiteral("PLIX"))));

    // None of the tests' browser flags: the program must set up the engine for root by itself.
    QProcessEnvironment env = learnerEnvironment(prog);
    env.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
    env.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    const ProgramRun run = runUntilPagesCreated(prog, env, prog.file(QStringLiteral("PLIX")), {});
    EXPECT_TRUE(run.ran) << "the program ended: " << run.errors.toStdString();
    EXPECT_TRUE(run.pagesCreated);
    EXPECT_FALSE(run.errors.contains(QStringLiteral("without --no-sandbox")));
}

// A learner who starts the program with sudo in their own folder: the start says whose folder it is, on the
// terminal as in its box, and stops without changing anything there (ended while its box is open, it ends
// with an error); the learner's own start then comes up and writes its records and pages there.
TEST(StartAsRoot, RefusesTheLearnersFolderAndTheLearnersOwnStartComesUp) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only a run as root shows it";
    constexpr uid_t kOwner = 4321;
    constexpr gid_t kGroup = 4322;
    testsupport::TempProgram prog;
    installProgram(prog);
    // The learner's folder, and a home and a runtime folder of their own for the browser engine.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("run")));
    for (const QString& root : {prog.path(), home.path()}) {
        ASSERT_EQ(::lchown(QFile::encodeName(root).constData(), kOwner, kGroup), 0);
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            ASSERT_EQ(::lchown(QFile::encodeName(it.next()).constData(), kOwner, kGroup), 0);
    }
    ::chmod(QFile::encodeName(home.filePath(QStringLiteral("run"))).constData(), 0700);
    const QStringList before = testsupport::listing(prog.path());

    const QProcessEnvironment env = learnerEnvironment(prog);
    QProcess asRoot;
    asRoot.setProcessEnvironment(env);
    asRoot.setWorkingDirectory(prog.path());
    asRoot.start(prog.file(QStringLiteral("PLIX")), {});
    ASSERT_TRUE(asRoot.waitForStarted(10000));
    QByteArray said;
    const bool told = testsupport::waitUntil([&] {
        said += asRoot.readAllStandardError();
        return said.contains(QFile::encodeName(prog.path()) + ' ') && said.contains("4321");
    });
    asRoot.terminate();
    if (!asRoot.waitForFinished(60000)) {
        asRoot.kill();
        asRoot.waitForFinished(10000);
    }
    EXPECT_TRUE(told) << said.toStdString();
    EXPECT_EQ(asRoot.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(asRoot.exitCode(), 1);
    EXPECT_EQ(testsupport::listing(prog.path()), before);

    QProcessEnvironment ownEnv = env;
    ownEnv.insert(QStringLiteral("HOME"), home.path());
    ownEnv.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
    const QStringList asOwnerArgs = {QStringLiteral("--reuid=%1").arg(kOwner),
                                     QStringLiteral("--regid=%1").arg(kGroup),
                                     QStringLiteral("--clear-groups"), prog.file(QStringLiteral("PLIX"))};
    QProcess owners;
    const ProgramRun asOwner =
        startUntilPagesCreated(owners, prog, ownEnv, QStringLiteral("setpriv"), asOwnerArgs);
    EXPECT_TRUE(asOwner.ran) << "the owner's start ended: " << asOwner.errors.toStdString();
    EXPECT_TRUE(asOwner.pagesCreated) << asOwner.errors.toStdString();

    // The owner's second start finds the first through its channel: it raises the first and ends, without a
    // box.
    QProcess second;
    second.setProcessEnvironment(ownEnv);
    second.setWorkingDirectory(prog.path());
    second.start(QStringLiteral("setpriv"), asOwnerArgs);
    const bool secondEnded = second.waitForFinished(60000);
    if (!secondEnded) {
        second.kill();
        second.waitForFinished(10000);
    }
    EXPECT_TRUE(secondEnded) << "the second start waits (a box?): "
                             << second.readAllStandardError().right(600).toStdString();
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(owners.state(), QProcess::Running);
    owners.kill();
    owners.waitForFinished(10000);

    // The owner's log, the database, the pages and the lock file: all the learner's.
    EXPECT_EQ(runsThatMadePages(prog), 1);
    EXPECT_TRUE(QFile::exists(prog.file(QStringLiteral("oprecord.mdb"))));
    EXPECT_TRUE(QFile::exists(prog.file(QStringLiteral("pf_blue/.home.htm"))));
    QStringList notTheOwners;
    QDirIterator it(prog.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0 &&
            (st.st_uid != kOwner || st.st_gid != kGroup))
            notTheOwners << path.mid(prog.path().size() + 1);
    }
    EXPECT_TRUE(notTheOwners.isEmpty()) << notTheOwners.join(QLatin1Char(' ')).toStdString();
}

} // namespace
