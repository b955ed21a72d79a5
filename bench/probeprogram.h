// The set-up the probes that run the whole program share: its folder, its modules, and a screen and
// system language as the course expects, so that no warning box waits for a click.
#pragma once

#include "app/korvelapp.h"
#include "platform/input.h"
#include "platform/module.h"
#include "platform/msgbox.h"
#include "platform/pagehost.h"
#include "platform/paths.h"
#include "shell/korveldlg.h"
#include "shell/systeminfo.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocale>
#include <QSize>
#include <QString>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>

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

// Runs the whole program on the program folder `programFolder`: once its home strip has loaded, `work` runs
// on the main window (after the page's own report: the work may run nested event loops), then the program
// closes. A home strip that does not load is reported through `fail`. Returns the program's exit code.
inline int runProgramFromHome(int argc, char** argv, const char* programFolder,
                              std::function<void(CKorvelDlg&)> work, std::function<void(const char*)> fail) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    input::Application qapp(argc, argv);
    setUpProbeProgram(programFolder);
    CKorvelApp& app = theApp();
    app.SetMainWindowFactory([work, fail] {
        auto dlg = std::make_unique<CKorvelDlg>();
        CKorvelDlg* w = dlg.get();
        QObject::connect(
            w->homePage(), &PageHost::pageLoaded, w,
            [=](bool ok) {
                QTimer::singleShot(0, w, [=] {
                    if (!ok)
                        fail("the home strip did not load");
                    else
                        work(*w);
                    w->close();
                });
            },
            Qt::SingleShotConnection);
        dlg->OnInitDialog();
        return std::unique_ptr<QDialog>(std::move(dlg));
    });
    app.InitInstance();
    return app.ExitInstance();
}
