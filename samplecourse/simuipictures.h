// Every picture the simulated menu bar, popups, toolbars and start menu ask the image store for.
#pragma once

#include "samplecourse/caption_table.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>
#include <vector>

namespace samplecourse {

class Pack;

struct SimuiPicture {
    // What the picture shows, which decides how it is drawn.
    enum class Kind {
        Background,   // a panel's or strip's ground, covered by its items
        Title,        // a menu title of the menu bar
        MenuItem,     // an item of a drop-down, sub-menu, popup or start-menu cascade
        StartItem,    // an item of the start panel
        StartButton,  // the start button
        ToolButton,   // a toolbar button: its face, or its caption where it is wide enough
        ColourCell,   // a cell of a colour grid
        BorderCell,   // a cell of the borders grid
        ChartTypeCell // a cell of the chart-type grid
    };
    QString pack;  // pack base name: "Menu_PlixMain", "popup_plix", "gjl_plix", "menu_smenu"
    QString entry; // file name inside the pack, e.g. "btn_02_04_in.jpg"
    QString item;  // the middle of an item's picture names ("02_04", "03_07_ck"); empty for a ground
    QSize size;    // sized so that every panel lines up under its opener
    Kind kind = Kind::Background;
    QString caption;         // the item's caption from the caption table
    QString face;            // what a small toolbar button shows (its caption's short form)
    bool hot = false;        // an _in picture: drawn highlighted
    bool ticked = false;     // drawn with its tick (a ticked look, or a toolbar shown)
    bool opensPanel = false; // the item opens a sub-menu or drop-down: drawn with its arrow
    QColor colour;           // a colour cell's colour
    int gridIndex = 0;       // a border or chart-type cell's place in its grid, row by row from 0
    // The image store's name of the picture: pack, a backslash, entry.
    QString name() const { return pack + QLatin1Char('\\') + entry; }
};

// The widths of the menu bar's ten titles (items "01".."10"), left to right: each title stands right above
// its drop-down, and the titles touch with a 1-pixel gap from x 25.
inline constexpr int kMenuTitleWidths[10] = {59, 57, 59, 59, 56, 59, 57, 57, 58, 57};

// The font the simulated components and the frames around them write in, at `pixels`.
QFont uiFont(int pixels, bool bold = false);

// The caption table captions.tsv as the generator read it (its error names the problem, if any).
const CaptionTable& captionTable();

// All of them, pack by pack, the checked-state variants included.
const std::vector<SimuiPicture>& simuiPictures();

// The picture a person sees.
QImage drawSimuiPicture(const SimuiPicture& picture);

// The colour of cell (row, column) of a colour grid, both counted from 1 as a person counts them on
// screen (the first row under the grid's top item is row 1).
QColor paletteColour(int row, int column);

// Adds every picture of the pack `packName` ("menu_smenu", ...) to `pack`.
void addSimuiPictures(Pack& pack, const QString& packName);

} // namespace samplecourse
