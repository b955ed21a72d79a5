// The names of the places the sample questions' steps take: the cell under a frame point as the frame's
// sheet labels it, the item under it as the frame writes it. Texts that name a place (task texts, step
// notes, hint lines) take the name from here, so they cannot name another place than the step takes.
#pragma once

#include "samplecourse/frame_contents.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

namespace samplecourse {

// Which cell a point names: the cell it lies in, or, for a point on a grid line, the cell beside it (a drag
// starting at a range's top-left corner, ending at its bottom-right one, or starting at a fill handle).
enum class CellCorner { Inside, TopLeft, BottomRight };

// The grid cell of frame `frame` of question `id` at `at`: its column (0 for the first drawn) and row (0 for
// the top), by the column widths and the outline bar the frame's contents give its sheet, whatever labels
// its headers show; (-1, -1) off the grid.
QPoint gridCellAt(int id, int frame, QPoint at, CellCorner corner = CellCorner::Inside);

// The cell of frame `frame` of question `id` at `at` ("C1"), by the column widths, column letters and row
// numbers the frame's contents give its sheet; empty off the grid.
QString cellAt(int id, int frame, QPoint at, CellCorner corner = CellCorner::Inside);

// The cells a drag on the frame selects or fills, "B2:E5" (one cell alone "B2"): from the top-left corner
// it starts at, or, where that lies right of or below its end, from the fill handle it starts at.
QString rangeAt(int id, int frame, QPoint from, QPoint to);

// The caption of the item of frame `frame` of question `id` under `at` (a sheet tab, a dialog's tab, an
// icon, a link, a check box or radio button with its caption beside it, a list's row, an open colour list's
// swatch as "第 3 行第 4 个"), without its access key; empty where none.
QString itemAt(int id, int frame, QPoint at);

// The sheet tabs of frame `frame` of question `id`: those the frame's contents give, or the window's own
// Sheet1 to Sheet3 with Sheet1 shown; scrolled-out ones included, flagged.
std::vector<PlacedSheetTab> sheetTabsOn(int id, int frame);

struct FilledText {
    QString text;
    QString error; // what could not be filled; empty when all could
};

// `text` with each place it names filled in from the step of a frame that takes it: the first accepted
// row of that frame (by method) in the play table that acts at a point.
//   {cell:N}    the cell frame N's click takes (or where its drag starts)
//   {from:N}    the cell whose top-left corner frame N's drag starts at
//   {to:N}      the cell whose bottom-right corner frame N's drag ends at
//   {handle:N}  the cell whose fill handle frame N's drag starts at
//   {range:N}   the cells frame N's drag selects or fills
//   {item:N}    the caption of the item frame N's click takes
FilledText fillPlaceNames(int id, const QString& text);

} // namespace samplecourse
