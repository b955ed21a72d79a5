// The time report and the progress analysis written to ".analysis.htm", and the buttons of the three reports.
#include "shell/reports.h"

#include "app/catalog.h"
#include "app/db.h"
#include "app/globals.h"
#include "app/records.h"
#include "platform/backgroundjob.h"
#include "platform/clock.h"
#include "platform/coursemarkup.h"
#include "shell/examdlg.h"
#include "shell/exerdlg.h"
#include "shell/htmldlg.h"
#include "shell/korveldlg.h"

#include <algorithm>
#include <vector>

namespace reports {

namespace {

// A span read from a column: none when NULL.
std::optional<double> spanOf(const Db::Query& q, const char* column) {
    if (q.isNull(column))
        return std::nullopt;
    return q.getDouble(column);
}

// Sets each chapter's span from the rows (f_zjid, diff) of `statement`; chapters without a row keep theirs.
void fileChapterSpans(Db* db, const CKM& km, const QString& statement, const QVariantList& values,
                      qint64 CZhangjie::*span) {
    // Values are bound to the statement's placeholders in order. Each row is matched to a chapter
    // by a linear search, and rows whose chapter id matches no chapter are skipped. The member
    // pointer picks the field written, so the same routine fills both the lesson and the exercise
    // spans.
    Db::Query q(db, statement, values);
    while (q.next()) {
        if (q.isNull("f_zjid"))
            continue;
        const int id = q.getInt("f_zjid");
        for (const auto& zj : km.m_arrZhangjie)
            if (zj->m_nID == id) {
                // A row whose sum is NULL sets the span to 0 instead of leaving the old value.
                zj.get()->*span = secondsOf(spanOf(q, "diff"));
                break;
            }
    }
}

const QString kCell = QStringLiteral("<td align=\"center\" width=\"100\">%1</td>");
const QString kRowStart = QStringLiteral("<tr style=\"font-size:12.0pt;font-family:宋体;color:black\">");

// One centred 100-wide cell per text, in the order given.
QString cells(std::initializer_list<QString> texts) {
    QString s;
    for (const QString& t : texts)
        s += kCell.arg(t);
    return s;
}

// The lessons a chapter of the progress analysis counts, and their time.
struct LessonSums {
    int finished = 0, unfinished = 0;
    qint64 total = 0, finishedSeconds = 0, unfinishedSeconds = 0;
    // Status 1 counts as finished and any other status as unfinished. Unfinished time is the whole
    // length for status 0, otherwise the length minus the end position: length 600 with end 240
    // leaves 360.
    void add(const CVideo& v) {
        total += v.m_nLength;
        if (v.m_nStatus == 1) {
            ++finished;
            finishedSeconds += v.m_nLength;
        } else {
            ++unfinished;
            unfinishedSeconds += v.m_nStatus == 0 ? v.m_nLength : v.m_nLength - v.m_nEndPos;
        }
    }
    void add(const LessonSums& o) {
        finished += o.finished;
        unfinished += o.unfinished;
        total += o.total;
        finishedSeconds += o.finishedSeconds;
        unfinishedSeconds += o.unfinishedSeconds;
    }
    // Three "count/time" columns: all lessons, finished, unfinished. The times go through
    // secondsText.
    QString cells() const {
        return QStringLiteral(
                   "<td width=\"150\">%1/%2</td><td width=\"150\">%3/%4</td><td width=\"150\">%5/%6</td>")
            .arg(finished + unfinished)
            .arg(reports::secondsText(total))
            .arg(finished)
            .arg(reports::secondsText(finishedSeconds))
            .arg(unfinished)
            .arg(reports::secondsText(unfinishedSeconds));
    }
};

// The questions of a chapter of the progress analysis by status.
struct QuestionCounts {
    int total = 0, notDone = 0, unfinished = 0, finished = 0, mastered = 0;
    // Any status other than the three named ones counts as not done, so total equals the sum of
    // the four counts.
    void add(int status) {
        ++total;
        if (status == TMSTATUS_UNFINISHED)
            ++unfinished;
        else if (status == TMSTATUS_FINISHED)
            ++finished;
        else if (status == TMSTATUS_MASTERED)
            ++mastered;
        else
            ++notDone;
    }
    void add(const QuestionCounts& o) {
        total += o.total;
        notDone += o.notDone;
        unfinished += o.unfinished;
        finished += o.finished;
        mastered += o.mastered;
    }
    QString cells() const {
        return QStringLiteral("<td width=\"60\">%1</td><td width=\"60\">%2</td><td width=\"60\">%3</td>"
                              "<td width=\"60\">%4</td><td width=\"60\">%5</td>")
            .arg(total)
            .arg(notDone)
            .arg(unfinished)
            .arg(finished)
            .arg(mastered);
    }
};

// The number of a lesson: its file name between the first and the last dot.
QString lessonNumber(const QString& fileName) {
    // "a.03.mp4" gives "03". A name with fewer than two dots gives an empty number.
    const qsizetype first = fileName.indexOf(QLatin1Char('.'));
    const qsizetype last = fileName.lastIndexOf(QLatin1Char('.'));
    return first < last ? fileName.mid(first + 1, last - first - 1) : QString();
}

const QString kStatTable =
    QStringLiteral("<table id =\"table\" width=730px  cellpadding=\"0\" cellspacing=\"0\">\n");

// A chapter's row of counts with its details link, and the start of its folded table of details.
QString chapterRow(int c, const QString& name, const QString& counts, const QString& block) {
    // Opens a one-row table with the chapter number, its name through courseMarkup, the counts and
    // the details link, closes it, then opens the hidden block and its detail table. The caller
    // adds the rows and closes both with "</table></div>".
    return kStatTable + QStringLiteral("<tr><td  width=\"200\">%1.").arg(c) + courseMarkup(name) +
           QStringLiteral("</td>") + counts + QStringLiteral("\n<td width = 60px>") + detailsLink(block) +
           QStringLiteral("</td></tr></table>\n") + foldBlock(block) + QLatin1Char('\n') + kDetailTable;
}

} // namespace

} // namespace reports

int CHtmlDlg::OnBtnAna(const PageElement* pElement) {
    if (!pElement)
        return 0;
    // Element id 1 builds the time report, 2 the activity record, 3 the progress analysis; other
    // ids do nothing.
    switch (tagline::toInt(pElement->id.toUtf8())) {
    case 1:
        MakeTimeReport();
        break;
    case 2:
        MakeActivityReport();
        break;
    case 3:
        MakeProgressReport();
        break;
    default:
        break;
    }
    return 0;
}

QString reports::timePage(Db* db, const CKM* km) {
    // The lesson columns appear only when videos are not switched off.
    const bool lessons = !Globals::s_bNoVideo;
    QString s = head(QStringLiteral("学习用时分析报告")) + summaryLines(db);
    s += sectionHeading(QStringLiteral("时间分布"), "14.0pt");
    // Under the summary lines and the heading, the list fits the part of the right pane on the screen.
    s += listpage::listBox(listpage::smallLayout() ? 312 : 400, 730);
    s += QStringLiteral(
        "<table id =\"table\" width=730px  style=\"font-size:12.0pt;font-family:宋体;color:black\" "
        "cellpadding=\"0\" cellspacing=\"0\">\n");
    if (lessons)
        s += QStringLiteral(
            "<tr><th align=\"center\" valign=\"middle\" width=\"70\" class=\"thl\">章节</th><th "
            "align=\"center\"   "
            "valign=\"middle\"  width=\"100\">听课</th><th align=\"center\"  valign=\"middle\"  "
            "width=\"100\">练习"
            "</th><th align=\"center\"  valign=\"middle\"  width=\"100\">总计</th> <th align=\"center\"  "
            "valign=\"middle\"  width=\"70\">考试</th><th align=\"center\"  valign=\"middle\"  "
            "width=\"100\">用时"
            "</th></tr>\n");
    else
        s += QStringLiteral("<tr><th align=\"center\" valign=\"middle\" width=\"70\" "
                            "class=\"thl\">章节</th><th align=\"center\"  "
                            "valign=\"middle\"  width=\"100\">练习</th> <th align=\"center\"  "
                            "valign=\"middle\"  width=\"70\">考试"
                            "</th><th align=\"center\"  valign=\"middle\"  width=\"100\">用时</th></tr>\n");

    // The empty vectors give the references something to bind to when there is no subject; the
    // table then holds only the total row.
    static const std::vector<std::unique_ptr<CZhangjie>> kNoChapters;
    static const std::vector<std::unique_ptr<CTest>> kNoPapers;
    const auto& chapters = km ? km->m_arrZhangjie : kNoChapters;
    const auto& papers = km ? km->m_arrTest : kNoPapers;
    // The spans are written into the subject's chapters and papers before any row is built. A
    // chapter or paper absent from these reads keeps the span an earlier call gave it.
    if (km) {
        fileChapterSpans(
            db, *km,
            QStringLiteral("SELECT f_zjid, sum(%1) AS diff FROM tb_op_video GROUP BY f_zjid").arg(kDiff), {},
            &CZhangjie::m_spanVideo);
        fileChapterSpans(
            db, *km,
            QStringLiteral("SELECT f_zjid, sum(%1) AS diff FROM tb_op_tm WHERE substr(f_opid, 1, 2) = ? "
                           "GROUP BY f_zjid")
                .arg(kDiff),
            {kExerciseOp}, &CZhangjie::m_spanExer);
        Db::Query q(db,
                    QStringLiteral("SELECT f_id, sum(%1) AS diff FROM tb_op_test GROUP BY f_id").arg(kDiff));
        // Papers are matched by id, and rows for unknown ids are ignored. A NULL sum sets the
        // paper's span to 0.
        while (q.next()) {
            const int id = q.getInt("f_id");
            for (const auto& t : papers)
                if (t->m_nID == id) {
                    t->m_spanTest = secondsOf(spanOf(q, "diff"));
                    break;
                }
        }
    }

    qint64 video = 0, exer = 0, exam = 0;
    // Row j pairs chapter j with paper j independently. For example, 5 chapters and 3 papers give
    // 5 rows, the last two with blank paper cells.
    const size_t n = std::max(chapters.size(), papers.size());
    for (size_t j = 0; j < n; ++j) {
        s += kRowStart;
        if (j < chapters.size()) {
            const CZhangjie& zj = *chapters[j];
            video += zj.m_spanVideo;
            exer += zj.m_spanExer;
            s += kCell.arg(QStringLiteral("第%1章").arg(zj.m_nID));
            if (lessons)
                s += cells({spanText(zj.m_spanVideo, SpanText::Cell), spanText(zj.m_spanExer, SpanText::Cell),
                            spanText(zj.m_spanExer + zj.m_spanVideo, SpanText::Cell)});
            else
                s += kCell.arg(spanText(zj.m_spanExer, SpanText::Cell));
        } else {
            // Blank cells keep each row's column count equal to the header's.
            s += kCell.arg(QStringLiteral("&nbsp;"));
            const QString blank = QStringLiteral("&nbsp;");
            s += lessons ? cells({blank, blank, blank}) : kCell.arg(blank);
        }
        if (j < papers.size()) {
            exam += papers[j]->m_spanTest;
            s += cells({QStringLiteral("考卷%1").arg(papers[j]->m_nID),
                        spanText(papers[j]->m_spanTest, SpanText::Cell)});
        } else {
            s += cells({QStringLiteral("&nbsp;"), QStringLiteral("&nbsp;")});
        }
        s += QStringLiteral("</tr>\n");
    }

    const QString blank = QStringLiteral("&nbsp;");
    s += QStringLiteral("<tr  style=\"font-size:12.0pt;font-family:宋体;color:black\">") +
         kCell.arg(QStringLiteral("合计"));
    // In the total row, the paper-number column is blank. The exercise total uses CellMinutes,
    // with the long minute unit and seconds kept, unlike the chapter cells.
    if (lessons)
        s += cells({spanText(video, SpanText::Cell), spanText(exer, SpanText::CellMinutes),
                    spanText(exer + video, SpanText::Cell), blank, spanText(exam, SpanText::Cell)});
    else
        s += cells({spanText(exer, SpanText::CellMinutes), blank, spanText(exam, SpanText::Cell)});
    s += QStringLiteral("</tr>\n");
    s += QStringLiteral("</table></div></body></html>");
    return s;
}

void CHtmlDlg::MakeTimeReport() {
    PublishReport(reports::timePage(Globals::s_pConnection, Globals::s_pCurKM));
}

// The pane is the main window's right pane, whichever dialog calls this. Without it nothing is
// written.
void CHtmlDlg::PublishReport(const QString& text) {
    CHtmlDlg* pane = reports::reportPane();
    if (!pane)
        return;
    // The pane's report job is cleared before the page is written to the report file and shown in
    // the pane.
    pane->m_pReportJob.reset();
    listpage::publish(*pane, reports::kReportFile, text);
}

// The block ids "video<c>" and "exer<c>" number chapters from 1. The two prefixes keep the ids of
// the two sections apart.
QString reports::progressPage(const CKM* km) {
    QString s = head(QStringLiteral("学习进度分析"));
    s += listpage::listBox(listpage::smallLayout() ? 382 : 470, 730);

    if (!Globals::s_bNoVideo) {
        s += sectionHeading(QStringLiteral("学习环节：听课"), "12.0pt");
        s += kStatTable;
        s += QStringLiteral(
            "<tr><td align=\"center\" width=\"200\">章节</td><td align=\"center\" width=\"150\">"
            "总节数/时长</td><td align=\"center\" width=\"150\">完成节数/时长</td><td "
            "align=\"center\"width=\"150\">未完成节数/时长</td><td align=\"center\"width=\"60\">"
            "&nbsp;</td></tr></table>\n");
        LessonSums all;
        int c = 0;
        // Lessons are tied to a chapter by chapter id. A lesson in no chapter appears in no row
        // and in no total.
        if (km)
            for (const auto& zj : km->m_arrZhangjie) {
                ++c;
                LessonSums sums;
                QString rows;
                for (const auto& v : km->m_arrVideo) {
                    if (v->m_nZJID != zj->m_nID)
                        continue;
                    sums.add(*v);
                    const QString number = htmlEscaped(lessonNumber(v->m_strFileName));
                    // Status 0 leaves the status cell blank, status 1 shows img_r.png, and any
                    // other status shows img_hr.png.
                    if (v->m_nStatus == 0)
                        rows += QStringLiteral(
                                    "<tr class=\"row\"><td  width=\"50\" class=\"spec\">&nbsp;</td><td "
                                    "align=center width=\"150\">%1</td><td width=\"530\">%2</td></tr>\n")
                                    .arg(number, courseMarkup(v->m_strDesc));
                    else
                        rows += QStringLiteral("<tr class=\"row\" ><td  align=\"center\" width=\"50\" "
                                               "class=\"spec\"><img src=\"img/%1\"></td><td align=center "
                                               "width=\"150\">%2</td><td width=\"530\">%3</td></tr>\n")
                                    .arg(v->m_nStatus == 1 ? QStringLiteral("img_r.png")
                                                           : QStringLiteral("img_hr.png"),
                                         number, courseMarkup(v->m_strDesc));
                }
                // The rows are gathered first because chapterRow needs the sums before the rows
                // can be written.
                all.add(sums);
                s += chapterRow(c, zj->m_strName, sums.cells(), QStringLiteral("video%1").arg(c));
                s += QStringLiteral(
                    "<tr><th align=\"center\" width=\"50\" class=\"thl\">状态</th><th align=\"center\" "
                    "width=\"150\">编号</th><th align=\"center\"width=\"530\">内容</th></tr>\n");
                s += rows + QStringLiteral("</table></div>");
            }
        s += kStatTable;
        s += QStringLiteral("<tr><td  width=\"200\">合计</td>") + all.cells() +
             QStringLiteral("<td width = 60px>&nbsp;</td></tr></table>\n");
    }

    s += sectionHeading(QStringLiteral("学习环节：练习"), "12.0pt");
    s += kStatTable;
    s += QStringLiteral(
        "<tr><td align=\"center\" width=\"200\">章节</td><td align=\"center\" width=\"60\">总数</td>"
        "<td align=\"center\" width=\"60\">未做</td><td align=\"center\"width=\"60\">未完成</td><td "
        "align=\"center\"width=\"60\">完成</td><td align=\"center\"width=\"60\">掌握</td><td "
        "align=\"center\"width=\"60\">&nbsp;</td></tr></table>\n");
    QuestionCounts all;
    int c = 0;
    if (km)
        for (const auto& zj : km->m_arrZhangjie) {
            ++c;
            QuestionCounts counts;
            // The counts come from the questions under the chapter's m_arrZSD, while the listed
            // rows come from Globals::s_arrTM matched by chapter id.
            for (const auto& zsd : zj->m_arrZSD)
                for (const CTM* tm : zsd->m_arrTM)
                    counts.add(tm->m_nStatus);
            all.add(counts);
            s += chapterRow(c, zj->m_strName, counts.cells(), QStringLiteral("exer%1").arg(c));
            // The last argument is true for finished or mastered questions.
            for (const auto& tm : Globals::s_arrTM)
                if (tm->m_nZJID == zj->m_nID)
                    s += listpage::questionRow(*tm, listpage::statusPicture(tm->m_nStatus), 450,
                                               tm->m_nStatus == TMSTATUS_FINISHED ||
                                                   tm->m_nStatus == TMSTATUS_MASTERED);
            s += QStringLiteral("</table></div>\n");
        }
    s += kStatTable;
    s += QStringLiteral("<tr><td  width=\"200\">合计</td>") + all.cells() +
         QStringLiteral("<td width=\"60\">&nbsp;</td></tr></table>\n");

    s += sectionHeading(QStringLiteral("学习环节：考试"), "12.0pt");
    s += QStringLiteral("<table id =\"examtable\" width=550px  cellpadding=\"0\" cellspacing=\"0\">\n");
    s += QStringLiteral(
        "<tr><td  align=\"center\" width=\"50\" >状态</td><td  align=\"center\" width=\"100\">编号</td>"
        "<td  align=\"center\" width=\"100\">上次得分</td><td  align=\"center\" width=\"200\">上次考试"
        "时间</td><td  align=\"center\" width=\"100\">上次用时</td></tr>\n");
    // Each paper's last change is shown in local time as month-day hour:minute.
    if (km)
        for (const auto& t : km->m_arrTest)
            s += paperRow(*t,
                          clockservice::localTime(t->m_tLastChange).toString(QStringLiteral("MM-dd HH:mm")));
    s += QStringLiteral("</table>");
    // foldScript(true) ends the document after the body.
    s += QStringLiteral("</div></body>") + foldScript(true);
    return s;
}

void CHtmlDlg::MakeProgressReport() {
    const CKorvelDlg* main = CKorvelDlg::mainWindow();
    // The subject here is the main window's m_pKM, not Globals::s_pCurKM as in the time report.
    // With no main window, the page has headings and total rows only.
    PublishReport(reports::progressPage(main ? main->m_pKM : nullptr));
}
