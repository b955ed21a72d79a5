// Shared pieces of the engine tests: pictures, a host page that records posted messages, question archives.
#pragma once

#include "app/archivewriter.h"
#include "app/globals.h"
#include "platform/textfile.h"
#include "runtime/framemgr.h"
#include "tests/common/testsupport.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <utility>
#include <vector>

namespace enginetest {

inline QPixmap solid(QSize size, QColor color) {
    QPixmap p(size);
    p.fill(color);
    return p;
}

inline QByteArray jpeg(QSize size, QColor color) {
    return testsupport::solidPicture(size, color, "JPEG", 95);
}

// The colour of one pixel of a widget as it paints now.
inline QColor pixel(QWidget* w, QPoint at) {
    return w->grab().toImage().pixelColor(at);
}

// Colours equal within the loss of a JPEG round trip.
inline bool near(QColor a, QColor b, int tolerance = 24) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Mouse input as the window system delivers it: through the top-level window, so Qt works out the target
// widget, enter and leave, the implicit grab and double clicks (down, up, double click, up) itself.
inline QPoint inWindow(QWidget* w, QPoint at) {
    return w->mapTo(w->window(), at);
}
inline void moveTo(QWidget* w, QPoint at) {
    QTest::mouseMove(w->window()->windowHandle(), inWindow(w, at));
}
inline void press(QWidget* w, Qt::MouseButton b, QPoint at) {
    QTest::mousePress(w->window()->windowHandle(), b, {}, inWindow(w, at));
}
inline void release(QWidget* w, Qt::MouseButton b, QPoint at) {
    QTest::mouseRelease(w->window()->windowHandle(), b, {}, inWindow(w, at));
}
inline void click(QWidget* w, Qt::MouseButton b, QPoint at) {
    QTest::mouseClick(w->window()->windowHandle(), b, {}, inWindow(w, at));
}
inline void doubleClick(QWidget* w, Qt::MouseButton b, QPoint at) {
    QTest::mouseDClick(w->window()->windowHandle(), b, {}, inWindow(w, at));
}

// A host page: the owner of a question's frames, recording the messages posted to it.
class Host : public QWidget {
public:
    Host() {
        resize(820, 640);
        show();
        [[maybe_unused]] bool exposed = QTest::qWaitForWindowExposed(this);
    }
    std::vector<int> messages;

protected:
    bool event(QEvent* e) override {
        if (e->type() == CWndMessage::eventType()) {
            messages.push_back(static_cast<CWndMessage*>(e)->m_nMsg);
            return true;
        }
        return QWidget::event(e);
    }
};

// A question loaded for the length of a test, made current and deleted at the end.
class LoadedQuestion {
public:
    explicit LoadedQuestion(CFrameMgr* tm = new CFrameMgr) : m_tm(tm) { Globals::s_pCurTM = tm; }
    ~LoadedQuestion() {
        delete m_tm;
        Globals::s_pCurTM = nullptr;
        Globals::s_pCurFrame = nullptr;
    }
    CFrameMgr* operator->() const { return m_tm; }
    CFrameMgr* get() const { return m_tm; }

private:
    CFrameMgr* m_tm;
};

// Writes "dat\tmdb\<id>.dat" with a course description and pictures.
inline void writeArchive(const testsupport::TempProgram& prog, int id, const QString& ini,
                         const std::vector<std::pair<QString, QByteArray>>& pictures) {
    ArchiveWriter w;
    w.addFile(QStringLiteral("course.ini"), textfile::toDisk(ini));
    for (const auto& [name, bytes] : pictures)
        w.addFile(name, bytes);
    prog.mkdir(QStringLiteral("dat/tmdb"));
    w.write(prog.file(QStringLiteral("dat/tmdb/%1.dat").arg(id)));
}

} // namespace enginetest
