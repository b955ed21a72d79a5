// The simulated menu bar under real mouse input: opening chains, menu mode, hooks, layout and naming.
#include "runtime/frame.h"
#include "simui/bkdialog.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"
#include "tests/simui/stage.h"

#include <QImage>
#include <QPalette>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace simtest;

namespace {

// Panels and first flat indices by the names the question scripts use for items.
const std::map<std::string, int> kFirstIndex = {
    {"01", 0},      {"02", 12},        {"03", 26},     {"04", 35},     {"05", 48},     {"06", 54},
    {"07", 56},     {"08", 62},        {"09", 65},     {"10", 69},     {"01_07", 71},  {"02_07", 73},
    {"02_08", 79},  {"03_05", 83},     {"04_09", 88},  {"04_11", 90},  {"05_02", 92},  {"05_03", 96},
    {"05_04", 101}, {"05_04_04", 105}, {"07_02", 162}, {"07_05", 164}, {"07_06", 170},
};
const std::map<std::string, int> kItemCount = {
    {"01", 12},   {"02", 14},   {"03", 9},    {"04", 13},   {"05", 6},    {"06", 2},
    {"07", 6},    {"08", 3},    {"09", 4},    {"10", 2},    {"01_07", 2}, {"02_07", 6},
    {"02_08", 4}, {"03_05", 5}, {"04_09", 2}, {"04_11", 2}, {"05_02", 4}, {"05_03", 5},
    {"05_04", 4}, {"07_02", 2}, {"07_05", 6}, {"07_06", 1},
};

// Slot of an item name: "02_04", "07_02_01", "05_04_04_0203".
int slotOf(const std::string& name) {
    // Third-level names carry a four-digit row and column code after this prefix. The exception is
    // "05_04_04_01", which is the grid's single first slot, 105. For example, "05_04_04_0203"
    // gives 106 + 8*0 + 2 = 108, and "05_04_04_0808" gives 106 + 48 + 7 = 161, the slot just
    // before where "07_02" starts.
    if (name.rfind("05_04_04_", 0) == 0) {
        const std::string code = name.substr(9);
        if (code == "01")
            return 105;
        const int rr = std::stoi(code.substr(0, 2));
        const int cc = std::stoi(code.substr(2, 2));
        return 106 + 8 * (rr - 2) + (cc - 1);
    }
    // Everything before the last underscore names the panel, and the tail is a 1-based position in
    // it. For example, "02_04" gives 12 + 4 - 1 = 15 and "07_02_01" gives 162. An unknown panel
    // makes kFirstIndex.at throw std::out_of_range.
    const auto cut = name.rfind('_');
    return kFirstIndex.at(name.substr(0, cut)) + std::stoi(name.substr(cut + 1)) - 1;
}

// A missing item records a test failure but still returns null, so each caller decides whether to
// stop.
CButtonST* item(const std::string& name) {
    CButtonST* b = g_menu->m_items[slotOf(name)];
    if (!b)
        ADD_FAILURE() << "item " << name << " not built";
    return b;
}

// Every built panel that is shown, by stem.
std::set<std::string> visiblePanels() {
    std::set<std::string> out;
    // A QPointer reads as null both for a panel never built and for one deleted, so neither counts
    // as shown.
    auto check = [&](const QPointer<CBkDialog>& p, const std::string& stem) {
        if (p && p->isVisible())
            out.insert(stem);
    };
    // The ten drop-downs are zero-based in m_dropDowns, but their stems run from "01" to "10".
    for (int k = 0; k < 10; ++k) {
        char stem[16];
        std::snprintf(stem, sizeof stem, "%02d", k + 1);
        check(g_menu->m_dropDowns[k], stem);
    }
    // The sub-menu arrays are zero-based, so m_subMenus01[6] is the panel that item "01_07" opens.
    // Only the sub-menus that some item name reaches are checked.
    check(g_menu->m_subMenus01[6], "01_07");
    check(g_menu->m_subMenus02[6], "02_07");
    check(g_menu->m_subMenus02[7], "02_08");
    check(g_menu->m_subMenus03[4], "03_05");
    check(g_menu->m_subMenus04[8], "04_09");
    check(g_menu->m_subMenus04[10], "04_11");
    check(g_menu->m_subMenus05[1], "05_02");
    check(g_menu->m_subMenus05[2], "05_03");
    check(g_menu->m_subMenus05[3], "05_04");
    check(g_menu->m_subMenus07[1], "07_02");
    check(g_menu->m_subMenus07[4], "07_05");
    check(g_menu->m_subMenus07[5], "07_06");
    check(g_menu->m_pThirdLevel, "05_04_04");
    return out;
}

// Each MenuStage builds a fresh frame and bar with the bar's origin at (25, 27), and publishes it
// through the global g_menu. The destructor only clears that global.
struct MenuStage {
    Stage stage;
    MenuStage() {
        g_menu = new CMenu_PlixMain(stage.frame(), 25, 27);
        // The defaults look up their owner through this getter; with it null they do nothing, as
        // WithoutAnOwnerEveryDefaultIsInert shows.
        CMenu_PlixMain::s_pfnGetInstance = &getMenu;
    }
    ~MenuStage() { g_menu = nullptr; }
};

} // namespace

// Each row runs on its own MenuStage, so no open panel or menu mode carries over from one row to
// the next.
TEST(MenuBar, OpeningChainsTable) {
    // One step: hover or click a title (by number) or an item (by name).
    struct Step {
        char action; // 'c' click, 'h' hover
        const char* target;
    };
    struct Row {
        const char* what;
        std::vector<Step> steps;
        std::set<std::string> visible;
        // Whether m_bMenuMode should be set after the last step.
        bool menuMode;
    };
    const Row rows[] = {
        {"click title 02", {{'c', "t02"}}, {"02"}, true},
        {"click title 02 twice", {{'c', "t02"}, {'c', "t02"}}, {}, false},
        {"hover title 03 outside menu mode", {{'h', "t03"}}, {}, false},
        {"click title 01, hover title 03", {{'c', "t01"}, {'h', "t03"}}, {"03"}, true},
        {"hover an opener", {{'c', "t01"}, {'h', "01_07"}}, {"01", "01_07"}, true},
        {"hover the item above it", {{'c', "t01"}, {'h', "01_07"}, {'h', "01_06"}}, {"01"}, true},
        {"click an opener in menu mode", {{'c', "t01"}, {'c', "01_07"}}, {}, false},
        {"down to the third level",
         {{'c', "t05"}, {'h', "05_04"}, {'h', "05_04_04"}},
         {"05", "05_04", "05_04_04"},
         true},
        {"back up from the third level",
         {{'c', "t05"}, {'h', "05_04"}, {'h', "05_04_04"}, {'h', "05_04_01"}},
         {"05", "05_04"},
         true},
        {"along a drop-down closes the sub-menu",
         {{'c', "t05"}, {'h', "05_04"}, {'h', "05_05"}},
         {"05"},
         true},
        {"an item without a hook closes everything", {{'c', "t01"}, {'c', "01_03"}}, {}, false},
        {"a third-level cell without a hook",
         {{'c', "t05"}, {'h', "05_04"}, {'h', "05_04_04"}, {'c', "05_04_04_0808"}},
         {},
         false},
        {"click title 07 after closing 05",
         {{'c', "t05"}, {'c', "t05"}, {'c', "t07"}, {'h', "07_06"}},
         {"07", "07_06"},
         true},
    };
    for (const Row& row : rows) {
        MenuStage ms;
        for (const Step& step : row.steps) {
            const std::string target = step.target;
            // A target starting with 't' is a 1-based title number, so "t02" is m_titles[1].
            // Anything else is an item name resolved through slotOf.
            QWidget* w = target[0] == 't'
                             ? static_cast<QWidget*>(g_menu->m_titles[std::stoi(target.substr(1)) - 1])
                             : static_cast<QWidget*>(item(target));
            ASSERT_NE(w, nullptr) << row.what;
            // The pointer always moves onto the widget first, so every click is preceded by a
            // hover on it, as with a real mouse.
            moveTo(w);
            if (step.action == 'c')
                click(w);
        }
        // The whole set is compared, so a panel left open that should have closed fails the row
        // just as a missing one does.
        EXPECT_EQ(visiblePanels(), row.visible) << row.what;
        EXPECT_EQ(g_menu->m_bMenuMode, row.menuMode) << row.what;
    }
}

// No panel widget and no item exists until something asks for it.
TEST(MenuBar, PanelsAreBuiltOnlyWhenNeeded) {
    MenuStage ms;
    EXPECT_TRUE(ms.stage.frame()->findChildren<CBkDialog*>().isEmpty());
    for (const auto& b : g_menu->m_items)
        EXPECT_FALSE(b);
    // Hovering a title outside menu mode builds its drop-down without showing it.
    moveTo(g_menu->m_titles[2]);
    ASSERT_TRUE(g_menu->m_dropDowns[2]);
    EXPECT_FALSE(g_menu->m_dropDowns[2]->isVisible());

    // A second stage replaces g_menu while the first is still alive. From here on, every call goes
    // to the new bar.
    MenuStage other;
    g_menu->CreateMenu01();
    for (int i = 0; i < CMenu_PlixMain::kItemCount; ++i)
        EXPECT_EQ(bool(g_menu->m_items[i]), i < 12) << i;
    EXPECT_EQ(g_menu->m_dropDowns[0]->findChildren<CButtonST*>().size(), 12);
}

TEST(MenuBar, AHookedItemRunsItsHookAndTheOthersKeepTheirDefaults) {
    MenuStage ms;
    g_menu->CreateMenu01();
    // The hook replaces the item's default click, and g_hookCalls counts how often it runs.
    item("01_12")->m_pfnClick = &hook;
    g_hookCalls = 0;
    hoverClick(g_menu->m_titles[0]);
    hoverClick(item("01_12"));
    EXPECT_EQ(g_hookCalls, 1);
    // The bar's own closing did not run: that is the hook's business.
    EXPECT_EQ(visiblePanels(), std::set<std::string>{"01"});
    EXPECT_TRUE(g_menu->m_bMenuMode);
    // An unhooked item keeps its default click, which closes every panel and leaves menu mode.
    hoverClick(item("01_11"));
    EXPECT_EQ(g_hookCalls, 1);
    EXPECT_TRUE(visiblePanels().empty());
    EXPECT_FALSE(g_menu->m_bMenuMode);
}

// An item hooked only to blink, as the way to the expected one, keeps what a click on it does.
TEST(MenuBar, AnItemHookedOnlyToBlinkKeepsItsClick) {
    MenuStage ms;
    CFrame* frame = ms.stage.frame();
    // Item 7 of drop-down 1 is hooked with no function but with blinking on, before drop-down 1
    // exists.
    g_menu->HookItem(1, 7, nullptr, true);
    hoverClick(g_menu->m_titles[0]);
    CButtonST* opener = item("01_07");
    ASSERT_NE(opener, nullptr);
    // Opening the drop-down put exactly that item, and nothing else, into the frame's blink list.
    EXPECT_EQ(frame->m_blinkControls.size(), 1u);
    EXPECT_EQ(frame->m_blinkControls[0].data(), opener);
    moveTo(opener);
    ASSERT_EQ(visiblePanels(), (std::set<std::string>{"01", "01_07"}));
    // Blinking did not change the click, which still behaves like an opener clicked in menu mode
    // and closes everything.
    click(opener);
    EXPECT_TRUE(visiblePanels().empty());
    EXPECT_FALSE(g_menu->m_bMenuMode);
}

// A drop-down hooked before it is built against one built at once and then hooked: the same stacking, blink
// list, blink phase, pixels and hook, whether it is first named or first opened by its title.
TEST(MenuBar, AHookedDropDownBuiltLaterLiesLooksAndBlinksAsOneBuiltAtOnce) {
    // The outer loop picks how the drop-down gets shown. The inner loop picks whether it exists
    // before the hook. The two pictures in `shown` must match.
    for (const bool opened : {false, true}) {
        std::vector<QImage> shown;
        for (const bool builtFirst : {true, false}) {
            const std::string what =
                std::string(opened ? "opened" : "named") + (builtFirst ? ", at once" : "");
            MenuStage ms;
            CFrame* frame = ms.stage.frame();
            if (builtFirst)
                g_menu->CreateMenu01();
            g_menu->HookItem(1, 8, &hook, true);
            // The title is added to the blink list by hand, so the expected list below has two
            // entries.
            frame->m_blinkControls.emplace_back(g_menu->m_titles[0]);
            // Built after the hook, over where the drop-down opens.
            auto* later = new QWidget(frame);
            later->setAutoFillBackground(true);
            later->setPalette(QPalette(Qt::darkGreen));
            later->setGeometry(40, 80, 60, 60);
            later->show();
            // As a frame does after its set-up.
            frame->RepositionPopups();
            // The hook alone must not build the drop-down.
            EXPECT_EQ(bool(g_menu->m_dropDowns[0]), builtFirst) << what;
            // The blink phase advances before a lazily built drop-down exists. The item built
            // afterwards must therefore match the phase the other blinking controls already have.
            frame->BlinkTick();
            if (opened) {
                hoverClick(g_menu->m_titles[0]);
            } else {
                ASSERT_NE(g_menu->EnsureDropDown(1), nullptr) << what;
                const QObjectList& order = frame->children();
                // A drop-down built late must take the place in the frame's child order that it
                // would have had if built with the bar: right after the tenth title and below
                // `later`.
                EXPECT_EQ(order.indexOf(g_menu->m_dropDowns[0]), order.indexOf(g_menu->m_titles[9]) + 1)
                    << what;
                EXPECT_LT(order.indexOf(g_menu->m_dropDowns[0]), order.indexOf(later)) << what;
                g_menu->m_dropDowns[0]->show();
            }
            CButtonST* hooked = item("01_08");
            ASSERT_NE(hooked, nullptr) << what;
            EXPECT_TRUE(hooked->m_bBlink) << what;
            std::set<CButtonST*> blinking;
            for (const QPointer<CButtonST>& b : frame->m_blinkControls)
                blinking.insert(b);
            EXPECT_EQ(blinking, (std::set<CButtonST*>{hooked, g_menu->m_titles[0]})) << what;
            // The set check ignores duplicates, and this size check catches them.
            EXPECT_EQ(frame->m_blinkControls.size(), 2u) << what;
            shown.push_back(frame->grab().toImage());
            g_hookCalls = 0;
            hoverClick(hooked);
            EXPECT_EQ(g_hookCalls, 1) << what;
        }
        EXPECT_EQ(shown[0], shown[1]) << opened;
    }
}

// CloseAll hides all three levels but, unlike a default item click, keeps menu mode on.
TEST(MenuBar, CloseAllClosesEveryLevelAndLeavesTheMode) {
    MenuStage ms;
    hoverClick(g_menu->m_titles[4]);
    moveTo(item("05_04"));
    moveTo(item("05_04_04"));
    ASSERT_EQ(visiblePanels().size(), 3u);
    g_menu->CloseAll();
    EXPECT_TRUE(visiblePanels().empty());
    EXPECT_TRUE(g_menu->m_bMenuMode);
}

TEST(MenuBar, WithoutAnOwnerEveryDefaultIsInert) {
    MenuStage ms;
    g_menu->CreateMenu02();
    CMenu_PlixMain::s_pfnGetInstance = nullptr;
    hoverClick(g_menu->m_titles[1]);
    EXPECT_TRUE(visiblePanels().empty());
    EXPECT_FALSE(g_menu->m_bMenuMode);
    EXPECT_FALSE(g_menu->m_dropDowns[0]);

    CMenu_PlixMain::s_pfnGetInstance = &getMenu;
    hoverClick(g_menu->m_titles[1]);
    moveTo(item("02_07"));
    ASSERT_EQ(visiblePanels(), (std::set<std::string>{"02", "02_07"}));
    // The getter is cleared while two panels are open. From here on, item clicks and CloseAll must
    // leave both panels and menu mode untouched.
    CMenu_PlixMain::s_pfnGetInstance = nullptr;
    hoverClick(item("02_07_03"));
    hoverClick(item("02_01"));
    g_menu->CloseAll();
    EXPECT_EQ(visiblePanels(), (std::set<std::string>{"02", "02_07"}));
    EXPECT_TRUE(g_menu->m_bMenuMode);
}

// Deleting the question must clear the getter, which makes every default inert.
TEST(MenuBar, DeletingTheQuestionEmptiesTheOwnerGetter) {
    MenuStage ms;
    ms.stage.deleteQuestion();
    EXPECT_EQ(CMenu_PlixMain::s_pfnGetInstance, nullptr);
}

TEST(MenuBar, TitlesAndPanelsLineUp) {
    MenuStage ms;
    // Titles follow each other with a 1-pixel gap, each right above its drop-down.
    int x = 25;
    // Starting at x = 25, each title is one pixel right of the previous title's picture width.
    // Each title's drop-down opens at y = 46 under the same x. The second click closes it again,
    // so every pass starts outside menu mode.
    for (int k = 1; k <= 10; ++k) {
        // arg(k, 2, 10, '0') pads the number to two digits, giving btn_01_in.jpg to btn_10_in.jpg.
        const QString name = QStringLiteral("Menu_PlixMain\\btn_%1_in.jpg").arg(k, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(g_menu->m_titles[k - 1]->geometry(), QRect(QPoint(x, 27), pictureSize(name))) << k;
        hoverClick(g_menu->m_titles[k - 1]);
        EXPECT_EQ(g_menu->m_dropDowns[k - 1]->pos(), QPoint(x, 46)) << k;
        hoverClick(g_menu->m_titles[k - 1]);
        x += pictureSize(name).width() + 1;
    }
    hoverClick(g_menu->m_titles[4]);
    moveTo(item("05_04"));
    moveTo(item("05_04_04"));
    EXPECT_EQ(g_menu->m_pThirdLevel->pos(), QPoint(603, 184));
    // Grid row 5 lies 2 pixels lower than the pitch gives; row 6 does not.
    EXPECT_EQ(item("05_04_04_0701")->pos(), QPoint(28, 116));
    // Row "08" lies 16 pixels below row "07". Columns are 18 pixels apart, so column 8 is 7 * 18
    // pixels right of column 1.
    EXPECT_EQ(item("05_04_04_0801")->pos(), QPoint(28, 132));
    EXPECT_EQ(item("05_04_04_0808")->pos(), QPoint(28 + 7 * 18, 132));
}

// This test builds the bar by hand rather than through MenuStage, because the picture must be
// removed before the bar is constructed.
TEST(MenuBar, AMissingTitlePictureTakesNoRoom) {
    Stage stage;
    stage.removePicture(QStringLiteral("Menu_PlixMain\\btn_03_in.jpg"));
    g_menu = new CMenu_PlixMain(stage.frame(), 25, 27);
    // A missing picture gives a zero-size title, but the one-pixel gap after it stays.
    EXPECT_EQ(g_menu->m_titles[3]->x(), g_menu->m_titles[2]->x() + 1);
    EXPECT_EQ(g_menu->m_titles[2]->size(), QSize(0, 0));
    g_menu = nullptr;
}

TEST(MenuBar, EverySlotShowsThePictureOfItsName) {
    MenuStage ms;
    // Calling each builder directly creates every panel, including sub-menus and the third level,
    // without any hovering.
    for (auto build : {&CMenu_PlixMain::CreateMenu01,    &CMenu_PlixMain::CreateMenu02,
                       &CMenu_PlixMain::CreateMenu03,    &CMenu_PlixMain::CreateMenu04,
                       &CMenu_PlixMain::CreateMenu05,    &CMenu_PlixMain::CreateMenu06,
                       &CMenu_PlixMain::CreateMenu07,    &CMenu_PlixMain::CreateMenu08,
                       &CMenu_PlixMain::CreateMenu09,    &CMenu_PlixMain::CreateMenu10,
                       &CMenu_PlixMain::CreateMenu01_07, &CMenu_PlixMain::CreateMenu02_07,
                       &CMenu_PlixMain::CreateMenu02_08, &CMenu_PlixMain::CreateMenu03_05,
                       &CMenu_PlixMain::CreateMenu04_09, &CMenu_PlixMain::CreateMenu04_11,
                       &CMenu_PlixMain::CreateMenu05_02, &CMenu_PlixMain::CreateMenu05_03,
                       &CMenu_PlixMain::CreateMenu05_04, &CMenu_PlixMain::CreateMenu05_04_04,
                       &CMenu_PlixMain::CreateMenu07_02, &CMenu_PlixMain::CreateMenu07_05,
                       &CMenu_PlixMain::CreateMenu07_06}) {
        (g_menu->*build)();
    }
    std::vector<std::string> names;
    // Every panel in kItemCount yields names "_01" up to its count. The third-level grid is added
    // separately below as "01" plus rows 02 to 08 by columns 01 to 08.
    for (const auto& [panel, count] : kItemCount)
        for (int k = 1; k <= count; ++k) {
            char n[16];
            std::snprintf(n, sizeof n, "%02d", k);
            names.push_back(panel + "_" + n);
        }
    names.push_back("05_04_04_01");
    for (int r = 2; r <= 8; ++r)
        for (int c = 1; c <= 8; ++c) {
            char n[32];
            std::snprintf(n, sizeof n, "05_04_04_%02d%02d", r, c);
            names.push_back(n);
        }
    // The counts in kItemCount sum to 114, and the grid adds 1 + 56. That total of 171 must equal
    // the bar's slot count.
    ASSERT_EQ(names.size(), size_t(CMenu_PlixMain::kItemCount));
    std::set<int> usedSlots;
    for (const std::string& name : names) {
        CButtonST* b = item(name);
        ASSERT_NE(b, nullptr);
        // Because usedSlots must end as large as names, no two names map to the same slot.
        usedSlots.insert(slotOf(name));
        const QString picture =
            QStringLiteral("Menu_PlixMain\\btn_%1_out.jpg").arg(QString::fromStdString(name));
        // The centre pixel of each item must have the colour of the "_out" picture carrying its
        // own name.
        EXPECT_EQ(b->grab().toImage().pixelColor(b->width() / 2, b->height() / 2), pictureColor(picture))
            << name;
    }
    EXPECT_EQ(usedSlots.size(), names.size());
}
