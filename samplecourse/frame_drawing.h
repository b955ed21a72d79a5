// What the files drawing the sample frames share: the painter that keeps its texts, the cell grid of the
// spreadsheet window, and the pieces one of them draws for another.
#pragma once

#include "samplecourse/frame_backgrounds.h"
#include "samplecourse/frame_contents.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace samplecourse {

// A painter that keeps every text it writes, and where: what a frame says is then known without reading
// pixels.
class Sketch : public QPainter {
public:
    using QPainter::QPainter;
    void write(const QRect& r, int flags, const QString& text) {
        QRect ink;
        drawText(r, flags, text, &ink);
        if (!text.trimmed().isEmpty()) {
            texts << text;
            placed.push_back({r, text, ink});
        }
    }
    QStringList texts;
    std::vector<PlacedText> placed;
};

const QSize kFrameSize(800, 600);
// The cell grid of the spreadsheet window, as the questions take their cells: the row numbers' column
// kRowHeaderWidth wide, column A right of it (from x 35 unless an outline bar stands left of the numbers),
// row 1 from y 144.
constexpr int kRowHeaderWidth = 35;
constexpr int kGridTop = 144;
constexpr int kColumnWidth = 72;
constexpr int kRowHeight = 19;
constexpr int kGridBottom = 500;
constexpr int kGridRows = (kGridBottom - kGridTop + kRowHeight - 1) / kRowHeight;

// The cell grid (frame_window.cpp).

// Sets the grid of the frame being drawn or read from its `items`: the widths a `widths` item gives the
// columns from A on ("60;90;...", kColumnWidth after the last given), and the outline bar an `outline`
// item stands left of the row numbers, which pushes them and the columns right. No items: the plain grid.
void setSheetGrid(const std::vector<const ContentItem*>& items);
// The left edge of column A: the row numbers' column lies left of it.
int gridLeft();
// The left edge of column `c` (0 for A).
int columnLeft(int c);
// The grid columns from `from` (0 for A) that the frame shows, the last one cut by its edge.
int gridColumns(int from);
// A cell's rectangle in the drawn grid, from its column letter and row number.
QRect cellRect(QChar column, int row);
// The labels of `count` row or column headers from those `text` gives (split by ";", an empty one
// joining its row to the one above): after the last given, numbers or letters go on one by one from it,
// or from `first` (a row number, or a column from 0 for A) when none is given.
QStringList headerLabels(const QString& text, int first, int count, bool letters);
// The column letters over the grid from column `from` (0 for the first): one label per grid column. An
// empty label makes the column left of it one grid column wider, so the sheet's line between them goes.
void drawColumnHeaders(Sketch& p, int from, const QStringList& labels);
// The row numbers beside the grid from grid row `from` (1 for the top): one label per grid row. An empty
// label makes the row above it one grid row taller, so the sheet's line between them goes as well.
void drawRowHeaders(Sketch& p, int from, const QStringList& labels);

// The windows, the dialogs around their contents and the step note (frame_window.cpp).

// The sheet tabs the worksheet window of a frame with `items` shows, each with its place in the row: those a
// `tabs` item gives from its corner, else Sheet1 to Sheet3 from (69, 502) with Sheet1 shown.
std::vector<PlacedSheetTab> sheetTabsOf(const std::vector<const ContentItem*>& items);
// The workbook a worksheet window names when none is open (the program's grey workspace shows).
inline const QString kNoWorkbook = QStringLiteral("-");

// Worksheet window: title bar, menu and toolbar strips, name box and formula bar, the cell grid with its
// column letters and row numbers, sheet tabs, status bar and the task bar. The components a frame builds
// lie over these strips at the same places.
void drawWorksheetWindow(Sketch& p, const QString& nameBox, const std::vector<PlacedSheetTab>& tabs,
                         const QString& book);
// A toolbar strip of the program (`text` "general", or with buttons moved: "general;9=201,40") in `r`, as the
// simulated toolbar shows it, on a frame that does not build the toolbar but stands in the same window;
// "drawing" is the drawing toolbar, which no frame builds.
void drawToolbarStrip(Sketch& p, const QRect& r, const QString& text);
// The desktop: its background, the program's icon where the questions select it, and the task bar
// with the start button.
void drawDesktop(Sketch& p);
// A window of its own over the whole frame (the help window, the print preview): its title bar and a
// pale body.
void drawToolWindow(Sketch& p, const QString& title);
// A button face with its caption, in two lines when it is wider than the face and the face is tall enough.
void drawButtonFace(Sketch& p, const QRect& r, const QString& caption);
// A dialog's shadow, face, border and title bar (of `titleHeight`), the pen left white for the title's
// text; returns the title bar.
QRect drawDialogShell(Sketch& p, const QRect& box, int shadow, int titleHeight);

// The title and open tab of a dialog frame; a frame that shows only a tab keeps the dialog it lies in.
struct DialogName {
    QString title;
    QString tab;
};

// Where a frame that confirms shows its Cancel button: beside its lowest image button (its OK).
std::optional<QRect> cancelSlot(const FrameInputs& in, const SampleFrame& f);
// Everything a frame's input and targets touch.
QRect inputBounds(const FrameInputs& in, const std::vector<QRect>& targets);
// A dialog around `bounds`, with room for its title bar, at least a usual dialog's size, on screen.
QRect dialogBox(const QRect& bounds);
// A dialog frame: its box, title bar, tab and the faces of the buttons it takes clicks on. `own` are the
// things the question's table draws inside; where they lie, the plain faces give way to them.
void drawDialog(Sketch& p, const QRect& box, const DialogName& name, const FrameInputs& in,
                const SampleFrame& f, const std::vector<const ContentItem*>& own);
// The step text: a note where the hint window does not lie, with room for its text, beside the frame's
// dialog rather than on it, and over as little of the targets as may be. With `apart`, the note is drawn
// into that picture of its own size instead of onto the frame (its texts still count as the frame's).
QRect drawStepNote(Sketch& p, const QString& text, const QRect& hint, const QRect& dialog,
                   const std::vector<QRect>& targets, QImage* apart = nullptr);
// The cells a text names: selected as the spreadsheet shows them.
void drawCellReferences(Sketch& p, const std::vector<std::pair<QString, QRect>>& refs);
// Each of those cells tagged with its reference, over what the frame has written and clear of its texts
// where there is room; returns where the tags stand.
std::vector<QRect> drawCellTags(Sketch& p, const std::vector<std::pair<QString, QRect>>& refs);

// What the sheet holds (frame_sheet.cpp).

// The cells a table item fills.
QRect cellsExtent(const ContentItem& item);
// The frame rectangle of a format row's cells, grid lines around them included.
QRect rangeRect(const QRect& range);
// The grounds a format gives its cells (a fill, a hatching, or the plain white of one merged cell), laid
// before the values so that the grid lines under them go as they do on a formatted sheet.
void drawFormatGrounds(Sketch& p, const std::vector<const ContentItem*>& formats);
// The borders formats draw around or between their cells, over the values' grid.
void drawFormatBorders(Sketch& p, const std::vector<const ContentItem*>& formats);
// A sheet's item of the kinds `rows`, `columns`, `outline`, `cells`, `comment`, `break`, `chart` and `mark`,
// `text` being its text without the leading "*" of a chosen one; items of other kinds draw nothing here.
void drawSheetItem(Sketch& p, const ContentItem& item, const QString& text,
                   const std::vector<const ContentItem*>& formats);
// The width of the outline bar an `outline` item's text draws: a column for each of its levels.
int outlineBarWidth(const QString& text);
// The question's chart in `box` as the question first shows it, unless one of the frame's `items` draws a
// chart of its own (the steps changed or moved it).
void drawQuestionChart(Sketch& p, const QRect& box, const std::vector<const ContentItem*>& items);

// What dialogs and task panes hold (frame_controls.cpp).

// A control of the kinds a dialog or task pane shows (labels, texts, tabs, fields, lists, choices, buttons,
// groups, the line-style, colour and pattern lists, previews, icons, arrows, panes, fold buttons, folded
// dialogs, links), `text` being its text without the leading "*" that marks it `chosen`; false for an
// item of another kind, which it leaves undrawn.
bool drawControl(Sketch& p, const ContentItem& item, const QString& text, bool chosen);

} // namespace samplecourse
