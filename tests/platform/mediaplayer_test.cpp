// The video player's media graph: real playback of generated clips offscreen, seeking, the end of a
// file, a file it cannot read, and the volume scale.
#include "platform/mediaplayer.h"
#include "platform/mjpegavi.h"
#include "tests/common/testsupport.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QString writeClip(const QTemporaryDir& dir, const QString& name, int seconds) {
    QImage bg(64, 48, QImage::Format_RGB32);
    bg.fill(QColor(16, 84, 157));
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(mjpegavi::clip(bg, seconds, 4));
    return path;
}

TEST(MediaPlayer, PlaysAGeneratedClipToItsEndAndSeeks) {
    QTemporaryDir dir;
    const QString path = writeClip(dir, QStringLiteral("clip.avi"), 2);
    QWidget area;
    area.resize(160, 120);
    area.show();
    MediaPlayer player;
    ASSERT_TRUE(player.render(path, &area));
    qint64 d = 0;
    ASSERT_TRUE(player.duration(d));
    EXPECT_NEAR(double(d) / 1e7, 2.0, 0.3);
    EXPECT_EQ(player.state(), MediaPlayer::Stopped);

    int v = 1;
    ASSERT_TRUE(player.volume(v));
    EXPECT_EQ(v, 0); // a new graph plays at full volume

    // The pictures of the file reach the video area, over the whole of it.
    auto* video = area.findChild<QWidget*>();
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->geometry(), area.rect());

    ASSERT_TRUE(player.setPosition(d / 2));
    QSignalSpy events(&player, &MediaPlayer::eventsWaiting);
    ASSERT_TRUE(player.run());
    EXPECT_EQ(player.state(), MediaPlayer::Running);
    qint64 pos = 0;
    ASSERT_TRUE(events.wait(10000));
    int code = 0;
    ASSERT_TRUE(player.getEvent(code));
    EXPECT_EQ(code, MediaPlayer::EC_COMPLETE);
    EXPECT_FALSE(player.getEvent(code));
    const QColor shown = area.grab().toImage().pixelColor(8, 8);
    EXPECT_NEAR(shown.red(), 16, 40);
    EXPECT_NEAR(shown.green(), 84, 40);
    EXPECT_NEAR(shown.blue(), 157, 40);
    ASSERT_TRUE(player.currentPosition(pos));
    EXPECT_NEAR(double(pos) / 1e7, 2.0, 0.5);

    player.close();
    EXPECT_FALSE(player.isOpen());
    EXPECT_FALSE(player.run());
    EXPECT_FALSE(player.duration(d));
}

TEST(MediaPlayer, PauseKeepsThePosition) {
    QTemporaryDir dir;
    const QString path = writeClip(dir, QStringLiteral("clip.avi"), 3);
    MediaPlayer player;
    ASSERT_TRUE(player.render(path, nullptr));
    ASSERT_TRUE(player.run());
    qint64 a = 0, b = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.currentPosition(a) && a > 2000000; }, testsupport::kHangGuardMs));
    ASSERT_TRUE(player.pause());
    EXPECT_EQ(player.state(), MediaPlayer::Paused);
    QTest::qWait(100);
    player.currentPosition(a);
    QTest::qWait(400);
    player.currentPosition(b);
    EXPECT_GT(a, 0);
    EXPECT_EQ(a, b);
}

// A stopped graph stays where it is: at a position sought while paused, at the end of the file; run
// goes on from there.
TEST(MediaPlayer, StopKeepsThePosition) {
    QTemporaryDir dir;
    const QString path = writeClip(dir, QStringLiteral("clip.avi"), 3);
    MediaPlayer player;
    ASSERT_TRUE(player.render(path, nullptr));
    qint64 d = 0, pos = 0;
    ASSERT_TRUE(player.duration(d));
    ASSERT_TRUE(player.run());
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.currentPosition(pos) && pos > 2000000; }, testsupport::kHangGuardMs));
    ASSERT_TRUE(player.pause());
    ASSERT_TRUE(player.setPosition(d / 2));
    ASSERT_TRUE(player.stop());
    EXPECT_EQ(player.state(), MediaPlayer::Stopped);
    ASSERT_TRUE(player.stop());
    ASSERT_TRUE(player.currentPosition(pos));
    EXPECT_NEAR(double(pos), double(d / 2), 1e5);

    QSignalSpy events(&player, &MediaPlayer::eventsWaiting);
    const qint64 stoppedAt = pos;
    ASSERT_TRUE(player.run());
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.currentPosition(pos) && pos != stoppedAt; }, testsupport::kHangGuardMs));
    EXPECT_GT(pos, stoppedAt);
    ASSERT_TRUE(events.wait(10000));
    ASSERT_TRUE(player.stop());
    ASSERT_TRUE(player.currentPosition(pos));
    EXPECT_NEAR(double(pos) / 1e7, double(d) / 1e7, 0.3);

    ASSERT_TRUE(player.setPosition(0));
    ASSERT_TRUE(player.currentPosition(pos));
    EXPECT_EQ(pos, 0);
}

TEST(MediaPlayer, RefusesAFileItCannotRead) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.avi"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("RIFF this is no video at all");
    f.close();
    // The wait for the file to load is given no practical limit: only the library's refusal ends it, and
    // a player that waited for its limit instead would hold the test until the runner's own limit.
    const int loadWaitMs = MediaPlayer::s_nLoadWaitMs;
    MediaPlayer::s_nLoadWaitMs = 3600 * 1000;
    MediaPlayer player;
    EXPECT_FALSE(player.render(path, nullptr));
    MediaPlayer::s_nLoadWaitMs = loadWaitMs;
}

TEST(MediaPlayer, VolumeScaleBetweenDecibelsAndLinear) {
    const struct {
        int db;
        double linear;
    } cases[] = {{-10000, 0.0}, {-12000, 0.0}, {0, 1.0},     {50, 1.0},
                 {-2000, 0.1},  {-600, 0.501}, {-4000, 0.01}};
    for (const auto& c : cases) {
        EXPECT_NEAR(MediaPlayer::linearVolume(c.db), c.linear, 0.001) << c.db;
        if (c.db > -10000 && c.db <= 0) {
            EXPECT_EQ(MediaPlayer::hundredthsDb(MediaPlayer::linearVolume(c.db)), c.db);
        }
    }
    EXPECT_EQ(MediaPlayer::hundredthsDb(0.0), -10000);
    EXPECT_EQ(MediaPlayer::hundredthsDb(1e-9), -10000);
    EXPECT_EQ(MediaPlayer::hundredthsDb(1.0), 0);
}

} // namespace
