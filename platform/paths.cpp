// Path resolution for course files, which come from a case-insensitive file system.
#include "platform/paths.h"

#include "platform/codepage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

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
            const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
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

} // namespace paths
