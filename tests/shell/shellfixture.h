// The main window's test fixture: a program folder with a catalogue and a small skin, fixed screen and
// language, scripted message boxes, and the run log.
#pragma once

#include "app/db.h"
#include "app/globals.h"
#include "app/korvelapp.h"
#include "platform/input.h"
#include "platform/textfile.h"
#include "shell/korveldlg.h"
#include "shell/systeminfo.h"
#include "tests/common/testsupport.h"
#include "tests/shell/pagetest.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <gtest/gtest.h>
#include <memory>

namespace shelltest {

// A page of the skin folder in the course's own form (GBK, no charset).
inline QString skinPage(const QString& body) {
    return QStringLiteral("<html><head><title></title></head><body>") + body +
           QStringLiteral("</body></html>\n");
}

// Copies a folder tree (hidden files too) into another, over what is there.
inline void copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = to + src.mid(from.size());
        QDir().mkpath(QFileInfo(dst).path());
        QFile::remove(dst); // the copied file, not one a fixture wrote before
        QFile::copy(src, dst);
    }
}

// Puts the generated sample course's skin, data and cfg.ini into the test's program folder, in place of
// the fixture's small ones. False when the course has not been generated.
inline bool useSampleCourse(const testsupport::TempProgram& prog) {
    const QString course = testsupport::sampleCourseDir();
    if (!QFile::exists(course + QStringLiteral("/dat/tmdb/0000.dat")))
        return false;
    QDir(prog.file(QStringLiteral("pf_blue"))).removeRecursively();
    copyTree(course + QStringLiteral("/pf_blue"), prog.file(QStringLiteral("pf_blue")));
    // Copying adds to a folder; the fixture's own catalogue must not stay in place of the course's.
    QDir(prog.file(QStringLiteral("dat"))).removeRecursively();
    copyTree(course + QStringLiteral("/dat"), prog.file(QStringLiteral("dat")));
    QFile::remove(prog.file(QStringLiteral("cfg.ini")));
    QFile::copy(course + QStringLiteral("/cfg.ini"), prog.file(QStringLiteral("cfg.ini")));
    return true;
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearCatalogue();
        theApp().m_strSessionID = QStringLiteral("vlmtest");
        systeminfo::setScreenSize(QSize(1280, 1024));
        systeminfo::setSystemLocale(QLocale(QLocale::Chinese, QLocale::China));
        writeCatalogue({QStringLiteral("<type:km><id:1><name:Orvane 2005><version:1>"),
                        QStringLiteral("<type:zj><kmid:1><zjid:1><name:启动与退出>"),
                        QStringLiteral("<type:zj><kmid:1><zjid:2><name:数据输入>")});
        writeSkin();
    }
    void TearDown() override {
        dlg.reset();
        Globals::CloseConnection();
        input::setKeyRelay({});
        Globals::s_pfnGetKeyHook = nullptr;
        systeminfo::setScreenSize(std::nullopt);
        systeminfo::setSystemLocale(std::nullopt);
        systeminfo::setChineseFontInstalled(std::nullopt);
        clearCatalogue();
        Globals::s_bNoVideo = false;
    }

    static void clearCatalogue() {
        Globals::s_arrTM.clear();
        Globals::s_arrKM.clear();
        Globals::s_pCurKM = nullptr;
    }

    void writeCatalogue(const QStringList& lines) const {
        prog.writeText(QStringLiteral("dat/tmdb/0000.dat"),
                       lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    }

    // Opens the learning-record database, made from the course's template; it is closed after the test.
    void openRecords() const {
        ASSERT_TRUE(Db::createTemplate(prog.file(QStringLiteral("dat/tmdb/0001.dat"))));
        Globals::OpenConnection();
        ASSERT_NE(Globals::s_pConnection, nullptr);
    }

    // The colour of the home strip's background picture.
    static inline const QColor kStripGround{20, 80, 180};

    // The pictures and static pages the home strip, the panes and the section handlers use.
    void writeSkin() const {
        for (const char* stem :
             {"btn_video", "btn_exer", "btn_test", "btn_review", "btn_ana", "btn_update", "btn_help"})
            for (const char* state : {"_in", "_out"}) {
                const QString name =
                    QStringLiteral("pf_blue/img/%1%2").arg(QLatin1String(stem), QLatin1String(state));
                prog.writeBytes(name + QStringLiteral(".png"),
                                pagetest::picture({100, 26}, Qt::green, "PNG"));
                prog.writeBytes(name + QStringLiteral(".jpg"), pagetest::picture({100, 26}, Qt::red, "JPG"));
            }
        prog.writeBytes(QStringLiteral("pf_blue/img/bg.jpg"),
                        pagetest::picture({1017, 688}, kStripGround, "JPG"));
        prog.writeText(QStringLiteral("pf_blue/css/css.css"), QStringLiteral("body { margin: 0; }\n"));
        const struct {
            const char* file;
            const char* body;
        } pages[] = {
            {"help_1.htm", "<p id=\"t\">帮助一</p>"},
            {"help_3.htm", "<p id=\"t\">考试大纲</p><a href=\"#\" id=\"1\" class=\"btnKSJS\">考试介绍</a> "
                           "<a href=\"#\" id=\"2\" class=\"btnKSDG\">大纲二</a> <a href=\"#\" "
                           "class=\"btnKSJS\">无编号</a>"},
            {"ksjs_1.htm", "<p id=\"t\">考试介绍一</p>"},
            {"ksdg_2.htm", "<p id=\"t\">大纲二</p>"},
            {"help_ana.htm", "<p id=\"t\">学习分析</p>"},
            {"plan.htm", "<p id=\"t\">学习计划</p>"},
            {"stat.htm", "<p id=\"t\">学习统计</p>"},
            {"TestPlay.htm", "<p id=\"t\">模拟考试</p>"},
            {"keys.htm", "<input id=\"word\" value=\"\">"},
        };
        for (const auto& p : pages)
            prog.writeText(QStringLiteral("pf_blue/") + QLatin1String(p.file),
                           skinPage(QString::fromUtf8(p.body)));
    }

    CKorvelDlg& start() {
        dlg = std::make_unique<CKorvelDlg>();
        dlg->OnInitDialog();
        // The pages are there at once, as when the learner's first click comes before the home strip has
        // loaded.
        dlg->ensureCourseLoaded();
        return *dlg;
    }

    // The run log of this test's session.
    QStringList logLines() const {
        QStringList lines = textfile::fromDisk(prog.readBytes(QStringLiteral("pf_blue/vlmtest.txt")))
                                .split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    QStringList boxTexts() const {
        QStringList texts;
        for (const MessageBoxCall& c : boxes.calls())
            texts << c.text;
        return texts;
    }

    testsupport::TempProgram prog;
    testsupport::ScriptedMessageBoxes boxes;
    std::unique_ptr<CKorvelDlg> dlg;
};

inline const QString kResolutionWarning =
    QStringLiteral("您的显示器分辨率设置过低，建议不低于1024*768，最低为1024*600，否则程序不能正常使用");
// No installed font draws Chinese: the advice names the package that brings one.
inline const QString kFontWarning =
    QStringLiteral("本机没有安装能显示中文的字体，题目要求和页面上的中文将无法显示。请安装中文字体（例如 "
                   "fonts-wqy-zenhei 软件包：sudo apt-get install fonts-wqy-zenhei）后再启动本程序！");
inline const QString kNoSubject = QStringLiteral("没有找到指定的科目");

} // namespace shelltest
