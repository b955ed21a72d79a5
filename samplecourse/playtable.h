// The play table of the questions (play.tbl): what a learner does on each frame and what is recorded.
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <Qt>
#include <optional>
#include <stdexcept>
#include <vector>

namespace playtest {

// A point, or an area x1..x2, y1..y2 with both limits included.
struct Area {
    int x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    bool isArea = false;

    QPoint centre() const { return QPoint((x1 + x2) / 2, (y1 + y2) / 2); }
    bool contains(QPoint p) const { return p.x() >= x1 && p.x() <= x2 && p.y() >= y1 && p.y() <= y2; }
    static Area at(QPoint p) { return Area{p.x(), p.x(), p.y(), p.y(), false}; }
};

enum class Verb {
    Click,
    RClick,
    Dbl,
    Press,
    Release,
    Key,
    Type,
    Button,
    Check,
    Combo,
    Spin,
    Scroll,
    Menu,
    Pop,
    Xps,
    Tb,
    Drag,
    Range,
    Closed,
    Open,
    Move
};

// How the pointer uses a control or an item: a left click, a right press (and its release), or a move onto
// it without a button.
enum class Use { Left, Right, Hover };

// The event during which a question takes a step.
enum class Phase { Press, Release, Key, KeyRelease, Move };

struct Action {
    Verb verb = Verb::Click;
    Area at;                         // where the mouse acts; the start of a drag
    Area to;                         // the end of a drag
    Qt::KeyboardModifiers modifiers; // held during a click, key or range drag
    Qt::Key key = Qt::Key_unknown;   // key
    QString text;   // typed text; the combo item chosen; the arrow (up, down) or page (pageup, pagedown)
                    // clicked; "to" for a scroll bar's thumb dragged
    QString target; // menu, pop, xps, tb: what the road leads to ("03_05", "tool", "prog_17", "format_16")
    int item = 0;   // menu, pop, xps, tb: the item clicked at the end (0: none); scroll to: the position
    std::optional<int> pick;      // a system popup menu opens: the command chosen (0 dismisses it)
    std::optional<QPoint> pickAt; // where that menu's top-left corner lies; else one pixel below the press
    std::optional<QPoint> on;     // button: the frame point on it where the click lands; else its middle
    bool anyText = false;         // type: the step is taken whatever the box holds (no wrong text exists)
    Use use = Use::Left;          // button, check, menu, pop, tb, xps: how the control or item is used

    // A mouse action on the frame surface, which the boundary sweep can move.
    bool onSurface() const {
        return verb == Verb::Click || verb == Verb::RClick || verb == Verb::Dbl || verb == Verb::Press ||
               verb == Verb::Release || verb == Verb::Drag || verb == Verb::Range || verb == Verb::Move;
    }
    // The event that takes the step when this action is accepted: a press on the frame surface (a click,
    // right click or double click) or on a spin or scroll-bar arrow or a scroll bar's page; the moves of a
    // scroll bar's thumb, which the event log counts with their press; the release of a button, check box,
    // combo item or component item, the drop of an image-list drag and the end of a range drag; a key's
    // press; the right press on a control or item; the move of a pointer that only moves. None for typing,
    // whose edit may take it at any keystroke.
    std::optional<Phase> acceptedAt() const;
};

struct Row {
    int line = 0;   // in the table file
    QString source; // the row as written
    int question = 0;
    int frame = 0;
    int method = 0; // 0: ignored input
    int then = 0;   // frame reached by an accepted input
    std::vector<Action> actions;
    // A blink row: the image buttons that blink on its frame, named as the actions name them ("menu 05#2",
    // "title 5", "pop field#9", "tb format_16#4", "xps start", "xps prog_17#1", "button 323,308"), sorted.
    std::optional<QStringList> blink;

    bool accepted() const { return method > 0; }
};

class TableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the table; a malformed row throws TableError naming its line.
std::vector<Row> parseTable(const QString& text);
std::vector<Row> loadTable(const QString& path);

// The table shipped with the tests.
const std::vector<Row>& playTable();
// The questions it names, in order of first appearance.
std::vector<int> tableQuestions();

} // namespace playtest
