// Navigation: the home strip's buttons, the left pane's entries, the class-bound clicks of course pages,
// the subject select, the help window, and what happens when a generated page cannot be written.
#include "app/records.h"
#include "shell/htmldlg.h"
#include "shell/shellpages.h"
#include "tests/shell/pagetest.h"
#include "tests/shell/shellfixture.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>

namespace {

using namespace shelltest;

// Reads the generated left pane straight from disk and decodes it with textfile::fromDisk, so
// tests can check what was written even before the view reloads, and can compare a snapshot taken
// before an action with one taken after.
QString leftPaneFile(const testsupport::TempProgram& prog) {
    return textfile::fromDisk(prog.readBytes(QStringLiteral("pf_blue/.left.htm")));
}

// True once the page shows the skin file `name` (loaded, whatever its case on disk).
bool shows(PageHost* page, const QString& name) {
    // Polls for up to 60 seconds and returns false on timeout. Only a URL whose path is exactly a
    // slash followed by name matches, so a page that is still loading or that shows another file
    // keeps the wait going.
    return pagetest::waitUntil(
        [&] {
            return page->isLoaded() &&
                   page->url().path().compare(QLatin1Char('/') + name, Qt::CaseInsensitive) == 0;
        },
        60000);
}

class NavigationTest : public MainWindowTest {
protected:
    // The EXPECT checks let a slow exposure or home load be reported while the test goes on. Tests
    // that drive the home strip by clicking need the window shown and .home.htm loaded first.
    CKorvelDlg& startShown() {
        CKorvelDlg& w = start();
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_TRUE(shows(w.homePage(), QStringLiteral(".home.htm")));
        return w;
    }
};

// The plan page is written as a skin file with an OK button, so the later part of this test can
// close it as a dialog.
TEST_F(NavigationTest, HomeStripButtonsLeadToTheirSections) {
    prog.writeText(QStringLiteral("pf_blue/plan.htm"),
                   skinPage(QStringLiteral("<p>学习计划</p><button id=\"ButtonOK\">关闭</button>")));
    CKorvelDlg& w = startShown();
    struct Case {
        const char* button;
        const char* leftClass; // nullptr: the left pane is not rewritten
        QWidget* shown;        // the one page shown besides the left pane (nullptr: none)
        const char* shownFile; // what that page shows
        // Left unset by every case that has a button. The loop calls it only when button is null,
        // and the handler must return 0.
        int (CKorvelDlg::*direct)(const PageElement*) = nullptr; // called when there is no button to click
    };
    // Without the learning-record database the home strip has no analysis button, and the plan button
    // lives only on pages the course may show in the main browser: those handlers are called directly.
    const Case cases[] = {
        {"ButtonHelp", "btnHelp", w.m_pRightHtmlDlg, "help_1.htm"},
        {nullptr, "btnAna", w.m_pRightHtmlDlg, "help_ana.htm", &CKorvelDlg::OnButtonKSDG},
        {"ButtonExer", "btnExer", nullptr, nullptr},
        {"ButtonVideo", "btnVideo", nullptr, nullptr},
        {"ButtonTest", "btnRandom", nullptr, nullptr},
        {nullptr, nullptr, w.m_pPlanDlg, "plan.htm", &CKorvelDlg::OnButtonPlan},
        {"ButtonErrors", nullptr, nullptr, nullptr},
    };
    // After each case, exactly the case's shown page among these four must be visible and the rest
    // hidden. Cases with no shown page therefore expect all four hidden.
    const QList<QWidget*> pages = {w.m_pRightHtmlDlg, w.m_pIndexDlg, w.m_pPlanDlg, w.m_pStatDlg};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button ? c.button : c.shownFile);
        // Taken before the action, so a case with no leftClass can prove the left pane file was
        // not rewritten.
        const QString leftBefore = leftPaneFile(prog);
        QSignalSpy leftLoaded(w.m_pLeftHtmlDlg, &PageHost::pageLoaded);
        // The spy exists only for cases with a shown file. It is made before the click so that a
        // load signal fired at once is still counted.
        std::unique_ptr<QSignalSpy> shownLoaded;
        if (c.shownFile)
            shownLoaded =
                std::make_unique<QSignalSpy>(static_cast<PageHost*>(c.shown), &PageHost::pageLoaded);
        if (c.button) {
            ASSERT_TRUE(pagetest::click(*w.homePage(), QStringLiteral("#") + QLatin1String(c.button)));
        } else {
            EXPECT_EQ((w.*c.direct)(nullptr), 0);
        }
        if (c.shownFile) {
            // The signal may already have fired during the click or call, so an existing count
            // counts as success before waiting.
            ASSERT_TRUE(shownLoaded->count() > 0 || shownLoaded->wait(60000));
            EXPECT_TRUE(shows(static_cast<PageHost*>(c.shown), QLatin1String(c.shownFile)));
        }
        if (c.leftClass) {
            ASSERT_TRUE(leftLoaded.count() > 0 || leftLoaded.wait(60000));
            EXPECT_TRUE(w.m_pLeftHtmlDlg->isVisible());
            EXPECT_TRUE(
                leftPaneFile(prog).contains(QStringLiteral("class=\"%1\"").arg(QLatin1String(c.leftClass))));
        } else {
            // A short pause gives an unwanted rewrite time to happen, so an unchanged file and
            // zero loads mean something.
            pagetest::pause(300);
            EXPECT_EQ(leftPaneFile(prog), leftBefore);
            EXPECT_EQ(leftLoaded.count(), 0);
        }
        for (QWidget* p : pages)
            EXPECT_EQ(p->isVisible(), p == c.shown) << p->metaObject()->className();
    }
    // Neither the analysis button nor the update button is on the home strip.
    EXPECT_EQ(pagetest::js(*w.homePage(),
                           QStringLiteral("document.querySelectorAll('#ButtonKSDG, #ButtonUpdate').length"))
                  .toInt(),
              0);
    // The chapter lists carry the subject's chapters.
    QSignalSpy leftLoaded(w.m_pLeftHtmlDlg, &PageHost::pageLoaded);
    // Waits on a fresh load rather than a prior count, because the exercise list must be
    // regenerated from the subject's chapters.
    ASSERT_TRUE(pagetest::click(*w.homePage(), QStringLiteral("#ButtonExer")));
    ASSERT_TRUE(leftLoaded.wait(60000));
    EXPECT_TRUE(leftPaneFile(prog).contains(QStringLiteral("2.数据输入")));
    // The subject has three chapters. The entry with id 1 carries the chapter's number and name.
    EXPECT_EQ(pagetest::js(*w.m_pLeftHtmlDlg, QStringLiteral("document.querySelectorAll('a.btnExer').length"))
                  .toInt(),
              3);
    EXPECT_EQ(
        pagetest::js(*w.m_pLeftHtmlDlg, QStringLiteral("document.querySelector('a[id=\"1\"]').innerText"))
            .toString(),
        QStringLiteral("1.启动与退出"));

    // A page ending as a dialog is hidden.
    QSignalSpy planLoaded(w.m_pPlanDlg, &PageHost::pageLoaded);
    // Called directly because no home button exists for the plan. Clicking OK must then hide the
    // plan dialog within 30 seconds.
    w.OnButtonPlan();
    ASSERT_TRUE(planLoaded.wait(60000));
    ASSERT_TRUE(w.m_pPlanDlg->isVisible());
    ASSERT_TRUE(pagetest::click(*w.m_pPlanDlg, QStringLiteral("#ButtonOK")));
    EXPECT_TRUE(pagetest::waitUntil([&] { return w.m_pPlanDlg->isHidden(); }, 30000));

    // The statistics page, which no generated page carries a button for.
    w.OnButtonStat();
    EXPECT_TRUE(w.m_pStatDlg->isVisible());
    EXPECT_TRUE(shows(w.m_pStatDlg, QStringLiteral("stat.htm")));
}

TEST_F(NavigationTest, KeysOnTheGeneratedPagesPressTheirButtonsAndEntries) {
    CKorvelDlg& w = startShown();
    // A key on an image button of the home strip or an entry of the left pane that the learner focused acts
    // as a click on it: Enter on either, Space on a button.
    struct Case {
        const char* what;
        std::function<PageHost*()> page;
        const char* id;
        Qt::Key key;
        std::function<bool()> done;
    };
    auto home = [&w] { return w.homePage(); };
    auto left = [&w] { return static_cast<PageHost*>(w.m_pLeftHtmlDlg); };
    // Returns a predicate rather than a bool. It checks requestedUrl, so it is met as soon as the
    // right pane is asked to navigate, even before the page finishes loading.
    auto right = [&w](const char* file) {
        return [&w, file] {
            return w.m_pRightHtmlDlg->isVisible() &&
                   w.m_pRightHtmlDlg->requestedUrl().path() == QLatin1Char('/') + QLatin1String(file);
        };
    };
    // Order matters. Each left pane case uses entries written by the home button case just before
    // it: exercise chapters, then lesson chapters, then help entries.
    const Case cases[] = {
        {"Enter on the exercise button", home, "ButtonExer", Qt::Key_Return,
         [&w] { return w.m_pExerDlg->isVisible(); }},
        {"Enter on a chapter", left, "2", Qt::Key_Return, [&w] { return w.m_pExerDlg->m_nZJID == 2; }},
        {"Space on the lesson button", home, "ButtonVideo", Qt::Key_Space,
         [&w] { return w.m_pVideoDlg->isVisible(); }},
        {"Enter on a lesson chapter", left, "1", Qt::Key_Return,
         [&w] { return w.m_pVideoDlg->m_nZJID == 1; }},
        {"Enter on the review button", home, "ButtonErrors", Qt::Key_Return,
         [&w] { return w.m_pErrorDlg->isVisible(); }},
        {"Space on the help button", home, "ButtonHelp", Qt::Key_Space, right("help_1.htm")},
        {"Enter on a help entry", left, "3", Qt::Key_Return, right("help_3.htm")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PageHost* page = c.page();
        // The left pane may still be reloading from the previous case, so focusing waits for it to
        // be visible and loaded.
        ASSERT_TRUE(pagetest::waitUntil([&] { return page->isVisible() && page->isLoaded(); }, 60000));
        ASSERT_TRUE(pagetest::focus(*page, QStringLiteral("[id=\"%1\"]").arg(QLatin1String(c.id))));
        // Checked before the key so that a condition that already held cannot pass the case.
        EXPECT_FALSE(c.done());
        // The key goes to the view's input widget, since the focused element is inside the web
        // page and not a Qt widget.
        QTest::keyClick(pagetest::inputWidget(*page), c.key);
        EXPECT_TRUE(pagetest::waitUntil(c.done, 30000));
    }
}

// The plan page is written without a button here; it only needs to load.
TEST_F(NavigationTest, EveryPageRunsInOneRendererProcess) {
    prog.writeText(QStringLiteral("pf_blue/plan.htm"), skinPage(QStringLiteral("<p>学习计划</p>")));
    CKorvelDlg& w = startShown();
    ASSERT_TRUE(pagetest::click(*w.homePage(), QStringLiteral("#ButtonHelp")));
    ASSERT_TRUE(shows(w.m_pRightHtmlDlg, QStringLiteral("help_1.htm")));
    w.OnButtonPlan();
    ASSERT_TRUE(shows(w.m_pPlanDlg, QStringLiteral("plan.htm")));
    w.OnButtonStat();
    ASSERT_TRUE(shows(w.m_pStatDlg, QStringLiteral("stat.htm")));
    // The help click rewrote the left pane, so its load is awaited before its renderer process is
    // read.
    ASSERT_TRUE(pagetest::waitUntil([&] { return w.m_pLeftHtmlDlg->isLoaded(); }, 60000));
    // Zero or less would mean no live renderer, which would make the equality checks below
    // meaningless.
    const qint64 home = w.homePage()->view()->page()->renderProcessPid();
    EXPECT_GT(home, 0);
    const std::vector<PageHost*> pages = {w.m_pLeftHtmlDlg, w.m_pRightHtmlDlg, w.m_pPlanDlg, w.m_pStatDlg};
    for (PageHost* page : pages) {
        SCOPED_TRACE(page->url().toString().toStdString());
        EXPECT_EQ(page->view()->page()->renderProcessPid(), home);
    }
}

TEST_F(NavigationTest, LeftPaneAndCoursePagesMoveTheRightPane) {
    CKorvelDlg& w = startShown();
    ASSERT_TRUE(pagetest::click(*w.homePage(), QStringLiteral("#ButtonHelp")));
    ASSERT_TRUE(shows(w.m_pLeftHtmlDlg, QStringLiteral(".left.htm")));
    ASSERT_TRUE(shows(w.m_pRightHtmlDlg, QStringLiteral("help_1.htm")));

    // Help entry 3 moves the right pane to help_3.htm, whose element t holds that page's title.
    ASSERT_TRUE(pagetest::click(*w.m_pLeftHtmlDlg, QStringLiteral("a[id=\"3\"]")));
    ASSERT_TRUE(shows(w.m_pRightHtmlDlg, QStringLiteral("help_3.htm")));
    EXPECT_EQ(
        pagetest::js(*w.m_pRightHtmlDlg, QStringLiteral("document.getElementById('t').innerText")).toString(),
        QStringLiteral("考试大纲"));

    // An entry of class btnKSJS without an id does nothing.
    ASSERT_TRUE(pagetest::click(*w.m_pRightHtmlDlg, QStringLiteral("a.btnKSJS:not([id])")));
    // After the pause the right pane must still show help_3.htm, proving the id-less entry
    // requested nothing.
    pagetest::pause(300);
    EXPECT_TRUE(shows(w.m_pRightHtmlDlg, QStringLiteral("help_3.htm")));

    ASSERT_TRUE(pagetest::click(*w.m_pRightHtmlDlg, QStringLiteral("a.btnKSDG")));
    ASSERT_TRUE(shows(w.m_pRightHtmlDlg, QStringLiteral("ksdg_2.htm")));
    // Returns to help_3.htm directly, because the ksdg page is not relied on to carry a btnKSJS
    // entry with id 1.
    w.m_pRightHtmlDlg->navigate(Globals::SkinPath(QStringLiteral("help_3.htm")));
    ASSERT_TRUE(shows(w.m_pRightHtmlDlg, QStringLiteral("help_3.htm")));
    ASSERT_TRUE(pagetest::click(*w.m_pRightHtmlDlg, QStringLiteral("a.btnKSJS[id=\"1\"]")));
    ASSERT_TRUE(shows(w.m_pRightHtmlDlg, QStringLiteral("ksjs_1.htm")));
}

// The page number is taken from leading digits of the id after leading blanks: "12abc" gives 12
// and " 2" gives 2. An id with no leading digit, such as "abc" or "../../cfg", gives 0. A missing
// or empty id gives no navigation at all.
TEST_F(NavigationTest, ClassHandlersTakeThePageNumberFromTheElementId) {
    CKorvelDlg& w = start();
    CHtmlDlg& pane = *w.m_pLeftHtmlDlg;
    struct Case {
        int (CHtmlDlg::*handler)(const PageElement*);
        bool hasId;
        const char* id;
        const char* page; // nullptr: the right pane does not move
    };
    const Case cases[] = {
        {&CHtmlDlg::OnBtnKSJS, true, "3", "ksjs_3.htm"},
        {&CHtmlDlg::OnBtnKSDG, true, "12abc", "ksdg_12.htm"},
        {&CHtmlDlg::OnBtnHelp, true, "7", "help_7.htm"},
        {&CHtmlDlg::OnBtnHelp, true, "abc", "help_0.htm"},
        {&CHtmlDlg::OnBtnHelp, true, " 2", "help_2.htm"},
        {&CHtmlDlg::OnBtnKSJS, false, "", nullptr},
        {&CHtmlDlg::OnBtnKSDG, true, "", nullptr},
        {&CHtmlDlg::OnBtnHelp, true, "../../cfg", "help_0.htm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Resets the right pane so requestedUrl reflects only this case's handler, and about:blank
        // proves that nothing moved.
        w.m_pRightHtmlDlg->navigate(QStringLiteral("about:blank"));
        // Built by hand, so the handlers are tested without a rendered page or a click.
        PageElement e;
        e.hasId = c.hasId;
        e.id = QString::fromLatin1(c.id);
        EXPECT_EQ((pane.*c.handler)(&e), 0);
        const QUrl requested = w.m_pRightHtmlDlg->requestedUrl();
        if (c.page) {
            EXPECT_EQ(requested.path(), QLatin1Char('/') + QLatin1String(c.page));
        } else {
            EXPECT_EQ(requested, QUrl(QStringLiteral("about:blank")));
        }
    }
    // A null element is accepted and returns 0.
    EXPECT_EQ(pane.OnBtnHelp(nullptr), 0);
}

TEST_F(NavigationTest, PagesThatCannotBeWrittenStopTheirHandler) {
    CKorvelDlg& w = startShown();
    // Counted before the failure so that the end can prove Refresh logged no new line.
    const int refreshes = logLines().count(QStringLiteral("CKorvelDlg::Refresh()!"));

    // The left pane's file is in the way: message, and the right pane stays where it was.
    QDir().mkpath(prog.file(QStringLiteral("pf_blue/.left.htm")));
    w.m_pRightHtmlDlg->navigate(QStringLiteral("about:blank"));
    boxes.clear();
    EXPECT_EQ(w.OnButtonHelp(), 1);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("创建文件失败！")});
    EXPECT_EQ(w.m_pRightHtmlDlg->requestedUrl(), QUrl(QStringLiteral("about:blank")));
    EXPECT_TRUE(w.m_pRightHtmlDlg->isVisible());
    boxes.clear();
    EXPECT_EQ(w.OnButtonExer(), 1);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("创建文件失败！")});

    // The home strip's file is in the way: message, no navigation, no log line.
    QFile::remove(prog.file(QStringLiteral("pf_blue/.home.htm")));
    QDir().mkpath(prog.file(QStringLiteral("pf_blue/.home.htm")));
    const QUrl before = w.homePage()->requestedUrl();
    boxes.clear();
    w.Refresh();
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("文件创建失败!")});
    EXPECT_EQ(w.homePage()->requestedUrl(), before);
    EXPECT_EQ(logLines().count(QStringLiteral("CKorvelDlg::Refresh()!")), refreshes);
}

TEST_F(NavigationTest, SubjectSelectChoosesTheSubject) {
    // The catalogue holds subjects 1 and 4 only, while the select also offers 9.
    writeCatalogue({QStringLiteral("<type:km><id:1><name:一>"), QStringLiteral("<type:km><id:4><name:四>")});
    prog.writeText(
        QStringLiteral("pf_blue/subjects.htm"),
        skinPage(QStringLiteral("<select id=\"category\"><option value=\"1\">一</option>"
                                "<option value=\"4\">四</option><option value=\"9\">九</option></select>")));
    CKorvelDlg& w = startShown();
    ASSERT_NE(w.m_pKM, nullptr);
    ASSERT_TRUE(pagetest::load(*w.homePage(), Globals::SkinPath(QStringLiteral("subjects.htm"))));
    // The select starts at the current subject, 1.
    EXPECT_EQ(
        pagetest::js(*w.homePage(), QStringLiteral("document.getElementById('category').value")).toString(),
        QStringLiteral("1"));
    struct Case {
        const char* value;
        int kmid;
        int found; // id of m_pKM, 0 for none
        QStringList boxes;
    };
    // Choosing 9 still sets m_nKMID to 9, but no subject is found: m_pKM is null and a message box
    // appears. Choosing 1 afterwards restores a found subject.
    const Case cases[] = {{"4", 4, 4, {}}, {"9", 9, 0, {kNoSubject}}, {"1", 1, 1, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        boxes.clear();
        ASSERT_TRUE(pagetest::choose(*w.homePage(), QStringLiteral("#category"), QLatin1String(c.value)));
        EXPECT_TRUE(pagetest::waitUntil([&] { return w.m_nKMID == c.kmid; }, 30000));
        EXPECT_EQ(w.m_pKM ? w.m_pKM->m_nID : 0, c.found);
        EXPECT_EQ(boxTexts(), c.boxes);
    }
}

TEST_F(NavigationTest, HelpWindowRunsModallyAtItsPoint) {
    prog.writeText(QStringLiteral("pf_blue/help_exer.htm"),
                   skinPage(QStringLiteral("<p id=\"t\">练习帮助</p>")));
    useSkinFolder();
    auto help = std::make_unique<CHtmlPopupDlg>(Globals::SkinPath(QStringLiteral("help_exer.htm")), 120, 80);
    bool checked = false;
    // A zero-delay timer runs inside exec's event loop, so the checks see the window while it is
    // modal. Closing it ends exec.
    QTimer::singleShot(0, help.get(), [&] {
        EXPECT_EQ(QApplication::activeModalWidget(), help.get());
        // The position comes from the constructor's 120 and 80, and the size is fixed by the
        // dialog.
        EXPECT_EQ(help->geometry(), QRect(120, 80, 763, 562));
        EXPECT_EQ(help->windowTitle(), QStringLiteral("帮助"));
        EXPECT_TRUE(shows(help->page(), QStringLiteral("help_exer.htm")));
        EXPECT_EQ(
            pagetest::js(*help->page(), QStringLiteral("document.getElementById('t').innerText")).toString(),
            QStringLiteral("练习帮助"));
        checked = true;
        help->close();
    });
    help->exec();
    // Proves the timer actually ran before exec returned, since failed checks inside it would not
    // stop exec on their own.
    EXPECT_TRUE(checked);
    EXPECT_FALSE(help->isVisible());
}

} // namespace
