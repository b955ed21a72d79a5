// The update check against a local HTTP server: version files, host fail-over, the busy flag, the signed
// updater's installation and start, and where its message boxes appear.
#include "app/db.h"
#include "app/statements.h"
#include "platform/http.h"
#include "platform/module.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/signature.h"
#include "shell/updatecheck.h"
#include "tests/shell/shellfixture.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <memory>
#include <openssl/evp.h>

namespace {

using namespace shelltest;

// A small HTTP/1.1 server on 127.0.0.1: one answer per path (404 for others), every request kept.
class TestServer : public QObject {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        bool truncated = false;   // the length announced is longer than the body sent before closing
        bool held = false;        // nothing is sent until release()
        QByteArray location = {}; // sent as the Location field (a redirect's target)
    };

    TestServer() {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                s->setParent(this);
                connect(s, &QTcpSocket::readyRead, this, [this, s] { onRead(s); });
            }
        });
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }

    void set(const QString& path, const Answer& a) { m_answers[path] = a; }
    void set(const QString& path, const QByteArray& body) { m_answers[path] = Answer{200, body}; }
    // Sends the answers of the held requests.
    void release() {
        for (const auto& [socket, path] : std::as_const(m_held))
            if (socket) {
                Answer a = m_answers.value(path);
                a.held = false;
                reply(socket, a);
            }
        m_held.clear();
    }

    QStringList paths;       // the paths asked for, in order
    QList<QByteArray> heads; // their request heads

private:
    void onRead(QTcpSocket* s) {
        QByteArray& buf = m_buffers[s];
        buf += s->readAll();
        const qsizetype end = buf.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = buf.left(end);
        buf.clear();
        const QString path = QString::fromLatin1(head.split(' ').value(1));
        paths << path;
        heads << head + "\r\n";
        const auto it = m_answers.constFind(path);
        const Answer a = it != m_answers.constEnd() ? *it : Answer{404, "not found"};
        if (a.held)
            m_held.append({QPointer<QTcpSocket>(s), path});
        else
            reply(s, a);
    }
    static void reply(QTcpSocket* s, const Answer& a) {
        const qsizetype length = a.body.size() + (a.truncated ? 100 : 0);
        const QByteArray location = a.location.isEmpty() ? QByteArray() : "Location: " + a.location + "\r\n";
        s->write(QStringLiteral("HTTP/1.1 %1 X\r\nContent-Length: %2\r\nConnection: close\r\n")
                     .arg(a.status)
                     .arg(length)
                     .toLatin1() +
                 location + "\r\n" + a.body);
        s->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QString, Answer> m_answers;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<std::pair<QPointer<QTcpSocket>, QString>> m_held;
};

// An Ed25519 key pair for signing test updaters.
class SigningKey {
public:
    SigningKey() : m_key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), &EVP_PKEY_free) {}
    QString publicText() const {
        QByteArray raw(32, '\0');
        size_t n = 32;
        EVP_PKEY_get_raw_public_key(m_key.get(), reinterpret_cast<unsigned char*>(raw.data()), &n);
        return QString::fromLatin1(raw.toBase64());
    }
    QByteArray sign(const QByteArray& data) const {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        QByteArray sig(64, '\0');
        size_t n = 64;
        EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, m_key.get());
        EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(sig.data()), &n,
                       reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()));
        return sig;
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> m_key;
};

const QString kNewest = QStringLiteral("您当前版本是最新版本，不需要升级!");
const QString kMustQuit = QStringLiteral("程序升级时需退出，请升级完成后再启动！");
const QString kNotice = QStringLiteral("目前有更新的版本可以下载。\r\n您可以点击“我要升级”进行更新！");
const QString kNoUpdater = QStringLiteral("升级程序不存在或未通过校验，不能升级，请与技术支持联系!");
const QString kStartFailed = QStringLiteral("升级程序启动失败，请与技术支持联系!");
QString errorText(int code) {
    return QStringLiteral("获取版本信息失败，错误码（%1），请与技术支持联系!").arg(code);
}

const QString kUpdaterVersion = QStringLiteral("/update/AutoUpdate/version.txt");
const QString kUpdaterPath = QStringLiteral("/update/AutoUpdate/AutoUpdate.exe");
const QString kUpdaterSig = QStringLiteral("/update/AutoUpdate/AutoUpdate.exe.sig");
const QString kProgramVersion = QStringLiteral("/update/PLIX/version.txt");

// A port nothing listens on.
QString closedHost() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 port = s.serverPort();
    s.close();
    return QStringLiteral("127.0.0.1:%1").arg(port);
}

class UpdateCheckTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Every box is recorded with the thread it was shown on.
        setMessageBoxHandler([this](const MessageBoxCall& call) {
            shown << call.text;
            onUiThread = onUiThread && QThread::currentThread() == qApp->thread();
            return IDOK;
        });
        process::setLauncher([this](const QString& program, const QString& dir) {
            launched << program + QLatin1Char('|') + dir;
            return launchResult;
        });
        openRecords();
    }
    void TearDown() override {
        dlg.reset();
        EXPECT_TRUE(onUiThread) << "a message box was shown off the user-interface thread";
        process::setLauncher({});
        MainWindowTest::TearDown();
    }

    void writeHosts(const QStringList& hosts, const QString& key = QString()) {
        QFile::remove(prog.file(QStringLiteral("cfg.ini")));
        const QString cfg = prog.file(QStringLiteral("cfg.ini"));
        for (int i = 0; i < hosts.size(); ++i)
            profile::writeString(QStringLiteral("Update"), QStringLiteral("Host%1").arg(i + 1), hosts[i],
                                 cfg);
        profile::writeString(QStringLiteral("Update"), QStringLiteral("PublicKey"), key, cfg);
    }

    // A main window without its start-up sequence (so no start-up check).
    CKorvelDlg& window() {
        dlg = std::make_unique<CKorvelDlg>();
        return *dlg;
    }

    // Clicks the update button and waits until the check has ended and its messages are handled.
    void runCheck(CKorvelDlg& w) {
        w.OnButtonUpdate();
        finish(w);
    }
    void finish(CKorvelDlg& w) {
        ASSERT_TRUE(pagetest::waitUntil([&] { return !w.updating(); }, 60000));
        QCoreApplication::sendPostedEvents();
    }

    qint64 localVersionRows(qint64* version = nullptr) const {
        Db::Query q(
            Globals::s_pConnection,
            QStringLiteral("SELECT count(*), max(f_version) FROM tb_localversion WHERE f_filename = ?"),
            {QStringLiteral("autoupdate.exe")});
        if (!q.next())
            return -1;
        if (version)
            *version = q.getInt64(1);
        return q.getInt64(0);
    }

    QStringList shown;
    bool onUiThread = true;
    QStringList launched;
    bool launchResult = true;
};

TEST_F(UpdateCheckTest, VersionFilesAndHostSettingsAreReadStrictly) {
    const struct {
        const char* bytes;
        long version; // -1: not a version
    } files[] = {
        {"20120303", 20120303}, {"20120303\n", -1}, {"20120303\r\n", -1}, {"2012030\n", -1}, {"", -1},
        {"abcdefgh", -1},       {"2012030x", -1},   {"201203031", -1},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.bytes);
        const auto v = updatecheck::parseVersion(QByteArray(f.bytes));
        EXPECT_EQ(v.value_or(-1), f.version);
    }
    const struct {
        const char* setting;
        const char* url;
    } hosts[] = {
        {"update.example.com", "http://update.example.com:8989"},
        {"10.0.0.7:80", "http://10.0.0.7:80"},
        {" h1 ", "http://h1:8989"},
        {"", ""},
        {"h:0", ""},
        {"h:70000", ""},
        {"h/evil?x=", ""},
        {"http://h", ""},
        {"user@h", ""},
    };
    for (const auto& h : hosts)
        EXPECT_EQ(updatecheck::hostUrl(QString::fromLatin1(h.setting)), QString::fromLatin1(h.url))
            << h.setting;
}

TEST_F(UpdateCheckTest, ButtonReportsByTheVersionFiles) {
    TestServer server;
    struct Case {
        const char* name;
        TestServer::Answer updater; // the updater's version file (never newer: nothing to install)
        TestServer::Answer program; // the program's version file
        QStringList boxes;
    };
    const TestServer::Answer same{200, "20120302"};
    const Case cases[] = {
        {"newer", same, {200, "20120303"}, {kNoUpdater}},
        {"equal", same, same, {kNewest}},
        {"older", same, {200, "20111231"}, {kNewest}},
        {"newer with a line feed", same, {200, "20120303\n"}, {errorText(4)}},
        {"7 digits and a line feed", same, {200, "2012030\n"}, {errorText(4)}},
        {"empty", same, {200, ""}, {errorText(4)}},
        {"garbage", same, {200, "<html>x"}, {errorText(4)}},
        {"error status", same, {404, "20120303"}, {errorText(4)}},
        {"server error", same, {500, "20120303"}, {errorText(4)}},
        // A host that answers, whatever it answers, is no host that is down: its file cannot be read.
        {"updater version missing", {404, "x"}, same, {errorText(2)}},
        {"updater version moved", {302, "", false, false, "http://127.0.0.1:1/v.txt"}, same, {errorText(2)}},
        {"updater version not a version", {200, "2012"}, same, {errorText(2)}},
        {"updater version empty", {200, ""}, same, {errorText(2)}},
        {"updater version too long", {200, QByteArray(5000, '2')}, same, {errorText(2)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeHosts({server.host()});
        server.set(kUpdaterVersion, c.updater);
        server.set(kProgramVersion, c.program);
        shown.clear();
        runCheck(window());
        EXPECT_EQ(shown, c.boxes);
        // Without an updater in the program folder nothing is started, and the program runs on.
        EXPECT_TRUE(launched.isEmpty());
    }
    // Every request asks for a fresh copy, as the updater of the server expects.
    ASSERT_FALSE(server.heads.isEmpty());
    const QByteArray head = server.heads.first();
    EXPECT_TRUE(head.contains("User-Agent: Agent-AutoUpdate\r\n")) << head.constData();
    EXPECT_TRUE(head.contains("Accept: */*\r\n"));
    EXPECT_TRUE(head.contains("Pragma: no-cache\r\n"));
    EXPECT_TRUE(head.contains("Cache-Control: no-cache\r\n"));
    // The local copies use the one spelling of the update folder.
    EXPECT_TRUE(QFile::exists(prog.file(QStringLiteral("update/AUver.txt"))));
    EXPECT_TRUE(QFile::exists(prog.file(QStringLiteral("update/version.txt"))));
}

TEST_F(UpdateCheckTest, HostsAreTriedInTurn) {
    TestServer server;
    server.set(kUpdaterVersion, "20120302");
    server.set(kProgramVersion, "20120303");
    const QString down = closedHost();

    // The button's check: a host that refuses and one that is no host name are passed over.
    writeHosts({down, QStringLiteral("not a host"), server.host()});
    runCheck(window());
    EXPECT_EQ(shown, QStringList({kNoUpdater}));
    EXPECT_EQ(server.paths, QStringList({kUpdaterVersion, kProgramVersion}));

    // A host that answers without the file ends the search: the next host is not asked.
    TestServer empty;
    shown.clear();
    server.paths.clear();
    writeHosts({down, empty.host(), server.host()});
    runCheck(window());
    EXPECT_EQ(shown, QStringList({errorText(2)}));
    EXPECT_EQ(empty.paths, QStringList({kUpdaterVersion}));
    EXPECT_TRUE(server.paths.isEmpty());

    // The start-up check uses the first two hosts only.
    struct Case {
        QStringList hosts;
        QStringList boxes;
    };
    const Case cases[] = {
        {{down, server.host(), down}, {kNotice}},
        {{down, down, server.host()}, {}},
        {{server.host()}, {kNotice}},
    };
    for (const Case& c : cases) {
        writeHosts(c.hosts);
        shown.clear();
        server.paths.clear();
        CKorvelDlg& w = start();
        finish(w);
        EXPECT_EQ(shown, c.boxes) << c.hosts.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(server.paths, c.boxes.isEmpty() ? QStringList() : QStringList({kProgramVersion}));
    }

    // Without any usable host there is no session: no start-up check, and the button says so.
    writeHosts({QStringLiteral("a b")});
    shown.clear();
    server.paths.clear();
    CKorvelDlg& w = start();
    EXPECT_FALSE(w.updating());
    w.OnButtonUpdate();
    EXPECT_EQ(shown, QStringList({QStringLiteral("更新初始化失败，请与技术支持联系!")}));
    EXPECT_TRUE(server.paths.isEmpty());
}

// The start-up check is under way from the start's end, but it loads the HTTP
// library and asks its first question only once the home strip has loaded and what the load set off has
// run: its worker is not there yet when the events queued by the load have been handled.
TEST_F(UpdateCheckTest, StartupCheckAsksOnlyOnceTheHomeStripHasLoaded) {
    TestServer server;
    server.set(kProgramVersion, "20120303");
    writeHosts({server.host()});
    dlg = std::make_unique<CKorvelDlg>();
    CKorvelDlg& w = *dlg;
    int askedAtLoad = -1;
    int startedAfterLoad = -1;
    QObject::connect(w.homePage(), &PageHost::pageLoaded, &w, [&] {
        if (askedAtLoad >= 0)
            return;
        askedAtLoad = int(server.paths.size());
        // Queued twice: after whatever the load itself queued.
        QTimer::singleShot(0, &w, [&] {
            QTimer::singleShot(0, &w, [&] { startedAfterLoad = w.updateWorkerStarted() ? 1 : 0; });
        });
    });
    w.OnInitDialog();
    EXPECT_FALSE(w.updateWorkerStarted());
    // The start goes on to the course before the home strip has loaded (as for a click then): the check
    // is under way.
    w.ensureCourseLoaded();
    EXPECT_TRUE(w.updating());
    EXPECT_FALSE(w.updateWorkerStarted());
    finish(w);
    EXPECT_EQ(askedAtLoad, 0);
    EXPECT_EQ(startedAfterLoad, 0);
    EXPECT_TRUE(w.updateWorkerStarted());
    EXPECT_EQ(server.paths, QStringList({kProgramVersion}));
    EXPECT_EQ(shown, QStringList({kNotice}));
    // The run log names the check's start as what it is, not as a second load of the paper results.
    const QStringList log = logLines();
    EXPECT_EQ(log.count(QStringLiteral("Globals::loadTestStatus();!")), 1);
    EXPECT_EQ(log.count(QStringLiteral("CKorvelDlg::StartupCheck()!")), 1);
}

// A click while the start-up check waits for its time (for the home strip, then for the start to settle)
// joins it: the check is then the learner's, which asks for the updater too and says what it found, and
// it is the only one.
TEST_F(UpdateCheckTest, AClickWhileTheStartupCheckWaitsMakesItTheLearners) {
    TestServer server;
    server.set(kUpdaterVersion, "20120302");
    writeHosts({server.host()});
    const struct {
        const char* name;
        bool loaded; // the click comes once the home strip has loaded, else before
        const char* program;
        QStringList boxes;
    } cases[] = {
        {"before the strip, same version", false, "20120302", {kNewest}},
        {"before the strip, newer version", false, "20120303", {kNoUpdater}},
        {"after the strip, same version", true, "20120302", {kNewest}},
        {"after the strip, newer version", true, "20120303", {kNoUpdater}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.set(kProgramVersion, c.program);
        server.paths.clear();
        shown.clear();
        CKorvelDlg& w = start();
        bool clickedWaiting = false;
        const auto click = [&] {
            clickedWaiting = w.updating() && !w.updateWorkerStarted();
            w.OnButtonUpdate();
        };
        if (!c.loaded || w.homePage()->isLoaded())
            click();
        else
            // Right after the window's own handling of the load, which starts the wait for the start to
            // settle.
            QObject::connect(w.homePage(), &PageHost::pageLoaded, &w, click, Qt::SingleShotConnection);
        finish(w);
        ASSERT_TRUE(w.homePage()->isLoaded());
        EXPECT_TRUE(clickedWaiting);
        EXPECT_EQ(server.paths, QStringList({kUpdaterVersion, kProgramVersion}));
        EXPECT_EQ(shown, c.boxes);
    }
}

TEST_F(UpdateCheckTest, OneCheckRunsAtATime) {
    TestServer server;
    server.set(kProgramVersion, {200, "20120302", false, true});
    server.set(kUpdaterVersion, "20120302");
    writeHosts({server.host()});

    // The start-up check's request is held: a click meanwhile does nothing.
    CKorvelDlg& w = start();
    ASSERT_TRUE(pagetest::waitUntil([&] { return server.paths.size() == 1; }, 30000));
    EXPECT_TRUE(w.updating());
    w.OnButtonUpdate();
    pagetest::pause(300);
    EXPECT_EQ(server.paths, QStringList({kProgramVersion}));
    server.release();
    finish(w);
    EXPECT_TRUE(shown.isEmpty());

    // Once it has ended the button starts its own check, and again nothing else runs while it waits.
    w.OnButtonUpdate();
    ASSERT_TRUE(pagetest::waitUntil([&] { return server.paths.size() == 3; }, 30000));
    EXPECT_TRUE(w.updating());
    w.OnButtonUpdate();
    pagetest::pause(300);
    EXPECT_EQ(server.paths, QStringList({kProgramVersion, kUpdaterVersion, kProgramVersion}));
    server.release();
    finish(w);
    EXPECT_EQ(shown, QStringList({kNewest}));
}

TEST_F(UpdateCheckTest, WindowClosedDuringACheckStopsItsWorker) {
    TestServer server;
    server.set(kUpdaterVersion, {200, "20120302", false, true});
    writeHosts({server.host()});
    CKorvelDlg& w = window();
    w.OnButtonUpdate();
    ASSERT_TRUE(pagetest::waitUntil([&] { return server.paths.size() == 1; }, 30000));
    // The server holds the request open: only the stop or the request's own timeout can end it.
    const int stoppedBefore = http::stoppedRequests();
    dlg.reset();
    EXPECT_EQ(http::stoppedRequests(), stoppedBefore + 1) << "the worker ended only by its timeout";
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(shown.isEmpty());
}

// A check stopped (as the exit stops all work) after its worker has handed its answer on, and before this
// thread has come to it: the answer is dropped, never shown to a learner who has gone.
TEST_F(UpdateCheckTest, WhatAStoppedCheckHandedOnIsDropped) {
    // The server on a thread of its own: the check runs to its end while this thread handles nothing.
    QThread serverThread;
    serverThread.start();
    QObject onServerThread;
    onServerThread.moveToThread(&serverThread);
    std::unique_ptr<TestServer> server;
    QMetaObject::invokeMethod(
        &onServerThread, [&] { server = std::make_unique<TestServer>(); }, Qt::BlockingQueuedConnection);
    const struct {
        const char* name;
        QByteArray program; // the program's version file
        QString box;        // what the check says when it is not stopped
    } cases[] = {
        {"an answer", "20120302", kNewest},
        {"an error", "garbage", errorText(4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QMetaObject::invokeMethod(
            &onServerThread,
            [&] {
                server->set(kUpdaterVersion, "20120302");
                server->set(kProgramVersion, c.program);
            },
            Qt::BlockingQueuedConnection);
        writeHosts({server->host()});
        for (const bool stopped : {false, true}) {
            shown.clear();
            CKorvelDlg& w = window();
            w.OnButtonUpdate();
            for (int i = 0; i < 6000 && w.updating(); ++i)
                QThread::msleep(10);
            ASSERT_FALSE(w.updating());
            if (stopped)
                BackgroundJob::stopAll();
            QCoreApplication::sendPostedEvents();
            EXPECT_EQ(shown, stopped ? QStringList() : QStringList{c.box})
                << (stopped ? "stopped" : "running");
        }
    }
    QMetaObject::invokeMethod(
        &onServerThread, [&] { server.reset(); }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
}

TEST_F(UpdateCheckTest, OnlyASignedUpdaterIsInstalledAndStarted) {
    const SigningKey key, other;
    const QByteArray updater = QByteArray("#!/bin/sh\necho updater\n").repeated(2000);
    const QString installed = prog.file(QStringLiteral("AutoUpdate.exe"));
    struct Case {
        const char* name;
        TestServer::Answer program;
        TestServer::Answer signature;
        bool installs;
        QStringList boxes;
    };
    const Case cases[] = {
        {"good signature", {200, updater}, {200, key.sign(updater)}, true, {kMustQuit}},
        {"signed by another key", {200, updater}, {200, other.sign(updater)}, false, {errorText(3)}},
        {"signature of other bytes", {200, updater}, {200, key.sign(updater + "x")}, false, {errorText(3)}},
        {"no signature", {200, updater}, {404, "x"}, false, {errorText(3)}},
        {"truncated updater", {200, updater, true}, {200, key.sign(updater)}, false, {errorText(3)}},
        {"updater missing", {404, "x"}, {200, key.sign(updater)}, false, {errorText(3)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(installed);
        Globals::ExecuteSQL(statements::kUpdaterVersionRemoval, {QStringLiteral("autoupdate.exe")});
        Globals::ExecuteSQL(statements::kUpdaterVersion,
                            {QStringLiteral("autoupdate.exe"), QString(), 20100101});
        TestServer server;
        server.set(kUpdaterVersion, "20120305");
        server.set(kUpdaterPath, c.program);
        server.set(kUpdaterSig, c.signature);
        server.set(kProgramVersion, "20120303");
        writeHosts({server.host()}, key.publicText());
        shown.clear();
        launched.clear();
        CKorvelDlg& w = window();
        w.show();
        runCheck(w);
        EXPECT_EQ(shown, c.boxes);
        qint64 version = 0;
        EXPECT_EQ(localVersionRows(&version), 1);
        EXPECT_EQ(version, c.installs ? 20120305 : 20100101);
        EXPECT_EQ(QFile::exists(installed), c.installs);
        if (c.installs) {
            QFile f(installed);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), updater);
            EXPECT_TRUE(f.permissions() & QFileDevice::ExeOwner);
            // Started from the program folder, and the program then ends as closing its window does.
            EXPECT_EQ(launched, QStringList({installed + QLatin1Char('|') + prog.path()}));
            EXPECT_TRUE(pagetest::waitUntil([&] { return !w.isVisible(); }));
        } else {
            EXPECT_TRUE(launched.isEmpty());
            EXPECT_EQ(server.paths.contains(kProgramVersion), false) << "the check ends at the refusal";
            EXPECT_TRUE(w.isVisible());
        }
        // Nothing half-downloaded is left behind.
        EXPECT_FALSE(QFile::exists(prog.file(QStringLiteral("update/AutoUpdate/AutoUpdate.exe.part"))));
    }
}

// The disk of the program folder fills up while the updater is being installed there: the updater that
// worked stays as it was, and the learner hears that the update failed.
TEST_F(UpdateCheckTest, AFullDiskDuringTheInstallationKeepsTheOldUpdaterAndSaysSo) {
    const SigningKey key;
    const QByteArray updater = QByteArray("#!/bin/sh\necho new updater\n").repeated(2500).left(70000);
    const QByteArray working("#!/bin/sh\necho working updater\n");
    // The database lives on the disk the small one hides.
    Globals::CloseConnection();
    testsupport::SmallDisk programDisk(prog.path());
    if (!programDisk.mounted())
        GTEST_SKIP() << "no file system can be mounted here (needs the superuser)";
    // The downloads have room on a disk of their own.
    prog.mkdir(QStringLiteral("update"));
    testsupport::SmallDisk downloadDisk(prog.file(QStringLiteral("update")));
    ASSERT_TRUE(downloadDisk.mounted());
    prog.writeBytes(QStringLiteral("AutoUpdate.exe"), working);
    prog.writeBytes(QStringLiteral("AutoUpdate.exe.sig"), key.sign(working));
    TestServer server;
    server.set(kUpdaterVersion, "20120305");
    server.set(kUpdaterPath, updater);
    server.set(kUpdaterSig, key.sign(updater));
    server.set(kProgramVersion, "20120303");
    writeHosts({server.host()}, key.publicText());
    const QStringList before = QDir(prog.path()).entryList(QDir::Files | QDir::Hidden);
    // Room for the signature and the first 64 KiB of the updater, not for all of it.
    programDisk.fill(64 * 1024);

    CKorvelDlg& w = window();
    w.show();
    runCheck(w);
    EXPECT_EQ(shown, QStringList({errorText(3)}));
    EXPECT_TRUE(launched.isEmpty());
    EXPECT_EQ(prog.readBytes(QStringLiteral("AutoUpdate.exe")), working);
    QStringList expected = before;
    expected << QStringLiteral(".filler");
    expected.sort(Qt::CaseInsensitive);
    EXPECT_EQ(QDir(prog.path()).entryList(QDir::Files | QDir::Hidden), expected);
    // It still starts when an update asks for it.
    w.OnUpdateResult(1, 0);
    EXPECT_EQ(launched.size(), 1);
}

TEST_F(UpdateCheckTest, InstalledUpdaterIsCheckedAgainBeforeItStarts) {
    const SigningKey key;
    const QByteArray updater("updater program");
    const QString installed = prog.file(QStringLiteral("AutoUpdate.exe"));
    writeHosts({closedHost()}, key.publicText());
    struct Case {
        const char* name;
        QByteArray onDisk; // empty: no updater
        bool launches;
        QStringList boxes;
    };
    const Case cases[] = {
        {"signed", updater, true, {kMustQuit}},
        // Refused before the learner is told that the program ends for the update.
        {"changed after its installation", updater + "!", false, {kNoUpdater}},
        {"absent", QByteArray(), false, {kNoUpdater}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(installed);
        if (!c.onDisk.isEmpty())
            prog.writeBytes(QStringLiteral("AutoUpdate.exe"), c.onDisk);
        prog.writeBytes(QStringLiteral("AutoUpdate.exe.sig"), key.sign(updater));
        shown.clear();
        launched.clear();
        CKorvelDlg& w = window();
        w.show();
        ASSERT_EQ(w.OpenInternetSession(), 0);
        w.OnUpdateResult(1, 0);
        EXPECT_EQ(shown, c.boxes);
        EXPECT_EQ(launched.size(), c.launches ? 1 : 0);
    }
    // A start that fails is reported, and the program runs on.
    launchResult = false;
    prog.writeBytes(QStringLiteral("AutoUpdate.exe"), updater);
    shown.clear();
    CKorvelDlg& w = window();
    w.show();
    ASSERT_EQ(w.OpenInternetSession(), 0);
    w.OnUpdateResult(1, 0);
    EXPECT_EQ(shown, QStringList({kMustQuit, kStartFailed}));
    pagetest::pause(100);
    EXPECT_TRUE(w.isVisible());
}

// The HTTP and signature libraries are a module loaded by the first check: an installation without it
// asks nothing and starts nothing, the start-up check says nothing, the button says the update cannot be
// set up.
TEST_F(UpdateCheckTest, WithoutItsModuleTheCheckAsksNothingAndTheButtonSaysSo) {
    const SigningKey key;
    const QByteArray updater("updater program");
    prog.writeBytes(QStringLiteral("AutoUpdate.exe"), updater);
    prog.writeBytes(QStringLiteral("AutoUpdate.exe.sig"), key.sign(updater));
    TestServer server;
    server.set(kUpdaterVersion, "20120302");
    server.set(kProgramVersion, "20120303");
    writeHosts({server.host()}, key.publicText());

    QTemporaryDir empty;
    struct ModuleFolder {
        explicit ModuleFolder(const QString& dir) { module::setFolder(dir); }
        ~ModuleFolder() { module::setFolder(QStringLiteral(VELMORA_BIN_DIR)); }
    };
    {
        const ModuleFolder missing(empty.path());
        CKorvelDlg& w = start();
        finish(w);
        EXPECT_TRUE(shown.isEmpty());
        w.OnButtonUpdate();
        finish(w);
        EXPECT_EQ(shown, QStringList({QStringLiteral("更新初始化失败，请与技术支持联系!")}));
        // A signed updater cannot be shown to be signed: it is not started.
        shown.clear();
        w.OnUpdateResult(1, 0);
        EXPECT_EQ(shown, QStringList({kNoUpdater}));
        EXPECT_TRUE(launched.isEmpty());
        EXPECT_TRUE(server.paths.isEmpty());
    }

    // The same window once the module is there.
    shown.clear();
    runCheck(*dlg);
    EXPECT_EQ(server.paths, QStringList({kUpdaterVersion, kProgramVersion}));
    EXPECT_EQ(shown, QStringList({kMustQuit}));
    EXPECT_EQ(launched.size(), 1);
}

} // namespace
