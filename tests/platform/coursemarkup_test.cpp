// Course texts as markup: what a text's formatting keeps, and what never reaches a page.
#include "platform/coursemarkup.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* what;
    const char* in;
    const char* out;
};

void expectCases(const Case* cases, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(courseMarkup(QString::fromUtf8(cases[i].in)).toStdString(), cases[i].out);
    }
}

} // namespace

TEST(CourseMarkup, FormattingIsKeptAsWritten) {
    const Case cases[] = {
        {"plain text", "纯文字", "纯文字"},
        {"line break", "第一行<BR>第二行", "第一行<BR>第二行"},
        {"font", "<font color=red face=\"黑体\" size=3>红字</font>",
         "<font color=\"red\" face=\"黑体\" size=\"3\">红字</font>"},
        {"table", "<table border=1 width='90%'><tr><td bgcolor=#ffff00 colspan=2>格</td></tr></table>",
         "<table border=\"1\" width=\"90%\"><tr><td bgcolor=\"#ffff00\" colspan=\"2\">格</td></tr></table>"},
        {"formatting style", "<span style=\"color:#0000ff; font-family:&quot;黑体&quot;\">蓝</span>",
         "<span style=\"color:#0000ff; font-family:&quot;黑体&quot;\">蓝</span>"},
        {"text that is no tag", "A &amp; B x < y", "A &amp; B x &lt; y"},
        {"picture of the skin folder", "<img src=\"img/img_r.png\" width=16 alt=\"对\">",
         "<img src=\"img/img_r.png\" width=\"16\" alt=\"对\">"},
        // The course's own rule pictures are written with backslashes.
        {"picture written with a backslash", "<img src=\"img\\img_hr.png\">", "<img src=\"img/img_hr.png\">"},
        {"unquoted, upper case", "<IMG SRC=img\\sub\\img_r.png>", "<IMG SRC=\"img/sub/img_r.png\">"},
        {"backslash as a reference", "<img src=\"img&#92;img_r.png\">", "<img src=\"img/img_r.png\">"},
        {"query with an ampersand", "<img src=\"img/a.png?x=1&y=2\">", "<img src=\"img/a.png?x=1&amp;y=2\">"},
        {"ampersand written as a reference", "<img src=\"img/a&amp;b.png\">",
         "<img src=\"img/a&amp;b.png\">"},
        {"dots in the query", "<img src=\"img/a.png?../../x\">", "<img src=\"img/a.png?../../x\">"},
        {"a climb that stays inside", "<img src=\"img\\..\\img_r.png\">", "<img src=\"img/../img_r.png\">"},
        {"background of a cell", "<td background=\"img\\bk.png\">格</td>",
         "<td background=\"img/bk.png\">格</td>"},
    };
    expectCases(cases, std::size(cases));
}

TEST(CourseMarkup, ScriptFetchesAndPathsOutOfTheSkinFolderAreDropped) {
    const Case cases[] = {
        {"script", "<script>alert(1)</script>文", "文"},
        {"event attribute", "<img src=x onerror=alert(1)>", "<img src=\"x\">"},
        {"link", "<a href=\"http://example.com/\">链接</a>", "链接"},
        {"fetching style", "<span style=\"background:url(x.png)\">样</span>", "<span>样</span>"},
        // The engine reads "&Nbsp;" as those six characters, which the style's check has not seen.
        {"style with a reference of no known spelling", "<span style=\"color:red&Nbsp;\">样</span>",
         "<span>样</span>"},
        {"foreign picture", "<img src=\"http://example.com/a.png\">", "<img>"},
        {"scheme spelt with a reference", "<img src=\"http&#58;//example.com/a.png\">", "<img>"},
        {"scheme spelt with a named reference", "<img src=\"javascript&colon;alert(1)\">", "<img>"},
        {"host written with backslashes", "<img src=\"\\\\example.com\\a.png\">", "<img>"},
        {"host written with a slash and a backslash", "<img src=\"/\\example.com/a.png\">", "<img>"},
        {"absolute path", "<img src=\"/etc/passwd\">", "<img>"},
        {"out of the skin folder", "<img src=\"..\\cfg.ini\">", "<img>"},
        {"out of the skin folder, deeper", "<img src=\"img/../../cfg.ini\">", "<img>"},
        {"out of the skin folder, escaped", "<img src=\"img/%2e%2e/%2E%2E/cfg.ini\">", "<img>"},
        {"backslash escaped", "<img src=\"..%5ccfg.ini\">", "<img>"},
        // The engine keeps an escaped "?" or "#" in the path, and the ".." segments after it.
        {"climb after an escaped question mark", "<img src=\"img/%3f/../../img/img_r.png\">", "<img>"},
        {"climb out after an escaped question mark", "<img src=\"img/%3F/../../../cfg.ini\">", "<img>"},
        {"climb out after an escaped hash", "<img src=\"img/%23/../../../cfg.ini\">", "<img>"},
        {"control character", "<img src=\"img/a&#10;.png\">", "<img>"},
        {"foreign background", "<table background=\"http://example.com/b.png\"></table>", "<table></table>"},
        {"frame", "<iframe src=\"img/a.htm\"></iframe>后", "后"},
    };
    expectCases(cases, std::size(cases));
}
