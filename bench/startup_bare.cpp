// The yardstick of start-up: a bare browser program that loads one page and reports when it has loaded,
// then ends once the benchmark has read its figures.
// It runs the engine with the program's own switches, so that the two differ only in what the program
// does besides.
//   velmora_startup_bare <page file>
#include "bench/startup_measured.h"
#include "platform/pagehost.h"

#include <QApplication>
#include <QUrl>
#include <QWebEngineView>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <page file>\n", argv[0]);
        return 2;
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    setPageEngineSwitches();
    QWebEngineView view;
    view.resize(1009, 633);
    QObject::connect(&view, &QWebEngineView::loadFinished, &app, [&app](bool ok) {
        std::printf("loaded %d\n", ok ? 1 : 0);
        std::fflush(stdout);
        afterFiguresRead(&app, [&app] { app.quit(); });
    });
    view.load(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    view.show();
    return app.exec();
}
