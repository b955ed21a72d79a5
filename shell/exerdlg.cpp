// The exercise list page and the list pages' shared pieces.
#include "shell/exerdlg.h"

#include "app/catalog.h"
#include "app/globals.h"
#include "app/records.h"
#include "platform/coursemarkup.h"
#include "platform/msgbox.h"
#include "platform/textfile.h"
#include "runtime/exerplaydlg.h"
#include "shell/htmldlg.h"
#include "shell/korveldlg.h"
#include "shell/shellpages.h"

#include <memory>

namespace listpage {

// The shared head of every list page. rowScript switches rows between bgSelect and bgOut. The body
// does not scroll, so only the listBox div scrolls.
QString opening() {
    return QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n</head>\n"
                          "<style type=\"text/css\">.bgOver{background-color: yellow} .bgOut "
                          "{background-color: white} .bgSelect {background-color: blue}</style>\n"
                          "<style type=\"text/css\" media=\"all\">@import \"css/css_list.css\";</style>\n"
                          "<body  style=\"overflow:hidden\" >\n");
}

// An image button that swaps between img/<stem>_out.<ext> and img/<stem>_in.<ext> as the mouse
// moves over it and leaves it. For example, stem btn_start with ext png shows
// img/btn_start_out.png at rest. An empty style leaves out the style attribute altogether.
QString imageButton(const QString& cls, const QString& style, const QString& id, const QString& stem,
                    const QString& ext, const QString& alt) {
    const QString out = QStringLiteral("img/%1_out.%2").arg(stem, ext);
    const QString in = QStringLiteral("img/%1_in.%2").arg(stem, ext);
    QString s = QStringLiteral("<input class=\"%1\" type=\"image\" ").arg(cls);
    if (!style.isEmpty())
        s += QStringLiteral("style=\"%1\" ").arg(style);
    return s +
           QStringLiteral("ID=\"%1\" src=\"%2\" onMouseMove=\"this.src='%3'\" onMouseOut=\"this.src='%2'\" "
                          "alt=\"%4\" />")
               .arg(id, out, in, alt);
}

// Content inside an Internet Explorer conditional comment, seen only by versions 6 and earlier;
// other engines read it as a comment. The footer uses this pair to give the older engines the jpg
// buttons and newer ones the png buttons.
QString lteIE6(const QString& content) {
    return QStringLiteral("<!--[if lte IE 6]>\n") + content + QStringLiteral("<![endif]-->\n");
}

QString gteIE7(const QString& content) {
    return QStringLiteral("<!--[if gte IE 7]>\n") + content + QStringLiteral("<![endif]-->\n");
}

namespace {

// Ends with the closing TD of the cell that footer opens, so it is only whole inside footer's
// markup.
QString startAndHelp(const QString& ext, const QString& startAlt, const QString& helpAlt) {
    return imageButton(QStringLiteral("btnStart"), QStringLiteral("margin-top:3px"),
                       QStringLiteral("btnStart"), QStringLiteral("btn_start"), ext, startAlt) +
           QStringLiteral("&nbsp;\n") +
           imageButton(QStringLiteral("btnHelp"), QString(), QStringLiteral("btnHelp"),
                       QStringLiteral("btn_czsm"), ext, helpAlt) +
           QStringLiteral("&nbsp;</TD>\n");
}

// An empty picture still produces the cell, holding a non-breaking space, so the columns stay
// aligned.
QString statusCell(const QString& picture) {
    const QString content =
        picture.isEmpty() ? QStringLiteral("&nbsp;") : QStringLiteral("<img src=\"img/%1\">").arg(picture);
    return QStringLiteral("<th  align=\"center\" width=\"50\" class=\"spec\">%1</th>").arg(content);
}

} // namespace

// Only the unfinished, finished and mastered statuses have a picture. Any other status, not-done
// among them, gets an empty string and so a blank status cell.
QString statusPicture(int status) {
    switch (status) {
    case TMSTATUS_UNFINISHED:
        return QStringLiteral("img_w.png");
    case TMSTATUS_FINISHED:
        return QStringLiteral("img_hr.png");
    case TMSTATUS_MASTERED:
        return QStringLiteral("img_r.png");
    default:
        return QString();
    }
}

// finishedForm changes only the anchor's attribute spelling and adds an extra closing td. The
// row's id is the question id, while rowScript selects rows by position.
QString questionRow(const CTM& tm, const QString& picture, int width, bool finishedForm) {
    const QString anchor = finishedForm ? QStringLiteral("<a class=\"row\" id = \"%1\"/>")
                                        : QStringLiteral("<a class=\"row\" ID=\"%1\"/>");
    const QString end =
        finishedForm ? QStringLiteral("</a></td></td></tr>\n") : QStringLiteral("</a></td></tr>\n");
    // A question without a knowledge point has no description to show. Course texts are joined in as
    // they are, never used as a format. The course's own texts placed as page text keep the formatting the
    // course wrote into them; the label and the description in an attribute are shown as written.
    return QStringLiteral("<tr class=\"row\" id = \"%1\">").arg(tm.m_nID) + statusCell(picture) +
           QStringLiteral("<td align=\"center\" width=\"50\">") + htmlEscaped(tm.m_strLabel) +
           QStringLiteral("</td><td align=\"center\" width=\"100\"><SPAN TITLE=\"") +
           (tm.m_pZSD ? htmlEscaped(tm.m_pZSD->m_strDesc) : QString()) + QStringLiteral("\">") +
           courseMarkup(tm.m_strZSDDesc) +
           QStringLiteral("</SPAN></td><td align=\"left\" width=\"%1\">").arg(width) + anchor.arg(tm.m_nID) +
           courseMarkup(tm.m_strTMDesc) + end;
}

// The div's width is the table's plus the scroll bar, so a 730 table gets a 750-pixel box. The div
// stays open until footer closes it with "</table></div>".
QString listBox(int height, int tableWidth) {
    // Room for the widest scroll bar the browser engine draws.
    const int scrollBar = 20;
    return QStringLiteral("<div style=\"overflow-y:auto; height:%1px; width:%2px;\">")
        .arg(height)
        .arg(tableWidth + scrollBar);
}

// Closes the list table and its scrolling div, then opens a one-row footer table `width` pixels
// wide. After `lead`, the "seq" start input starts at 1, followed by `unit` and the start and help
// buttons in both conditional forms.
QString footer(int width, const QString& lead, const QString& unit, const QString& startAlt,
               const QString& helpAlt) {
    return QStringLiteral("</table></div>\n"
                          "<TABLE   width=%1px cellpadding=\"0\" cellspacing=\"0\" >\n"
                          "<TR width=100% >\n"
                          "<TD ALIGN=\"RIGHT\" VALIGN=\"CENTER\"  class=\"t2\" width=630px >")
               .arg(width) +
           lead +
           QStringLiteral(
               "从第<input  style=\"width:50px;color:red\"  value = \"1\" type=\"text\" id=\"seq\" "
               "name=\"seq\">") +
           unit + QLatin1Char('\n') + lteIE6(startAndHelp(QStringLiteral("jpg"), startAlt, helpAlt)) +
           gteIE7(startAndHelp(QStringLiteral("png"), startAlt, helpAlt));
}

// Clicking a row marks it bgSelect, returns the previously clicked row to bgOut, and writes the
// row's index into "seq". The header row is index 0, so the first question is 1, matching the
// 1-based start position. A click on the header writes 0, which startPosition turns into 1.
QString rowScript(const QString& tableId) {
    return QStringLiteral("<script language=\"javascript\" type=\"text/javascript\">"
                          "var rows=document[\"getElementById\"](\"%1\").rows;"
                          "var seq=document[\"getElementById\"](\"seq\");"
                          "var selectIndex=-1;"
                          "for(var i=0;i<rows.length;i++) {"
                          "var row=rows[i];"
                          "row.onclick=function(){"
                          "this.className=\"bgSelect\";"
                          "if(selectIndex!=-1)rows[selectIndex].className=\"bgOut\";"
                          "selectIndex=this.rowIndex; seq.value=selectIndex;};"
                          "} "
                          "</script>")
        .arg(tableId);
}

// False without a main window. Otherwise it is true when the window's normal rectangle is shorter
// than CKorvelDlg::kHeight.
bool smallLayout() {
    const CKorvelDlg* main = CKorvelDlg::mainWindow();
    return main && main->m_rcNormal.height() < CKorvelDlg::kHeight;
}

// Any value outside 1..count falls back to the first question. With count 10, "4" gives 4, "12"
// gives 1 and "0" gives 1.
int startPosition(const QString& seq, int count) {
    const int n = tagline::toInt(seq.toUtf8());
    return n >= 1 && n <= count ? n : 1;
}

// The page goes into the skin folder under `name`. When the write fails the learner is told and
// the host is not navigated, so it keeps showing its previous page.
bool publish(PageHost& page, const QString& name, const QString& text) {
    const QString path = Globals::SkinPath(name);
    if (!textfile::write(path, text)) {
        messageBox(&page, QStringLiteral("文件创建失败!"));
        return false;
    }
    page.navigate(path);
    return true;
}

// The help window opens at the page's top-left corner in screen coordinates and runs modally. The
// unique_ptr deletes it once exec returns.
void showHelp(QWidget* page, const QString& file) {
    const QPoint at = page->mapToGlobal(QPoint(0, 0));
    auto help = std::make_unique<CHtmlPopupDlg>(Globals::SkinPath(file), at.x(), at.y(), nullptr, true);
    help->exec();
}

// m_nOrigin records which list started the player: 0 from the exercise list and 2 from the error
// review.
void showPlayer(CKorvelDlg& main, CExerPlayDlg& player, int nOrigin) {
    if (main.m_pLeftHtmlDlg)
        main.m_pLeftHtmlDlg->hide();
    main.ShowPage(&player);
    player.update();
    player.m_nOrigin = nOrigin;
}

} // namespace listpage

// Any click on a radio of class "filterrb" rebuilds the list at once, just as the search button
// does.
CExerDlg::CExerDlg(QWidget* parent) : PageHost(parent) {
    useSkinFolder();
    bindRadio(QStringLiteral("filter"), &m_nFilter);
    bindText(QStringLiteral("match"), &m_strMatch);
    bindText(QStringLiteral("seq"), &m_strSeq);
    onClick(QStringLiteral("ButtonSearch"), this, &CExerDlg::OnButtonSearch);
    onClassClick(QStringLiteral("filterrb"), this, &CExerDlg::OnFilterrb);
    onClick(QStringLiteral("btnStart"), this, &CExerDlg::OnBtnStart);
    onClick(QStringLiteral("btnHelp"), this, &CExerDlg::OnBtnHelp);
}

void CExerDlg::OnInitDialog() {
    // Nothing is built before the learner opens the list: every way to it (the exercise button, a
    // chapter of the left pane, the player's return) builds it with the statuses of that moment, and a
    // list built at start-up would cost as much as the course is large for a page nobody may open.
}

// An m_nZJID of 0 lets questions of every chapter through. An empty keyword is contained in every
// text, so it filters nothing.
bool CExerDlg::Matches(const CTM& tm) const {
    if (m_nZJID != 0 && tm.m_nZJID != m_nZJID)
        return false;
    // A keyword that reads as a number picks a question by id; any other is looked for in the
    // requirement text, character by character.
    const int id = tagline::toInt(m_strMatch.toUtf8());
    // A keyword reading as 0 is searched for as text, so "0" matches questions whose requirement
    // contains that character.
    if (!m_strMatch.isEmpty() && id != 0) {
        if (tm.m_nID != id)
            return false;
    } else if (!tm.m_strTMDesc.contains(m_strMatch)) {
        return false;
    }
    // The filter values are the radio values written in MakeExerPage: 0 is all, then 1 not done, 2
    // unfinished, 3 finished, 4 mastered. Any other value lets every status through.
    switch (m_nFilter) {
    case 1:
        return tm.m_nStatus == TMSTATUS_NOTDONE;
    case 2:
        return tm.m_nStatus == TMSTATUS_UNFINISHED;
    case 3:
        return tm.m_nStatus == TMSTATUS_FINISHED;
    case 4:
        return tm.m_nStatus == TMSTATUS_MASTERED;
    default:
        return true;
    }
}

// Reads the filter and keyword from the page now shown, then builds the new page from them and
// from chapter nZJID. The keyword is held aside and set back once the page is published;
// pushToPage then fills the new page's inputs from the bound fields.
bool CExerDlg::MakeExerPage(int nZJID) {
    m_nStart = -1;
    m_strSeq.clear();
    readFromPage();
    m_nZJID = nZJID;
    const QString keyword = m_strMatch;

    QString page = listpage::opening();
    // The filter bar is one line: the search button stays beside its keyword box, whatever the fonts.
    page += QStringLiteral("<TABLE width=730px   cellpadding=\"0\" cellspacing=\"0\" >\n"
                           "<TR width=100%\n>"
                           "<TD width=50% align=\"left\"    class=\"t1\" style=\"white-space:nowrap\">\n");
    // The radio value v is the filter number that Matches switches on, and the labels are in the
    // same order.
    const char16_t* const labels[] = {u"全部", u"未做", u"未完成", u"完成", u"掌握"};
    for (int v = 0; v < 5; ++v) {
        // The "过滤" label comes once, before the first radio button.
        if (v == 0)
            page += QStringLiteral("<label>过滤</label>");
        page += QStringLiteral("<input type=\"radio\" class =\"filterrb\"  name=\"filter\" id = \"filter\" "
                               "value=\"%1\"  /><label>%2</label>\n")
                    .arg(v)
                    .arg(QString::fromUtf16(labels[v]));
    }
    page += QStringLiteral(
        "&nbsp &nbsp &nbsp &nbsp &nbsp &nbsp &nbsp&nbsp &nbsp &nbsp &nbsp&nbsp &nbsp"
        "<label>关键字</label> &nbsp <input  style=\"width:150px\"  type=\"text\" id=\"match\" "
        "name=\"match\">\n");
    // The button's id, ButtonSearch, is what the constructor binds to OnButtonSearch; its class is
    // ButtonReview. Both conditional branches get the same png button.
    const QString search = listpage::imageButton(QStringLiteral("ButtonReview"), QString(),
                                                 QStringLiteral("ButtonSearch"), QStringLiteral("btn_search"),
                                                 QStringLiteral("png"), QStringLiteral("查找题目")) +
                           QLatin1Char('\n');
    page += listpage::lteIE6(search) + listpage::gteIE7(search);
    page += QStringLiteral("</TD></TR></TABLE>\n");

    // The list box is 382 pixels high in the small layout and 470 otherwise.
    page += listpage::listBox(listpage::smallLayout() ? 382 : 470, 730) + QLatin1Char('\n');
    page += QStringLiteral("<table id =\"tmtable\" width=730px  cellpadding=\"0\" cellspacing=\"0\">\n"
                           "<tr><th width=\"50\" class=\"thl\">状态</th><th width=\"50\">编号</th>"
                           "<th width=\"100\">知识点</th><th width=\"450\">题目要求</th></tr>\n");
    std::vector<CTM*> listed;
    for (const auto& tm : Globals::s_arrTM) {
        if (!Matches(*tm))
            continue;
        // A listed question with no knowledge point stops the whole build. No page is written, and
        // m_arrTM and the keyword stay as they were.
        if (!tm->m_pZSD) {
            messageBox(this, QStringLiteral("知识点为空!"));
            return false;
        }
        // Finished and mastered questions take the finished row form; the others take the plain
        // one.
        const bool finished = tm->m_nStatus == TMSTATUS_FINISHED || tm->m_nStatus == TMSTATUS_MASTERED;
        page += listpage::questionRow(*tm, listpage::statusPicture(tm->m_nStatus), 450, finished);
        listed.push_back(tm.get());
    }

    page += listpage::footer(730, QString(), QStringLiteral("题"), QStringLiteral("开始练习"),
                             QStringLiteral("软件使用说明"));
    page += QStringLiteral("</TD></TR></TABLE>\n") + listpage::rowScript(QStringLiteral("tmtable")) +
            QStringLiteral("</body></html>");

    // A failed write returns before m_arrTM is replaced.
    if (!listpage::publish(*this, QStringLiteral(".exer.htm"), page))
        return false;
    // The list matches the page the learner is about to see, never one that failed to build.
    m_arrTM = std::move(listed);
    m_strMatch = keyword;
    pushToPage();
    return true;
}

// A search stays within the chapter the list was last built for.
int CExerDlg::OnButtonSearch(const PageElement*) {
    MakeExerPage(m_nZJID);
    return 0;
}

// Changing the filter likewise rebuilds within the same chapter.
int CExerDlg::OnFilterrb(const PageElement*) {
    MakeExerPage(m_nZJID);
    return 0;
}

// Globals::s_bExerPlaying is tested and set under s_csExerPlay, so only one start gets through
// while it is set; a second start returns 1 at once. Each refusal below clears the flag again
// through `release`, and a successful start leaves it set.
int CExerDlg::OnBtnStart(const PageElement*) {
    readFromPage();
    {
        std::lock_guard<std::mutex> lock(Globals::s_csExerPlay);
        if (Globals::s_bExerPlaying)
            return 1;
        Globals::s_bExerPlaying = true;
    }
    CKorvelDlg* main = CKorvelDlg::mainWindow();
    CExerPlayDlg* player = main ? main->m_pExerPlayDlg : nullptr;
    auto release = [] {
        std::lock_guard<std::mutex> lock(Globals::s_csExerPlay);
        Globals::s_bExerPlaying = false;
    };
    if (!player) {
        release();
        return 0;
    }
    player->ClearTMList();
    for (CTM* tm : m_arrTM)
        player->AddTM(tm);
    // Every refusal comes before the window changes its layout, so a refused start leaves it as it was.
    if (player->m_arrTM.empty()) {
        messageBox(this, QStringLiteral("当前习题集为空，请重新选择！"));
        release();
        return 0;
    }
    if (listpage::smallLayout())
        main->ShowFullScreen();
    // An empty "seq" leaves m_nStart as it is, which MakeExerPage sets to -1, so the player starts
    // at question 1. With 8 questions, "3" starts at 3 and "9" falls back to 1.
    if (!m_strSeq.isEmpty())
        m_nStart = tagline::toInt(m_strSeq.toUtf8());
    const int count = int(player->m_arrTM.size());
    player->GotoTM(m_nStart >= 1 && m_nStart <= count ? m_nStart : 1);
    // Origin 0 marks the player as started from the exercise list.
    listpage::showPlayer(*main, *player, 0);
    return 0;
}

int CExerDlg::OnBtnHelp(const PageElement*) {
    listpage::showHelp(this, QStringLiteral("help_exer.htm"));
    return 0;
}
