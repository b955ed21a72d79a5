// Loading the program's own modules with QLibrary.
#include "platform/module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLibrary>
#include <cstring>
#include <mutex>

namespace module {
namespace {

// Guards g_folder and g_entries against entry and setFolder running on different threads.
std::mutex g_lock;
QString g_folder;                   // empty: the running executable's folder
QHash<QByteArray, void*> g_entries; // name + symbol → entry point

} // namespace

void* entry(const char* name, const char* symbol) {
    const std::lock_guard<std::mutex> lock(g_lock);
    // The NUL between the two parts keeps "ab" + "c" apart from "a" + "bc".
    const QByteArray key = QByteArray(name) + '\0' + symbol;
    // Only successful lookups are cached; a failing module is tried again, and warned about again,
    // on every call.
    if (void* found = g_entries.value(key))
        return found;
    const QString folder = g_folder.isEmpty() ? QCoreApplication::applicationDirPath() : g_folder;
    // The name "net" gives libnet.so in the folder.
    const QString path = QDir(folder).filePath(QStringLiteral("lib%1.so").arg(QLatin1String(name)));
    QString error;
    // QLibrary's destructor does not unload the library, so the cached entry points stay valid
    // after `lib` goes out of scope.
    QLibrary lib(path);
    if (!QFile::exists(path)) {
        error = path + QStringLiteral(" is missing");
    } else if (!lib.load()) {
        error = lib.errorString();
    } else if (const auto id = reinterpret_cast<InterfaceId>(lib.resolve(interfaceSymbol)); !id) {
        error = path + QStringLiteral(" does not say which interface it was built for");
    } else if (const char* built = id(); !built || std::strcmp(built, VELMORA_MODULE_INTERFACE) != 0) {
        error = path + QStringLiteral(" was built for interface %1, this program needs %2")
                           .arg(QString::fromUtf8(built ? built : "(none)"),
                                QStringLiteral(VELMORA_MODULE_INTERFACE));
    } else if (void* fn = reinterpret_cast<void*>(lib.resolve(symbol))) {
        g_entries.insert(key, fn);
        return fn;
    } else {
        error = path + QStringLiteral(" has no entry point ") + QLatin1String(symbol);
    }
    qWarning("module %s: %s", name, qUtf8Printable(error));
    return nullptr;
}

void setFolder(const QString& folder) {
    const std::lock_guard<std::mutex> lock(g_lock);
    g_folder = folder;
    // Clearing the cache makes the next lookups load from the new folder.
    g_entries.clear();
}

} // namespace module
