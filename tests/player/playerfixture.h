// The fixture of the list and player tests: the main window on a small catalogue whose questions play by
// clicks, with the pages and pictures the lists and the player use.
#pragma once

#include "app/db.h"
#include "platform/clock.h"
#include "runtime/exerplaydlg.h"
#include "runtime/framemgr.h"
#include "shell/errordlg.h"
#include "shell/examdlg.h"
#include "shell/exerdlg.h"
#include "tests/engine/questionfixture.h"
#include "tests/shell/shellfixture.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>
#include <mutex>
#include <utility>
#include <vector>

namespace playertest {

// Set-ups the test questions ran, in order: (question id, frame).
std::vector<std::pair<int, int>>& initLog();
// Keys the loaded test question's key hook received, in order.
std::vector<unsigned>& keyLog();

// One question of the test catalogue.
struct Question {
    int id;
    int chapter;
    int point; // knowledge point id; 9 names none the catalogue has
    const char* desc;
    int status;                 // learning status from the status file
    std::vector<int> hintLines; // per frame; the last frame is the finished one
};

// Question 1004's requirement holds 丄, whose second byte in the Chinese code page is 'A'; 1005's a
// percent sign before a digit.
inline const std::vector<Question>& questions() {
    static const std::vector<Question> list = {
        {1001, 1, 1, "启动程序abc", TMSTATUS_NOTDONE, {1, 0}},
        {1002, 1, 1, "单击'确定'按钮<BR>然后退出", TMSTATUS_UNFINISHED, {1, 1, 0}},
        {1003, 2, 2, "在A1单元格输入10", TMSTATUS_FINISHED, {0}},
        {1004, 2, 2, "输入丄字", TMSTATUS_UNFINISHED, {1, 0}},
        {1005, 2, 2, "设置格式为50%1", TMSTATUS_MASTERED, {1, 0}},
    };
    return list;
}

inline QString catalogueLine(const Question& q) {
    return QStringLiteral("<type:tm><tmid:%1><kmid:1><zjid:%2><zsdid:%3><diff:1><disabled:1><jifen:1>"
                          "<zsddesc:要点%3><tmdesc:%4>")
        .arg(q.id)
        .arg(q.chapter)
        .arg(q.point)
        .arg(QString::fromUtf8(q.desc));
}

// 2024-03-01 08:00:00 in the tests' time zone.
inline qint64 baseTime() {
    return QDateTime(QDate(2024, 3, 1), QTime(8, 0, 0)).toSecsSinceEpoch();
}

// The record text of a time `seconds` after baseTime().
inline QString at(int seconds) {
    return clockservice::dateTimeText(baseTime() + seconds);
}

class PlayerTest : public shelltest::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        CFrameMgr::s_nFinishSlideMs = 0;
        CFrameMgr::s_nHelpSlideMs = 0;
        clockservice::setFixed(baseTime());
        initLog().clear();
        keyLog().clear();
        writeQuestions(questions());
        writeListSkin();
    }
    void TearDown() override {
        if (Globals::s_pCurTM)
            Globals::s_pfnDeleteCurTM();
        {
            std::lock_guard<std::mutex> lock(Globals::s_csExerPlay);
            Globals::s_bExerPlaying = false;
        }
        dlg.reset();
        Globals::CloseConnection();
        clockservice::setSource({});
        CFrameMgr::s_nFinishSlideMs = 1500;
        CFrameMgr::s_nHelpSlideMs = 500;
        MainWindowTest::TearDown();
    }

    // The catalogue, status file and archives of `list`.
    void writeQuestions(const std::vector<Question>& list) const {
        QStringList lines = {QStringLiteral("<type:km><id:1><name:Orvane 2005><version:1>"),
                             QStringLiteral("<type:zj><kmid:1><zjid:1><name:启动与退出>"),
                             QStringLiteral("<type:zj><kmid:1><zjid:2><name:数据输入>"),
                             QStringLiteral("<type:zsd><kmid:1><zjid:1><id:1><require:1><desc:界面与启动>"),
                             QStringLiteral("<type:zsd><kmid:1><zjid:2><id:2><require:2><desc:数据的输入>"),
                             QStringLiteral("<type:test><kmid:1><testid:1><tmindex:1 ><tmid:1001><jifen:1>"),
                             QStringLiteral("<type:test><kmid:1><testid:2><tmindex:1 ><tmid:1002><jifen:1>")};
        QString status;
        for (const Question& q : list) {
            lines << catalogueLine(q);
            status += QStringLiteral("<tmid:%1><status:%2>\n").arg(q.id).arg(q.status);
            enginetest::writeArchive(prog, q.id, enginetest::courseIni(q.hintLines),
                                     enginetest::backgrounds(int(q.hintLines.size())));
        }
        writeCatalogue(lines);
        prog.writeText(QStringLiteral("pf_blue/.tm.st"), status);
    }

    // The lists' pictures and style sheet, the player's page, the login and help pages.
    void writeListSkin() const {
        for (const char* stem : {"btn_search", "btn_start", "btn_czsm"})
            for (const char* state : {"_in", "_out"}) {
                const QString name =
                    QStringLiteral("pf_blue/img/%1%2").arg(QLatin1String(stem), QLatin1String(state));
                prog.writeBytes(name + QStringLiteral(".png"), pagetest::picture({60, 22}, Qt::green, "PNG"));
                prog.writeBytes(name + QStringLiteral(".jpg"), pagetest::picture({60, 22}, Qt::red, "JPG"));
            }
        for (const char* mark : {"img_w.png", "img_hr.png", "img_r.png"})
            prog.writeBytes(QStringLiteral("pf_blue/img/") + QLatin1String(mark),
                            pagetest::picture({16, 16}, Qt::blue, "PNG"));
        prog.writeText(QStringLiteral("pf_blue/css/css_list.css"), QStringLiteral("td { padding: 2px; }\n"));
        QString buttons;
        for (const char* id : {"ButtonPrev", "ButtonNext", "ButtonRedo", "ButtonBack", "ButtonStop",
                               "ButtonHelp", "ButtonGoto", "ButtonSlide"})
            buttons += QStringLiteral("<button id=\"%1\">%1</button><br>").arg(QLatin1String(id));
        prog.writeText(
            QStringLiteral("pf_blue/exerplay.htm"),
            shelltest::skinPage(
                QStringLiteral("<div style=\"position:absolute; left:820px; top:0px; width:180px\">"
                               "<div id=\"tmdesc\"></div><input id=\"tmno\"><input id=\"tmtotal\">"
                               "<input id=\"tmgoto\"><input type=\"checkbox\" id=\"autonext\">"
                               "<input type=\"checkbox\" id=\"autohelp\"><br>") +
                buttons + QStringLiteral("</div>")));
        prog.writeText(QStringLiteral("pf_blue/TestLogin.htm"),
                       shelltest::skinPage(QStringLiteral("<p id=\"t\">考试登录</p>")));
        for (const char* help : {"help_exer.htm", "help_exam.htm", "help_review.htm"})
            prog.writeText(QStringLiteral("pf_blue/") + QLatin1String(help),
                           shelltest::skinPage(QStringLiteral("<p id=\"t\">帮助</p>")));
    }

    // A learning-record database for the run (created from the schema template).
    void openDatabase() const {
        ASSERT_TRUE(Db::createTemplate(prog.file(QStringLiteral("dat/tmdb/0001.dat"))));
        Globals::OpenConnection();
        ASSERT_NE(Globals::s_pConnection, nullptr);
    }

    CKorvelDlg& startShown() {
        CKorvelDlg& w = start();
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        return w;
    }

    CExerPlayDlg& player() const { return *dlg->m_pExerPlayDlg; }
    CExerDlg& exerList() const { return *dlg->m_pExerDlg; }
    CErrorDlg& errorList() const { return *dlg->m_pErrorDlg; }
    CExamDlg& examList() const { return *dlg->m_pExamDlg; }

    // Runs `action` and waits until `page` has loaded a document since (a load it cut short reports a
    // failure first).
    template <class F> static bool loads(PageHost& page, F&& action) {
        return pagetest::loadsAfter(page, std::forward<F>(action));
    }

    CTM* record(int id) const {
        for (const auto& tm : Globals::s_arrTM)
            if (tm->m_nID == id)
                return tm.get();
        return nullptr;
    }

    static std::vector<int> ids(const std::vector<CTM*>& list) {
        std::vector<int> out;
        for (const CTM* tm : list)
            out.push_back(tm->m_nID);
        return out;
    }

    // The frame shown now, clicked in its middle as the learner does.
    static void clickFrame() {
        QWidget* frame = Globals::s_pCurFrame;
        ASSERT_NE(frame, nullptr);
        enginetest::click(frame, Qt::LeftButton, QPoint(40, 30));
    }

    // Delivers the messages the question posted (WM_TMFINISH) to the player.
    void deliverPosted() const { QCoreApplication::sendPostedEvents(&player()); }

    static bool locked() {
        std::lock_guard<std::mutex> lock(Globals::s_csExerPlay);
        return Globals::s_bExerPlaying;
    }
};

} // namespace playertest
