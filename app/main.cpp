// Program entry: the Qt application object, then the application object's start-up and shut-down.
#include "app/korvelapp.h"
#include "shell/korveldlg.h"

#include "platform/input.h"

#include <QApplication>
#include <cstdlib>

int main(int argc, char** argv) {
    // The other media backend of this Qt version ends the program on a machine without a sound device.
    setenv("QT_MEDIA_BACKEND", "gstreamer", 0);
    // Pages and video share GL contexts; Qt needs to know before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    input::Application qapp(argc, argv);
    CKorvelApp& app = theApp();
    registerMainWindow(app);
    app.InitInstance();
    return app.ExitInstance();
}
