// Program entry: the Qt application object, then the application object's start-up and shut-down.
#include "app/korvelapp.h"
#include "app/terminaloutput.h"
#include "shell/korveldlg.h"

#include "platform/input.h"

#include <QApplication>
#include <cstdlib>
#include <unistd.h>

namespace {

// The browser engine refuses to start as root with its sandbox on, and ends the program. Run as root (the
// first run on a fresh machine, a container), the pages run without it; for anyone else it stays on.
void allowBrowserEngineAsRoot() {
    if (geteuid() != 0)
        return;
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--no-sandbox"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --no-sandbox").trimmed());
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

} // namespace

int main(int argc, char** argv) {
    routeTerminalOutput();
    allowBrowserEngineAsRoot();
    // Pages and video share GL contexts; Qt needs to know before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    input::Application qapp(argc, argv);
    CKorvelApp& app = theApp();
    registerMainWindow(app);
    app.InitInstance();
    return app.ExitInstance();
}
