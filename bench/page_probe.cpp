// One page of the skin folder loaded once, then the program ends: through the program's page host (the
// skin: scheme) or, as the yardstick, through file:// in a bare browser view. Reports on standard output
// when the page has loaded and its layout is done.
//   velmora_page_probe host|file <skin folder> <page file name>
#include "platform/pagehost.h"
#include "platform/skinscheme.h"

#include <QApplication>
#include <QDir>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstdio>

namespace {

// The layout of the whole document is asked for once the load has finished: the page counts as shown
// when it answers.
void reportWhenLaidOut(QWebEnginePage* page, bool ok) {
    if (!ok) {
        std::printf("loaded 0\n");
        std::fflush(stdout);
        qApp->quit();
        return;
    }
    page->runJavaScript(QStringLiteral("document.body.scrollHeight"), [](const QVariant&) {
        std::printf("loaded 1\n");
        std::fflush(stdout);
        qApp->quit();
    });
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s host|file <skin folder> <page file name>\n", argv[0]);
        return 2;
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const QString skin = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    const QString file = skin + QLatin1Char('/') + QString::fromLocal8Bit(argv[3]);
    if (qstrcmp(argv[1], "host") == 0) {
        skinscheme::setRootSource([skin] { return skin; });
        PageHost host;
        host.resize(1009, 633);
        host.show();
        QWebEngineView* view = host.view();
        QObject::connect(&host, &PageHost::pageLoaded, &app,
                         [view](bool ok) { reportWhenLaidOut(view ? view->page() : nullptr, ok && view); });
        host.navigate(file);
        return app.exec();
    }
    QWebEngineView view;
    view.resize(1009, 633);
    QObject::connect(&view, &QWebEngineView::loadFinished, &app,
                     [&view](bool ok) { reportWhenLaidOut(view.page(), ok); });
    view.load(QUrl::fromLocalFile(file));
    view.show();
    return app.exec();
}
