// Test stage for the simulated interface: a loaded question with a frame on screen, an image store
// holding every component picture, and real window-level mouse input.
#include "tests/simui/stage.h"

#include "app/globals.h"
#include "app/records.h"
#include "platform/codepage.h"
#include "runtime/frame.h"
#include "runtime/framemgr.h"
#include "samplecourse/simuipictures.h"
#include "tests/common/testsupport.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QWindow>
#include <stdexcept>

namespace simtest {

namespace {

// One picture in encoded form: its lower-case key, its PNG bytes and its size.
struct Encoded {
    QString key;
    QByteArray png;
    QSize size;
};

QByteArray solidPng(const QString& name, QSize size) {
    return testsupport::solidPicture(size, pictureColor(name), "PNG");
}

// PNG bytes under the pictures' .jpg names: the store decodes by content, and PNG keeps colours exact.
const std::vector<Encoded>& encodedPictures() {
    // Built once on first use and kept for the whole process, since every stage loads the same
    // list.
    static const std::vector<Encoded> all = [] {
        std::vector<Encoded> out;
        for (const auto& pic : samplecourse::simuiPictures())
            out.push_back({codepage::asciiLower(pic.name()), solidPng(pic.name(), pic.size), pic.size});
        return out;
    }();
    return all;
}

// (-1, -1) stands for the centre of w; the point is then moved into top-level window coordinates,
// which the QTest window functions take.
QPoint windowPoint(QWidget* w, QPoint p) {
    if (p == QPoint(-1, -1))
        p = w->rect().center();
    return w->mapTo(w->window(), p);
}

QWindow* windowOf(QWidget* w) {
    QWindow* win = w->window()->windowHandle();
    // A widget has a window handle only once its top-level window is shown.
    if (!win)
        throw std::runtime_error("widget is not on screen");
    return win;
}

} // namespace

QColor pictureColor(const QString& name) {
    // The lower-cased name is hashed with a fixed seed and its low three bytes become red, green
    // and blue, so a name gives the same colour in any letter case.
    const size_t h = qHash(codepage::asciiLower(name), 0x5eed);
    QColor c(int(h & 0xFF), int((h >> 8) & 0xFF), int((h >> 16) & 0xFF));
    // Never the colour image buttons draw transparent.
    if (c == QColor(255, 238, 255))
        c = QColor(254, 238, 255);
    return c;
}

QSize pictureSize(const QString& name) {
    // Reads the sample list, not a stage's store, so setPicture and removePicture do not change
    // its answer.
    const QString key = codepage::asciiLower(name);
    for (const Encoded& e : encodedPictures())
        if (e.key == key)
            return e.size;
    return QSize();
}

Stage::Stage(QPoint frameOrigin, Pictures pictures) : m_store(std::make_unique<CKM>()) {
    m_prevKM = Globals::s_pCurKM;
    // The previous store is kept and put back by the destructor, so a stage built while another
    // lives restores it.
    Globals::s_pCurKM = m_store.get();
    if (pictures == Pictures::Solid) {
        for (const Encoded& e : encodedPictures()) {
            auto rec = std::make_unique<CDBImage>();
            rec->m_strName = e.key;
            rec->m_hData = e.png;
            // The map holds a plain pointer, while m_arrImage owns the record.
            m_store->m_mapImage.insert(e.key, rec.get());
            m_store->m_arrImage.push_back(std::move(rec));
        }
    } else {
        const QString prevAppPath = Globals::s_strAppPath;
        // LoadImagePacks reads from the app path, which points at the sample course only for this
        // call.
        Globals::s_strAppPath = testsupport::sampleCourseDir();
        m_store->LoadImagePacks();
        Globals::s_strAppPath = prevAppPath;
    }

    m_host = std::make_unique<QWidget>();
    m_host->resize(frameOrigin.x() + 800, frameOrigin.y() + 600);
    m_host->show();
    // Input goes through the window handle, which exists only once the window is exposed.
    if (!QTest::qWaitForWindowExposed(m_host.get()))
        throw std::runtime_error("host window not exposed");

    m_question = new CFrameMgr;
    Globals::s_pCurTM = m_question;
    m_frame = new CFrame(m_host.get());
    m_frame->Create(IDD_CHILDPANEL, m_host.get());
    m_frame->setGeometry(QRect(frameOrigin, QSize(800, 600)));
    m_frame->show();
}

Stage::~Stage() {
    // The question and its windows go before the host, and the previous store is restored last.
    deleteQuestion();
    m_host.reset();
    Globals::s_pCurKM = m_prevKM;
}

void Stage::deleteQuestion() {
    // A second call does nothing.
    if (!m_question)
        return;
    delete m_question;
    m_question = nullptr;
    m_frame = nullptr;
    Globals::s_pCurTM = nullptr;
}

void Stage::setPicture(const QString& name, QSize size) {
    auto rec = std::make_unique<CDBImage>();
    rec->m_strName = codepage::asciiLower(name);
    rec->m_hData = solidPng(name, size);
    // The map now points at the new record; any older one stays in m_arrImage.
    m_store->m_mapImage.insert(rec->m_strName, rec.get());
    m_store->m_arrImage.push_back(std::move(rec));
}

void Stage::removePicture(const QString& name) {
    // Only the map entry goes, so lookups by name fail while the record stays owned.
    m_store->m_mapImage.remove(codepage::asciiLower(name));
}

void moveTo(QWidget* w, QPoint p) {
    QTest::mouseMove(windowOf(w), windowPoint(w, p));
}

void click(QWidget* w, QPoint p, Qt::MouseButton button) {
    QTest::mouseClick(windowOf(w), button, Qt::NoModifier, windowPoint(w, p));
}

void press(QWidget* w, QPoint p, Qt::MouseButton button) {
    QTest::mousePress(windowOf(w), button, Qt::NoModifier, windowPoint(w, p));
}

void release(QWidget* w, QPoint p, Qt::MouseButton button) {
    QTest::mouseRelease(windowOf(w), button, Qt::NoModifier, windowPoint(w, p));
}

void hoverClick(QWidget* w) {
    moveTo(w);
    click(w);
}

QColor shownColor(QWidget* w, QPoint p) {
    const QPoint at = w->mapTo(w->window(), p);
    // Grabbing from the top-level window also shows whatever is drawn over w, not just w's own
    // painting.
    return w->window()->grab(QRect(at, QSize(1, 1))).toImage().pixelColor(0, 0);
}

bool shown(const QWidget* w) {
    return w && w->isVisible();
}

} // namespace simtest
