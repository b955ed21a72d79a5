// What the three study reports' pages share: span texts, head, summary lines and folded blocks.
#include "shell/reportparts.h"

#include "shell/korveldlg.h"

#include <cmath>

namespace reports {

// Multiplies by 86400 and rounds with llround, so 1.5 days gives 129600 and a span of half a
// second gives 1.
qint64 toSeconds(double days) {
    return std::llround(days * 86400.0);
}

// Fields come by integer division. For example, 90061 seconds gives days 1, hours 90061/3600 = 25
// % 24 = 1, minutes 1501 % 60 = 1 and seconds 1, so Cell writes "1天1小时1分1秒". Zero or negative
// input writes nothing.
QString spanText(qint64 seconds, SpanText kind) {
    QString s;
    if (seconds > 0) {
        const qint64 days = seconds / 86400;
        const qint64 hours = seconds / 3600 % 24;
        const qint64 minutes = seconds / 60 % 60;
        const qint64 secs = seconds % 60;
        if (days > 0)
            s += QStringLiteral("%1天").arg(days);
        if (hours > 0)
            s += QStringLiteral("%1小时").arg(hours);
        // Cell and RunTime take the short minute unit; CellMinutes and RunLength take the long
        // one.
        if (minutes > 0)
            s += QString::number(minutes) + (kind == SpanText::Cell || kind == SpanText::RunTime
                                                 ? QStringLiteral("分")
                                                 : QStringLiteral("分钟"));
        // Seconds are written only for the two cell kinds, so 59 seconds as RunTime leaves the
        // text empty.
        if (secs > 0 && (kind == SpanText::Cell || kind == SpanText::CellMinutes))
            s += QStringLiteral("%1秒").arg(secs);
    }
    // An empty cell would collapse in the table, so it gets "&nbsp;". RunTime text sits after a
    // label in running text and stays empty.
    if (s.isEmpty() && kind != SpanText::RunTime)
        return QStringLiteral("&nbsp;");
    return s;
}

// Days are not split out, so 90000 seconds gives "25小时". Seconds below a minute are dropped: 3725
// gives "1小时2分钟", and 59 gives "&nbsp;".
QString secondsText(qint64 seconds) {
    QString s;
    if (seconds >= 3600)
        s += QStringLiteral("%1小时").arg(seconds / 3600);
    seconds %= 3600;
    if (seconds >= 60)
        s += QStringLiteral("%1分钟").arg(seconds / 60);
    return s.isEmpty() ? QStringLiteral("&nbsp;") : s;
}

qint64 secondsOf(const std::optional<double>& days) {
    return days ? toSeconds(*days) : 0;
}

QString sectionHeading(const QString& title, const char* size) {
    return QStringLiteral("<h4 align=center style='margin-top:13pt;margin-right:0cm;margin-bottom:5.0pt;"
                          "margin-left:0cm;text-align:left;'><span style='font-family:黑体;font-size:%1'>%2"
                          "</span></h3>\n")
        .arg(QLatin1String(size), title);
}

QString head(const QString& title) {
    return QStringLiteral(
               "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n</head>\n"
               "<style type=\"text/css\" media=\"all\">@import \"css/css_stat.css\";</style>\n"
               "<body  style=\"overflow:hidden;font-size:12.0pt;font-family:宋体;color:black\" >\n"
               "<h3 align=center style='margin-top:0cm;margin-right:0cm;margin-bottom:8.0pt;"
               "margin-left:0cm;text-align:center;'><span style='font-family:宋体;font-size:16.0pt'>") +
           title + QStringLiteral("</span></h3>\n");
}

QString foldScript(bool closeHtml) {
    return QStringLiteral("<script language=\"javascript\" type=\"text/javascript\">"
                          "\tfunction hideaction(obj){"
                          "var img=obj;"
                          "img.imgRolln=img.src; img.src=img.lowsrc; ;img.lowsrc=img.imgRolln;"
                          "\t\tif(img.style.display=='none'){\timg.style.display='';"
                          "\t\t}else { img.style.display='none'; } }") +
           (closeHtml ? QStringLiteral("</script></html>") : QStringLiteral("</script>"));
}

// The block name goes into the script call unquoted, so it must be an element id the script can
// reach by name, such as "video1".
QString detailsLink(const QString& block) {
    return QStringLiteral("<a href=\"javascript:hideaction(%1);\">详情<img id=\"icon\" src=\"img/close.gif\" "
                          "lowsrc='img/open.gif' width=\"12\" height=\"11\" border=\"0\" /></a>")
        .arg(block);
}

// The block starts hidden and is left open; the caller closes it with "</div>".
QString foldBlock(const QString& block) {
    return QStringLiteral("<div id=\"%1\" style=\"overflow:auto;white-space:normal;vertical-align:middle;"
                          "display:none\">")
        .arg(block);
}

// Does nothing when no list is given or the query succeeded.
void noteError(const Db::Query& q, QStringList* errors) {
    if (errors && q.failed())
        *errors << q.error();
}

// With no rows in tb_op_login, min and max are NULL, so the dates and the day count stay empty.
QString summaryLines(Db* db, QStringList* errors) {
    QString first, last, days;
    {
        Db::Query q(
            db, QStringLiteral("SELECT strftime('%Y-%m-%d', min(f_start)) AS firsttime, "
                               "strftime('%Y-%m-%d', max(f_start)) AS lasttime, "
                               "julianday(max(f_start)) - julianday(min(f_start)) AS diff FROM tb_op_login"));
        if (q.next() && !q.isNull("diff")) {
            first = q.getText("firsttime");
            last = q.getText("lasttime");
            // The day count includes both end days: a difference of 2.4 days gives 207360 seconds,
            // 207360 / 86400 = 2, plus 1 gives "3".
            days = QString::number(toSeconds(q.getDouble("diff")) / 86400 + 1);
        }
        noteError(q, errors);
    }
    QString runs, runTime;
    {
        Db::Query q(db,
                    QStringLiteral("SELECT count(*) AS total, sum(%1) AS diff FROM tb_op_login").arg(kDiff));
        // count(*) always yields a row. The sum stays NULL when no row has both times, and then
        // the run time is left empty.
        if (q.next()) {
            runs = QString::number(q.getInt("total"));
            if (!q.isNull("diff"))
                runTime = spanText(toSeconds(q.getDouble("diff")), SpanText::RunTime);
        }
        noteError(q, errors);
    }
    return QStringLiteral(
               "&nbsp;&nbsp;&nbsp;&nbsp;首次学习：<u>%1</u>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;最近学习：<u>%2"
               "</u> &nbsp&nbsp;&nbsp;&nbsp;&nbsp;时间跨度：<u>%3</u>天<BR>\n")
               .arg(first, last, days) +
           QStringLiteral(
               "&nbsp;&nbsp;&nbsp;&nbsp;程序启动&nbsp;&nbsp;累计：<u>%1</u>次&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"
               "运行时长：<u>%2</u><BR>\n")
               .arg(runs, runTime);
}

// Returns nullptr when there is no main window, and the callers then publish nothing.
CHtmlDlg* reportPane() {
    CKorvelDlg* main = CKorvelDlg::mainWindow();
    return main ? main->m_pRightHtmlDlg : nullptr;
}

} // namespace reports
