// Callback controls of the simulated dialogs, driven by real mouse and key input on a frame.
#include "app/korvelapp.h"
#include "platform/input.h"
#include "runtime/frame.h"
#include "runtime/framemgr.h"
#include "simui/buttonex.h"
#include "simui/comboboxex.h"
#include "simui/componentkit.h"
#include "simui/editex.h"
#include "simui/scrollbarex.h"
#include "simui/spinbuttonctrlex.h"
#include "simui/statictrans.h"
#include "tests/common/testsupport.h"
#include "tests/simui/stage.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <vector>

using namespace simtest;

namespace {

// ---- Scroll bar ---------------------------------------------------------------------------------------

CScrollBarEx* g_bar = nullptr;
// Each entry is the scroll position that `recordBar` read when the bar called its vertical slot,
// so the vector holds one value per report, in order.
std::vector<int> g_barSeen;
// Counts calls to the horizontal slot only, so a horizontal bar's reports can be told apart from
// vertical ones in `g_barSeen`.
int g_hScrolls = 0;
// Slots take no arguments, so this reaches the bar through `g_bar` and records the position the
// bar already holds at the moment it reports.
int recordBar() {
    g_barSeen.push_back(g_bar->GetScrollPos());
    return 0;
}
int countHScroll() {
    ++g_hScrolls;
    return 0;
}

// A scroll bar as the dialogs create it: vertical, left-aligned, range 0..max.
CScrollBarEx* makeBar(Stage& stage, int max, int pos) {
    auto* bar = new CScrollBarEx;
    // A 40×200 rectangle at x 400..440, y 100..300 on the stage's frame, with control id 1004.
    bar->Create(WS_CHILD | WS_VISIBLE | SBS_VERT | SBS_LEFTALIGN, rectLTRB(400, 100, 440, 300), stage.frame(),
                1004);
    // The range is set before the position, so the position is accepted within 0..max rather than
    // against whatever range the bar had before.
    bar->SetScrollRange(0, max, true);
    bar->SetScrollPos(pos, true);
    // Only the vertical slot is connected; `g_bar` and the cleared `g_barSeen` are set last, so
    // each call starts with an empty record for its own new bar.
    bar->m_pfnVScroll = &recordBar;
    g_bar = bar;
    g_barSeen.clear();
    return bar;
}

} // namespace

// Each row builds a fresh stage and a bar with range 0..20, clicks one arrow or page area, and
// checks both the new position and what the slot saw.
TEST(ScrollBarEx, MouseActionsMoveByTheBarsOwnRuleAndReportTwice) {
    enum Part { LineUp, LineDown, PageUp, PageDown };
    struct Row {
        const char* what;
        int start;
        Part part;
        int end;
    };
    // The table fixes the bar's steps: a line is 1 and a page is 6 (10 to 16 down, 10 to 4 up),
    // and both clamp at 0 and 20, so 17 paged down gives 20 and 3 paged up gives 0.
    const Row rows[] = {
        {"line up", 5, LineUp, 4},       {"line up at the top stays", 0, LineUp, 0},
        {"line down", 5, LineDown, 6},   {"line down at the last stays", 20, LineDown, 20},
        {"page up", 10, PageUp, 4},      {"page up clamps at 0", 3, PageUp, 0},
        {"page down", 10, PageDown, 16}, {"page down clamps at the last", 17, PageDown, 20},
    };
    for (const Row& row : rows) {
        Stage stage;
        CScrollBarEx* bar = makeBar(stage, 20, row.start);
        EXPECT_EQ(bar->width(), CScrollBarEx::kStandardWidth) << row.what;
        // Maps the row's part to the Qt style sub-control, whose rectangle is where the real click
        // must land.
        const QStyle::SubControl part = row.part == LineUp     ? QStyle::SC_ScrollBarSubLine
                                        : row.part == LineDown ? QStyle::SC_ScrollBarAddLine
                                        : row.part == PageUp   ? QStyle::SC_ScrollBarSubPage
                                                               : QStyle::SC_ScrollBarAddPage;
        // The part's rectangle is read from the bar's style at run time; an empty one would make
        // the click miss the part, so the row stops there.
        const QRect r = testsupport::scrollBarPart(bar, part);
        ASSERT_FALSE(r.isEmpty()) << row.what;
        // A full press and release at the centre, so the bar sees a complete mouse action,
        // including its end.
        click(bar, r.center());
        EXPECT_EQ(bar->GetScrollPos(), row.end) << row.what;
        // One report for the step and one for the end of the scroll action, both seeing the new position.
        EXPECT_EQ(g_barSeen, (std::vector<int>{row.end, row.end})) << row.what;
    }
}

// A drag of the thumb by 80 pixels in two moves must move the position forward from 2 and report
// along the way.
TEST(ScrollBarEx, ThumbDragTracksThenReportsPositionAndEnd) {
    Stage stage;
    CScrollBarEx* bar = makeBar(stage, 20, 2);
    const QRect thumb = testsupport::scrollBarPart(bar, QStyle::SC_ScrollBarSlider);
    // The press lands on the thumb's centre; the moves and the release are given relative to that
    // same point, so the drag stays on one vertical line.
    press(bar, thumb.center());
    moveTo(bar, thumb.center() + QPoint(0, 40));
    moveTo(bar, thumb.center() + QPoint(0, 80));
    release(bar, thumb.center() + QPoint(0, 80));
    // The exact end depends on the bar's pixel size, so only its direction is checked.
    const int end = bar->GetScrollPos();
    EXPECT_GT(end, 2);
    // At least one tracking report plus the final position and the end report, hence three or more
    // entries.
    ASSERT_GE(g_barSeen.size(), 3u);
    // Tracking reports on the way, then the final position and the end of the action.
    EXPECT_EQ(g_barSeen[g_barSeen.size() - 1], end);
    EXPECT_EQ(g_barSeen[g_barSeen.size() - 2], end);
    // Tracking reports come in order of movement down the bar, so the first can't be past the
    // final position.
    EXPECT_LE(g_barSeen.front(), end);
}

// `VScroll` is called directly with each notification code on a bar of range 0..30, bypassing the
// mouse, and each call reports exactly once.
TEST(ScrollBarEx, NotificationCodesTable) {
    struct Row {
        unsigned code;
        int thumb;
        int start;
        int end;
    };
    // The thumb value matters only for the two thumb codes: 9 and 13 become the position. Other
    // rows clamp, so page up from 6 gives 0, page down from 25 gives 30, and end-scroll keeps 11.
    const Row rows[] = {
        {SB_LINEUP, 0, 0, 0},      {SB_LINEDOWN, 0, 30, 30},
        {SB_PAGEUP, 0, 6, 0},      {SB_PAGEDOWN, 0, 25, 30},
        {SB_TOP, 0, 17, 0},        {SB_BOTTOM, 0, 3, 30},
        {SB_THUMBTRACK, 9, 1, 9},  {SB_THUMBPOSITION, 13, 1, 13},
        {SB_ENDSCROLL, 0, 11, 11},
    };
    for (const Row& row : rows) {
        Stage stage;
        CScrollBarEx* bar = makeBar(stage, 30, row.start);
        bar->VScroll(row.code, row.thumb);
        EXPECT_EQ(bar->GetScrollPos(), row.end) << row.code;
        // The end of a scroll action reports too: question handlers count on the second report.
        EXPECT_EQ(g_barSeen, std::vector<int>{row.end}) << row.code;
    }
}

// Without `SBS_VERT` the bar is horizontal; both slots are set so the test can prove which one
// fires.
TEST(ScrollBarEx, HorizontalBarReportsThroughItsOwnSlot) {
    Stage stage;
    auto* bar = new CScrollBarEx;
    // A 200×17 strip at x 100..300, y 400..417; no range or position is set here.
    bar->Create(WS_CHILD | WS_VISIBLE, rectLTRB(100, 400, 300, 417), stage.frame(), 1004);
    bar->m_pfnVScroll = &recordBar;
    bar->m_pfnHScroll = &countHScroll;
    g_bar = bar;
    g_barSeen.clear();
    g_hScrolls = 0;
    // One click on the right arrow is a one-line step, followed by the end of the action.
    click(bar, testsupport::scrollBarPart(bar, QStyle::SC_ScrollBarAddLine).center());
    // Two horizontal reports, one for the step and one for the end, as with the vertical bar's two
    // reports.
    EXPECT_EQ(g_hScrolls, 2);
    // The vertical slot must stay silent on a horizontal bar, so nothing reaches `recordBar`.
    EXPECT_TRUE(g_barSeen.empty());
    EXPECT_EQ(bar->GetScrollPos(), 1);
}

TEST(ScrollBarEx, ContextMenuCommandsScrollAndReportTheirEnd) {
    // The bar's own menu, opened by a right click anywhere on it: top, bottom, pages and lines by the
    // bar's rule, "scroll here" to the position under the pointer; a dismissed menu changes nothing.
    struct Row {
        const char* what;
        int command;
        int start;
        int end;
    };
    // The same line and page sizes as the mouse rows apply: a page down from 10 gives 16, a line
    // down at 20 stays 20, and "scroll here" from 0 ends at 20 because of where the right click
    // lands.
    const Row rows[] = {
        {"bottom", CScrollBarEx::kMenuBottom, 3, 20},          {"top", CScrollBarEx::kMenuTop, 17, 0},
        {"page down", CScrollBarEx::kMenuPageDown, 10, 16},    {"page up", CScrollBarEx::kMenuPageUp, 3, 0},
        {"line down", CScrollBarEx::kMenuLineDown, 20, 20},    {"line up", CScrollBarEx::kMenuLineUp, 5, 4},
        {"scroll here", CScrollBarEx::kMenuScrollHere, 0, 20},
    };
    for (const Row& row : rows) {
        Stage stage;
        CScrollBarEx* bar = makeBar(stage, 20, row.start);
        // "Scroll here" is asked just above the down arrow, where the thumb's last place lies.
        const QRect arrow = testsupport::scrollBarPart(bar, QStyle::SC_ScrollBarAddLine);
        // Two pixels above the down arrow's top edge, on the arrow's centre line, is inside the
        // track at its far end.
        const QPoint at = QPoint(arrow.center().x(), arrow.top() - 2);
        // The next popup menu is answered with the row's command, so the right click runs that
        // command without user interaction.
        testsupport::answerNextPopupMenu(row.command);
        click(bar, at, Qt::RightButton);
        EXPECT_EQ(bar->GetScrollPos(), row.end) << row.what;
        // Every command, even one that leaves the position unchanged, reports twice, like a mouse
        // action.
        EXPECT_EQ(g_barSeen, (std::vector<int>{row.end, row.end})) << row.what;
    }
    // Answering 0 dismisses the menu; a right click at (8, 100) on a bar at 7 must neither move it
    // nor call the slot.
    Stage stage;
    CScrollBarEx* bar = makeBar(stage, 20, 7);
    testsupport::answerNextPopupMenu(0);
    click(bar, QPoint(8, 100), Qt::RightButton);
    EXPECT_EQ(bar->GetScrollPos(), 7);
    EXPECT_TRUE(g_barSeen.empty());
}

namespace {

// The item texts of the popup menus shown while it lives.
class MenuTexts : public QObject {
public:
    // Filtering the whole application lets the object see every menu's show event, wherever the
    // menu is created.
    MenuTexts() { qApp->installEventFilter(this); }
    // The filter is removed when the object dies, so no later event reaches a destroyed filter.
    ~MenuTexts() override { qApp->removeEventFilter(this); }
    QStringList seen;

protected:
    // Reads the texts when a menu is shown, which is when its actions are already filled in.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (auto* menu = qobject_cast<QMenu*>(watched); menu && event->type() == QEvent::Show)
            for (QAction* a : menu->actions())
                seen << a->text();
        // Returning false lets every event continue, so watching never changes how the menu
        // behaves.
        return false;
    }
};

} // namespace

// The same bar class builds its menu from its orientation: the vertical bar's end items differ
// from the horizontal bar's.
TEST(ScrollBarEx, ContextMenuNamesTheEndsByTheBarsDirection) {
    struct Row {
        bool vertical;
        const char* top;
        const char* bottom;
    };
    for (const Row& row : {Row{true, "顶部(&T)", "底部(&B)"}, Row{false, "左边缘(&L)", "右边缘(&R)"}}) {
        Stage stage;
        auto* bar = new CScrollBarEx;
        // The vertical style and 40×200 rectangle match `makeBar`; the horizontal bar uses no
        // orientation flag and a 200×17 strip.
        bar->Create(WS_CHILD | WS_VISIBLE | (row.vertical ? SBS_VERT | SBS_LEFTALIGN : 0),
                    row.vertical ? rectLTRB(400, 100, 440, 300) : rectLTRB(100, 400, 300, 417), stage.frame(),
                    1004);
        // Created before the click, so the menu's show event is caught while `texts` is alive.
        MenuTexts texts;
        testsupport::answerNextPopupMenu(0);
        // A right click at the bar's centre opens the menu; the preset answer 0 dismisses it once
        // its texts are recorded.
        click(bar, QPoint(bar->width() / 2, bar->height() / 2), Qt::RightButton);
        EXPECT_TRUE(texts.seen.contains(QString::fromUtf8(row.top))) << texts.seen.join(u',').toStdString();
        EXPECT_TRUE(texts.seen.contains(QString::fromUtf8(row.bottom)))
            << texts.seen.join(u',').toStdString();
    }
}

// ---- Spin button --------------------------------------------------------------------------------------

namespace {

// The buddy edit of the latest `makeSpin`; the argument-free slots read its text through this
// pointer.
CEditEx* g_buddy = nullptr;
// The buddy's text as seen by each delta-position report, one entry per report.
std::vector<QString> g_spinSeen;
// The buddy's text after each change report, which shows every write the spin control makes to the
// box.
std::vector<QString> g_buddyChanges;
int recordSpin() {
    g_spinSeen.push_back(g_buddy->GetWindowText());
    return 0;
}
int recordBuddy() {
    g_buddyChanges.push_back(g_buddy->GetWindowText());
    return 0;
}

struct SpinPair {
    CEditEx* edit;
    CSpinButtonCtrlEx* spin;
};

// Edit and spin button as the dialogs make them: buddy, range, position, in that order.
SpinPair makeSpin(Stage& stage, int lower, int upper, int pos) {
    // The edit is created first so it exists when the spin control is made its buddy.
    auto* edit = new CEditEx;
    edit->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, rectLTRB(447, 211, 483, 228), stage.frame(), 1);
    auto* spin = new CSpinButtonCtrlEx;
    // `UDS_SETBUDDYINT` makes the control write its position into the buddy as text, which the
    // change records below rely on.
    spin->Create(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT, rectLTRB(485, 211, 500, 227), stage.frame(), 1001);
    spin->SetBuddy(edit);
    spin->SetRange(lower, upper);
    // Setting the position writes "pos" into the buddy; the records are cleared only afterwards
    // and the slots set last, so no setup write is recorded.
    spin->SetPos(pos);
    g_buddy = edit;
    g_spinSeen.clear();
    g_buddyChanges.clear();
    spin->m_pfnDeltaPos = &recordSpin;
    edit->m_pfnChange = &recordBuddy;
    return {edit, spin};
}

} // namespace

// Each row seeds the box text, clicks one arrow once and checks what the step saw, the final text,
// `GetPos` and every write the box received.
TEST(SpinButtonCtrlEx, ArrowClicksTable) {
    struct Row {
        const char* text;
        int lower, upper, pos;
        bool up;
        // Used as the single acceleration entry, so every click in this test steps by exactly this
        // amount.
        unsigned step; // the increment an arrow click makes
        const char* seen;
        const char* final;
        // Both text and position agree with the final box text in all rows, so `GetPos` follows
        // the buddy's number.
        int getPos; // GetPos() as the dialogs compare it
        std::vector<QString> changes;
    };
    // In the row at the top, "9" stepped up writes "10", which is outside 0..9, so the box is
    // written again with the limit "9": two change entries for one click.
    const Row rows[] = {
        {"5", 0, 9, 4, true, 1, "5", "6", 6, {"6"}},
        {"5", 0, 9, 4, false, 1, "5", "4", 4, {"4"}},
        {"0", 0, 30, 0, true, 1, "0", "1", 1, {"1"}},
        // Stepped past the limit, the box is put back to the limit.
        {"9", 0, 9, 9, true, 1, "9", "9", 9, {"10", "9"}},
        {"0", 0, 9, 0, false, 1, "0", "0", 0, {"-1", "0"}},
        // An empty box gets nothing from the step itself; the control then writes its new position.
        {"", 0, 9, 4, true, 1, "", "1", 1, {"1"}},
        // A text without a number counts as 0 for the step; the control keeps its own position.
        {"abc", 0, 9, 4, true, 1, "abc", "5", 5, {"1", "5"}},
        {" 7", 0, 30, 4, false, 1, " 7", "6", 6, {"6"}},
        // Accelerated steps are not written by the step; the control writes its position.
        {"5", 0, 30, 5, true, 5, "5", "10", 10, {"10"}},
        {"7", 0, 30, 7, true, 0, "7", "7", 7, {"7"}},
        // An inverted range: the up arrow moves toward the second limit.
        {"5", 9, 0, 5, true, 1, "5", "4", 4, {"4"}},
    };
    for (const Row& row : rows) {
        Stage stage;
        auto [edit, spin] = makeSpin(stage, row.lower, row.upper, row.pos);
        // One acceleration entry from time 0, so the click's increment is the row's step,
        // including 0 and 5.
        spin->SetAccel({{0, row.step}});
        // The change slot is detached while the row's starting text is written, so that seeding
        // write does not appear in `g_buddyChanges`.
        edit->m_pfnChange = nullptr;
        edit->SetWindowText(QString::fromUtf8(row.text));
        edit->m_pfnChange = &recordBuddy;
        // Two pixels from the top hits the up arrow; three from the bottom hits the down arrow, on
        // the control's centre line.
        const QPoint arrow =
            row.up ? QPoint(spin->width() / 2, 2) : QPoint(spin->width() / 2, spin->height() - 3);
        click(spin, arrow);
        const QString what = QStringLiteral("%1 %2").arg(QString::fromUtf8(row.text), row.up ? "up" : "down");
        // The delta report sees the box text before any write from the step, so it always equals
        // the seeded text.
        EXPECT_EQ(g_spinSeen, std::vector<QString>{QString::fromUtf8(row.seen)}) << what.toStdString();
        EXPECT_EQ(edit->GetWindowText(), QString::fromUtf8(row.final)) << what.toStdString();
        EXPECT_EQ(spin->GetPos(), row.getPos) << what.toStdString();
        EXPECT_EQ(g_buddyChanges, row.changes) << what.toStdString();
    }
}

// `GetPos32` reads the number from the buddy's text and flags an error for text that is no number
// within the range.
TEST(SpinButtonCtrlEx, PositionReadFromTheBuddyTable) {
    struct Row {
        const char* text;
        int lower, upper;
        bool error;
        int pos; // a text that is no number in range leaves the control's own position (7)
    };
    // Leading spaces and a comma thousands separator are accepted ("  35" gives 35, "1,200" gives
    // 1200); a value past either limit, or text with trailing letters, is an error.
    const Row rows[] = {
        {"12", 0, 400, false, 12},   {"400", 0, 400, false, 400},     {"401", 0, 400, true, 7},
        {"-1", 0, 400, true, 7},     {"abc", 0, 400, true, 7},        {"12abc", 0, 400, true, 7},
        {"  35", 0, 400, false, 35}, {"1,200", 0, 2000, false, 1200},
    };
    for (const Row& row : rows) {
        Stage stage;
        // Every row starts at position 7, so an error row shows whether the control's own position
        // came back.
        auto [edit, spin] = makeSpin(stage, row.lower, row.upper, 7);
        edit->SetWindowText(QString::fromUtf8(row.text));
        bool error = false;
        EXPECT_EQ(spin->GetPos32(&error), row.pos) << row.text;
        EXPECT_EQ(error, row.error) << row.text;
        // The dialogs compare the plain result with a number: an error never equals one.
        if (row.error)
            EXPECT_NE(spin->GetPos(), row.pos) << row.text;
        else
            EXPECT_EQ(spin->GetPos(), row.pos) << row.text;
    }
}

// Setting the position both returns the old position and writes the clamped new one into the
// buddy.
TEST(SpinButtonCtrlEx, SetPosClampsAndWritesTheBuddy) {
    Stage stage;
    auto [edit, spin] = makeSpin(stage, 0, 30, 4);
    EXPECT_EQ(edit->GetWindowText(), QStringLiteral("4"));
    // 45 is past the upper limit 30, so the box shows "30"; the return value is the previous
    // position 4.
    EXPECT_EQ(spin->SetPos(45), 4);
    EXPECT_EQ(edit->GetWindowText(), QStringLiteral("30"));
    // A position set by the program is not a step, so the delta slot is not called.
    EXPECT_EQ(g_spinSeen.size(), 0u);
}

// Holding the up arrow repeats steps on a timer; releasing it must stop them.
TEST(SpinButtonCtrlEx, HeldArrowRepeatsUntilReleased) {
    Stage stage;
    auto [edit, spin] = makeSpin(stage, 0, 400, 10);
    press(spin, QPoint(spin->width() / 2, 2));
    // The wait covers the first-repeat delay, three repeat intervals and 50 ms of slack.
    QTest::qWait(CSpinButtonCtrlEx::kFirstRepeatMs + 3 * CSpinButtonCtrlEx::kRepeatMs + 50);
    release(spin, QPoint(spin->width() / 2, 2));
    const int after = spin->GetPos();
    // From 10, at least three steps are expected, a bound that leaves room for timer jitter.
    EXPECT_GE(after, 13);
    // Three more repeat intervals after release: any step still running on the timer would change
    // the position.
    QTest::qWait(3 * CSpinButtonCtrlEx::kRepeatMs);
    EXPECT_EQ(spin->GetPos(), after);
    // Each step reports once through the delta slot, so the number of reports equals the distance
    // moved from 10.
    EXPECT_EQ(g_spinSeen.size(), size_t(after - 10));
}

// ---- Combo box ----------------------------------------------------------------------------------------

namespace {
int g_selChange = 0, g_selEndOk = 0, g_editChange = 0;
int onSelChange() {
    ++g_selChange;
    return 0;
}
int onSelEndOk() {
    ++g_selEndOk;
    return 0;
}
int onEditChange() {
    ++g_editChange;
    return 0;
}
} // namespace

// A combo box's selection is -1 until set, program calls report nothing, and only choices the
// learner makes through the list or typing reach the slots.
TEST(ComboBox_Ex, SelectionIsNoneUntilSetAndOnlyTheLearnersChoiceReports) {
    Stage stage;
    auto* combo = new CComboBox_Ex;
    // The 94-pixel-high rectangle includes room for the dropped list, not the height of the box
    // itself.
    combo->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN,
                  rectLTRB(318, 446, 562, 540), stage.frame(), 1005);
    combo->m_pfnSelChange = &onSelChange;
    combo->m_pfnSelEndOk = &onSelEndOk;
    combo->m_pfnEditChange = &onEditChange;
    g_selChange = g_selEndOk = g_editChange = 0;

    for (const char* s : {"常规", "百分比", "货币"})
        combo->AddString(QString::fromUtf8(s));
    EXPECT_EQ(combo->GetCurSel(), -1);
    EXPECT_EQ(combo->GetWindowText(), QString());
    // The box is shorter than its 94-pixel rectangle, so the rectangle's height does not become
    // the closed box's height.
    EXPECT_LT(combo->height(), 40);

    // Choices made by the program report nothing.
    EXPECT_EQ(combo->SetCurSel(1), 1);
    EXPECT_EQ(combo->GetCurSel(), 1);
    // An index past the three items returns -1 and clears the existing selection instead of
    // keeping 1.
    EXPECT_EQ(combo->SetCurSel(7), -1);
    EXPECT_EQ(combo->GetCurSel(), -1);
    combo->SetCurSel(0);
    EXPECT_EQ(g_selChange + g_selEndOk + g_editChange, 0);

    // The learner opens the list and picks the third item.
    click(combo, QPoint(combo->width() - 8, combo->height() / 2));
    QAbstractItemView* view = combo->view();
    // The popup opens through the event loop, so the test waits for it, bounded by the hang guard.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }, testsupport::kHangGuardMs));
    // The third item's rectangle inside the list view, used to click it like a learner would.
    const QRect item = view->visualRect(combo->model()->index(2, 0));
    click(view->viewport(), item.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->isVisible(); }, testsupport::kHangGuardMs));
    EXPECT_EQ(combo->GetCurSel(), 2);
    // One pick gives exactly one selection-change report and one end-ok report.
    EXPECT_EQ(g_selChange, 1);
    EXPECT_EQ(g_selEndOk, 1);

    // Typing reports an edit change; setting the text from the program does not.
    combo->SetWindowText(QStringLiteral("x"));
    EXPECT_EQ(g_editChange, 0);
    combo->lineEdit()->setFocus();
    QTest::keyClicks(combo->lineEdit(), "ab");
    EXPECT_EQ(g_editChange, 2);
}

TEST(ComboBox_Ex, TheDroppedListShowsEveryRowItsRectangleHolds) {
    Stage stage;
    const QStringList items = {QStringLiteral("常规"), QStringLiteral("靠左"), QStringLiteral("居中"),
                               QStringLiteral("靠右"), QStringLiteral("跨列居中")};
    // Each combo uses the same x, y and width with only the rectangle's height varying, and holds
    // the same five items.
    auto make = [&](int height) {
        auto* combo = new CComboBox_Ex;
        combo->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN,
                      QRect(230, 194, 142, height), stage.frame(), 1005);
        for (const QString& item : items)
            combo->AddString(item);
        return combo;
    };
    // The rows' own height, as the list draws them, decides how many fit below the box.
    CComboBox_Ex* probe = make(300);
    // The closed box's height, which the rectangle height of each case below includes before its
    // rows.
    const int box = probe->height();
    // The height of one list row as the view lays it out, which the cases multiply.
    const int row = probe->view()->sizeHintForRow(0);
    ASSERT_GT(row, 0);
    struct Case {
        int rows;  // rows the rectangle holds below the box
        int extra; // pixels beyond them
        int shown;
    };
    // Exactly five rows fit: 5 shown; one pixel short: 4; three rows and row-1 spare pixels: still
    // 3, since a partial row doesn't count; room for nine: only the 5 items.
    for (const Case c : {Case{5, 0, 5}, Case{5, -1, 4}, Case{3, row - 1, 3}, Case{9, 0, 5}}) {
        CComboBox_Ex* combo = make(box + c.rows * row + c.extra);
        click(combo, QPoint(combo->width() - 8, combo->height() / 2));
        QAbstractItemView* view = combo->view();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }, testsupport::kHangGuardMs));
        int shown = 0;
        // Only rows whose whole rectangle lies inside the viewport count as shown, since
        // `QRect::contains` with a rectangle needs it fully inside.
        for (int i = 0; i < combo->count(); ++i)
            shown += view->viewport()->rect().contains(view->visualRect(combo->model()->index(i, 0)));
        EXPECT_EQ(shown, c.shown) << c.rows << " rows and " << c.extra << " pixels";
        // The popup is closed and its closing awaited before the next case opens another box's
        // list.
        combo->hidePopup();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view->isVisible(); }, testsupport::kHangGuardMs));
    }
}

TEST(ComboBox_Ex, AddingAfterAChoiceKeepsItAndTheText) {
    Stage stage;
    auto* combo = new CComboBox_Ex;
    combo->Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, rectLTRB(10, 10, 200, 120), stage.frame(), 1005);
    combo->AddString(QStringLiteral("a"));
    combo->SetCurSel(0);
    // Adding an item after a selection keeps both the index 0 and the box text "a".
    combo->AddString(QStringLiteral("b"));
    EXPECT_EQ(combo->GetCurSel(), 0);
    EXPECT_EQ(combo->GetWindowText(), QStringLiteral("a"));
    EXPECT_EQ(combo->GetCount(), 2);
}

namespace {

// Six items, so index 3 is "50%", index 5 is the last, and 9 is out of range.
const QStringList kZoom = {QStringLiteral("200%"), QStringLiteral("100%"), QStringLiteral("75%"),
                           QStringLiteral("50%"),  QStringLiteral("25%"),  QStringLiteral("选定区域")};
constexpr std::uint32_t kComboStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN;

// A combo box as the questions set one up.
CComboBox_Ex* questionCombo(Stage& stage, QPoint at, int selection) {
    // The frame is passed both to the constructor and to `Create`.
    auto* combo = new CComboBox_Ex(stage.frame());
    combo->Create(kComboStyle, QRect(at, QSize(90, 150)), stage.frame(), 1005);
    for (const QString& item : kZoom)
        combo->AddString(item);
    // The selection is set before the slots are attached, so it does not reach the counters.
    combo->SetCurSel(selection);
    combo->m_pfnSelChange = &onSelChange;
    combo->m_pfnSelEndOk = &onSelEndOk;
    return combo;
}

// What the platform shows of `w`'s rectangle in its window.
QImage shownPixels(QWidget* w) {
    // The platform's capture is of the whole top-level window, so the widget's rectangle is cut
    // out of it.
    QWidget* top = w->window();
    QWindow* handle = top->windowHandle();
    const QImage shot =
        handle->screen()->grabWindow(handle->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    // The capture holds device pixels, so the widget's logical position and size are scaled by
    // this ratio before cropping; with a ratio of 2, a 90×22 widget covers 180×44 pixels.
    const qreal ratio = shot.devicePixelRatio();
    // The widget's origin mapped into the top-level window's coordinates, the same space the
    // capture uses.
    const QRect r(w->mapTo(top, QPoint(0, 0)), w->size());
    return shot.copy(QRect((r.topLeft() * ratio), r.size() * ratio));
}

} // namespace

// The box puts off making its list and completer until the learner turns to it: until then it shows what a
// box made editable, filled and given its selection at once shows, and answers as such a box does.
TEST(ComboBox_Ex, ShowsAndAnswersAsABoxSetUpAtOnce) {
    struct Case {
        int selection;
        const char* textAfter; // given by the program after the selection, or null
        const char* shown;
    };
    // Selection 9 is past the six items, so it is expected to show an empty box; selection 3
    // followed by the text "33%" must show the typed text, not "50%".
    for (const Case c : {Case{1, nullptr, "100%"}, Case{-1, nullptr, ""}, Case{5, nullptr, "选定区域"},
                         Case{3, "33%", "33%"}, Case{9, nullptr, ""}}) {
        SCOPED_TRACE(c.selection);
        Stage stage;
        CComboBox_Ex* combo = questionCombo(stage, QPoint(20, 40), c.selection);
        // The same box made editable, filled and given its selection straight away.
        auto* plain = new QComboBox;
        plain->setEditable(true);
        plain->setInsertPolicy(QComboBox::NoInsert);
        simui::placeControl(plain, kComboStyle, QRect(QPoint(300, 40), QSize(90, 150)), stage.frame());
        // The reference's height comes from its size hint, the height the box under test must
        // match.
        plain->resize(90, plain->sizeHint().height());
        plain->addItems(kZoom);
        // An out-of-range selection becomes -1 for the reference, matching the -1 the box under
        // test returns for an index past its items.
        plain->setCurrentIndex(c.selection < int(kZoom.size()) ? c.selection : -1);
        if (c.textAfter) {
            combo->SetWindowText(QString::fromUtf8(c.textAfter));
            plain->lineEdit()->setText(QString::fromUtf8(c.textAfter));
        }
        // Pending layout and paint events run before sizes, texts and pixels are compared.
        QCoreApplication::processEvents();

        EXPECT_EQ(combo->size(), plain->size());
        EXPECT_EQ(combo->GetCurSel(), plain->currentIndex());
        EXPECT_EQ(combo->GetCount(), 6);
        EXPECT_EQ(combo->findText(QStringLiteral("50%")), 3);
        EXPECT_EQ(combo->GetWindowText(), QString::fromUtf8(c.shown));
        // Both boxes must look identical on screen, not merely report the same state.
        EXPECT_EQ(shownPixels(combo), shownPixels(plain));

        // The learner drops the list: it holds the items with the selection current, and the text stays.
        g_selChange = g_selEndOk = 0;
        click(combo, QPoint(combo->width() - 8, combo->height() / 2));
        QAbstractItemView* view = combo->view();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }, testsupport::kHangGuardMs));
        EXPECT_EQ(view->model()->rowCount(), 6);
        // The reference's popup is opened only to read its current row for comparison, then closed
        // again.
        plain->showPopup();
        EXPECT_EQ(view->currentIndex().row(), plain->view()->currentIndex().row());
        plain->hidePopup();
        EXPECT_EQ(combo->GetCurSel(), plain->currentIndex());
        EXPECT_EQ(combo->GetWindowText(), QString::fromUtf8(c.shown));
        combo->hidePopup();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view->isVisible(); }, testsupport::kHangGuardMs));
        // Opening and closing the list without picking an item reports neither a selection change
        // nor an end-ok.
        EXPECT_EQ(g_selChange + g_selEndOk, 0);
        EXPECT_EQ(combo->GetCurSel(), plain->currentIndex());
    }
}

// The edit field completes what the learner types to the first item it begins (in any case), and Enter
// then chooses that item as a click in the list does; text no item begins chooses nothing.
TEST(ComboBox_Ex, TypedTextCompletesToAnItemThatEnterChooses) {
    struct Case {
        const char* typed;
        const char* shown;
        int chosen;
    };
    // "5" completes to "50%" (index 3) and "20" to "200%" (index 0); "9" begins no item, so the
    // text stays "9" and Enter leaves the selection at 1 without a report.
    for (const Case c :
         {Case{"5", "50%", 3}, Case{"选", "选定区域", 5}, Case{"20", "200%", 0}, Case{"9", "9", 1}}) {
        SCOPED_TRACE(c.typed);
        Stage stage;
        CComboBox_Ex* combo = questionCombo(stage, QPoint(20, 40), 1);
        g_selChange = g_selEndOk = 0;
        // A real click in the edit field gives the combo box focus, which the typed keys need.
        click(combo->lineEdit(), combo->lineEdit()->rect().center());
        ASSERT_TRUE(combo->hasFocus());
        // The existing text "100%" is selected so the first typed character replaces it.
        combo->lineEdit()->selectAll();
        // As a keyboard or an input method types them, Chinese characters as well.
        for (const QChar ch : QString::fromUtf8(c.typed))
            QTest::sendKeyEvent(QTest::Click, combo, ch.isDigit() ? Qt::Key(ch.unicode()) : Qt::Key_unknown,
                                QString(ch), Qt::NoModifier);
        EXPECT_EQ(combo->GetWindowText(), QString::fromUtf8(c.shown));
        // Completion alone changes the shown text but not the selection, which stays at 1.
        EXPECT_EQ(combo->GetCurSel(), 1);
        QTest::keyClick(combo, Qt::Key_Return);
        EXPECT_EQ(combo->GetCurSel(), c.chosen);
        // The choice reports once only if Enter changed the selection; the "9" row stays at 1 and
        // reports nothing.
        EXPECT_EQ(g_selChange, c.chosen == 1 ? 0 : 1);
        EXPECT_EQ(g_selEndOk, c.chosen == 1 ? 0 : 1);
    }
}

// ---- Edit box -----------------------------------------------------------------------------------------

namespace {
int g_changes = 0, g_enters = 0;
int countChange() {
    ++g_changes;
    return 0;
}
int countEnter() {
    ++g_enters;
    return 0;
}
} // namespace

// In both single-line and multi-line styles, every set and every typed character calls the change
// slot.
TEST(EditEx, ChangeCallbackRunsOnEveryChangeTypedOrSet) {
    struct Row {
        std::uint32_t style;
        const char* what;
    };
    for (const Row& row : {Row{WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, "single line"},
                           Row{WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE, "multi-line"}}) {
        Stage stage;
        auto* edit = new CEditEx;
        edit->Create(row.style, rectLTRB(362, 279, 514, 340), stage.frame(), 1);
        edit->m_pfnChange = &countChange;
        g_changes = 0;
        edit->SetWindowText(QStringLiteral("C6"));
        // The same text set a second time still reports, so reports count writes, not differences.
        edit->SetWindowText(QStringLiteral("C6"));
        EXPECT_EQ(g_changes, 2) << row.what;
        click(edit);
        QTest::keyClicks(edit->editor(), "xy");
        // Two from the sets plus one per typed character gives 4.
        EXPECT_EQ(g_changes, 4) << row.what;
        EXPECT_TRUE(edit->GetWindowText().contains(QStringLiteral("xy"))) << row.what;
    }
}

TEST(EditEx, EnterGoesToItsSlotWhenSet) {
    struct Row {
        std::uint32_t style;
        bool slot;
        const char* after; // the text after typing "a", Enter, "b"
        int enters;
    };
    // With a slot, Enter is taken by the slot in both styles; without one, a multi-line box
    // inserts "\r\n" and a single-line box ignores the key.
    const Row rows[] = {
        {WS_CHILD | WS_VISIBLE | ES_MULTILINE, true, "ab", 1},
        {WS_CHILD | WS_VISIBLE | ES_MULTILINE, false, "a\r\nb", 0},
        {WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, true, "ab", 1},
        {WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, false, "ab", 0},
    };
    for (const Row& row : rows) {
        // Enter on a frame belongs to the question's key hook; this edit lies on a plain host window.
        QWidget host;
        host.resize(300, 200);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        auto* edit = new CEditEx;
        edit->Create(row.style, rectLTRB(10, 10, 200, 80), &host, 1);
        // A null slot is the no-slot case, leaving Enter to the edit's own handling.
        edit->m_pfnEnter = row.slot ? &countEnter : nullptr;
        g_enters = 0;
        edit->setFocus();
        QTest::keyClick(edit->editor(), Qt::Key_A);
        QTest::keyClick(edit->editor(), Qt::Key_Return);
        QTest::keyClick(edit->editor(), Qt::Key_B);
        EXPECT_EQ(edit->GetWindowText(), QString::fromUtf8(row.after));
        EXPECT_EQ(g_enters, row.enters);
    }
}

// The background colour is read from `m_crBack` when the edit paints, and the edit draws no
// border.
TEST(EditEx, ColoursAreReadAtEveryPaintAndThereIsNoFrame) {
    Stage stage;
    auto* edit = new CEditEx;
    edit->Create(WS_CHILD | WS_VISIBLE, rectLTRB(100, 100, 200, 120), stage.frame(), 1);
    QTest::qWait(20);
    // Before any change, the corner pixel shows white.
    EXPECT_EQ(shownColor(edit, QPoint(1, 1)), QColor(255, 255, 255));
    // Writing the field and asking for a repaint is enough: no setter is called, so the colour is
    // read at paint time.
    edit->m_crBack = RGB(10, 200, 30);
    edit->update();
    QTest::qWait(20);
    EXPECT_EQ(shownColor(edit, QPoint(1, 1)), QColor(10, 200, 30));
    // The opposite corner, one pixel in from each edge, shows the background too, so no border is
    // drawn there.
    EXPECT_EQ(shownColor(edit, QPoint(edit->width() - 2, edit->height() - 2)), QColor(10, 200, 30));
}

TEST(EditEx, PasswordBoxHidesTheText) {
    Stage stage;
    auto* edit = new CEditEx;
    edit->Create(WS_CHILD | WS_VISIBLE | ES_PASSWORD, rectLTRB(100, 100, 200, 120), stage.frame(), 1);
    edit->SetWindowText(QStringLiteral("secret"));
    // A password style edit is backed by a single-line `QLineEdit`, whose echo mode does the
    // hiding.
    auto* line = dynamic_cast<QLineEdit*>(edit->editor());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->echoMode(), QLineEdit::Password);
    // Only the display is masked: the text read back is the real text.
    EXPECT_EQ(edit->GetWindowText(), QStringLiteral("secret"));
}

// ---- Check box and radio button -----------------------------------------------------------------------

namespace {
int g_clicks = 0;
int countClick() {
    ++g_clicks;
    return 0;
}
// Radio types get one caption and other types another; every button is 10×10 at y 269 and reports
// clicks to `countClick`.
CButtonEx* makeButton(Stage& stage, std::uint32_t type, int x) {
    auto* b = new CButtonEx;
    const char* caption = (type == BS_AUTORADIOBUTTON || type == BS_RADIOBUTTON) ? "单选按钮" : "复选框";
    b->Create(QString::fromUtf8(caption), WS_CHILD | WS_VISIBLE | type, rectLTRB(x, 269, x + 10, 279),
              stage.frame(), 1001);
    b->m_pfnClick = &countClick;
    return b;
}
} // namespace

TEST(ButtonEx, CheckBoxTogglesOnClicksOnlyAndSetCheckIsSilent) {
    Stage stage;
    CButtonEx* box = makeButton(stage, BS_AUTOCHECKBOX, 314);
    g_clicks = 0;
    // Setting the check from code changes the state without a click report.
    box->SetCheck(BST_CHECKED);
    EXPECT_EQ(box->GetCheck(), BST_CHECKED);
    EXPECT_EQ(g_clicks, 0);
    // Each real click toggles an auto check box, from checked to unchecked and back.
    click(box);
    EXPECT_EQ(box->GetCheck(), BST_UNCHECKED);
    click(box);
    EXPECT_EQ(box->GetCheck(), BST_CHECKED);
    EXPECT_EQ(g_clicks, 2);
}

// All auto radio buttons on one frame act as one group: clicking one clears the others, while a
// check box on the same frame is left alone.
TEST(ButtonEx, RadioButtonsOfAFrameFormOneGroupThatCodeCanClear) {
    Stage stage;
    CButtonEx* a = makeButton(stage, BS_AUTORADIOBUTTON, 100);
    CButtonEx* b = makeButton(stage, BS_AUTORADIOBUTTON, 150);
    CButtonEx* c = makeButton(stage, BS_AUTORADIOBUTTON, 200);
    CButtonEx* box = makeButton(stage, BS_AUTOCHECKBOX, 250);
    box->SetCheck(BST_CHECKED);
    g_clicks = 0;
    // The click counter was cleared above, so only the two clicks on c count below.
    a->SetCheck(BST_CHECKED);
    // Setting a radio from code leaves the others as they are.
    b->SetCheck(BST_CHECKED);
    EXPECT_EQ(a->GetCheck() + b->GetCheck(), 2);
    // A real click on c clears a and b, which code had both left checked.
    click(c);
    EXPECT_EQ(a->GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(b->GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(c->GetCheck(), BST_CHECKED);
    EXPECT_EQ(box->GetCheck(), BST_CHECKED);
    // Clicking the checked radio keeps it checked, and still reports.
    click(c);
    EXPECT_EQ(c->GetCheck(), BST_CHECKED);
    // Both clicks on c reported, even the second one that changed nothing.
    EXPECT_EQ(g_clicks, 2);
    // The program can clear the checked radio.
    c->SetCheck(BST_UNCHECKED);
    EXPECT_EQ(c->GetCheck(), BST_UNCHECKED);
}

TEST(ButtonEx, ClicksNeverReachTheFrame) {
    Stage stage;
    // Static so the lambda below can use it without capturing it.
    static int frameDowns = 0;
    frameDowns = 0;
    // Counts left-button presses that reach the frame itself.
    stage.frame()->m_pfnLButtonDown = [] {
        ++frameDowns;
        return 0;
    };
    CButtonEx* box = makeButton(stage, BS_AUTOCHECKBOX, 314);
    click(box);
    // Neither the left click nor a right click on the check box is passed on to the frame.
    click(box, QPoint(5, 5), Qt::RightButton);
    EXPECT_EQ(frameDowns, 0);
    // A click on empty frame area at (600, 500) does reach it, so the counter works.
    click(stage.frame(), QPoint(600, 500));
    EXPECT_EQ(frameDowns, 1);
}

// ---- Label --------------------------------------------------------------------------------------------

namespace {
// A parent that paints a picture (solid red) and records what it was asked to repaint.
class PictureParent : public QWidget {
public:
    // Accumulates every region the parent is asked to repaint, so the test can see what a label
    // change invalidates.
    QRegion painted;
    void paintEvent(QPaintEvent* e) override {
        painted += e->region();
        QPainter(this).fillRect(rect(), Qt::red);
    }
};
} // namespace

// A transparent label shows its parent's painting; a colour change repaints the parent around the
// label; text colour applies to the drawn text.
TEST(StaticTrans, TransparentShowsTheParentAndColourChangesRepaintAroundIt) {
    PictureParent parent;
    parent.resize(300, 200);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    auto* label = new CStaticTrans;
    // The label's rectangle is x 50..150, y 40..60 on the parent, so 100×20 pixels.
    label->Create(QString(), WS_CHILD | WS_VISIBLE, rectLTRB(50, 40, 150, 60), &parent, 1130);
    label->SetBkColor(CStaticTrans::kTransparent);
    QTest::qWait(20);
    // With a transparent background, the label's pixel shows the parent's red.
    EXPECT_EQ(shownColor(label, QPoint(5, 5)), QColor(Qt::red));

    // The record is cleared so that only the repaint caused by the colour change below is checked.
    parent.painted = QRegion();
    label->SetBkColor(RGB(16, 84, 157));
    QTest::qWait(20);
    // The repainted region covers the label's 100×20 rectangle grown by 2 pixels on every side:
    // 50-2 = 48, 40-2 = 38, 100+4 = 104, 20+4 = 24.
    EXPECT_TRUE(parent.painted.contains(QRect(48, 38, 104, 24)));
    EXPECT_EQ(shownColor(label, QPoint(5, 5)), QColor(16, 84, 157));

    label->SetTextColor(RGB(255, 255, 255));
    label->SetWindowText(QStringLiteral("00:12 / 03:40"));
    QTest::qWait(20);
    bool white = false;
    const QImage img = label->grab().toImage();
    // Any single white pixel in the label's own rendering shows the text was drawn in the set text
    // colour.
    for (int y = 0; y < img.height() && !white; ++y)
        for (int x = 0; x < img.width() && !white; ++x)
            white = img.pixelColor(x, y) == QColor(255, 255, 255);
    EXPECT_TRUE(white);
}

// ---- Keys on a frame ----------------------------------------------------------------------------------

namespace {
std::vector<unsigned> g_keys;
// Only the key code is recorded; the other two values are ignored.
void recordKey(unsigned vk, unsigned, unsigned) {
    g_keys.push_back(vk);
}
int g_frameScrolls = 0;
int countFrameScroll() {
    ++g_frameScrolls;
    return 0;
}
} // namespace

// With the application's key relay in place, keys typed on a frame are passed to the question's
// key hook, and Enter never reaches the edit's slot or its text.
TEST(EditEx, OnAFrameEnterGoesToTheKeyHookAndNeverToTheEdit) {
    // The program's key relay, as the application installs it.
    CKorvelApp app;
    // The lambda holds `app` by reference, so the relay is cleared at the end of the test, before
    // `app` goes out of scope.
    input::setKeyRelay([&app](const input::KeyPress& key) { return app.PreTranslateMessage(key); });
    // Both a single-line and a multi-line edit behave the same way here.
    for (std::uint32_t extra : {std::uint32_t(ES_AUTOHSCROLL), std::uint32_t(ES_MULTILINE)}) {
        Stage stage;
        stage.question()->m_pfnKeyDown = &recordKey;
        auto* edit = new CEditEx;
        edit->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | extra, rectLTRB(438, 213, 581, 357), stage.frame(),
                     1);
        edit->m_pfnEnter = &countEnter;
        g_enters = 0;
        g_keys.clear();
        click(edit);
        // Keys go to the host's window rather than to the edit, so they take the same path through
        // the relay as real keyboard input.
        QWindow* win = stage.host()->windowHandle();
        QTest::keyClick(win, Qt::Key_A);
        QTest::keyClick(win, Qt::Key_Return);
        QTest::keyClick(win, Qt::Key_B);
        // "a" and "b" still reach the edit; Enter adds no line break, even in the multi-line box.
        EXPECT_EQ(edit->GetWindowText(), QStringLiteral("ab"));
        EXPECT_EQ(g_enters, 0);
        // The hook receives all three keys as virtual-key codes, Enter included.
        EXPECT_EQ(g_keys, (std::vector<unsigned>{'A', VK_RETURN, 'B'}));
    }
    input::setKeyRelay({});
}

// Besides its own slot, the spin control's step and the end of that step are each passed to the
// frame's vertical scroll slot.
TEST(SpinButtonCtrlEx, StepsAndTheirEndAlsoReachTheFramesScrollSlot) {
    Stage stage;
    auto [edit, spin] = makeSpin(stage, 0, 9, 4);
    stage.frame()->m_pfnVScroll = &countFrameScroll;
    g_frameScrolls = 0;
    // One click on the up arrow of a control at 4 in 0..9.
    click(spin, QPoint(spin->width() / 2, 2));
    // Two frame reports for one click: one for the step and one for its end.
    EXPECT_EQ(g_frameScrolls, 2);
    EXPECT_EQ(edit->GetWindowText(), QStringLiteral("5"));
}
