// The set-up the probes that run the whole program share: its folder, its modules, and a screen and
// system language as the course expects, so that no warning box waits for a click.
#pragma once

#include "platform/module.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "shell/systeminfo.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocale>
#include <QSize>
#include <QString>
#include <QTimer>
#include <cstdio>
#include <functional>

inline void setUpProbeProgram(const char* programFolder) {
    paths::setProgramDir(QString::fromLocal8Bit(programFolder));
    // The modules the program loads beside itself (the start-up update check loads one).
    module::setFolder(QStringLiteral(VELMORA_BIN_DIR));
    systeminfo::setScreenSize(QSize(1280, 1024));
    systeminfo::setSystemLocale(QLocale(QLocale::Chinese, QLocale::China));
    // Any other box would wait for a click: it is reported and answered at once.
    setMessageBoxHandler([](const MessageBoxCall& call) {
        std::fprintf(stderr, "message box: %s\n", qUtf8Printable(call.text));
        return IDOK;
    });
}

// Runs the event loop until `done` holds (checked every 50 ms) or `ms` have passed.
inline bool waitUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

inline void pause(int ms) {
    waitUntil([] { return false; }, ms);
}
