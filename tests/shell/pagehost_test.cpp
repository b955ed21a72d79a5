// The page host in a real offscreen browser: confinement, code page, conditional comments, event maps,
// bound values and reserved keys.
#include "platform/coursemarkup.h"
#include "platform/input.h"
#include "platform/pagehost.h"
#include "platform/skinscheme.h"
#include "tests/common/testsupport.h"
#include "tests/shell/pagetest.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <QWindow>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

const char* const kPage = R"HTML(<html xmlns="http://www.w3.org/1999/xhtml"><head><script>
// The page's own listeners, which the bridge's come before: a test sets what they do.
window.tricks = {};
['mousedown', 'mouseup', 'click', 'keydown', 'keyup'].forEach(function (t) {
  window.addEventListener(t, function (e) { if (window.tricks[t]) window.tricks[t](e); }, true);
});
// Puts the start button into a label; pressMany(n) then makes n new buttons of a mapped class and has the
// label click each of them, as the engine's trusted click.
window.wrapStart = function () {
  var b = document.getElementById('btnStart'), l = document.createElement('label');
  b.parentNode.insertBefore(l, b);
  l.appendChild(b);
};
window.made = 0;
window.tricksDone = 0;
window.pressMany = function (n) {
  var l = document.getElementById('btnStart').parentNode;
  for (var i = 0; i < n; ++i) {
    var e = document.createElement('button');
    e.className = 'btnHelp';
    e.id = 'made' + (++window.made);
    document.body.appendChild(e);
    l.htmlFor = e.id;
    l.click();
  }
  ++window.tricksDone;
};
</script></head>
<style type="text/css" media="all">@import "css/t.css";</style>
<body>
<!--[if lte IE 6]>
<input type="image" id="ButtonExer" src="img/btn_exer_out.jpg" alt="我要练习"/>
<![endif]-->
<!--[if gte IE 7]>
<input type="image" id="ButtonExer" src="img/btn_exer_out.png" alt="我要练习"/>
<![endif]-->
<p id="title">中文标题</p><img id="pic" src="IMG/Btn_Exer_Out.png">
<table><tr id="row3" onclick="document.getElementById('seq').value='3'"><td>第三行</td></tr></table>
<input id="seq" value="0">
<input id="keyword" value="">
<input id="count" value="5">
<input type="checkbox" id="login">
<input type="radio" name="filter" id="f0"><input type="radio" name="filter" id="f1"><input type="radio" name="filter" id="f2">
<select id="category"><option value="1">一</option><option value="2">二</option></select>
<button id="btnStart">开始</button>
<ul><li><a href="#" id="7" class="title1 btnHelp"><span id="inner7">帮助</span></a></li>
<li><a href="#" id="noid" class="btnHelp">无编号</a></li></ul>
<p><a href="#" class="btnHelp">没有编号</a></p>
<div id="outside">未绑定</div>
<a id="away" href="file:///etc/hostname">外部</a>
<p><label id="autolabel"><input type="checkbox" id="autonext">自动下一题</label></p>
</body></html>
)HTML";

// One recorded handler call.
struct Call {
    QString handler;
    PageElement element;
    // Members as the handler read them from the page.
    QString seq, keyword, category;
    int count = 0, filter = 0;
    bool login = false, readOk = false;
};

class PageHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        skinscheme::setRootSource([this] { return prog.file(QStringLiteral("pf_blue")); });
        prog.writeText(QStringLiteral("pf_blue/page.htm"), QString::fromUtf8(kPage));
        prog.writeText(QStringLiteral("pf_blue/css/t.css"),
                       QStringLiteral("#title { color: rgb(1, 2, 3); }\n"));
        prog.writeBytes(QStringLiteral("pf_blue/img/btn_exer_out.png"),
                        pagetest::picture({100, 26}, Qt::red, "PNG"));
        prog.writeBytes(QStringLiteral("pf_blue/img/btn_exer_out.jpg"),
                        pagetest::picture({100, 26}, Qt::blue, "JPG"));
        prog.writeText(QStringLiteral("cfg.ini"), QStringLiteral("[Secret]\nkey=不该看到\n"));

        host = std::make_unique<PageHost>();
        host->resize(800, 600);
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    }
    void TearDown() override {
        host.reset();
        skinscheme::setRootSource({});
    }

    QString skin(const QString& rel) const { return prog.file(QStringLiteral("pf_blue/") + rel); }
    QString text(const QString& script) { return pagetest::js(*host, script).toString(); }

    // Binds the test page's fields to the members and records every handler call.
    void bindAll() {
        host->bindText(QStringLiteral("seq"), &seq);
        host->bindText(QStringLiteral("keyword"), &keyword);
        host->bindInt(QStringLiteral("count"), &count);
        host->bindCheck(QStringLiteral("login"), &login);
        host->bindRadio(QStringLiteral("filter"), &filter);
        host->bindSelect(QStringLiteral("category"), &category);
        auto record = [this](const char* name) {
            return [this, name](const PageElement& e) {
                Call c;
                c.handler = QString::fromLatin1(name);
                c.element = e;
                c.readOk = host->readFromPage();
                c.seq = seq;
                c.keyword = keyword;
                c.category = category;
                c.count = count;
                c.filter = filter;
                c.login = login;
                calls.push_back(c);
            };
        };
        host->onClick(QStringLiteral("btnStart"), record("start"));
        host->onClick(QStringLiteral("row3"), record("row"));
        host->onClassClick(QStringLiteral("btnHelp"), record("help"));
        host->onSelectChange(QStringLiteral("category"), record("category"));
        host->onClick(QStringLiteral("autonext"), record("autonext"));
        host->onClick(QStringLiteral("ButtonExer"), record("exer"));
    }
    // Clicks and waits for `n` more handler calls.
    bool clickAndWait(const QString& selector, size_t n = 1) {
        size_t before = calls.size();
        if (!pagetest::click(*host, selector))
            return false;
        return pagetest::waitUntil([&] { return calls.size() >= before + n; }, 30000);
    }

    testsupport::TempProgram prog;
    std::unique_ptr<PageHost> host;
    QString seq = QStringLiteral("1"), keyword, category = QStringLiteral("1");
    int count = 0, filter = 0;
    bool login = false;
    std::vector<Call> calls;
};

TEST_F(PageHostTest, ServesSkinPagesAsAVersion7EngineShowsThem) {
    ASSERT_TRUE(pagetest::load(*host, skin(QStringLiteral("page.htm"))));
    EXPECT_EQ(host->url().scheme(), QStringLiteral("skin"));
    // GBK without a charset, decoded right.
    EXPECT_EQ(text(QStringLiteral("document.getElementById('title').innerText")), QStringLiteral("中文标题"));
    // Exactly one variant of the image button, the PNG one, and its picture loaded through the scheme.
    EXPECT_EQ(
        pagetest::js(*host, QStringLiteral("document.querySelectorAll('[id=ButtonExer]').length")).toInt(),
        1);
    EXPECT_TRUE(
        text(QStringLiteral("document.getElementById('ButtonExer').src")).endsWith(QStringLiteral(".png")));
    EXPECT_TRUE(pagetest::waitUntil(
        [&] {
            return pagetest::js(*host, QStringLiteral("document.getElementById('pic').naturalWidth"))
                           .toInt() == 100 &&
                   pagetest::js(*host, QStringLiteral("document.getElementById('ButtonExer').offsetWidth"))
                           .toInt() == 100;
        }));
    // The style sheet import resolved relative to the page.
    EXPECT_EQ(text(QStringLiteral("getComputedStyle(document.getElementById('title')).color")),
              QStringLiteral("rgb(1, 2, 3)"));
    // Page scripts cannot see the bridge.
    EXPECT_EQ(text(QStringLiteral("typeof window.qt + '/' + typeof window.__velmoraHost")),
              QStringLiteral("undefined/undefined"));

    // A page that declares gb2312 (the left pane) and names itself in another case.
    prog.writeText(
        QStringLiteral("pf_blue/Left.htm"),
        QStringLiteral(
            "<html><head><title></title><meta http-equiv=\"Content-Type\" "
            "content=\"text/html; charset=gb2312\"></head><body><p id=\"t\">全部章节</p></body></html>"));
    ASSERT_TRUE(pagetest::load(*host, QStringLiteral("file://") + skin(QStringLiteral("left.htm"))));
    EXPECT_EQ(text(QStringLiteral("document.getElementById('t').innerText")), QStringLiteral("全部章节"));

    // A page of a long record (prepared away from the window's thread) is served the same way, whole.
    QString rows;
    for (int i = 0; i < 30000; ++i)
        rows += QStringLiteral("<tr class=\"row\"><td>练习%1</td></tr>\n").arg(i);
    QString big = QString::fromUtf8(kPage);
    big.replace(QStringLiteral("<table>"), QStringLiteral("<table id=\"long\">") + rows);
    prog.writeText(QStringLiteral("pf_blue/.long.htm"), big);
    ASSERT_GT(QFileInfo(skin(QStringLiteral(".long.htm"))).size(), 1 << 20);
    ASSERT_TRUE(pagetest::load(*host, skin(QStringLiteral(".long.htm"))));
    EXPECT_EQ(pagetest::js(*host, QStringLiteral("document.getElementById('long').rows.length")).toInt(),
              30001);
    EXPECT_EQ(text(QStringLiteral("document.getElementById('long').rows[29999].innerText")),
              QStringLiteral("练习29999"));
    EXPECT_EQ(
        pagetest::js(*host, QStringLiteral("document.querySelectorAll('[id=ButtonExer]').length")).toInt(),
        1);
    EXPECT_TRUE(
        text(QStringLiteral("document.getElementById('ButtonExer').src")).endsWith(QStringLiteral(".png")));
}

TEST_F(PageHostTest, ClicksAndChangesReachTheirHandlersWithThePageValues) {
    bindAll();
    ASSERT_TRUE(pagetest::load(*host, skin(QStringLiteral("page.htm"))));

    // The row's own script writes seq before the host reports the click; the start button sees it.
    ASSERT_TRUE(clickAndWait(QStringLiteral("#row3")));
    EXPECT_EQ(calls.back().handler, QStringLiteral("row"));
    EXPECT_EQ(calls.back().seq, QStringLiteral("3"));
    ASSERT_TRUE(pagetest::click(*host, QStringLiteral("#login")));
    ASSERT_TRUE(pagetest::click(*host, QStringLiteral("#f1")));
    ASSERT_TRUE(clickAndWait(QStringLiteral("#btnStart")));
    const Call& start = calls.back();
    EXPECT_EQ(start.handler, QStringLiteral("start"));
    EXPECT_EQ(start.element.id, QStringLiteral("btnStart"));
    EXPECT_EQ(start.seq, QStringLiteral("3"));
    EXPECT_TRUE(start.login);
    EXPECT_EQ(start.filter, 1);
    EXPECT_TRUE(start.readOk);

    // Class handlers: a click inside the element, an element with an id, one whose id says nothing.
    struct Case {
        const char* selector;
        bool hasId;
        const char* id;
    };
    const Case cases[] = {{"#inner7", true, "7"}, {"#noid", true, "noid"}, {"p > a.btnHelp", false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selector);
        ASSERT_TRUE(clickAndWait(QString::fromLatin1(c.selector)));
        EXPECT_EQ(calls.back().handler, QStringLiteral("help"));
        EXPECT_EQ(calls.back().element.hasId, c.hasId);
        EXPECT_EQ(calls.back().element.id, QString::fromLatin1(c.id));
        EXPECT_EQ(calls.back().element.tagName, QStringLiteral("A"));
    }

    // Nothing bound there: no call.
    size_t before = calls.size();
    ASSERT_TRUE(pagetest::click(*host, QStringLiteral("#outside")));
    ASSERT_TRUE(clickAndWait(QStringLiteral("#btnStart")));
    EXPECT_EQ(calls.size(), before + 1);
    EXPECT_EQ(calls.back().handler, QStringLiteral("start"));

    // A select's change.
    ASSERT_TRUE(pagetest::choose(*host, QStringLiteral("#category"), QStringLiteral("2")));
    ASSERT_TRUE(
        pagetest::waitUntil([&] { return calls.back().handler == QStringLiteral("category"); }, 30000));
    EXPECT_EQ(calls.back().category, QStringLiteral("2"));
    EXPECT_EQ(calls.back().element.id, QStringLiteral("category"));
}

TEST_F(PageHostTest, ClicksAndChoicesMadeUpByPageScriptsRunNoHandler) {
    bindAll();
    ASSERT_TRUE(pagetest::load(*host, skin(QStringLiteral("page.htm"))));
    // What a hostile script in a page could do to press the program's buttons: click mapped elements (its
    // own copies of them included), send made-up mouse and key events and changes, click a label that the
    // engine turns into a trusted click on the mapped button inside it or named by it, and submit a form.
    struct MadeUp {
        const char* what;
        const char* script;
    };
    const MadeUp cases[] = {
        {"click()", "for(var i=0;i<25;++i)document.getElementById('btnStart').click();"
                    "document.getElementById('row3').click();"},
        {"a copy's click()", "var a=document.createElement('a');a.id='btnStart';document.body.appendChild(a);"
                             "a.click();a.remove();"},
        {"made-up mouse event", "document.getElementById('inner7').dispatchEvent(new MouseEvent('click',"
                                "{bubbles:true,cancelable:true,view:window}));"},
        {"made-up change", "document.getElementById('keyword').value='made up';"
                           "var s=document.getElementById('category');s.value='2';"
                           "s.dispatchEvent(new Event('change',{bubbles:true}));"},
        {"label around the button", "var b=document.getElementById('btnStart');var l=document.createElement"
                                    "('label');b.parentNode.insertBefore(l,b);l.appendChild(b);"
                                    "for(var i=0;i<40;++i)l.click();"},
        {"label for the button", "var l=document.createElement('label');l.htmlFor='btnStart';"
                                 "l.textContent='x';document.body.appendChild(l);l.click();"},
        {"label of a mapped check box", "document.getElementById('autolabel').click();"},
        {"made-up keys",
         "var b=document.getElementById('btnStart');b.focus();"
         "['keydown','keypress','keyup'].forEach(function(t){['Enter',' '].forEach(function(k){"
         "b.dispatchEvent(new KeyboardEvent(t,{key:k,code:k==='Enter'?'Enter':'Space',"
         "keyCode:k==='Enter'?13:32,bubbles:true,cancelable:true}));});});"},
        {"form submit", "var f=document.createElement('form');document.body.appendChild(f);"
                        "var b=document.getElementById('btnStart');f.appendChild(b);"
                        "f.addEventListener('submit',function(e){e.preventDefault();});"
                        "f.requestSubmit(b);f.requestSubmit();"},
    };
    for (const MadeUp& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = calls.size();
        pagetest::js(*host, QString::fromLatin1(c.script));
        // A real click after them arrives alone: the made-up events, sent before it, would have come first.
        ASSERT_TRUE(clickAndWait(QStringLiteral("#btnStart")));
        ASSERT_EQ(calls.size(), before + 1);
        EXPECT_EQ(calls.back().handler, QStringLiteral("start"));
    }
    // The page's own row script still ran; the values are what the page holds, whoever wrote them.
    EXPECT_EQ(calls.back().seq, QStringLiteral("3"));
    EXPECT_EQ(calls.back().keyword, QStringLiteral("made up"));
    EXPECT_EQ(calls.back().category, QStringLiteral("2"));

    // A page's script that answers the learner's own input: with the engine's trusted clicks on many new
    // buttons, at once or from timers (its own queued first, or after it cancelled every timer there is);
    // by moving the focus to a mapped select or button before the learner's next key.
    struct Answer {
        const char* what;
        const char* script;
        std::function<void()> learner; // what the learner does before the click
        int tricks;                    // the script's tricks that have run when it is done
    };
    auto keys = [this](std::vector<Qt::Key> ks) {
        return [this, ks] {
            for (Qt::Key k : ks)
                QTest::keyClick(pagetest::inputWidget(*host), k);
        };
    };
    const Answer answers[] = {
        {"timers cancelled, then many clicks",
         "wrapStart();tricks.click=function(e){if(!e.isTrusted||e.target.id!=='btnStart')return;"
         "tricks.click=null;var last=setTimeout(function(){},0);for(var i=0;i<=last+1000;++i)clearTimeout(i);"
         "setTimeout(function(){pressMany(5);},300);};",
         {},
         1},
        {"a timer queued first",
         "wrapStart();tricks.mouseup=function(e){if(!e.isTrusted)return;"
         "tricks.mouseup=null;setTimeout(function(){pressMany(5);},0);};",
         {},
         1},
        {"many elements in one handler",
         "wrapStart();tricks.click=function(e){if(!e.isTrusted||e.target.id!=='btnStart')return;"
         "tricks.click=null;pressMany(5);};",
         {},
         1},
        {"a select the script focused", "document.getElementById('category').focus();",
         keys({Qt::Key_Up, Qt::Key_Down}), 0},
        {"a button the script focused at a key-down",
         "document.getElementById('keyword').focus();tricks.keydown=function(e){if(e.key!=='a')return;"
         "tricks.keydown=null;document.getElementById('ButtonExer').focus();++window.tricksDone;};",
         keys({Qt::Key_A, Qt::Key_Space, Qt::Key_Return}), 1},
    };
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.what);
        ASSERT_TRUE(pagetest::load(*host, skin(QStringLiteral("page.htm"))));
        pagetest::js(*host, QString::fromLatin1(a.script));
        const size_t before = calls.size();
        if (a.learner)
            a.learner();
        ASSERT_TRUE(clickAndWait(QStringLiteral("#btnStart")));
        ASSERT_TRUE(pagetest::waitUntil(
            [&] { return pagetest::js(*host, QStringLiteral("window.tricksDone")).toInt() == a.tricks; }));
        // Whatever the tricks sent has arrived before the next click's call.
        ASSERT_TRUE(clickAndWait(QStringLiteral("#inner7")));
        ASSERT_EQ(calls.size(), before + 2);
        EXPECT_EQ(calls[before].handler, QStringLiteral("start"));
        EXPECT_EQ(calls[before + 1].handler, QStringLiteral("help"));
    }
    ASSERT_TRUE(pagetest::load(*host, skin(QStringLiteral("page.htm"))));

    // A script that answers the learner's own press with a made-up click on another button gets nothing
    // for it: not on the release of the mouse elsewhere, not on a key in a field (the label's click also
    // moves the focus to the button while the key is down).
    pagetest::js(
        *host, QStringLiteral(
                   "var l=document.createElement('label');l.htmlFor='btnStart';document.body.appendChild(l);"
                   "document.addEventListener('mouseup',function(){l.click();},true);"
                   "document.addEventListener('keydown',function(){l.click();},true);"
                   "document.addEventListener('keyup',function(){l.click();},true);"
                   "document.getElementById('outside').addEventListener('click',function(){l.click();});"));
    // Each input is let through the page before the next: the label's click moves the focus, and a key
    // sent before that would go to the button itself.
    pagetest::js(*host, QStringLiteral("window.ends=0;['mouseup','keyup'].forEach(function(t){"
                                       "document.addEventListener(t,function(){++window.ends;});});"));
    auto handled = [this](int ends) {
        return pagetest::waitUntil(
            [&] { return pagetest::js(*host, QStringLiteral("window.ends")).toInt() == ends; });
    };
    size_t before = calls.size();
    ASSERT_TRUE(pagetest::click(*host, QStringLiteral("#outside")));
    ASSERT_TRUE(handled(1));
    int ends = 1;
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        pagetest::js(*host, QStringLiteral("document.getElementById('keyword').focus()"));
        QTest::keyClick(pagetest::inputWidget(*host), key);
        ASSERT_TRUE(handled(++ends));
    }
    ASSERT_TRUE(clickAndWait(QStringLiteral("#inner7")));
    ASSERT_EQ(calls.size(), before + 1);
    EXPECT_EQ(calls.back().handler, QStringLiteral("help"));

    // On the page as it comes, the learner's own clicks, keys and choices act, each once: a click on a
    // label acts on its control, Enter and Space on a focused button press it.
    ASSERT_TRUE(pagetest::load(*host, skin(QStringLiteral("page.htm"))));
    struct Real {
        const char* what;
        std::function<void()> act;
        const char* handler;
    };
    auto focusAnd = [this](const char* id, Qt::Key key) {
        return [this, id, key] {
            ASSERT_TRUE(pagetest::focus(*host, QStringLiteral("[id=\"%1\"]").arg(QLatin1String(id))));
            QTest::keyClick(pagetest::inputWidget(*host), key);
        };
    };
    const Real real[] = {
        {"click on a row", [this] { pagetest::click(*host, QStringLiteral("#row3")); }, "row"},
        {"click inside a link", [this] { pagetest::click(*host, QStringLiteral("#inner7")); }, "help"},
        {"click on a label's text", [this] { pagetest::click(*host, QStringLiteral("#autolabel")); },
         "autonext"},
        {"click on the check box", [this] { pagetest::click(*host, QStringLiteral("#autonext")); },
         "autonext"},
        {"click on an image button", [this] { pagetest::click(*host, QStringLiteral("#ButtonExer")); },
         "exer"},
        {"Enter on an image button", focusAnd("ButtonExer", Qt::Key_Return), "exer"},
        {"Space on an image button", focusAnd("ButtonExer", Qt::Key_Space), "exer"},
        {"Enter on a link", focusAnd("7", Qt::Key_Return), "help"},
        {"Enter on the button", focusAnd("btnStart", Qt::Key_Return), "start"},
        {"Space on the button", focusAnd("btnStart", Qt::Key_Space), "start"},
        {"Space on the check box", focusAnd("autonext", Qt::Key_Space), "autonext"},
        {"Enter on the button after a while in another window",
         [this] {
             ASSERT_TRUE(pagetest::focus(*host, QStringLiteral("#btnStart")));
             const auto pageHasFocus = [this] {
                 return pagetest::js(*host, QStringLiteral("document.hasFocus()")).toBool();
             };
             {
                 QLineEdit other;
                 other.show();
                 other.activateWindow();
                 other.setFocus();
                 ASSERT_TRUE(pagetest::waitUntil([&] { return other.hasFocus() && !pageHasFocus(); }));
             }
             QWidget* input = pagetest::inputWidget(*host);
             input->activateWindow();
             input->setFocus();
             ASSERT_TRUE(pagetest::waitUntil(pageHasFocus));
             QTest::keyClick(input, Qt::Key_Return);
         },
         "start"},
        {"choice in the select",
         [this] { pagetest::choose(*host, QStringLiteral("#category"), QStringLiteral("1")); }, "category"},
    };
    for (const Real& r : real) {
        SCOPED_TRACE(r.what);
        before = calls.size();
        r.act();
        ASSERT_TRUE(pagetest::waitUntil([&] { return calls.size() > before; }, 30000));
        EXPECT_EQ(calls.back().handler, QLatin1String(r.handler));
        // Nothing more follows: a real click on the button after it is the next call.
        ASSERT_TRUE(clickAndWait(QStringLiteral("#btnStart")));
        ASSERT_EQ(calls.size(), before + 2);
        EXPECT_EQ(calls.back().handler, QStringLiteral("start"));
    }
    EXPECT_EQ(calls.back().category, QStringLiteral("1"));
}

TEST_F(PageHostTest, TheHostActsOncePerPressWhateverReachesIt) {
    bindAll();
    ASSERT_TRUE(pagetest::load(*host, skin(QStringLiteral("page.htm"))));
    // What the bridge itself would send if it sent a press twice, or an earlier press after a later one.
    const struct {
        const char* document;
        int press;
        bool acts;
    } sent[] = {{"a", 1, true},  {"a", 1, false}, {"a", 3, true},
                {"a", 2, false}, {"b", 1, true},  {"a", 4, true}};
    for (const auto& m : sent) {
        SCOPED_TRACE(testing::Message() << m.document << m.press);
        const size_t before = calls.size();
        host->view()->page()->runJavaScript(
            QStringLiteral("window.__velmoraHost.bridge.pageEvent('%1',%2,[{kind:'click',key:'btnStart',"
                           "element:{id:'btnStart',cls:'',tag:'BUTTON'}}],{})")
                .arg(QLatin1String(m.document))
                .arg(m.press),
            QWebEngineScript::ApplicationWorld);
        // A real click after it arrives after it.
        ASSERT_TRUE(pagetest::click(*host, QStringLiteral("#inner7")));
        ASSERT_TRUE(pagetest::waitUntil(
            [&] { return calls.size() > before && calls.back().handler == QStringLiteral("help"); }));
        EXPECT_EQ(calls.size(), before + (m.acts ? 2 : 1));
    }
}

TEST_F(PageHostTest, BoundValuesRoundTripIntact) {
    bindAll();
    // Set before the load: the page shows them once it has loaded.
    const QString tricky = QStringLiteral("他说\"你好\" '</script><b>x</b>\\ %1 \u2028");
    keyword = tricky;
    seq = QStringLiteral("12");
    count = -7;
    login = true;
    filter = 2;
    category = QStringLiteral("2");
    ASSERT_TRUE(pagetest::load(*host, skin(QStringLiteral("page.htm"))));
    EXPECT_EQ(text(QStringLiteral("document.getElementById('keyword').value")), tricky);
    EXPECT_EQ(text(QStringLiteral("document.getElementById('seq').value")), QStringLiteral("12"));
    EXPECT_EQ(text(QStringLiteral("document.getElementById('count').value")), QStringLiteral("-7"));
    EXPECT_TRUE(pagetest::js(*host, QStringLiteral("document.getElementById('login').checked")).toBool());
    EXPECT_TRUE(pagetest::js(*host, QStringLiteral("document.getElementById('f2').checked")).toBool());
    EXPECT_EQ(text(QStringLiteral("document.getElementById('category').value")), QStringLiteral("2"));
    EXPECT_EQ(pagetest::js(*host, QStringLiteral("document.querySelectorAll('b').length")).toInt(), 0);

    // The page's copy comes back unchanged.
    keyword.clear();
    ASSERT_TRUE(clickAndWait(QStringLiteral("#btnStart")));
    EXPECT_EQ(calls.back().keyword, tricky);
    EXPECT_EQ(calls.back().count, -7);

    // A push after the load reaches the page at once.
    keyword = QStringLiteral("第二次");
    filter = -1;
    host->pushToPage();
    EXPECT_TRUE(pagetest::waitUntil(
        [&] {
            return text(QStringLiteral("document.getElementById('keyword').value")) ==
                   QStringLiteral("第二次");
        }));
    EXPECT_FALSE(pagetest::js(*host, QStringLiteral("document.getElementById('f2').checked")).toBool());

    // What the learner typed survives a same-document link ("#"), and an integer field that holds no
    // number fails the read and keeps its member.
    pagetest::js(*host, QStringLiteral("document.getElementById('keyword').value='输入的';"
                                       "document.getElementById('count').value='abc';"));
    ASSERT_TRUE(clickAndWait(QStringLiteral("#inner7")));
    ASSERT_TRUE(clickAndWait(QStringLiteral("#btnStart")));
    EXPECT_EQ(text(QStringLiteral("document.getElementById('keyword').value")), QStringLiteral("输入的"));
    EXPECT_EQ(calls.back().keyword, QStringLiteral("输入的"));
    EXPECT_FALSE(calls.back().readOk);
    EXPECT_EQ(calls.back().count, -7);

    // Ending the page as a dialog: OK reads the page, then the page is hidden.
    keyword.clear();
    host->endDialog(true);
    EXPECT_EQ(keyword, QStringLiteral("输入的"));
    EXPECT_FALSE(host->isVisible());
}

TEST_F(PageHostTest, ADocumentShowsTheHostsValuesFromItsFirstDrawing) {
    // The page notes its fields once its own document-ready handlers are done, before the engine draws
    // the whole document for the first time.
    prog.writeText(QStringLiteral("pf_blue/ready.htm"),
                   QStringLiteral("<html><head><script>"
                                  "document.addEventListener('DOMContentLoaded', function () {"
                                  "  setTimeout(function () {"
                                  "    window.seqAtReady = document.getElementById('seq').value;"
                                  "    window.filterAtReady = document.getElementById('f2').checked;"
                                  "  }, 0);"
                                  "});"
                                  "</script></head><body><input id=\"seq\" value=\"0\">"
                                  "<input type=\"radio\" name=\"filter\" id=\"f0\">"
                                  "<input type=\"radio\" name=\"filter\" id=\"f1\">"
                                  "<input type=\"radio\" name=\"filter\" id=\"f2\"></body></html>"));
    bindAll();
    seq = QStringLiteral("12");
    filter = 2;
    ASSERT_TRUE(pagetest::load(*host, skin(QStringLiteral("ready.htm"))));
    EXPECT_EQ(text(QStringLiteral("String(window.seqAtReady)")), QStringLiteral("12"));
    EXPECT_TRUE(pagetest::js(*host, QStringLiteral("window.filterAtReady === true")).toBool());

    // Members changed after the navigation, while the document is on its way, are what the page keeps.
    ASSERT_TRUE(host->navigate(skin(QStringLiteral("ready.htm"))));
    seq = QStringLiteral("34");
    filter = 0;
    host->pushToPage();
    ASSERT_TRUE(pagetest::waitUntil([&] { return host->isLoaded(); }, 60000));
    EXPECT_TRUE(pagetest::waitUntil(
        [&] { return text(QStringLiteral("document.getElementById('seq').value")) == QStringLiteral("34"); }));
    EXPECT_TRUE(pagetest::js(*host, QStringLiteral("document.getElementById('f0').checked")).toBool());
    EXPECT_FALSE(pagetest::js(*host, QStringLiteral("document.getElementById('f2').checked")).toBool());
}

TEST_F(PageHostTest, NothingOutsideTheSkinFolderIsShown) {
    ASSERT_TRUE(pagetest::load(*host, skin(QStringLiteral("page.htm"))));
    const QUrl page = host->url();
    EXPECT_FALSE(host->navigate(prog.file(QStringLiteral("cfg.ini"))));
    EXPECT_FALSE(host->navigate(skin(QStringLiteral("../cfg.ini"))));
    EXPECT_FALSE(host->navigate(QStringLiteral("file:///etc/hostname")));
    EXPECT_FALSE(host->navigate(QStringLiteral("http://127.0.0.1:9/")));

    // A link or a script of the page cannot leave either.
    pagetest::click(*host, QStringLiteral("#away"));
    pagetest::js(*host, QStringLiteral("location.href='file:///etc/hostname'"));
    pagetest::pause(300);
    EXPECT_EQ(host->url(), page);

    // Escaping names on the scheme itself are refused by its handler.
    for (const char* raw : {"skin:/..%2Fcfg.ini", "skin:/..%5Ccfg.ini", "skin:/%2e%2e%2fcfg.ini"}) {
        SCOPED_TRACE(raw);
        QSignalSpy done(host->view()->page(), &QWebEnginePage::loadFinished);
        host->view()->page()->load(QUrl(QString::fromLatin1(raw)));
        ASSERT_TRUE(done.wait(60000));
        EXPECT_FALSE(
            text(QStringLiteral("document.documentElement.innerText")).contains(QStringLiteral("不该看到")));
    }
}

// A page's script boxes and a "beforeunload" handler that objects to leaving: no box of the engine's shows,
// the program's navigation goes on and the host closes. A box that did show is noted and dismissed, so
// that it fails the case instead of holding the test.
TEST_F(PageHostTest, NoPageShowsABoxOrHoldsTheProgramsNavigationAndClose) {
    QStringList boxes;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && qobject_cast<QDialog*>(w)) {
                boxes << w->windowTitle();
                qobject_cast<QDialog*>(w)->reject();
            }
    });
    watch.start(50);
    const struct {
        const char* what;
        QString script;
    } cases[] = {
        {"alert", QStringLiteral("alert('提示');")},
        {"confirm", QStringLiteral("confirm('确定？');")},
        {"prompt", QStringLiteral("prompt('输入', 'x');")},
        {"beforeunload", QStringLiteral("window.onbeforeunload=function(){return '留下';};")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        prog.writeText(
            QStringLiteral("pf_blue/asks.htm"),
            QStringLiteral("<html><body><p id=\"here\">页</p><button id=\"ask\" onclick=\"%1\">问</button>"
                           "</body></html>")
                .arg(c.script.toHtmlEscaped()));
        ASSERT_TRUE(pagetest::load(*host, skin(QStringLiteral("asks.htm"))));
        // The learner's own click: the engine asks before leaving only a page the learner has used.
        pagetest::js(*host, QStringLiteral("window.asked=0;document.getElementById('ask')."
                                           "addEventListener('click',function(){++window.asked;});"));
        ASSERT_TRUE(pagetest::click(*host, QStringLiteral("#ask")));
        ASSERT_TRUE(pagetest::waitUntil(
            [&] { return pagetest::js(*host, QStringLiteral("window.asked")).toInt() == 1; }));
        EXPECT_TRUE(pagetest::load(*host, skin(QStringLiteral("page.htm"))));
        EXPECT_TRUE(host->url().path().endsWith(QStringLiteral("/page.htm")));
        EXPECT_EQ(boxes.join(QLatin1Char('|')).toStdString(), "");
    }

    // The host closes with such a page shown.
    boxes.clear();
    ASSERT_TRUE(pagetest::load(*host, skin(QStringLiteral("asks.htm"))));
    ASSERT_TRUE(pagetest::click(*host, QStringLiteral("#ask")));
    ASSERT_TRUE(pagetest::waitUntil(
        [&] { return text(QStringLiteral("typeof window.onbeforeunload")) == QStringLiteral("function"); }));
    QPointer<QWebEngineView> view = host->view();
    host->close();
    host.reset();
    EXPECT_TRUE(view.isNull());
    pagetest::pause(300);
    EXPECT_EQ(boxes.join(QLatin1Char('|')).toStdString(), "");
}

// Picture paths of course texts against a page four folders deep: what is kept resolves inside the page's
// folder as the engine itself resolves it. An escape that is no escape stays as written there, and an
// escaped slash or backslash stays inside its segment; the skin folder's handler decodes them.
TEST_F(PageHostTest, PicturePathsAreJudgedAsTheEngineResolvesThem) {
    prog.writeText(QStringLiteral("pf_blue/d1/d2/d3/d4/page.htm"),
                   QStringLiteral("<html><body>深</body></html>"));
    ASSERT_TRUE(pagetest::load(*host, skin(QStringLiteral("d1/d2/d3/d4/page.htm"))));
    const struct {
        const char* path;
        bool kept;
    } cases[] = {
        {"img/a.png", true},
        {"img\\a.png", true},
        {"img/../a.png", true},
        {"img/%f/../a.png", true},
        {"a%2fb/../x.png", true},
        {"img/a.png?../../../x", true},
        {"%f/../../x", false},
        {"%F/../../x", false},
        {"img/%/../../../x", false},
        {"img/%f/../../../cfg.ini", false},
        {"img/3f%/../../../cfg.ini", false},
        {"a%2fb/../../x", false},
        {"a%5cb/../../x", false},
        {"i%5cmg/%23/../../../cfg.ini", false},
        {"img/.%2E/%2e./x", false},
        {"img/%2e%2E/..\\..\\cfg.ini", false},
        // Inside as the engine resolves them, out of the folder as the handler would read them.
        {"..%5c..%5ccfg.ini", false},
        {"img/%%32e%%32e/../../x", false},
    };
    static const QRegularExpression src(QStringLiteral("src=\"([^\"]*)\""));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const QRegularExpressionMatch m =
            src.match(courseMarkup(QStringLiteral("<img src=\"%1\">").arg(QString::fromUtf8(c.path))));
        EXPECT_EQ(m.hasMatch(), c.kept);
        if (!m.hasMatch())
            continue;
        const QString url = m.captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        const QString resolved =
            text(QStringLiteral("new URL(%1[0], location.href).pathname")
                     .arg(QString::fromUtf8(QJsonDocument(QJsonArray{url}).toJson(QJsonDocument::Compact))));
        EXPECT_TRUE(resolved.startsWith(QStringLiteral("/d1/d2/d3/d4/"))) << resolved.toStdString();
    }
}

TEST_F(PageHostTest, ReservedKeysReachTheRelayButNeverThePage) {
    host->reserveKeys(true);
    std::vector<int> relayed;
    input::setKeyRelay([&](const input::KeyPress& k) {
        relayed.push_back(k.vk);
        return false;
    });
    ASSERT_TRUE(pagetest::load(*host, skin(QStringLiteral("page.htm"))));
    QSignalSpy reloads(host->view()->page(), &QWebEnginePage::loadStarted);
    ASSERT_TRUE(pagetest::click(*host, QStringLiteral("#keyword")));
    QWidget* w = pagetest::inputWidget(*host);
    QTest::keyClicks(w, QStringLiteral("ab"));
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier); // select all, if the page acted on it
    QTest::keyClick(w, Qt::Key_X);
    QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_F5);
    QTest::keyClick(w, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(pagetest::waitUntil(
        [&] {
            return text(QStringLiteral("document.getElementById('keyword').value")) == QStringLiteral("abx");
        }))
        << qPrintable(text(QStringLiteral("document.getElementById('keyword').value")));
    pagetest::pause(300);
    EXPECT_EQ(reloads.count(), 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    input::setKeyRelay({});
    const std::vector<int> expected = {'A',        'B', VK_CONTROL, 'A',        'X',
                                       VK_CONTROL, 'V', VK_F1 + 4,  VK_CONTROL, 'P'};
    EXPECT_EQ(relayed, expected);

    // No context menu on a right click.
    QPoint at = pagetest::centreOf(*host, QStringLiteral("#title"));
    QTest::mouseClick(w, Qt::RightButton, Qt::NoModifier, at);
    pagetest::pause(300);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(PageHostTest, BridgeIsSetUpWhateverTheOrderAndASilentPageIsLoadedAgain) {
    bindAll();
    // A script of the bridge's world that runs after the bridge's and hides it from the host's first asks,
    // as if the host asked before the bridge script had run. -1 hides it for the document's whole life.
    const char* const hider = R"JS(
(function () {
  var host = Object.getOwnPropertyDescriptor(window, '__velmoraHost').value, load = host.load, hidden = %1;
  host.load = function () {
    if (hidden !== 0) { if (hidden > 0) --hidden; return 0; }
    return load.apply(host, arguments);
  };
})();
)JS";
    const struct {
        const char* name;
        int hiddenReads;
    } cases[] = {
        {"the host asks once before the bridge is there", 1},
        {"the bridge never makes itself known on the first load", -1},
    };
    QWebEnginePage* page = host->view()->page();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWebEngineScript script;
        script.setName(QStringLiteral("hider"));
        script.setSourceCode(QString::fromLatin1(hider).arg(c.hiddenReads));
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        script.setWorldId(QWebEngineScript::ApplicationWorld);
        script.setRunsOnSubFrames(false);
        page->scripts().insert(script);
        // The hider stays for the first document only.
        auto removeHider = [page] {
            for (const QWebEngineScript& s : page->scripts().find(QStringLiteral("hider")))
                page->scripts().remove(s);
        };
        const QMetaObject::Connection once =
            QObject::connect(page, &QWebEnginePage::loadFinished, removeHider);
        QSignalSpy loaded(host.get(), &PageHost::pageLoaded);
        ASSERT_TRUE(host->navigate(skin(QStringLiteral("page.htm"))));
        EXPECT_TRUE(pagetest::waitUntil([&] { return host->isLoaded(); }, 60000));
        QObject::disconnect(once);
        removeHider();
        ASSERT_GE(loaded.count(), 1);
        EXPECT_TRUE(loaded.last().at(0).toBool());
        calls.clear();
        ASSERT_TRUE(clickAndWait(QStringLiteral("#btnStart")));
        EXPECT_EQ(calls.back().handler, QStringLiteral("start"));
        EXPECT_FALSE(pagetest::load(*host, QStringLiteral("about:blank"))); // a page without a bridge
    }
}

TEST_F(PageHostTest, ADocumentWhoseOwnScriptsNeverRanIsBoundAtLoadWithoutLoadingAgain) {
    bindAll();
    QWebEnginePage* page = host->view()->page();
    // What the engine sometimes does to a later document of a page in a shared renderer process.
    page->scripts().clear();
    QSignalSpy started(page, &QWebEnginePage::loadStarted);
    ASSERT_TRUE(host->navigate(skin(QStringLiteral("page.htm"))));
    ASSERT_TRUE(pagetest::waitUntil([&] { return host->isLoaded(); }, 60000));
    EXPECT_EQ(started.count(), 1);
    ASSERT_TRUE(clickAndWait(QStringLiteral("#btnStart")));
    EXPECT_EQ(calls.back().handler, QStringLiteral("start"));
}

// A key held down is one stroke, and a mouse button held down one press, however long they are held and
// however the desktop repeats the key. On X11 the desktop's repeat of a held key reaches the program partly
// as releases each followed by a press of the same key with the same time stamp, which Qt does not always
// mark as repeated.
TEST_F(PageHostTest, AKeyOrButtonHeldDownIsOnePress) {
    bindAll();
    ASSERT_TRUE(pagetest::load(*host, skin(QStringLiteral("page.htm"))));
    pagetest::js(*host, QStringLiteral("window.seen={keydown:0,keyup:0,mousedown:0};"
                                       "Object.keys(seen).forEach(function(t){addEventListener(t,function(e){"
                                       "if(e.isTrusted)++seen[t];},true);});"));
    const auto seen = [this](const char* type) {
        return pagetest::js(*host, QStringLiteral("window.seen.%1").arg(QLatin1String(type))).toInt();
    };
    QWidget* input = pagetest::inputWidget(*host);
    ulong stamp = 5000000;
    const auto send = [&](QEvent::Type type, Qt::Key key, ulong at) {
        const QString text = key == Qt::Key_Space ? QStringLiteral(" ")
                             : key == Qt::Key_A   ? QStringLiteral("a")
                                                  : QStringLiteral("\r");
        const quint32 scanCode = key == Qt::Key_Space ? 65 : key == Qt::Key_A ? 38 : 36;
        QKeyEvent ev(type, key, Qt::NoModifier, scanCode, 0, 0, text);
        ev.setTimestamp(at);
        QApplication::sendEvent(input, &ev);
    };
    // The key goes down, then the desktop repeats it `repeats` times, then it comes up. With `late`, each
    // repeat's press comes after the page has had the release.
    const auto hold = [&](Qt::Key key, int repeats, bool late) {
        return [&, key, repeats, late] {
            ASSERT_TRUE(pagetest::focus(*host, QStringLiteral("#btnStart")));
            const int downs = seen("keydown"), ups = seen("keyup");
            send(QEvent::KeyPress, key, stamp += 1000);
            for (int i = 1; i <= repeats; ++i) {
                stamp += 40;
                send(QEvent::KeyRelease, key, stamp);
                if (late) {
                    ASSERT_TRUE(pagetest::waitUntil([&] { return seen("keyup") == ups + i; }));
                }
                send(QEvent::KeyPress, key, stamp);
                ASSERT_TRUE(pagetest::waitUntil([&] { return seen("keydown") == downs + 1 + i; }));
            }
            send(QEvent::KeyRelease, key, stamp += 40);
        };
    };
    // Space goes down, then another key; their releases come in the order given. Each key's own stroke.
    const auto overlapping = [&](bool spaceUpFirst) {
        return [&, spaceUpFirst] {
            ASSERT_TRUE(pagetest::focus(*host, QStringLiteral("#btnStart")));
            const int downs = seen("keydown");
            send(QEvent::KeyPress, Qt::Key_Space, stamp += 1000);
            send(QEvent::KeyPress, Qt::Key_A, stamp += 40);
            ASSERT_TRUE(pagetest::waitUntil([&] { return seen("keydown") == downs + 2; }));
            send(QEvent::KeyRelease, spaceUpFirst ? Qt::Key_Space : Qt::Key_A, stamp += 40);
            send(QEvent::KeyRelease, spaceUpFirst ? Qt::Key_A : Qt::Key_Space, stamp += 40);
        };
    };
    const struct {
        const char* what;
        std::function<void()> learner;
    } cases[] = {
        {"Space held", hold(Qt::Key_Space, 12, false)},
        {"Space released while another key is down", overlapping(true)},
        {"Space released after another key's stroke", overlapping(false)},
        {"Enter held", hold(Qt::Key_Return, 12, false)},
        {"Space held, each repeat's press late", hold(Qt::Key_Space, 4, true)},
        {"Enter held, each repeat's press late", hold(Qt::Key_Return, 4, true)},
        {"the mouse button held",
         [&] {
             const QPoint at = pagetest::centreOf(*host, QStringLiteral("#btnStart"));
             const int downs = seen("mousedown");
             QTest::mousePress(input, Qt::LeftButton, Qt::NoModifier, at);
             ASSERT_TRUE(pagetest::waitUntil([&] { return seen("mousedown") == downs + 1; }));
             pagetest::pause(1500);
             QTest::mouseRelease(input, Qt::LeftButton, Qt::NoModifier, at);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        c.learner();
        ASSERT_TRUE(pagetest::waitUntil([&] { return !calls.empty(); }));
        // Whatever the held key or button made has arrived before the next click's call.
        ASSERT_TRUE(clickAndWait(QStringLiteral("#inner7")));
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].handler, QStringLiteral("start"));
        EXPECT_EQ(calls[1].handler, QStringLiteral("help"));
    }
}

// The same under a real X server, whose own repeat of a held key is what the learner's desktop sends: the
// page runs in a program of its own on that server (this one runs without a screen).
TEST_F(PageHostTest, AKeyOrButtonHeldDownUnderXIsOnePress) {
#ifndef VELMORA_HELDKEYS
    GTEST_SKIP() << "the held-keys program was not built (libxcb-xtest missing)";
#else
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        GTEST_SKIP() << "no X server for tests: Xvfb (Debian package xvfb) is not installed";
    host.reset();
    QString page = QString::fromUtf8(kPage);
    page.replace(QStringLiteral("<body>"), QStringLiteral("<body><button id=\"other\">其他</button>"));
    prog.writeText(QStringLiteral("pf_blue/page.htm"), page);

    // A display number of its own: the first one whose lock the server takes.
    QProcess server;
    QString display;
    for (int n = 300 + int(getpid() % 300), tries = 0; tries < 20 && display.isEmpty(); ++n, ++tries) {
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            continue;
        server.start(QStringLiteral("Xvfb"),
                     {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                      QStringLiteral("800x600x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        server.waitForStarted();
        pagetest::waitUntil(
            [&] {
                return server.state() != QProcess::Running ||
                       QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n));
            });
        if (server.state() == QProcess::Running &&
            QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) {
            display = QStringLiteral(":%1").arg(n);
        } else {
            server.kill();
            server.waitForFinished();
        }
    }
    ASSERT_FALSE(display.isEmpty()) << "the X server did not start";

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // In a sanitizer build the program reports only what it counts: the X platform's libraries keep memory
    // to the end of any program on it, in frames the leak check cannot name or suppress.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VELMORA_HELDKEYS), {prog.file(QStringLiteral("pf_blue"))});
    ASSERT_TRUE(pagetest::waitUntil([&] { return program.state() == QProcess::NotRunning; }, 240000));
    server.terminate();
    server.waitForFinished();
    const QString out = QString::fromLocal8Bit(program.readAllStandardOutput()).trimmed();
    ASSERT_EQ(program.exitCode(), 0) << qPrintable(out) << qPrintable(program.readAllStandardError());
    // One act for each: the key held 2.5 s past the server's repeat delay, and the mouse button.
    QHash<QString, int> acts;
    for (const QString& field : out.split(QLatin1Char(' ')))
        acts.insert(field.section(QLatin1Char('='), 0, 0), field.section(QLatin1Char('='), 1).toInt());
    EXPECT_EQ(acts.value(QStringLiteral("space"), -1), 1) << qPrintable(out);
    EXPECT_EQ(acts.value(QStringLiteral("enter"), -1), 1) << qPrintable(out);
    EXPECT_EQ(acts.value(QStringLiteral("mouse"), -1), 1) << qPrintable(out);
#endif
}

// A press acts only while the learner's press is being handled: a page's script that keeps the learner's
// own click on an element that does nothing, and seconds later has a label pass it on to a mapped button,
// gets nothing for it, even when it hides what it dispatches from every listener after its own.
TEST_F(PageHostTest, APressThatDidNotActIsSpentOnceItWasHandled) {
    bindAll();
    const struct {
        const char* what;
        const char* script;
    } cases[] = {
        {"the pressed element moved into a mapped button",
         "function later(kept){var b=document.getElementById('btnStart');"
         "b.appendChild(document.getElementById('outside'));var l=document.createElement('label');"
         "l.htmlFor='btnStart';document.body.appendChild(l);l.dispatchEvent(kept);}"},
        {"the label around the pressed element pointed at a mapped button",
         "var o=document.getElementById('outside'),l=document.createElement('label');"
         "o.parentNode.insertBefore(l,o);l.appendChild(o);"
         "function later(kept){l.htmlFor='btnStart';l.dispatchEvent(kept);}"},
        {"and hidden by the page's first listener from those after it",
         "function later(kept){var b=document.getElementById('btnStart');"
         "b.appendChild(document.getElementById('outside'));var l=document.createElement('label');"
         "l.htmlFor='btnStart';document.body.appendChild(l);"
         "tricks.click=function(e){if(e===kept)e.stopImmediatePropagation();};l.dispatchEvent(kept);}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(pagetest::load(*host, skin(QStringLiteral("page.htm"))));
        pagetest::js(
            *host,
            QString::fromLatin1(c.script) +
                QStringLiteral("tricks.click=function(e){if(!e.isTrusted||e.target.id!=='outside')return;"
                               "tricks.click=null;setTimeout(function(){later(e);++window.tricksDone;},"
                               "3000);};"));
        calls.clear();
        ASSERT_TRUE(pagetest::click(*host, QStringLiteral("#outside")));
        ASSERT_TRUE(pagetest::waitUntil(
            [&] { return pagetest::js(*host, QStringLiteral("window.tricksDone")).toInt() == 1; }));
        ASSERT_TRUE(clickAndWait(QStringLiteral("#inner7")));
        ASSERT_EQ(calls.size(), 1u) << qPrintable(calls[0].handler);
        EXPECT_EQ(calls[0].handler, QStringLiteral("help"));
    }
}

// The bridge acts once per press by itself, whatever the host does after it: a press on a label's text
// inside a mapped element makes the engine click that element and then the label's mapped control.
TEST_F(PageHostTest, TheBridgeSendsOnePressOnce) {
    bindAll();
    ASSERT_TRUE(pagetest::load(*host, skin(QStringLiteral("page.htm"))));
    pagetest::js(*host,
                 QStringLiteral("var d=document.createElement('div');d.className='btnHelp';d.id='twice';"
                                "d.innerHTML='<label for=\"btnStart\"><span id=\"both\">两次</span></label>';"
                                "document.body.appendChild(d);"));
    pagetest::waitUntil([&] {
        return pagetest::js(*host, QStringLiteral("document.getElementById('both')!==null")).toBool();
    });
    // What the bridge sends, counted in its own world.
    host->view()->page()->runJavaScript(
        QStringLiteral("var h=Object.getOwnPropertyDescriptor(window,'__velmoraHost').value,"
                       "send=h.bridge.pageEvent;window.sent=0;"
                       "h.bridge.pageEvent=function(){++window.sent;return send.apply(this,arguments);};"),
        QWebEngineScript::ApplicationWorld);
    ASSERT_TRUE(clickAndWait(QStringLiteral("#both")));
    ASSERT_TRUE(clickAndWait(QStringLiteral("#inner7")));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].handler, QStringLiteral("help"));
    EXPECT_EQ(calls[0].element.id, QStringLiteral("twice"));
    int sent = -1;
    host->view()->page()->runJavaScript(QStringLiteral("window.sent"), QWebEngineScript::ApplicationWorld,
                                        [&](const QVariant& v) { sent = v.toInt(); });
    ASSERT_TRUE(pagetest::waitUntil([&] { return sent >= 0; }));
    EXPECT_EQ(sent, 2);
}

// No element of a page and no call of its script switches the bridge off: elements named like the bridge's
// own state, and a page that writes itself anew with document.open().
TEST_F(PageHostTest, NoElementOrCallOfAPageSwitchesTheBridgeOff) {
    bindAll();
    QString named = QString::fromUtf8(kPage);
    named.replace(
        QStringLiteral("<body>"),
        QStringLiteral("<body><div id=\"__velmoraHost\"></div><img name=\"__velmoraStart\">"
                       "<form name=\"__velmoraHost\"></form><a id=\"qt\"></a><a id=\"QWebChannel\"></a>"));
    prog.writeText(QStringLiteral("pf_blue/named.htm"), named);
    QString rewritten = QString::fromUtf8(kPage);
    rewritten.replace(QStringLiteral("<body>"),
                      QStringLiteral("<body onload=\"if(!window.rewritten)setTimeout(function(){"
                                     "var h=document.documentElement.outerHTML;"
                                     "document.open();document.write(h);document.close();"
                                     "window.rewritten=true;},0)\">"));
    prog.writeText(QStringLiteral("pf_blue/rewritten.htm"), rewritten);
    QSignalSpy started(host->view()->page(), &QWebEnginePage::loadStarted);
    for (const char* page : {"rewritten.htm", "named.htm"}) {
        SCOPED_TRACE(page);
        started.clear();
        calls.clear();
        seq = QStringLiteral("9");
        ASSERT_TRUE(pagetest::load(*host, skin(QString::fromLatin1(page))));
        if (QLatin1String(page) == QLatin1String("rewritten.htm")) {
            ASSERT_TRUE(pagetest::waitUntil(
                [&] { return pagetest::js(*host, QStringLiteral("window.rewritten===true")).toBool(); }));
        }
        ASSERT_TRUE(clickAndWait(QStringLiteral("#btnStart")));
        ASSERT_TRUE(clickAndWait(QStringLiteral("#inner7")));
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].handler, QStringLiteral("start"));
        EXPECT_EQ(calls[1].handler, QStringLiteral("help"));
        // The page was loaded once, and the host's values reach it.
        EXPECT_EQ(started.count(), 1);
        seq = QStringLiteral("10");
        host->pushToPage();
        EXPECT_TRUE(pagetest::waitUntil(
            [&] {
                return text(QStringLiteral("document.getElementById('seq').value")) == QStringLiteral("10");
            }));
    }
}

} // namespace

TEST_F(PageHostTest, AHiddenPageThatLoadsWhenShownLoadsOnlyThePageItIsShowing) {
    PageHost& page = *host;
    page.setLoadWhenShown(true);
    page.hide();
    QSignalSpy loads(&page, &PageHost::pageLoaded);
    ASSERT_TRUE(page.navigate(skin(QStringLiteral("page.htm"))));
    pagetest::pause(300);
    EXPECT_TRUE(loads.isEmpty());
    EXPECT_FALSE(page.isLoaded());
    EXPECT_EQ(page.url().path(), QStringLiteral("/page.htm"));

    // Shown: the page noted while hidden loads, with the values pushed meanwhile.
    bindAll();
    seq = QStringLiteral("7");
    page.pushToPage();
    page.show();
    ASSERT_TRUE(pagetest::waitUntil([&] { return page.isLoaded(); }));
    EXPECT_EQ(text(QStringLiteral("document.getElementById('seq').value")), QStringLiteral("7"));

    // Shown and at once sent elsewhere: only the new page loads.
    prog.writeText(QStringLiteral("pf_blue/other.htm"),
                   QStringLiteral("<html><body><p id=\"t\">x</p></body></html>"));
    page.hide();
    ASSERT_TRUE(page.navigate(skin(QStringLiteral("page.htm"))));
    loads.clear();
    page.show();
    ASSERT_TRUE(page.navigate(skin(QStringLiteral("other.htm"))));
    ASSERT_TRUE(pagetest::waitUntil([&] { return page.isLoaded(); }));
    pagetest::pause(300);
    EXPECT_EQ(loads.size(), 1);
    EXPECT_EQ(page.url().path(), QStringLiteral("/other.htm"));

    // Without the setting a hidden page loads at once.
    page.setLoadWhenShown(false);
    page.hide();
    EXPECT_TRUE(pagetest::load(page, skin(QStringLiteral("page.htm"))));
}

namespace {

// A page of `rows` table rows on a plain background of `colour`, whose own script counts how often the
// document's box changes size: once per layout while rows keep arriving.
QString countedLongPage(int rows, const char* colour) {
    QString body;
    body.reserve(rows * 48);
    for (int i = 0; i < rows; ++i)
        body += QStringLiteral("<tr class=\"row\"><td>练习%1</td><td>未做</td></tr>\n").arg(i);
    return QStringLiteral(
               "<html><head><style>body { background: %1; margin: 0; }</style><script>"
               "window.sizes = 0;"
               "new ResizeObserver(function () { window.sizes++; }).observe(document.documentElement);"
               "</script></head><body><input id=\"find\" value=\"\"><table id=\"long\">%2</table>"
               "</body></html>")
        .arg(QLatin1String(colour), body);
}

// Rows enough for a document of a megabyte or so, which the engine receives in many pieces, each of which
// a shown page would be laid out again for (eight or nine times in all).
constexpr int kLongRows = 20000;

// The colour the platform composed at the middle of the host's window.
QRgb shownColour(PageHost& host) {
    QWindow* handle = host.window()->windowHandle();
    const QImage shot = handle->screen()->grabWindow(handle->winId()).toImage();
    return shot.pixelColor(600, 400).rgb() & 0xFFFFFF;
}

// The memory the processes this one started (the engine's helpers) hold alone, in kB.
qint64 helpersPrivateKb() {
    qint64 kb = 0;
    for (const qint64 pid : testsupport::helperProcesses()) {
        QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
        if (!rollup.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& l : rollup.readAll().split('\n'))
            if (l.startsWith("Private_Dirty:") || l.startsWith("Private_Clean:"))
                kb += l.mid(14).trimmed().split(' ').value(0).toLongLong();
    }
    return kb;
}

} // namespace

// A sequence of navigations, the later ones started before the earlier have loaded; the last page is the
// one shown.
struct ArrivalCase {
    const char* name;
    std::vector<const char*> pages;
    QRgb colour;
};

void PrintTo(const ArrivalCase& c, std::ostream* os) {
    *os << c.name;
}

// One entry a sequence: each loads large documents, which takes long on a busy machine.
class PageHostArrival : public PageHostTest, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(PageHostArrival, ALargeDocumentIsShownOnceItHasAllArrived) {
    prog.writeText(QStringLiteral("pf_blue/.green.htm"), countedLongPage(kLongRows, "rgb(0, 160, 0)"));
    prog.writeText(QStringLiteral("pf_blue/.blue.htm"), countedLongPage(kLongRows, "rgb(0, 0, 160)"));
    prog.writeText(QStringLiteral("pf_blue/small.htm"),
                   QStringLiteral("<html><head><style>body { background: rgb(160, 0, 0); }</style></head>"
                                  "<body><p>短</p></body></html>"));
    ASSERT_TRUE(skinscheme::isLargeDocument(skinscheme::urlFor(QStringLiteral(".green.htm"))));
    ASSERT_FALSE(skinscheme::isLargeDocument(skinscheme::urlFor(QStringLiteral("small.htm"))));

    const ArrivalCase& c = GetParam();
    ASSERT_TRUE(pagetest::load(*host, skin(QStringLiteral("page.htm"))));
    // The learner was working in the page: its input widget has the keyboard.
    ASSERT_TRUE(pagetest::click(*host, QStringLiteral("#seq")));
    ASSERT_TRUE(
        pagetest::waitUntil([&] { return QApplication::focusWidget() == pagetest::inputWidget(*host); }));
    ASSERT_TRUE(pagetest::loadsAfter(*host, [&] {
        for (const char* page : c.pages)
            ASSERT_TRUE(host->navigate(skin(QString::fromLatin1(page))));
    }));
    const QString last = QString::fromLatin1(c.pages.back());
    ASSERT_EQ(host->url().path(), QLatin1Char('/') + last);
    EXPECT_TRUE(host->view()->isVisible());
    EXPECT_TRUE(pagetest::waitUntil([&] { return shownColour(*host) == c.colour; }, 60000))
        << std::hex << shownColour(*host);
    if (last.startsWith(QLatin1Char('.'))) {
        // Laid out when it had all arrived, not once per piece.
        EXPECT_LE(pagetest::js(*host, QStringLiteral("window.sizes")).toInt(), 2);
        EXPECT_EQ(pagetest::js(*host, QStringLiteral("document.getElementById('long').rows.length")).toInt(),
                  kLongRows);
        // The keyboard is back where it was, and the page takes typing.
        EXPECT_TRUE(pagetest::waitUntil(
            [&] { return QApplication::focusWidget() == pagetest::inputWidget(*host); }, 60000));
        ASSERT_TRUE(pagetest::click(*host, QStringLiteral("#find")));
        QTest::keyClicks(pagetest::inputWidget(*host), QStringLiteral("abc"));
        EXPECT_TRUE(pagetest::waitUntil(
            [&] {
                return text(QStringLiteral("document.getElementById('find').value")) == QStringLiteral("abc");
            },
            60000));
    }
    EXPECT_EQ(host->cursor().shape(), Qt::ArrowCursor);
}

INSTANTIATE_TEST_SUITE_P(
    Navigations, PageHostArrival,
    ::testing::Values(ArrivalCase{"OneLargePage", {".green.htm"}, 0x00A000},
                      ArrivalCase{"ALargePageCutShortByASmallOne", {".green.htm", "small.htm"}, 0xA00000},
                      ArrivalCase{"ALargePageCutShortByAnother", {".green.htm", ".blue.htm"}, 0x0000A0},
                      ArrivalCase{"ASmallPageThenALargeOne", {"small.htm", ".blue.htm"}, 0x0000A0}),
    [](const ::testing::TestParamInfo<ArrivalCase>& info) { return info.param.name; });

// The report pane's large document goes while the pane is hidden, so that the renderer the pages share
// gives back what it held; shown again without a navigation, the pane shows the same page as before.
TEST_F(PageHostTest, AHiddenHostLetsItsLargeDocumentGoAndShowsItAgainWhenShown) {
    prog.writeText(QStringLiteral("pf_blue/.green.htm"), countedLongPage(kLongRows, "rgb(0, 160, 0)"));
    prog.writeText(QStringLiteral("pf_blue/small.htm"),
                   QStringLiteral("<html><head><style>body { background: rgb(160, 0, 0); }</style></head>"
                                  "<body><input id=\"find\" value=\"\"></body></html>"));
    host->setLoadWhenShown(true);
    host->setReleaseWhenHidden(true);
    host->bindText(QStringLiteral("find"), &keyword);
    QWebEnginePage* page = host->view()->page();
    const QUrl blank(QStringLiteral("about:blank"));

    // A large page, hidden: its document goes, and the host still stands for it.
    ASSERT_TRUE(pagetest::load(*host, skin(QStringLiteral(".green.htm"))));
    QSignalSpy loads(host.get(), &PageHost::pageLoaded);
    host->hide();
    ASSERT_TRUE(pagetest::waitUntil([&] { return page->url() == blank && !page->isLoading(); }));
    pagetest::pause(300);
    EXPECT_TRUE(loads.isEmpty());
    EXPECT_FALSE(host->isLoaded());
    EXPECT_EQ(host->url().path(), QStringLiteral("/.green.htm"));

    // Shown again: the same page, whole, with the values pushed while it was away.
    keyword = QStringLiteral("已填");
    host->pushToPage();
    host->show();
    ASSERT_TRUE(pagetest::waitUntil([&] { return host->isLoaded(); }, 60000));
    EXPECT_EQ(loads.size(), 1);
    EXPECT_EQ(page->url().path(), QStringLiteral("/.green.htm"));
    EXPECT_TRUE(pagetest::waitUntil([&] { return shownColour(*host) == 0x00A000; }))
        << std::hex << shownColour(*host);
    EXPECT_EQ(pagetest::js(*host, QStringLiteral("document.getElementById('long').rows.length")).toInt(),
              kLongRows);
    EXPECT_EQ(text(QStringLiteral("document.getElementById('find').value")), QStringLiteral("已填"));

    // Hidden and shown again before the event is done (one handler hiding every page, then showing this
    // one): the document stays.
    QSignalSpy started(page, &QWebEnginePage::loadStarted);
    host->hide();
    host->show();
    pagetest::pause(500);
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(host->isLoaded());

    // Hidden, then shown and sent elsewhere at once: only the new page loads.
    host->hide();
    ASSERT_TRUE(pagetest::waitUntil([&] { return page->url() == blank && !page->isLoading(); }));
    started.clear();
    host->show();
    ASSERT_TRUE(host->navigate(skin(QStringLiteral("small.htm"))));
    ASSERT_TRUE(pagetest::waitUntil([&] { return host->isLoaded(); }, 60000));
    pagetest::pause(300);
    EXPECT_EQ(started.size(), 1);
    EXPECT_EQ(page->url().path(), QStringLiteral("/small.htm"));

    // A small document stays while hidden: showing it again costs no load.
    started.clear();
    host->hide();
    pagetest::pause(500);
    host->show();
    pagetest::pause(500);
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(host->isLoaded());

    // Left while the large page is still arriving: it goes as well, and comes whole when shown again.
    ASSERT_TRUE(host->navigate(skin(QStringLiteral(".green.htm"))));
    host->hide();
    ASSERT_TRUE(pagetest::waitUntil([&] { return page->url() == blank && !page->isLoading(); }));
    EXPECT_FALSE(host->isLoaded());
    host->show();
    ASSERT_TRUE(pagetest::waitUntil([&] { return host->isLoaded(); }, 60000));
    EXPECT_TRUE(pagetest::waitUntil([&] { return shownColour(*host) == 0x00A000; }))
        << std::hex << shownColour(*host);
    EXPECT_EQ(pagetest::js(*host, QStringLiteral("document.getElementById('long').rows.length")).toInt(),
              kLongRows);
    EXPECT_EQ(host->cursor().shape(), Qt::ArrowCursor);
}

// What a large document held is given back at once when it goes, not only when the engine next collects
// garbage on its own (which it no longer does on a timer after a page changes): let go while hidden, or
// replaced by a small page.
TEST_F(PageHostTest, ALargeDocumentThatGoesGivesItsMemoryBackAtOnce) {
    prog.writeText(QStringLiteral("pf_blue/.green.htm"), countedLongPage(kLongRows, "rgb(0, 160, 0)"));
    prog.writeText(QStringLiteral("pf_blue/small.htm"), QStringLiteral("<html><body>small</body></html>"));
    host->setReleaseWhenHidden(true);
    QWebEnginePage* page = host->view()->page();
    for (const bool hide : {true, false}) {
        host->show();
        ASSERT_TRUE(pagetest::load(*host, skin(QStringLiteral("small.htm"))));
        pagetest::pause(500);
        const qint64 before = helpersPrivateKb();
        ASSERT_TRUE(pagetest::load(*host, skin(QStringLiteral(".green.htm"))));
        const qint64 taken = helpersPrivateKb() - before;
        // Without this the test would show nothing.
        ASSERT_GT(taken, 30 * 1024);

        if (hide) {
            host->hide();
            ASSERT_TRUE(pagetest::waitUntil(
                [&] { return page->url() == QUrl(QStringLiteral("about:blank")) && !page->isLoading(); }));
        } else {
            ASSERT_TRUE(pagetest::load(*host, skin(QStringLiteral("small.htm"))));
        }
        // The collection takes its time on a busy machine; what must come is the memory given back.
        qint64 kept = taken;
        const bool givenBack =
            pagetest::waitUntil([&] { return (kept = helpersPrivateKb() - before) < taken / 3; });
        EXPECT_TRUE(givenBack) << (hide ? "hidden" : "replaced") << ": the document took " << taken
                               << " kB, of which " << kept << " kB are still held";
    }
}

// The view is hidden while a large document arrives; the engine must not take that as a page nobody waits
// for and lower its renderer's priority, or on a busy machine the learner waits many times longer.
TEST_F(PageHostTest, TheRendererKeepsItsPriorityWhileALargeDocumentArrivesHidden) {
    prog.writeText(QStringLiteral("pf_blue/.green.htm"), countedLongPage(kLongRows, "rgb(0, 160, 0)"));
    ASSERT_TRUE(pagetest::load(*host, skin(QStringLiteral("page.htm"))));
    QWebEnginePage* page = host->view()->page();
    const int ours = getpriority(PRIO_PROCESS, 0);
    int hiddenSamples = 0;
    int lowest = ours; // the highest nice value seen, i.e. the lowest priority
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        if (host->view()->isVisible())
            return;
        ++hiddenSamples;
        errno = 0;
        const int nice = getpriority(PRIO_PROCESS, id_t(page->renderProcessPid()));
        if (errno == 0)
            lowest = std::max(lowest, nice);
    });
    sampler.start(10);
    ASSERT_TRUE(pagetest::loadsAfter(
        *host, [&] { ASSERT_TRUE(host->navigate(skin(QStringLiteral(".green.htm")))); }));
    sampler.stop();
    EXPECT_GT(hiddenSamples, 0) << "the view was hidden while the document arrived";
    EXPECT_EQ(lowest, ours) << "the renderer's priority was lowered while the learner waited";
}

TEST_F(PageHostTest, WhenTheRendererEndsThePageComesBackInANewOne) {
    prog.writeText(QStringLiteral("pf_blue/.green.htm"), countedLongPage(kLongRows, "rgb(0, 160, 0)"));
    bindAll();
    QWebEnginePage* page = host->view()->page();
    // The renderer ends (killed, out of memory, crashed) while the page shows, and while a large document
    // that the view is hidden for arrives: the end of that load never comes.
    const struct {
        const char* name;
        bool duringLargeLoad;
    } cases[] = {{"a page shown", false}, {"a large document arriving", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(pagetest::load(*host, skin(QStringLiteral("page.htm"))));
        QSignalSpy gone(page, &QWebEnginePage::renderProcessTerminated);
        auto killRenderer = [page] { ASSERT_EQ(::kill(pid_t(page->renderProcessPid()), SIGKILL), 0); };
        const char* expected = "/page.htm";
        if (c.duringLargeLoad) {
            expected = "/.green.htm";
            // As soon as the document is the page's: it is still arriving.
            bool killed = false;
            const QMetaObject::Connection kill =
                QObject::connect(page, &QWebEnginePage::urlChanged, [&](const QUrl& url) {
                    if (!killed && url.path() == QLatin1String(expected)) {
                        killed = true;
                        killRenderer();
                    }
                });
            ASSERT_TRUE(pagetest::loadsAfter(
                *host, [&] { ASSERT_TRUE(host->navigate(skin(QStringLiteral(".green.htm")))); }));
            QObject::disconnect(kill);
            ASSERT_TRUE(killed);
        } else {
            ASSERT_TRUE(pagetest::loadsAfter(*host, killRenderer));
        }
        EXPECT_EQ(gone.count(), 1);
        // The page, whole and working, in a view the learner sees.
        EXPECT_EQ(host->url().path(), QLatin1String(expected));
        EXPECT_TRUE(host->view()->isVisible());
        EXPECT_EQ(host->cursor().shape(), Qt::ArrowCursor);
        if (c.duringLargeLoad) {
            EXPECT_TRUE(pagetest::waitUntil([&] { return shownColour(*host) == 0x00A000; }))
                << std::hex << shownColour(*host);
            EXPECT_EQ(
                pagetest::js(*host, QStringLiteral("document.getElementById('long').rows.length")).toInt(),
                kLongRows);
        } else {
            calls.clear();
            ASSERT_TRUE(clickAndWait(QStringLiteral("#btnStart")));
            EXPECT_EQ(calls.back().handler, QStringLiteral("start"));
        }
    }
}

TEST_F(PageHostTest, APageWhoseRendererKeepsEndingShowsTheProgramsMessageUntilTheNextPage) {
    // A page that keeps its renderer busy for ever: it never loads, so each of its renderers ends before
    // the page could count as shown.
    prog.writeText(QStringLiteral("pf_blue/busy.htm"),
                   QStringLiteral("<html><body><p>忙</p><script>for (;;) {}</script></body></html>"));
    bindAll();
    QWebEnginePage* page = host->view()->page();
    ASSERT_TRUE(pagetest::load(*host, skin(QStringLiteral("page.htm"))));
    QSignalSpy gone(page, &QWebEnginePage::renderProcessTerminated);
    // Every renderer that runs the page is ended: the first and the three the host starts for it again.
    ASSERT_TRUE(host->navigate(skin(QStringLiteral("busy.htm"))));
    qint64 killed = 0;
    ASSERT_TRUE(pagetest::waitUntil(
        [&] {
            const qint64 pid = page->renderProcessPid();
            if (gone.count() < 4 && pid > 0 && pid != killed) {
                EXPECT_EQ(::kill(pid_t(pid), SIGKILL), 0);
                killed = pid;
            }
            return gone.count() >= 4;
        },
        120000))
        << gone.count() << " renderers ended";
    EXPECT_EQ(host->requestedUrl().path(), QStringLiteral("/busy.htm"));

    // What the learner sees in the page's place is the program's message, as the window shows it.
    const QList<QLabel*> labels = host->findChildren<QLabel*>();
    const auto shown = std::find_if(labels.begin(), labels.end(), [](QLabel* l) { return l->isVisible(); });
    ASSERT_NE(shown, labels.end()) << "no message in the page's place";
    QLabel* message = *shown;
    EXPECT_EQ(message->text(), QStringLiteral("页面无法显示。\n请重新打开此页面。"));
    EXPECT_EQ(message->geometry(), host->rect());
    EXPECT_FALSE(host->view()->isVisible());
    QWindow* handle = host->window()->windowHandle();
    const QImage screen =
        handle->screen()->grabWindow(handle->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage drawn = message->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(screen.copy(QRect(host->mapTo(host->window(), QPoint(0, 0)), host->size())), drawn);

    // The next navigation tries again: the page shows and works.
    ASSERT_TRUE(pagetest::load(*host, skin(QStringLiteral("page.htm"))));
    EXPECT_TRUE(host->view()->isVisible());
    EXPECT_FALSE(message->isVisible());
    calls.clear();
    ASSERT_TRUE(clickAndWait(QStringLiteral("#btnStart")));
    EXPECT_EQ(calls.back().handler, QStringLiteral("start"));
}
