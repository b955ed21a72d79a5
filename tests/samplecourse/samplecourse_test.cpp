// The generated sample course loads completely: catalogue, picture packs, skin, settings and database
// template.
#include "app/db.h"
#include "app/extractfiles.h"
#include "app/globals.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "tests/common/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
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
    }
    size_t points = 0;
    for (const auto& zj : km.m_arrZhangjie) {
        EXPECT_FALSE(zj->m_strName.isEmpty());
        points += zj->m_arrZSD.size();
    }
    EXPECT_GE(points, 4u);

    // Lessons in two chapters; every one but the last has its file in the video folder.
    ASSERT_EQ(km.m_arrVideo.size(), 4u);
    EXPECT_EQ(km.m_arrVideo[2]->m_nZJID, 2);
    for (size_t i = 0; i < km.m_arrVideo.size(); ++i) {
        const QString name = file(QStringLiteral("dat/video/") + km.m_arrVideo[i]->m_strFileName);
        EXPECT_EQ(paths::fileExists(name), i < 3) << name.toStdString();
        if (i < 3) {
            EXPECT_LT(QFileInfo(name).size(), 100 * 1024) << name.toStdString();
        }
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
