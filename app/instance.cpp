// Single-instance guard pieces: process liveness, the lock file name and the raise channel.
#include "app/instance.h"

#include "app/globals.h"
#include "platform/paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace instance {
namespace {
const QByteArray kRequest = QByteArrayLiteral("raise\n");
const QByteArray kAnswer = QByteArrayLiteral("raised\n");
} // namespace

QString serverName(const QString& programFolder) {
    QString folder = QDir(programFolder).canonicalPath();
    if (folder.isEmpty())
        folder = QDir(programFolder).absolutePath();
    const QByteArray hash = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex();
    const QString name = QStringLiteral("velmora-") + QString::fromLatin1(hash.left(16));
    // The channel lives where only this user's runs make and remove it. In the shared temporary folder, one
    // left there by a killed run of another user (the superuser, in this user's folder) could be neither
    // removed nor listened on by this user's runs, and no later start could raise them.
    const uid_t user = ::geteuid();
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat st {};
    if (runtime.startsWith('/') && ::lstat(runtime.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
        st.st_uid == user && (st.st_mode & 077) == 0) {
        const QString path = QFile::decodeName(runtime) + QLatin1Char('/') + name;
        // Longer names do not fit a local socket's address.
        if (QFile::encodeName(path).size() < 100)
            return path;
    }
    return QDir::tempPath() + QStringLiteral("/%1-%2").arg(name).arg(user);
}

QString lockFilePath(const QString& programFolder) {
    if (programFolder.isEmpty())
        return QString();
    return paths::resolve(programFolder, Globals::s_strSkin + QStringLiteral("\\.instance.lock"))
        .value_or(QString());
}

bool processAlive(qint64 pid) {
    if (pid <= 0 || pid > 0x7fffffff)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

bool requestRaise(const QString& name, int timeoutMs) {
    QLocalSocket socket;
    QEventLoop loop;
    bool done = false;
    bool answered = false;
    QByteArray reply;
    auto finish = [&] {
        done = true;
        loop.quit();
    };
    QObject::connect(&socket, &QLocalSocket::connected, &loop, [&] { socket.write(kRequest); });
    QObject::connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
        reply += socket.readAll();
        if (reply.startsWith(kAnswer)) {
            answered = true;
            finish();
        }
    });
    QObject::connect(&socket, &QLocalSocket::errorOccurred, &loop, [&] { finish(); });
    QObject::connect(&socket, &QLocalSocket::disconnected, &loop, [&] { finish(); });
    QTimer::singleShot(timeoutMs, &loop, [&] { finish(); });
    socket.connectToServer(name);
    // Start-up has no window yet: the wait lets the other side (in this process too, in tests) answer,
    // but no user input.
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    socket.abort();
    return answered;
}

RaiseServer::RaiseServer(std::function<void()> onRaise) : m_onRaise(std::move(onRaise)) {}

RaiseServer::~RaiseServer() = default;

bool RaiseServer::listen(const QString& name) {
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A channel left behind by a crashed run would refuse the name.
    QLocalServer::removeServer(name);
    if (!m_server->listen(name))
        return false;
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = m_server->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QLocalSocket::readyRead, this, [this, s] {
                if (!s->canReadLine())
                    return;
                if (s->readLine() != kRequest)
                    return;
                if (m_onRaise)
                    m_onRaise();
                s->write(kAnswer);
                s->flush();
            });
        }
    });
    return true;
}

} // namespace instance
