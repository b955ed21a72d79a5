// The whole program's terminal output: a normal start and close print nothing a user has no action for;
// the toolkit's reports go to the run log, and a user's own logging rules still show what they ask for.
#include "platform/textfile.h"
#include "tests/app/appfixture.h"
#include "tests/common/testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace terminaltest {

using testsupport::TempProgram;

// The program and its sample course in a folder of the test's own, on a screen large enough for its window.
void installCopy(const TempProgram& prog) {
    QProcess copy;
    copy.start(QStringLiteral("cp"),
               {QStringLiteral("-a"), QStringLiteral(VELMORA_BIN_DIR "/."), prog.path()});
    ASSERT_TRUE(copy.waitForFinished(60000));
    ASSERT_EQ(copy.exitCode(), 0) << copy.readAllStandardError().toStdString();
    QDir skin(prog.file(QStringLiteral("pf_blue")));
    for (const QString& name : skin.entryList({QStringLiteral("vlm*.txt")}, QDir::Files))
        skin.remove(name);
    apptest::writeOffscreenScreen(prog);
}

struct ProgramRun {
    QString terminal; // standard output and error together
    QString log;
};

// Starts the program as a learner does, waits until its pages are made and it waits for the learner, and
// closes it as the desktop does (the same close as the window's). `extra` is added to its environment,
// in which the runtime folder has loose permissions: the toolkit warns of that at every start.
ProgramRun startAndClose(const QProcessEnvironment& extra = {}) {
    TempProgram prog;
    installCopy(prog);
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                              QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                              QFileDevice::ExeOther);
    QProcessEnvironment env = apptest::programEnvironment(prog);
    for (const char* name : {"QT_LOGGING_RULES", "QT_LOGGING_CONF", "QT_MESSAGE_PATTERN", "SESSION_MANAGER"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(extra);

    QProcess plix;
    plix.setProcessEnvironment(env);
    plix.setWorkingDirectory(prog.path());
    plix.setProcessChannelMode(QProcess::MergedChannels);
    plix.start(prog.file(QStringLiteral("PLIX")), {});
    EXPECT_TRUE(plix.waitForStarted(10000));
    QElapsedTimer clock;
    clock.start();
    const auto waiting = [&] {
        return apptest::runLog(prog).contains(QStringLiteral("Globals::m_pErrorDlg();!"));
    };
    while (plix.state() == QProcess::Running && !waiting() && clock.elapsed() < 120000)
        plix.waitForFinished(50);
    EXPECT_EQ(plix.state(), QProcess::Running);
    ::kill(pid_t(plix.processId()), SIGTERM);
    EXPECT_TRUE(plix.waitForFinished(30000));
    EXPECT_EQ(plix.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(plix.exitCode(), 0);
    return {QString::fromLocal8Bit(plix.readAll()), apptest::runLog(prog)};
}

const QString kRuntimeWarning = QStringLiteral("wrong permissions on runtime directory");

TEST(TerminalOutput, AStartAndCloseSayNothingAndTheToolkitsReportsGoToTheRunLog) {
    const ProgramRun run = startAndClose();
    EXPECT_EQ(run.terminal.trimmed(), QString()) << run.terminal.toStdString();
    EXPECT_TRUE(run.log.contains(kRuntimeWarning)) << run.log.toStdString();
    // The engine's account of its set-up is off unless asked for.
    EXPECT_FALSE(run.log.contains(QStringLiteral("GL Type"))) << run.log.toStdString();
}

TEST(TerminalOutput, AUsersOwnLoggingRulesStillShowWhatTheyAskFor) {
    QProcessEnvironment rules;
    rules.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.webenginecontext.info=true"));
    const ProgramRun run = startAndClose(rules);
    EXPECT_TRUE(run.terminal.contains(QStringLiteral("GL Type"))) << run.terminal.toStdString();
    EXPECT_TRUE(run.terminal.contains(kRuntimeWarning)) << run.terminal.toStdString();
}

} // namespace terminaltest
