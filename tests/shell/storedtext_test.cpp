// Stored texts in every generated page: whatever the learning records and the catalogue's records hold
// shows as written in the page the browser builds, and runs nothing; course texts placed as markup keep
// their formatting and lose everything else.
#include "app/db.h"
#include "app/records.h"
#include "platform/coursemarkup.h"
#include "runtime/exerplaydlg.h"
#include "shell/errordlg.h"
#include "shell/exerdlg.h"
#include "shell/htmldlg.h"
#include "shell/test5dlg.h"
#include "shell/videodlg.h"
#include "tests/shell/pagetest.h"
#include "tests/shell/shellfixture.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <functional>
#include <memory>

namespace {

using namespace shelltest;

// Each would change the page if it were read as markup: a picture whose error handler marks the page, a
// value that leaves its double- or single-quoted attribute with a handler of its own, the end of the
// cell and table, and an entity that must stay as typed.
const QString kHostile[] = {
    QStringLiteral("<img src=x onerror=\"document.documentElement.setAttribute('data-hit','img')\">"),
    QStringLiteral("\" onmouseover=\"document.documentElement.setAttribute('data-hit','dq')\" x=\""),
    QStringLiteral("' onmouseover='document.documentElement.setAttribute(1,1)' x='"),
    QStringLiteral("</td></tr></table><b id=\"injected\">表外</b>"),
    QStringLiteral("A&amp;B &lt;i&gt;"),
};
constexpr int kCount = int(std::size(kHostile));

class StoredTextTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // One knowledge point, question and lesson per hostile text; a paper of all the questions.
        QStringList lines = {QStringLiteral("<type:km><id:1><name:Orvane 2005><version:1>"),
                             QStringLiteral("<type:zj><kmid:1><zjid:1><name:启动与退出>")};
        for (int i = 1; i <= kCount; ++i) {
            lines << QStringLiteral("<type:zsd><kmid:1><zjid:1><id:%1><require:1><desc:要点%1>").arg(i);
            lines << QStringLiteral(
                         "<type:tm><tmid:%1><kmid:1><zjid:1><zsdid:%2><diff:1><disabled:1><jifen:1>"
                         "<zsddesc:要点><tmdesc:题目<BR>要求>")
                         .arg(1000 + i)
                         .arg(i);
            lines << QStringLiteral(
                         "<type:video><kmid:1><zjid:1><filename:v.%1.wmv><length:60><jifen:1><desc:第%1课>")
                         .arg(i);
            lines
                << QStringLiteral("<type:test><kmid:1><testid:1><tmindex:%1><tmid:%2>").arg(i).arg(1000 + i);
        }
        writeCatalogue(lines);
        openRecords();
    }

    // Puts the hostile texts into the records the pages are built from, and into the learning records.
    void storeHostileTexts(CKorvelDlg& w) const {
        ASSERT_EQ(int(Globals::s_arrTM.size()), kCount);
        ASSERT_EQ(int(w.m_pKM->m_arrVideo.size()), kCount);
        ASSERT_TRUE(Globals::s_pConnection->exec(
            QStringLiteral("INSERT INTO tb_op_login (f_sessionid, f_kmid, f_userid, f_start, f_end, f_jifen) "
                           "VALUES ('s1', 1, 'default', '2012-07-01 18:00:00', '2012-07-01 19:00:00', 1)"),
            {}));
        for (int i = 0; i < kCount; ++i) {
            CTM& tm = *Globals::s_arrTM[size_t(i)];
            tm.m_strLabel = kHostile[i];
            ASSERT_NE(tm.m_pZSD, nullptr);
            tm.m_pZSD->m_strDesc = kHostile[i];
            // Both row forms of the lists: not finished, finished.
            tm.m_nStatus = i % 2 ? TMSTATUS_FINISHED : TMSTATUS_UNFINISHED;
            CVideo& v = *w.m_pKM->m_arrVideo[size_t(i)];
            v.m_strFileName = QStringLiteral("v.") + kHostile[i] + QStringLiteral(".wmv");
            v.m_nStatus = i % 2 ? 1 : 0;
            ASSERT_TRUE(Globals::s_pConnection->exec(
                QStringLiteral(
                    "INSERT INTO tb_op_video (f_userid, f_sessionid, f_opid, f_kmid, f_zjid, "
                    "f_zsdid, f_filename, f_startpos, f_endpos, f_start, f_end, f_jifen, f_result, "
                    "f_desc) VALUES ('default', 's1', 'video', 1, 1, 0, ?, 0, 0, "
                    "'2012-07-01 18:00:00', '2012-07-01 18:01:00', 1, 0, 'play video')"),
                {kHostile[i]}));
        }
    }
};

// What the browser built: the texts of the cells and spans, the tooltips, and traces of markup or script.
struct Dom {
    QStringList cells, titles;
    QString hit;
    int injected = -1;
};

Dom readDom(PageHost& page) {
    const QVariantMap m =
        pagetest::js(
            page, QStringLiteral("(function(){function all(q,f){return Array.prototype.map.call(document."
                                 "querySelectorAll(q),f);}"
                                 "return {cells:all('td,th,span',function(e){return e.textContent;}),"
                                 "titles:all('[title]',function(e){return e.getAttribute('title');}),"
                                 "hit:String(document.documentElement.getAttribute('data-hit')),"
                                 "injected:document.querySelectorAll('img[src=\"x\"],#injected,[onmouseover],"
                                 "[onerror],[x]').length};})()"))
            .toMap();
    Dom d;
    d.cells = m.value(QStringLiteral("cells")).toStringList();
    d.titles = m.value(QStringLiteral("titles")).toStringList();
    d.hit = m.value(QStringLiteral("hit")).toString();
    d.injected = m.value(QStringLiteral("injected"), -1).toInt();
    return d;
}

TEST_F(StoredTextTest, EveryGeneratedPageShowsStoredTextsAsText) {
    CKorvelDlg& w = start();
    w.show();
    storeHostileTexts(w);
    CTest& paper = *w.m_pKM->m_arrTest.front();
    paper.m_tStart = 1341136800;
    paper.m_tEnd = paper.m_tStart + 600;
    CTest5Dlg result(w.clientArea());
    result.m_pTest = &paper;

    auto same = [](const QString& s) { return s; };
    struct Page {
        const char* name;
        PageHost* host;
        std::function<void()> build;
        std::function<QString(const QString&)> cell; // the cell that shows a stored text
        bool tooltips;                               // the knowledge points' descriptions are shown
    };
    const Page pages[] = {
        {"exercise list", w.m_pExerDlg, [&] { w.m_pExerDlg->MakeExerPage(0); }, same, true},
        {"error list", w.m_pErrorDlg, [&] { w.m_pErrorDlg->MakeErrorPage(); }, same, true},
        {"video list", w.m_pVideoDlg, [&] { w.m_pVideoDlg->MakeVideoPage(0); }, same, false},
        {"activity record", w.m_pRightHtmlDlg, [&] { w.m_pRightHtmlDlg->MakeActivityReport(); },
         [](const QString& s) { return QStringLiteral("听课") + s + QStringLiteral("（部分）"); }, false},
        {"progress analysis", w.m_pRightHtmlDlg, [&] { w.m_pRightHtmlDlg->MakeProgressReport(); }, same,
         true},
        {"exam result", &result, [&] { ASSERT_TRUE(result.OnInitDialog()); }, same, false},
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(p.name);
        ASSERT_NE(p.host, nullptr);
        p.host->show();
        ASSERT_TRUE(pagetest::loadsAfter(*p.host, p.build));
        const Dom dom = readDom(*p.host);
        for (int i = 0; i < kCount; ++i) {
            SCOPED_TRACE(kHostile[i].toStdString());
            EXPECT_TRUE(dom.cells.contains(p.cell(kHostile[i])));
            if (p.tooltips) {
                EXPECT_TRUE(dom.titles.contains(kHostile[i]));
            }
        }
        EXPECT_EQ(dom.hit, QStringLiteral("null"));
        EXPECT_EQ(dom.injected, 0);
        // The course's own markup in its texts stays markup where it is page text.
        if (p.tooltips || p.host == &result) {
            EXPECT_TRUE(dom.cells.contains(QStringLiteral("题目要求")));
        }
        p.host->hide();
    }
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(QLatin1Char('|')).toStdString();
}

// Course texts that the pages show as markup: the chapter names, the knowledge points' and questions'
// descriptions and the lessons' descriptions. Each chapter holds one knowledge point, question and lesson.
class CourseTextTest : public MainWindowTest {
protected:
    static constexpr int kChapters = 12;

    void SetUp() override {
        MainWindowTest::SetUp();
        QStringList lines = {QStringLiteral("<type:km><id:1><name:Orvane 2005><version:1>")};
        for (int i = 1; i <= kChapters; ++i) {
            lines << QStringLiteral("<type:zj><kmid:1><zjid:%1><name:章%1>").arg(i);
            lines << QStringLiteral("<type:zsd><kmid:1><zjid:%1><id:%1><require:1><desc:要点%1>").arg(i);
            lines << QStringLiteral(
                         "<type:tm><tmid:%1><kmid:1><zjid:%2><zsdid:%2><diff:1><disabled:1><jifen:1>"
                         "<zsddesc:要点><tmdesc:题目>")
                         .arg(1000 + i)
                         .arg(i);
            lines << QStringLiteral(
                         "<type:video><kmid:1><zjid:%1><filename:v.%1.wmv><length:60><jifen:1><desc:第%1课>")
                         .arg(i);
            lines
                << QStringLiteral("<type:test><kmid:1><testid:1><tmindex:%1><tmid:%2>").arg(i).arg(1000 + i);
        }
        writeCatalogue(lines);
        openRecords();
        prog.writeBytes(QStringLiteral("pf_blue/img/img_r.png"),
                        pagetest::picture({16, 16}, Qt::green, "PNG"));
    }

    // Places text k of `texts` (in turn) into every course field of chapter k.
    void placeTexts(CKorvelDlg& w, const QStringList& texts) const {
        ASSERT_EQ(int(w.m_pKM->m_arrZhangjie.size()), kChapters);
        ASSERT_EQ(int(Globals::s_arrTM.size()), kChapters);
        ASSERT_EQ(int(w.m_pKM->m_arrVideo.size()), kChapters);
        for (int i = 0; i < kChapters; ++i) {
            const QString& t = texts[i % texts.size()];
            w.m_pKM->m_arrZhangjie[size_t(i)]->m_strName = t;
            CTM& tm = *Globals::s_arrTM[size_t(i)];
            tm.m_strZSDDesc = t;
            tm.m_strTMDesc = t;
            tm.m_nStatus = i % 2 ? TMSTATUS_FINISHED : TMSTATUS_UNFINISHED;
            CVideo& v = *w.m_pKM->m_arrVideo[size_t(i)];
            v.m_strDesc = t;
            v.m_nStatus = i % 2;
        }
    }

    // Shows the main window with `texts` placed; returns the result page of its first paper, sat for ten
    // minutes, on the window's client area.
    std::unique_ptr<CTest5Dlg> showWithTexts(CKorvelDlg& w, const QStringList& texts) const {
        w.show();
        placeTexts(w, texts);
        CTest& paper = *w.m_pKM->m_arrTest.front();
        paper.m_tStart = 1341136800;
        paper.m_tEnd = paper.m_tStart + 600;
        auto result = std::make_unique<CTest5Dlg>(w.clientArea());
        result->m_pTest = &paper;
        return result;
    }

    struct Page {
        const char* name;
        PageHost* host;
        std::function<void()> build;
    };
    // Every generated page that shows course texts, with what builds and shows it.
    std::vector<Page> pages(CKorvelDlg& w, CTest5Dlg& result) {
        return {
            {"left pane, exercises", w.m_pLeftHtmlDlg, [&w] { w.OnButtonExer(); }},
            {"left pane, lessons", w.m_pLeftHtmlDlg, [&w] { w.OnButtonVideo(); }},
            {"exercise list", w.m_pExerDlg, [&w] { w.m_pExerDlg->MakeExerPage(0); }},
            {"error list", w.m_pErrorDlg, [&w] { w.m_pErrorDlg->MakeErrorPage(); }},
            {"video list", w.m_pVideoDlg, [&w] { w.m_pVideoDlg->MakeVideoPage(0); }},
            {"progress analysis", w.m_pRightHtmlDlg, [&w] { w.m_pRightHtmlDlg->MakeProgressReport(); }},
            {"exam result", &result, [&result] { ASSERT_TRUE(result.OnInitDialog()); }},
        };
    }

    // Opens `p` for real and waits until its pictures have settled, loaded or failed.
    static void open(const Page& p) {
        p.host->show();
        ASSERT_TRUE(pagetest::loadsAfter(*p.host, p.build));
        ASSERT_TRUE(pagetest::waitUntil([&] {
            return pagetest::js(*p.host, QStringLiteral("Array.prototype.every.call(document.images,"
                                                        "function(i){return i.complete;})"))
                .toBool();
        }));
    }

    // Rows of every table of the learning records.
    static QStringList records() {
        QStringList tables, out;
        Db::Query names(Globals::s_pConnection,
                        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
        while (names.next())
            tables << names.getText(0);
        for (const QString& t : tables) {
            Db::Query rows(Globals::s_pConnection, QStringLiteral("SELECT * FROM \"%1\"").arg(t));
            int n = 0;
            while (rows.next())
                ++n;
            out << t + QLatin1Char(':') + QString::number(n);
        }
        return out;
    }
};

TEST_F(CourseTextTest, HostileCourseTextsRunNothingAndFetchNothing) {
    // Every request that leaves the skin folder would reach this server.
    QTcpServer outside;
    ASSERT_TRUE(outside.listen(QHostAddress::LocalHost));
    int connections = 0;
    QObject::connect(&outside, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* s = outside.nextPendingConnection()) {
            ++connections;
            s->close();
        }
    });
    const QString far = QStringLiteral("http://127.0.0.1:%1/").arg(outside.serverPort());
    const QString mark = QStringLiteral("document.documentElement.setAttribute('data-hit','%1')");
    // A label around the first mapped control of the page, clicked: the engine's trusted click on it.
    const QString labelClick = QStringLiteral(
        "var b=document.querySelector('#btnStart,#ButtonReview,a[id]');var l=document.createElement('label');"
        "b.parentNode.insertBefore(l,b);l.appendChild(b);l.click();");
    const QStringList hostile = {
        QStringLiteral("<img src=x onerror=\"%1\">图").arg(mark.arg(QStringLiteral("img"))),
        QStringLiteral("<svg onload=\"%1\"><script>%2</script></svg>")
            .arg(mark.arg(QStringLiteral("svg")), mark.arg(QStringLiteral("svg script"))),
        QStringLiteral("<img src=x onerror=\"%1%2\">").arg(labelClick, mark.arg(QStringLiteral("label"))),
        QStringLiteral("<form id=\"hf\" action=\"%1form\"><button>提交</button></form>"
                       "<img src=x onerror=\"document.getElementById('hf').requestSubmit();%2\">")
            .arg(far, mark.arg(QStringLiteral("form"))),
        QStringLiteral("<meta http-equiv=\"refresh\" content=\"0;url=help_1.htm\">刷新"),
        QStringLiteral("<iframe srcdoc=\"&lt;script&gt;parent.%1&lt;/script&gt;\"></iframe>")
            .arg(mark.arg(QStringLiteral("iframe"))),
        QStringLiteral("<a href=\"javascript:%1\">链接</a>").arg(mark.arg(QStringLiteral("link"))),
        QStringLiteral("<span style=\"background:url(%1style.png)\">样式</span>"
                       "<style>@import url(%1import.css);</style>")
            .arg(far),
        QStringLiteral("<!--[if gte IE 7]><img src=x onerror=\"%1\"><![endif]-->")
            .arg(mark.arg(QStringLiteral("conditional"))),
        QStringLiteral(
            "<img src=\"%1pic.png\"><base href=\"%1\"><object data=\"%1o\"></object><embed src=\"%1e\">")
            .arg(far),
        QStringLiteral("<label for=\"btnStart\">开始这里</label>"),
        QStringLiteral("<scr<script>ipt>%1</script><img src=\"x\" onerror  =  '%1' >")
            .arg(mark.arg(QStringLiteral("split"))),
    };
    ASSERT_EQ(hostile.size(), kChapters);

    CKorvelDlg& w = start();
    const std::unique_ptr<CTest5Dlg> result = showWithTexts(w, hostile);
    // The start has settled: once the home strip has loaded it writes the row naming the running instance.
    ASSERT_TRUE(pagetest::waitUntil([] { return records().contains(QStringLiteral("tb_rawdata:1")); }));
    const QStringList before = records();

    for (const Page& p : pages(w, *result)) {
        SCOPED_TRACE(p.name);
        ASSERT_NE(p.host, nullptr);
        QSignalSpy loads(p.host, &PageHost::pageLoaded);
        open(p);
        const QUrl shown = p.host->url();
        // The exam result stores the exam it shows while it is built.
        const QStringList expected = p.host == result.get() ? records() : before;
        // Whatever a refresh, a submit or a handler would do has had its chance.
        pagetest::pause(500);
        EXPECT_EQ(
            pagetest::js(*p.host, QStringLiteral("String(document.documentElement.getAttribute('data-hit'))"))
                .toString(),
            QStringLiteral("null"));
        EXPECT_EQ(
            pagetest::js(*p.host,
                         QStringLiteral(
                             "document.querySelectorAll('iframe,frame,object,embed,form,base,svg,label[for],"
                             "meta[http-equiv=refresh i],[onerror],[onload],[srcdoc],"
                             "a[href*=setAttribute],[style*=url i],img[src^=http i]').length"))
                .toInt(),
            0);
        EXPECT_EQ(p.host->url(), shown);
        EXPECT_EQ(loads.count(), 1);
        EXPECT_EQ(connections, 0);
        EXPECT_EQ(records(), expected);
        EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join(QLatin1Char('|')).toStdString();
        p.host->hide();
    }

    // The learner clicks the text of a course's label for the start button: a click on page text.
    ASSERT_TRUE(pagetest::loadsAfter(*w.m_pExerDlg, [&] {
        w.m_pExerDlg->show();
        w.m_pExerDlg->MakeExerPage(0);
    }));
    ASSERT_TRUE(
        pagetest::js(*w.m_pExerDlg,
                     QStringLiteral("(function(){var r=document.evaluate(\"//*[text()='开始这里']\",document,"
                                    "null,9,null).singleNodeValue;if(r)r.setAttribute('data-probe','1');"
                                    "return !!r;})()"))
            .toBool());
    const QStringList beforeClick = records();
    ASSERT_TRUE(pagetest::click(*w.m_pExerDlg, QStringLiteral("[data-probe]")));
    pagetest::pause(500);
    EXPECT_FALSE(w.m_pExerPlayDlg->isVisible());
    EXPECT_EQ(records(), beforeClick);
    EXPECT_EQ(connections, 0);
}

// A course text that would reach outside its box, in the last question's requirement: a real click on the
// fifth row reaches that row, and one on the start button reaches the button. The page's own handling of
// the click is stopped where it is seen, so that each case finds the list as built.
TEST_F(CourseTextTest, NoCourseTextTakesAClickOutsideItsBox) {
    const struct {
        const char* what;
        const char* text;
    } cases[] = {
        {"a fixed layer over the page",
         "<div style=\"position:fixed;left:0;top:0;width:100%;height:100%;z-index:99\">&nbsp;</div>"},
        {"a transparent layer",
         "<div style=\"position:absolute;left:0;top:0;width:3000px;height:3000px;opacity:0\">层</div>"},
        {"a box scaled over the list", "<div style=\"transform:scale(60);background-color:#fff\">层</div>"},
        {"a box pulled up over the rows above",
         "<div style=\"margin-top:-600px;padding-bottom:600px;background-color:#fff\">层</div>"},
        {"in upper case",
         "<DIV STYLE=\"POSITION:FIXED;LEFT:0;TOP:0;WIDTH:100%;HEIGHT:100%;Z-INDEX:99\">&nbsp;</DIV>"},
        {"spelt with character references",
         "<div "
         "style=\"&#112;osition:fixed;left:0;top:0;width:100%;height:100%;z-&#105;ndex:99\">&nbsp;</div>"},
    };
    CKorvelDlg& w = start();
    w.show();
    CTM& last = *Globals::s_arrTM.back();
    CExerDlg& list = *w.m_pExerDlg;
    list.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        last.m_strTMDesc = QString::fromUtf8(c.text);
        ASSERT_TRUE(pagetest::loadsAfter(list, [&] { list.MakeExerPage(0); }));
        pagetest::js(
            list, QStringLiteral(
                      "window.reached=[];addEventListener('click',function(e){if(!e.isTrusted)return;"
                      "var row=e.target.closest('tr[id]');reached.push([row?row.id:'',"
                      "!!e.target.closest('#btnStart')]);e.stopPropagation();e.preventDefault();},true);"));
        const auto reached = [&](const QString& selector) {
            const int before = pagetest::js(list, QStringLiteral("reached.length")).toInt();
            EXPECT_TRUE(pagetest::click(list, selector));
            EXPECT_TRUE(pagetest::waitUntil(
                [&] { return pagetest::js(list, QStringLiteral("reached.length")).toInt() > before; }));
            return pagetest::js(list, QStringLiteral("reached[reached.length-1]")).toList();
        };
        const QVariantList row = reached(QStringLiteral("tr[id=\"1005\"]"));
        ASSERT_EQ(row.size(), 2);
        EXPECT_EQ(row[0].toString().toStdString(), "1005");
        const QVariantList button = reached(QStringLiteral("#btnStart"));
        ASSERT_EQ(button.size(), 2);
        EXPECT_TRUE(button[1].toBool());
    }
    EXPECT_FALSE(w.m_pExerPlayDlg->isVisible());
}

TEST_F(CourseTextTest, FormattingInCourseTextsShowsAsWritten) {
    const QStringList formatting = {
        QStringLiteral("第一行<BR>第二行"),
        QStringLiteral("<font color=red face=\"黑体\" size=3>红字</font>"),
        QStringLiteral("<b>粗体</b><i>斜体</i><u>下划线</u><strong>强调</strong><sub>下</sub><sup>上</sup>"),
        QStringLiteral(
            "<table border=1 cellpadding=2 width=\"90%\"><tr><td bgcolor=#ffff00 colspan=2>格一</td>"
            "</tr><tr><td>格二</td><td align=right>格三</td></tr></table>"),
        QStringLiteral(
            "<span style=\"color:#0000ff;font-weight:bold; font-family:&quot;黑体&quot;\">蓝色</span>"),
        // The course writes its own pictures' paths with backslashes, some with a query.
        QStringLiteral(
            "<p align=center>居中</p><img src=\"img/img_r.png\" width=16 height=16 alt=\"对\">"
            "<img src=\"img\\img_r.png\" alt=\"图\"><img src=\"img/img_r.png?v=1&x=2\" alt=\"图\">"),
        QStringLiteral("A &amp; B &lt;C&gt; x < y &nbsp;z"),
        QStringLiteral("<FONT COLOR='green'>绿<br/>色</FONT>"),
        QStringLiteral("<div style=\"background-color:rgb(255,240,200);padding:2px\">底色</div>"),
        QStringLiteral("<ul><li>一</li><li>二</li></ul><hr>"),
        QStringLiteral("<center><big>大</big><small>小</small></center>"),
        QStringLiteral("纯文字"),
    };
    ASSERT_EQ(formatting.size(), kChapters);

    CKorvelDlg& w = start();
    const std::unique_ptr<CTest5Dlg> result = showWithTexts(w, formatting);

    const QString body = QStringLiteral("document.body.innerHTML");
    for (const Page& p : pages(w, *result)) {
        SCOPED_TRACE(p.name);
        open(p);
        const QString shown = pagetest::js(*p.host, body).toString();
        // The pictures of the course's texts show.
        const QVariantList pictures =
            pagetest::js(*p.host,
                         QStringLiteral("(function(){var a=document.querySelectorAll('img[alt=\"图\"]');"
                                        "return [a.length,Array.prototype.filter.call(a,function(i){"
                                        "return i.naturalWidth>0;}).length];})()"))
                .toList();
        ASSERT_EQ(pictures.size(), 2);
        EXPECT_GT(pictures[0].toInt(), 0);
        EXPECT_EQ(pictures[1].toInt(), pictures[0].toInt());
        // The same page with the course texts written in as they stand, as it was written before.
        const QString file = p.host->url().path().mid(1);
        QString asWritten = textfile::fromDisk(prog.readBytes(QStringLiteral("pf_blue/") + file));
        for (const QString& t : formatting)
            asWritten.replace(courseMarkup(t), t);
        prog.writeText(QStringLiteral("pf_blue/.as-written.htm"), asWritten);
        ASSERT_TRUE(pagetest::load(*p.host, Globals::SkinPath(QStringLiteral(".as-written.htm"))));
        ASSERT_TRUE(pagetest::waitUntil([&] {
            return pagetest::js(*p.host, QStringLiteral("Array.prototype.every.call(document.images,"
                                                        "function(i){return i.complete;})"))
                .toBool();
        }));
        // The engine reads a backslash in a picture's path as the slash the kept text writes.
        EXPECT_EQ(pagetest::js(*p.host, body).toString().replace(QLatin1Char('\\'), QLatin1Char('/')), shown);
        EXPECT_TRUE(
            shown.contains(QStringLiteral("<font color=\"red\" face=\"黑体\" size=\"3\">红字</font>")));
        p.host->hide();
    }
}

} // namespace
