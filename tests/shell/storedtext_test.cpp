// Stored texts in every generated page: whatever the learning records and the catalogue's records hold
// shows as written in the page the browser builds, and runs nothing.
#include "app/db.h"
#include "app/records.h"
#include "shell/errordlg.h"
#include "shell/exerdlg.h"
#include "shell/htmldlg.h"
#include "shell/test5dlg.h"
#include "shell/videodlg.h"
#include "tests/shell/pagetest.h"
#include "tests/shell/shellfixture.h"

#include <functional>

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

} // namespace
