// The skinned panel and the frame window: painting, blink phase, sizing, popup placement, mouse slots, keys.
#include "app/korvelapp.h"
#include "platform/input.h"
#include "runtime/frame.h"
#include "simui/bkdialog.h"
#include "simui/buttonst.h"
#include "tests/engine/enginefixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QWindow>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>

using namespace enginetest;

namespace {

std::string g_events;

void record(const char* what) {
    if (!g_events.empty())
        g_events += ',';
    g_events += what;
}

CFrame* makeFrame(QWidget* host, QPoint at = QPoint(10, 10)) {
    auto* frame = new CFrame;
    frame->Create(IDD_CHILDPANEL, host);
    QPixmap bg = solid(QSize(800, 600), QColor(0, 160, 0));
    frame->SetBitmap(&bg);
    frame->SizeToBitmap();
    frame->move(at);
    frame->show();
    return frame;
}

} // namespace

TEST(Panel, PaintsItsPictureAndOutlinesOnlyInTheBlinkPhase) {
    LoadedQuestion q;
    Host host;
    auto* panel = new CBkDialog;
    panel->Create(IDD_CHILDPANEL, &host);
    QPixmap bg = solid(QSize(100, 80), QColor(0, 160, 0));
    panel->SetBitmap(&bg);
    panel->resize(150, 100);
    panel->show();

    auto* rect = new CFigure;
    rect->m_rect = QRect(20, 20, 40, 30);
    auto* line = new CFigure;
    line->m_nKind = 1;
    line->m_crColor = RGB(0, 0, 255);
    line->m_pPoints = QPolygon({QPoint(70, 10), QPoint(90, 10), QPoint(90, 40)});
    panel->m_figures = {rect, line};

    const QColor green(0, 160, 0), red(255, 0, 0), blue(0, 0, 255);
    EXPECT_EQ(pixel(panel, QPoint(5, 5)), green);
    EXPECT_EQ(pixel(panel, QPoint(120, 50)), colorFromRef(COLOR_BTNFACE)); // outside the picture
    struct Step {
        bool phase;
        QColor onRect, onLine;
    };
    const Step steps[] = {{true, red, blue}, {false, green, green}, {true, red, blue}};
    EXPECT_EQ(pixel(panel, QPoint(20, 35)), green);
    for (const Step& s : steps) {
        panel->BlinkTick();
        EXPECT_EQ(panel->m_bBlinkOn, s.phase);
        EXPECT_EQ(pixel(panel, QPoint(20, 35)), s.onRect) << s.phase;
        EXPECT_EQ(pixel(panel, QPoint(80, 10)), s.onLine) << s.phase;
    }
}

// A frame's picture shows around the panels over it as the picture itself, however the window under the
// panels is cut up, after a whole repaint and after a repaint of a strip between panels.
TEST(Panel, PictureShowsWholeAroundThePanelsOverIt) {
    LoadedQuestion q;
    Host host;
    QImage picture(800, 600, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256 + y / 256) * 40));
    auto* frame = new CFrame;
    frame->Create(IDD_CHILDPANEL, &host);
    const QPixmap bg = QPixmap::fromImage(picture);
    frame->SetBitmap(&bg);
    frame->SizeToBitmap();
    frame->move(10, 10);
    frame->show();
    // Panels in a row and a column, as toolbars and menus lie over a frame.
    std::vector<QRect> panels;
    for (int k = 0; k < 12; ++k)
        panels.push_back(QRect(40 + 60 * k, 50, 50, 22));
    for (int k = 0; k < 6; ++k)
        panels.push_back(QRect(300, 120 + 70 * k, 120, 40));
    for (const QRect& r : panels) {
        auto* panel = new CBkDialog;
        panel->Create(IDD_CHILDPANEL, frame);
        QPixmap face(r.size());
        face.fill(QColor(200, 30, 30));
        panel->SetBitmap(&face);
        panel->setGeometry(r);
        panel->show();
    }
    const auto shown = [&] {
        QWindow* handle = host.windowHandle();
        return handle->screen()
            ->grabWindow(handle->winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32)
            .copy(frame->geometry());
    };
    const auto compare = [&](const char* when) {
        const QImage now = shown();
        int wrong = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const bool covered = std::any_of(panels.begin(), panels.end(),
                                                 [&](const QRect& r) { return r.contains(x, y); });
                const QRgb expected = covered ? qRgb(200, 30, 30) : picture.pixel(x, y);
                wrong += qRed(now.pixel(x, y)) != qRed(expected) ||
                         qGreen(now.pixel(x, y)) != qGreen(expected) ||
                         qBlue(now.pixel(x, y)) != qBlue(expected);
            }
        EXPECT_EQ(wrong, 0) << when;
    };
    // The panels' own first paint, which their showing has asked for.
    QCoreApplication::processEvents();
    frame->repaint();
    compare("whole");
    frame->repaint(QRect(0, 40, 800, 300));
    compare("strip");
}

TEST(Panel, BlinkTickSetsEveryListedButtonAndSkipsDeadOnes) {
    LoadedQuestion q;
    Host host;
    auto* panel = new CBkDialog;
    panel->Create(IDD_CHILDPANEL, &host);
    CButtonST* buttons[3];
    for (CButtonST*& b : buttons) {
        b = new CButtonST;
        b->Create(QString(), WS_CHILD | WS_VISIBLE, QRect(0, 0, 5, 5), panel, 1001);
        panel->m_blinkControls.push_back(b);
    }
    delete buttons[1];
    for (bool phase : {true, false, true}) {
        panel->BlinkTick();
        EXPECT_EQ(buttons[0]->m_bBlink, phase);
        EXPECT_EQ(buttons[2]->m_bBlink, phase);
    }
}

TEST(Panel, SizeToBitmapResizesInPlaceAndRaises) {
    Host host;
    auto* a = new CBkDialog(&host);
    auto* b = new CBkDialog(&host);
    a->Create(IDD_CHILDPANEL, &host);
    b->Create(IDD_CHILDPANEL, &host);
    a->move(30, 40);
    a->SizeToBitmap(); // no picture: nothing changes
    EXPECT_EQ(a->size(), kChildPanelSize);
    EXPECT_EQ(host.children().last(), b);

    QPixmap pic = solid(QSize(120, 70), Qt::white);
    a->SetBitmap(&pic);
    EXPECT_EQ(a->m_sizeBitmap, QSize(120, 70));
    a->SizeToBitmap();
    EXPECT_EQ(a->geometry(), QRect(30, 40, 120, 70));
    EXPECT_EQ(host.children().last(), a); // later-sized panels cover earlier siblings
    a->SetBitmap(nullptr);
    EXPECT_EQ(a->m_sizeBitmap, QSize(0, 0));
}

TEST(Panel, RepositionPlacesChildAndFloatingPopups) {
    LoadedQuestion q;
    Host host;
    CFrame* frame = makeFrame(&host, QPoint(30, 40));
    auto* child = new CBkDialog;
    child->Create(IDD_CHILDPANEL, frame);
    child->resize(50, 20);
    auto* floating = new CBkDialog;
    floating->Create(IDD_FLOATPANEL, frame);
    floating->resize(60, 30);
    EXPECT_EQ(floating->parentWidget(), &host); // floats over the page, not clipped by the frame
    frame->AddChildPopup(child, 5, 6);
    frame->AddFloatingPopup(floating, 10, 20);
    EXPECT_EQ(q->m_ownedObjects.size(), 2u); // the placements belong to the question

    frame->RepositionPopups();
    EXPECT_EQ(child->pos(), QPoint(5, 6));
    EXPECT_EQ(floating->pos(), QPoint(40, 60));
    frame->move(100, 110); // the host page moved the frame
    frame->RepositionPopups();
    EXPECT_EQ(child->pos(), QPoint(5, 6));
    EXPECT_EQ(floating->geometry(), QRect(110, 130, 60, 30));
}

TEST(Panel, FrameMouseMessagesGoToTheirSlotsOnly) {
    LoadedQuestion q;
    Host host;
    CFrame* frame = makeFrame(&host);
    frame->m_pfnLButtonDown = [] { return record("ldown"), 0; };
    frame->m_pfnLButtonUp = [] { return record("lup"), 0; };
    frame->m_pfnLButtonDblClk = [] { return record("ldbl"), 0; };
    frame->m_pfnRButtonDown = [] { return record("rdown"), 0; };
    frame->m_pfnRButtonUp = [] { return record("rup"), 0; };
    frame->m_pfnMouseMove = [] { return record("move"), 0; };

    // A drop-down panel and an image button on the frame: presses on them are theirs alone.
    auto* dropDown = new CBkDialog;
    dropDown->Create(IDD_CHILDPANEL, frame);
    dropDown->setGeometry(300, 300, 100, 100);
    dropDown->show();
    auto* button = new CButtonST;
    QPixmap pic = solid(QSize(40, 20), Qt::yellow);
    button->Create(QString(), WS_CHILD | WS_VISIBLE, QRect(500, 100, 5, 5), frame, 1001);
    button->SetBitmaps(&pic, 2, nullptr, 2);
    button->SizeToContent();

    struct Case {
        const char* what;
        QWidget* target;
        std::function<void(QWidget*, QPoint)> act;
        const char* expected;
    };
    const auto leftClick = [](QWidget* w, QPoint at) { click(w, Qt::LeftButton, at); };
    const auto rightClick = [](QWidget* w, QPoint at) { click(w, Qt::RightButton, at); };
    const Case cases[] = {
        {"left click", frame, leftClick, "ldown,lup"},
        {"double click", frame, [](QWidget* w, QPoint at) { doubleClick(w, Qt::LeftButton, at); },
         "ldown,lup,ldbl,lup"},
        {"right click", frame, rightClick, "rdown,rup"},
        {"right double click", frame, [](QWidget* w, QPoint at) { doubleClick(w, Qt::RightButton, at); },
         "rdown,rup,rup"},
        {"move", frame, [](QWidget* w, QPoint at) { moveTo(w, at + QPoint(20, 20)); }, "move"},
        {"drop-down left", dropDown, leftClick, ""},
        {"drop-down right", dropDown, rightClick, ""},
        {"button left", button, leftClick, ""},
        {"button right", button, rightClick, ""},
    };
    for (const Case& c : cases) {
        // The pointer gets there first, as it would; only what the action itself causes is compared.
        const QPoint at(10, 12);
        moveTo(c.target, at);
        g_events.clear();
        c.act(c.target, at);
        EXPECT_EQ(g_events, c.expected) << c.what;
    }
    // The handlers read the pointer from the layer, which follows the events.
    click(frame, Qt::LeftButton, QPoint(123, 45));
    EXPECT_EQ(input::cursorPos(frame), QPoint(123, 45));

    // A press on another window between two quick presses on the frame makes the second a plain press.
    frame->m_pfnMouseMove = nullptr; // the pointer's way between the presses is no part of it
    auto* check = new QCheckBox(QStringLiteral("x"), frame);
    check->setGeometry(100, 200, 40, 20);
    check->show();

    // Presses follow each other within the double-click time and a few pixels apart, as a quick hand
    // makes them: the test clock is not moved on after each release.
    const auto quickClick = [](QWidget* w, QPoint at) {
        press(w, Qt::LeftButton, at);
        release(w, Qt::LeftButton, at);
        QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
    };
    for (QWidget* other : {static_cast<QWidget*>(button), static_cast<QWidget*>(check)}) {
        SCOPED_TRACE(other == button ? "image button" : "check box");
        const QPoint onOther(1, 10);
        const QPoint besideOther = other->mapTo(frame, onOther) - QPoint(3, 0);
        QTest::lastMouseTimestamp += 2 * QTest::mouseDoubleClickInterval;
        g_events.clear();
        quickClick(frame, besideOther + QPoint(0, 40));
        quickClick(other, onOther);
        quickClick(frame, besideOther);
        EXPECT_EQ(g_events, "ldown,lup,ldown,lup");

        // Two quick presses on the frame alone stay a double click.
        QTest::lastMouseTimestamp += 2 * QTest::mouseDoubleClickInterval;
        g_events.clear();
        quickClick(frame, besideOther);
        quickClick(frame, besideOther);
        EXPECT_EQ(g_events, "ldown,lup,ldbl,lup");
    }

    frame->m_pfnLButtonDown = nullptr; // an empty slot does nothing
    g_events.clear();
    click(frame, Qt::LeftButton, QPoint(123, 45));
    EXPECT_EQ(g_events, "lup");
}

namespace {
std::vector<unsigned> g_keys;
void keyHook(unsigned vk, unsigned a, unsigned b) {
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, 0u);
    g_keys.push_back(vk);
}
} // namespace

TEST(Panel, KeysReachTheHookOnceAndEnterEscStopAtTheFrame) {
    CKorvelApp app;
    input::setKeyRelay([&app](const input::KeyPress& key) { return app.PreTranslateMessage(key); });
    LoadedQuestion q;
    Host host;
    CFrame* frame = makeFrame(&host);
    auto* edit = new QLineEdit(frame);
    edit->setGeometry(10, 10, 100, 20);
    edit->show();
    auto* dropDown = new CBkDialog;
    dropDown->Create(IDD_CHILDPANEL, frame);
    dropDown->setGeometry(300, 300, 150, 100);
    dropDown->show();
    auto* dropEdit = new QLineEdit(dropDown);
    dropEdit->setGeometry(5, 5, 100, 20);
    auto* outside = new QLineEdit(&host);
    outside->setGeometry(10, 615, 100, 20);
    outside->show();
    QSignalSpy editEnter(edit, &QLineEdit::returnPressed);
    QSignalSpy outsideEnter(outside, &QLineEdit::returnPressed);

    struct Case {
        const char* what;
        QWidget* target;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool hook;
        std::vector<unsigned> relayed;
        const char* editText; // text of the target edit afterwards, or null
    };
    const Case cases[] = {
        {"letter on frame edit", edit, Qt::Key_A, {}, true, {'A'}, "a"},
        {"Enter on frame edit", edit, Qt::Key_Return, {}, true, {VK_RETURN}, "a"},
        {"Esc on frame edit", edit, Qt::Key_Escape, {}, true, {VK_ESCAPE}, "a"},
        {"Alt+X on frame edit", edit, Qt::Key_X, Qt::AltModifier, true, {VK_MENU, 'X'}, "a"},
        {"letter on frame surface", frame, Qt::Key_B, {}, true, {'B'}, nullptr},
        {"F5 on frame surface", frame, Qt::Key_F5, {}, true, {VK_F1 + 4}, nullptr},
        {"letter in drop-down edit", dropEdit, Qt::Key_C, {}, true, {'C'}, "c"},
        {"Enter in drop-down edit", dropEdit, Qt::Key_Return, {}, true, {VK_RETURN}, "c"},
        {"no hook yet", edit, Qt::Key_D, {}, false, {}, "ad"},
        {"outside every panel", outside, Qt::Key_E, {}, true, {}, "e"},
        {"Enter outside every panel", outside, Qt::Key_Return, {}, true, {}, "e"},
    };
    for (const Case& c : cases) {
        g_keys.clear();
        q->m_pfnKeyDown = c.hook ? &keyHook : nullptr;
        QTest::keyClick(c.target, c.key, c.mods);
        EXPECT_EQ(g_keys, c.relayed) << c.what;
        if (c.editText) {
            EXPECT_EQ(static_cast<QLineEdit*>(c.target)->text(), QString::fromUtf8(c.editText)) << c.what;
        }
    }
    EXPECT_EQ(editEnter.count(), 0);    // Enter on a frame never reaches its edit
    EXPECT_EQ(outsideEnter.count(), 1); // elsewhere it is an ordinary key
    input::setKeyRelay({});
}
