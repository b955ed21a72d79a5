// The drag picture of an image-list drag: a picture that follows the pointer over a window while a
// question's drag is in progress.
#pragma once

#include "simui/winstyles.h"

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <vector>

class QPixmap;
class QWidget;

// Image list flags.
enum : unsigned {
    ILC_MASK = 0x0001,
    ILC_COLOR24 = 0x0018,
};

class CImageList {
public:
    CImageList() = default;
    // Ends a drag of this list that is still in progress: its picture goes.
    ~CImageList();
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    // Pictures of cx x cy pixels; with ILC_MASK each keeps a mask. The counts are kept for the record only.
    bool Create(int cx, int cy, unsigned flags, int initial, int grow);
    // Adds the top-left cx x cy part of `bitmap`, the pixels of `mask` colour transparent when the list
    // has masks. Returns the image's index, or -1 for a missing picture.
    int Add(const QPixmap* bitmap, COLORREF mask);
    int GetImageCount() const { return int(m_images.size()); }

    // Starts dragging image `image` with `hotSpot` as the point of the picture under the pointer. One
    // drag at a time: a new one ends the one before.
    bool BeginDrag(int image, QPoint hotSpot);
    // Shows the drag picture over `lock` with the pointer at `at` (in `lock`'s coordinates).
    static bool DragEnter(QWidget* lock, QPoint at);
    // Moves the picture so that the pointer is at `at` of the window it was entered on.
    static bool DragMove(QPoint at);
    // Hides the picture.
    static bool DragLeave(QWidget* lock);
    // Ends the drag.
    static void EndDrag();

    // The picture being dragged while one is shown (tests), else nullptr.
    static QWidget* dragPicture();

private:
    QSize m_size;
    bool m_bMask = false;
    std::vector<QImage> m_images;
};
