// The generated home strip and left pane: exact text for the base cases, the layout matrix for the rest, and
// the random-paper button held down by the learner.
#include "app/records.h"
#include "platform/codepage.h"
#include "platform/textfile.h"
#include "shell/navpages.h"
#include "tests/shell/pagetest.h"
#include "tests/shell/shellfixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace {

// Lines joined with CR LF where the file has line ends; `last` has none after it.
QByteArray onDisk(const QStringList& lines, bool finalLineEnd) {
    // The golden pages are compared as bytes, so lines are joined with CR LF here; for example
    // {"a","b"} with finalLineEnd gives a, CR LF, b, CR LF before encoding.
    QString text = lines.join(QStringLiteral("\r\n"));
    // With finalLineEnd false the text ends on its last line; the exam pane's golden uses that
    // form, and the home strip's uses the other.
    if (finalLineEnd)
        text += QStringLiteral("\r\n");
    // The left list's expectation is encoded with the same codepage::toGbk call, so the Chinese
    // captions compare byte for byte in every golden.
    return codepage::toGbk(text);
}

// Shared by the base-case golden and by the matrix rows for customer ids 0 and 1, which expect
// this same footer cell.
const char16_t kStandardFooter[] =
    u"Velmora 学习中心&nbsp;&nbsp;&nbsp;&nbsp;技术支持电话：400-000-0000&nbsp;&nbsp;&nbsp;&nbsp;"
    u"电子邮件：support@velmora.example";

// Base case: videos and database on, customer 0, large layout. Every character counts, including
// the spacing between attributes, such as the two spaces before STYLE on ButtonTest and the
// missing space before alt.
TEST(HomeStrip, BaseCaseIsWrittenExactly) {
    navpages::HomeStrip o;
    o.videos = true;
    o.database = true;
    o.customerId = 0;
    o.smallLayout = false;
    // 20120302 shows as "3.2": the month and day without leading zeros, as the matrix rows
    // 20121231 → "12.31" and 20110915 → "9.15" also expect.
    o.version = 20120302;
    // Each button appears twice: once inside the "lte IE 6" conditional comment with .jpg
    // pictures, and once inside "gte IE 7" with .png. The large layout's spacer is 556px.
    const QStringList golden = {
        QStringLiteral(
            "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head></head><body background=\"img/bg.jpg\" "
            "bgproperties=fixed style=\"font-size:12.0pt;color:#ffffff;margin-top:0px;\" >"),
        QStringLiteral(
            "<style type=\"text/css\" media=\"all\">@import \"css/css.css\";</style><TABLE WIDTH=100%><TR>"
            "<TD WIDTH=60% ALIGN=LEFT VALIGN=top>"),
        QStringLiteral("<!--[if lte IE 6]>"),
        QStringLiteral("<input type=\"image\"   STYLE=\"WIDTH:100;HEIGHT:26; margin-top:0px; "
                       "vertical-align:top\"  ID=\"ButtonVideo\"   "
                       "src=\"img/btn_video_out.jpg\" onMouseMove=\"this.src='img/btn_video_in.jpg'\" "
                       "onMouseOut=\"this.src='img/btn_video_out.jpg'\"alt=\"我要听讲\"/>"),
        QStringLiteral("<input type=\"image\"   STYLE=\"WIDTH:100;HEIGHT:26; margin-top:0px; "
                       "vertical-align:top\"  ID=\"ButtonExer\"   "
                       "src=\"img/btn_exer_out.jpg\" onMouseMove=\"this.src='img/btn_exer_in.jpg'\" "
                       "onMouseOut=\"this.src='img/btn_exer_out.jpg'\"alt=\"我要练习\"/>"),
        QStringLiteral("<input type=\"image\"  STYLE=\"WIDTH:100;HEIGHT:26; margin-top:0px; "
                       "vertical-align:top\"  ID=\"ButtonTest\"   "
                       "src=\"img/btn_test_out.jpg\" onMouseMove=\"this.src='img/btn_test_in.jpg'\" "
                       "onMouseOut=\"this.src='img/btn_test_out.jpg'\"alt=\"我要考试\"/>"),
        QStringLiteral("<input type=\"image\"   STYLE=\"WIDTH:100;HEIGHT:26; margin-top:0px; "
                       "vertical-align:top\"  ID=\"ButtonErrors\"   "
                       "src=\"img/btn_review_out.jpg\" onMouseMove=\"this.src='img/btn_review_in.jpg'\" "
                       "onMouseOut=\"this.src='img/btn_review_out.jpg'\"alt=\"我要复习\"/>"),
        QStringLiteral("<input type=\"image\"   STYLE=\"WIDTH:100;HEIGHT:26; margin-top:0px; "
                       "vertical-align:top\"  ID=\"ButtonKSDG\"   "
                       "src=\"img/btn_ana_out.jpg\" onMouseMove=\"this.src='img/btn_ana_in.jpg'\" "
                       "onMouseOut=\"this.src='img/btn_ana_out.jpg'\"alt=\"我要分析\"/></td>"),
        QStringLiteral("<TD WIDTH=40% ALIGN=right VALIGN=CENTER>"),
        QStringLiteral("<input type=\"image\"   STYLE=\"WIDTH:100;HEIGHT:26; margin-top:0px; "
                       "vertical-align:top\"  ID=\"ButtonUpdate\"   "
                       "src=\"img/btn_update_out.jpg\" onMouseMove=\"this.src='img/btn_update_in.jpg'\" "
                       "onMouseOut=\"this.src='img/btn_update_out.jpg'\"alt=\"我要升级\"/>"),
        QStringLiteral("<input type=\"image\"   STYLE=\"WIDTH:100;HEIGHT:26; margin-top:0px; "
                       "vertical-align:top\"  ID=\"ButtonHelp\"   "
                       "src=\"img/btn_help_out.jpg\" onMouseMove=\"this.src='img/btn_help_in.jpg'\" "
                       "onMouseOut=\"this.src='img/btn_help_out.jpg'\"alt=\"我要帮助\"/>"),
        QStringLiteral("<![endif]-->"),
        QStringLiteral("<!--[if gte IE 7]>"),
        QStringLiteral("<input type=\"image\"   STYLE=\"WIDTH:100;HEIGHT:26; margin-top:0px; "
                       "vertical-align:top\"  ID=\"ButtonVideo\"   "
                       "src=\"img/btn_video_out.png\" onMouseMove=\"this.src='img/btn_video_in.png'\" "
                       "onMouseOut=\"this.src='img/btn_video_out.png'\"alt=\"我要听讲\"/>"),
        QStringLiteral("<input type=\"image\"   STYLE=\"WIDTH:100;HEIGHT:26; margin-top:0px; "
                       "vertical-align:top\"  ID=\"ButtonExer\"   "
                       "src=\"img/btn_exer_out.png\" onMouseMove=\"this.src='img/btn_exer_in.png'\" "
                       "onMouseOut=\"this.src='img/btn_exer_out.png'\"alt=\"我要练习\"/>"),
        QStringLiteral("<input type=\"image\"  STYLE=\"WIDTH:100;HEIGHT:26; margin-top:0px; "
                       "vertical-align:top\"  ID=\"ButtonTest\"   "
                       "src=\"img/btn_test_out.png\" onMouseMove=\"this.src='img/btn_test_in.png'\" "
                       "onMouseOut=\"this.src='img/btn_test_out.png'\"alt=\"我要考试\"/>"),
        QStringLiteral("<input type=\"image\"   STYLE=\"WIDTH:100;HEIGHT:26; margin-top:0px; "
                       "vertical-align:top\"  ID=\"ButtonErrors\"   "
                       "src=\"img/btn_review_out.png\" onMouseMove=\"this.src='img/btn_review_in.png'\" "
                       "onMouseOut=\"this.src='img/btn_review_out.png'\"alt=\"我要复习\"/>"),
        QStringLiteral("<input type=\"image\"   STYLE=\"WIDTH:100;HEIGHT:26; margin-top:0px; "
                       "vertical-align:top\"  ID=\"ButtonKSDG\"   "
                       "src=\"img/btn_ana_out.png\" onMouseMove=\"this.src='img/btn_ana_in.png'\" "
                       "onMouseOut=\"this.src='img/btn_ana_out.png'\"alt=\"我要分析\"/></td>"),
        QStringLiteral("<TD WIDTH=40% ALIGN=right VALIGN=CENTER>"),
        QStringLiteral("<input type=\"image\"   STYLE=\"WIDTH:100;HEIGHT:26; margin-top:0px; "
                       "vertical-align:top\"  ID=\"ButtonUpdate\"   "
                       "src=\"img/btn_update_out.png\" onMouseMove=\"this.src='img/btn_update_in.png'\" "
                       "onMouseOut=\"this.src='img/btn_update_out.png'\"alt=\"我要升级\"/>"),
        QStringLiteral("<input type=\"image\"   STYLE=\"WIDTH:100;HEIGHT:26; margin-top:0px; "
                       "vertical-align:top\"  ID=\"ButtonHelp\"   "
                       "src=\"img/btn_help_out.png\" onMouseMove=\"this.src='img/btn_help_in.png'\" "
                       "onMouseOut=\"this.src='img/btn_help_out.png'\"alt=\"我要帮助\"/>"),
        QStringLiteral("<![endif]-->"),
        QStringLiteral("</TD></TR></TABLE>"),
        QStringLiteral(
            "<TABLE WIDTH=100% HEIGHT=556px><TR WIDTH=100% HEIGHT=556px align=\"center\"> <TD>&nbsp;</TD> "
            "</TR></table>"),
        QStringLiteral("<TABLE WIDTH=100% HEIGHT=32px><TR WIDTH=100% HEIGHT=32px align=\"center\">"),
        QStringLiteral(
            "<TD style=\"font-size:12.0pt;font-family:宋体;\" WIDTH=85% ALIGN=Left VALIGN=CENTER>") +
            QString::fromUtf16(kStandardFooter) +
            QStringLiteral(
                "</TD><TD style=\"font-size:12.0pt;font-family:宋体;\" WIDTH=15%  ALIGN=RIGHT VALIGN=CENTER>"
                "版本:<a href=\"#\" id=\"ButtonDownload\" style=\"color:inherit\">3.2</a></TD> "
                "</TR></table>"),
        QStringLiteral("</BODY></HTML>"),
    };
    // The comparison is on bytes, not on the QString, so both the encoding and the line ends that
    // toDisk writes must match.
    const QByteArray written = textfile::toDisk(navpages::homeStrip(o));
    const QByteArray expected = onDisk(golden, true);
    // On failure the written bytes are printed whole, so the first differing line can be found.
    EXPECT_EQ(written, expected) << written.toStdString();
}

// The other combinations are checked by counts and fragments rather than by whole pages, so each
// row states only what its inputs change.
TEST(HomeStrip, ButtonsSpacerAndFooterFollowTheCourseAndWindow) {
    struct Case {
        bool videos, database;
        int customerId;
        bool small;
        int version;
        const char16_t* footer; // nullptr: the footer cell is empty
        // The text expected inside the version link, derived from version as month and day.
        const char* versionText;
    };
    // The footer expected for customer 2 and no other row.
    const char16_t* school =
        u"Velmora 学习中心（学校版）&nbsp;&nbsp;&nbsp;&nbsp;使用中的问题请与本校机房管理员联系";
    // Footers by row: ids 0 and 1 get the standard footer, 2 the school one, and 3 and -1 an empty
    // cell. The small layout is exercised by ids 2 and 3.
    const Case cases[] = {
        {true, true, 0, false, 20120302, kStandardFooter, "3.2"},
        {false, true, 1, false, 20120302, kStandardFooter, "3.2"},
        {true, false, 2, true, 20120302, school, "3.2"},
        {false, false, 3, true, 20121231, nullptr, "12.31"},
        {true, true, -1, false, 20110915, nullptr, "9.15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "videos " << c.videos << " db " << c.database << " customer "
                                        << c.customerId << " small " << c.small);
        // Aggregate initialization fills fields in declaration order, so this relies on HomeStrip
        // declaring videos, database, customerId, smallLayout and version first, in that order.
        navpages::HomeStrip o{c.videos, c.database, c.customerId, c.small, c.version};
        // page is the string before toDisk, with \n line ends, which the 40% cell count below
        // depends on.
        const QString page = navpages::homeStrip(o);
        // Each button twice (JPEG and PNG variant) or not at all.
        auto count = [&](const char* id) {
            // Matches the upper-case ID attribute only, since QString::count is case-sensitive by
            // default; the lower-case id of the download link is not counted.
            return page.count(QStringLiteral("ID=\"%1\"").arg(QLatin1String(id)));
        };
        EXPECT_EQ(count("ButtonVideo"), c.videos ? 2 : 0);
        // The analysis and update buttons both follow the database flag, not the videos flag.
        EXPECT_EQ(count("ButtonKSDG"), c.database ? 2 : 0);
        EXPECT_EQ(count("ButtonUpdate"), c.database ? 2 : 0);
        // These four are written in every row, once per variant.
        for (const char* always : {"ButtonExer", "ButtonTest", "ButtonErrors", "ButtonHelp"})
            EXPECT_EQ(count(always), 2) << always;
        // Each button names three pictures per variant (src, onMouseMove, onMouseOut), so the .jpg
        // and .png counts differ only by the background. For example, seven buttons give 21 .png
        // and 22 .jpg.
        EXPECT_EQ(page.count(QStringLiteral(".png")),
                  page.count(QStringLiteral(".jpg")) - 1); // and img/bg.jpg
        // The version link sits outside both conditional blocks, so it is written once.
        EXPECT_EQ(page.count(QStringLiteral("id=\"ButtonDownload\"")), 1);
        // The picture-free cell line is in both variants whatever the buttons are.
        EXPECT_EQ(page.count(QStringLiteral("<TD WIDTH=40% ALIGN=right VALIGN=CENTER>\n")), 2);

        // Both TABLE and TR carry the height, hence two matches: 468px in the small layout, 556px
        // otherwise.
        const QString spacer = c.small ? QStringLiteral("HEIGHT=468px") : QStringLiteral("HEIGHT=556px");
        EXPECT_EQ(page.count(spacer), 2);
        // The cell is matched from ">" to "</TD>", so an empty footer must leave nothing between
        // them.
        const QString cell = QStringLiteral("WIDTH=85% ALIGN=Left VALIGN=CENTER>") +
                             (c.footer ? QString::fromUtf16(c.footer) : QString()) + QStringLiteral("</TD>");
        EXPECT_TRUE(page.contains(cell));
        // For example, 20121231 must give ">12.31</a>".
        EXPECT_TRUE(page.contains(QStringLiteral(">%1</a>").arg(QLatin1String(c.versionText))));
        // The width values such as 100% and 85% must each be written with a single percent sign.
        EXPECT_FALSE(page.contains(QStringLiteral("%%")));
    }
}

// leftList is checked for several list kinds against one head and tail, then leftExam in both
// layouts.
TEST(LeftPane, ListAndExamLayoutsAreWrittenExactly) {
    // Each head line is padded with spaces to 84 characters, with no line end. For example, the
    // 27-character "<html><head><title></title>" gets 57 spaces; leftJustified does not cut longer
    // lines.
    auto pad = [](const char* s) { return QString::fromUtf8(s).leftJustified(84); };
    const QString head =
        pad("<html><head><title></title>") +
        pad("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">") +
        pad("<style type=\"text/css\" media=\"all\">@import \"css/css.css\";</style></head>") +
        QStringLiteral("<body background=\"img/main_left.png\" bgproperties=fixed bgcolor=\"white\" "
                       "style=\"overflow:hidden\" leftmargin=\"0\" topmargin=\"0\" marginwidth=\"0\" "
                       "marginheight=\"0\">") +
        pad("<ul class=\"chaptertype\">");
    // The list page has no line ends at all, unlike the exam pane below.
    const QString tail = QStringLiteral("</ul></body></html>");

    // Chapters 1 and 3 leave a gap, so the video items must take their id and number from m_nID,
    // not from the position in the list. The "<BR>" in the second name is expected in the output
    // as it stands.
    CKM km;
    for (auto [id, name] : {std::pair{1, u"启动与退出"}, std::pair{3, u"数据<BR>输入"}}) {
        auto zj = std::make_unique<CZhangjie>();
        zj->m_nID = id;
        zj->m_strName = QString::fromUtf16(name);
        km.m_arrZhangjie.push_back(std::move(zj));
    }
    // An empty course and a null course must both give only the all-chapters item, with id 0.
    CKM empty;
    struct Case {
        navpages::LeftList list;
        const CKM* km;
        QString items;
    };
    // The Reports and Help lists are fixed whatever the course holds; Reports comes in the order
    // 3, 1, 2.
    const Case cases[] = {
        {navpages::LeftList::Reports, &km,
         QStringLiteral("<li class=\"title1\"><a href=\"#\" id=\"3\" class=\"btnAna\">进度分析</a></li>"
                        "<li class=\"title1\"><a href=\"#\" id=\"1\" class=\"btnAna\">用时统计</a></li>"
                        "<li class=\"title1\"><a href=\"#\" id=\"2\" class=\"btnAna\">活动记录</a></li>")},
        {navpages::LeftList::Video, &km,
         QStringLiteral(
             "<li class=\"title1\"><a href=\"#\" id=\"0\" class=\"btnVideo\">全部章节</a></li>"
             "<li class=\"title1\"><a href=\"#\" id=\"1\" class=\"btnVideo\">1.启动与退出</a></li>"
             "<li class=\"title1\"><a href=\"#\" id=\"3\" class=\"btnVideo\">3.数据<BR>输入</a></li>")},
        {navpages::LeftList::Exer, &empty,
         QStringLiteral("<li class=\"title1\"><a href=\"#\" id=\"0\" class=\"btnExer\">全部章节</a></li>")},
        {navpages::LeftList::Exer, nullptr,
         QStringLiteral("<li class=\"title1\"><a href=\"#\" id=\"0\" class=\"btnExer\">全部章节</a></li>")},
        {navpages::LeftList::Help, &km,
         QStringLiteral("<li class=\"title1\"><a href=\"#\" id=\"1\" class=\"btnHelp\">软件说明</a></li>"
                        "<li class=\"title1\"><a href=\"#\" id=\"2\" class=\"btnHelp\">考试简介</a></li>"
                        "<li class=\"title1\"><a href=\"#\" id=\"3\" class=\"btnHelp\">考试大纲</a></li>"
                        "<li class=\"title1\"><a href=\"#\" id=\"4\" class=\"btnHelp\">常见问题</a></li>"
                        "<li class=\"title1\"><a href=\"#\" id=\"5\" class=\"btnHelp\">使用说明</a></li>"
                        "<li class=\"title1\"><a href=\"#\" id=\"6\" class=\"btnHelp\">用户协议</a></li>")},
    };
    for (const Case& c : cases) {
        // Failures are labelled by the enum's integer value.
        SCOPED_TRACE(static_cast<int>(c.list));
        // The expected bytes are the encoded concatenation with no line ends added, matching a
        // page written on one line.
        EXPECT_EQ(textfile::toDisk(navpages::leftList(c.list, c.km)), codepage::toGbk(head + c.items + tail));
    }

    // Joined with CR LF and with no line end after the last line. The trailing space on the first
    // line and the leading space of " </TD>" are part of the page.
    const QStringList exam = {
        QStringLiteral("<html><head><title></title> "),
        QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"),
        QStringLiteral("</head>"),
        QStringLiteral("<body background=\"img/test_left.jpg\" bgproperties=fixed bgcolor=\"white\" "
                       "style=\"overflow:hidden\" "
                       "leftmargin=\"0\" topmargin=\"0\" marginwidth=\"0\" marginheight=\"0\">"),
        QStringLiteral("<TABLE WIDTH=100% HEIGHT=480px><TR WIDTH=100% HEIGHT=480px align=\"center\"> "
                       "<TD>&nbsp;</TD> </TR></table>"),
        QStringLiteral("<TABLE WIDTH=100% HEIGHT=51px><TR WIDTH=100% HEIGHT=51px align=\"center\">"),
        QStringLiteral("<TD  ALIGN=CENTER VALIGN=CENTER>"),
        QStringLiteral(
            "<input class=\"btnRandom\" type=\"image\"    ID=\"btnRandom\"   src=\"img/btn_random_out.png\" "
            "onMouseMove=\"this.src='img/btn_random_in.png'\" "
            "onMouseOut=\"this.src='img/btn_random_out.png'\" "
            "alt=\"随机组卷\" />&nbsp;"),
        QStringLiteral(" </TD></TR></table>"),
        QStringLiteral("</body></html>"),
    };
    // The large layout is compared to the golden as it is. The small one differs only in its
    // spacer height, and QByteArray::replace changes the TABLE and TR occurrences together.
    EXPECT_EQ(textfile::toDisk(navpages::leftExam(false)), onDisk(exam, false));
    // The small layout keeps the button inside the part of the pane on the screen.
    EXPECT_EQ(
        textfile::toDisk(navpages::leftExam(true)),
        onDisk(exam, false).replace(QByteArrayLiteral("HEIGHT=480px"), QByteArrayLiteral("HEIGHT=392px")));
}

// start() and writeCatalogue come from MainWindowTest; this suite adds nothing to it.
class RandomPaperKeysTest : public shelltest::MainWindowTest {};

// The learner clicks 随机组卷 once, then holds Space on it: one more paper, however often the desktop
// repeats the key (as releases each followed by a press with the same time stamp, which Qt may not mark).
TEST_F(RandomPaperKeysTest, SpaceHeldOnTheRandomPaperButtonMakesOnePaper) {
    // The smallest course these steps use: one record of each of the km, zj, zsd and tm kinds,
    // linked by their ids.
    writeCatalogue(
        {QStringLiteral("<type:km><id:1><name:Orvane 2005><version:1>"),
         QStringLiteral("<type:zj><kmid:1><zjid:1><name:启动与退出>"),
         QStringLiteral("<type:zsd><kmid:1><zjid:1><id:1><require:1><desc:启动程序>"),
         QStringLiteral("<type:tm><tmid:1001><kmid:1><zjid:1><zsdid:1><diff:1><disabled:1><jifen:1>"
                        "<zsddesc:启动><tmdesc:启动程序>")});
    // The window must be shown and exposed before its pages load and take clicks and keys.
    CKorvelDlg& w = start();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    PageHost& left = *w.m_pLeftHtmlDlg;
    // This switches the left pane to the exam pane; the wait allows up to 60 s for that page to
    // load and show btnRandom.
    w.OnButtonTest();
    ASSERT_TRUE(pagetest::waitUntil(
        [&] {
            return left.isLoaded() &&
                   pagetest::js(left, QStringLiteral("!!document.getElementById('btnRandom')")).toBool();
        },
        60000));
    // The paper count before any click; each step below is measured against it.
    const size_t papers = w.m_pKM->m_arrTest.size();
    ASSERT_TRUE(pagetest::click(left, QStringLiteral("#btnRandom")));
    // The mouse click alone must add exactly one paper before the key test starts.
    ASSERT_TRUE(pagetest::waitUntil([&] { return w.m_pKM->m_arrTest.size() == papers + 1; }, 30000));
    // Focus on the button makes a Space reach it as an activation.
    ASSERT_TRUE(pagetest::focus(left, QStringLiteral("#btnRandom")));

    // What the page's bridge sends from here on, counted in its own world.
    left.view()->page()->runJavaScript(
        QStringLiteral("var h=Object.getOwnPropertyDescriptor(window,'__velmoraHost').value,"
                       "send=h.bridge.pageEvent;window.sent=0;"
                       "h.bridge.pageEvent=function(){++window.sent;return send.apply(this,arguments);};"),
        QWebEngineScript::ApplicationWorld);
    // The listener is installed in the capture phase and counts only trusted "a" keydowns. It
    // marks when the page has processed the key sent after the Space burst.
    pagetest::js(left, QStringLiteral("window.marks=0;addEventListener('keydown',function(e){"
                                      "if(e.isTrusted&&e.key==='a')++window.marks;},true);"));
    // Key events are delivered synchronously to the widget that takes the view's keyboard input,
    // the same way the desktop delivers them.
    QWidget* input = pagetest::inputWidget(left);
    // Each release and the press after it share one stamp, 40 ms after the previous pair, as the
    // test's own comment describes auto-repeat.
    ulong stamp = 7000000;
    const auto send = [&](QEvent::Type type) {
        // The text " " is set on the event as a real Space would carry it.
        QKeyEvent ev(type, Qt::Key_Space, Qt::NoModifier, 65, 0, 0, QStringLiteral(" "));
        ev.setTimestamp(stamp);
        QApplication::sendEvent(input, &ev);
    };
    // One press, twelve release/press pairs and a final release: thirteen presses over about half
    // a second, which must count as one activation in total.
    send(QEvent::KeyPress);
    for (int i = 0; i < 12; ++i) {
        stamp += 40;
        send(QEvent::KeyRelease);
        send(QEvent::KeyPress);
        // The pause lets the event loop and the engine handle each repeat before the next one is
        // sent.
        pagetest::pause(40);
    }
    stamp += 40;
    send(QEvent::KeyRelease);
    // A key after it that does nothing there: once the page has had it, it has had the held key.
    QTest::keyClick(input, Qt::Key_A);
    ASSERT_TRUE(
        pagetest::waitUntil([&] { return pagetest::js(left, QStringLiteral("window.marks")).toInt() == 1; }));
    // -1 tells a value not yet returned apart from a count of zero, since runJavaScript answers
    // through an asynchronous callback.
    int sent = -1;
    left.view()->page()->runJavaScript(QStringLiteral("window.sent"), QWebEngineScript::ApplicationWorld,
                                       [&](const QVariant& v) { sent = v.toInt(); });
    ASSERT_TRUE(pagetest::waitUntil([&] { return sent >= 0; }));
    // The whole held key must cross the bridge exactly once.
    EXPECT_EQ(sent, 1);
    // Up to 30 s is allowed for the paper from the key, on top of the one from the click.
    EXPECT_TRUE(pagetest::waitUntil([&] { return w.m_pKM->m_arrTest.size() >= papers + 2; }, 30000));
    // With sent at 1 this is papers + 2; any paper beyond one per bridge call fails here.
    EXPECT_EQ(w.m_pKM->m_arrTest.size(), papers + 1 + size_t(sent));
}

} // namespace
