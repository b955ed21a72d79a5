// Program entry: the Qt application object, then the application object's start-up and shut-down.
#include "app/globals.h"
#include "app/korvelapp.h"

#include "platform/input.h"

#include <QApplication>

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    input::Application qapp(argc, argv);
    CKorvelApp& app = theApp();
    (void)app;
    return 0;
}
