// Loading the program's own modules with QLibrary.
#include "platform/module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLibrary>
#include <QStringList>
#include <mutex>

namespace module {
namespace {

std::mutex g_lock;
QString g_folder;                   // empty: the running executable's folder
QHash<QByteArray, void*> g_entries; // name + symbol → entry point

QStringList folders() {
    if (!g_folder.isEmpty())
        return {g_folder};
    return {QCoreApplication::applicationDirPath()};
}

} // namespace

void* entry(const char* name, const char* symbol) {
    const std::lock_guard<std::mutex> lock(g_lock);
    const QByteArray key = QByteArray(name) + '\0' + symbol;
    if (void* found = g_entries.value(key))
        return found;
    const QString file = QStringLiteral("lib%1.so").arg(QLatin1String(name));
    QStringList errors;
    for (const QString& dir : folders()) {
        const QString path = QDir(dir).filePath(file);
        if (!QFile::exists(path)) {
            errors << path + QStringLiteral(" is missing");
            continue;
        }
        QLibrary lib(path);
        if (!lib.load()) {
            errors << lib.errorString();
            continue;
        }
        if (void* fn = reinterpret_cast<void*>(lib.resolve(symbol))) {
            g_entries.insert(key, fn);
            return fn;
        }
        errors << path + QStringLiteral(" has no entry point ") + QLatin1String(symbol);
    }
    qWarning("module %s: %s", name, qUtf8Printable(errors.join(QStringLiteral("; "))));
    return nullptr;
}

void setFolder(const QString& folder) {
    const std::lock_guard<std::mutex> lock(g_lock);
    g_folder = folder;
    g_entries.clear();
}

} // namespace module
