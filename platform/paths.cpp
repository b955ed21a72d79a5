// Path resolution for course files, which come from a case-insensitive file system.
#include "platform/paths.h"

#include "platform/codepage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace paths {
namespace {
QString& programDirRef() {
    static QString dir;
    return dir;
}

int& programDirFdRef() {
    static int fd = -1;
    return fd;
}

void holdProgramDir(const QString& dir) {
    int& fd = programDirFdRef();
    if (fd >= 0)
        ::close(fd);
    fd = dir.isEmpty() ? -1 : ::open(QFile::encodeName(dir).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// The path below the program folder, '/' separated, when `path` lies inside it ("" for the folder itself).
std::optional<QByteArray> belowProgram(const QString& path) {
    const QString program = programDir().isEmpty() ? QString() : QDir::cleanPath(programDir());
    if (program.isEmpty())
        return std::nullopt;
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (absolute == program)
        return QByteArray();
    if (!absolute.startsWith(program + QLatin1Char('/')))
        return std::nullopt;
    return QFile::encodeName(absolute.mid(program.size() + 1));
}
} // namespace

QString programDir() {
    QString& d = programDirRef();
    if (d.isEmpty() && QCoreApplication::instance()) {
        d = QCoreApplication::applicationDirPath();
        holdProgramDir(d);
    }
    return d;
}

void setProgramDir(const QString& dir) {
    QString d = QDir::cleanPath(dir);
    programDirRef() = d;
    holdProgramDir(d);
}

int programDirFd() {
    programDir();
    return programDirFdRef();
}

std::optional<QString> resolve(const QString& base, const QString& name) {
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (n.startsWith(QLatin1Char('/')))
        return std::nullopt;
    // A drive letter or a UNC name can only mean an absolute path.
    if (n.size() >= 2 && n[1] == QLatin1Char(':'))
        return std::nullopt;
    const QStringList parts = n.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString cur = base;
    for (const QString& part : parts) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String(".."))
            return std::nullopt;
        QString exact = cur + QLatin1Char('/') + part;
        if (QFileInfo::exists(exact)) {
            cur = exact;
            continue;
        }
        QDir dir(cur);
        QString found;
        if (dir.exists()) {
            const QString want = codepage::asciiLower(part);
            const QStringList entries =
                dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString& e : entries)
                if (codepage::asciiLower(e) == want) {
                    found = e;
                    break;
                }
        }
        cur = cur + QLatin1Char('/') + (found.isEmpty() ? part : found);
    }
    return cur;
}

QString inProgram(const QString& name) {
    auto p = resolve(programDir(), name);
    return p ? *p : QString();
}

QString join(const QString& dir, const QString& name) {
    return dir + QLatin1Char('/') + name;
}

bool fileExists(const QString& path) {
    QFileInfo fi(path);
    return fi.exists() && fi.isFile();
}

bool dirExists(const QString& path) {
    QFileInfo fi(path);
    return fi.exists() && fi.isDir();
}

QString ownerFolder(const QString& path) {
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString program = programDir().isEmpty() ? QString() : QDir::cleanPath(programDir());
    const bool inProgramFolder = !program.isEmpty() && absolute.startsWith(program + QLatin1Char('/'));
    return inProgramFolder ? program : QFileInfo(absolute).path();
}

bool folderOwner(const QString& path, struct stat* owner) {
    const QString folder = ownerFolder(path);
    const std::optional<QByteArray> below = belowProgram(path);
    if (below && !below->isEmpty()) {
        const int fd = programDirFd();
        return fd >= 0 && ::fstat(fd, owner) == 0;
    }
    return ::stat(QFile::encodeName(folder).constData(), owner) == 0;
}

int openInProgram(const QString& path, int flags, mode_t mode) {
    const std::optional<QByteArray> below = belowProgram(path);
    const int base = programDirFd();
    if (!below || below->isEmpty() || base < 0) {
        errno = EXDEV;
        return -1;
    }
    const QList<QByteArray> parts = below->split('/');
    int dir = base;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const int next = ::openat(dir, parts[i].constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        int saved = errno;
        // A link where a folder should be is told as a link, not as no folder.
        struct stat st {};
        if (next < 0 && saved == ENOTDIR &&
            ::fstatat(dir, parts[i].constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
            saved = ELOOP;
        if (dir != base)
            ::close(dir);
        if (next < 0) {
            errno = saved;
            return -1;
        }
        dir = next;
    }
    const int fd = ::openat(dir, parts.last().constData(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
    const int saved = errno;
    if (dir != base)
        ::close(dir);
    errno = saved;
    return fd;
}

void giveToFolderOwner(const QString& path) {
    if (::geteuid() != 0 || path.isEmpty())
        return;
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    struct stat owner {};
    if (!folderOwner(absolute, &owner) || owner.st_uid == 0)
        return;
    // Failing leaves the file the superuser's, as it was before; nothing else depends on it.
    (void)::lchown(QFile::encodeName(absolute).constData(), owner.st_uid, owner.st_gid);
}

void giveToFolderOwner(int fd, const QString& path) {
    if (::geteuid() != 0 || fd < 0)
        return;
    struct stat owner {};
    if (!folderOwner(QDir::cleanPath(QFileInfo(path).absoluteFilePath()), &owner) || owner.st_uid == 0)
        return;
    (void)::fchown(fd, owner.st_uid, owner.st_gid);
}

bool makeFolders(const QString& dir) {
    if (dir.isEmpty())
        return false;
    const QString clean = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
    if (dirExists(clean))
        return true;
    const QString parent = QFileInfo(clean).path();
    if (parent != clean && !makeFolders(parent))
        return false;
    if (::mkdir(QFile::encodeName(clean).constData(), 0777) != 0)
        return errno == EEXIST && dirExists(clean);
    giveToFolderOwner(clean);
    return true;
}

} // namespace paths
