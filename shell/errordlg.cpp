// The error-review list page.
#include "shell/errordlg.h"

#include "app/globals.h"
#include "app/records.h"
#include "platform/msgbox.h"
#include "runtime/exerplaydlg.h"
#include "shell/exerdlg.h"
#include "shell/htmldlg.h"
#include "shell/korveldlg.h"

// The class "play" elements and the btnStart button both lead to OnBtnStart, so clicking either
// starts the same review. The "seq" input is kept as text and is only turned into a position when
// the review starts.
CErrorDlg::CErrorDlg(QWidget* parent) : PageHost(parent) {
    useSkinFolder();
    bindText(QStringLiteral("seq"), &m_strSeq);
    onClassClick(QStringLiteral("play"), this, &CErrorDlg::OnBtnStart);
    onClick(QStringLiteral("btnStart"), this, &CErrorDlg::OnBtnStart);
    onClick(QStringLiteral("btnHelp"), this, &CErrorDlg::OnBtnHelp);
}

void CErrorDlg::OnInitDialog() {
    navigate(QStringLiteral("about:blank"));
}

// Reads the page first so the typed start position in m_strSeq survives the rebuild. m_arrTM is
// then refilled from scratch in Globals::s_arrTM order with every question whose status is not
// TMSTATUS_MASTERED. The pointers are borrowed, so the list is only as current as its last
// rebuild.
bool CErrorDlg::MakeErrorPage() {
    readFromPage();
    m_arrTM.clear();
    for (const auto& tm : Globals::s_arrTM)
        if (tm->m_nStatus != TMSTATUS_MASTERED)
            m_arrTM.push_back(tm.get());

    QString page = listpage::opening();
    page += listpage::listBox(listpage::smallLayout() ? 412 : 500, 980) + QLatin1Char('\n');
    page += QStringLiteral("<table id =\"errortable\" width=980px  cellpadding=\"0\" cellspacing=\"0\">\n"
                           "<tr><th width=\"50\" class=\"thl\">状态</th><th width=\"50\">编号</th>"
                           "<th width=\"100\">知识点</th><th width=\"800\">题目要求</th></tr>\n");
    // Every row uses the finished form of questionRow, whatever its status.
    for (const CTM* tm : m_arrTM)
        page += listpage::questionRow(*tm, listpage::statusPicture(tm->m_nStatus), 800, true);
    page += listpage::footer(980, QString(), QStringLiteral("题"), QStringLiteral("开始练习"),
                             QStringLiteral("软件使用说明"));
    page += QStringLiteral("</TR></TABLE>\n") + listpage::rowScript(QStringLiteral("errortable")) +
            QStringLiteral("</body></html>");

    return listpage::publish(*this, QStringLiteral(".error.htm"), page);
}

int CErrorDlg::OnBtnStart(const PageElement*) {
    readFromPage();
    CKorvelDlg* main = CKorvelDlg::mainWindow();
    CExerPlayDlg* player = main ? main->m_pExerPlayDlg : nullptr;
    if (!player)
        return 0;
    player->ClearTMList();
    for (CTM* tm : m_arrTM)
        player->AddTM(tm);
    if (player->m_arrTM.empty()) {
        messageBox(this, QStringLiteral("错误！没有题目！"));
        return 0;
    }
    player->GotoTM(listpage::startPosition(m_strSeq, int(player->m_arrTM.size())));
    if (listpage::smallLayout())
        main->ShowFullScreen();
    // Origin 2 marks the player as started from this review list.
    listpage::showPlayer(*main, *player, 2);
    return 0;
}

int CErrorDlg::OnBtnHelp(const PageElement*) {
    listpage::showHelp(this, QStringLiteral("help_review.htm"));
    return 0;
}
