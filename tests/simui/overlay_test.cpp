// Range-drag overlay: the shaded band, its colours, the routing of the drag's release, and its memory.
#include "platform/input.h"
#include "runtime/frame.h"
#include "simui/transwnd.h"
#include "tests/simui/stage.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

using namespace simtest;

namespace {

// What a question's range-drag handlers do: a press within 15 pixels of S starts an overlay anchored
// at S; its end reads the cursor.
QPoint g_dragStart(100, 100);
QWidget* g_frame = nullptr;
QPointer<CTransWnd> g_overlay;
std::vector<QPoint> g_ends;
std::vector<bool> g_visibleAtEnd;
int g_frameUps = 0;

int onDragEnd() {
    g_ends.push_back(input::cursorPos(g_frame));
    g_visibleAtEnd.push_back(g_overlay->isVisible());
    return 0;
}

int onLButtonDown() {
    QWidget* frame = g_frame;
    const QPoint p = input::cursorPos(frame);
    if (qAbs(p.x() - g_dragStart.x()) > 15 || qAbs(p.y() - g_dragStart.y()) > 15)
        return 0;
    g_overlay = new CTransWnd(frame);
    g_overlay->m_ptAnchor = g_dragStart;
    g_overlay->CreateOverlay(rectLTRB(0, 0, 800, 600));
    g_overlay->m_pfnDone = &onDragEnd;
    return 0;
}

int onLButtonUp() {
    ++g_frameUps;
    return 0;
}

// A stage whose frame shows `picture` and takes range drags starting at S.
struct DragStage {
    Stage stage;
    explicit DragStage(const QImage& picture) {
        QPixmap pm = QPixmap::fromImage(picture);
        stage.frame()->SetBitmap(&pm, true);
        stage.frame()->m_pfnLButtonDown = &onLButtonDown;
        stage.frame()->m_pfnLButtonUp = &onLButtonUp;
        g_frame = stage.frame();
        g_overlay = nullptr;
        g_ends.clear();
        g_visibleAtEnd.clear();
        g_frameUps = 0;
    }
    ~DragStage() { g_frame = nullptr; }
};

QImage solid(QColor c) {
    QImage img(800, 600, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// The pixels of the overlay's picture that differ from `plain` within `area`.
QRect changedPixels(CTransWnd* overlay, QColor plain, QRect area) {
    const QImage img = overlay->grab().toImage();
    QRect changed;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (img.pixelColor(x, y) != plain)
                changed |= QRect(x, y, 1, 1);
    return changed;
}

long residentBytes() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * sysconf(_SC_PAGESIZE) : 0;
}

} // namespace

TEST(TransWnd, TheBandIsStrictlyBetweenAnchorAndPointer) {
    struct Row {
        QPoint pointer;
        QRect band; // empty: nothing shaded
    };
    const Row rows[] = {
        {{101, 101}, QRect()},
        {{103, 104}, QRect(QPoint(101, 101), QPoint(102, 103))},
        {{100, 130}, QRect()}, // on the anchor's column
        {{130, 100}, QRect()}, // on the anchor's row
        {{60, 140}, QRect()},  // left of the anchor
        {{140, 60}, QRect()},  // above it
        {{112, 109}, QRect(QPoint(101, 101), QPoint(111, 108))},
    };
    for (const Row& row : rows) {
        DragStage ds(solid(Qt::white));
        press(ds.stage.frame(), g_dragStart + QPoint(15, -15));
        ASSERT_TRUE(g_overlay);
        // Before the pointer moves the overlay shows the frame as it was.
        EXPECT_TRUE(changedPixels(g_overlay, Qt::white, QRect(0, 0, 800, 600)).isEmpty());
        moveTo(ds.stage.frame(), row.pointer);
        const QRect changed = changedPixels(g_overlay, Qt::white, QRect(40, 40, 120, 120));
        EXPECT_EQ(changed, row.band) << row.pointer.x() << "," << row.pointer.y();
        if (!row.band.isEmpty()) {
            EXPECT_EQ(g_overlay->grab().toImage().pixelColor(row.band.topLeft()), QColor(232, 232, 232));
        }
        release(ds.stage.frame(), row.pointer);
    }
}

TEST(TransWnd, ShadedColoursTable) {
    struct Row {
        QColor in;
        QColor out;
    };
    const Row rows[] = {
        {{255, 255, 255}, {232, 232, 232}}, {{0, 0, 0}, {0, 0, 0}},
        {{255, 0, 0}, {204, 0, 0}},         {{0, 255, 0}, {39, 242, 39}},
        {{128, 128, 128}, {142, 142, 142}}, {{236, 233, 216}, {207, 205, 191}},
    };
    // One patch per colour, all inside the band of a drag from S to (700, 500).
    QImage picture = solid(Qt::white);
    {
        QPainter p(&picture);
        for (int i = 0; i < int(std::size(rows)); ++i)
            p.fillRect(QRect(150 + 80 * i, 50, 60, 400), rows[i].in);
    }
    DragStage ds(picture);
    press(ds.stage.frame(), g_dragStart);
    moveTo(ds.stage.frame(), QPoint(700, 500));
    const QImage shown = g_overlay->grab().toImage();
    for (int i = 0; i < int(std::size(rows)); ++i) {
        EXPECT_EQ(shown.pixelColor(180 + 80 * i, 300), rows[i].out) << i;
        // Above the anchor the same patch keeps its colour.
        EXPECT_EQ(shown.pixelColor(180 + 80 * i, 70), rows[i].in) << i;
    }
    release(ds.stage.frame(), QPoint(700, 500));
}

TEST(TransWnd, TheReleaseReachesTheOverlayWhichHidesBeforeCallingBack) {
    DragStage ds(solid(Qt::white));
    press(ds.stage.frame(), g_dragStart);
    ASSERT_TRUE(g_overlay);
    moveTo(ds.stage.frame(), QPoint(300, 250));
    moveTo(ds.stage.frame(), QPoint(410, 320));
    release(ds.stage.frame(), QPoint(410, 320));
    ASSERT_EQ(g_ends.size(), 1u);
    EXPECT_EQ(g_ends[0], QPoint(410, 320));
    EXPECT_FALSE(g_visibleAtEnd[0]);
    EXPECT_EQ(g_frameUps, 0);
    EXPECT_FALSE(g_overlay->isVisible());

    // The next press starts a new overlay; the old one stays, hidden, with the question.
    QPointer<CTransWnd> first = g_overlay;
    press(ds.stage.frame(), g_dragStart + QPoint(-3, 4));
    ASSERT_TRUE(g_overlay);
    EXPECT_NE(g_overlay.data(), first.data());
    EXPECT_TRUE(first);
    release(ds.stage.frame(), QPoint(120, 120));
    EXPECT_EQ(g_ends.size(), 2u);
    // A press far from S starts nothing.
    click(ds.stage.frame(), QPoint(500, 500));
    EXPECT_EQ(g_ends.size(), 2u);
    EXPECT_EQ(g_frameUps, 1);
}

TEST(TransWnd, APressOnAShownOverlayEndsItOnce) {
    DragStage ds(solid(Qt::white));
    auto* overlay = new CTransWnd(ds.stage.frame());
    g_overlay = overlay;
    overlay->m_ptAnchor = g_dragStart;
    overlay->CreateOverlay(rectLTRB(0, 0, 800, 600));
    overlay->m_pfnDone = &onDragEnd;
    moveTo(ds.stage.frame(), QPoint(200, 200));
    click(ds.stage.frame(), QPoint(220, 230));
    ASSERT_EQ(g_ends.size(), 1u);
    EXPECT_EQ(g_ends[0], QPoint(220, 230));
    EXPECT_FALSE(g_visibleAtEnd[0]);
}

TEST(TransWnd, PointerIsACrossOnlyNearTheTopLeftCorner) {
    struct Row {
        QPoint at;
        Qt::CursorShape shape;
    };
    const Row rows[] = {{{50, 50}, Qt::ArrowCursor}, {{20, 20}, Qt::CrossCursor}, {{0, 3}, Qt::CrossCursor},
                        {{21, 5}, Qt::ArrowCursor},  {{5, 20}, Qt::CrossCursor},  {{5, 21}, Qt::ArrowCursor}};
    DragStage ds(solid(Qt::white));
    press(ds.stage.frame(), g_dragStart);
    for (const Row& row : rows) {
        moveTo(ds.stage.frame(), row.at);
        EXPECT_EQ(g_overlay->cursor().shape(), row.shape) << row.at.x() << "," << row.at.y();
    }
    release(ds.stage.frame(), QPoint(50, 50));
}

TEST(TransWnd, FailedAttemptsFreeTheirPictures) {
    DragStage ds(solid(Qt::white));
    // Warm up: the first attempt allocates what every later one reuses.
    press(ds.stage.frame(), g_dragStart);
    moveTo(ds.stage.frame(), QPoint(400, 400));
    release(ds.stage.frame(), QPoint(400, 400));
    const long before = residentBytes();
    for (int i = 0; i < 50; ++i) {
        press(ds.stage.frame(), g_dragStart);
        moveTo(ds.stage.frame(), QPoint(300 + i, 300));
        release(ds.stage.frame(), QPoint(300 + i, 300));
    }
    const long grown = residentBytes() - before;
    // The overlays have no meta-object of their own: the frame's children are told apart by type.
    std::vector<CTransWnd*> overlays;
    for (QWidget* w : ds.stage.frame()->findChildren<QWidget*>())
        if (auto* o = dynamic_cast<CTransWnd*>(w))
            overlays.push_back(o);
    EXPECT_EQ(overlays.size(), 51u);
    for (CTransWnd* o : overlays) {
        EXPECT_FALSE(o->isVisible());
        EXPECT_FALSE(o->hasPictures());
    }
    // Keeping them would take about 190 MB (two 800 x 600 pictures per attempt).
    EXPECT_LT(grown, 40L * 1024 * 1024);
    EXPECT_EQ(g_ends.size(), 51u);
}
