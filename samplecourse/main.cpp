// The sample course generator: writes a complete course into the program folder given as its argument.
#include "samplecourse/generator.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <program folder>\n", argv[0]);
        return 2;
    }
    // Pictures are drawn without a screen; a private runtime folder keeps Qt quiet about it.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir runtimeDir;
    if (!getenv("XDG_RUNTIME_DIR") && runtimeDir.isValid()) {
        QFile::setPermissions(runtimeDir.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        setenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit().constData(), 1);
    }
    QGuiApplication app(argc, argv);

    samplecourse::Course course(QString::fromLocal8Bit(argv[1]));
    samplecourse::generate(course);
    for (const QString& e : course.errors())
        std::fprintf(stderr, "sample course: %s\n", e.toLocal8Bit().constData());
    return course.errors().isEmpty() ? 0 : 1;
}
