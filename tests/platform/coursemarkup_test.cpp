// Course texts as markup: what a text's formatting keeps, and what never reaches a page.
#include "platform/coursemarkup.h"

#include <gtest/gtest.h>

namespace {

// One input and the exact text courseMarkup must return for it; what names the case in failure
// output.
struct Case {
    const char* what;
    const char* in;
    const char* out;
};

void expectCases(const Case* cases, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(cases[i].what);
        // Converting to std::string lets the UTF-8 literal be compared directly and printed on a
        // mismatch.
        EXPECT_EQ(courseMarkup(QString::fromUtf8(cases[i].in)).toStdString(), cases[i].out);
    }
}

} // namespace

// Attribute values come out double-quoted whatever their input quoting (red → "red", '90%' →
// "90%"), while tag and attribute case is kept (IMG SRC). A bare "<" in text becomes &lt;, and
// existing references such as &amp; stay as written. In picture and background paths, backslashes,
// literal or written as &#92;, become slashes. A climb like img\..\img_r.png is kept because it
// ends back inside the folder, and dots after "?" are query, not path.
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
        {"formatting of a box",
         "<div style=\"background-color:rgb(255,240,200);padding:2px 4px;font-weight:700;"
         "border:1px solid #9db3d4;text-decoration:underline;font-size:14px\">底色</div>",
         "<div style=\"background-color:rgb(255,240,200);padding:2px 4px;font-weight:700;"
         "border:1px solid #9db3d4;text-decoration:underline;font-size:14px\">底色</div>"},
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

// Script and frame elements vanish with their contents, while a link loses its tag but keeps its
// text. An element with a rejected attribute stays, minus that attribute (<img>, <span>). Paths
// are rejected for any scheme, even one spelt with a reference, for hosts written with
// backslashes, for absolute paths, for climbs above the folder including percent-escaped dots and
// backslashes, and for control characters.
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

// Styles that would show a course text, or take clicks, outside the box the page gives it.
TEST(CourseMarkup, StylesThatReachOutsideTheTextsBoxAreDropped) {
    // Each entry is one whole style attribute, and the whole attribute goes, not just the
    // offending declaration: "color:red;z-index:9" loses its colour too. The list covers case and
    // reference spellings (POSITION, &#112;), declarations hidden inside quotes or comments, CSS
    // escapes (re\64), computed values (calc, var) and sizes that push outside the box.
    const char* const styles[] = {
        "position:fixed;left:0;top:0;width:100%;height:380px;z-index:99",
        "position:absolute;top:0",
        "POSITION:FIXED",
        "&#112;osition:fixed",
        "color:red;z-index:9",
        "opacity:0",
        "transform:scale(60)",
        "margin-top:-400px;padding-bottom:400px",
        "margin:0 0 -.5em",
        "letter-spacing:-9em",
        "pointer-events:none",
        "visibility:hidden",
        "filter:blur(9px)",
        "clip-path:inset(0)",
        "height:0",
        "line-height:0",
        "font:12px/0 serif",
        "vertical-align:500",
        "text-decoration:underline 90px",
        "box-shadow:0 0 0 900px red",
        "outline:900px solid red",
        "padding:calc(0px - 90px)",
        "color:var(--x)",
        "font-family:\"x;position:fixed\"",
        "color:red/**/;position:fixed",
        "color:re\\64",
        "background:url(x.png)",
        "display:contents",
    };
    for (const char* style : styles) {
        SCOPED_TRACE(style);
        // The style is placed in single quotes so entries containing double quotes stay one
        // attribute value. The expected <div> carries no style attribute at all.
        EXPECT_EQ(courseMarkup(QStringLiteral("<div style='%1'>层</div>").arg(QString::fromUtf8(style)))
                      .toStdString(),
                  "<div>层</div>");
    }
}
