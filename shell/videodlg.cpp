// The video lesson list page and the start of the player.
#include "shell/videodlg.h"

#include "app/catalog.h"
#include "app/globals.h"
#include "app/records.h"
#include "platform/coursemarkup.h"
#include "platform/msgbox.h"
#include "shell/exerdlg.h"
#include "shell/htmldlg.h"
#include "shell/korveldlg.h"
#include "shell/videoplaydlg.h"

namespace {

// Formats a count of seconds as minutes and seconds, each at least two digits; minutes do not wrap
// at an hour, so 125 gives "02:05" and 3725 gives "62:05".
QString minutesSeconds(int seconds) {
    return QString::asprintf("%02d:%02d", seconds / 60, seconds % 60);
}

} // namespace

// The page input "seq" is bound to m_strSeq: readFromPage fills it from the page and pushToPage
// writes it back.
CVideoDlg::CVideoDlg(QWidget* parent) : PageHost(parent) {
    useSkinFolder();
    bindText(QStringLiteral("seq"), &m_strSeq);
    onClick(QStringLiteral("btnStart"), this, &CVideoDlg::OnBtnStart);
    onClick(QStringLiteral("btnHelp"), this, &CVideoDlg::OnBtnHelp);
}

void CVideoDlg::OnInitDialog() {
    MakeVideoPage(0);
}

// For example, "v.012.avi" gives "012". A name with no dot or a single dot has no number, and an
// empty string is returned.
QString CVideoDlg::lessonNumber(const QString& fileName) {
    const int first = fileName.indexOf(QLatin1Char('.'));
    const int last = fileName.lastIndexOf(QLatin1Char('.'));
    return first >= 0 && last > first ? fileName.mid(first + 1, last - first - 1) : QString();
}

// The list box is 412 high in the small layout and 500 otherwise, always 730 wide like the table
// inside it.
QString CVideoDlg::pageText(const CKM* km, int nZJID, bool smallLayout) {
    QString page = listpage::opening();
    page += listpage::listBox(smallLayout ? 412 : 500, 730);
    page += QStringLiteral(
        "<table id =\"videotable\" width=730px  cellpadding=\"0\" cellspacing=\"0\">\n"
        "<tr><th align=\"center\" width=\"50\" class=\"thl\">状态</th><th align=\"center\" "
        "width=\"64\">编号</th><th align=\"center\"width=\"380\">内容</th><th "
        "align=\"center\"width=\"64\">时长</th><th align=\"center\"width=\"64\">已听</th></tr>\n");
    if (km) {
        for (const auto& v : km->m_arrVideo) {
            // With nZJID 0 every lesson is listed. The rows keep the order of m_arrVideo, and
            // StartPlay filters the same way, so row n is play-list entry n.
            if (nZJID != 0 && v->m_nZJID != nZJID)
                continue;
            // Course texts are joined in as they are, never used as a format; the description keeps the
            // course's formatting, the number is part of a file name and shows as written.
            const QString desc = courseMarkup(v->m_strDesc);
            const QString number = htmlEscaped(lessonNumber(v->m_strFileName));
            // Status 0 rows leave the status cell and the "listened" column blank.
            if (v->m_nStatus == 0) {
                page += QStringLiteral("<tr class=\"row\"><th  width=\"50\" class=\"spec\">&nbsp;</th><td "
                                       "align=center width=\"64\">") +
                        number + QStringLiteral("</td><td width=\"380\">") + desc +
                        QStringLiteral("</td><td  align=center width=\"64\">") +
                        minutesSeconds(v->m_nLength) +
                        QStringLiteral("</td><td align=center width=\"64\">&nbsp;</td></tr>\n");
            } else {
                // Status 1 gets img_r.png; any other non-zero status, -1 included, gets
                // img_hr.png. The listened column shows the last position read, m_nEndPos.
                const QString icon =
                    v->m_nStatus == 1 ? QStringLiteral("img_r.png") : QStringLiteral("img_hr.png");
                page += QStringLiteral(
                            "<tr class=\"row\" ><th  align=\"center\" width=\"50\" class=\"spec\"><img "
                            "src=\"img/%1\"></th><td align=center width=\"64\">")
                            .arg(icon) +
                        number + QStringLiteral("</td><td width=\"380\">") + desc +
                        QStringLiteral("</td><td align=center width=\"64\">") + minutesSeconds(v->m_nLength) +
                        QStringLiteral("</td><td  width=\"64\">") + minutesSeconds(v->m_nEndPos) +
                        QStringLiteral("</td></tr>\n");
            }
        }
    }
    page += listpage::footer(730, QString(), QStringLiteral("节"), QStringLiteral("开始听课"),
                             QStringLiteral("软件使用说明"));
    page += QStringLiteral("</TD></TR></TABLE>\n") + listpage::rowScript(QStringLiteral("videotable")) +
            QStringLiteral("</body></html>");
    return page;
}

// The chapter is stored before the page is written, so StartPlay and a later rebuild use it even
// when publishing fails.
int CVideoDlg::MakeVideoPage(int nZJID) {
    m_nZJID = nZJID;
    const CKorvelDlg* main = CKorvelDlg::mainWindow();
    if (!listpage::publish(*this, QStringLiteral(".video.htm"),
                           pageText(main ? main->m_pKM : nullptr, nZJID, listpage::smallLayout())))
        return -1;
    // Runs only after the page is published, so the kept start number is shown on the new page.
    pushToPage();
    return 0;
}

int CVideoDlg::StartPlay() {
    CKorvelDlg* main = CKorvelDlg::mainWindow();
    CVideoPlayDlg* player = main ? main->m_pVideoPlayDlg : nullptr;
    if (!player)
        return 1;
    // The play list is rebuilt on every start with the same chapter filter as the page.
    player->ClearVideoList();
    if (main->m_pKM)
        for (const auto& v : main->m_pKM->m_arrVideo)
            if (m_nZJID == 0 || v->m_nZJID == m_nZJID)
                player->AddVideo(v.get());
    if (player->m_arrVideo.empty()) {
        messageBox(this, QStringLiteral("播放列表为空，请重新选择！"));
        return 1;
    }
    // An empty input keeps the number from the last start.
    if (!m_strSeq.isEmpty())
        m_nStart = tagline::toInt(m_strSeq.toUtf8());
    const int count = int(player->m_arrVideo.size());
    // The player's messages about the file appear over this list, which is still shown.
    player->PlayVideo(m_nStart >= 1 && m_nStart <= count ? m_nStart : 1);
    // The left strip is hidden before the player is shown in its place.
    if (main->m_pLeftHtmlDlg)
        main->m_pLeftHtmlDlg->hide();
    main->ShowPage(player);
    player->update();
    return 0;
}

int CVideoDlg::OnBtnStart(const PageElement*) {
    readFromPage();
    // Clears m_bResume on the player before each start from the list.
    if (CKorvelDlg* main = CKorvelDlg::mainWindow(); main && main->m_pVideoPlayDlg)
        main->m_pVideoPlayDlg->m_bResume = false;
    StartPlay();
    return 0;
}

int CVideoDlg::OnBtnHelp(const PageElement*) {
    listpage::showHelp(this, QStringLiteral("help_video.htm"));
    return 0;
}
