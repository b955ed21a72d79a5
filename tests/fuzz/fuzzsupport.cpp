// Shared set-up of the fuzz targets.
#include "tests/fuzz/fuzzsupport.h"

#include "app/globals.h"
#include "platform/msgbox.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace fuzzsupport {

const Environment& environment() {
    static const Environment env = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        static int argc = 1;
        static char name[] = "velmora_fuzz";
        static char* argv[] = {name, nullptr};
        // Never deleted: the fuzzer ends the process from inside its own loop.
        static QGuiApplication* app = new QGuiApplication(argc, argv);
        Q_UNUSED(app);
        static QTemporaryDir program;
        static QTemporaryDir work;
        check(program.isValid() && work.isValid(), "cannot create the temporary folders");
        paths::setProgramDir(program.path());
        Globals::s_strAppPath = program.path();
        QDir().mkpath(program.path() + QStringLiteral("/pf_blue"));
        QDir::setCurrent(work.path());
        setMessageBoxHandler([](const MessageBoxCall&) { return IDOK; });
        return Environment{program.path(), work.path()};
    }();
    return env;
}

void writeFile(const QString& path, const uint8_t* data, size_t size) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    const bool ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                    f.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size);
    check(ok, "cannot write the input file");
}

QStringList entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                               QDir::Name);
}

void check(bool condition, const char* what) {
    if (condition)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

} // namespace fuzzsupport
