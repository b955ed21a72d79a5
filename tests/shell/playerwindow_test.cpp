// The exercise player in the real main window on the sample course: the keys a question takes go no
// further than its key hook, whichever page had the focus before; and the hint window, the finish panel
// and a menu panel reach the screen whole, as the platform composed the window.
#include "platform/textfile.h"
#include "runtime/exerplaydlg.h"
#include "runtime/frame.h"
#include "runtime/framemgr.h"
#include "shell/examdlg.h"
#include "shell/exerdlg.h"
#include "shell/videodlg.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"
#include "tests/shell/pagetest.h"
#include "tests/shell/samplecoursefixture.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QWindow>

namespace {

using namespace shelltest;

// Rows of `shot` holding text of the hint lines (red), as runs [top, bottom].
std::vector<std::pair<int, int>> redBands(const QImage& shot) {
    std::vector<std::pair<int, int>> bands;
    bool inBand = false;
    for (int y = 0; y < shot.height(); ++y) {
        int red = 0;
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            red += c.red() > 160 && c.green() < 90 && c.blue() < 90;
        }
        if (red >= 2 && !inBand)
            bands.emplace_back(y, y);
        if (red >= 2)
            bands.back().second = y;
        inBand = red >= 2;
    }
    return bands;
}

class PlayerWindowTest : public SampleCourseTest {
protected:
    void SetUp() override {
        SampleCourseTest::SetUp();
        input::setKeyRelay([](const input::KeyPress& k) { return theApp().PreTranslateMessage(k); });
    }
    static bool loads(PageHost& page, const std::function<void()>& action) {
        return pagetest::loadsAfter(page, action);
    }

    // The main window shown and its exercise list opened by a real click on the home strip's button.
    CKorvelDlg& startOnTheList() {
        CKorvelDlg& w = start();
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_TRUE(pagetest::waitUntil([&] { return w.homePage()->isLoaded(); }, 60000));
        EXPECT_TRUE(loads(*w.m_pExerDlg, [&] {
            EXPECT_TRUE(pagetest::click(*w.homePage(), QStringLiteral("#ButtonExer")));
        }));
        return w;
    }

    // Question `id` started from the exercise list by real clicks on its row and the start button.
    static void startFromTheList(CKorvelDlg& w, int id) {
        EXPECT_TRUE(pagetest::click(*w.m_pExerDlg, QStringLiteral("tr[id=\"%1\"]").arg(id)));
        EXPECT_TRUE(pagetest::click(*w.m_pExerDlg, QStringLiteral("#btnStart")));
        EXPECT_TRUE(pagetest::waitUntil(
            [&] {
                return Globals::s_pCurTM && Globals::s_pCurTM->m_nTMID == id &&
                       w.m_pExerPlayDlg->isVisible() && w.m_pExerPlayDlg->isLoaded();
            },
            60000));
    }

    CKorvelDlg& playFromTheList(int id) {
        CKorvelDlg& w = startOnTheList();
        startFromTheList(w, id);
        return w;
    }

    // The part of `shot` (of `w`'s window) that `w` covers.
    static QImage part(const QImage& shot, const QWidget* w, int width = -1) {
        const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
        return shot.copy(QRect(at, QSize(width < 0 ? w->width() : width, w->height())));
    }

    // Pixels of `a` that differ clearly from `b` (both the same size).
    static int differing(const QImage& a, const QImage& b) {
        if (a.size() != b.size())
            return a.width() * a.height();
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
                if (std::abs(p.red() - q.red()) > 48 || std::abs(p.green() - q.green()) > 48 ||
                    std::abs(p.blue() - q.blue()) > 48)
                    ++n;
            }
        return n;
    }

    // What `w` paints, rendered afresh.
    static QImage rendered(QWidget* w, int width = -1) {
        const QImage all = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return width < 0 ? all : all.copy(0, 0, width, all.height());
    }

    // Expects the screen to show `w` (its first `width` columns) as it paints itself.
    static void expectOnScreen(QWidget* w, const char* what, int width = -1) {
        const QImage shot = part(pagetest::composed(w->window()), w, width);
        const QImage own = rendered(w, width);
        const int bad = differing(shot, own);
        EXPECT_LE(bad, shot.width() * shot.height() / 50)
            << what << ": " << bad << " of " << shot.width() * shot.height() << " pixels are not the panel's";
    }
};

// Reached by a click on the frame before (an empty point: the frame is shown directly).
struct KeyMethod {
    int question, frame, method;
    QPoint reachBy;    // a click on the frame before, or (-1, -1)
    const char* typed; // text typed into the edit box at `at` first, or nullptr
    QPoint at;         // the edit box, or the check box clicked first
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int then;
};

TEST_F(PlayerWindowTest, KeyMethodsFinishTheirFrameWithThePlayerStillShown) {
    const QPoint none(-1, -1);
    const KeyMethod methods[] = {
        {1001,
         2,
         2,
         none,
         "c:\\program files\\orvane\\orvane 2005\\office6\\orvane.exe",
         {200, 490},
         Qt::Key_Return,
         Qt::NoModifier,
         3},
        {1003, 2, 3, {39, 431}, nullptr, none, Qt::Key_Return, Qt::NoModifier, 3},
        {1007, 2, 2, none, nullptr, {348, 219}, Qt::Key_Return, Qt::NoModifier, 3},
        {1007, 4, 2, none, nullptr, {348, 219}, Qt::Key_Return, Qt::NoModifier, 5},
        {1008, 2, 2, none, nullptr, {212, 219}, Qt::Key_Return, Qt::NoModifier, 3},
        {1009, 1, 3, none, nullptr, none, Qt::Key_F1, Qt::ControlModifier, 2},
    };
    CKorvelDlg& w = startOnTheList();
    QWindow* win = w.windowHandle();
    for (const KeyMethod& m : methods) {
        SCOPED_TRACE(testing::Message() << m.question << " frame " << m.frame << " method " << m.method);
        startFromTheList(w, m.question);
        CFrameMgr* tm = Globals::s_pCurTM;
        ASSERT_NE(tm, nullptr);
        auto clickFrame = [&](QPoint p) {
            const QPoint at = Globals::s_pCurFrame->mapTo(&w, p);
            QTest::mouseMove(win, at);
            QTest::mouseClick(win, Qt::LeftButton, Qt::NoModifier, at);
        };
        if (m.reachBy.x() >= 0)
            clickFrame(m.reachBy);
        else if (m.frame > 1)
            tm->GotoFrame(m.frame);
        ASSERT_EQ(tm->m_nCurFrame, m.frame);

        if (m.at.x() >= 0)
            clickFrame(m.at);
        if (m.typed) {
            QTest::keyClick(win, Qt::Key_End);
            QTest::keyClick(win, Qt::Key_Home, Qt::ShiftModifier);
            for (const char* c = m.typed; *c; ++c)
                QTest::keyClick(win, *c);
        }
        QTest::keyClick(win, m.key, m.mods);
        // Whatever the key set going in the pages has happened.
        pagetest::js(*w.homePage(), QStringLiteral("0"));
        pagetest::js(*w.m_pExerPlayDlg, QStringLiteral("0"));
        pagetest::pause(300);

        ASSERT_EQ(Globals::s_pCurTM, tm);
        EXPECT_EQ(tm->m_nCurFrame, m.then);
        EXPECT_TRUE(
            tm->m_arrFrame[size_t(m.frame - 1)]->m_helpInfo.m_arrLines[size_t(m.method - 1)]->m_bDone);
        EXPECT_TRUE(w.m_pExerPlayDlg->isVisible());
        EXPECT_FALSE(w.m_pExerDlg->isVisible());
        EXPECT_TRUE(w.homePage()->url().path().endsWith(QLatin1String(".home.htm")));
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(boxes.calls().empty());

        // Back to the list, as the learner goes.
        ASSERT_TRUE(loads(*w.m_pExerDlg, [&] {
            ASSERT_TRUE(pagetest::click(*w.m_pExerPlayDlg, QStringLiteral("#ButtonStop")));
        }));
        ASSERT_TRUE(w.m_pExerDlg->isVisible());
    }
}

// The hint lines of the question that a step has used.
int usedHintLines(const CFrameMgr* tm) {
    int used = 0;
    for (const CFrameInfo* f : tm->m_arrFrame)
        for (const CHelpLine* l : f->m_helpInfo.m_arrLines)
            used += l->m_bDone;
    return used;
}

TEST_F(PlayerWindowTest, KeysAfterATypedStepStayWithThePlayer) {
    // The typed step hides the frame that held the focused edit box: Space, Tab and Enter pressed then
    // reach the question (which takes none of them there) and nothing else of the window.
    struct Typed {
        int question, frame;
        QPoint edit;
        const char* text;
        bool enter; // the step is confirmed with Enter; otherwise the text itself takes it
    };
    const Typed steps[] = {
        {1046, 2, {287, 209}, "2 3/5", true},
        {1245, 4, {397, 342}, "2班成绩表", false},
    };
    CKorvelDlg& w = startOnTheList();
    QWindow* win = w.windowHandle();
    for (const Typed& t : steps) {
        SCOPED_TRACE(t.question);
        startFromTheList(w, t.question);
        CFrameMgr* tm = Globals::s_pCurTM;
        ASSERT_NE(tm, nullptr);
        tm->GotoFrame(t.frame);
        const QPoint at = Globals::s_pCurFrame->mapTo(&w, t.edit);
        QTest::mouseMove(win, at);
        QTest::mouseClick(win, Qt::LeftButton, Qt::NoModifier, at);
        QTest::keyClick(win, Qt::Key_End);
        QTest::keyClick(win, Qt::Key_Home, Qt::ShiftModifier);
        for (const QChar c : QString::fromUtf8(t.text)) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(win, char(c.unicode()));
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(QString(c));
                QCoreApplication::sendEvent(QApplication::focusWidget(), &commit);
            }
        }
        if (t.enter)
            QTest::keyClick(win, Qt::Key_Return);
        ASSERT_EQ(tm->m_nCurFrame, t.frame + 1);
        const int linesUsed = usedHintLines(tm);
        // The keys keep to what the learner sees: the question (or the player page), nothing under it.
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && (focus == Globals::s_pCurFrame || w.m_pExerPlayDlg->isAncestorOf(focus) ||
                              focus == w.m_pExerPlayDlg))
            << (focus ? focus->metaObject()->className() : "no focus");
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Tab, Qt::Key_Return, Qt::Key_Space})
            QTest::keyClick(win, key);
        pagetest::js(*w.homePage(), QStringLiteral("0"));
        pagetest::js(*w.m_pExerPlayDlg, QStringLiteral("0"));
        pagetest::pause(300);

        ASSERT_EQ(Globals::s_pCurTM, tm);
        EXPECT_EQ(tm->m_nCurFrame, t.frame + 1);
        EXPECT_EQ(usedHintLines(tm), linesUsed);
        EXPECT_TRUE(w.m_pExerPlayDlg->isVisible());
        EXPECT_FALSE(w.m_pVideoDlg->isVisible());
        EXPECT_FALSE(w.m_pExerDlg->isVisible());
        EXPECT_TRUE(w.homePage()->url().path().endsWith(QLatin1String(".home.htm")));
        EXPECT_TRUE(boxes.calls().empty());

        ASSERT_TRUE(loads(*w.m_pExerDlg, [&] {
            ASSERT_TRUE(pagetest::click(*w.m_pExerPlayDlg, QStringLiteral("#ButtonStop")));
        }));
    }
}

TEST_F(PlayerWindowTest, HintWindowFinishPanelAndMenuPanelReachTheScreenWhole) {
    CKorvelDlg& w = playFromTheList(1007);
    CFrameMgr* tm = Globals::s_pCurTM;
    ASSERT_NE(tm, nullptr);
    CFrame* frame = Globals::s_pCurFrame;
    const std::vector<CHelpLine*>& lines = frame->m_pInfo->m_helpInfo.m_arrLines;
    ASSERT_EQ(lines.size(), 2u);
    // The first way was used on an earlier load of the question: its line ends with a tick.
    lines[0]->m_bDone = true;

    // The hint window, each time it slides in.
    for (int showing = 0; showing < 3; ++showing) {
        SCOPED_TRACE(showing);
        ASSERT_TRUE(pagetest::click(*w.m_pExerPlayDlg, QStringLiteral("#ButtonHelp")));
        ASSERT_TRUE(pagetest::waitUntil(
            [&] {
                return frame->m_pHelpDlg && frame->m_pHelpDlg->isVisible() &&
                       frame->m_pHelpDlg->mask().isEmpty();
            }));
        pagetest::pause(200);
        CHelpDlg* help = frame->m_pHelpDlg;
        expectOnScreen(help, "hint window");

        // The lines are there in red (a long one wraps), with one tick: the used line's.
        const QImage shot = part(pagetest::composed(&w), help);
        const int bands = int(redBands(shot).size());
        EXPECT_GE(bands, int(lines.size()));
        QImage tick(Globals::SkinPath(QStringLiteral("img/img_r.png")));
        ASSERT_FALSE(tick.isNull());
        tick = tick.convertToFormat(QImage::Format_ARGB32);
        // The tick's colour (its opaque pixels' mean) is neither the text's red nor the background.
        int opaque = 0, r = 0, g = 0, b = 0;
        for (int y = 0; y < tick.height(); ++y)
            for (int x = 0; x < tick.width(); ++x)
                if (const QColor t = tick.pixelColor(x, y); t.alpha() > 200) {
                    ++opaque;
                    r += t.red();
                    g += t.green();
                    b += t.blue();
                }
        ASSERT_GT(opaque, 0);
        const QColor mark(r / opaque, g / opaque, b / opaque);
        int marked = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                marked += std::abs(c.red() - mark.red()) < 40 && std::abs(c.green() - mark.green()) < 40 &&
                          std::abs(c.blue() - mark.blue()) < 40;
            }
        EXPECT_GE(marked * 2, opaque) << "no tick after the used line";
        EXPECT_LE(marked, opaque * 3 / 2) << "more than one tick";

        EXPECT_EQ(w.m_pExerPlayDlg->OnButtonHelp(), 0);
        ASSERT_FALSE(help->isVisible());
    }

    // A menu panel of the simulated menu bar.
    CMenu_PlixMain* bar = CMenu_PlixMain::s_pfnGetInstance ? CMenu_PlixMain::s_pfnGetInstance() : nullptr;
    ASSERT_NE(bar, nullptr);
    QWidget* title = bar->m_titles[5];
    ASSERT_NE(title, nullptr);
    std::vector<QPointer<CBkDialog>> before;
    for (CBkDialog* p : w.findChildren<CBkDialog*>())
        if (p->isVisible())
            before.emplace_back(p);
    const QPoint at = title->mapTo(&w, title->rect().center());
    QTest::mouseMove(w.windowHandle(), at);
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    pagetest::pause(300);
    CBkDialog* panel = nullptr;
    for (CBkDialog* p : w.findChildren<CBkDialog*>())
        if (p->isVisible() && std::find(before.begin(), before.end(), p) == before.end())
            panel = p;
    ASSERT_NE(panel, nullptr) << "no menu panel opened";
    expectOnScreen(panel, "menu panel");

    // The finish panel, while it slides in: the part revealed so far.
    tm->GotoFrame(tm->m_nFrameCount);
    CFinishDlg* finish = Globals::s_pCurFrame->m_pFinishDlg;
    ASSERT_NE(finish, nullptr);
    ASSERT_TRUE(pagetest::waitUntil(
        [&] {
            return finish->isVisible() && finish->mask().boundingRect().width() > finish->width() * 3 / 4;
        }));
    expectOnScreen(finish, "finish panel", finish->mask().boundingRect().width() / 2);
}

// The done mark is drawn inside the line it marks, however the mark's picture size is written: in pixels
// as the hint page writes it, as a plain number, or not at all.
TEST_F(PlayerWindowTest, DoneMarkSitsInsideItsOwnLine) {
    CKorvelDlg& w = playFromTheList(1007);
    CFrame* frame = Globals::s_pCurFrame;
    ASSERT_NE(frame, nullptr);
    const std::vector<CHelpLine*>& lines = frame->m_pInfo->m_helpInfo.m_arrLines;
    ASSERT_EQ(lines.size(), 2u);
    lines[0]->m_bDone = true;
    ASSERT_TRUE(pagetest::click(*w.m_pExerPlayDlg, QStringLiteral("#ButtonHelp")));
    ASSERT_TRUE(pagetest::waitUntil(
        [&] {
            return frame->m_pHelpDlg && frame->m_pHelpDlg->isVisible() && frame->m_pHelpDlg->mask().isEmpty();
        }));
    CHelpDlg* help = frame->m_pHelpDlg;
    const QString path = CHelpDlg::PagePath(frame->m_pInfo->m_nIndex);
    const std::optional<QString> written = textfile::read(path);
    ASSERT_TRUE(written);
    const QString mark = QStringLiteral("(<img height = 16px src=\"img/img_r.png\">)");
    ASSERT_TRUE(written->contains(mark)) << written->toStdString();

    const struct {
        const char* name;
        QString mark;
    } marks[] = {
        {"16px", mark},
        {"16", QStringLiteral("(<img height = 16 src=\"img/img_r.png\">)")},
        {"none", QStringLiteral("(<img src=\"img/img_r.png\">)")},
    };
    for (const auto& m : marks) {
        SCOPED_TRACE(m.name);
        ASSERT_TRUE(textfile::write(path, QString(*written).replace(mark, m.mark)));
        help->Navigate();
        pagetest::pause(200);
        const QImage shot = part(pagetest::composed(&w), help);
        const std::vector<std::pair<int, int>> bands = redBands(shot);
        ASSERT_GE(bands.size(), 2u);
        // The tick's green pixels.
        QRect tick;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (c.green() > 100 && c.red() < 90 && c.blue() < 90)
                    tick |= QRect(x, y, 1, 1);
            }
        ASSERT_FALSE(tick.isEmpty()) << "no tick drawn";
        // Inside the first line's box: level with its text, above the second line's text.
        EXPECT_GE(tick.center().y(), bands[0].first - 2);
        EXPECT_LE(tick.center().y(), bands[0].second + 2);
        EXPECT_LT(tick.bottom(), bands[1].first) << "the tick reaches into the next line";
    }
}

// The hint window shows its lines while it slides in, as the finish panel does: at the start, in the
// middle and at the end of the slide, the part revealed is the window's content.
TEST_F(PlayerWindowTest, HintWindowShowsItsContentThroughoutTheSlide) {
    CKorvelDlg& w = playFromTheList(1007);
    CFrame* frame = Globals::s_pCurFrame;
    ASSERT_NE(frame, nullptr);
    // Slow enough to look at three points of the slide.
    const int slideMs = CFrameMgr::s_nHelpSlideMs;
    CFrameMgr::s_nHelpSlideMs = 4000;
    ASSERT_TRUE(pagetest::click(*w.m_pExerPlayDlg, QStringLiteral("#ButtonHelp")));
    ASSERT_TRUE(
        pagetest::waitUntil([&] { return frame->m_pHelpDlg && frame->m_pHelpDlg->isVisible(); }));
    CHelpDlg* help = frame->m_pHelpDlg;
    const struct {
        const char* when;
        int percent; // of the width revealed at least
    } points[] = {{"start", 15}, {"middle", 50}, {"end", 100}};
    for (const auto& p : points) {
        SCOPED_TRACE(p.when);
        auto revealed = [&] {
            return help->mask().isEmpty() ? help->width() : help->mask().boundingRect().width();
        };
        ASSERT_TRUE(
            pagetest::waitUntil([&] { return revealed() * 100 >= help->width() * p.percent; }));
        const int width = std::min(revealed(), help->width());
        // The window paints what the slide's last step revealed before it is looked at: the paint of a
        // step is an event of its own, and a look between the two (as a busy machine makes likely) would
        // see the newly revealed strip still showing what lay under the window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        const QImage shot = part(pagetest::composed(&w), help, width);
        // Text of the hint lines is on the screen.
        EXPECT_GE(redBands(shot).size(), 1u) << "no hint line drawn";
        expectOnScreen(help, "hint window", width);
    }
    CFrameMgr::s_nHelpSlideMs = slideMs;
}

// After a click in a frame, Tab and Shift+Tab stay with the frame: the player's page under it never takes
// the focus, so the engine draws no focus ring (orange) on it, at the frame's edge or anywhere else.
TEST_F(PlayerWindowTest, TabInAFrameLeavesNoFocusRingOnThePage) {
    CKorvelDlg& w = playFromTheList(1007);
    CFrame* frame = Globals::s_pCurFrame;
    ASSERT_NE(frame, nullptr);
    // The learner has used the page's buttons before.
    ASSERT_TRUE(pagetest::click(*w.m_pExerPlayDlg, QStringLiteral("#ButtonHelp")));
    const QPoint at = frame->mapTo(&w, QPoint(400, 300));
    QTest::mouseMove(w.windowHandle(), at);
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(pagetest::waitUntil([&] { return QApplication::focusWidget() == frame; }));
    for (const Qt::KeyboardModifiers mods :
         {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
        SCOPED_TRACE(mods == Qt::NoModifier ? "Tab" : "Shift+Tab");
        QTest::keyClick(w.windowHandle(), Qt::Key_Tab, mods);
        // Whatever the key set going in the page has happened.
        pagetest::js(*w.m_pExerPlayDlg, QStringLiteral("0"));
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == frame || frame->isAncestorOf(focus))
            << (focus ? focus->metaObject()->className() : "no widget") << " has the focus";
        EXPECT_EQ(
            pagetest::js(*w.m_pExerPlayDlg, QStringLiteral("!!document.querySelector(':focus-visible')"))
                .toBool(),
            false);
    }
}

TEST_F(PlayerWindowTest, ExamListShowsItsButtonsWhole) {
    CKorvelDlg& w = start();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(pagetest::waitUntil([&] { return w.homePage()->isLoaded(); }, 60000));
    PageHost& exam = *w.m_pExamDlg;
    ASSERT_TRUE(
        loads(exam, [&] { ASSERT_TRUE(pagetest::click(*w.homePage(), QStringLiteral("#ButtonTest"))); }));
    for (const char* id : {"btnStart", "btnHelp"}) {
        SCOPED_TRACE(id);
        const QVariantList box =
            pagetest::js(exam, QStringLiteral(
                                   "(function(){var r=document.getElementById('%1').getBoundingClientRect();"
                                   "return [r.top, r.bottom, window.innerHeight];})()")
                                   .arg(QLatin1String(id)))
                .toList();
        ASSERT_EQ(box.size(), 3);
        EXPECT_GE(box[0].toDouble(), 0);
        EXPECT_LE(box[1].toDouble(), box[2].toDouble()) << "cut at the page's bottom edge";
        // And the page's bottom lies inside the window's client area.
        const QRect page(w.m_pExamDlg->mapTo(w.clientArea(), QPoint(0, 0)), w.m_pExamDlg->size());
        EXPECT_LE(page.top() + box[1].toDouble(), w.clientArea()->height());
    }
}

} // namespace
