// How much of an outline's path a picture shows in the outline's colour, for tests that look at outlines.
#pragma once

#include <QColor>
#include <QImage>
#include <QPolygon>
#include <QRect>
#include <algorithm>
#include <cstdlib>

namespace testsupport {

// Points of an outline's path, and those of them the picture shows in the outline's colour.
struct OutlinePixels {
    int points = 0;
    int coloured = 0;
};

// Walks the path of an outline (a rectangle of kind 0, as the program draws it with its right and bottom
// one past the rectangle's, or the polygon of the other kinds): each point counts as coloured when it or a
// pixel beside it, across the line, has the colour `want` (as near as a JPEG keeps it).
inline OutlinePixels outlinePixels(const QImage& image, const QColor& want, int kind, const QRect& rect,
                                   const QPolygon& points) {
    const auto near = [&](QPoint p) {
        if (!image.rect().contains(p))
            return false;
        const QColor c = image.pixelColor(p);
        return std::abs(c.red() - want.red()) + std::abs(c.green() - want.green()) +
                   std::abs(c.blue() - want.blue()) <
               120;
    };
    QPolygon path = points;
    if (kind == 0) {
        const QPoint br(rect.right() + 1, rect.bottom() + 1);
        path = QPolygon(
            {rect.topLeft(), QPoint(br.x(), rect.top()), br, QPoint(rect.left(), br.y()), rect.topLeft()});
    }
    OutlinePixels n;
    for (int k = 0; k + 1 < path.size(); ++k) {
        const QPoint a = path[k], b = path[k + 1];
        const int steps = std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
        const QPoint across =
            std::abs(b.x() - a.x()) >= std::abs(b.y() - a.y()) ? QPoint(0, 1) : QPoint(1, 0);
        for (int i = 0; i < steps; ++i) {
            const QPoint p(a.x() + (b.x() - a.x()) * i / steps, a.y() + (b.y() - a.y()) * i / steps);
            ++n.points;
            if (near(p) || near(p - across) || near(p + across))
                ++n.coloured;
        }
    }
    return n;
}

} // namespace testsupport
