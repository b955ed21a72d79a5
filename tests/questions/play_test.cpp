// Every question of the play table played end to end on the sample course: accepted inputs, ignored
// inputs, the limits of every area, a demonstration, and mastery.
#include "tests/questions/player.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <set>

using namespace playtest;

namespace {

std::string str(const Row& row) {
    return "play.tbl line " + std::to_string(row.line) + " \"" + row.source.toStdString() + "\"";
}

int hintLines(const CFrameMgr* tm, int frame) {
    return int(tm->m_arrFrame[size_t(frame - 1)]->m_helpInfo.m_arrLines.size());
}

// Waits for the finish message that the finish panel sends once it has slid in.
int finishesAfterSlide(Player& player) {
    QElapsedTimer t;
    t.start();
    while (player.finishes() == 0 && t.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return player.finishes();
}

class QuestionPlay : public ::testing::TestWithParam<int> {
protected:
    int id() const { return GetParam(); }

    std::vector<const Row*> accepted() const {
        std::vector<const Row*> rows;
        for (const Row* r : rowsOf(id()))
            if (r->accepted())
                rows.push_back(r);
        return rows;
    }

    // Plays `row` on the frame shown and checks it recorded exactly its step and moved to its frame, with
    // no message and with the panels of its frame closed.
    void playAccepted(Player& player, const Row& row, const std::vector<Action>* actions = nullptr) {
        SCOPED_TRACE(str(row));
        const size_t before = player.steps().size();
        ASSERT_EQ(player.currentFrame(), row.frame);
        player.play(row, Mode::Accepted, actions);
        const std::vector<Step> after = player.steps();
        ASSERT_EQ(after.size(), before + 1) << "one step row";
        EXPECT_EQ(after.back(), Step(row.frame, row.method));
        EXPECT_EQ(player.currentFrame(), row.then);
        EXPECT_TRUE(player.boxes().calls().empty());
        EXPECT_TRUE(Player::openPanels(player.frameWindow(row.frame)).empty()) << "a panel was left open";
    }

    // Plays `row` (or `actions` in its place) and checks nothing was recorded and the frame stayed.
    void playIgnored(Player& player, const Row& row, Mode mode,
                     const std::vector<Action>* actions = nullptr) {
        const size_t before = player.steps().size();
        const int frame = player.currentFrame();
        player.play(row, mode, actions);
        EXPECT_EQ(player.steps().size(), before) << "nothing is recorded";
        EXPECT_EQ(player.currentFrame(), frame);
        EXPECT_TRUE(player.boxes().calls().empty());
    }
};

TEST_P(QuestionPlay, EveryAcceptedInputRecordsItsMethodAndAllOfThemMasterTheQuestion) {
    Player player(id());
    const int last = lastFrame(id());
    CFrameMgr* tm = player.load();
    ASSERT_NE(tm, nullptr);

    // The course gives every frame as many hint lines as its highest method, and one frame after the
    // last step.
    ASSERT_EQ(tm->m_nFrameCount, last) << "frames of the sample course";
    std::map<int, int> highest;
    for (const Row* r : accepted())
        highest[r->frame] = std::max(highest[r->frame], r->method);
    for (int f = 1; f < last; ++f)
        EXPECT_EQ(hintLines(tm, f), highest[f]) << "hint lines of frame " << f;

    // Paths from frame 1 to the end, each taking the first input not played yet on every frame, until
    // all have been played; then one more, which finds the question mastered.
    std::set<const Row*> unused;
    for (const Row* r : accepted())
        unused.insert(r);
    std::set<Step> used;
    for (bool finalPath = false;; finalPath = unused.empty()) {
        player.load();
        const int doneBefore = player.record()->m_nDone;
        while (player.currentFrame() < last && !HasFatalFailure()) {
            const Row* row = nullptr;
            for (const Row* r : accepted())
                if (r->frame == player.currentFrame() && (!row || (unused.count(r) && !unused.count(row))))
                    row = r;
            ASSERT_NE(row, nullptr) << "no accepted input on frame " << player.currentFrame();
            playAccepted(player, *row);
            unused.erase(row);
            used.insert(Step(row->frame, row->method));
            if (player.currentFrame() != row->then)
                return;
        }
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(finishesAfterSlide(player), 1);
        EXPECT_EQ(player.record()->m_nDone, doneBefore + 1);
        bool allMethods = true;
        for (int f = 1; f < last; ++f)
            for (int m = 1; m <= hintLines(player.question(), f); ++m)
                allMethods = allMethods && used.count(Step(f, m));
        EXPECT_EQ(player.record()->m_nStatus, allMethods ? TMSTATUS_MASTERED : TMSTATUS_FINISHED);
        if (finalPath) {
            EXPECT_EQ(player.record()->m_nStatus, TMSTATUS_MASTERED);
            break;
        }
    }
}

TEST_P(QuestionPlay, IgnoredInputRecordsNothing) {
    Player player(id());
    for (const Row* row : rowsOf(id())) {
        if (row->accepted())
            continue;
        SCOPED_TRACE(str(*row));
        if (!player.reach(row->frame))
            continue;
        playIgnored(player, *row, Mode::Ignored);
    }
}

// The probes of one area: its corners, which must be accepted, and the pixels just beyond its limits,
// which must not. A drag end given as a point may lie 15 pixels off on each axis, not 16.
struct Probe {
    QPoint at;
    bool inside;
};

std::vector<Probe> probesOf(const Area& a, bool toleranceDrag) {
    if (toleranceDrag) {
        const QPoint c = a.centre();
        return {{c + QPoint(-15, -15), true}, {c + QPoint(15, 15), true},  {c + QPoint(-16, 0), false},
                {c + QPoint(16, 0), false},   {c + QPoint(0, -16), false}, {c + QPoint(0, 16), false}};
    }
    std::vector<Probe> probes;
    for (const int x : {a.x1, a.x2})
        for (const int y : {a.y1, a.y2}) {
            probes.push_back({{x, y}, true});
            probes.push_back({{x == a.x1 ? x - 1 : x + 1, y}, false});
            probes.push_back({{x, y == a.y1 ? y - 1 : y + 1}, false});
        }
    return probes;
}

TEST_P(QuestionPlay, AreasHoldTheirLimitPixelsAndNothingBeyond) {
    Player player(id());
    const std::vector<const Row*> rows = accepted();
    for (const Row* row : rows) {
        // Only an input made by one mouse action has an area to probe.
        std::vector<size_t> surface;
        for (size_t i = 0; i < row->actions.size(); ++i)
            if (row->actions[i].onSurface())
                surface.push_back(i);
        if (surface.size() != 1)
            continue;
        const size_t index = surface.front();
        const Action& action = row->actions[index];
        const bool drag = action.verb == Verb::Drag;

        // Probe the start (or the point) and, for a drag, the end.
        for (const bool end : {false, true}) {
            const Area& area = end ? action.to : action.at;
            if (end && !drag)
                break;
            if (!area.isArea && !drag)
                continue;
            for (const Probe& probe : probesOf(area, drag && !area.isArea)) {
                if (probe.at.x() < 0 || probe.at.x() > 799 || probe.at.y() < 0 || probe.at.y() > 599)
                    continue;
                // Beyond this area may lie another input of the same kind on the same frame.
                bool another = false;
                for (const Row* other : rows)
                    for (const Action& o : other->actions)
                        another =
                            another || (other != row && other->frame == row->frame && o.verb == action.verb &&
                                        o.modifiers == action.modifiers && (end ? o.to : o.at).isArea &&
                                        (end ? o.to : o.at).contains(probe.at));
                if (!probe.inside && another)
                    continue;

                std::vector<Action> actions = row->actions;
                (end ? actions[index].to : actions[index].at) = Area::at(probe.at);
                SCOPED_TRACE(str(*row) + " at (" + std::to_string(probe.at.x()) + "," +
                             std::to_string(probe.at.y()) + ")" + (end ? " (end)" : ""));
                if (!player.reach(row->frame))
                    continue;
                // A control or panel there takes the press instead of the frame.
                CFrame* frame = player.frameWindow(row->frame);
                QWidget* top = player.host().childAt(frame->mapTo(&player.host(), probe.at));
                if (top != frame) {
                    std::cout << "[  SKIP    ] question " << id() << " line " << row->line << ": ("
                              << probe.at.x() << "," << probe.at.y() << ") lies under a control or panel\n";
                    continue;
                }
                if (probe.inside)
                    playAccepted(player, *row, &actions);
                else
                    playIgnored(player, *row, Mode::Outside, &actions);
            }
        }
    }
}

TEST_P(QuestionPlay, ADemonstrationRecordsNothingAndTheQuestionPlaysAfterIt) {
    Player player(id());
    const int last = lastFrame(id());
    CFrameMgr* tm = player.load();
    ASSERT_NE(tm, nullptr);
    // The demonstration shows every frame in turn and ends back on frame 1.
    for (int f = 1; f <= last; ++f)
        tm->GotoFrame(f);
    tm->GotoFrame(1);
    EXPECT_TRUE(player.steps().empty());
    EXPECT_TRUE(player.boxes().calls().empty());

    ASSERT_TRUE(player.reach(last, false));
    EXPECT_TRUE(player.boxes().calls().empty());
}

std::string questionName(const ::testing::TestParamInfo<int>& info) {
    return "Q" + std::to_string(info.param);
}

INSTANTIATE_TEST_SUITE_P(Table, QuestionPlay, ::testing::ValuesIn(tableQuestions()), questionName);

} // namespace

TEST(PlayTable, ReadsAndNamesTheLineOfAMalformedRow) {
    EXPECT_FALSE(playTable().empty());
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"1001 1 1 click 10,10", "line 1: an accepted input has a method"},
        {"# c\n1001 1 - click 10,10 -> 2", "line 2: an accepted input has a method"},
        {"1001 2 1 click 10,10 -> 2", "line 1: an accepted input moves the question forward"},
        {"1001 1 1 click 10..5,1..2 -> 2", "line 1: empty area"},
        {"1001 1 1 wave 10,10 -> 2", "line 1: unknown action \"wave\""},
        {"1001 1 1 key F13 -> 2", "line 1: unknown key \"F13\""},
        {"1001 1 1 type 1,1 \"abc -> 2", "line 1: unterminated text"},
        {"1001 1 1 key Enter pick 3 -> 2", "line 1: only a mouse action can open a popup menu"},
        {"1001 x 1 click 1,1 -> 2", "line 1: expected"},
    };
    for (const Case& c : cases) {
        try {
            parseTable(QString::fromUtf8(c.text));
            ADD_FAILURE() << c.text << ": no error";
        } catch (const TableError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.text << ": " << e.what();
        }
    }
}
