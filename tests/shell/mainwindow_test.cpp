// The main window: start-up on different screens, languages and catalogues, cfg.ini, full screen and
// restore, the key relay and the title strip.
#include "app/records.h"
#include "app/statements.h"
#include "platform/profile.h"
#include "platform/windowsystem.h"
#include "runtime/exerplaydlg.h"
#include "runtime/testplaydlg.h"
#include "shell/errordlg.h"
#include "shell/examdlg.h"
#include "shell/exerdlg.h"
#include "shell/htmldlg.h"
#include "shell/shellpages.h"
#include "shell/videodlg.h"
#include "shell/videoplaydlg.h"
#include "tests/shell/pagetest.h"
#include "tests/shell/shellfixture.h"

#include <QKeyEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>
#include <utility>

namespace {

using namespace shelltest;

TEST_F(MainWindowTest, StartUpFollowsScreenFontsAndCatalogue) {
    const QString one = QStringLiteral("<type:km><id:1><name:Orvane><version:1>");
    struct Case {
        QSize screen;
        QLocale locale;
        std::optional<bool> chineseFont; // an installed font draws Chinese; nullopt: this machine's fonts
        QStringList subjects;            // catalogue lines; empty: the fixture's single subject 1
        QStringList boxes;
        QRect window;
        int subject; // id of m_pKM, 0 for none
        const char* category;
    };
    const QLocale zhCN(QLocale::Chinese, QLocale::China);
    const QLocale zhTW(QLocale::Chinese, QLocale::Taiwan);
    // A stock system runs under C.UTF-8: the locale decides nothing, the fonts do.
    const QLocale cUtf8 = QLocale::c();
    const Case cases[] = {
        {{800, 600}, zhCN, true, {}, {kResolutionWarning}, {-108, 0, 1017, 600}, 1, "1"},
        // The fonts the README installs draw Chinese.
        {{1024, 600}, cUtf8, std::nullopt, {}, {}, {3, 0, 1017, 600}, 1, "1"},
        {{1024, 601}, cUtf8, false, {}, {kFontWarning}, {3, -43, 1017, 688}, 1, "1"},
        {{1023, 768}, zhTW, false, {}, {kResolutionWarning, kFontWarning}, {3, 40, 1017, 688}, 1, "1"},
        {{1280, 1024},
         zhCN,
         true,
         {QStringLiteral("<type:km><id:7><name:七>")},
         {},
         {131, 168, 1017, 688},
         7,
         "7"},
        {{1280, 1024},
         zhCN,
         true,
         {QStringLiteral("<type:km><id:5><name:五>"), QStringLiteral("<type:km><id:6><name:六>")},
         {kNoSubject},
         {131, 168, 1017, 688},
         0,
         "1"},
        {{1280, 1024},
         zhCN,
         true,
         {QStringLiteral("<type:km><id:2><name:二>"), one},
         {},
         {131, 168, 1017, 688},
         1,
         "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.screen.width() << "x" << c.screen.height() << " " << c.locale.name().toStdString()
                     << (c.chineseFont ? (*c.chineseFont ? " with" : " without") : " this machine's")
                     << " fonts"
                     << " " << c.subjects.size() << " subjects");
        systeminfo::setScreenSize(c.screen);
        systeminfo::setSystemLocale(c.locale);
        systeminfo::setChineseFontInstalled(c.chineseFont);
        if (!c.subjects.isEmpty())
            writeCatalogue(c.subjects);
        clearCatalogue();
        boxes.clear();
        CKorvelDlg& w = start();
        EXPECT_EQ(boxTexts(), c.boxes);
        EXPECT_EQ(w.geometry(), c.window);
        EXPECT_EQ(w.m_rcNormal, c.window);
        EXPECT_EQ(w.m_pKM ? w.m_pKM->m_nID : 0, c.subject);
        EXPECT_EQ(w.m_strCategory, QString::fromLatin1(c.category));
        // The pages are built whatever the subject; the home strip follows the window's height.
        EXPECT_NE(w.m_pLeftHtmlDlg, nullptr);
        EXPECT_NE(w.m_pStatDlg, nullptr);
        const QString home = textfile::fromDisk(prog.readBytes(QStringLiteral("pf_blue/.home.htm")));
        EXPECT_TRUE(home.contains(c.window.height() < 688 ? QStringLiteral("HEIGHT=468px")
                                                          : QStringLiteral("HEIGHT=556px")));
        dlg.reset();
        writeCatalogue({one});
    }
}

TEST_F(MainWindowTest, StartUpLogsItsStepsAndPlacesThePagesHiddenInOrder) {
    CKorvelDlg& w = start();
    const QStringList expected = {
        QStringLiteral("CKorvelDlg::Refresh()!"),      QStringLiteral("Refresh();!"),
        QStringLiteral("Globals::LoadKMFromXML();!"),  QStringLiteral("Globals::loadVideoStatus();!"),
        QStringLiteral("Globals::loadTMStatus();!"),   QStringLiteral("Globals::loadTestStatus();!"),
        QStringLiteral("Globals::m_pLeftHtmlDlg();!"), QStringLiteral("Globals::m_pRightHtmlDlg();!"),
        QStringLiteral("Globals::m_pIndexDlg();!"),    QStringLiteral("Globals::m_pPlanDlg();!"),
        QStringLiteral("Globals::m_pVideoDlg();!"),    QStringLiteral("Globals::m_pVideoPlayDlg();!"),
        QStringLiteral("Globals::m_pExerDlg();!"),     QStringLiteral("Globals::m_pExamDlg();!"),
        QStringLiteral("Globals::m_pTestPlayDlg();!"), QStringLiteral("Globals::m_pExerPlayDlg();!"),
        QStringLiteral("Globals::m_pStatDlg();!"),     QStringLiteral("Globals::m_pErrorDlg();!"),
    };
    const QStringList log = logLines();
    const qsizetype first = log.indexOf(expected.first());
    ASSERT_GE(first, 0) << log.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(log.mid(first), expected);

    struct Placement {
        QWidget* page;
        QRect rect;
    };
    const Placement placements[] = {
        {w.m_pLeftHtmlDlg, {4, 42, 248, 562}}, {w.m_pRightHtmlDlg, {250, 42, 763, 562}},
        {w.m_pIndexDlg, {2, 42, 1013, 562}},   {w.m_pPlanDlg, {2, 42, 1013, 562}},
        {w.m_pVideoDlg, {250, 42, 763, 562}},  {w.m_pVideoPlayDlg, {4, 4, 1013, 602}},
        {w.m_pExerDlg, {250, 42, 763, 562}},   {w.m_pExamDlg, {250, 42, 763, 562}},
        {w.m_pTestPlayDlg, {4, 2, 1013, 602}}, {w.m_pExerPlayDlg, {4, 0, 1013, 600}},
        {w.m_pStatDlg, {4, 42, 1013, 562}},    {w.m_pErrorDlg, {4, 42, 1013, 562}},
    };
    const QObjectList stacking = w.clientArea()->children();
    qsizetype below = stacking.indexOf(w.homePage());
    for (const Placement& p : placements) {
        ASSERT_NE(p.page, nullptr);
        EXPECT_EQ(p.page->parentWidget(), w.clientArea());
        EXPECT_EQ(p.page->geometry(), p.rect);
        EXPECT_TRUE(p.page->isHidden());
        const qsizetype at = stacking.indexOf(p.page);
        EXPECT_GT(at, below) << "a later page lies above an earlier one";
        below = at;
    }
    // The client area lies under the 47-pixel title strip, inside the 4-pixel frame.
    EXPECT_EQ(w.clientArea()->geometry(), QRect(4, 51, 1009, 633));
    EXPECT_EQ(w.homePage()->geometry(), QRect(0, 0, 1009, 633));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Velmora"));
}

// The row that names the running instance is the run's first write to the database, which waits for the
// disk: it is written once the home strip has loaded, never before (or at once when no strip can load);
// and it goes with the window.
TEST_F(MainWindowTest, InstanceRowIsWrittenOnceTheHomeStripHasLoaded) {
    openRecords();
    // An earlier run's row, left by a crash: it goes when the new row is written, not before.
    const QByteArray stale("\x01\x00\x00\x00", 4);
    // The rows with id 0, and how many of them are the stale one.
    auto instanceRows = [&] {
        Db::Query q(Globals::s_pConnection,
                    QStringLiteral("SELECT count(*), total(f_data = ?) FROM tb_rawdata WHERE f_id = 0"),
                    {stale});
        return q.next() ? std::pair(q.getInt64(0), q.getInt64(1)) : std::pair(qint64(-1), qint64(-1));
    };
    const std::pair<qint64, qint64> onlyTheStale(1, 1), onlyTheNew(1, 0);

    for (const bool homeStrip : {true, false}) {
        SCOPED_TRACE(homeStrip ? "the home strip loads" : "no home strip can be written");
        ASSERT_TRUE(Globals::ExecuteSQL(statements::kInstanceRow, {stale}));
        // A folder in the home strip's place: it cannot be written, so no load ever comes.
        const QString home = prog.file(QStringLiteral("pf_blue/.home.htm"));
        QFile::remove(home);
        if (!homeStrip) {
            ASSERT_TRUE(QDir().mkpath(home));
        }
        dlg = std::make_unique<CKorvelDlg>();
        CKorvelDlg& w = *dlg;
        std::pair<qint64, qint64> atLoad(-1, -1);
        bool loadedOk = false;
        QObject::connect(
            w.homePage(), &PageHost::pageLoaded, &w,
            [&](bool ok) {
                loadedOk = ok;
                atLoad = instanceRows();
            },
            Qt::SingleShotConnection);
        w.OnInitDialog();
        EXPECT_EQ(instanceRows(), onlyTheStale);
        w.show();
        if (homeStrip) {
            ASSERT_TRUE(pagetest::waitUntil([&] { return atLoad.first >= 0; }, 60000));
            EXPECT_TRUE(loadedOk);
            EXPECT_EQ(atLoad, onlyTheStale);
        }
        ASSERT_TRUE(pagetest::waitUntil([&] { return instanceRows() == onlyTheNew; }, 60000));
        dlg.reset();
        EXPECT_EQ(instanceRows().first, 0);
        QDir(home).removeRecursively();
        boxes.clear();
    }
}

// The first screen does not wait for work that grows with the course: the start reads the catalogue and
// the statuses and builds the pages once the home strip has loaded. What needs the course before then (a
// click, the window's close) has it read at once; it is read once either way.
TEST_F(MainWindowTest, TheCourseIsReadOnceTheHomeStripHasLoadedOrWhenSomethingNeedsItFirst) {
    enum First { Nothing, Click, Close, NoHomeStrip };
    for (First first : {Nothing, Click, Close, NoHomeStrip}) {
        SCOPED_TRACE(first == Nothing ? "nothing first"
                     : first == Click ? "a click first"
                     : first == Close ? "closed first"
                                      : "no home strip to wait for");
        clearCatalogue();
        boxes.clear();
        QFile::remove(prog.file(QStringLiteral("pf_blue/vlmtest.txt")));
        // A folder in the home strip's place: the strip cannot be written, so no load ever comes.
        const QString home = prog.file(QStringLiteral("pf_blue/.home.htm"));
        QFile::remove(home);
        if (first == NoHomeStrip) {
            ASSERT_TRUE(QDir().mkpath(home));
        }
        dlg = std::make_unique<CKorvelDlg>();
        CKorvelDlg& w = *dlg;
        int loads = 0;
        bool readAtLoad = true;
        bool pagesAtLoad = true;
        QObject::connect(w.homePage(), &PageHost::pageLoaded, &w, [&] {
            ++loads;
            readAtLoad = Globals::s_pCurKM != nullptr;
            pagesAtLoad = w.m_pExerDlg != nullptr;
        });
        w.OnInitDialog();
        w.show();
        EXPECT_EQ(Globals::s_pCurKM, nullptr);
        EXPECT_EQ(w.m_pExerDlg, nullptr);
        if (first == Click) {
            w.OnButtonExer();
            EXPECT_NE(Globals::s_pCurKM, nullptr);
            ASSERT_NE(w.m_pExerDlg, nullptr);
            EXPECT_TRUE(w.m_pExerDlg->isVisible());
        } else if (first == Close) {
            w.close();
            // The run is logged under its subject and the statuses saved are the learner's, but a window
            // that has gone builds no pages.
            EXPECT_NE(Globals::s_pCurKM, nullptr);
            EXPECT_EQ(w.m_pExerDlg, nullptr);
        }
        if (first == NoHomeStrip) {
            EXPECT_EQ(boxTexts(), QStringList({QStringLiteral("文件创建失败!")}));
        } else {
            ASSERT_TRUE(pagetest::waitUntil([&] { return loads > 0; }, 60000));
            EXPECT_TRUE(boxTexts().isEmpty());
        }
        if (first == Nothing) {
            EXPECT_FALSE(readAtLoad);
            EXPECT_FALSE(pagesAtLoad);
        }
        // What the load set off has run.
        ASSERT_TRUE(pagetest::waitUntil([&] { return first == Close || w.courseLoaded(); }, 60000));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(w.m_pExerDlg != nullptr, first != Close);
        EXPECT_EQ(w.m_pKM, Globals::s_pCurKM);
        const QStringList log = logLines();
        EXPECT_EQ(log.count(QStringLiteral("Globals::LoadKMFromXML();!")), 1);
        EXPECT_LT(log.indexOf(QStringLiteral("Refresh();!")),
                  log.indexOf(QStringLiteral("Globals::LoadKMFromXML();!")));
        dlg.reset();
        if (first == NoHomeStrip)
            QDir(home).removeRecursively();
    }
}

TEST_F(MainWindowTest, CfgIniIsReadAtStartAndWrittenBackOnEveryClose) {
    struct Case {
        const char* file; // nullptr: no cfg.ini
        int customerId;
        int autoNext, autoHelp, needLogin, showHelp;
    };
    const Case cases[] = {
        {nullptr, 0, 0, 0, 0, 0},
        {"; course settings\n[Home]\nCustomerID=2\n\n[ExerPlay]\nAutoNext= "
         "3x\nAutoHelp=abc\nSlideInterval=7\n"
         "[Update]\nHost1=10.0.0.1,8989\n[Test]\nNeedLogin=1\n",
         2, 3, 0, 1, 0},
        {"[home]\ncustomerid=-1\n[TEST]\nshowhelp=1\n", -1, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "(none)");
        const QString cfg = prog.file(QStringLiteral("cfg.ini"));
        QFile::remove(cfg);
        if (c.file)
            prog.writeText(QStringLiteral("cfg.ini"), QString::fromUtf8(c.file));
        CKorvelDlg& w = start();
        EXPECT_EQ(w.m_nCustomerID, c.customerId);
        w.show();
        w.close();
        EXPECT_FALSE(w.isVisible());

        const QStringList after =
            textfile::fromDisk(prog.readBytes(QStringLiteral("cfg.ini"))).split(QLatin1Char('\n'));
        auto value = [&](const char* section, const char* key) {
            return profile::getString(QLatin1String(section), QLatin1String(key), QStringLiteral("<missing>"),
                                      cfg);
        };
        EXPECT_EQ(value("ExerPlay", "AutoNext"), QString::number(c.autoNext));
        EXPECT_EQ(value("ExerPlay", "AutoHelp"), QString::number(c.autoHelp));
        EXPECT_EQ(value("Test", "NeedLogin"), QString::number(c.needLogin));
        EXPECT_EQ(value("Test", "ShowHelp"), QString::number(c.showHelp));
        // Every other line survives as it was; CustomerID and SlideInterval are never written.
        if (c.file) {
            for (const QString& line : QString::fromUtf8(c.file).split(QLatin1Char('\n'))) {
                if (line.startsWith(QLatin1String("AutoNext")) ||
                    line.startsWith(QLatin1String("AutoHelp")) || line.startsWith(QLatin1String("showhelp")))
                    continue;
                EXPECT_TRUE(after.contains(line)) << line.toStdString();
            }
        } else {
            EXPECT_EQ(value("Home", "CustomerID"), QStringLiteral("<missing>"));
            EXPECT_EQ(value("ExerPlay", "SlideInterval"), QStringLiteral("<missing>"));
        }
        dlg.reset();
    }
}

TEST_F(MainWindowTest, FullScreenTwiceThenRestoreReturnsToTheNormalWindow) {
    CKorvelDlg& w = start();
    w.show();
    ASSERT_TRUE(pagetest::waitUntil([&] { return w.homePage()->isLoaded(); }, 60000));
    const QRect normal = w.geometry();
    ASSERT_EQ(normal, QRect(131, 168, 1017, 688));
    // The window manager is told the size is fixed: it neither stretches nor shrinks the window under
    // the pages.
    auto expectFixed = [&](QSize size) {
        EXPECT_EQ(w.windowHandle()->minimumSize(), size);
        EXPECT_EQ(w.windowHandle()->maximumSize(), size);
    };
    expectFixed(normal.size());

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        QSignalSpy loaded(w.homePage(), &PageHost::pageLoaded);
        w.ShowFullScreen();
        EXPECT_TRUE(w.isFullScreenLayout());
        EXPECT_EQ(w.geometry(), QRect(0, 0, 1280, 1024));
        expectFixed(QSize(1280, 1024));
        // Only the lowest 5 pixels of the title strip stay on the screen.
        EXPECT_EQ(w.clientArea()->geometry(), QRect(0, 5, 1280, 1019));
        ASSERT_TRUE(loaded.wait(60000));
        EXPECT_TRUE(w.homePage()->url().path().endsWith(QLatin1String("TestPlay.htm")));
    }
    EXPECT_EQ(w.m_rcNormal, normal);

    QFile::remove(prog.file(QStringLiteral("pf_blue/.home.htm")));
    QSignalSpy loaded(w.homePage(), &PageHost::pageLoaded);
    w.RestoreWindow();
    EXPECT_FALSE(w.isFullScreenLayout());
    EXPECT_EQ(w.geometry(), normal);
    expectFixed(normal.size());
    EXPECT_EQ(w.clientArea()->geometry(), QRect(4, 51, 1009, 633));
    EXPECT_TRUE(QFile::exists(prog.file(QStringLiteral("pf_blue/.home.htm"))));
    ASSERT_TRUE(loaded.wait(60000));
    EXPECT_TRUE(w.homePage()->url().path().endsWith(QLatin1String(".home.htm")));
    EXPECT_TRUE(textfile::fromDisk(prog.readBytes(QStringLiteral("pf_blue/.home.htm")))
                    .contains(QStringLiteral("HEIGHT=556px")));
}

std::vector<unsigned> g_hookCalls;
void recordingHook(unsigned vk, unsigned, unsigned) {
    g_hookCalls.push_back(vk);
}
KeyHookFn currentHook() {
    return &recordingHook;
}

TEST_F(MainWindowTest, KeysReachTheQuestionOnceAndNeverCloseTheWindow) {
    input::setKeyRelay([](const input::KeyPress& k) { return theApp().PreTranslateMessage(k); });
    Globals::s_pfnGetKeyHook = &currentHook;
    CKorvelDlg& w = start();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(pagetest::waitUntil([&] { return w.homePage()->isLoaded(); }, 60000));
    w.m_pRightHtmlDlg->show();
    ASSERT_TRUE(pagetest::load(*w.m_pRightHtmlDlg, Globals::SkinPath(QStringLiteral("keys.htm"))));
    ASSERT_TRUE(pagetest::click(*w.m_pRightHtmlDlg, QStringLiteral("#word")));

    enum Where { Window, HomeBrowser, PaneBrowser };
    struct Case {
        Where where;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        std::vector<unsigned> hook;
        const char* typed; // the pane's input afterwards (PaneBrowser only)
    };
    const Case cases[] = {
        {Window, Qt::Key_Return, Qt::NoModifier, {VK_RETURN}, nullptr},
        {Window, Qt::Key_Escape, Qt::NoModifier, {VK_ESCAPE}, nullptr},
        {Window, Qt::Key_X, Qt::AltModifier, {VK_MENU, 'X'}, nullptr},
        {HomeBrowser, Qt::Key_F5, Qt::NoModifier, {VK_F1 + 4}, nullptr},
        {HomeBrowser, Qt::Key_P, Qt::ControlModifier, {VK_CONTROL, 'P'}, nullptr},
        // A child page edits its inputs with Ctrl keys as any browser does: Ctrl+A selects all.
        {PaneBrowser, Qt::Key_A, Qt::NoModifier, {'A'}, "a"},
        {PaneBrowser, Qt::Key_A, Qt::ControlModifier, {VK_CONTROL, 'A'}, "a"},
        {PaneBrowser, Qt::Key_B, Qt::NoModifier, {'B'}, "b"},
        {PaneBrowser, Qt::Key_Escape, Qt::NoModifier, {VK_ESCAPE}, "b"},
        {PaneBrowser, Qt::Key_F1, Qt::NoModifier, {VK_F1}, "b"},
        {PaneBrowser, Qt::Key_Return, Qt::NoModifier, {VK_RETURN}, "b"},
        {HomeBrowser, Qt::Key_Escape, Qt::NoModifier, {VK_ESCAPE}, nullptr},
        {HomeBrowser, Qt::Key_Return, Qt::NoModifier, {VK_RETURN}, nullptr},
        {HomeBrowser, Qt::Key_Q, Qt::NoModifier, {'Q'}, nullptr},
    };
    QSignalSpy homeLoads(w.homePage()->view()->page(), &QWebEnginePage::loadStarted);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "where " << c.where << " key " << std::hex << c.key << " mods " << c.mods);
        g_hookCalls.clear();
        QWidget* target = c.where == Window        ? static_cast<QWidget*>(&w)
                          : c.where == HomeBrowser ? pagetest::inputWidget(*w.homePage())
                                                   : pagetest::inputWidget(*w.m_pRightHtmlDlg);
        QTest::keyClick(target, c.key, c.mods);
        // Keys a page leaves unused come back from the engine a little later: let them.
        pagetest::js(*w.homePage(), QStringLiteral("0"));
        pagetest::js(*w.m_pRightHtmlDlg, QStringLiteral("0"));
        pagetest::pause(100);
        EXPECT_EQ(g_hookCalls, c.hook);
        EXPECT_TRUE(w.isVisible());
        if (c.typed) {
            EXPECT_TRUE(pagetest::waitUntil(
                [&] {
                    return pagetest::js(*w.m_pRightHtmlDlg,
                                        QStringLiteral("document.getElementById('word').value"))
                               .toString() == QLatin1String(c.typed);
                }));
        }
    }
    pagetest::pause(200);
    EXPECT_EQ(homeLoads.count(), 0) << "the home strip acted on F5";
    // Without a question (or a hook) keys go nowhere and are not consumed.
    Globals::s_pfnGetKeyHook = nullptr;
    g_hookCalls.clear();
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(g_hookCalls.empty());
    EXPECT_TRUE(w.isVisible());
}

TEST_F(MainWindowTest, TitleStripQuitClosesAfterWritingCfgAndMinimiseMinimises) {
    CKorvelDlg& w = start();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QWidget* minimise = w.childAt(QPoint(1017 - 4 - 40 - 38 + 10, 4 + 3 + 10));
    QWidget* quit = w.childAt(QPoint(1017 - 4 - 40 + 10, 4 + 3 + 10));
    ASSERT_NE(minimise, nullptr);
    ASSERT_NE(quit, nullptr);
    ASSERT_NE(minimise, quit);
    EXPECT_EQ(quit->geometry(), QRect(973, 7, 34, 25));
    EXPECT_EQ(minimise->geometry(), QRect(935, 7, 34, 25));

    // Under a window manager the window is iconified.
    windowsystem::setIconifiesWindows(true);
    QTest::mouseClick(minimise, Qt::LeftButton);
    EXPECT_TRUE(w.isMinimized());
    w.showNormal();
    windowsystem::setIconifiesWindows(std::nullopt);
    QTest::mouseClick(quit, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(profile::getString(QStringLiteral("ExerPlay"), QStringLiteral("AutoNext"),
                                 QStringLiteral("<missing>"), prog.file(QStringLiteral("cfg.ini"))),
              QStringLiteral("0"));
}

} // namespace

namespace {

// Where no window manager runs (the offscreen platform has none, as a bare X server), the minimise button
// cannot take the window off the screen: the window stays drawn, its pages and all, as the platform
// composes it.
TEST_F(MainWindowTest, MinimiseWithoutAWindowManagerLeavesTheWindowDrawn) {
    ASSERT_FALSE(windowsystem::iconifiesWindows()) << "this platform has a window manager";
    CKorvelDlg& w = start();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(pagetest::waitUntil([&] { return w.homePage()->isLoaded(); }, 60000));
    // The home strip's background picture, of one colour, as the window shows it once the strip is drawn.
    PageHost& home = *w.homePage();
    const QPoint at(home.width() / 2, home.height() - 60);
    ASSERT_TRUE(home.isAncestorOf(w.childAt(home.mapTo(&w, at)))) << "the point is not the home strip's";
    // Every page the window shows is drawn whole before the picture is taken, the home strip on the
    // screen: a page still arriving would change the window on its own.
    for (PageHost* page : w.findChildren<PageHost*>()) {
        if (page->isVisible()) {
            ASSERT_TRUE(pagetest::drawnWhole(*page)) << "a page of the window was never drawn whole";
        }
    }
    ASSERT_TRUE(pagetest::shown(home, at, kStripGround)) << "the home strip never reached the screen";
    const QImage before = pagetest::composed(&w);
    QWidget* minimise = w.childAt(QPoint(1017 - 4 - 40 - 38 + 10, 4 + 3 + 10));
    ASSERT_NE(minimise, nullptr);
    QTest::mouseClick(minimise, Qt::LeftButton);
    // The page has drawn a frame since the click (a page taken off the screen draws none), and that frame
    // is on the screen.
    EXPECT_TRUE(pagetest::shown(home, at, kStripGround)) << "the home strip left the screen";
    const QImage after = pagetest::composed(&w);
    EXPECT_FALSE(w.isMinimized());
    EXPECT_TRUE(w.homePage()->isVisible());
    ASSERT_EQ(after.size(), before.size());
    int changed = 0;
    for (int y = 50; y < after.height(); y += 2)
        for (int x = 0; x < after.width(); x += 2)
            changed += after.pixel(x, y) != before.pixel(x, y);
    EXPECT_LE(changed, 50) << "the window's client area changed after the minimise click";
}

} // namespace
