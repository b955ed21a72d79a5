// A picture of the main window on the sample course, written under the build tree for anyone to look at.
#include "shell/htmldlg.h"
#include "shell/videodlg.h"
#include "shell/videoplaydlg.h"
#include "tests/shell/pagetest.h"
#include "tests/shell/samplecoursefixture.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <iostream>

namespace {

using namespace shelltest;

using ScreenshotTest = SampleCourseTest;

TEST_F(ScreenshotTest, MainWindowOnTheSampleCourse) {
    CKorvelDlg& w = start();
    w.show();
    // The home page must finish loading before its button can be clicked; this test gives each
    // wait a longer limit than the video test, which uses the default.
    ASSERT_TRUE(pagetest::waitUntil([&] { return w.homePage()->isLoaded(); }, 60000));
    ASSERT_TRUE(pagetest::click(*w.homePage(), QStringLiteral("#ButtonExer")));
    ASSERT_TRUE(pagetest::waitUntil(
        [&] {
            // The left pane counts as ready only once it shows the exercise section's left page,
            // so a finished load of any other page does not end the wait.
            return w.m_pLeftHtmlDlg->isLoaded() &&
                   w.m_pLeftHtmlDlg->url().path() == QLatin1String("/.left.htm");
        },
        60000));
    // Help fills the right pane, so all three panes have content in the picture.
    w.OnButtonHelp();
    ASSERT_TRUE(pagetest::waitUntil(
        [&] {
            return w.m_pRightHtmlDlg->isLoaded() &&
                   w.m_pRightHtmlDlg->url().path() == QLatin1String("/help_1.htm");
        },
        60000));
    // Every picture of the three pages has arrived.
    for (PageHost* page :
         {w.homePage(), static_cast<PageHost*>(w.m_pLeftHtmlDlg), static_cast<PageHost*>(w.m_pRightHtmlDlg)})
        EXPECT_TRUE(pagetest::waitUntil(
            [&] {
                // An image that failed to load is complete but has a natural width of 0, so it
                // keeps the wait going. EXPECT rather than ASSERT lets the picture still be
                // written when a page misses an image.
                return pagetest::js(*page,
                                    QStringLiteral("Array.prototype.every.call(document.images,"
                                                   "function(i){return i.complete&&i.naturalWidth>0;})"))
                    .toBool();
            },
            60000));
    EXPECT_EQ(
        pagetest::js(*w.homePage(), QStringLiteral("document.querySelectorAll('input[type=image]').length"))
            .toInt(),
        5);
    // Gives the last paints time to settle before the grab.
    pagetest::pause(500);

    const QImage shot = w.grab().toImage();
    const QString file = QStringLiteral(VELMORA_BIN_DIR "/../screenshots/main_window.png");
    // The screenshots folder sits beside the binary folder and may not exist yet; saving into a
    // missing folder fails.
    QDir().mkpath(QFileInfo(file).path());
    ASSERT_TRUE(shot.save(file));
    // The canonical path resolves the "..", and it is only non-empty because the file now exists.
    std::cout << "main window picture: " << QFileInfo(file).canonicalFilePath().toStdString() << std::endl;

    // Not a blank grab: the frame colour, and the pages drawn with many colours.
    EXPECT_EQ(shot.size(), QSize(1017, 688));
    EXPECT_EQ(shot.pixelColor(1, 300), QColor(8, 90, 192));
    QSet<QRgb> colours;
    // Every third pixel of rows 60 to 678 and columns 10 to 997 is sampled: 207 × 330 = 68,310
    // samples.
    for (int y = 60; y < 680; y += 3)
        for (int x = 10; x < 1000; x += 3)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 50);
}

// The video section on the sample course: its list, then the player on the first lesson.
TEST_F(ScreenshotTest, VideoListAndPlayerOnTheSampleCourse) {
    CKorvelDlg& w = start();
    w.show();
    ASSERT_TRUE(pagetest::waitUntil([&] { return w.homePage()->isLoaded(); }));
    ASSERT_TRUE(pagetest::click(*w.homePage(), QStringLiteral("#ButtonVideo")));
    ASSERT_TRUE(pagetest::waitUntil(
        [&] {
            return w.m_pLeftHtmlDlg->isLoaded() && w.m_pVideoDlg->isLoaded() &&
                   w.m_pLeftHtmlDlg->url().path() == QLatin1String("/.left.htm");
        }));
    // The sample course's video list table has five rows.
    EXPECT_EQ(
        pagetest::js(*w.m_pVideoDlg, QStringLiteral("document.getElementById('videotable').rows.length"))
            .toInt(),
        5);
    pagetest::pause(500);
    const QString dir = QStringLiteral(VELMORA_BIN_DIR "/../screenshots/");
    QDir().mkpath(dir);
    ASSERT_TRUE(w.grab().toImage().save(dir + QStringLiteral("video_list.png")));

    ASSERT_TRUE(pagetest::click(*w.m_pVideoDlg, QStringLiteral("#btnStart")));
    ASSERT_TRUE(pagetest::waitUntil([&] { return w.m_pVideoPlayDlg->isVisible(); }));
    EXPECT_TRUE(w.m_pVideoPlayDlg->m_bLoaded);
    // This pause is longer than the one before the list picture, giving the player time before it
    // is grabbed.
    pagetest::pause(1200);
    const QImage shot = w.grab().toImage();
    ASSERT_TRUE(shot.save(dir + QStringLiteral("video_player.png")));
    std::cout << "video pictures: " << QFileInfo(dir).canonicalFilePath().toStdString() << std::endl;
    // Playback is stopped once its picture is saved, before the fixture's teardown.
    w.m_pVideoPlayDlg->StopPlayback();
}

} // namespace
