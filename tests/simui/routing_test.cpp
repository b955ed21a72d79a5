// Clicks on the simulated components stay theirs: the frame under them never hears of them.
#include "runtime/frame.h"
#include "simui/bkdialog.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"
#include "simui/popplix.h"
#include "simui/tbplix.h"
#include "simui/tbxpsmenu.h"
#include "tests/simui/stage.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace simtest;

namespace {

// Counts every call that reaches one of the frame's mouse handlers.
int g_frameCalls = 0;
int countFrameCall() {
    ++g_frameCalls;
    return 0;
}

} // namespace

TEST(Routing, ClicksOnComponentsNeverReachTheFrame) {
    Stage stage;
    CFrame* frame = stage.frame();
    // All five frame mouse handlers share the counter, so any click that leaks through to the
    // frame shows as a non-zero count.
    frame->m_pfnLButtonDown = frame->m_pfnLButtonUp = frame->m_pfnRButtonDown = frame->m_pfnRButtonUp =
        frame->m_pfnLButtonDblClk = &countFrameCall;
    g_menu = new CMenu_PlixMain(frame, 25, 27);
    // Capture-free lambdas convert to the plain function pointers the getters take.
    CMenu_PlixMain::s_pfnGetInstance = [] { return g_menu; };
    g_format = new CTbPlixFormat(frame, 0, 74);
    CTbPlixFormat::s_pfnGetInstance = [] { return g_format; };
    g_cell = new CPopPlixCell(frame, 2, 50);
    CPopPlixCell::s_pfnGetInstance = [] { return g_cell; };
    g_start = new CTbXPSMenu(frame, 0, 0);
    CTbXPSMenu::s_pfnGetInstance = [] { return g_start; };
    g_frameCalls = 0;

    // Each pass clicks title bars, a drop-down's bare background, the toolbar strip and a button,
    // a popup item and the start button, all with one mouse button.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        hoverClick(g_menu->m_titles[1]);
        click(g_menu->m_titles[1], QPoint(3, 3), button);
        hoverClick(g_menu->m_titles[0]);
        // Between two items of the drop-down: the panel's own background.
        CButtonST* item6 = g_menu->m_items[5];
        // Two pixels above item 6 there is no item, so the press lands on the drop-down panel
        // itself.
        click(g_menu->m_dropDowns[0], QPoint(10, item6->y() - 2), button);
        click(item6, QPoint(5, 5), button);
        click(g_format->m_pStrip, QPoint(g_format->m_pStrip->width() - 3, 3), button);
        click(g_format->m_buttons[3], QPoint(3, 3), button);
        g_cell->ShowAt(400, 300);
        click(g_cell->m_items[4], QPoint(3, 3), button);
        click(g_start->m_pStartButton, QPoint(3, 3), button);
    }
    EXPECT_EQ(g_frameCalls, 0);
    // On a bare spot of the frame, the click's press and release each reach a handler, which gives
    // 2.
    click(frame, QPoint(700, 560));
    EXPECT_EQ(g_frameCalls, 2);
    g_menu = nullptr;
    g_format = nullptr;
    g_cell = nullptr;
    g_start = nullptr;
}

TEST(Routing, HookedItemsInPanelsBlinkWithTheirFrame) {
    Stage stage;
    g_menu = new CMenu_PlixMain(stage.frame(), 25, 27);
    CMenu_PlixMain::s_pfnGetInstance = [] { return g_menu; };
    g_menu->CreateMenu01();
    stage.frame()->RepositionPopups();
    // The blink list is filled by hand with one drop-down item and one title, and items[10] stays
    // out of it to show that only listed controls change.
    stage.frame()->m_blinkControls.push_back(g_menu->m_items[11]);
    stage.frame()->m_blinkControls.push_back(g_menu->m_titles[0]);
    hoverClick(g_menu->m_titles[0]);
    moveTo(stage.frame(), QPoint(700, 500));
    stage.frame()->BlinkTick();
    // The short wait lets the repaint land before the screen colour is read; the first tick shows
    // red and the second takes it away.
    QTest::qWait(10);
    EXPECT_EQ(shownColor(g_menu->m_items[11], QPoint(0, 0)), QColor(255, 0, 0));
    EXPECT_EQ(shownColor(g_menu->m_titles[0], QPoint(0, 0)), QColor(255, 0, 0));
    EXPECT_NE(shownColor(g_menu->m_items[10], QPoint(0, 0)), QColor(255, 0, 0));
    stage.frame()->BlinkTick();
    QTest::qWait(10);
    EXPECT_NE(shownColor(g_menu->m_items[11], QPoint(0, 0)), QColor(255, 0, 0));
    g_menu = nullptr;
}
