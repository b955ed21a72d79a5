// The reader of frame_contents.tsv: what the sample questions' frames show inside their dialogs, task
// panes and worksheets, placed where the questions take their input.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace samplecourse {

// How a `format` row shows the cells of its range; what it leaves unset keeps the sheet's own look.
struct CellFormat {
    bool bold = false;
    bool plain = false; // not bold, not even in a table's head row: a list without a head
    bool italic = false;
    bool underline = false;
    int size = 0;         // text height in pixels; 0 for the sheet's
    QColor colour;        // of the text
    QColor fill;          // of the cells' ground, which hides their grid lines
    QColor pattern;       // of a hatching over the ground
    QString border;       // "outline", "all" or "bottom"; empty for none
    int borderWidth = 1;  // in pixels
    QColor borderColour;  // black unless given
    Qt::Alignment align;  // horizontal; none for the value's own (numbers right, text left)
    Qt::Alignment valign; // vertical; none for centred
    bool merge = false;   // one cell over the range: its first value centred in it, no inner lines
    bool across = false;  // the first value centred across the range, the cells kept
    bool wrap = false;    // long values wrap onto more lines inside the range
    // A conditional format: its text settings go only to the numbers of its range that meet these.
    std::optional<double> atLeast;
    std::optional<double> below;
};

// One sheet tab of a `tabs` row.
struct SheetTab {
    QString name;
    bool active = false;      // the sheet shown, its name in bold
    bool selected = false;    // grouped with the active one: white like it
    QColor colour;            // of the tab's ground when set; invalid for none
    bool scrolledOut = false; // scrolled out of the row to its left by the tab scroll buttons: not drawn
};

// A sheet tab a frame's window draws, and its place in the tab row.
struct PlacedSheetTab {
    SheetTab tab;
    QRect place; // a tab scrolled out of the row keeps the place of the tab after it and is not drawn
};

// One thing drawn on some frames of a question. For `cells`, `rows`, `columns` and `outline`, `cell` is
// the reference of the grid cell it starts from ("A1") and `rect` stays empty; for `format`, `cell` and
// `range` name its cells; for every other kind `rect` is the frame rectangle it fills.
struct ContentItem {
    int line = 0;            // line of the table, for messages
    std::vector<int> frames; // the frames it is drawn on, from 1
    bool everyFrame = false; // "*": on every frame its questions have
    QString kind;            // one of contentKinds()
    QRect rect;
    QString cell;
    QRect range;
    CellFormat format;
    std::vector<SheetTab> tabs; // for `tabs`
    QString text;
};

struct FrameContents {
    std::map<int, std::vector<ContentItem>> byQuestion;
    // "<fileName>:<line>: <what is wrong>"; empty when the table is sound.
    QString error;

    // The items of question `id` drawn on frame `frame`, in table order.
    std::vector<const ContentItem*> on(int id, int frame) const;
};

// The kinds a row may name (its layout is described at the top of frame_contents.tsv).
const QStringList& contentKinds();

// Parses the text of a contents table; `fileName` only names it in error messages.
FrameContents parseFrameContents(const QString& text, const QString& fileName);

// The generator's own table, read once.
const FrameContents& frameContents();

} // namespace samplecourse
