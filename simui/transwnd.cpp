// Range-drag overlay: covers the frame with a picture of it and shades the band being dragged.
#include "simui/transwnd.h"

#include "platform/input.h"
#include "runtime/framemgr.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

CTransWnd::CTransWnd(QWidget* pParent) : QWidget(pParent) {
    hide();
    setAttribute(Qt::WA_NoMousePropagation);
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
    setWindowTitle(QStringLiteral("Trans"));
    RegisterOwnedWindow(this);
}

void CTransWnd::CreateOverlay(const QRect& rc) {
    m_rcOverlay = rc;
    m_bMoved = false;
    m_bCross = false;
    m_shaded = QImage();
    m_snapshot = CaptureScreen(rc);
    if (!m_snapshot.isNull())
        m_shaded = ShadeSelection(m_snapshot, 20);
    setGeometry(rc);
    setCursor(Qt::ArrowCursor);
    show();
    raise();
    grabMouse();
}

QImage CTransWnd::CaptureScreen(const QRect& rc) const {
    if (rc.isEmpty() || !parentWidget())
        return QImage();
    // The window's own rendering of that area: the frame with whatever panels float over it.
    QWidget* top = parentWidget()->window();
    QPixmap pm = top->grab(QRect(parentWidget()->mapTo(top, rc.topLeft()), rc.size()));
    QImage img = pm.toImage().convertToFormat(QImage::Format_RGB32);
    if (img.size() != rc.size())
        img = img.scaled(rc.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    img.setDevicePixelRatio(1);
    return img;
}

QRgb CTransWnd::ShadePixel(QRgb c, double percent) {
    const unsigned alpha = unsigned(percent * 255 / 100);
    const unsigned r = qRed(c), g = qGreen(c), b = qBlue(c);
    // The weights add up to more than 256, so bright colours overflow a byte and wrap: that is the
    // shade the drag band has always had.
    const unsigned grey = ((5 * r + 200 * g + 200 * b) >> 8) & 0xFF;
    auto blend = [&](unsigned ch) { return int(((grey * alpha + (255 - alpha) * ch) >> 8) & 0xFF); };
    return qRgb(blend(r), blend(g), blend(b));
}

QImage CTransWnd::ShadeSelection(const QImage& snapshot, double percent) const {
    QImage out = snapshot.convertToFormat(QImage::Format_RGB32);
    if (out.isNull())
        return out;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = ShadePixel(line[x], percent);
    }
    return out;
}

QRect CTransWnd::band() const {
    // Only pixels strictly between the anchor and the pointer, on both axes, belong to the band.
    const int left = m_ptAnchor.x() + 1;
    const int top = m_ptAnchor.y() + 1;
    const int right = m_ptPointer.x() - 1;
    const int bottom = m_ptPointer.y() - 1;
    if (right < left || bottom < top)
        return QRect();
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void CTransWnd::paintEvent(QPaintEvent*) {
    if (m_snapshot.isNull())
        return;
    QPainter p(this);
    p.drawImage(0, 0, m_snapshot);
    const QRect b = band();
    if (m_bMoved && !b.isEmpty())
        p.drawImage(b.topLeft(), m_shaded, b);
}

void CTransWnd::mouseMoveEvent(QMouseEvent*) {
    m_ptPointer = input::cursorPos(this);
    m_bMoved = true;
    update();
    const QPoint d = m_ptPointer - m_ptTarget;
    const bool nearTarget = qAbs(d.x()) <= 20 && qAbs(d.y()) <= 20;
    if (!m_bCross && nearTarget) {
        setCursor(Qt::CrossCursor);
        m_bCross = true;
    } else if (m_bCross && !nearTarget) {
        setCursor(Qt::ArrowCursor);
        m_bCross = false;
    }
}

void CTransWnd::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        finish();
}

void CTransWnd::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        finish();
}

void CTransWnd::finish() {
    if (!isVisible())
        return;
    hide();
    releaseMouse();
    // Every attempt builds a new overlay that stays until the question goes; only the shown one needs
    // its pictures.
    m_snapshot = QImage();
    m_shaded = QImage();
    if (m_pfnDone)
        m_pfnDone();
}
