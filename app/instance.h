// Single-instance guard: the lock file of the program folder and the local channel that raises a running
// instance.
#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

class QLocalServer;

namespace instance {

// Name of the local channel of the instance running from `programFolder`; one per folder and user.
QString serverName(const QString& programFolder);
// The lock file held by the instance running from `programFolder`.
QString lockFilePath(const QString& programFolder);
// True when a process with this id exists.
bool processAlive(qint64 pid);
// Asks the instance listening on `name` to raise its main window; true when it answered within the time.
bool requestRaise(const QString& name, int timeoutMs = 1500);

// Answers raise requests of later starts on the channel of one program folder.
class RaiseServer : public QObject {
public:
    explicit RaiseServer(std::function<void()> onRaise);
    ~RaiseServer() override;
    bool listen(const QString& name);

private:
    std::function<void()> m_onRaise;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace instance
