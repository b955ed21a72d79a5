// Behaviour of single questions that the play table cannot state: where popups and menus open, the drag
// picture of an image-list drag, and a question that goes or moves on while its menu is open.
#include "questions/common/imagelist.h"
#include "simui/bkdialog.h"
#include "simui/popplix.h"
#include "tests/questions/player.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

using namespace playtest;

namespace {

// Builds one playable input from a verb, a point and an optional pick. The point becomes the
// action's area through Area::at, and the pick is copied unchanged, so callers that leave it out
// pass std::nullopt.
Action mouse(Verb verb, QPoint at, std::optional<int> pick = std::nullopt) {
    Action a;
    a.verb = verb;
    a.at = Area::at(at);
    a.pick = pick;
    return a;
}

// QTest's window overloads need the native window of the widget's top-level. Events sent there go
// through Qt's normal delivery, as real pointer input would.
QWindow* windowOf(QWidget* w) {
    return w->window()->windowHandle();
}

} // namespace

TEST(Question1005, TheToolbarPopupMovesLeftOfThePointerWhenItWouldReachTheRightEdge) {
    Player player(1005);
    player.load();
    CPopPlixTool* popup = CPopPlixTool::s_pfnGetInstance();
    ASSERT_NE(popup, nullptr);
    const int w = popup->EnsurePanel()->width();
    // The width has to be real for the edge cases below to mean anything: with w above 10, the
    // point 798 lies past 800 - w, so the last case must shift.
    ASSERT_GT(w, 10);
    struct Case {
        int x;
        int shownAt;
    };
    // The popup opens at the pointer while x + w stays below 800 and moves w to the left once it
    // reaches the edge. For example, with w = 100: x 699 shows at 699, x 700 shows at 600, and x
    // 798 shows at 698.
    const Case cases[] = {{400, 400}, {800 - w - 1, 800 - w - 1}, {800 - w, 800 - 2 * w}, {798, 798 - w}};
    for (const Case& c : cases) {
        ASSERT_TRUE(
            player.perform(mouse(Verb::RClick, {c.x, 60}), Mode::Ignored, QStringLiteral("right click")));
        EXPECT_TRUE(popup->m_pPanel->isVisible()) << c.x;
        EXPECT_EQ(popup->m_pPanel->pos(), QPoint(c.shownAt, 60)) << c.x;
        // A click away from the popup closes it, so each case's right click opens a fresh popup
        // from the hidden state.
        player.perform(mouse(Verb::Click, {300, 500}), Mode::Ignored, QStringLiteral("click beside"));
        EXPECT_FALSE(popup->m_pPanel->isVisible()) << c.x;
    }
    // Every input here was performed in Mode::Ignored, so none of them may be recorded as a step.
    EXPECT_TRUE(player.steps().empty());
}

TEST(Question1006, TheDragPictureFollowsThePointerAndGoesWithTheReleaseOrTheQuestion) {
    Player player(1006);
    player.load();
    CFrame* frame = player.frameWindow(1);
    QWindow* win = windowOf(frame);
    // QTest takes points in the top-level window's coordinates, while the cases are given in the
    // frame's own coordinates, so each point is mapped up first.
    auto at = [frame](QPoint p) { return frame->mapTo(frame->window(), p); };

    // The pointer is moved before the press so that the press arrives where the pointer already
    // stands.
    QTest::mouseMove(win, at({4, 60}));
    QTest::mousePress(win, Qt::LeftButton, {}, at({4, 60}));
    ASSERT_NE(CImageList::dragPicture(), nullptr);
    // The drag picture appears at the press point with a fixed size of 542 by 26, and then follows
    // the pointer. The frame holds the mouse grab for the whole drag.
    EXPECT_EQ(CImageList::dragPicture()->geometry(), QRect(4, 60, 542, 26));
    EXPECT_EQ(QWidget::mouseGrabber(), frame);
    QTest::mouseMove(win, at({300, 80}));
    EXPECT_EQ(CImageList::dragPicture()->pos(), QPoint(300, 80));

    // Dropped beside the area: the drag ends and the step stays open.
    QTest::mouseMove(win, at({300, 106}));
    // The release at y 106 falls outside the drop area. It must still remove the picture and the
    // grab, yet leave the question on frame 1.
    QTest::mouseRelease(win, Qt::LeftButton, {}, at({300, 106}));
    EXPECT_EQ(CImageList::dragPicture(), nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(player.currentFrame(), 1);

    // A question deleted mid-drag (the exam's time is up) takes its drag along.
    const QPoint drop = at({300, 100});
    QTest::mousePress(win, Qt::LeftButton, {}, at({4, 60}));
    ASSERT_NE(CImageList::dragPicture(), nullptr);
    // Unloading while the button is still down has to remove the drag picture and release the grab
    // at once, before any release event arrives.
    player.unload();
    EXPECT_EQ(CImageList::dragPicture(), nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    // This release reaches a window whose question is gone, so it must record nothing.
    QTest::mouseRelease(win, Qt::LeftButton, {}, drop);
    EXPECT_TRUE(player.steps().empty());
}

TEST(SystemMenus, OpenOnePixelBelowTheQuestionsPoint) {
    struct Case {
        int question;
        Verb verb;
        QPoint press;
        QPoint menuAt;
    };
    // Question 1010's title menu opens at 662,144 from both press points. Question 1004's
    // right-press menu opens at the press point plus one pixel in y.
    const Case cases[] = {
        {1010, Verb::Click, {700, 136}, {662, 144}}, // a fixed point, wherever the title is pressed
        {1010, Verb::Click, {603, 126}, {662, 144}},
        {1004, Verb::RClick, {400, 10}, {400, 11}}, // the pointer
        {1004, Verb::RClick, {100, 20}, {100, 21}},
    };
    for (const Case& c : cases) {
        Player player(c.question);
        player.load();
        ASSERT_TRUE(
            player.perform(mouse(c.verb, c.press, 0), Mode::Accepted, QStringLiteral("open the menu")));
        // Menu positions are in screen coordinates, so the expected point is mapped from the frame
        // to global coordinates.
        EXPECT_EQ(player.menus().lastPosition(), player.frameWindow(1)->mapToGlobal(c.menuAt))
            << c.question << " pressed at " << c.press.x() << "," << c.press.y();
    }
}

TEST(SystemMenus, AQuestionThatGoesOrMovesOnWhileItsMenuIsOpenRecordsNothing) {
    // The task pane's list opens on a left press, and the learner then chooses its expected command.
    struct Case {
        const char* what;
        std::function<void(Player&)> meanwhile;
    };
    const Case cases[] = {
        {"the question is deleted", [](Player& p) { p.unload(); }},
        {"another frame is shown", [](Player& p) { p.question()->GotoFrame(2); }},
        {"nothing happens", [](Player&) {}},
    };
    for (const Case& c : cases) {
        Player player(1010);
        player.load();
        CFrame* frame = player.frameWindow(1);
        // The menu runs its own event loop inside the click, so this timer callback keeps
        // re-arming itself every 5 ms until a visible QMenu is the active popup. Only then does it
        // run the case's interference and queue the answer that closes the menu.
        std::function<void()> poll = [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible()) {
                QTimer::singleShot(5, poll);
                return;
            }
            c.meanwhile(player);
            testsupport::answerNextPopupMenu(33680);
        };
        QTimer::singleShot(5, poll);
        player.menus().expect(true);
        const QPoint at = frame->mapTo(frame->window(), QPoint(700, 136));
        QWindow* win = windowOf(frame);
        QTest::mouseMove(win, at);
        QTest::mouseClick(win, Qt::LeftButton, {}, at);
        EXPECT_EQ(player.menus().shown(), 1) << c.what;
        // Only the undisturbed case may record the accepted step. A deleted question, or one moved
        // to frame 2, must record none.
        const bool untouched = std::string(c.what) == "nothing happens";
        EXPECT_EQ(player.steps().size(), untouched ? 1u : 0u) << c.what;
        // No message boxes may be raised in any case.
        EXPECT_TRUE(player.boxes().calls().empty()) << c.what;
    }
}

TEST(SystemMenus, AQuestionDeletedWhileARightPressMenuIsOpenTakesItsFramesWithItAfterThePress) {
    // The window menu opens from the right press itself; the context-menu event that follows the press
    // still goes to the frame once the menu is closed. The learner chooses the expected command.
    struct Case {
        const char* what;
        std::function<void(Player&)> meanwhile;
    };
    const Case cases[] = {
        {"the host deletes the question", [](Player&) { Globals::s_pfnDeleteCurTM(); }},
        {"the player unloads it", [](Player& p) { p.unload(); }},
    };
    for (const Case& c : cases) {
        Player player(1004);
        player.load();
        // QPointer turns null when the frame is destroyed. This lets the test see that the frame
        // outlives the menu but not the flush of deferred deletions.
        QPointer<CFrame> frame = player.frameWindow(1);
        ASSERT_TRUE(frame);
        bool deletedInMenu = false;
        std::function<void()> poll = [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible()) {
                QTimer::singleShot(5, poll);
                return;
            }
            c.meanwhile(player);
            // Both ways of removing the question have to leave the current question pointer null
            // while the menu is still open.
            deletedInMenu = Globals::s_pCurTM == nullptr;
            // The frame must live on, hidden, until its own press has been handled.
            EXPECT_TRUE(frame) << c.what;
            EXPECT_FALSE(frame && frame->isVisible()) << c.what;
            testsupport::answerNextPopupMenu(32792); // the expected command: close
        };
        QTimer::singleShot(5, poll);
        player.menus().expect(true);
        const QPoint at = frame->mapTo(frame->window(), QPoint(400, 10));
        QWindow* win = windowOf(frame);
        QTest::mouseMove(win, at);
        QTest::mouseClick(win, Qt::RightButton, {}, at);
        EXPECT_TRUE(deletedInMenu) << c.what;
        EXPECT_EQ(player.menus().shown(), 1) << c.what;
        // Processing the queued DeferredDelete events destroys any objects scheduled with
        // deleteLater. The frame has to disappear only now, after its press has been handled.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(frame) << c.what;
        EXPECT_TRUE(player.steps().empty()) << c.what;
    }
}

TEST(Question1097, ThePasteButtonOpensThePasteOptionsOnlyOverItsArrowAndTakesTwoOfItsCommands) {
    // The button covers most of the arrow's area; its click runs the frame's own left-press test.
    struct Case {
        QPoint click;
        bool opens;
        int command; // the answer to the menu (0: dismissed)
        bool taken;
    };
    // The menu opens only over the arrow, and of its commands only 33696 and 33694 are taken. The
    // command 33690, a dismissal, and a click at x 203 record nothing.
    const Case cases[] = {
        {{220, 60}, true, 33696, true},  // paste special
        {{230, 70}, true, 33694, true},  // transpose
        {{204, 50}, true, 33690, false}, // values
        {{220, 60}, true, 0, false},     // dismissed
        {{203, 60}, false, 0, false},    // on the button, left of the arrow
    };
    for (const Case& c : cases) {
        const std::string where = std::to_string(c.click.x()) + "," + std::to_string(c.click.y()) +
                                  " command " + std::to_string(c.command);
        Player player(1097, std::vector<Row>{});
        player.load();
        player.question()->GotoFrame(3);
        CFrame* frame = player.frameWindow(3);
        // childAt confirms that each click point lands on a child widget of the frame, not on the
        // frame itself.
        QWidget* button = frame->childAt(c.click);
        ASSERT_TRUE(button && button != frame) << where;
        // An answer is queued only when a menu is expected to open to consume it.
        if (c.opens)
            testsupport::answerNextPopupMenu(c.command);
        player.menus().expect(c.opens);
        const QPoint at = frame->mapTo(frame->window(), c.click);
        QWindow* win = windowOf(frame);
        QTest::mouseMove(win, at);
        QTest::mouseClick(win, Qt::LeftButton, {}, at);
        EXPECT_EQ(player.menus().shown(), c.opens ? 1 : 0) << where;
        if (c.opens) {
            // The paste options open at 204,75 in the frame, whatever point of the arrow was
            // clicked.
            EXPECT_EQ(player.menus().lastPosition(), frame->mapToGlobal(QPoint(204, 75))) << where;
        }
        // A taken command records exactly the single step {3, 2}; every other case records no
        // steps.
        const std::vector<Step> expected = c.taken ? std::vector<Step>{{3, 2}} : std::vector<Step>{};
        EXPECT_EQ(player.steps(), expected) << where;
    }
}

TEST(Question1097, AQuestionDeletedWhileThePasteButtonsMenuIsOpenTakesTheButtonWithItAfterItsClick) {
    Player player(1097, std::vector<Row>{});
    player.load();
    player.question()->GotoFrame(3);
    QPointer<CFrame> frame = player.frameWindow(3);
    // Held as a QPointer so that the test can tell when the button is destroyed after unloading.
    QPointer<QWidget> button = frame->childAt(QPoint(220, 60));
    ASSERT_TRUE(button && button != frame);
    std::function<void()> poll = [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible()) {
            QTimer::singleShot(5, poll);
            return;
        }
        player.unload();
        // The button must live on, hidden, until its own click has been handled.
        EXPECT_TRUE(button);
        testsupport::answerNextPopupMenu(33696);
    };
    QTimer::singleShot(5, poll);
    player.menus().expect(true);
    const QPoint at = frame->mapTo(frame->window(), QPoint(220, 60));
    QWindow* win = windowOf(frame);
    QTest::mouseMove(win, at);
    QTest::mouseClick(win, Qt::LeftButton, {}, at);
    EXPECT_EQ(player.menus().shown(), 1);
    // Only after the deferred deletions are flushed is the button gone. The unloaded question must
    // also record no step for the command chosen.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(button);
    EXPECT_TRUE(player.steps().empty());
}
