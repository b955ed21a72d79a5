// One page of the skin folder loaded once, then the program ends: through the program's page host (the
// skin: scheme) or, as the yardstick, through file:// in a bare browser view. Reports on standard output
// when the page has loaded and its layout is done, and on standard error the longest stall of the window
// and the peak memory of this process.
//   velmora_page_probe host|file <skin folder> <page file name>
#include "platform/pagehost.h"
#include "platform/skinscheme.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>

namespace {

// The longest the window's event loop went without turning while the page loaded, reported on standard
// error at the end: what the learner would feel as a frozen window.
qint64 g_longestStallMs = 0;

void watchStalls(QApplication& app) {
    auto* timer = new QTimer(&app);
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QTimer::timeout, &app,
                     [clock] { g_longestStallMs = std::max(g_longestStallMs, clock->restart()); });
    timer->start(10);
}

// This process's own peak resident memory (the browser's helper processes not counted), in kilobytes.
long peakResidentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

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
        std::fprintf(stderr, "longest stall %lld ms\n", static_cast<long long>(g_longestStallMs));
        std::fprintf(stderr, "main process peak resident %ld kB\n", peakResidentKb());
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
    watchStalls(app);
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
