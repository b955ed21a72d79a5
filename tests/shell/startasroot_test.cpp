// The program started as root, as the first run on a fresh machine often is: the browser engine comes up
// and the program runs on, instead of ending at once.
#include "tests/common/testsupport.h"
#include "tests/shell/samplecoursefixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The run log files of the program folder's skin folder.
QStringList runLogs(const QString& skin) {
    return QDir(skin).entryList({QStringLiteral("vlm*.txt")}, QDir::Files);
}

TEST(StartAsRoot, ProgramComesUpWithItsPages) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only a run as root shows it";
    // A program folder of its own: the program writes its run log, database and pages there.
    testsupport::TempProgram prog;
    shelltest::copyTree(QStringLiteral(VELMORA_BIN_DIR), prog.path());
    const QString skin = prog.file(QStringLiteral("pf_blue"));
    for (const QString& log : runLogs(skin))
        QFile::remove(skin + QLatin1Char('/') + log);
    ASSERT_TRUE(QFile::exists(prog.file(QStringLiteral("PLIX"))));
    prog.writeText(
        QStringLiteral("screen.json"),
        QStringLiteral("{\"screens\": [{\"name\": \"s\", \"x\": 0, \"y\": 0, \"width\": 1280, "
                       "\"height\": 1024, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}"));

    // Started as a learner starts it: none of the tests' browser flags, a Chinese locale and a screen
    // large enough that no warning box waits for an answer.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
    env.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    env.remove(QStringLiteral("LC_ALL"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("zh_CN.UTF-8"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"),
               QStringLiteral("offscreen:configfile=") + prog.file(QStringLiteral("screen.json")));
    QProcess plix;
    plix.setProcessEnvironment(env);
    plix.setWorkingDirectory(prog.path());
    plix.start(prog.file(QStringLiteral("PLIX")), {});
    ASSERT_TRUE(plix.waitForStarted(10000));

    // The pages are created after the main window's own browser area has brought the engine up.
    auto pagesCreated = [&] {
        for (const QString& log : runLogs(skin))
            if (textfile::fromDisk(prog.readBytes(QStringLiteral("pf_blue/") + log))
                    .contains(QStringLiteral("Globals::m_pErrorDlg();!")))
                return true;
        return false;
    };
    QElapsedTimer clock;
    clock.start();
    while (plix.state() == QProcess::Running && !pagesCreated() && clock.elapsed() < 60000)
        plix.waitForFinished(100);
    const bool ran = plix.state() == QProcess::Running;
    plix.kill();
    plix.waitForFinished(10000);
    const QString errors = QString::fromLocal8Bit(plix.readAllStandardError());
    EXPECT_TRUE(ran) << "the program ended: " << errors.right(600).toStdString();
    EXPECT_TRUE(pagesCreated());
    EXPECT_FALSE(errors.contains(QStringLiteral("without --no-sandbox")));
}

} // namespace
