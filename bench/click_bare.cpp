// The yardstick of a click on the home strip: a bare browser program with the main window's layout, the
// home strip in one view, and on the learner's click the list and its left pane, each in a view of its own
// at the program's places, loading the pages the program wrote for that list (as the program's page host
// serves them). It runs the engine with the program's own switches, so that the two differ only in what
// the program does besides.
//   velmora_click_bare <skin folder>
// A line "video", "exer" or "exam" on standard input names the list the next click on the home strip
// opens; the program answers "armed <list>" on standard output.
#include "bench/servedpage.h"
#include "platform/pagehost.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSocketNotifier>
#include <QUrl>
#include <QWebEngineView>
#include <cstdio>
#include <unistd.h>

namespace {

// The list pages the program writes, and the left pane it writes beside each.
struct List {
    const char* name;
    const char* page;
};
constexpr List kLists[] = {{"video", ".video.htm"}, {"exer", ".exer.htm"}, {"exam", ".test.htm"}};

// The served copy of a page the program wrote in the skin folder, as a URL (see servedCopy()).
QUrl servedPage(const QString& skin, const QString& name) {
    return QUrl::fromLocalFile(servedCopy(skin + QLatin1Char('/') + name));
}

class Window : public QWidget {
public:
    explicit Window(const QString& skin) {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setFixedSize(1017, 688);
        auto* client = new QWidget(this);
        client->setGeometry(4, 51, 1009, 633);
        m_home = new QWebEngineView(client);
        m_home->setGeometry(client->rect());
        m_home->load(servedPage(skin, QStringLiteral(".home.htm")));
        m_left = new QWebEngineView(client);
        m_left->setGeometry(4, 42, 248, 562);
        m_left->hide();
        for (const List& l : kLists) {
            auto* view = new QWebEngineView(client);
            view->setGeometry(250, 42, 763, 562);
            view->hide();
            const QString name = QString::fromLatin1(l.name);
            m_lists.insert(name, view);
            m_pages.insert(name, servedPage(skin, QString::fromLatin1(l.page)));
            m_leftPages.insert(name, servedPage(skin, QStringLiteral(".left.%1.htm").arg(name)));
        }
        qApp->installEventFilter(this);
        auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(input, &QSocketNotifier::activated, this, [this, input] {
            char line[64];
            const ssize_t n = read(STDIN_FILENO, line, sizeof line - 1);
            if (n <= 0) {
                input->setEnabled(false);
                return;
            }
            m_armed = QString::fromLatin1(line, n).trimmed();
            std::printf("armed %s\n", qPrintable(m_armed));
            std::fflush(stdout);
        });
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(8, 90, 192)); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease && !m_armed.isEmpty() &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && (w == m_home || m_home->isAncestorOf(w)))
                open(std::exchange(m_armed, QString()));
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    void open(const QString& list) {
        QWebEngineView* view = m_lists.value(list);
        if (!view)
            return;
        for (QWebEngineView* other : std::as_const(m_lists))
            if (other != view)
                other->hide();
        view->show();
        m_left->show();
        m_left->load(m_leftPages.value(list));
        view->load(m_pages.value(list));
    }

    QWebEngineView* m_home = nullptr;
    QWebEngineView* m_left = nullptr;
    QHash<QString, QWebEngineView*> m_lists;
    QHash<QString, QUrl> m_pages;
    QHash<QString, QUrl> m_leftPages;
    QString m_armed;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <skin folder>\n", argv[0]);
        return 2;
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    setPageEngineSwitches();
    Window window(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
    const QSize screen = app.primaryScreen()->geometry().size();
    window.move((screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2);
    window.show();
    return app.exec();
}
