// The exam list page and the way into an exam.
#include "shell/examdlg.h"

#include "app/globals.h"
#include "app/records.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "runtime/testplaydlg.h"
#include "shell/exerdlg.h"
#include "shell/htmldlg.h"
#include "shell/korveldlg.h"
#include "shell/systeminfo.h"
#include "shell/test4dlg.h"

namespace {

// Uses the path paths::resolve finds for cfg.ini under the program folder, or the plain joined
// path when it finds none.
QString cfgPath() {
    return paths::resolve(Globals::s_strAppPath, QStringLiteral("cfg.ini"))
        .value_or(Globals::s_strAppPath + QStringLiteral("/cfg.ini"));
}

// Null when there is no main window or it has no subject loaded. Otherwise it points into the
// subject's own list, so its order is the order of the rows on the exam page.
const std::vector<std::unique_ptr<CTest>>* papers() {
    const CKorvelDlg* main = CKorvelDlg::mainWindow();
    return main && main->m_pKM ? &main->m_pKM->m_arrTest : nullptr;
}

} // namespace

// A paper with m_nKind other than 0 gets the "随机" prefix. A last-change time of 0 or below counts
// as never sat: the row shows only the name, and `when` is not used.
QString paperRow(const CTest& t, const QString& when) {
    const QString prefix = t.m_nKind != 0 ? QStringLiteral("随机") : QString();
    if (t.m_tLastChange <= 0)
        return QStringLiteral(
                   "<tr><th  width=\"50\"  class=\"spec\">&nbsp;</th><td  align=\"center\"  "
                   "width=\"100\">%1试卷%2</td><td  align=\"center\" width=\"100\">&nbsp;</td><td  "
                   "align=\"center\"  width=\"200\">&nbsp;</td><td  align=\"center\"  "
                   "width=\"100\">&nbsp;</td></tr>\n")
            .arg(prefix)
            .arg(t.m_nID);
    // A time without a valid score (-1 is what the stores hold for none) shows the time only: a score of
    // "-1" would be read as one.
    const bool scored = t.m_nLastScore >= 0;
    // The mark is the cross picture below 60 and the tick picture from 60: a score of 59 shows
    // img_w.png and 60 shows img_r.png.
    const QString mark =
        !scored ? QStringLiteral("<th  width=\"50\"  class=\"spec\">&nbsp;</th>")
                : QStringLiteral("<th  align=\"center\" width=\"50\" class=\"spec\"><img "
                                 "src=\"img/%1\"></th>")
                      .arg(t.m_nLastScore < 60 ? QStringLiteral("img_w.png") : QStringLiteral("img_r.png"));
    const QString score =
        scored ? QString::number(t.m_nLastScore) + QStringLiteral("分") : QStringLiteral("&nbsp;");
    // A multi-argument arg fills the lowest placeholders in turn, so mark and prefix go to %1 and
    // %2, the id to %3, score and `when` to %4 and %5, and the time used divided by 60 to %6, the
    // minutes column.
    return QStringLiteral("<tr>%1<td  align=\"center\"  width=\"100\">%2试卷%3</td><td  align=\"center\" "
                          "width=\"100\">%4</td><td  align=\"center\"  width=\"200\">%5</td><td  "
                          "align=\"center\"  width=\"100\">%6分钟</td></tr>\n")
        .arg(mark, prefix)
        .arg(t.m_nID)
        .arg(score, when)
        .arg(t.m_nTimeUsed / 60);
}

namespace {} // namespace

// cfg.ini is read once here. Both settings default to 0 when the key is absent, and they are bound
// to the check boxes only after being read, so the boxes start from the stored values.
CExamDlg::CExamDlg(QWidget* parent) : PageHost(parent) {
    useSkinFolder();
    const QString cfg = cfgPath();
    m_bNeedLogin = profile::getInt(QStringLiteral("Test"), QStringLiteral("NeedLogin"), 0, cfg);
    m_bShowHelp = profile::getInt(QStringLiteral("Test"), QStringLiteral("ShowHelp"), 0, cfg);
    bindInt(QStringLiteral("seq"), &m_nSeq);
    bindCheck(QStringLiteral("login"), &m_bNeedLogin);
    bindCheck(QStringLiteral("showhelp"), &m_bShowHelp);
    onClick(QStringLiteral("btnStart"), this, &CExamDlg::OnBtnStart);
    onClick(QStringLiteral("btnHelp"), this, &CExamDlg::OnBtnHelp);
}

// Unlike the exercise and error lists, this list is built as soon as the page host initialises.
void CExamDlg::OnInitDialog() {
    MakeExamPage();
}

QString CExamDlg::pageText(const CKM* km, bool smallLayout) {
    QString page = listpage::opening();
    page += QStringLiteral("<div id=\"test-r\">\n");
    // The list box is 412 pixels high in the small layout and 500 otherwise, with the 550-pixel
    // table inside it.
    page += listpage::listBox(smallLayout ? 412 : 500, 550) + QLatin1Char('\n');
    page += QStringLiteral("<table id =\"examtable\" width=550px  cellpadding=\"0\" cellspacing=\"0\">\n"
                           "<tr><th width=\"50\" class=\"thl\">状态</th><th width=\"100\">编号</th>"
                           "<th width=\"100\">上次得分</th><th width=\"200\">上次考试时间</th>"
                           "<th width=\"100\">上次用时</th></tr>\n");
    // Without a subject the page still has its header and footer, only no paper rows. `when` is
    // formatted for every paper, even for those that paperRow shows as never sat.
    if (km)
        for (const auto& t : km->m_arrTest)
            page += paperRow(*t, clockservice::dateTimeText(t->m_tLastChange));
    // The footer's lead holds the "showhelp" and "login" check boxes, whose names match the
    // bindings made in the constructor.
    page +=
        listpage::footer(550,
                         QStringLiteral("<input type=\"checkbox\" name=\"showhelp\" id=\"showhelp\" "
                                        "value=\"ON\" />考试时可以看答案&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"
                                        "<input type=\"checkbox\" name=\"login\" id=\"login\" value=\"ON\" "
                                        "/>快速考试&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"),
                         QStringLiteral("套"), QStringLiteral("开始考试"), QStringLiteral("使用帮助"));
    // Closes the "test-r" div opened at the top, after the row-selection script has been attached
    // to "examtable".
    page += QStringLiteral("</TR></TABLE>\n") + listpage::rowScript(QStringLiteral("examtable")) +
            QStringLiteral("</div></body></html>");
    return page;
}

// With no main window the page is built with no subject, so it lists no papers.
bool CExamDlg::MakeExamPage() {
    const CKorvelDlg* main = CKorvelDlg::mainWindow();
    return listpage::publish(*this, QStringLiteral(".test.htm"),
                             pageText(main ? main->m_pKM : nullptr, listpage::smallLayout()));
}

// Returns 1 for a refusal and 0 otherwise. The range check works on the live paper list: with 3
// papers, a start of 0 or 4 is refused with the message, and 3 picks the last paper.
int CExamDlg::OnBtnStart(const PageElement*) {
    // A start number that is not a number names no paper.
    const bool number = readFromPage();
    const auto* list = papers();
    if (!number || !list || m_nSeq < 1 || m_nSeq > int(list->size())) {
        messageBox(this, QStringLiteral("错误！您输入的试卷不存在！"));
        return 1;
    }
    // The list is hidden before either way into the exam. StartExam shows it again if the exam
    // cannot start.
    hide();
    // The start number counts from 1, so the index is one less: a start of 1 reads element 0.
    CTest* paper = (*list)[size_t(m_nSeq - 1)].get();
    // A non-zero quick-exam box skips the login page and starts the paper at once.
    if (m_bNeedLogin) {
        StartExam(paper);
        return 0;
    }

    CKorvelDlg* main = CKorvelDlg::mainWindow();
    if (!main)
        return 0;
    if (main->m_pLeftHtmlDlg)
        main->m_pLeftHtmlDlg->hide();
    // One login page at a time: the page of an earlier start goes when a new one comes.
    if (m_pLoginDlg)
        m_pLoginDlg->deleteLater();
    // The login page covers the main window's client area at a fixed 1017×738. It carries the
    // chosen paper in m_pTest, so a start made from that page knows which paper to run.
    m_pLoginDlg = new CHtmlDlg(main->clientArea(), true);
    m_pLoginDlg->navigate(QStringLiteral("file://") + Globals::SkinPath(QStringLiteral("TestLogin.htm")));
    m_pLoginDlg->m_pTest = paper;
    m_pLoginDlg->setGeometry(0, 0, 1017, 738);
    m_pLoginDlg->show();
    m_pLoginDlg->raise();
    return 0;
}

// A missing host or paper brings the hidden list back after the message, so the learner is not
// left on an empty screen.
bool CExamDlg::StartExam(CTest* pTest) {
    CKorvelDlg* main = CKorvelDlg::mainWindow();
    CTestPlayDlg* host = main ? main->m_pTestPlayDlg : nullptr;
    if (!host || !pTest) {
        messageBox(this, QStringLiteral("考试无法开始：本程序未安装考试模块，请与技术支持联系！"));
        show();
        return false;
    }
    host->m_pTest = pTest;
    host->m_bShowHelp = m_bShowHelp != 0;
    main->ShowFullScreen();
    const QSize screen = systeminfo::screenSize();
    const int sw = screen.width();
    const int sh = screen.height();
    auto* panel = new CTest4Dlg(main);
    panel->m_pTest = pTest;
    // The start time is set before the panel's OnInitDialog runs.
    pTest->m_tStart = clockservice::now();
    panel->OnInitDialog();
    panel->show();
    const int w = panel->frameGeometry().width();
    const int h = panel->frameGeometry().height();
    // The panel sits just right of a centred 800×600 area when twice its size plus that area fits
    // the screen; otherwise it goes flush to the right or bottom edge. For example, a 1920-wide
    // screen and a 300-wide panel give 600+800=1400<1920, so x=960+400=1360. On a 1280-wide screen
    // 1400 does not fit, so x=1280-300=980.
    panel->move(2 * w + 800 < sw ? sw / 2 + 400 : sw - w, 2 * h + 600 < sh ? sh / 2 + 300 : sh - h);
    panel->raise();
    if (main->m_pLeftHtmlDlg)
        main->m_pLeftHtmlDlg->hide();
    // The host takes the centred area when the first test holds. Otherwise it goes just left of a
    // right-hand panel when panel plus 800 fits, or to 0. On a 1280-wide screen with a 300-wide
    // panel this gives x=1280-300-800=180. On a 1024-wide screen neither fits, so x=0.
    const int x = 2 * w + 800 < sw ? sw / 2 - 400 : w + 800 < sw ? sw - w - 800 : 0;
    const int y = 2 * h + 600 < sh ? sh / 2 - 300 : h + 600 < sh ? sh - h - 600 : 0;
    host->setGeometry(x, y, CTestPlayDlg::kTMWidth, CTestPlayDlg::kTMHeight);
    main->ShowPage(host);
    // The exam opens on its first question.
    host->ShowTM(1);
    return true;
}

CHtmlDlg* CExamDlg::loginPage() const {
    return m_pLoginDlg;
}

int CExamDlg::OnBtnHelp(const PageElement*) {
    listpage::showHelp(this, QStringLiteral("help_exam.htm"));
    return 0;
}
