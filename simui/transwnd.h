// Range-drag overlay: covers the frame with a picture of it and shades the band being dragged.
#pragma once

#include "simui/winstyles.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

class CTransWnd : public QWidget {
public:
    QPoint m_ptAnchor;          // start of the drag, in the frame's coordinates
    QPoint m_ptTarget{0, 0};    // the pointer becomes a cross within 20 pixels of it
    SlotFn m_pfnDone = nullptr; // the drag ended: the overlay is already hidden

    // Registers the overlay with the loaded question, which deletes it.
    explicit CTransWnd(QWidget* pParent);

    // Pictures what lies under `rc` of the parent, then covers it. The mouse is captured, so the release
    // of the drag that started on the parent reaches the overlay.
    void CreateOverlay(const QRect& rc);

    // Shading of one band pixel at `percent` (20 for the drag band): a grey of the colour, blended in.
    static QRgb ShadePixel(QRgb c, double percent);

    // The overlay holds its pictures only while it is shown.
    bool hasPictures() const { return !m_snapshot.isNull() || !m_shaded.isNull(); }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    // The program's own rendering of `rc` of the parent (never the screen, which may show other
    // programs' windows on top).
    QImage CaptureScreen(const QRect& rc) const;
    // The whole snapshot shaded; painting shows it only inside the band.
    QImage ShadeSelection(const QImage& snapshot, double percent) const;
    QRect band() const;
    void finish();

    QRect m_rcOverlay;
    QImage m_snapshot;
    QImage m_shaded;
    QPoint m_ptPointer;
    bool m_bMoved = false;
    bool m_bCross = false;
};
