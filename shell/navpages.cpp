// The generated navigation pages, line by line as the course's skin expects them.
#include "shell/navpages.h"

#include "app/records.h"
#include "platform/coursemarkup.h"

namespace navpages {
namespace {

// The footer's contact lines, chosen by the customer id, and the label of the version link.
const char16_t kContactStandard[] =
    u"Velmora 学习中心&nbsp;&nbsp;&nbsp;&nbsp;技术支持电话：400-000-0000&nbsp;&nbsp;&nbsp;&nbsp;"
    u"电子邮件：support@velmora.example";
const char16_t kContactSchool[] =
    u"Velmora 学习中心（学校版）&nbsp;&nbsp;&nbsp;&nbsp;使用中的问题请与本校机房管理员联系";
const char16_t kVersionLabel[] = u"版本";

// Describes one image button. `id` becomes the input's ID, `stem` names its two pictures under
// img/ (stem plus "_out" normally, stem plus "_in" under the pointer), and `alt` is its
// alternative text.
struct Button {
    const char* id;
    const char* stem;
    const char16_t* alt;
};

// One image button of the home strip; `blanks` separate "image" from STYLE. The button stands at the top
// of its line, so that the row is as high as the button, not as the line of a taller font.
QString buttonLine(const Button& b, const char* ext, int blanks = 3) {
    // For example, stem "btn_exer" with ext ".png" gives src "img/btn_exer_out.png", and the
    // pointer swaps it to "img/btn_exer_in.png". The same stem and extension build all three
    // picture paths, so both pictures of a button must exist in one format.
    const QString stem = QString::fromLatin1(b.stem);
    const QString e = QString::fromLatin1(ext);
    return QStringLiteral("<input type=\"image\"") + QString(blanks, QLatin1Char(' ')) +
           QStringLiteral("STYLE=\"WIDTH:100;HEIGHT:26; margin-top:0px; vertical-align:top\"  ID=\"") +
           QString::fromLatin1(b.id) + QStringLiteral("\"   src=\"img/") + stem + QStringLiteral("_out") + e +
           QStringLiteral("\" onMouseMove=\"this.src='img/") + stem + QStringLiteral("_in") + e +
           QStringLiteral("'\" onMouseOut=\"this.src='img/") + stem + QStringLiteral("_out") + e +
           QStringLiteral("'\"alt=\"") + QString::fromUtf16(b.alt) + QStringLiteral("\"/>");
}

// Both cells of the button table in one picture format.
QString buttonCells(const HomeStrip& o, const char* ext) {
    QString s;
    // The video button appears only when the course has its video folder. The analysis and update
    // buttons appear only while the learning-record database is open.
    if (o.videos)
        s += buttonLine({"ButtonVideo", "btn_video", u"我要听讲"}, ext) + QLatin1Char('\n');
    s += buttonLine({"ButtonExer", "btn_exer", u"我要练习"}, ext) + QLatin1Char('\n');
    // The test button is the only one written with two blanks before STYLE instead of three.
    s += buttonLine({"ButtonTest", "btn_test", u"我要考试"}, ext, 2) + QLatin1Char('\n');
    s += buttonLine({"ButtonErrors", "btn_review", u"我要复习"}, ext) + QLatin1Char('\n');
    // The analysis button's line also closes the left cell. The right-aligned cell that follows
    // holds the update and help buttons.
    if (o.database)
        s += buttonLine({"ButtonKSDG", "btn_ana", u"我要分析"}, ext) + QStringLiteral("</td>\n");
    s += QStringLiteral("<TD WIDTH=40% ALIGN=right VALIGN=CENTER>\n");
    if (o.database)
        s += buttonLine({"ButtonUpdate", "btn_update", u"我要升级"}, ext) + QLatin1Char('\n');
    s += buttonLine({"ButtonHelp", "btn_help", u"我要帮助"}, ext) + QLatin1Char('\n');
    return s;
}

// Pads with spaces to 84 characters and never truncates a longer line. For example, the
// 24-character "<ul class=\"chaptertype\">" gets 60 blanks appended.
QString padded(const QString& s) {
    return s.leftJustified(84, QLatin1Char(' '));
}

// `.arg(id)` fills %1 first, then cls and text fill %2 and %3 in one pass. A "%" inside the
// chapter or label text is therefore not substituted again.
QString listItem(int id, const QString& cls, const QString& text) {
    return QStringLiteral("<li class=\"title1\"><a href=\"#\" id=\"%1\" class=\"%2\">%3</a></li>")
        .arg(id)
        .arg(cls, text);
}

} // namespace

// The version link takes the footer's colour: a link colour of the course's style sheet may not show on
// the strip's background.
QString homeStrip(const HomeStrip& o) {
    // Customer ids 0 and 1 share the standard contact line and id 2 gets the school line. Any
    // other id leaves the footer cell empty.
    QString footer;
    if (o.customerId == 0 || o.customerId == 1)
        footer = QString::fromUtf16(kContactStandard);
    else if (o.customerId == 2)
        footer = QString::fromUtf16(kContactSchool);
    // The spacer pushes the footer to the bottom of the strip. The two heights differ by 88, the
    // gap between the normal window height of 688 and the small one of 600.
    const int spacer = o.smallLayout ? 468 : 556;

    QString s;
    s += QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\"><head></head>");
    s += QStringLiteral("<body background=\"img/bg.jpg\" bgproperties=fixed "
                        "style=\"font-size:12.0pt;color:#ffffff;margin-top:0px;\" >\n");
    s += QStringLiteral("<style type=\"text/css\" media=\"all\">@import \"css/css.css\";</style>");
    s += QStringLiteral("<TABLE WIDTH=100%><TR><TD WIDTH=60% ALIGN=LEFT VALIGN=top>\n");
    // Both picture sets are written. IE 6 and older read the .jpg block, IE 7 and newer the .png
    // block, and a renderer that ignores conditional comments treats both blocks as ordinary
    // comments and shows no buttons.
    s += QStringLiteral("<!--[if lte IE 6]>\n") + buttonCells(o, ".jpg") + QStringLiteral("<![endif]-->\n");
    s += QStringLiteral("<!--[if gte IE 7]>\n") + buttonCells(o, ".png") + QStringLiteral("<![endif]-->\n");
    s += QStringLiteral("</TD></TR></TABLE>\n");
    // The single argument fills both %1 placeholders, the table's height and the row's.
    s += QStringLiteral("<TABLE WIDTH=100% HEIGHT=%1px><TR WIDTH=100% HEIGHT=%1px align=\"center\"> "
                        "<TD>&nbsp;</TD> </TR></table>\n")
             .arg(spacer);
    s += QStringLiteral("<TABLE WIDTH=100% HEIGHT=32px><TR WIDTH=100% HEIGHT=32px align=\"center\">\n");
    s += QStringLiteral(
             "<TD style=\"font-size:12.0pt;font-family:宋体;\" WIDTH=85% ALIGN=Left VALIGN=CENTER>") +
         footer +
         QStringLiteral(
             "</TD><TD style=\"font-size:12.0pt;font-family:宋体;\" WIDTH=15%  ALIGN=RIGHT VALIGN=CENTER>") +
         QString::fromUtf16(kVersionLabel) +
         QStringLiteral(":<a href=\"#\" id=\"ButtonDownload\" style=\"color:inherit\">%1.%2</a></TD>")
             .arg(o.version % 10000 / 100)
             .arg(o.version % 100);
    s += QStringLiteral(" </TR></table>\n");
    s += QStringLiteral("</BODY></HTML>\n");
    return s;
}

// The head lines and the list's opening tag are padded to 84 characters each. The body tag and the
// list items are not.
QString leftList(LeftList list, const CKM* km) {
    QString s;
    s += padded(QStringLiteral("<html><head><title></title>"));
    s += padded(QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"));
    s += padded(
        QStringLiteral("<style type=\"text/css\" media=\"all\">@import \"css/css.css\";</style></head>"));
    s += QStringLiteral(
        "<body background=\"img/main_left.png\" bgproperties=fixed bgcolor=\"white\" "
        "style=\"overflow:hidden\" leftmargin=\"0\" topmargin=\"0\" marginwidth=\"0\" marginheight=\"0\">");
    s += padded(QStringLiteral("<ul class=\"chaptertype\">"));
    switch (list) {
    case LeftList::Reports: {
        const QString cls = QStringLiteral("btnAna");
        // The items are listed in the order 3, 1, 2. The id, not the position, identifies which
        // report an item stands for.
        s += listItem(3, cls, QStringLiteral("进度分析"));
        s += listItem(1, cls, QStringLiteral("用时统计"));
        s += listItem(2, cls, QStringLiteral("活动记录"));
        break;
    }
    case LeftList::Video:
    case LeftList::Exer: {
        const QString cls = list == LeftList::Video ? QStringLiteral("btnVideo") : QStringLiteral("btnExer");
        // Id 0 stands for all chapters. Each chapter follows with its own id and the label
        // "id.name", its name passed through courseMarkup. With a null km, only the all-chapters
        // item is written.
        s += listItem(0, cls, QStringLiteral("全部章节"));
        if (km)
            for (const auto& zj : km->m_arrZhangjie)
                s += listItem(zj->m_nID, cls,
                              QString::number(zj->m_nID) + QLatin1Char('.') + courseMarkup(zj->m_strName));
        break;
    }
    case LeftList::Help: {
        const char16_t* const texts[] = {u"软件说明", u"考试简介", u"考试大纲",
                                         u"常见问题", u"使用说明", u"用户协议"};
        // The help items carry ids 1 to 6 in the order of `texts`.
        for (int i = 0; i < 6; ++i)
            s += listItem(i + 1, QStringLiteral("btnHelp"), QString::fromUtf16(texts[i]));
        break;
    }
    }
    s += QStringLiteral("</ul></body></html>");
    return s;
}

QString leftExam(bool smallLayout) {
    // Like the home strip's spacer, the two heights differ by 88 pixels. The argument fills both
    // %1 placeholders.
    const int spacer = smallLayout ? 392 : 480;
    return QStringLiteral(
               "<html><head><title></title> \n"
               "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\n"
               "</head>\n"
               "<body background=\"img/test_left.jpg\" bgproperties=fixed bgcolor=\"white\" "
               "style=\"overflow:hidden\" "
               "leftmargin=\"0\" topmargin=\"0\" marginwidth=\"0\" marginheight=\"0\">\n"
               "<TABLE WIDTH=100% HEIGHT=%1px><TR WIDTH=100% HEIGHT=%1px align=\"center\"> <TD>&nbsp;</TD> "
               "</TR></table>\n"
               "<TABLE WIDTH=100% HEIGHT=51px><TR WIDTH=100% HEIGHT=51px align=\"center\">\n"
               "<TD  ALIGN=CENTER VALIGN=CENTER>\n"
               "<input class=\"btnRandom\" type=\"image\"    ID=\"btnRandom\"   "
               "src=\"img/btn_random_out.png\" "
               "onMouseMove=\"this.src='img/btn_random_in.png'\" "
               "onMouseOut=\"this.src='img/btn_random_out.png'\" "
               "alt=\"随机组卷\" />&nbsp;\n"
               " </TD></TR></table>\n"
               "</body></html>")
        .arg(spacer);
}

} // namespace navpages
