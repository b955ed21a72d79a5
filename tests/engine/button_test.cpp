// The image button under real pointer input: pictures by state, transparency, hover and leave, clicks, blink.
#include "simui/bkdialog.h"
#include "simui/buttonst.h"
#include "tests/engine/enginefixture.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace enginetest;

namespace {

// checkAtClick stays at -1 when the click callback never ran; focusAtClick and checkAtClick are
// read inside that callback.
struct Counts {
    int hover = 0, leave = 0, click = 0, rdown = 0;
    bool focusAtClick = false;
    int checkAtClick = -1;
};
// Globals, because the callbacks set in hook() are lambdas without captures and can reach state
// only through these.
Counts g;
CButtonST* g_button = nullptr;

// Resets the counts and binds g_button, which the click callback reads, so it must be called for
// each new button.
void hook(CButtonST* b) {
    g = Counts();
    g_button = b;
    // The comma expression counts the event and then returns 0.
    b->m_pfnHover = [] { return ++g.hover, 0; };
    b->m_pfnLeave = [] { return ++g.leave, 0; };
    b->m_pfnRButtonDown = [] { return ++g.rdown, 0; };
    b->m_pfnClick = [] {
        ++g.click;
        g.focusAtClick = g_button->hasFocus();
        g.checkAtClick = g_button->GetCheck();
        return 0;
    };
}

// The button is created at 5x5; SizeToContent then takes the size of the in picture, for example
// 30x20, or 0x0 when there is none.
CButtonST* makeButton(QWidget* parent, QPoint at, const QPixmap* in, const QPixmap* out,
                      std::uint32_t style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS) {
    auto* b = new CButtonST;
    b->Create(QString(), style, QRect(at, QSize(5, 5)), parent, 1001);
    b->SetBitmaps(in, 2, out, 2);
    b->SizeToContent();
    return b;
}

// A picture of one colour with a marker pixel at its top-left corner.
QPixmap marked(QSize size, QColor color, QColor marker) {
    QPixmap p = solid(size, color);
    QPainter(&p).fillRect(0, 0, 1, 1, marker);
    return p;
}

const QColor kIn(200, 0, 0), kOut(0, 0, 200), kMarker(0, 200, 0), kSmallOut(200, 200, 0);

} // namespace

TEST(ImageButton, PictureFollowsHoverPressAndOutPicture) {
    Host host;
    const QPixmap in = marked(QSize(30, 20), kIn, kMarker);
    const QPixmap out = marked(QSize(30, 20), kOut, kMarker);
    const QPixmap smallOut = solid(QSize(20, 10), kSmallOut);
    const QColor face = colorFromRef(COLOR_BTNFACE);
    enum State { Normal, Hovered, Pressed };
    struct Case {
        const char* what;
        const QPixmap* out;
        State state;
        QPoint at;
        QColor expected;
    };
    // Pressing moves the in picture by one pixel, so the marker appears at (1,1). The 20x10 out
    // picture is centred in the 30x20 button at offset (5,5), so (15,10) falls on it and (2,2)
    // shows the face.
    const Case cases[] = {
        {"normal shows out", &out, Normal, QPoint(15, 10), kOut},
        {"hovered shows in", &out, Hovered, QPoint(15, 10), kIn},
        {"hovered in is not moved", &out, Hovered, QPoint(0, 0), kMarker},
        {"pressed shows in", &out, Pressed, QPoint(15, 10), kIn},
        {"pressed in moves by one pixel", &out, Pressed, QPoint(1, 1), kMarker},
        {"no out: in when normal", nullptr, Normal, QPoint(15, 10), kIn},
        {"small out is centred", &smallOut, Normal, QPoint(15, 10), kSmallOut},
        {"around a small out the face shows", &smallOut, Normal, QPoint(2, 2), face},
    };
    for (const Case& c : cases) {
        CButtonST* b = makeButton(&host, QPoint(100, 100), &in, c.out);
        EXPECT_EQ(b->size(), QSize(30, 20)) << c.what; // sized to the in picture
        // Moving to the host first puts the pointer off the button, so each case starts unhovered.
        moveTo(&host, QPoint(5, 5));
        if (c.state != Normal)
            moveTo(b, QPoint(15, 10));
        if (c.state == Pressed)
            press(b, Qt::LeftButton, QPoint(15, 10));
        EXPECT_EQ(pixel(b, c.at), c.expected) << c.what;
        // Released after the pixel check so the button is not left pressed before it is deleted.
        if (c.state == Pressed)
            release(b, Qt::LeftButton, QPoint(15, 10));
        delete b;
    }

    CButtonST* none = makeButton(&host, QPoint(10, 10), nullptr, &out);
    EXPECT_EQ(none->size(), QSize(0, 0));
}

TEST(ImageButton, TransparentColourShowsTheFaceAndTheSharedPictureStaysIntact) {
    Host host;
    QPixmap shared = solid(QSize(20, 20), kIn);
    // The key colour fills the square from 7,7 to 12,12, so (9,9) lies inside it.
    QPainter(&shared).fillRect(7, 7, 6, 6, colorFromRef(kTransparentKey));
    // Recording the key lets the last check show that drawing both buttons left the shared
    // picture's key pixels in place.
    const QColor key = shared.toImage().pixelColor(9, 9);
    // Two buttons from the one picture the store hands out, as two frames' OK buttons do.
    CButtonST* first = makeButton(&host, QPoint(10, 10), &shared, &shared);
    CButtonST* second = makeButton(&host, QPoint(40, 10), &shared, &shared);
    for (CButtonST* b : {first, second}) {
        // Inside the key square the button face shows through; outside it the picture shows.
        EXPECT_EQ(pixel(b, QPoint(9, 9)), colorFromRef(COLOR_BTNFACE));
        EXPECT_EQ(pixel(b, QPoint(2, 2)), kIn);
    }
    EXPECT_EQ(shared.toImage().pixelColor(9, 9), key);
}

TEST(ImageButton, HoverAndLeaveAlongPointerPaths) {
    Host host;
    const QPixmap in = solid(QSize(40, 20), kIn);
    CButtonST* b = makeButton(&host, QPoint(100, 100), &in, nullptr);
    hook(b);
    struct Step {
        const char* what;
        std::function<void()> act;
        int hover, leave;
        bool lit;
    };
    // Pressing elsewhere and dragging onto the button neither lights it nor counts a hover. Once
    // the button is released, moving onto it counts the second hover.
    const Step steps[] = {
        {"elsewhere", [&] { moveTo(&host, QPoint(10, 10)); }, 0, 0, false},
        {"onto the button", [&] { moveTo(b, QPoint(5, 5)); }, 1, 0, true},
        {"within it", [&] { moveTo(b, QPoint(30, 15)); }, 1, 0, true},
        {"off it", [&] { moveTo(&host, QPoint(10, 10)); }, 1, 1, false},
        {"press elsewhere", [&] { press(&host, Qt::LeftButton, QPoint(10, 10)); }, 1, 1, false},
        {"drag onto it", [&] { moveTo(b, QPoint(5, 5)); }, 1, 1, false},
        {"drag across and off", [&] { moveTo(&host, QPoint(300, 300)); }, 1, 1, false},
        {"release away", [&] { release(&host, Qt::LeftButton, QPoint(300, 300)); }, 1, 1, false},
        {"onto it again", [&] { moveTo(b, QPoint(6, 6)); }, 2, 1, true},
        {"off again", [&] { moveTo(&host, QPoint(10, 10)); }, 2, 2, false},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(g.hover, s.hover) << s.what;
        EXPECT_EQ(g.leave, s.leave) << s.what;
        EXPECT_EQ(b->IsHovered(), s.lit) << s.what;
    }
    // None of the pointer paths above counts as a click.
    EXPECT_EQ(g.click, 0);
}

TEST(ImageButton, ClicksRightButtonAndCheckBoxMode) {
    Host host;
    const QPixmap in = solid(QSize(40, 20), kIn);
    struct Case {
        const char* what;
        std::uint32_t style;
        bool dbl;
        Qt::MouseButton button;
        int clicks, rdown, check, checkAtClick;
    };
    const std::uint32_t plain = WS_CHILD | WS_VISIBLE;
    // The right button never reaches the click callback, even on a double click, so checkAtClick
    // stays at -1 and rdown counts 1. In check-box mode the check toggles before the callback sees
    // it, and a double click toggles twice, back to 0.
    const Case cases[] = {
        {"click", plain, false, Qt::LeftButton, 1, 0, 0, 0},
        {"double click is two clicks", plain, true, Qt::LeftButton, 2, 0, 0, 0},
        {"right click is no click", plain, false, Qt::RightButton, 0, 1, 0, -1},
        {"right double click", plain, true, Qt::RightButton, 0, 1, 0, -1},
        {"check box toggles before the callback", plain | BS_AUTOCHECKBOX, false, Qt::LeftButton, 1, 0, 1, 1},
        {"check box double click", plain | BS_AUTOCHECKBOX, true, Qt::LeftButton, 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CButtonST* b = makeButton(&host, QPoint(100, 100), &in, nullptr, c.style);
        hook(b);
        // Focus goes to the host first, so focusAtClick shows that the click itself gave the
        // button focus.
        host.setFocus();
        if (c.dbl)
            doubleClick(b, c.button, QPoint(10, 10));
        else
            click(b, c.button, QPoint(10, 10));
        EXPECT_EQ(g.click, c.clicks) << c.what;
        EXPECT_EQ(g.rdown, c.rdown) << c.what;
        EXPECT_EQ(b->GetCheck(), c.check) << c.what;
        EXPECT_EQ(g.checkAtClick, c.checkAtClick) << c.what;
        if (c.clicks > 0) {
            EXPECT_TRUE(g.focusAtClick) << c.what;
        }
        delete b;
    }

    CButtonST* title = makeButton(&host, QPoint(10, 10), &in, nullptr);
    // Without a check-box style the check stays 0 and the picture is unchanged.
    title->SetCheck(1); // outside check-box mode nothing changes
    EXPECT_EQ(title->GetCheck(), 0);
    EXPECT_EQ(pixel(title, QPoint(20, 10)), kIn);
    CButtonST* box = makeButton(&host, QPoint(60, 10), &in, nullptr, plain | BS_CHECKBOX);
    // With BS_CHECKBOX, SetCheck(2) reads back as 1.
    box->SetCheck(2);
    EXPECT_EQ(box->GetCheck(), 1);
}

TEST(ImageButton, BlinkFrameIsDrawnOverThePicture) {
    Host host;
    const QPixmap in = solid(QSize(40, 20), QColor(0, 0, 200));
    CButtonST* b = makeButton(&host, QPoint(10, 10), &in, nullptr);
    const QColor red(255, 0, 0);
    // On the 40x20 button the frame covers three pixels at each edge: x 0 to 2 and 37 to 39, y 0
    // to 2 and 17 to 19. The inside points lie just past it.
    const QPoint edges[] = {{0, 0}, {2, 10}, {20, 2}, {37, 10}, {39, 19}, {20, 17}};
    const QPoint inside[] = {{3, 3}, {20, 10}, {36, 16}};
    b->m_bBlink = true;
    b->repaint();
    for (QPoint p : edges)
        EXPECT_EQ(pixel(b, p), red) << p.x() << "," << p.y();
    for (QPoint p : inside)
        EXPECT_EQ(pixel(b, p), QColor(0, 0, 200)) << p.x() << "," << p.y();
    b->m_bBlink = false;
    // Once blinking is off, a repaint shows the picture again at the frame's pixels.
    b->repaint();
    for (QPoint p : edges)
        EXPECT_EQ(pixel(b, p), QColor(0, 0, 200)) << p.x() << "," << p.y();
}
