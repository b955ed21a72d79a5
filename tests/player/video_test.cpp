// The video lessons: the list page and its filters, real playback of generated clips in the player,
// auto-next, missing and refused files, pause, seek, volume, the viewing rows and the saved progress.
#include "app/globals.h"
#include "app/records.h"
#include "platform/mediaplayer.h"
#include "platform/mjpegavi.h"
#include "shell/htmldlg.h"
#include "shell/videodlg.h"
#include "shell/videoplaydlg.h"
#include "simui/buttonst.h"
#include "simui/editex.h"
#include "simui/statictrans.h"
#include "tests/player/playerfixture.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

using namespace playertest;

struct Viewing {
    QString opid, filename, start, end, desc;
    int zjid, endpos, jifen, result;
};

std::vector<Viewing> viewings() {
    std::vector<Viewing> out;
    Db::Query q(Globals::s_pConnection, QStringLiteral("SELECT * FROM tb_op_video ORDER BY rowid"));
    while (q.next())
        out.push_back({q.getText("f_opid"), q.getText("f_filename"), q.getText("f_start"), q.getText("f_end"),
                       q.getText("f_desc"), q.getInt("f_zjid"), q.getInt("f_endpos"), q.getInt("f_jifen"),
                       q.getInt("f_result")});
    return out;
}

qint64 s_now = 0;

class VideoTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        s_now = baseTime();
        clockservice::setSource([] { return s_now; });
        writeCatalogue({QStringLiteral("<type:km><id:1><name:Orvane 2005><version:1>"),
                        QStringLiteral("<type:zj><kmid:1><zjid:1><name:启动与退出>"),
                        QStringLiteral("<type:zj><kmid:1><zjid:2><name:数据输入>"),
                        QStringLiteral("<type:video><kmid:1><zjid:1><filename:v.1-1.avi><length:99><jifen:1>"
                                       "<desc:第一课>"),
                        QStringLiteral("<type:video><kmid:1><zjid:1><filename:v.1-2.avi><length:99><jifen:1>"
                                       "<desc:第二课>"),
                        QStringLiteral("<type:video><kmid:1><zjid:2><filename:v.2-1.avi><length:60><jifen:1>"
                                       "<desc:缺失的课>"),
                        QStringLiteral("<type:video><kmid:1><zjid:3><filename:..\\..\\cfg.ini><length:60>"
                                       "<jifen:1><desc:越界的课>")});
        QImage bg(64, 48, QImage::Format_RGB32);
        bg.fill(Qt::darkBlue);
        prog.writeBytes(QStringLiteral("dat/video/v.1-1.avi"), mjpegavi::clip(bg, 2, 4));
        prog.writeBytes(QStringLiteral("dat/video/v.1-2.avi"), mjpegavi::clip(bg, 5, 4));
        prog.writeBytes(QStringLiteral("pf_blue/img/bk_videoplay.jpg"),
                        pagetest::picture({1017, 620}, QColor(16, 84, 157), "JPG"));
        for (const char* stem :
             {"btn_prevsec", "btn_nextsec", "btn_turn", "btn_play", "btn_pause", "btn_stop", "btn_return"})
            for (const char* state : {"_in", "_out"})
                prog.writeBytes(
                    QStringLiteral("pf_blue/img/%1%2.jpg").arg(QLatin1String(stem), QLatin1String(state)),
                    pagetest::picture({80, 30}, Qt::gray, "JPG"));
        openDatabase();
    }
    void TearDown() override {
        MediaPlayer::s_nLoadWaitMs = 10000;
        PlayerTest::TearDown();
    }

    CVideoPlayDlg& vplayer() const { return *dlg->m_pVideoPlayDlg; }
    CVideoDlg& vlist() const { return *dlg->m_pVideoDlg; }
    CVideo& lesson(int i) const { return *dlg->m_pKM->m_arrVideo[size_t(i)]; }

    // Starts the list of chapter `zjid` at the typed number `seq`.
    void startList(int zjid, const QString& seq) {
        vlist().MakeVideoPage(zjid);
        vlist().m_strSeq = seq;
        vlist().StartPlay();
    }

    bool boxShown(const QString& text, int timeoutMs = 30000) {
        return pagetest::waitUntil([&] { return boxTexts().contains(text); }, timeoutMs);
    }

    QString listPage() const {
        return textfile::fromDisk(prog.readBytes(QStringLiteral("pf_blue/.video.htm")));
    }

    // The learner drags the position slider: holds its handle, moves it to each of `stops` and keeps
    // holding it while the position timer ticks (half a second, five ticks when it runs), then lets go.
    static void drag(CVideoPlayDlg& p, std::initializer_list<int> stops) {
        struct TickCounter : QObject {
            CVideoPlayDlg& player;
            int ticks = 0;
            explicit TickCounter(CVideoPlayDlg& p) : player(p) { p.installEventFilter(this); }
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Timer && player.m_nTimer &&
                    static_cast<QTimerEvent*>(e)->timerId() == player.m_nTimer)
                    ++ticks;
                return false;
            }
        } counter(p);
        QSlider* s = p.m_sliderPos;
        s->setSliderDown(true);
        for (int v : stops) {
            s->setSliderPosition(v);
            counter.ticks = 0;
            QElapsedTimer held;
            held.start();
            ASSERT_TRUE(pagetest::waitUntil(
                [&] { return held.elapsed() >= 500 && (p.m_nTimer == 0 || counter.ticks >= 5); }));
        }
        s->setSliderDown(false);
    }

    // The graph's position comes within half a second of `target` (100-ns units); a lesson running since
    // `runningFor` started is taken back by the time it has run.
    static bool landsAt(CVideoPlayDlg& p, qint64 target, const QElapsedTimer* runningFor) {
        qint64 pos = -1;
        return pagetest::waitUntil(
            [&] {
                if (!p.m_pGraph->currentPosition(pos))
                    return false;
                const qint64 landed = pos - (runningFor ? runningFor->nsecsElapsed() / 100 : 0);
                return std::abs(landed - target) < 5000000;
            },
            3000);
    }
};

TEST(VideoList, RowsNumbersTimesAndChapterFilter) {
    CKM km;
    const struct {
        int zjid;
        const char* file;
        int length, endpos, status;
    } lessons[] = {{1, "a.1-2.wmv", 3725, 90, -1},
                   {2, "a.b.c.wmv", 6000, 6000, 1},
                   {1, "video.wmv", 65, 30, 0},
                   {2, "novideo", 5, 0, 0}};
    for (const auto& l : lessons) {
        auto v = std::make_unique<CVideo>();
        v->m_nZJID = l.zjid;
        v->m_strFileName = QLatin1String(l.file);
        v->m_nLength = l.length;
        v->m_nEndPos = l.endpos;
        v->m_nStatus = l.status;
        v->m_strDesc = QStringLiteral("课%1").arg(QLatin1String(l.file));
        km.m_arrVideo.push_back(std::move(v));
    }
    const struct {
        int zjid;
        QStringList rows; // one line per lesson row, in order
    } cases[] = {
        {0,
         {QStringLiteral(
              "<img src=\"img/img_hr.png\"></th><td align=center width=\"64\">1-2</td><td width=\"380\">"
              "课a.1-2.wmv</td><td align=center width=\"64\">62:05</td><td  width=\"64\">01:30</td>"),
          QStringLiteral(
              "<img src=\"img/img_r.png\"></th><td align=center width=\"64\">b.c</td><td width=\"380\">"
              "课a.b.c.wmv</td><td align=center width=\"64\">100:00</td><td  width=\"64\">100:00</td>"),
          QStringLiteral(
              "&nbsp;</th><td align=center width=\"64\"></td><td width=\"380\">课video.wmv</td><td  "
              "align=center width=\"64\">01:05</td><td align=center width=\"64\">&nbsp;</td>"),
          QStringLiteral("&nbsp;</th><td align=center width=\"64\"></td><td width=\"380\">课novideo</td>")}},
        {1, {QStringLiteral(">1-2<"), QStringLiteral("课video.wmv")}},
        {2, {QStringLiteral(">b.c<"), QStringLiteral("课novideo")}},
        {7, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zjid);
        const QString page = CVideoDlg::pageText(&km, c.zjid, false);
        QStringList rows;
        for (const QString& line : page.split(QLatin1Char('\n')))
            if (line.startsWith(QStringLiteral("<tr class=\"row\"")))
                rows << line;
        ASSERT_EQ(rows.size(), c.rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i)
            EXPECT_TRUE(rows[i].contains(c.rows[i])) << rows[i].toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("<table id =\"videotable\"")));
        EXPECT_TRUE(page.contains(QStringLiteral("alt=\"开始听课\"")));
    }
    EXPECT_TRUE(CVideoDlg::pageText(&km, 0, true).contains(QStringLiteral("height:412px; width:750px;\">")));
    EXPECT_TRUE(CVideoDlg::pageText(&km, 0, false).contains(QStringLiteral("height:500px; width:750px;\">")));
    EXPECT_EQ(CVideoDlg::pageText(nullptr, 0, false).count(QStringLiteral("<tr class=\"row\"")), 0);
}

TEST(VideoPlayer, VolumeTimeTextAndStatusTables) {
    const std::pair<int, int> volumes[] = {{0, 99},     {-3120, 16}, {-10000, 0},
                                           {-3100, 16}, {-10, 98},   {-6418, 1}};
    for (const auto& [volume, pos] : volumes)
        EXPECT_EQ(CVideoPlayDlg::VolumeSliderPos(volume), pos) << volume;
    EXPECT_EQ(CVideoPlayDlg::kVolumes[17], -3153);
    EXPECT_EQ(CVideoPlayDlg::kVolumes[67], -784);

    const struct {
        qint64 s, t;
        const char* text;
    } times[] = {{0, 3, "正在播放 00:00/00:03"},
                 {62, 65, "正在播放 01:02/01:05"},
                 {9000, 9000, "正在播放 150:00/150:00"}};
    for (const auto& c : times)
        EXPECT_EQ(CVideoPlayDlg::PlayTimeText(c.s, c.t), QString::fromUtf8(c.text));

    const struct {
        int pos, length, status;
    } statuses[] = {{62, 65, 1}, {61, 65, -1}, {0, 3, 1}, {0, 2, 1}, {0, 4, -1}};
    for (const auto& c : statuses)
        EXPECT_EQ(CVideoPlayDlg::StatusAt(c.pos, c.length), c.status) << c.pos << "/" << c.length;
}

TEST_F(VideoTest, PlaysALessonToItsEndAndKeepsTheProgressOverARestart) {
    CKorvelDlg& w = startShown();
    ASSERT_EQ(w.OnButtonVideo(), 0);
    EXPECT_TRUE(vlist().isVisible());
    startList(1, QStringLiteral("1"));
    CVideoPlayDlg& p = vplayer();
    EXPECT_TRUE(p.isVisible());
    EXPECT_FALSE(vlist().isVisible());
    EXPECT_FALSE(w.m_pLeftHtmlDlg->isVisible());
    ASSERT_EQ(p.m_pVideo, &lesson(0));
    EXPECT_EQ(p.m_nCur, 1);
    EXPECT_EQ(p.m_nCount, 2);
    EXPECT_TRUE(p.m_bLoaded);
    EXPECT_TRUE(p.m_bPlaying);
    EXPECT_EQ(p.m_staticDesc->GetWindowText(), QStringLiteral("第一课"));
    EXPECT_NEAR(double(p.m_llDuration) / 1e7, 2.0, 0.3);
    EXPECT_EQ(lesson(0).m_nLength, int(p.m_llDuration / 10000000));
    EXPECT_EQ(p.m_sliderVolume->value(), 99);
    EXPECT_TRUE(p.m_staticTime->GetWindowText().startsWith(QStringLiteral("正在播放 00:0")));

    s_now += 5;
    ASSERT_TRUE(boxShown(QStringLiteral("文件v.1-1.avi播放完毕！")));
    EXPECT_FALSE(p.m_bPlaying);
    EXPECT_EQ(lesson(0).m_nStatus, 1);
    EXPECT_EQ(lesson(0).m_nEndPos, lesson(0).m_nLength);
    EXPECT_EQ(lesson(0).m_nTimeUsed, 5);
    EXPECT_EQ(lesson(0).m_tStart, 0);
    const std::vector<Viewing> rows = viewings();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].opid, QStringLiteral("video") + at(0));
    EXPECT_EQ(rows[0].filename, QStringLiteral("v.1-1.avi"));
    EXPECT_EQ(rows[0].start, at(0));
    EXPECT_EQ(rows[0].end, at(5));
    EXPECT_EQ(rows[0].zjid, 1);
    EXPECT_EQ(rows[0].endpos, lesson(0).m_nLength);
    EXPECT_EQ(rows[0].jifen, 1);
    EXPECT_EQ(rows[0].result, 1);
    EXPECT_EQ(rows[0].desc, QStringLiteral("play video"));

    // Back to the list: it shows the lesson watched, and the progress is stored.
    ASSERT_EQ(CVideoPlayDlg::OnReturn(), 0);
    EXPECT_TRUE(vlist().isVisible());
    EXPECT_FALSE(p.isVisible());
    EXPECT_TRUE(w.m_pLeftHtmlDlg->isVisible());
    EXPECT_EQ(vlist().m_nZJID, 1);
    EXPECT_TRUE(listPage().contains(QStringLiteral("img/img_r.png")));
    EXPECT_EQ(viewings().size(), 1u);

    dlg.reset();
    clearCatalogue();
    start();
    EXPECT_EQ(lesson(0).m_nStatus, 1);
    EXPECT_EQ(lesson(0).m_nEndPos, 2);
    EXPECT_EQ(lesson(1).m_nStatus, 0);
    EXPECT_TRUE(
        listPage().contains(QStringLiteral("img/img_r.png\"></th><td align=center width=\"64\">1-1<")));
}

TEST_F(VideoTest, ALearnerPicksAChapterAndALessonOnThePagesAndReturnsWithTheButton) {
    CKorvelDlg& w = startShown();
    ASSERT_TRUE(pagetest::waitUntil([&] { return w.homePage()->isLoaded(); }, 60000));
    QSignalSpy leftLoaded(w.m_pLeftHtmlDlg, &PageHost::pageLoaded);
    ASSERT_TRUE(pagetest::click(*w.homePage(), QStringLiteral("#ButtonVideo")));
    ASSERT_TRUE(leftLoaded.count() > 0 || leftLoaded.wait(20000));
    EXPECT_TRUE(vlist().isVisible());
    // The list loads once it is on screen, alongside the left pane: it may be loaded already.
    ASSERT_TRUE(pagetest::waitUntil([&] { return vlist().isLoaded(); }, 60000));
    EXPECT_EQ(
        pagetest::js(*w.m_pLeftHtmlDlg, QStringLiteral("document.querySelectorAll('a.btnVideo').length"))
            .toInt(),
        3);

    QSignalSpy listLoaded(&vlist(), &PageHost::pageLoaded);
    ASSERT_TRUE(pagetest::click(*w.m_pLeftHtmlDlg, QStringLiteral("a.btnVideo[id=\"1\"]")));
    ASSERT_TRUE(listLoaded.count() > 0 || listLoaded.wait(20000));
    EXPECT_EQ(vlist().m_nZJID, 1);
    EXPECT_TRUE(pagetest::waitUntil([&] {
        return pagetest::js(vlist(), QStringLiteral("document.getElementById('seq').value")).toString() ==
               QLatin1String("1");
    }));
    EXPECT_EQ(
        pagetest::js(vlist(), QStringLiteral("document.getElementById('videotable').rows.length")).toInt(),
        3);

    ASSERT_TRUE(pagetest::click(vlist(), QStringLiteral("#videotable tr:nth-child(3) td")));
    EXPECT_TRUE(pagetest::waitUntil([&] {
        return pagetest::js(vlist(), QStringLiteral("document.getElementById('seq').value")).toString() ==
               QLatin1String("2");
    }));
    ASSERT_TRUE(pagetest::click(vlist(), QStringLiteral("#btnStart")));
    ASSERT_TRUE(pagetest::waitUntil([&] { return vplayer().isVisible(); }));
    CVideoPlayDlg& p = vplayer();
    EXPECT_EQ(p.m_nCur, 2);
    EXPECT_EQ(p.m_pVideo, &lesson(1));
    EXPECT_FALSE(p.m_bResume);
    EXPECT_TRUE(p.m_bPlaying);

    // The player's own buttons: pause, then return to the list.
    ASSERT_FALSE(p.m_pBtnPause->size().isEmpty());
    QTest::mouseClick(p.m_pBtnPause, Qt::LeftButton);
    EXPECT_FALSE(p.m_bPlaying);
    s_now += 1;
    QTest::mouseClick(p.m_pBtnReturn, Qt::LeftButton);
    EXPECT_TRUE(vlist().isVisible());
    EXPECT_FALSE(p.isVisible());
    ASSERT_EQ(viewings().size(), 1u);
    EXPECT_EQ(viewings()[0].filename, QStringLiteral("v.1-2.avi"));
    EXPECT_EQ(lesson(1).m_nStatus, -1);
    EXPECT_TRUE(
        listPage().contains(QStringLiteral("img/img_hr.png\"></th><td align=center width=\"64\">1-2<")));
}

TEST_F(VideoTest, AutoNextPlaysTheNextLessonAndTheOpenViewingIsLoggedAtExit) {
    startShown();
    vplayer().m_bAutoNext = true;
    vplayer().UpdateData(false);
    startList(0, QString());
    CVideoPlayDlg& p = vplayer();
    EXPECT_EQ(p.m_nCount, 4);
    EXPECT_TRUE(p.m_checkAutoNext->isChecked());
    s_now += 3;
    ASSERT_TRUE(pagetest::waitUntil([&] { return p.m_nCur == 2; }, 30000));
    EXPECT_EQ(p.m_pVideo, &lesson(1));
    EXPECT_EQ(lesson(0).m_nStatus, 1);
    ASSERT_EQ(viewings().size(), 1u);
    EXPECT_EQ(viewings()[0].filename, QStringLiteral("v.1-1.avi"));
    EXPECT_EQ(lesson(1).m_tStart, s_now);

    // The last lesson of a chapter list: its end stops there, the viewing stays open.
    vlist().MakeVideoPage(1);
    vlist().m_strSeq = QStringLiteral("2");
    vlist().StartPlay();
    EXPECT_EQ(p.m_nCur, 2);
    EXPECT_EQ(viewings().size(), 2u);
    // The lesson runs: what follows waits for its end alone.
    ASSERT_TRUE(p.m_bLoaded);
    ASSERT_EQ(p.m_pGraph->state(), MediaPlayer::Running);
    s_now += 4;
    qint64 position = -1;
    ASSERT_TRUE(boxShown(QStringLiteral("已到最后一节!")))
        << "playing " << p.m_bPlaying << ", graph state " << p.m_pGraph->state() << ", at "
        << (p.m_pGraph->currentPosition(position), position) << " of " << p.m_llDuration;
    EXPECT_EQ(lesson(1).m_nStatus, 1);
    EXPECT_EQ(viewings().size(), 2u);
    EXPECT_GT(lesson(1).m_tStart, 0);

    s_now += 1;
    dlg->close();
    const std::vector<Viewing> rows = viewings();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].filename, QStringLiteral("v.1-2.avi"));
    EXPECT_EQ(rows[2].end, at(3 + 4));
    EXPECT_EQ(lesson(1).m_nTimeUsed, 4);
}

TEST_F(VideoTest, ALengthKnownOnlyAfterTheLoadIsTakenAndTheLessonIsNotWatchedBeforeItIs) {
    startShown();
    CVideoPlayDlg& p = vplayer();
    // The player does not wait for the file to be read, as when reading takes longer than the wait.
    MediaPlayer::s_nLoadWaitMs = 0;
    auto lengthText = [](int seconds) {
        return QStringLiteral("%1:%2")
            .arg(seconds / 60, 2, 10, QLatin1Char('0'))
            .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    };

    // Paused at once: the length arrives while the lesson waits at its start.
    startList(1, QStringLiteral("2"));
    ASSERT_TRUE(p.m_bLoaded);
    ASSERT_EQ(p.m_llDuration, 0) << "the file was read within the load";
    CVideoPlayDlg::OnPauseButton();
    EXPECT_EQ(lesson(1).m_nStatus, -1);
    EXPECT_EQ(lesson(1).m_nLength, 99);
    ASSERT_TRUE(pagetest::waitUntil([&] { return p.m_llDuration > 0; }, 30000));
    EXPECT_NEAR(double(p.m_llDuration) / 1e7, 5.0, 0.3);
    const int length = int(p.m_llDuration / 10000000);
    EXPECT_EQ(lesson(1).m_nLength, length);
    EXPECT_EQ(lesson(1).m_nStatus, -1);
    EXPECT_TRUE(p.m_staticTime->GetWindowText().endsWith(QLatin1Char('/') + lengthText(length)))
        << p.m_staticTime->GetWindowText().toStdString();
    s_now += 1;
    CVideoPlayDlg::OnReturn();
    ASSERT_EQ(viewings().size(), 1u);
    EXPECT_EQ(viewings()[0].result, -1);
    EXPECT_TRUE(
        listPage().contains(QStringLiteral("img/img_hr.png\"></th><td align=center width=\"64\">1-2<")));
    EXPECT_TRUE(listPage().contains(QStringLiteral("第二课</td><td align=center width=\"64\">") +
                                    lengthText(length)));

    // Played to its end: the end is the length that arrived.
    startList(1, QStringLiteral("1"));
    ASSERT_EQ(p.m_llDuration, 0) << "the file was read within the load";
    ASSERT_TRUE(boxShown(QStringLiteral("文件v.1-1.avi播放完毕！")));
    EXPECT_NEAR(double(p.m_llDuration) / 1e7, 2.0, 0.3);
    EXPECT_EQ(lesson(0).m_nLength, int(p.m_llDuration / 10000000));
    EXPECT_EQ(lesson(0).m_nEndPos, lesson(0).m_nLength);
    EXPECT_EQ(lesson(0).m_nStatus, 1);
    ASSERT_EQ(viewings().size(), 2u);
    EXPECT_EQ(viewings()[1].endpos, lesson(0).m_nLength);
}

TEST_F(VideoTest, ALessonChosenWhileTheLastOneIsStillBeingReadIsTheOneThatPlays) {
    startShown();
    CVideoPlayDlg& p = vplayer();
    // The learner clicks next as soon as the first lesson's video appears, while its file is still read.
    struct NextWhileReading : QObject {
        bool clicked = false;
        bool eventFilter(QObject*, QEvent* e) override {
            if (!clicked && e->type() == QEvent::ChildAdded) {
                clicked = true;
                QTimer::singleShot(0, [] { CVideoPlayDlg::OnNextSection(); });
            }
            return false;
        }
    } next;
    p.m_pPlayer->installEventFilter(&next);
    startList(1, QStringLiteral("1"));
    p.m_pPlayer->removeEventFilter(&next);
    ASSERT_TRUE(next.clicked);
    EXPECT_EQ(p.m_nCur, 2);
    EXPECT_EQ(p.m_pVideo, &lesson(1));
    EXPECT_EQ(p.m_staticDesc->GetWindowText(), QStringLiteral("第二课"));
    ASSERT_TRUE(p.m_bLoaded);
    EXPECT_EQ(p.m_pGraph->state(), MediaPlayer::Running);
    EXPECT_NEAR(double(p.m_llDuration) / 1e7, 5.0, 0.3);
    EXPECT_EQ(lesson(1).m_nLength, int(p.m_llDuration / 10000000));
    EXPECT_EQ(boxTexts(), QStringList());
}

// A learner who starts lessons one after another as fast as they come: at once after a load, from the event
// loop while the decoder still sets up its outputs, and while the file is still read. None of these may hold
// the window (the suite's watchdog ends a test that stops making progress), and the last lesson chosen plays.
TEST_F(VideoTest, LessonsStartedBackToBackNeverHoldTheWindow) {
    startShown();
    CVideoPlayDlg& p = vplayer();
    struct ChooseWhileReading : QObject {
        CVideoPlayDlg* player = nullptr;
        int lesson = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (lesson && e->type() == QEvent::ChildAdded)
                QTimer::singleShot(0, [p = player, n = std::exchange(lesson, 0)] { p->PlayVideo(n); });
            return false;
        }
    } whileReading;
    whileReading.player = &p;
    p.m_pPlayer->installEventFilter(&whileReading);
    startList(1, QStringLiteral("1"));
    int last = 1;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        const int next = 3 - last;
        switch (round % 3) {
        case 0: // at once after the last load
            p.PlayVideo(next);
            last = next;
            break;
        case 1: // from the event loop, the moment the window is free again
            QMetaObject::invokeMethod(
                &p, [&p, next] { p.PlayVideo(next); }, Qt::QueuedConnection);
            QCoreApplication::processEvents();
            last = next;
            break;
        case 2: // while the file is still read: the other lesson is chosen as its video appears
            whileReading.lesson = last;
            p.PlayVideo(next);
            QCoreApplication::processEvents();
            break;
        }
    }
    p.m_pPlayer->removeEventFilter(&whileReading);
    ASSERT_TRUE(pagetest::waitUntil([&] { return p.m_nCur == last && p.m_bLoaded; }));
    EXPECT_EQ(p.m_pVideo, &lesson(last - 1));
    EXPECT_EQ(p.m_pGraph->state(), MediaPlayer::Running);

    // Auto-next: the next lesson starts from the end of the one before, and the learner starts the first
    // again as soon as it plays.
    p.m_checkAutoNext->setChecked(true);
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        p.PlayVideo(1);
        ASSERT_TRUE(pagetest::waitUntil([&] { return p.m_nCur == 2 && p.m_bLoaded; }));
    }
    EXPECT_EQ(p.m_pGraph->state(), MediaPlayer::Running);
    EXPECT_EQ(boxTexts(), QStringList());
}

// A learner who clicks 上一节 and 下一节 as fast as the buttons allow, each click while the lesson before is
// still read or its pipeline still built, then runs through to the other end of the list: the program
// neither crashes nor holds the window (the suite's watchdog ends a test that stops making progress), and
// the last lesson chosen plays.
TEST_F(VideoTest, LessonsSwitchedAsFastAsTheButtonsAllowEndOnTheLastOneChosen) {
    constexpr int kLessons = 7;
    QStringList catalogue = {QStringLiteral("<type:km><id:1><name:Orvane 2005><version:1>"),
                             QStringLiteral("<type:zj><kmid:1><zjid:1><name:启动与退出>")};
    // Each lesson in a colour of its own, so that a picture of a lesson left behind shows.
    const auto colour = [](int i) { return QColor::fromHsv(i * 50, 255, 200); };
    for (int i = 1; i <= kLessons; ++i) {
        catalogue << QStringLiteral("<type:video><kmid:1><zjid:1><filename:v.1-%1.avi><length:30><jifen:1>"
                                    "<desc:第%1课>")
                         .arg(i);
        QImage bg(64, 48, QImage::Format_RGB32);
        bg.fill(colour(i));
        prog.writeBytes(QStringLiteral("dat/video/v.1-%1.avi").arg(i), mjpegavi::clip(bg, 30, 4));
    }
    writeCatalogue(catalogue);
    startShown();
    CVideoPlayDlg& p = vplayer();
    startList(1, QStringLiteral("1"));
    ASSERT_EQ(p.m_nCount, kLessons);

    // Each click is made from the event loop 50 ms after the one before, so it lands in whatever the
    // click before left running: a lesson still read, a pipeline still built or torn down.
    struct Clicks {
        std::vector<CButtonST*> buttons;
        size_t next = 0;
        void click() {
            if (next == buttons.size())
                return;
            CButtonST* b = buttons[next++];
            QTimer::singleShot(50, [this] { click(); });
            QTest::mouseClick(b, Qt::LeftButton);
        }
    };
    for (int run = 0; run < 6; ++run) {
        SCOPED_TRACE(run);
        // From the first lesson to the last, or back.
        const bool forward = run % 2 == 0;
        CButtonST* on = forward ? p.m_pBtnNext : p.m_pBtnPrev;
        CButtonST* back = forward ? p.m_pBtnPrev : p.m_pBtnNext;
        Clicks clicks;
        for (int round = 0; round < 12; ++round)
            clicks.buttons.insert(clicks.buttons.end(), {on, back});
        clicks.buttons.insert(clicks.buttons.end(), kLessons - 1, on);
        QTimer::singleShot(0, [&clicks] { clicks.click(); });
        const int last = forward ? kLessons : 1;
        ASSERT_TRUE(pagetest::waitUntil(
            [&] { return clicks.next == clicks.buttons.size() && p.m_nCur == last && p.m_bLoaded; }));
        EXPECT_EQ(p.m_pVideo, &lesson(last - 1));
        EXPECT_EQ(p.m_staticDesc->GetWindowText(), QStringLiteral("第%1课").arg(last));
        EXPECT_EQ(p.m_pGraph->state(), MediaPlayer::Running);
        EXPECT_NEAR(double(p.m_llDuration) / 1e7, 30.0, 0.3);
        // The video area shows that lesson's pictures, and keeps showing them.
        const auto shows = [&](const QColor& c) {
            const QColor shown = p.m_pPlayer->grab().toImage().pixelColor(40, 40);
            return std::abs(shown.red() - c.red()) < 40 && std::abs(shown.green() - c.green()) < 40 &&
                   std::abs(shown.blue() - c.blue()) < 40;
        };
        ASSERT_TRUE(pagetest::waitUntil([&] { return shows(colour(last)); }));
        pagetest::pause(300);
        EXPECT_TRUE(shows(colour(last)));
    }
    EXPECT_EQ(boxTexts(), QStringList());
}

TEST_F(VideoTest, APauseStopOrReturnClickedWhileTheFileIsStillReadActsOnceItIsLoaded) {
    startShown();
    // In the player, the learner goes on to the next lesson and clicks as soon as its video appears, while
    // its file is still read.
    struct ClickWhileReading : QObject {
        CButtonST* button = nullptr;
        bool clicked = false;
        bool eventFilter(QObject*, QEvent* e) override {
            if (!clicked && e->type() == QEvent::ChildAdded) {
                clicked = true;
                QTimer::singleShot(0, [b = button] { QTest::mouseClick(b, Qt::LeftButton); });
            }
            return false;
        }
    };
    enum Button { Pause, Stop, Return };
    const struct {
        const char* name;
        Button button;
        MediaPlayer::State state;
    } cases[] = {{"pause", Pause, MediaPlayer::Paused},
                 {"stop", Stop, MediaPlayer::Stopped},
                 {"return", Return, MediaPlayer::Stopped}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CVideoPlayDlg& p = vplayer();
        ClickWhileReading click;
        click.button = c.button == Pause ? p.m_pBtnPause : c.button == Stop ? p.m_pBtnStop : p.m_pBtnReturn;
        startList(1, QStringLiteral("1"));
        ASSERT_TRUE(p.isVisible());
        ASSERT_TRUE(p.m_bPlaying);
        p.m_pPlayer->installEventFilter(&click);
        QTest::mouseClick(p.m_pBtnNext, Qt::LeftButton);
        p.m_pPlayer->removeEventFilter(&click);
        ASSERT_TRUE(click.clicked);
        ASSERT_EQ(p.m_pVideo, &lesson(1));
        ASSERT_TRUE(p.m_bLoaded);
        EXPECT_FALSE(p.m_bPlaying);
        EXPECT_EQ(p.m_pGraph->state(), c.state);
        EXPECT_EQ(p.isVisible(), c.button != Return);
        EXPECT_EQ(vlist().isVisible(), c.button == Return);
        // Nothing plays on afterwards, seen or unseen.
        qint64 at = -1, later = -1;
        ASSERT_TRUE(p.m_pGraph->currentPosition(at));
        pagetest::pause(500);
        ASSERT_TRUE(p.m_pGraph->currentPosition(later));
        EXPECT_EQ(later, at);
        EXPECT_EQ(boxTexts(), QStringList());
    }
}

TEST_F(VideoTest, AnEndReportedJustBeforeTheLearnerStopsIsOverWithTheStop) {
    startShown();
    // The media stack reports the end of the file, and the learner's click on stop or return is handled
    // before the player takes the report.
    struct ClickBeforeTheReport : QObject {
        CButtonST* button = nullptr;
        bool clicked = false;
        bool eventFilter(QObject*, QEvent* e) override {
            if (!clicked && e->type() == CWndMessage::eventType() &&
                static_cast<CWndMessage*>(e)->m_nMsg == WM_GRAPHNOTIFY) {
                clicked = true;
                QTest::mouseClick(button, Qt::LeftButton);
            }
            return false;
        }
    };
    const struct {
        const char* name;
        bool autoNext, viaReturn;
    } cases[] = {{"stop with auto-next", true, false},
                 {"return with auto-next", true, true},
                 {"stop without auto-next", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CVideoPlayDlg& p = vplayer();
        p.m_bAutoNext = c.autoNext;
        p.UpdateData(false);
        startList(1, QStringLiteral("1"));
        ASSERT_EQ(p.m_nCur, 1);
        ASSERT_TRUE(p.m_bPlaying);
        boxes.clear();
        const size_t rows = viewings().size();
        ClickBeforeTheReport click;
        click.button = c.viaReturn ? p.m_pBtnReturn : p.m_pBtnStop;
        p.installEventFilter(&click);
        // The report is taken in the same delivery as the click, so both are done once the click is.
        ASSERT_TRUE(pagetest::waitUntil([&] { return click.clicked; }, 30000));
        p.removeEventFilter(&click);
        // The lesson stays stopped where the learner stopped it: no next lesson, no end message.
        EXPECT_EQ(p.m_nCur, 1);
        EXPECT_EQ(p.m_pVideo, &lesson(0));
        EXPECT_FALSE(p.m_bPlaying);
        EXPECT_EQ(p.m_pGraph->state(), MediaPlayer::Stopped);
        EXPECT_EQ(boxTexts(), QStringList());
        EXPECT_EQ(viewings().size(), rows + 1);
        EXPECT_EQ(p.isVisible(), !c.viaReturn);
    }
}

TEST_F(VideoTest, MissingAndRefusedFilesAreReportedAndTheListChecksItsStart) {
    CKorvelDlg& w = startShown();
    startList(2, QStringLiteral("1"));
    const QString missing = prog.file(QStringLiteral("dat/video/v.2-1.avi"));
    EXPECT_EQ(boxTexts(), (QStringList{missing + QStringLiteral(" 不存在，无法播放！"),
                                       QStringLiteral("播放失败，请与技术支持人员联系")}));
    EXPECT_TRUE(vplayer().isVisible());
    EXPECT_EQ(vplayer().m_staticDesc->GetWindowText(), QStringLiteral("缺失的课"));
    EXPECT_FALSE(vplayer().m_bLoaded);
    EXPECT_TRUE(viewings().empty());

    // A name that climbs out of the video folder is not played, though the file exists.
    boxes.clear();
    startList(3, QStringLiteral("1"));
    ASSERT_EQ(boxTexts().size(), 2);
    EXPECT_TRUE(boxTexts()[0].endsWith(QStringLiteral(" 不存在，无法播放！")));
    EXPECT_FALSE(vplayer().m_bLoaded);

    // The start number: out of range starts lesson 1, an empty box keeps the last one, an empty
    // chapter refuses.
    const struct {
        const char* seq;
        int cur;
    } starts[] = {{"2", 2}, {"7", 1}, {"0", 1}, {"2abc", 2}, {"", 2}};
    for (const auto& s : starts) {
        startList(1, QLatin1String(s.seq));
        EXPECT_EQ(vplayer().m_nCur, s.cur) << s.seq;
    }
    boxes.clear();
    EXPECT_EQ((vlist().MakeVideoPage(9), vlist().StartPlay()), 1);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("播放列表为空，请重新选择！")});
    EXPECT_EQ(vplayer().m_arrVideo.size(), 0u);
    (void)w;
}

TEST_F(VideoTest, AMissingLessonAfterAPlayedOneLeavesNothingToPlay) {
    startShown();
    startList(1, QStringLiteral("1"));
    ASSERT_TRUE(vplayer().m_bLoaded);
    s_now += 2;
    startList(2, QStringLiteral("1"));
    EXPECT_FALSE(vplayer().m_bLoaded);
    const size_t logged = viewings().size();

    // Play now has no file: the last lesson's picture must not play under the missing lesson's name.
    s_now += 3;
    CVideoPlayDlg::OnPlayButton();
    s_now += 3;
    CVideoPlayDlg::OnStopButton();
    EXPECT_FALSE(vplayer().m_bLoaded);
    ASSERT_EQ(viewings().size(), logged);
    for (const Viewing& v : viewings())
        EXPECT_NE(v.filename, QStringLiteral("v.2-1.avi"));
    EXPECT_EQ(lesson(2).m_nTimeUsed, 0);
}

TEST_F(VideoTest, PlayPauseSeekVolumeAndStopKeepEveryViewing) {
    startShown();
    startList(1, QStringLiteral("2"));
    CVideoPlayDlg& p = vplayer();
    ASSERT_TRUE(p.m_bLoaded);
    CVideo& v = lesson(1);

    // Play pressed while the viewing is open: the open viewing is logged first.
    s_now += 2;
    p.UpdatePosition();
    CVideoPlayDlg::OnPlayButton();
    ASSERT_EQ(viewings().size(), 1u);
    EXPECT_EQ(viewings()[0].end, at(2));
    EXPECT_EQ(v.m_nTimeUsed, 2);
    EXPECT_EQ(v.m_tStart, s_now);

    s_now += 1;
    CVideoPlayDlg::OnPauseButton();
    EXPECT_FALSE(p.m_bPlaying);
    EXPECT_EQ(p.m_nGraphState, 1);
    EXPECT_EQ(v.m_tEnd, s_now);

    // A drag of the paused lesson seeks and leaves it paused.
    p.m_sliderPos->setSliderPosition(50);
    p.OnHScroll(CVideoPlayDlg::SB_THUMBTRACK, p.m_sliderPos);
    p.OnHScroll(CVideoPlayDlg::SB_ENDSCROLL, p.m_sliderPos);
    EXPECT_EQ(p.m_staticTime->GetWindowText(),
              CVideoPlayDlg::PlayTimeText(p.m_llDuration / 2 / 10000000, p.m_llDuration / 10000000));
    qint64 pos = 0;
    EXPECT_TRUE(pagetest::waitUntil(
        [&] { return p.m_pGraph->currentPosition(pos) && std::abs(pos - p.m_llDuration / 2) < 3000000; }))
        << pos;
    EXPECT_EQ(p.m_pGraph->state(), MediaPlayer::Paused);

    // Volume slider positions put the table's volumes, 100 the entry of 99.
    const std::pair<int, int> volumes[] = {{0, -10000}, {100, 0}, {16, -3100}, {50, -1420}};
    for (const auto& [slider, volume] : volumes) {
        p.m_sliderVolume->setSliderPosition(slider);
        p.OnHScroll(CVideoPlayDlg::SB_ENDSCROLL, p.m_sliderVolume);
        int got = 1;
        ASSERT_TRUE(p.m_pGraph->volume(got));
        EXPECT_NEAR(got, volume, 1) << slider;
    }

    // Stop twice: one row, the time counted once (up to the pause).
    s_now += 10;
    CVideoPlayDlg::OnStopButton();
    CVideoPlayDlg::OnStopButton();
    const std::vector<Viewing> rows = viewings();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].start, at(2));
    EXPECT_EQ(rows[1].end, at(3));
    EXPECT_EQ(v.m_nTimeUsed, 2 + 1);
    EXPECT_EQ(p.m_nTimer, 0);

    // Go to and previous move between the lessons; previous at the first says so.
    boxes.clear();
    p.m_editGoto->SetWindowText(QStringLiteral("1"));
    CVideoPlayDlg::OnGotoSection();
    EXPECT_EQ(p.m_nCur, 1);
    CVideoPlayDlg::OnPrevSection();
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("已到第一节!")});
    p.m_editGoto->SetWindowText(QStringLiteral("3"));
    CVideoPlayDlg::OnGotoSection();
    EXPECT_EQ(p.m_nCur, 1);
}

TEST_F(VideoTest, ADraggedPositionSliderLandsWhereItIsReleasedWhetherPlayingPausedOrStopped) {
    // A lesson long enough that playing on after the drag cannot pass for landing, and, like most
    // lessons, not a whole number of seconds long: 59 frames at 3 per second.
    prog.writeBytes(
        QStringLiteral("dat/video/v.1-2.avi"),
        mjpegavi::write(std::vector<QByteArray>(59, pagetest::picture({64, 48}, Qt::darkGreen, "JPG")), 64,
                        48, 3));
    startShown();
    CVideoPlayDlg& p = vplayer();
    const struct {
        const char* name;
        int (*before)();
        MediaPlayer::State after;
    } cases[] = {{"playing", nullptr, MediaPlayer::Running},
                 {"paused", &CVideoPlayDlg::OnPauseButton, MediaPlayer::Paused},
                 {"stopped", &CVideoPlayDlg::OnStopButton, MediaPlayer::Stopped}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startList(1, QStringLiteral("2"));
        ASSERT_TRUE(p.m_bLoaded);
        ASSERT_NEAR(double(p.m_llDuration) / 1e7, 59.0 / 3, 0.2);
        if (c.before)
            c.before();
        drag(p, {30, 60, 85});
        QElapsedTimer running;
        running.start();
        const qint64 target = p.m_llDuration * 85 / 100;
        EXPECT_EQ(p.m_sliderPos->value(), 85);
        EXPECT_EQ(p.m_pGraph->state(), c.after);
        EXPECT_EQ(p.m_staticTime->GetWindowText(),
                  CVideoPlayDlg::PlayTimeText(target / 10000000, p.m_llDuration / 10000000));
        if (c.after == MediaPlayer::Stopped) {
            CVideoPlayDlg::OnPlayButton();
            running.start();
        }
        EXPECT_TRUE(landsAt(p, target, c.after == MediaPlayer::Paused ? nullptr : &running));
        CVideoPlayDlg::OnStopButton();
    }
}

TEST_F(VideoTest, AViewingEndsWhereTheWatchingEnded) {
    startShown();
    CVideoPlayDlg& p = vplayer();
    // The end-of-file box stays open ten seconds before the learner closes it. The handler stays set
    // until the fixture ends, so it owns what it records.
    auto shown = std::make_shared<QStringList>();
    setMessageBoxHandler([shown](const MessageBoxCall& call) {
        *shown << call.text;
        if (call.text.endsWith(QStringLiteral("播放完毕！")))
            s_now += 10;
        return int(IDOK);
    });
    struct Row {
        const char* file;
        int start, end; // seconds after the case's start
    };
    const struct {
        const char* name;
        const char* seq; // the lesson of chapter 1 started
        std::function<void()> learner;
        std::vector<Row> rows;
    } cases[] = {
        {"end-of-file box left open",
         "1",
         [&] {
             s_now += 3;
             ASSERT_TRUE(pagetest::waitUntil(
                 [&] { return shown->contains(QStringLiteral("文件v.1-1.avi播放完毕！")); }));
         },
         {{"v.1-1.avi", 0, 3}}},
        {"pause then stop",
         "2",
         [] {
             s_now += 2;
             CVideoPlayDlg::OnPauseButton();
             s_now += 10;
             CVideoPlayDlg::OnStopButton();
         },
         {{"v.1-2.avi", 0, 2}}},
        {"pause then return",
         "2",
         [] {
             s_now += 2;
             CVideoPlayDlg::OnPauseButton();
             s_now += 10;
             CVideoPlayDlg::OnReturn();
         },
         {{"v.1-2.avi", 0, 2}}},
        {"lesson change while paused",
         "2",
         [] {
             s_now += 2;
             CVideoPlayDlg::OnPauseButton();
             s_now += 10;
             CVideoPlayDlg::OnPrevSection();
             s_now += 1;
             CVideoPlayDlg::OnStopButton();
         },
         {{"v.1-2.avi", 0, 2}, {"v.1-1.avi", 12, 13}}},
        {"pause then play then stop",
         "2",
         [] {
             s_now += 2;
             CVideoPlayDlg::OnPauseButton();
             s_now += 10;
             CVideoPlayDlg::OnPlayButton();
             s_now += 1;
             CVideoPlayDlg::OnStopButton();
         },
         {{"v.1-2.avi", 0, 2}, {"v.1-2.avi", 12, 13}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s_now += 100;
        const int t0 = int(s_now - baseTime());
        const size_t logged = viewings().size();
        int usedBefore = 0;
        for (int i : {0, 1})
            usedBefore += lesson(i).m_nTimeUsed;
        startList(1, QLatin1String(c.seq));
        ASSERT_TRUE(p.m_bLoaded);
        c.learner();
        const std::vector<Viewing> rows = viewings();
        ASSERT_EQ(rows.size(), logged + c.rows.size());
        int used = 0;
        for (size_t i = 0; i < c.rows.size(); ++i) {
            const Viewing& got = rows[logged + i];
            EXPECT_EQ(got.filename, QLatin1String(c.rows[i].file)) << i;
            EXPECT_EQ(got.start, at(t0 + c.rows[i].start)) << i;
            EXPECT_EQ(got.end, at(t0 + c.rows[i].end)) << i;
            used += c.rows[i].end - c.rows[i].start;
        }
        int usedAfter = 0;
        for (int i : {0, 1})
            usedAfter += lesson(i).m_nTimeUsed;
        EXPECT_EQ(usedAfter - usedBefore, used);
        EXPECT_FALSE(p.m_pVideo && p.m_pVideo->m_tStart > 0);
    }
}

TEST_F(VideoTest, TheTimeTextShowsWhatThePlayerHolds) {
    startShown();
    CVideoPlayDlg& p = vplayer();
    auto timeText = [&] { return p.m_staticTime->GetWindowText(); };
    auto length = [&] { return p.m_llDuration / 10000000; };

    // Stop rewinds: the text and the slider go back to the start.
    startList(1, QStringLiteral("2"));
    ASSERT_TRUE(pagetest::waitUntil([&] { return timeText() != CVideoPlayDlg::PlayTimeText(0, length()); }));
    CVideoPlayDlg::OnStopButton();
    EXPECT_EQ(timeText(), CVideoPlayDlg::PlayTimeText(0, length()));
    EXPECT_EQ(p.m_sliderPos->value(), 0);

    // The end of a lesson with its box: stopped and rewound.
    startList(1, QStringLiteral("1"));
    ASSERT_TRUE(boxShown(QStringLiteral("文件v.1-1.avi播放完毕！")));
    EXPECT_EQ(timeText(), CVideoPlayDlg::PlayTimeText(0, length()));
    EXPECT_EQ(p.m_sliderPos->value(), 0);

    // The end of the last lesson with auto-next: stopped at its end.
    p.m_checkAutoNext->setChecked(true);
    startList(1, QStringLiteral("2"));
    ASSERT_TRUE(boxShown(QStringLiteral("已到最后一节!")));
    EXPECT_EQ(timeText(), CVideoPlayDlg::PlayTimeText(length(), length()));
    EXPECT_EQ(p.m_sliderPos->value(), 100);

    // A missing lesson: nothing is loaded, so no time of the lesson before is shown under its name.
    startList(2, QStringLiteral("1"));
    EXPECT_EQ(p.m_staticDesc->GetWindowText(), QStringLiteral("缺失的课"));
    EXPECT_FALSE(p.m_bLoaded);
    EXPECT_EQ(timeText(), QStringLiteral("正在播放"));
    EXPECT_EQ(p.m_sliderPos->value(), 0);
}

} // namespace
