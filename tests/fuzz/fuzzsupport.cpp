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
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A path argument made absolute against the folder the fuzzer was started from.
std::string absolute(const std::string& path) {
    return path.empty() ? path : std::filesystem::absolute(path).string();
}

} // namespace

// libFuzzer reads its flags and folders after this call. Each input runs with the current folder moved to
// an empty temporary one, so relative corpus folders, dictionaries and artifact names are made absolute
// here, and crash artifacts go to the folder the fuzzer was started from unless told otherwise.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::vector<std::string> args;
    static std::vector<char*> pointers;
    const char* const pathFlags[] = {
        "-dict=", "-artifact_prefix=", "-exact_artifact_path=", "-features_dir=", "-merge_control_file="};
    bool artifactPrefix = false;
    for (int i = 0; i < *argc; ++i) {
        std::string arg = (*argv)[i];
        if (i > 0 && !arg.empty() && arg[0] != '-') {
            arg = absolute(arg);
        } else {
            for (const char* flag : pathFlags) {
                const std::string f = flag;
                if (arg.compare(0, f.size(), f) != 0)
                    continue;
                const std::string value = arg.substr(f.size());
                const bool folder = !value.empty() && value.back() == '/';
                arg = f + absolute(value) + (folder && absolute(value).back() != '/' ? "/" : "");
                artifactPrefix = artifactPrefix || f == "-artifact_prefix=";
            }
        }
        args.push_back(arg);
    }
    if (!artifactPrefix)
        args.push_back("-artifact_prefix=" + std::filesystem::current_path().string() + "/");
    for (std::string& a : args)
        pointers.push_back(a.data());
    pointers.push_back(nullptr);
    *argc = int(args.size());
    *argv = pointers.data();
    return 0;
}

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
