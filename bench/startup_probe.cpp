// The program's own start-up, as the program runs it, on a given program folder and a screen and system
// language set up as the course expects (no warning boxes); reports on standard output when the home
// strip has loaded (with "exercise": when the exercise list, opened then, has loaded), then, once the
// benchmark has read its figures, closes the main window as the quit button does.
//   velmora_startup_probe <program folder> [exercise]
#include "app/korvelapp.h"
#include "bench/probeprogram.h"
#include "bench/startup_measured.h"
#include "platform/input.h"
#include "platform/module.h"
#include "platform/msgbox.h"
#include "platform/pagehost.h"
#include "platform/paths.h"
#include "shell/exerdlg.h"
#include "shell/korveldlg.h"
#include "shell/systeminfo.h"

#include <QApplication>
#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <program folder>\n", argv[0]);
        return 2;
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    input::Application qapp(argc, argv);
    setUpProbeProgram(argv[1]);
    const bool exercise = argc > 2 && qstrcmp(argv[2], "exercise") == 0;
    CKorvelApp& app = theApp();
    app.SetMainWindowFactory([exercise] {
        auto dlg = std::make_unique<CKorvelDlg>();
        CKorvelDlg* w = dlg.get();
        auto report = [w](bool ok) {
            std::printf("loaded %d\n", ok ? 1 : 0);
            std::fflush(stdout);
            afterFiguresRead(w, [w] { w->close(); });
        };
        QObject::connect(
            w->homePage(), &PageHost::pageLoaded, w,
            [w, exercise, report](bool ok) {
                if (!exercise || !ok)
                    return report(ok);
                w->ensureCourseLoaded();
                QObject::connect(w->m_pExerDlg, &PageHost::pageLoaded, w, report);
                w->OnButtonExer();
            },
            Qt::SingleShotConnection);
        dlg->OnInitDialog();
        return std::unique_ptr<QDialog>(std::move(dlg));
    });
    app.InitInstance();
    return app.ExitInstance();
}
