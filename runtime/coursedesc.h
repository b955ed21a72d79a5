// The values of a question's course description: hint boxes, hint lines and target outlines.
#pragma once

#include "platform/profile.h"
#include "simui/winstyles.h"

#include <QPolygon>
#include <QRect>
#include <QString>
#include <vector>

namespace coursedesc {

// Coordinates and sizes from the description are held within +-kMaxCoordinate: far beyond any screen,
// and small enough that sizes and sums made from them stay within int.
constexpr int kMaxCoordinate = 1 << 20;

// Values are read up to this many bytes of the Chinese code page; the rest is cut.
constexpr int kMaxValueBytes = 1022;

// The value of [Course] `key` in `file`, cut to kMaxValueBytes.
QString readValue(const QString& key, const QString& file);
// The same from a description read once, for reading many keys.
QString readValue(const QString& key, const profile::Snapshot& description);

// A frame has at most this many hint lines, whatever its TISHI_n_LC says.
constexpr int kMaxHintLines = 64;

// The number of hint lines of frame `frame`: TISHI_n_LC, but never beyond the highest TISHI_n_LINE_m the
// description holds (lines missing below that one read as empty) nor beyond kMaxHintLines.
int hintLineCount(int frame, const profile::Snapshot& description);

// "x,y,width,height": numbers as the C library scans "%d,%d,%d,%d"; those not given stay 0. Each is
// held within kMaxCoordinate, so geometry made from them cannot overflow.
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
// Coordinates are held within kMaxCoordinate.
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
