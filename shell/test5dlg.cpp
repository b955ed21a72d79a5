// The exam result page: scoring, the paper record, the exam row and the way to review.
#include "shell/test5dlg.h"

#include "app/db.h"
#include "app/globals.h"
#include "app/records.h"
#include "app/statements.h"
#include "platform/clock.h"
#include "platform/coursemarkup.h"
#include "platform/msgbox.h"
#include "platform/textfile.h"
#include "runtime/exerplaydlg.h"
#include "shell/exerdlg.h"
#include "shell/htmldlg.h"
#include "shell/korveldlg.h"

#include <algorithm>

namespace {

// A paper scores 2.5 points an entry up to the full 100: the stores read a score above that as none, so a
// paper of more than 40 entries scores its first 40 completed ones.
constexpr int kFullMarkEntries = 40;

// Negative counts become 0 and counts past 40 become 40, so both the shown and the stored score
// stay within 0 to 100.
int scoredEntries(int completed) {
    return std::clamp(completed, 0, kFullMarkEntries);
}

// An entry without its question record never counts, whatever its result; only a result of exactly
// 1 counts as completion.
bool completed(const CTestTM& e) {
    return e.m_pTM && e.m_nResult == 1;
}

// `out` is the image shown at rest and `in` the one shown while the pointer is over it.
QString reviewCell(const QString& out, const QString& in) {
    return QStringLiteral("<td  class=\"t2\"align=\"center\" width=\"100\"><input class=\"ButtonReview\" "
                          "type=\"image\"     ID=\"ButtonReview\"   src=\"img/%1\" "
                          "onMouseMove=\"this.src='img/%2'\" onMouseOut=\"this.src='img/%1'\"/></td>\n")
        .arg(out, in);
}

QString exitCell(const QString& out, const QString& in) {
    return QStringLiteral("<td  class=\"t2\"align=\"center\" width=\"100\"><input class=\"ButtonExit\" "
                          "type=\"image\"     ID=\"ButtonExit\"   src=\"img/%1\" "
                          "onMouseMove=\"this.src='img/%2'\" onMouseOut=\"this.src='img/%1'\"/></td>\n")
        .arg(out, in);
}

} // namespace

CTest5Dlg::CTest5Dlg(QWidget* parent) : PageHost(parent) {
    useSkinFolder();
    // Clicks are routed by element ID, so these names must match the IDs that reviewCell and
    // exitCell write into the page.
    onClick(QStringLiteral("ButtonReview"), this, &CTest5Dlg::OnButtonReview);
    onClick(QStringLiteral("ButtonExit"), this, &CTest5Dlg::OnButtonExit);
}

QString CTest5Dlg::ScoreCell(int c) {
    // Even counts score a whole number, as in 40 entries giving 40 / 2 * 5 = 100; odd counts end
    // in .5 and show one decimal, as in 7 entries giving 17.5.
    c = scoredEntries(c);
    if (c % 2 == 0)
        return QStringLiteral("<TD  class=\"t2\" align = \"left\">本次考试得分为: %1 分</TD>").arg(c / 2 * 5);
    return QStringLiteral("<TD  class=\"t2\" align = \"left\">本次考试得分为: %1 分</TD>")
        .arg(c * 2.5, 0, 'f', 1);
}

QString CTest5Dlg::TimeCell(int seconds) {
    // Whole minutes, rounded down: 119 seconds shows 1分. Below a minute the seconds show as they
    // are, so 59 shows 59秒.
    if (seconds >= 60)
        return QStringLiteral("<TD class=\"t2\">用时:%1分</TD>").arg(seconds / 60);
    return QStringLiteral("<TD  class=\"t2\">用时:%1秒</TD>").arg(seconds);
}

int CTest5Dlg::CountCompleted() {
    int c = 0;
    // Needs a non-null m_pTest. Each entry without a record opens its own modal box, one after
    // another, before the count returns, and is never counted.
    for (const auto& e : m_pTest->m_arrTestTM) {
        if (!e->m_pTM)
            messageBox(this, QStringLiteral("题目%1不存在").arg(e->m_nTMID));
        else if (completed(*e))
            ++c;
    }
    return c;
}

QString CTest5Dlg::ResultPage(const CTest& test, bool smallLayout, int c) {
    QString page = QStringLiteral(
        "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n</head>\n"
        "<style type=\"text/css\">.bgOver{background-color: yellow} .bgOut {background-color: white} "
        ".bgSelect {background-color: blue}</style>\n"
        "<style type=\"text/css\" media=\"all\">@import \"css/css_list.css\";</style>\n"
        "<body  style=\"overflow:hidden\" >\n");
    // The small layout gives the scrolling list 492 pixels of height instead of 580.
    page += QStringLiteral("<div style=\"overflow-y:auto;width:1000px; height:%1px;\">")
                .arg(smallLayout ? 492 : 580);
    page += QStringLiteral(
        "<table id =\"tmtable\" width=980px  cellpadding=\"0\" cellspacing=\"0\">\n"
        "<tr><th align=\"center\" width=\"50px\" class=\"thl\">状态</th><th align=\"center\"  "
        "width=\"150px\">序号</th><th align=\"center\"  width=\"50px\">题号</th><th align=\"center\" "
        "width=\"750\">题目要求</th> \n");
    bool review = false;
    for (size_t i = 0; i < test.m_arrTestTM.size(); ++i) {
        const CTestTM& e = *test.m_arrTestTM[i];
        if (!e.m_pTM)
            continue;
        // The review button appears only when some entry with a record is not completed; entries
        // without a record never call for it.
        review = review || !completed(e);
        page +=
            QStringLiteral("<tr class=\"row\" ><th  align=\"center\" width=\"50\" class=\"spec\"><img "
                           "src=\"%1\"></th><td align=\"center\" width=\"150\">第%2题</td><td  "
                           "align=\"center\" width=\"50\">%3</td><td align=\"left\" width=\"750\">%4</td>\n")
                .arg(completed(e) ? QStringLiteral("img/img_r.png") : QStringLiteral("img/img_w.png"))
                .arg(int(i + 1), 2, 10, QLatin1Char('0'))
                .arg(htmlEscaped(e.m_pTM->m_strLabel), courseMarkup(e.m_pTM->m_strTMDesc));
    }
    page += QStringLiteral("</table></div><TABLE width=980px   cellpadding=\"0\" cellspacing=\"0\" >\n"
                           "<TR width=100%\n>");
    page += ScoreCell(c);
    // m_tEnd is stamped in the exam panel's finishing sequence, so this is the same difference
    // that StoreResult keeps as m_nTimeUsed.
    page += TimeCell(int(test.m_tEnd - test.m_tStart));
    // IE 6 and older get the .jpg buttons, and IE 7 and newer get the .png ones; the exit image
    // names differ between the two sets.
    page += QStringLiteral("<!--[if lte IE 6]>\n");
    if (review)
        page += reviewCell(QStringLiteral("btn_doerror_out.jpg"), QStringLiteral("btn_doerror_in.jpg"));
    page += exitCell(QStringLiteral("btn_exittest_out.jpg"), QStringLiteral("btn_exittest_in.jpg"));
    page += QStringLiteral("<![endif]-->\n<!--[if gte IE 7]>\n");
    if (review)
        page += reviewCell(QStringLiteral("btn_doerror_out.png"), QStringLiteral("btn_doerror_in.png"));
    page += exitCell(QStringLiteral("btn_exit_out.png"), QStringLiteral("btn_exit_in.png"));
    page += QStringLiteral("<![endif]-->\n</TR></TABLE>\n");
    // Clicking a row marks it bgSelect and sets the row clicked before it to bgOut; selectIndex
    // starts at -1, so the first click resets nothing.
    page += QStringLiteral("<script language=\"javascript\" type=\"text/javascript\">"
                           "var rows=document[\"getElementById\"](\"tmtable\").rows;"
                           "var seq=document[\"getElementById\"](\"seq\");"
                           "var selectIndex=-1;"
                           "for(var i=0;i<rows.length;i++) {"
                           "var row=rows[i];"
                           "row.onclick=function(){"
                           "this.className=\"bgSelect\";"
                           "if(selectIndex!=-1)rows[selectIndex].className=\"bgOut\";"
                           "selectIndex=this.rowIndex;};"
                           "} "
                           "</script></body></html>");
    return page;
}

void CTest5Dlg::StoreResult(CTest& t, int completed) {
    t.m_bDirty = true;
    // Integer arithmetic after clamping: 7 completed gives 7 * 5 / 2 = 17, so the stored score
    // drops the half point that the page shows as 17.5.
    t.m_nScore = scoredEntries(completed) * 5 / 2;
    t.m_nLastScore = t.m_nScore;
    t.m_nTimeUsed = int(t.m_tEnd - t.m_tStart);
    t.m_tLastChange = t.m_tEnd;
    const CKorvelApp* app = CKorvelApp::s_pApp;
    // The exam's row and the paper's result are one unit: the exam list must never miss an exam the log
    // holds, nor the other way round, whatever stops the program between them.
    Db::Transaction tx(Globals::s_pConnection);
    // The values must follow the placeholder order of statements::kExam. With no app object, the
    // session and user IDs go in empty.
    Globals::ExecuteSQL(statements::kExam,
                        {app ? app->m_strSessionID : QString(),
                         QStringLiteral("test") + clockservice::dateTimeText(t.m_tStart),
                         app ? app->m_strUserID : QString(), t.m_nID, clockservice::dateTimeText(t.m_tStart),
                         clockservice::dateTimeText(t.m_tEnd), t.m_nScore});
    Globals::saveTestStatus();
    // Commit is the last step, after both the exam row and the status save.
    tx.commit();
}

bool CTest5Dlg::OnInitDialog() {
    // With no paper, nothing is counted, stored or written.
    if (!m_pTest)
        return false;
    // The result is scored, stored and logged before the page is written: the page is only its view.
    const int c = CountCompleted();
    StoreResult(*m_pTest, c);
    return listpage::publish(*this, QStringLiteral(".testresult.htm"),
                             ResultPage(*m_pTest, listpage::smallLayout(), c));
}

int CTest5Dlg::OnButtonExit(const PageElement*) {
    CKorvelDlg* main = CKorvelDlg::mainWindow();
    hide();
    // deleteLater only schedules the delete, so the rest of this handler still runs on a live
    // object.
    deleteLater();
    if (main)
        main->OnButtonTest();
    return 0;
}

int CTest5Dlg::OnButtonReview(const PageElement*) {
    CKorvelDlg* main = CKorvelDlg::mainWindow();
    CTest* test = m_pTest;
    hide();
    deleteLater();
    // The page is gone even when review cannot start: with no main window, player or paper,
    // nothing else happens.
    if (!main || !main->m_pExerPlayDlg || !test)
        return 0;
    CExerPlayDlg* player = main->m_pExerPlayDlg;
    player->ClearTMList();
    // The player's list is cleared, then filled in paper order with only the entries that have a
    // record and a result of exactly 0.
    for (const auto& e : test->m_arrTestTM)
        if (e->m_pTM && e->m_nResult == 0)
            player->AddTM(e->m_pTM);
    // A main window whose normal height is below kHeight goes full screen before the player is
    // shown.
    if (main->m_rcNormal.height() < CKorvelDlg::kHeight)
        main->ShowFullScreen();
    listpage::showPlayer(*main, *player, 1);
    PostMessage(player, WM_TMFINISH, 1, 0);
    return 0;
}
