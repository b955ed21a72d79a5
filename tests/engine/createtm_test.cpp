// The question factory: classes by id, archives and course descriptions turned into frames, failures.
#include "tests/engine/questionfixture.h"

#include <QApplication>
#include <QFile>
#include <QTextBrowser>
#include <algorithm>
#include <ranges>
#include <gtest/gtest.h>

using namespace enginetest;

namespace {

class CTestPlain : public CFrameMgr {};
REGISTER_TM(1254, CTestPlain);

} // namespace

// Loads question 1254 and checks the whole result of the factory: the manager object, its frame
// records from the course description, the frame widgets, the outlines and background pictures
// that are only drawn once a frame is shown.
TEST_F(QuestionTest, CreateTMBuildsFramesOutlinesAndFinishPanel) {
    // focus_1 holds two outline groups with stray text between them. The rectangle's corners are
    // (100,200) and (300,220), which gives a QRect 200 wide and 20 high. The six numbers of the
    // second group make a three-point polyline. TISHI_1 puts frame 1's hint box at x 500, y 50,
    // 250 wide and 60 high.
    const QString extra =
        QStringLiteral("focus_1=<(255,0,0),4,100,200,300,220>x<(0,0,255),6,10,10,50,10,50,40>\n"
                       "TISHI_1=500,50,250,60\n");
    // The checks below expect three frames of 800 x 600, with two hint lines on frame 1.
    writeQuestion(1254, {2, 0, 0}, extra, QSize(800, 600));
    // A record of another id comes first in the catalogue, so the lookup has to match on the id
    // rather than take the first entry.
    addRecord(1100);
    CTM* first = addRecord(1254);
    // A second record with the same id, which the question must not bind to.
    addRecord(1254);
    CFrameMgr* tm = load(1254);
    ASSERT_NE(tm, nullptr);
    // Loading also makes the question the current one in the globals.
    EXPECT_EQ(Globals::s_pCurTM, tm);
    // The factory built the class registered for 1254, not a bare CFrameMgr.
    EXPECT_NE(dynamic_cast<CTestPlain*>(tm), nullptr);
    EXPECT_EQ(tm->m_pTM, first); // the first record of the catalogue with the id
    // The name is the id in decimal; the background paths below start with it as a folder.
    EXPECT_EQ(tm->m_strName, QStringLiteral("1254"));
    // No frame is current until FirstFrame is called.
    EXPECT_EQ(tm->m_nCurFrame, 0);
    ASSERT_EQ(tm->m_nFrameCount, 3);
    ASSERT_EQ(tm->m_arrFrame.size(), 3u);
    // Loading creates the shared question font; the teardown test expects it to be null again
    // after unloading.
    EXPECT_NE(Globals::s_pTMFont, nullptr);

    // m_arrFrame is zero-based, while m_nIndex counts frames from 1.
    const CFrameInfo* info = tm->m_arrFrame[0];
    EXPECT_EQ(info->m_nIndex, 1);
    // Built as the name, a backslash, then the backG_1 value.
    EXPECT_EQ(info->m_strBackground, QStringLiteral("1254\\bk_01.jpg"));
    EXPECT_EQ(info->m_helpInfo.m_nX, 500);
    EXPECT_EQ(info->m_helpInfo.m_nWidth, 250);
    ASSERT_EQ(info->m_helpInfo.m_arrLines.size(), 2u);
    EXPECT_EQ(info->m_helpInfo.m_arrLines[1]->m_strText, QStringLiteral("第1步方法2"));
    // Index 1 is the second hint line, whose colour comes from the "(r,g,b)," prefix of its value.
    EXPECT_EQ(info->m_helpInfo.m_arrLines[1]->m_crColor, RGB(255, 0, 0));

    for (int n = 1; n <= 3; ++n) {
        CFrame* frame = frameOf(tm, n);
        ASSERT_NE(frame, nullptr) << n;
        EXPECT_EQ(frame->parentWidget(), &host) << n;
        // Each frame sits 2 pixels down in the host and takes its size from its background
        // picture.
        EXPECT_EQ(frame->geometry(), QRect(0, 2, 800, 600)) << n;
        // Frames are created hidden; only showing one makes it visible.
        EXPECT_FALSE(frame->isVisible()) << n;
        EXPECT_EQ(frame->m_pInfo, tm->m_arrFrame[size_t(n - 1)]) << n;
        // Only the last frame gets a finish panel.
        EXPECT_EQ(frame->m_pFinishDlg != nullptr, n == 3) << n;
        EXPECT_EQ(frame->font().pixelSize(), 12) << n;
    }
    // Both groups of focus_1 become figures of frame 1.
    ASSERT_EQ(frameOf(tm, 1)->m_figures.size(), 2u);
    EXPECT_EQ(frameOf(tm, 1)->m_figures[0]->m_rect, QRect(100, 200, 200, 20));
    EXPECT_EQ(frameOf(tm, 1)->m_figures[1]->m_pPoints.size(), 3);
    // Image names match without regard to case: both spellings give the same image.
    EXPECT_EQ(tm->GetImage(QStringLiteral("1254\\BK_02.JPG")),
              tm->GetImage(QStringLiteral("1254\\bk_02.jpg")));
    // An unknown name gives nullptr.
    EXPECT_EQ(tm->GetImage(QStringLiteral("1254\\missing.jpg")), nullptr);

    // Backgrounds come to the frames when they are first shown.
    EXPECT_TRUE(frameOf(tm, 2)->m_hBitmap.isNull());
    // Showing frame 1 draws its background. The centre pixel must match the colour expected for
    // the first picture, within JPEG loss.
    tm->FirstFrame();
    EXPECT_TRUE(near(pixel(frameOf(tm, 1), QPoint(400, 300)), QColor::fromHsv(40, 200, 200)));
    // Frame 2 has not been shown, so it still has no bitmap.
    EXPECT_TRUE(frameOf(tm, 2)->m_hBitmap.isNull());
    // No message box was raised at any point.
    EXPECT_TRUE(boxes.calls().empty());
}

// Each case writes archive 1001 with its own description and picture count, then checks how many
// frames the loader keeps.
TEST_F(QuestionTest, CourseDescriptionFrameRules) {
    struct Case {
        const char* what;
        QString ini;
        int pictures;
        int frames;
    };
    // Builds backG_1 to backG_31 with file names padded to two digits; for example n = 7 gives
    // "backG_7=bk_07.jpg".
    QString thirtyOne = QStringLiteral("[Course]\n");
    for (int n = 1; n <= 31; ++n)
        thirtyOne += QStringLiteral("backG_%1=bk_%2.jpg\n").arg(n).arg(n, 2, 10, QLatin1Char('0'));
    // The cases expect the following. Frames stop at the first missing backG number, so backG_5 is
    // ignored after the gap. Only 30 of 31 described frames are kept. A first background that is
    // missing from the archive leaves no frames even though backG_2 exists. Section, key and file
    // names match in any case. Without a [Course] section there are no frames.
    const Case cases[] = {
        {"gap after frame 3",
         QStringLiteral(
             "[Course]\nbackG_1=bk_01.jpg\nbackG_2=bk_02.jpg\nbackG_3=bk_03.jpg\nbackG_5=bk_05.jpg\n"),
         5, 3},
        {"31 frames described", thirtyOne, 31, 30},
        {"first background not in the archive",
         QStringLiteral("[Course]\nbackG_1=nothere.jpg\nbackG_2=bk_02.jpg\n"), 3, 0},
        {"names in another case", QStringLiteral("[COURSE]\nBACKG_1=BK_01.JPG\nbackg_2=Bk_02.jpg\n"), 2, 2},
        {"no course section", QStringLiteral("[Other]\nbackG_1=bk_01.jpg\n"), 1, 0},
    };
    for (const Case& c : cases) {
        // Pictures are counted apart from frames, so the archive can hold more or fewer pictures
        // than the description names.
        writeArchive(prog, 1001, c.ini, backgrounds(c.pictures, QSize(16, 12)));
        CFrameMgr* tm = load(1001);
        ASSERT_NE(tm, nullptr) << c.what;
        EXPECT_EQ(tm->m_nFrameCount, c.frames) << c.what;
        EXPECT_EQ(int(tm->m_arrFrame.size()), c.frames) << c.what;
        // The last frame kept gets the finish panel, also when the frames were cut short by a gap
        // or the limit.
        if (c.frames > 0) {
            EXPECT_NE(frameOf(tm, c.frames)->m_pFinishDlg, nullptr) << c.what;
        }
        tm->FirstFrame(); // no frames: nothing shows, nothing breaks
        // Each case unloads so the next load starts with no current question.
        unload();
    }
    // A short or missing description is not an error: no case raises a message box.
    EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(QuestionTest, BrokenArchivesGiveAMessageAndNoFrames) {
    // Another question's description lies in the skin folder from an earlier load.
    writeQuestion(1001, {0, 0});
    // This successful load leaves a course description in the skin folder. If a failed load read
    // that stale file it would find frames, and the zero frame counts below would fail.
    load(1001);
    unload();
    ASSERT_TRUE(QFile::exists(prog.file("pf_blue/.course.dat")));

    struct Case {
        const char* what;
        std::function<void()> prepare;
        // The exact text of the single message box the load must raise.
        QString message;
        // -1 means the frame count is not checked for that case.
        int frames;
    };
    const Case cases[] = {
        {"missing archive", [&] { QFile::remove(prog.file("dat/tmdb/1001.dat")); },
         prog.file("dat/tmdb/1001.dat") + QStringLiteral(" 不存在，请与技术支持联系！"), 0},
        {"not an archive", [&] { prog.writeBytes("dat/tmdb/1001.dat", QByteArray(300, 'x')); },
         QStringLiteral("读取文件列表失败，请与技术支持联系！"), 0},
        {"truncated archive",
         [&] {
             // A fresh, valid archive is written first, then its first 40 bytes are dropped so the
             // file list can no longer be read.
             writeQuestion(1001, {0, 0});
             prog.writeBytes("dat/tmdb/1001.dat", prog.readBytes("dat/tmdb/1001.dat").mid(40));
         },
         QStringLiteral("读取文件列表失败，请与技术支持联系！"), 0},
        {"picture that does not decode",
         [&] {
             // The first picture decodes and the second does not; the load stops with a message,
             // and how many frames remain is not checked.
             writeArchive(
                 prog, 1001, courseIni({0, 0}),
                 {{"bk_01.jpg", jpeg(QSize(8, 8), Qt::red)}, {"bk_02.jpg", QByteArray("not a jpeg")}});
         },
         QStringLiteral("Extra files error ."), -1},
    };
    for (const Case& c : cases) {
        c.prepare();
        // Cleared after prepare, so only the messages raised by the load itself are counted.
        boxes.clear();
        CFrameMgr* tm = load(1001);
        ASSERT_NE(tm, nullptr) << c.what;
        ASSERT_EQ(boxes.calls().size(), 1u) << c.what;
        EXPECT_EQ(boxes.calls()[0].text, c.message) << c.what;
        if (c.frames >= 0) {
            EXPECT_EQ(tm->m_nFrameCount, c.frames) << c.what;
        }
        // Showing the first frame of a failed question must do no harm.
        tm->FirstFrame();
        unload();
    }
}

TEST_F(QuestionTest, AHintLineCountBeyondTheLinesGivenReadsOnlyThoseLines) {
    const QString ini = QStringLiteral("[Course]\nbackG_1=bk_01.jpg\nTISHI_1_LC=300000\n"
                                       "TISHI_1_LINE_1=(1,2,3),first\nTISHI_1_LINE_3=(4,5,6),third\n");
    writeArchive(prog, 1254, ini, backgrounds(1));
    CFrameMgr* tm = load(1254);
    ASSERT_NE(tm, nullptr);
    ASSERT_EQ(tm->m_nFrameCount, 1);
    const std::vector<CHelpLine*>& lines = tm->m_arrFrame[0]->m_helpInfo.m_arrLines;
    ASSERT_EQ(lines.size(), 3u); // the line missing below the highest one reads as empty
    EXPECT_EQ(lines[0]->m_strText, QStringLiteral("first"));
    EXPECT_EQ(lines[1]->m_strText, QString());
    EXPECT_EQ(lines[2]->m_strText, QStringLiteral("third"));
    EXPECT_EQ(lines[2]->m_crColor, RGB(4, 5, 6));
    EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(QuestionTest, AQuestionWhoseArchiveFailedRecordsNothing) {
    // Extraction stops at the third picture: the frames end at the second, which must not pass for the
    // question's last frame.
    for (const bool exam : {false, true}) {
        // The same failure is checked in exercise mode and in exam mode.
        SCOPED_TRACE(exam ? "exam" : "exercise");
        // The list is read from the end of the file: entries written last are processed first.
        ArchiveWriter w;
        // Added first, so processed last. bk_03 fails before it, so this valid picture is never
        // reached.
        w.addFile(QStringLiteral("bk_04.jpg"), jpeg(QSize(80, 60), Qt::blue));
        w.addFile(QStringLiteral("bk_03.jpg"), QByteArray("not a picture"));
        // Reversed, so bk_01 is processed before bk_02 and both load ahead of the failing bk_03.
        for (const auto& [name, bytes] : backgrounds(2) | std::views::reverse)
            w.addFile(name, bytes);
        // Added last, so read first. The description names four frames, of which only two survive
        // the failed extraction.
        w.addFile(QStringLiteral("course.ini"), textfile::toDisk(courseIni({1, 1, 1, 0})));
        prog.mkdir(QStringLiteral("dat/tmdb"));
        w.write(prog.file(QStringLiteral("dat/tmdb/1001.dat")));
        // The catalogue is emptied so that only the record below can be found for 1001.
        Globals::s_arrTM.clear();
        CTM* rec = addRecord(1001, TMSTATUS_FINISHED);
        // The record starts finished with 3 done, so any change made by the steps below would
        // show.
        rec->m_nDone = 3;
        boxes.clear();

        CFrameMgr* tm = load(1001, exam);
        ASSERT_NE(tm, nullptr);
        ASSERT_EQ(boxes.calls().size(), 1u);
        EXPECT_EQ(boxes.calls()[0].text, QStringLiteral("Extra files error ."));
        ASSERT_EQ(tm->m_nFrameCount, 2);

        // Reaching frame 2, the last frame that was kept, is not treated as completion: the record
        // and the method file are left untouched, even after a saved method.
        tm->FirstFrame();
        tm->SaveMethod(1, 1);
        AdvanceCurTM();
        EXPECT_EQ(tm->m_nCurFrame, 2);
        EXPECT_EQ(rec->m_nStatus, TMSTATUS_FINISHED);
        EXPECT_FALSE(rec->m_bDirty);
        EXPECT_EQ(rec->m_nDone, 3);
        EXPECT_EQ(rec->m_nResult, 0);
        EXPECT_FALSE(QFile::exists(prog.file("pf_blue/tm1001method.dat")));
        unload();
        // Clears messages from the exercise run before the exam run.
        host.messages.clear();
    }
}

TEST_F(QuestionTest, IdsWithoutAClassGiveNoQuestion) {
    // 1200 and 1256 have no class at this point, 1000 is not registered, and 0 and -1 are not
    // valid ids.
    for (int id : {1200, 1000, 1256, 0, -1}) {
        boxes.clear();
        // CreateTM gives nullptr, leaves no current question and shows one message naming the id.
        EXPECT_EQ(CreateTM(&host, 0, 2, id), nullptr) << id;
        EXPECT_EQ(Globals::s_pCurTM, nullptr) << id;
        ASSERT_EQ(boxes.calls().size(), 1u) << id;
        EXPECT_TRUE(boxes.calls()[0].text.contains(QString::number(id))) << id;
    }

    // A later registration replaces a class and says which; ids outside the range are refused.
    TMClassFn plain = FindTMClass(1254);
    ASSERT_NE(plain, nullptr);
    // The unary plus turns the captureless lambda into a plain function pointer of type TMClassFn.
    TMClassFn other = +[]() -> CFrameMgr* { return new CFrameMgr; };
    // Registering on a free id returns nullptr, since nothing was replaced.
    EXPECT_EQ(RegisterTMClass(1200, other), nullptr);
    EXPECT_EQ(FindTMClass(1200), other);
    // Registering again hands back the class it replaced; passing nullptr takes the test's class
    // off 1200.
    EXPECT_EQ(RegisterTMClass(1200, nullptr), other);
    // 1256 is refused: nothing is returned and the lookup stays empty.
    EXPECT_EQ(RegisterTMClass(1256, other), nullptr);
    EXPECT_EQ(FindTMClass(1256), nullptr);
    // The class registered for 1254 is unaffected by the calls above.
    EXPECT_EQ(FindTMClass(1254), plain);
}

TEST_F(QuestionTest, AQuestionPlaysThroughWithRealClicks) {
    // A question of three 800 x 600 frames: two methods and a hint box on the first, one method and two
    // outlines on the second, the finished picture last; with the sample course's finish picture and hint
    // check mark, in a program folder.
    writeArchive(prog, 1001,
                 QStringLiteral("[Course]\n"
                                "backG_1=bk_01.jpg\n"
                                "TISHI_1=500,50,250,60\n"
                                "TISHI_1_LC=2\n"
                                "TISHI_1_LINE_1=(255,0,0),单击左半边（方法 1）\n"
                                "TISHI_1_LINE_2=(0,0,255),或者按 \"Enter\" 键, 然后(再)单击右半边\n"
                                "backG_2=bk_02.jpg\n"
                                "focus_2=<(255,0,0),4,300,250,500,350><(0,0,255),6,100,100,200,100,200,200>\n"
                                "TISHI_2_LC=1\n"
                                "TISHI_2_LINE_1=(255,0,0),单击红色方框\n"
                                "backG_3=bk_03.jpg\n"
                                "TISHI_3_LC=0\n"),
                 backgrounds(3, QSize(800, 600)));
    // The sample course's menu image pack and check-mark picture are copied into the program
    // folder; LoadImagePacks runs after the copy so it finds them.
    const QString sample = testsupport::sampleCourseDir();
    for (const char* rel : {"dat/common/menu_smenu.dat", "pf_blue/img/img_r.png"}) {
        QFile f(sample + QLatin1Char('/') + QString::fromUtf8(rel));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << rel;
        prog.writeBytes(QString::fromUtf8(rel), f.readAll());
    }
    m_km->LoadImagePacks();
    CTM* rec = addRecord(1001);
    // The widget count before loading; after teardown and deferred deletion it must be the same.
    const auto widgetsBefore = QApplication::allWidgets().size();

    // The test class of id 1001 takes a click on the left edge as method 1 and on the right half as method 2.
    CFrameMgr* tm = load(1001, false, true);
    ASSERT_EQ(tm->m_nFrameCount, 3);
    tm->FirstFrame();
    CFrame* first = frameOf(tm, 1);
    ASSERT_NE(first->m_pHelpDlg, nullptr);
    EXPECT_TRUE(first->m_pHelpDlg->isVisible());
    // The hint window sits at TISHI_1's (500,50), mapped from the frame to the host, and is 250 x
    // 60.
    EXPECT_EQ(first->m_pHelpDlg->geometry(), QRect(first->mapTo(&host, QPoint(500, 50)), QSize(250, 60)));
    // The straight quotes and comma inside the line value survive into the hint text.
    EXPECT_TRUE(first->m_pHelpDlg->m_pBrowser->toPlainText().contains(QStringLiteral("或者按 \"Enter\" 键")));

    // x 700 is beyond the left edge the test class checks, so this is method 2; it moves on to
    // frame 2.
    click(first, Qt::LeftButton, QPoint(700, 300));
    ASSERT_EQ(tm->m_nCurFrame, 2);
    CFrame* second = frameOf(tm, 2);
    EXPECT_TRUE(second->m_pHelpDlg->isVisible());
    ASSERT_EQ(second->m_figures.size(), 2u);
    EXPECT_TRUE(second->m_bBlinkOn);
    // (300,300) lies on the left side of the red rectangle, which runs from (300,250) to
    // (500,350). It is red while the blink is on, and not red after one BlinkTick.
    EXPECT_TRUE(near(pixel(second, QPoint(300, 300)), QColor(255, 0, 0), 60)); // the target outline
    second->BlinkTick();
    EXPECT_FALSE(near(pixel(second, QPoint(300, 300)), QColor(255, 0, 0), 60));

    // x 20 is on the left edge, so this is method 1 on frame 2; it reaches frame 3, the last.
    click(second, Qt::LeftButton, QPoint(20, 300));
    EXPECT_EQ(tm->m_nCurFrame, 3);
    // Leaving a frame hides its hint window.
    EXPECT_FALSE(second->m_pHelpDlg->isVisible());
    EXPECT_EQ(rec->m_nStatus, TMSTATUS_FINISHED); // method 1 of frame 1 was not used
    EXPECT_EQ(rec->m_nDone, 1);
    EXPECT_EQ(finishes(), 1);
    // One line per saved step, ending in CRLF, in the order the steps were taken.
    EXPECT_EQ(
        prog.readBytes("pf_blue/tm1001method.dat"),
        QByteArray(
            "<kmid:1><tmid:1001><fmindex:1><method:2>\r\n<kmid:1><tmid:1001><fmindex:2><method:1>\r\n"));

    unload();
    // Frames are deleted later, so posted deletions are run before counting widgets.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(QApplication::allWidgets().size(), widgetsBefore);
    // The picture list filled by LoadImagePacks is empty again after unloading.
    EXPECT_TRUE(m_km->m_arrPicture.empty());
    EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(QuestionTest, PicturesStayRawUntilTheirFrameIsShown) {
    // The largest number of frames allowed, none with hint lines, each with a 64 x 48 picture.
    writeQuestion(1254, std::vector<int>(kMaxFrames, 0), QString(), QSize(64, 48));
    CFrameMgr* tm = load(1254);
    ASSERT_EQ(tm->m_nFrameCount, kMaxFrames);
    // Counts the archive images that already hold a decoded bitmap.
    const auto decoded = [tm] {
        return std::count_if(
            tm->m_arrImage.begin(), tm->m_arrImage.end(),
            [](const std::unique_ptr<CDBImage>& image) { return image->m_hBitmap != nullptr; });
    };
    EXPECT_EQ(decoded(), 0);
    // Frames take their size from the picture headers without decoding them.
    EXPECT_EQ(frameOf(tm, kMaxFrames)->size(), QSize(64, 48));

    tm->FirstFrame();
    tm->NextFrame();
    // Showing frames 1 and 2 decodes exactly their two pictures. Frame 2's centre has the colour
    // expected for the second picture.
    EXPECT_EQ(decoded(), 2);
    EXPECT_TRUE(near(pixel(frameOf(tm, 2), QPoint(32, 24)), QColor::fromHsv(80, 200, 200)));
    tm->GotoFrame(1);
    tm->GotoFrame(2);
    EXPECT_EQ(decoded(), 2); // shown again: the same pictures, nothing decoded twice
    // Frame 3 was never shown, so it has no bitmap.
    EXPECT_TRUE(frameOf(tm, 3)->m_hBitmap.isNull());
}

TEST_F(QuestionTest, ArchivePicturesAreCheckedAtLoadAndDecodedWhenShown) {
    // A whole JPEG, plus a PNG of the same picture written to memory through a QBuffer.
    const QByteArray whole = jpeg(QSize(40, 30), Qt::blue);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        solid(QSize(40, 30), Qt::blue).save(&buffer, "PNG");
    }
    struct Case {
        const char* what;
        QByteArray second; // the background of frame 2
        bool loads;        // the archive loads without a message
    };
    // The cases show that loading checks each picture's full data, not just its name or header. A
    // PNG named .jpg passes, while a JPEG cut in its scan data fails at load time.
    const Case cases[] = {
        {"whole JPEG", whole, true},
        {"PNG under a .jpg name", png, true},
        {"JPEG cut short in its scan", whole.left(whole.size() - 10), false},
        {"JPEG header only", whole.left(2), false},
        {"no picture at all", QByteArray("not a jpeg"), false},
        {"empty entry", QByteArray(), false},
    };
    for (const Case& c : cases) {
        // Frames 1 and 3 always get a whole JPEG; only frame 2's picture varies.
        writeArchive(prog, 1254, courseIni({0, 0, 0}),
                     {{"bk_01.jpg", whole}, {"bk_02.jpg", c.second}, {"bk_03.jpg", whole}});
        boxes.clear();
        CFrameMgr* tm = load(1254);
        ASSERT_NE(tm, nullptr) << c.what;
        if (c.loads) {
            EXPECT_TRUE(boxes.calls().empty()) << c.what;
            ASSERT_EQ(tm->m_nFrameCount, 3) << c.what;
            tm->FirstFrame();
            tm->NextFrame();
            // The centre of the 40 x 30 picture must be blue once frame 2 is shown.
            EXPECT_TRUE(near(pixel(frameOf(tm, 2), QPoint(20, 15)), Qt::blue)) << c.what;
        } else {
            ASSERT_EQ(boxes.calls().size(), 1u) << c.what;
            EXPECT_EQ(boxes.calls()[0].text, QStringLiteral("Extra files error .")) << c.what;
        }
        unload();
    }
}
