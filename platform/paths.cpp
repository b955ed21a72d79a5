// Path resolution for course files, which come from a case-insensitive file system.
#include "platform/paths.h"

#include "platform/codepage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace paths {
namespace {
QString& programDirRef() {
    static QString dir;
    return dir;
}
} // namespace

QString programDir() {
    QString& d = programDirRef();
    if (d.isEmpty() && QCoreApplication::instance())
        d = QCoreApplication::applicationDirPath();
    return d;
}

void setProgramDir(const QString& dir) {
    QString d = QDir::cleanPath(dir);
    programDirRef() = d;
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

void giveToFolderOwner(const QString& path) {
    if (::geteuid() != 0 || path.isEmpty())
        return;
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString folder = ownerFolder(absolute);
    struct stat owner {};
    if (::stat(QFile::encodeName(folder).constData(), &owner) != 0 || owner.st_uid == 0)
        return;
    // Failing leaves the file the superuser's, as it was before; nothing else depends on it.
    (void)::lchown(QFile::encodeName(absolute).constData(), owner.st_uid, owner.st_gid);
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
