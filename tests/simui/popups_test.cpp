// The simulated right-click popups: edge rule, showing and hiding, the sheet sub-menu mode, hooks.
#include "runtime/frame.h"
#include "simui/bkdialog.h"
#include "simui/buttonst.h"
#include "simui/popplix.h"
#include "tests/simui/stage.h"

#include <QImage>
#include <QPalette>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace simtest;

// The rule flips a popup to the left of the click when click x plus its width reaches 800, and
// above the click when click y plus its height reaches 600, so its far edge then ends at the
// click. For example, (700, 300) with 100 x 200 gives 700 + 100 = 800, so x becomes 700 - 100 =
// 600, while y stays because 300 + 200 is only 500.
TEST(Popups, EdgeRuleTable) {
    struct Row {
        QPoint click;
        QSize size;
        QPoint shown;
    };
    const Row rows[] = {
        {{699, 300}, {100, 200}, {699, 300}}, // right edge at 799
        {{700, 300}, {100, 200}, {600, 300}}, // right edge at 800
        {{770, 300}, {100, 200}, {670, 300}}, // 30 pixels from the edge: its right edge at the click
        {{200, 399}, {100, 200}, {200, 399}}, // bottom at 599
        {{200, 400}, {100, 200}, {200, 200}}, // bottom at 600
        {{750, 500}, {100, 200}, {650, 300}},
    };
    // The streamed click names the failing row, since all rows share one assertion.
    for (const Row& row : rows)
        EXPECT_EQ(PopupEdgeRule(row.click, row.size), row.shown) << row.click.x() << "," << row.click.y();
}

TEST(Popups, ShowAtMovesAndShowsAnUnhookedClickHides) {
    Stage stage;
    // (2, 50) is where the panel sits once built and before any ShowAt, as checked below.
    g_cell = new CPopPlixCell(stage.frame(), 2, 50);
    // The getter lets the cell ask whether it is still the live instance; clearing it later turns
    // item clicks off.
    CPopPlixCell::s_pfnGetInstance = &getCell;
    // Built when it is first shown or named.
    EXPECT_EQ(g_cell->m_pPanel, nullptr);
    ASSERT_NE(g_cell->EnsurePanel(), nullptr);
    EXPECT_FALSE(g_cell->m_pPanel->isVisible());
    EXPECT_EQ(g_cell->m_pPanel->pos(), QPoint(2, 50));
    // The panel takes the size of its background picture, which under the solid stage store comes
    // from the sample course list.
    EXPECT_EQ(g_cell->m_pPanel->size(), pictureSize(QStringLiteral("popup_plix\\bk_cell.jpg")));
    // Items 5 and 9 lie 25 pixels below the items before them.
    EXPECT_EQ(g_cell->m_items[4]->y() - g_cell->m_items[3]->y(), 25);
    EXPECT_EQ(g_cell->m_items[8]->y() - g_cell->m_items[7]->y(), 25);

    const QPoint at = PopupEdgeRule(QPoint(760, 580), g_cell->m_pPanel->size());
    g_cell->ShowAt(at.x(), at.y());
    EXPECT_TRUE(g_cell->m_pPanel->isVisible());
    // The click lies near the lower-right corner, so both axes flip and the panel's bottom-right
    // pixel sits one pixel above and to the left of the click.
    EXPECT_EQ(g_cell->m_pPanel->geometry().bottomRight() + QPoint(1, 1), QPoint(760, 580));
    EXPECT_EQ(QPoint(g_cell->m_nX, g_cell->m_nY), at);

    g_cell->m_items[2]->m_pfnClick = &hook;
    g_hookCalls = 0;
    // A hooked item runs its handler once and leaves the popup open, while the unhooked item 7
    // below closes it.
    hoverClick(g_cell->m_items[2]);
    EXPECT_EQ(g_hookCalls, 1);
    EXPECT_TRUE(g_cell->m_pPanel->isVisible());
    hoverClick(g_cell->m_items[6]);
    EXPECT_FALSE(g_cell->m_pPanel->isVisible());

    // Without an owner the items do nothing.
    g_cell->ShowAt(100, 100);
    // With the getter cleared the cell no longer counts as live, so the click on item 7 changes
    // nothing, but HidePopup still hides the panel.
    CPopPlixCell::s_pfnGetInstance = nullptr;
    hoverClick(g_cell->m_items[6]);
    EXPECT_TRUE(g_cell->m_pPanel->isVisible());
    g_cell->HidePopup();
    EXPECT_FALSE(g_cell->m_pPanel->isVisible());
    // Cleared so that getCell hands no object from this finished stage to later tests.
    g_cell = nullptr;
}

TEST(Popups, APanelWithoutAPictureKeepsTheTemplateSize) {
    Stage stage;
    // Without its picture the tool panel keeps the child-panel template size, and item 5 still
    // lands at (2, 90).
    stage.removePicture(QStringLiteral("popup_plix\\bk_tool.jpg"));
    g_tool = new CPopPlixTool(stage.frame(), 2, 50);
    EXPECT_EQ(g_tool->EnsurePanel()->size(), kChildPanelSize);
    EXPECT_EQ(g_tool->m_items[4]->pos(), QPoint(2, 90));
    g_tool = nullptr;
}

// Built when first needed or before, the sub-menu lies at the top-right corner of the popup as last shown.
TEST(Popups, SheetSubMenuIsPlacedAtTheTopRightCorner) {
    // One run builds the sub-menu only after the first ShowAt and the other builds it beforehand;
    // both must give the same place.
    for (const bool builtFirst : {false, true}) {
        Stage stage;
        // A 120 x 139 picture fixes the panel width used in the corner sum below.
        stage.setPicture(QStringLiteral("popup_plix\\bk_sheet.jpg"), QSize(120, 139));
        g_sheet = new CPopPlixSheet(stage.frame(), 2, 50);
        CPopPlixSheet::s_pfnGetInstance = &getSheet;
        if (builtFirst)
            ASSERT_NE(g_sheet->EnsureSubMenu(), nullptr);
        else
            EXPECT_EQ(g_sheet->m_pSubMenu, nullptr);
        g_sheet->ShowAt(300, 200);
        CBkDialog* sub = g_sheet->EnsureSubMenu();
        ASSERT_NE(sub, nullptr);
        // The sub-menu goes to (x + 120 - 3, y + 25) of the shown popup: ShowAt(300, 200) gives
        // (417, 225), and ShowAt(100, 80) below gives (217, 105), so it follows each new showing
        // without being opened.
        EXPECT_EQ(sub->pos(), QPoint(417, 225)) << builtFirst;
        EXPECT_FALSE(sub->isVisible()) << builtFirst;
        g_sheet->ShowAt(100, 80);
        EXPECT_EQ(sub->pos(), QPoint(217, 105)) << builtFirst;
        g_sheet = nullptr;
    }
}

// A sub-menu built by its first opening is stacked as if the popup had built it with its own items: over
// the popup (whose right edge it covers) and under what the question built after the popup.
// A cell popup hooked before it is built against one built at once and then hooked: the same stacking under
// what the frame built after it, blink list, blink phase, pixels and hook.
TEST(Popups, AHookedPopupBuiltWhenShownLiesLooksAndBlinksAsOneBuiltAtOnce) {
    std::vector<QImage> shown;
    for (const bool builtFirst : {true, false}) {
        Stage stage;
        CFrame* frame = stage.frame();
        // A widget built before the popup fixes where the popup's panel must land in the frame's
        // child order: directly after it.
        auto* before = new QWidget(frame);
        before->setGeometry(0, 0, 10, 10);
        before->show();
        g_cell = new CPopPlixCell(frame, 2, 50);
        CPopPlixCell::s_pfnGetInstance = &getCell;
        // When builtFirst is false, HookItem runs on a cell that has no panel yet, and the hook
        // must survive until ShowAt builds it.
        if (builtFirst)
            g_cell->EnsurePanel();
        // HookItem takes a one-based number, so item 3 is m_items[2]; with true it blinks, as
        // checked below.
        g_cell->HookItem(3, &hook, true);
        EXPECT_EQ(bool(g_cell->m_pPanel), builtFirst) << builtFirst;
        // Built after the popup, where it opens.
        auto* later = new QWidget(frame);
        later->setAutoFillBackground(true);
        later->setPalette(QPalette(Qt::darkGreen));
        later->setGeometry(140, 400, 80, 40);
        later->show();
        // One blink tick before showing, so both runs grab the hooked item in the same blink
        // phase.
        frame->BlinkTick();
        g_cell->ShowAt(30, 200);
        const QObjectList& order = frame->children();
        // Child order is stacking order, so the panel must sit just above before and below later,
        // whichever way it was built.
        EXPECT_EQ(order.indexOf(g_cell->m_pPanel), order.indexOf(before) + 1) << builtFirst;
        EXPECT_LT(order.indexOf(g_cell->m_pPanel), order.indexOf(later)) << builtFirst;
        CButtonST* hooked = g_cell->m_items[2];
        ASSERT_NE(hooked, nullptr);
        EXPECT_TRUE(hooked->m_bBlink) << builtFirst;
        // The blink list must hold the hooked item alone, with no extra entry from building the
        // panel late.
        ASSERT_EQ(frame->m_blinkControls.size(), 1u) << builtFirst;
        EXPECT_EQ(frame->m_blinkControls[0].data(), hooked) << builtFirst;
        shown.push_back(frame->grab().toImage());
        g_hookCalls = 0;
        hoverClick(hooked);
        EXPECT_EQ(g_hookCalls, 1) << builtFirst;
        g_cell = nullptr;
    }
    EXPECT_EQ(shown[0], shown[1]);
}

TEST(Popups, SheetSubMenuBuiltWhenOpenedLiesWhereTheBuiltOneLies) {
    std::vector<QImage> shown;
    for (const bool builtFirst : {false, true}) {
        Stage stage;
        g_sheet = new CPopPlixSheet(stage.frame(), 2, 50);
        CPopPlixSheet::s_pfnGetInstance = &getSheet;
        if (builtFirst)
            g_sheet->CreateSubMenu06();
        auto* later = new QWidget(stage.frame());
        later->setAutoFillBackground(true);
        later->setPalette(QPalette(Qt::darkGreen));
        // later overlaps the place where the sub-menu opens, so the grab shows which of the two is
        // on top.
        later->setGeometry(150, 210, 60, 60);
        later->show();
        g_sheet->ShowAt(30, 200);
        // From elsewhere, so that the opener sees the pointer come in each time.
        moveTo(stage.frame(), QPoint(5, 5));
        hoverClick(g_sheet->m_items[5]);
        ASSERT_NE(g_sheet->m_pSubMenu, nullptr);
        ASSERT_TRUE(g_sheet->m_pSubMenu->isVisible());
        const QObjectList& order = stage.frame()->children();
        EXPECT_EQ(order.indexOf(g_sheet->m_pSubMenu), order.indexOf(g_sheet->m_pPanel) + 1) << builtFirst;
        EXPECT_LT(order.indexOf(g_sheet->m_pSubMenu), order.indexOf(later)) << builtFirst;
        shown.push_back(stage.frame()->grab().toImage());
        g_sheet = nullptr;
    }
    EXPECT_EQ(shown[0], shown[1]);
}

TEST(Popups, SheetSubMenuModeTable) {
    // Targets: "iN" item N of the popup, "sub" a grid cell of the sub-menu, "top" its single item.
    struct Step {
        char action; // 'c' click, 'h' hover, 's' ShowAt again
        const char* target;
    };
    struct Row {
        const char* what;
        std::vector<Step> steps;
        bool popup, sub, mode;
    };
    for (int which = 0; which < 2; ++which) {
        const char* opener = which == 0 ? "i6" : "i7";
        // Each row starts from a freshly shown popup; popup, sub and mode are the expected panel
        // visibility, sub-menu visibility and m_bSubMenuMode after its steps.
        const Row rows[] = {
            {"click the opener", {{'c', opener}}, true, true, true},
            {"click the opener twice", {{'c', opener}, {'c', opener}}, false, false, false},
            {"hover another item", {{'c', opener}, {'h', "i1"}}, true, false, true},
            {"back onto the opener", {{'c', opener}, {'h', "i1"}, {'h', opener}}, true, true, true},
            {"onto the sub-menu", {{'c', opener}, {'h', "top"}}, true, true, true},
            {"a grid cell", {{'c', opener}, {'c', "sub"}}, false, false, true},
            {"shown again, the sub-menu opens on hover",
             {{'c', opener}, {'c', "sub"}, {'s', ""}, {'h', opener}},
             true,
             true,
             true},
            {"hover without the mode", {{'h', opener}}, true, false, false},
            {"an unhooked item", {{'c', "i2"}}, false, false, false},
        };
        for (const Row& row : rows) {
            Stage stage;
            CBkDialog* panel = nullptr;
            // The sub-menu and its items exist once it has been opened.
            std::function<CBkDialog*()> sub;
            std::function<CButtonST*(size_t)> subItem;
            std::vector<CButtonST*> items;
            bool* mode = nullptr;
            std::function<void()> showAt;
            // Both branches fill the same views, so the step loop below runs unchanged for either
            // popup.
            if (which == 0) {
                g_sheet = new CPopPlixSheet(stage.frame(), 2, 50);
                CPopPlixSheet::s_pfnGetInstance = &getSheet;
                panel = g_sheet->EnsurePanel();
                // The lambdas read the global on each call, so they see the sub-menu once a step
                // has built it.
                sub = [] { return g_sheet->m_pSubMenu.data(); };
                subItem = [](size_t k) { return g_sheet->m_subItems[k].data(); };
                for (auto& b : g_sheet->m_items)
                    items.push_back(b);
                mode = &g_sheet->m_bSubMenuMode;
                showAt = [] { g_sheet->ShowAt(200, 300); };
            } else {
                g_sheet1 = new CPopPlixSheet1(stage.frame(), 2, 50);
                CPopPlixSheet1::s_pfnGetInstance = &getSheet1;
                panel = g_sheet1->EnsurePanel();
                sub = [] { return g_sheet1->m_pSubMenu.data(); };
                subItem = [](size_t k) { return g_sheet1->m_subItems[k].data(); };
                for (auto& b : g_sheet1->m_items)
                    items.push_back(b);
                mode = &g_sheet1->m_bSubMenuMode;
                showAt = [] { g_sheet1->ShowAt(200, 300); };
            }
            showAt();
            for (const Step& step : row.steps) {
                if (step.action == 's') {
                    showAt();
                    continue;
                }
                const std::string t = step.target;
                // Slot 0 is the single top item, so grid slot 1 + 8 * 2 + 3 = 20 is the fourth
                // cell of the third grid row; "i6" maps to items[5].
                CButtonST* w = t == "sub"   ? subItem(1 + 8 * 2 + 3)
                               : t == "top" ? subItem(0)
                                            : items[std::stoi(t.substr(1)) - 1];
                ASSERT_NE(w, nullptr) << which << ": " << row.what;
                // Every step first moves onto its target so the widget sees the pointer enter;
                // hover steps stop there.
                moveTo(w);
                if (step.action == 'c')
                    click(w);
            }
            EXPECT_EQ(panel->isVisible(), row.popup) << which << ": " << row.what;
            // sub() stays null until the sub-menu is first opened, and that counts as not visible.
            EXPECT_EQ(sub() && sub()->isVisible(), row.sub) << which << ": " << row.what;
            EXPECT_EQ(*mode, row.mode) << which << ": " << row.what;
        }
    }
    // Each row built a new popup into the same global, so only the last one needs clearing here.
    g_sheet = nullptr;
    g_sheet1 = nullptr;
}

TEST(Popups, SheetSubMenuWithoutAnOwnerStaysAsItIs) {
    Stage stage;
    g_sheet = new CPopPlixSheet(stage.frame(), 2, 50);
    CPopPlixSheet::s_pfnGetInstance = &getSheet;
    g_sheet->ShowAt(200, 200);
    // Item 6 opens the sub-menu while the getter is still set.
    hoverClick(g_sheet->m_items[5]);
    ASSERT_TRUE(g_sheet->m_pSubMenu->isVisible());
    // With the getter cleared, the cell click and the move to item 1 leave the sub-menu open, and
    // HidePopup hides only the panel.
    CPopPlixSheet::s_pfnGetInstance = nullptr;
    hoverClick(g_sheet->m_subItems[5]);
    moveTo(g_sheet->m_items[0]);
    EXPECT_TRUE(g_sheet->m_pSubMenu->isVisible());
    g_sheet->HidePopup();
    EXPECT_FALSE(g_sheet->m_pPanel->isVisible());
    EXPECT_TRUE(g_sheet->m_pSubMenu->isVisible());
    g_sheet = nullptr;
}

TEST(Popups, SubMenuCellsShowThePicturesOfTheirNames) {
    Stage stage;
    g_sheet1 = new CPopPlixSheet1(stage.frame(), 2, 50);
    g_sheet1->CreateSubMenu07();
    struct Row {
        int slot;
        const char* name;
    };
    // Grid slot 1 + 8r + c shows picture 0(r+2)0(c+1): slot 9 = 1 + 8 is row 1, column 0, so it
    // shows 0301, and slot 40 = 1 + 32 + 7 shows 0608.
    for (const Row& row : {Row{0, "sheet1_07_01"}, Row{1, "sheet1_07_0201"}, Row{8, "sheet1_07_0208"},
                           Row{9, "sheet1_07_0301"}, Row{40, "sheet1_07_0608"}}) {
        CButtonST* b = g_sheet1->m_subItems[row.slot];
        const QString picture = QStringLiteral("popup_plix\\btn_%1_out.jpg").arg(QLatin1String(row.name));
        // Each stage picture is one colour chosen by its name, so the centre pixel tells which
        // picture the cell draws.
        EXPECT_EQ(b->grab().toImage().pixelColor(b->width() / 2, b->height() / 2), pictureColor(picture))
            << row.name;
    }
    // Cells step 18 pixels from (26, 28), and slot 40 is column 7, row 4.
    EXPECT_EQ(g_sheet1->m_subItems[40]->pos(), QPoint(26 + 7 * 18, 28 + 4 * 18));
    g_sheet1 = nullptr;
}
