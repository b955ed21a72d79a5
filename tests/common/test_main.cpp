// Test entry: the headless environment, then one QApplication for every test of the executable.
#include "platform/input.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_MEDIA_BACKEND", "gstreamer", 1);
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu", 1);
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    if (!getenv("TZ"))
        setenv("TZ", "Asia/Shanghai", 1);
    QTemporaryDir runtimeDir;
    runtimeDir.setAutoRemove(true);
    QFile::setPermissions(runtimeDir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit().constData(), 1);

    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    input::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
