// The drag picture of an image-list drag, shown over the window the drag was entered on.
#include "questions/common/imagelist.h"

#include <QLabel>
#include <QPixmap>
#include <algorithm>

namespace {

// The one drag in progress.
struct Drag {
    // The list whose BeginDrag started the drag. The destructor compares itself against it, and
    // EndDrag resets it to nullptr.
    const CImageList* owner = nullptr;
    QImage image;
    QPoint hotSpot;
    // QPointer reads null once the label is deleted, for example with its parent window. DragEnter
    // then builds a new label, and the other calls skip the move.
    QPointer<QLabel> picture; // a child of the window the drag was entered on
};

// Function-local static: one drag record shared by every list, created on first use.
Drag& drag() {
    static Drag d;
    return d;
}

} // namespace

// Only the owning list ends the drag, so destroying another list leaves a running drag alone.
// Without this, `owner` would point at a destroyed list.
CImageList::~CImageList() {
    if (drag().owner == this)
        EndDrag();
}

// Non-positive sizes are refused and leave the list unchanged. A successful call drops every image
// added before, and the last two arguments are ignored.
bool CImageList::Create(int cx, int cy, unsigned flags, int, int) {
    if (cx <= 0 || cy <= 0)
        return false;
    m_size = QSize(cx, cy);
    m_bMask = (flags & ILC_MASK) != 0;
    m_images.clear();
    return true;
}

// Each image is a fresh transparent cx x cy canvas. Only the overlap of the bitmap and the canvas
// is copied, so a smaller bitmap leaves the rest transparent. With masks, a pixel matches the key
// on its RGB alone, alpha ignored, and becomes 0, which is fully transparent. For example, with
// mask RGB(255,255,255) the key is 0xFFFFFF, so an opaque white pixel 0xFFFFFFFF becomes 0.
int CImageList::Add(const QPixmap* bitmap, COLORREF mask) {
    if (!bitmap || bitmap->isNull() || m_size.isEmpty())
        return -1;
    QImage image(m_size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QImage source = bitmap->toImage().convertToFormat(QImage::Format_ARGB32);
    const QRgb key = colorFromRef(mask).rgb() & 0x00FFFFFFu;
    for (int y = 0; y < std::min(m_size.height(), source.height()); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < std::min(m_size.width(), source.width()); ++x)
            to[x] = m_bMask && (from[x] & 0x00FFFFFFu) == key ? 0 : from[x];
    }
    m_images.push_back(std::move(image));
    return int(m_images.size()) - 1;
}

bool CImageList::BeginDrag(int image, QPoint hotSpot) {
    if (image < 0 || size_t(image) >= m_images.size())
        return false;
    // Ending first removes the previous drag's picture, whichever list owned it.
    EndDrag();
    Drag& d = drag();
    d.owner = this;
    d.image = m_images[size_t(image)];
    d.hotSpot = hotSpot;
    return true;
}

bool CImageList::DragEnter(QWidget* lock, QPoint at) {
    Drag& d = drag();
    if (!d.owner || !lock)
        return false;
    // The label is rebuilt only when there is none or it belongs to another window. Deleting a
    // null pointer is a no-op, so the first entry needs no check.
    if (!d.picture || d.picture->parentWidget() != lock) {
        delete d.picture.data();
        d.picture = new QLabel(lock);
        // Mouse events pass through the picture to the window under it, so presses and releases
        // are not swallowed by the label.
        d.picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        d.picture->setPixmap(QPixmap::fromImage(d.image));
        d.picture->resize(d.image.size());
    }
    // The hot spot is subtracted so it sits under the pointer. For example, pointer (100, 50) with
    // hot spot (0, 0) puts the picture's top-left at (100, 50).
    d.picture->move(at - d.hotSpot);
    d.picture->show();
    d.picture->raise();
    return true;
}

bool CImageList::DragMove(QPoint at) {
    Drag& d = drag();
    if (!d.picture)
        return false;
    d.picture->move(at - d.hotSpot);
    return true;
}

// The label is hidden but kept, so a later DragEnter on the same window reuses it. dragPicture
// reports nullptr while it is hidden.
bool CImageList::DragLeave(QWidget*) {
    Drag& d = drag();
    if (d.picture)
        d.picture->hide();
    return true;
}

// Safe to call with no drag running: the delete of a null label does nothing and the fields are
// just reset.
void CImageList::EndDrag() {
    Drag& d = drag();
    delete d.picture.data();
    d.picture = nullptr;
    d.owner = nullptr;
    d.image = QImage();
}

QWidget* CImageList::dragPicture() {
    Drag& d = drag();
    return d.picture && d.picture->isVisible() ? d.picture.data() : nullptr;
}
