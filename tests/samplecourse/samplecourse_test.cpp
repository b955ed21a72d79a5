// The generated sample course loads completely: catalogue, picture packs, skin, settings and database
// template.
#include "app/db.h"
#include "app/extractfiles.h"
#include "app/globals.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "samplecourse/frame_backgrounds.h"
#include "tests/common/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

namespace {

// Points the program at the generated course for one test and empties the records around it.
// Nothing is saved: the course folder is only read.
class SampleCourse : public ::testing::Test {
protected:
    void SetUp() override {
        m_prevAppPath = Globals::s_strAppPath;
        m_prevProgramDir = paths::programDir();
        Globals::s_strAppPath = testsupport::sampleCourseDir();
        paths::setProgramDir(Globals::s_strAppPath);
        clear();
    }
    void TearDown() override {
        clear();
        Globals::s_strAppPath = m_prevAppPath;
        paths::setProgramDir(m_prevProgramDir);
    }
    static void clear() {
        Globals::s_arrTM.clear();
        Globals::s_arrKM.clear();
        Globals::s_pCurKM = nullptr;
    }
    static QString file(const QString& rel) {
        return testsupport::sampleCourseDir() + QLatin1Char('/') + rel;
    }

    QString m_prevAppPath;
    QString m_prevProgramDir;
};

} // namespace

TEST_F(SampleCourse, CatalogueAndPacksLoadWithoutASingleError) {
    testsupport::ScriptedMessageBoxes boxes;
    Globals::LoadKMFromXML();
    EXPECT_TRUE(boxes.calls().empty());

    ASSERT_EQ(Globals::s_arrKM.size(), 1u);
    const CKM& km = *Globals::s_arrKM[0];
    EXPECT_EQ(Globals::s_pCurKM, &km);
    EXPECT_EQ(km.m_nID, 1);
    EXPECT_EQ(km.m_strName, QStringLiteral("Orvane 2005"));
    EXPECT_EQ(km.m_arrZhangjie.size(), 3u);

    // Every question 1001-1255 once, linked to a knowledge point, labelled within its chapter.
    ASSERT_EQ(Globals::s_arrTM.size(), 255u);
    std::set<QString> labels;
    for (size_t i = 0; i < Globals::s_arrTM.size(); ++i) {
        const CTM& tm = *Globals::s_arrTM[i];
        EXPECT_EQ(tm.m_nID, int(1001 + i));
        EXPECT_EQ(tm.m_nSeq, int(i + 1));
        EXPECT_NE(tm.m_pZSD, nullptr) << tm.m_nID;
        EXPECT_EQ(tm.m_pKM, &km) << tm.m_nID;
        EXPECT_TRUE(tm.m_strLabel.startsWith(QString::number(tm.m_nZJID) + QLatin1Char('-'))) << tm.m_nID;
        EXPECT_TRUE(labels.insert(tm.m_strLabel).second) << tm.m_strLabel.toStdString();
        EXPECT_FALSE(tm.m_strTMDesc.isEmpty());
        // A question that takes no input is there to be watched, and its task says so.
        const bool watched = !samplecourse::playInputs().byQuestion.count(tm.m_nID);
        EXPECT_EQ(tm.m_strTMDesc.contains(QStringLiteral("只供观看")), watched)
            << tm.m_strTMDesc.toStdString();
        EXPECT_EQ(tm.m_strTMDesc.contains(QStringLiteral("请按提示完成操作")), !watched)
            << tm.m_strTMDesc.toStdString();
    }
    size_t points = 0;
    for (const auto& zj : km.m_arrZhangjie) {
        EXPECT_FALSE(zj->m_strName.isEmpty());
        points += zj->m_arrZSD.size();
    }
    EXPECT_GE(points, 4u);

    // Lessons in two chapters; every one has its file in the video folder: the course a learner installs
    // lists no lesson it cannot play.
    ASSERT_EQ(km.m_arrVideo.size(), 4u);
    EXPECT_EQ(km.m_arrVideo[2]->m_nZJID, 2);
    for (size_t i = 0; i < km.m_arrVideo.size(); ++i) {
        const QString name = file(QStringLiteral("dat/video/") + km.m_arrVideo[i]->m_strFileName);
        EXPECT_TRUE(paths::fileExists(name)) << name.toStdString();
        // The list shows a lesson's title, with no note about its file.
        static const QRegularExpression title(QStringLiteral("^第[一二三四五六七八九十]+课 [^（）()]+$"));
        EXPECT_TRUE(title.match(km.m_arrVideo[i]->m_strDesc).hasMatch())
            << km.m_arrVideo[i]->m_strDesc.toStdString();
        EXPECT_LT(QFileInfo(name).size(), 100 * 1024) << name.toStdString();
    }

    // One full paper of 40 distinct questions that all exist.
    ASSERT_EQ(km.m_arrTest.size(), 1u);
    const CTest& paper = *km.m_arrTest[0];
    ASSERT_EQ(paper.m_arrTestTM.size(), 40u);
    std::set<int> ids;
    for (size_t i = 0; i < paper.m_arrTestTM.size(); ++i) {
        const CTestTM& item = *paper.m_arrTestTM[i];
        EXPECT_EQ(item.m_nIndex, int(i + 1));
        ASSERT_NE(item.m_pTM, nullptr) << item.m_nTMID;
        ids.insert(item.m_nTMID);
    }
    EXPECT_EQ(ids.size(), 40u);

    // The finish panel's background is in the store, in any case.
    QPixmap* finish = Globals::s_pCurKM->GetImage(QStringLiteral("MENU_SMENU\\BK_FINISH.JPG"));
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->size(), QSize(400, 100));
    Globals::s_pCurKM->ReleaseImages();
}

TEST_F(SampleCourse, EveryPackIsAReadableArchiveOfPictures) {
    const QStringList packs = QDir(file(QStringLiteral("dat/common"))).entryList({"*.dat"}, QDir::Files);
    ASSERT_FALSE(packs.isEmpty());
    for (const QString& pack : packs) {
        CExtractFiles reader(file(QStringLiteral("dat/common/") + pack));
        std::vector<FileInfo> list;
        ASSERT_TRUE(reader.ReadFileList(list))
            << pack.toStdString() << ": " << reader.lastError().toStdString();
        EXPECT_FALSE(list.empty()) << pack.toStdString();
        int decoded = 0;
        reader.m_pfnAddPicture = [&](std::unique_ptr<CDBImage>) { ++decoded; };
        testsupport::TempProgram scratch; // a description entry would be written to its skin folder
        EXPECT_TRUE(reader.ExtractFiles(list, QStringLiteral("notused"))) << pack.toStdString();
        EXPECT_GT(decoded, 0) << pack.toStdString();
    }
}

TEST_F(SampleCourse, SkinSettingsAndTemplateAreInPlace) {
    const char* pictures[] = {"prepare.bmp",        "bk_title.jpg",        "btn_min_in.jpg",
                              "btn_min_out.jpg",    "btn_quit_in.jpg",     "btn_quit_out.jpg",
                              "bk_videoplay.jpg",   "btn_prevsec_in.jpg",  "btn_prevsec_out.jpg",
                              "btn_nextsec_in.jpg", "btn_nextsec_out.jpg", "btn_turn_in.jpg",
                              "btn_turn_out.jpg",   "btn_play_in.jpg",     "btn_play_out.jpg",
                              "btn_pause_in.jpg",   "btn_pause_out.jpg",   "btn_stop_in.jpg",
                              "btn_stop_out.jpg",   "btn_return_in.jpg",   "btn_return_out.jpg"};
    for (const char* p : pictures)
        EXPECT_NE(Globals::LoadBitmapFile(Globals::SkinPath(QStringLiteral("img/") + QString::fromUtf8(p))),
                  nullptr)
            << p;
    // The reports' folding arrows: GIFs coded by the generator itself, blue arrows on white.
    for (const char* gif : {"close.gif", "open.gif"}) {
        const QImage arrow(Globals::SkinPath(QStringLiteral("img/") + QString::fromUtf8(gif)));
        ASSERT_EQ(arrow.size(), QSize(12, 11)) << gif;
        EXPECT_EQ(arrow.pixelColor(0, 0), QColor(Qt::white)) << gif;
        EXPECT_EQ(arrow.pixelColor(6, 5), QColor(0x1f, 0x4e, 0x8c)) << gif;
    }
    for (const char* css : {"css.css", "css_list.css", "css_stat.css"})
        EXPECT_TRUE(paths::fileExists(Globals::SkinPath(QStringLiteral("css/") + QString::fromUtf8(css))))
            << css;
    QFile login(Globals::SkinPath(QStringLiteral("TestLogin.htm")));
    ASSERT_TRUE(login.open(QIODevice::ReadOnly));
    const QByteArray page = login.readAll();
    for (const char* id : {"id=\"seat\"", "id=\"sfzid\"", "id=\"Login\"", "id=\"LoginCancel\""})
        EXPECT_TRUE(page.contains(id)) << id;

    const QString cfg = file(QStringLiteral("cfg.ini"));
    EXPECT_EQ(profile::getInt(QStringLiteral("ExerPlay"), QStringLiteral("SlideInterval"), -1, cfg), 5);
    EXPECT_EQ(profile::getInt(QStringLiteral("Home"), QStringLiteral("CustomerID"), -1, cfg), 0);

    // The template is an SQLite database with every status table; read from a copy.
    QTemporaryDir tmp;
    const QString copy = tmp.path() + QStringLiteral("/0001.dat");
    ASSERT_TRUE(QFile::copy(file(QStringLiteral("dat/tmdb/0001.dat")), copy));
    Db db;
    ASSERT_TRUE(db.open(copy));
    QStringList tables;
    Db::Query q(&db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    while (q.next())
        tables << q.getText("name");
    for (const char* t :
         {"tb_st_tm", "tb_st_video", "tb_st_test", "tb_st_tmmethod", "tb_op_tm", "tb_op_login"})
        EXPECT_TRUE(tables.contains(QString::fromUtf8(t))) << t;
}

namespace {

// Pixels of `area` that stand out from its first pixel's shade: writing on a plain ground.
int inkPixels(const QImage& image, const QRect& area) {
    const int ground = qGray(image.pixel(area.topLeft()));
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += std::abs(qGray(image.pixel(x, y)) - ground) > 80;
    return n;
}

} // namespace

// What the learner reads around the questions: the finish panel says only that the question is done, the
// video player's column names its boxes, and each help page explains its screen.
TEST_F(SampleCourse, FinishPanelPlayerCaptionsAndHelpPagesSpeakToTheLearner) {
    QImage finish;
    {
        CExtractFiles reader(file(QStringLiteral("dat/common/menu_smenu.dat")));
        std::vector<FileInfo> list;
        ASSERT_TRUE(reader.ReadFileList(list));
        reader.m_pfnAddPicture = [&](std::unique_ptr<CDBImage> picture) {
            if (picture->m_strName.endsWith(QStringLiteral("bk_finish.jpg"), Qt::CaseInsensitive))
                finish = QImage::fromData(picture->m_hData);
        };
        testsupport::TempProgram scratch;
        ASSERT_TRUE(reader.ExtractFiles(list, QStringLiteral("notused")));
    }
    ASSERT_EQ(finish.size(), QSize(400, 100));
    // One line of writing in the middle, none above it (a picture name stood there).
    EXPECT_EQ(inkPixels(finish, QRect(10, 3, 380, 24)), 0);
    EXPECT_GT(inkPixels(finish, QRect(10, 35, 380, 30)), 50);

    const QImage player(Globals::SkinPath(QStringLiteral("img/bk_videoplay.jpg")));
    ASSERT_EQ(player.size(), QSize(1017, 620));
    struct Caption {
        const char* what;
        QRect at; // beside the place the player puts the box, check box or slider
    };
    const Caption captions[] = {
        {"before the lesson number", QRect(830, 14, 27, 19)},
        {"between the two numbers", QRect(884, 14, 38, 19)},
        {"before the go-to box", QRect(912, 311, 35, 19)},
        {"beside the auto-next check box", QRect(857, 358, 100, 17)},
        {"over the position slider", QRect(826, 378, 60, 15)},
        {"before the volume slider", QRect(826, 557, 40, 20)},
    };
    for (const Caption& c : captions)
        EXPECT_GT(inkPixels(player, c.at), 10) << c.what;
    EXPECT_EQ(inkPixels(player, QRect(20, 20, 760, 560)), 0) << "the video area is plain";

    struct Page {
        const char* file;
        const char* names; // what the page's screen shows, which the help must name
    };
    // The lists' start button reads 开始; the exam list also has 快速考试 and the random paper button.
    const Page pages[] = {
        {"help_exer.htm", "“开始”"},   {"help_exam.htm", "“开始”"},   {"help_exam.htm", "快速考试"},
        {"help_exam.htm", "随机组卷"}, {"help_review.htm", "“开始”"}, {"help_video.htm", "“开始”"},
        {"help_1.htm", "我要练习"},    {"help_4.htm", "提示"},        {"help_5.htm", "“开始”"}};
    for (const Page& pg : pages) {
        QFile f(Globals::SkinPath(QString::fromUtf8(pg.file)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << pg.file;
        const QString html = codepage::fromGbk(f.readAll());
        EXPECT_TRUE(html.contains(QString::fromUtf8(pg.names))) << pg.file;
    }
    // No help names a button by a caption the screen does not show.
    for (const char* name :
         {"help_exer.htm", "help_exam.htm", "help_review.htm", "help_video.htm", "help_5.htm"}) {
        QFile f(Globals::SkinPath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        const QString html = codepage::fromGbk(f.readAll());
        for (const char* caption : {"“开始练习”", "“开始考试”", "“开始听课”"})
            EXPECT_FALSE(html.contains(QString::fromUtf8(caption))) << name << " names " << caption;
    }
    for (int n = 1; n <= 6; ++n) {
        QFile f(Globals::SkinPath(QStringLiteral("help_%1.htm").arg(n)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << n;
        QString body = codepage::fromGbk(f.readAll()).section(QStringLiteral("<body>"), 1);
        body.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        EXPECT_FALSE(body.contains(QStringLiteral("帮助 %1").arg(n))) << "help_" << n << " is a placeholder";
        EXPECT_GT(body.trimmed().size(), 40) << "help_" << n;
    }
}

// Every page of the skin folder a learner opens says something beyond its title: the home strip's centre
// (its background picture), the analysis, login, progress, tips, plan, statistics, help and exam pages.
TEST_F(SampleCourse, EveryCoursePageHasContent) {
    const QStringList files =
        QDir(Globals::SkinPath(QString())).entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name);
    ASSERT_GE(files.size(), 20);
    for (const QString& name : files) {
        // Generated pages are the program's; the exam host's page lies under the question, which covers it.
        if (name.startsWith(QLatin1Char('.')) || name == QLatin1String("testplay.htm"))
            continue;
        SCOPED_TRACE(name.toStdString());
        QFile f(Globals::SkinPath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString html = codepage::fromGbk(f.readAll());
        const QString title =
            QRegularExpression(QStringLiteral("<title>([^<]*)</title>")).match(html).captured(1).trimmed();
        QString body = html.section(QStringLiteral("<body>"), 1);
        body.remove(QRegularExpression(QStringLiteral("<script.*</script>"),
                                       QRegularExpression::DotMatchesEverythingOption));
        body.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        body = body.simplified();
        // Not the title again, nor the title and a button.
        body.remove(title);
        for (const char* caption : {"关闭", "确定", "取消"})
            body.remove(QString::fromUtf8(caption));
        EXPECT_GT(body.trimmed().size(), 20) << body.toStdString();
    }

    // The home strip's background says where the buttons lead, in the part under the buttons that every
    // window shows before a page is opened.
    const QImage home(Globals::SkinPath(QStringLiteral("img/bg.jpg")));
    ASSERT_EQ(home.size(), QSize(1017, 688));
    int light = 0;
    for (int y = 90; y < 480; ++y)
        for (int x = 180; x < 840; ++x)
            light += home.pixelColor(x, y).lightness() > 200;
    EXPECT_GT(light, 5000) << "the centre of the home strip is empty";
}
