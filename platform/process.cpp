// Starting another program through QProcess, or through the launcher a test has set.
#include "platform/process.h"

#include "platform/textfile.h"

#include <QFile>
#include <QProcess>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace process {
namespace {
std::function<bool(const QString&, const QString&)>& launcherRef() {
    static std::function<bool(const QString&, const QString&)> fn;
    return fn;
}
} // namespace

bool startDetached(const QString& program, const QString& workDir) {
    if (launcherRef())
        return launcherRef()(program, workDir);
    return QProcess::startDetached(program, {}, workDir);
}

void setLauncher(std::function<bool(const QString&, const QString&)> fn) {
    launcherRef() = std::move(fn);
}

FileLock::~FileLock() {
    unlock();
}

FileLock::Result FileLock::tryLock(const QString& path) {
    unlock();
    // Where the file is made or opened is decided as for every file the program writes.
    const textfile::Place place(path);
    if (place.dir < 0)
        return Result::Failed;
    const char* name = place.name.constData();
    int fd = ::openat(place.dir, name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST)
        fd = ::openat(place.dir, name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // A lock file another user made (an older version run as the superuser): a lock needs no write access.
    if (fd < 0 && errno == EACCES)
        fd = ::openat(place.dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Result::Failed;
    // Not fcntl's record locks: those never stop another open of the file in this same process, and
    // any close of the file in the process lets go of them.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        const Result why = errno == EWOULDBLOCK ? Result::HeldByOther : Result::Failed;
        ::close(fd);
        return why;
    }
    m_fd = fd;
    return Result::Locked;
}

void FileLock::unlock() {
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
}

} // namespace process
