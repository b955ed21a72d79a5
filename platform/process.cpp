// Starting another program through QProcess, or through the launcher a test has set.
#include "platform/process.h"

#include <QProcess>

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

} // namespace process
