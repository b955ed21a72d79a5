// The simulated toolbars: button rows, the formatting drop-down mode, the chart drop-down, grid hooks.
#include "runtime/frame.h"
#include "simui/bkdialog.h"
#include "simui/buttonst.h"
#include "simui/tbplix.h"
#include "tests/simui/stage.h"

#include <QTest>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using namespace simtest;

namespace {

// Drop-down slots 0 to 2 are reported by the number of the button that opens them, 15 to 17. A
// slot stays null until it is built.
std::set<int> visibleDropDowns() {
    std::set<int> out;
    for (int i = 0; i < 3; ++i)
        if (g_format->m_dropDowns[i] && g_format->m_dropDowns[i]->isVisible())
            out.insert(15 + i);
    return out;
}

} // namespace

// Each row replays steps on a fresh toolbar and compares which drop-downs show and whether drop
// mode is on. Hovering another opener in drop mode switches drop-downs, while a click on anything
// ends the mode.
TEST(Toolbars, FormattingDropDownModeTable) {
    struct Step {
        char action;        // 'c' click, 'h' hover
        const char* target; // "bN" button N, "dNN" a cell of drop-down NN
    };
    struct Row {
        const char* what;
        std::vector<Step> steps;
        std::set<int> visible;
        bool mode;
    };
    const Row rows[] = {
        {"click button 16", {{'c', "b16"}}, {16}, true},
        {"then hover button 15", {{'c', "b16"}, {'h', "b15"}}, {15}, true},
        {"then hover button 4", {{'c', "b16"}, {'h', "b15"}, {'h', "b4"}}, {15}, true},
        {"then hover button 2", {{'c', "b16"}, {'h', "b15"}, {'h', "b4"}, {'h', "b2"}}, {}, true},
        {"then hover button 17", {{'c', "b16"}, {'h', "b2"}, {'h', "b17"}}, {17}, true},
        {"click button 16 twice", {{'c', "b16"}, {'c', "b16"}}, {}, false},
        {"click 16 then 17", {{'c', "b16"}, {'c', "b17"}}, {}, false},
        {"click button 1", {{'c', "b16"}, {'c', "b1"}}, {}, false},
        {"click a drop-down cell", {{'c', "b17"}, {'c', "d17"}}, {}, false},
        {"hover outside the mode", {{'h', "b16"}}, {}, false},
    };
    for (const Row& row : rows) {
        Stage stage;
        g_format = new CTbPlixFormat(stage.frame(), 0, 74);
        CTbPlixFormat::s_pfnGetInstance = &getFormat;
        EXPECT_TRUE(g_format->m_pStrip->isVisible());
        for (const Step& step : row.steps) {
            const std::string t = step.target;
            CButtonST* w = nullptr;
            if (t[0] == 'b') {
                w = g_format->m_buttons[std::stoi(t.substr(1)) - 1];
            } else {
                // "dNN" picks drop-down NN - 15, so "d17" gives slot 2. Each step then uses that
                // drop-down's sixth cell.
                const int index = std::stoi(t.substr(1)) - 15;
                ASSERT_FALSE(g_format->m_dropItems[index].empty());
                w = g_format->m_dropItems[index][5];
            }
            ASSERT_NE(w, nullptr) << row.what;
            moveTo(w);
            if (step.action == 'c')
                click(w);
        }
        EXPECT_EQ(visibleDropDowns(), row.visible) << row.what;
        EXPECT_EQ(g_format->m_bDropMode, row.mode) << row.what;
    }
    // The toolbar is not deleted here; only the global is cleared once every row has run.
    g_format = nullptr;
}

TEST(Toolbars, FormattingButtonsSitAboveTheirDropDowns) {
    Stage stage;
    g_format = new CTbPlixFormat(stage.frame(), 0, 74);
    CTbPlixFormat::s_pfnGetInstance = &getFormat;
    // No drop-down exists after construction; each is built by its opener's first click.
    EXPECT_TRUE(
        std::all_of(g_format->m_dropDowns.begin(), g_format->m_dropDowns.end(), [](auto& d) { return !d; }));
    const int xs[] = {488, 523, 558};
    for (int i = 0; i < 3; ++i) {
        CButtonST* opener = g_format->m_buttons[14 + i];
        EXPECT_EQ(opener->pos(), QPoint(xs[i], 2));
        hoverClick(opener);
        ASSERT_TRUE(g_format->m_dropDowns[i]);
        // Each drop-down sits under its opener at the toolbar's y plus 26. For example, 74 + 26 =
        // 100.
        EXPECT_EQ(g_format->m_dropDowns[i]->pos(), QPoint(xs[i], 74 + 26));
        // The second click closes the drop-down again, so the next opener starts from a closed
        // toolbar.
        hoverClick(opener);
    }
    // Drop-down 17's grid lies 6 pixels higher than drop-down 16's.
    EXPECT_EQ(g_format->m_dropItems[1][1]->pos(), QPoint(2, 26));
    EXPECT_EQ(g_format->m_dropItems[2][1]->pos(), QPoint(2, 20));
    g_format = nullptr;
}

TEST(Toolbars, GridCellsByNameAndTheirHooks) {
    Stage stage;
    g_format = new CTbPlixFormat(stage.frame(), 0, 74);
    CTbPlixFormat::s_pfnGetInstance = &getFormat;
    // All three drop-downs are built directly so their cells can be named before any click.
    g_format->CreateDropDown15();
    g_format->CreateDropDown16();
    g_format->CreateDropDown17();
    g_chart = new CTbPlixChart(stage.frame(), 289, 155);
    CTbPlixChart::s_pfnGetInstance = &getChart;
    // The chart toolbar is placed at (289, 155), and the drop-down position checked below is
    // offset from that.
    stage.frame()->RepositionPopups();
    struct Row {
        CButtonST* cell;
        const char* name;
    };
    const Row rows[] = {
        {g_format->m_dropItems[0][0], "format_15_0101"},  {g_format->m_dropItems[0][11], "format_15_0304"},
        {g_format->m_dropItems[1][0], "format_16_01"},    {g_format->m_dropItems[1][38], "format_16_0606"},
        {g_format->m_dropItems[2][40], "format_17_0608"}, {g_format->m_dropItems[2][17], "format_17_0401"},
        {g_chart->m_dropItems[2], "chart_03_0103"},       {g_chart->m_dropItems[5], "chart_03_0203"},
    };
    for (const Row& row : rows) {
        // Each name gives a picture such as "gjl_plix\\btn_format_16_01_out.jpg", whose colour
        // must show at the cell's centre.
        const QString picture = QStringLiteral("gjl_plix\\btn_%1_out.jpg").arg(QLatin1String(row.name));
        EXPECT_EQ(row.cell->grab().toImage().pixelColor(row.cell->width() / 2, row.cell->height() / 2),
                  pictureColor(picture))
            << row.name;
    }
    EXPECT_EQ(g_format->m_dropItems[1][0]->toolTip(), QStringLiteral("无填充颜色"));

    // A hooked colour runs the hook only; the toolbar stays as it is.
    g_format->m_dropItems[1][38]->m_pfnClick = &hook;
    // The count is reset once only, so the chart hook below brings it to 2.
    g_hookCalls = 0;
    hoverClick(g_format->m_buttons[15]);
    hoverClick(g_format->m_dropItems[1][38]);
    EXPECT_EQ(g_hookCalls, 1);
    EXPECT_EQ(visibleDropDowns(), std::set<int>{16});
    EXPECT_TRUE(g_format->m_bDropMode);

    g_chart->m_dropItems[2]->m_pfnClick = &hook;
    hoverClick(g_chart->m_buttons[2]);
    // The chart drop-down opens 96 right of and 44 below the toolbar's origin.
    EXPECT_EQ(g_chart->m_dropDowns[0]->pos(), QPoint(289 + 96, 155 + 44));
    hoverClick(g_chart->m_dropItems[2]);
    EXPECT_EQ(g_hookCalls, 2);
    g_format = nullptr;
    g_chart = nullptr;
}

// The chart drop-down exists from construction and only toggles. Leaving button 3 closes it, and
// the chart never enters drop mode.
TEST(Toolbars, ChartDropDownToggles) {
    struct Step {
        char action;
        int button;
    };
    struct Row {
        const char* what;
        std::vector<Step> steps;
        bool visible;
    };
    const Row rows[] = {
        {"click button 3", {{'c', 3}}, true},
        {"click button 3 twice", {{'c', 3}, {'c', 3}}, false},
        {"off and back onto button 3", {{'c', 3}, {'h', 4}, {'h', 3}}, false},
        {"click another button", {{'c', 3}, {'c', 6}}, false},
        {"hover another button", {{'c', 3}, {'h', 1}}, false},
    };
    for (const Row& row : rows) {
        Stage stage;
        g_chart = new CTbPlixChart(stage.frame(), 320, 212);
        CTbPlixChart::s_pfnGetInstance = &getChart;
        // The assertion fails at once if construction has not built the chart's drop-down.
        ASSERT_TRUE(g_chart->m_dropDowns[0]);
        for (const Step& step : row.steps) {
            CButtonST* b = g_chart->m_buttons[step.button - 1];
            moveTo(b);
            if (step.action == 'c')
                click(b);
        }
        EXPECT_EQ(g_chart->m_dropDowns[0]->isVisible(), row.visible) << row.what;
        EXPECT_FALSE(g_chart->m_bDropMode) << row.what;
    }
    g_chart = nullptr;
}

TEST(Toolbars, ButtonRowsFollowThePictureWidths) {
    Stage stage;
    // The picture is removed before the toolbars are built, so the chart lays out without it.
    stage.removePicture(QStringLiteral("gjl_plix\\btn_chart_02_in.jpg"));
    g_general = new CTbPlixGeneral(stage.frame(), 2, 51);
    g_chart = new CTbPlixChart(stage.frame(), 112, 205);
    EXPECT_EQ(g_general->m_pStrip->pos(), QPoint(2, 51));
    // Standard toolbar: 23-pixel buttons from x 7, 6 more before buttons 5, 7, 11, 13 and 17.
    const int generalX[] = {7,   30,  53,  76,  105, 128, 157, 180, 203, 226,
                            255, 278, 307, 330, 353, 376, 405, 428, 451};
    // Buttons are 23 apart with 6 more before buttons 5, 7, 11, 13 and 17. For example, button 4
    // is at 76, and button 5 at 76 + 23 + 6 = 105.
    for (int k = 0; k < 19; ++k)
        EXPECT_EQ(g_general->m_buttons[k]->pos(), QPoint(generalX[k], 2)) << k + 1;
    // Chart toolbar without button 2's picture: that button takes no room.
    EXPECT_EQ(g_chart->m_buttons[1]->pos(), QPoint(67, 21));
    // Button 3 is only 6 pixels right of button 2, which adds no width of its own.
    EXPECT_EQ(g_chart->m_buttons[2]->pos(), QPoint(73, 21));
    g_general = nullptr;
    g_chart = nullptr;
}

TEST(Toolbars, StandardToolbarShowsNothingAndWithoutOwnersNothingHappens) {
    Stage stage;
    g_general = new CTbPlixGeneral(stage.frame(), 2, 51);
    CTbPlixGeneral::s_pfnGetInstance = &getGeneral;
    // CBkDialog children of the frame are counted before the clicks, so any drop-down the buttons
    // build would change the count.
    const int before = stage.frame()->findChildren<CBkDialog*>().size();
    for (int k : {1, 9, 19}) {
        hoverClick(g_general->m_buttons[k - 1]);
        EXPECT_FALSE(g_general->m_bDropMode);
    }
    EXPECT_EQ(stage.frame()->findChildren<CBkDialog*>().size(), before);

    g_format = new CTbPlixFormat(stage.frame(), 0, 74);
    // Without a getter, clicking button 16 builds no drop-down and starts no mode.
    CTbPlixFormat::s_pfnGetInstance = nullptr;
    hoverClick(g_format->m_buttons[15]);
    EXPECT_FALSE(g_format->m_dropDowns[1]);
    EXPECT_FALSE(g_format->m_bDropMode);
    stage.deleteQuestion();
    // Deleting the question leaves the standard toolbar's getter empty.
    EXPECT_EQ(CTbPlixGeneral::s_pfnGetInstance, nullptr);
    g_general = nullptr;
    g_format = nullptr;
}
