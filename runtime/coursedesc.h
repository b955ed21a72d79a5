// The values of a question's course description: hint boxes, hint lines and target outlines.
#pragma once

#include "platform/profile.h"
#include "simui/winstyles.h"

#include <QPolygon>
#include <QRect>
#include <QString>
#include <vector>

namespace coursedesc {

// Values are read up to this many bytes of the Chinese code page; the rest is cut.
constexpr int kMaxValueBytes = 1022;

// The value of [Course] `key` in `file`, cut to kMaxValueBytes.
QString readValue(const QString& key, const QString& file);
// The same from a description read once, for reading many keys.
QString readValue(const QString& key, const profile::Snapshot& description);

// "x,y,width,height": numbers as the C library scans "%d,%d,%d,%d"; those not given stay 0.
struct HintBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
HintBox parseHintBox(const QString& value);

// "(r,g,b),text": the colour from the low byte of each number (those not given are 0); the text is
// everything after the first comma that follows the first ")". A value without ")" is all text; one
// without a comma after it has the rest after the ")" as text.
struct HintLine {
    COLORREF color = 0;
    QString text;
};
HintLine parseHintLine(const QString& value);

// Outline groups "<(r,g,b),k,c1,...,ck>" anywhere in the value; text between groups is ignored.
// k = 4 gives a rectangle (left, top, right, bottom), any other k >= 2 a polyline of k/2 points.
// A group without its ">", with a count below 2, fewer coordinates than its count needs, or a
// malformed colour or number is skipped.
struct Outline {
    int kind = 0; // 0 rectangle, 1 polyline
    COLORREF color = RGB(255, 0, 0);
    QRect rect;
    QPolygon points;
};
std::vector<Outline> parseOutlines(const QString& value);

} // namespace coursedesc
