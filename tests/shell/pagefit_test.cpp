// Every generated page fits the window it is shown in, whichever locale the learner starts the program
// under. The fonts the system chooses for the pages' 宋体 follow the locale (under zh_CN.UTF-8 fontconfig
// takes WenQuanYi Zen Hei, with taller lines, for Latin text too), and the browser engine settles on them
// once per process: each locale is looked at in a child process of this test program, started with that
// locale's LANG and LC_ALL as a learner's session sets them. The child needs no generated locale: the
// font choice reads the variables, not the C library's locale data.
#include "runtime/exerplaydlg.h"
#include "shell/errordlg.h"
#include "shell/examdlg.h"
#include "shell/exerdlg.h"
#include "shell/htmldlg.h"
#include "shell/test4dlg.h"
#include "shell/test5dlg.h"
#include "shell/videodlg.h"
#include "tests/shell/pagetest.h"
#include "tests/shell/samplecoursefixture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <iostream>
#include <map>

namespace {

using namespace shelltest;

const char kChildTest[] = "PageFitTest.DISABLED_EveryGeneratedPageFitsItsWindow";

// The part of `w` its ancestors leave on the screen, in `w`'s coordinates.
QRect visibleRect(const QWidget* w) {
    QRect r = w->rect();
    for (const QWidget* a = w->parentWidget(); a; a = a->parentWidget())
        r &= QRect(w->mapFrom(a, QPoint(0, 0)), a->size());
    return r;
}

// What of the page does not fit `view` (a rectangle in the page's coordinates): the document taller or
// wider than the page's window where that brings a scroll bar, and any text, picture, control or
// scrolling box (with its scroll bar) outside the part on the screen. Content inside a scrolling box may
// scroll.
QString misfits(PageHost& page, const QRect& view) {
    const QString script = QStringLiteral(R"((function(l, t, r, b) {
  var out = [];
  var de = document.documentElement;
  // A page that hides its overflow shows no scroll bar: what it cuts off is found below.
  var scrollable = getComputedStyle(document.body).overflow !== 'hidden' && getComputedStyle(de).overflow !== 'hidden';
  if (scrollable && de.scrollHeight > window.innerHeight)
    out.push('document ' + de.scrollHeight + ' high in a window ' + window.innerHeight + ' high');
  if (scrollable && de.scrollWidth > window.innerWidth)
    out.push('document ' + de.scrollWidth + ' wide in a window ' + window.innerWidth + ' wide');
  function scrolls(e) {
    var s = getComputedStyle(e);
    return e !== document.body && e !== de && (/(auto|scroll)/.test(s.overflowY) || /(auto|scroll)/.test(s.overflowX));
  }
  function inScroller(e) {
    for (var p = e.parentElement; p; p = p.parentElement) if (scrolls(p)) return true;
    return false;
  }
  function name(e) {
    return e.tagName + (e.id ? '#' + e.id : '') + (e.className ? '.' + e.className : '');
  }
  function check(what, rc) {
    if (rc.width <= 0 || rc.height <= 0) return;
    if (rc.left < l - 0.5 || rc.top < t - 0.5 || rc.right > r + 0.5 || rc.bottom > b + 0.5)
      out.push(what + ' at ' + Math.round(rc.left) + ',' + Math.round(rc.top) + '-' + Math.round(rc.right) + ','
               + Math.round(rc.bottom) + ' outside ' + l + ',' + t + '-' + r + ',' + b);
  }
  var walker = document.createTreeWalker(document.body, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT);
  for (var n = walker.nextNode(); n; n = walker.nextNode()) {
    if (n.nodeType === 3) {
      if (!n.nodeValue.trim() || inScroller(n.parentElement)) continue;
      var range = document.createRange();
      range.selectNodeContents(n);
      var rects = range.getClientRects();
      for (var i = 0; i < rects.length; ++i) check('text "' + n.nodeValue.trim().substr(0, 12) + '" in ' + name(n.parentElement), rects[i]);
      // A button cuts off what its face has no room for: its caption stays inside the face.
      var button = n.parentElement.closest('button');
      if (button) {
        var face = button.getBoundingClientRect(), bs = getComputedStyle(button);
        var inner = { left: face.left + parseFloat(bs.borderLeftWidth), right: face.right - parseFloat(bs.borderRightWidth) };
        var text = range.getBoundingClientRect();
        if (text.left < inner.left - 0.5 || text.right > inner.right + 0.5)
          out.push('caption "' + n.nodeValue.trim().substr(0, 12) + '" ' + text.width.toFixed(1) + ' wide in ' + name(button)
                   + ' with ' + (inner.right - inner.left).toFixed(1) + ' inside its border');
      }
      continue;
    }
    if (getComputedStyle(n).visibility === 'hidden' || inScroller(n)) continue;
    if (scrolls(n) || /^(IMG|INPUT|BUTTON|SELECT|TEXTAREA)$/.test(n.tagName))
      check(name(n), n.getBoundingClientRect());
  }
  return out.join('\n');
})(%1, %2, %3, %4))")
                               .arg(view.left())
                               .arg(view.top())
                               .arg(view.right() + 1)
                               .arg(view.bottom() + 1);
    return pagetest::js(page, script).toString();
}

// Every picture of the page has arrived, so that the layout is the final one.
bool picturesLoaded(PageHost& page) {
    return pagetest::waitUntil(
        [&] {
            return pagetest::js(page, QStringLiteral("Array.prototype.every.call(document.images,"
                                                     "function(i){return i.complete;})"))
                .toBool();
        },
        30000);
}

class PageFitTest : public SampleCourseTest {
protected:
    void TearDown() override {
        SampleCourseTest::TearDown();
        Globals::CloseConnection();
    }

    // Expects `page`, loaded with `file`, to fit the part of its window the learner sees.
    static void expectFits(PageHost& page, const QString& file) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(pagetest::waitUntil(
            [&] { return page.isVisible() && page.isLoaded() && page.url().path().endsWith(file); }, 60000))
            << page.url().toString().toStdString();
        ASSERT_TRUE(picturesLoaded(page));
        const QRect view = visibleRect(&page);
        const QString bad = misfits(page, view);
        EXPECT_TRUE(bad.isEmpty()) << bad.toStdString();
    }

    // The version link of the home strip stands out from the strip's background as the screen shows it.
    static void expectReadableLink(PageHost& home) {
        const QVariantList box =
            pagetest::js(home,
                         QStringLiteral("(function(){var e=document.getElementById('ButtonDownload');"
                                        "var r=e.getBoundingClientRect();var c=getComputedStyle(e).color;"
                                        "return [r.left,r.top,r.width,r.height,c];})()"))
                .toList();
        ASSERT_EQ(box.size(), 5);
        const QRegularExpressionMatch rgb =
            QRegularExpression(QStringLiteral("(\\d+), (\\d+), (\\d+)")).match(box[4].toString());
        ASSERT_TRUE(rgb.hasMatch()) << box[4].toString().toStdString();
        const QColor link(rgb.captured(1).toInt(), rgb.captured(2).toInt(), rgb.captured(3).toInt());
        // The strip's background just above the link, as the page draws it.
        const QPoint at(int(box[0].toDouble() + box[2].toDouble() / 2), int(box[1].toDouble()) - 4);
        // Once the engine has drawn the page: a blank view is white all over.
        QColor ground;
        ASSERT_TRUE(pagetest::waitUntil(
            [&] {
                const QImage shot = home.grab().toImage();
                ground = shot.pixelColor(at);
                return shot.pixelColor(shot.width() / 2, shot.height() / 2) != QColor(Qt::white);
            },
            30000));
        ground = home.grab().toImage().pixelColor(at);
        auto luminance = [](const QColor& c) {
            auto channel = [](double v) {
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
        };
        const double a = luminance(link), b = luminance(ground);
        const double contrast = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
        EXPECT_GE(contrast, 3.0) << "link " << link.name().toStdString() << " on "
                                 << ground.name().toStdString();
    }

    static void click(PageHost& page, const QString& selector) {
        ASSERT_TRUE(pagetest::click(page, selector)) << selector.toStdString();
    }
};

// Run by the parent test below, once per locale.
TEST_F(PageFitTest, DISABLED_EveryGeneratedPageFitsItsWindow) {
    // With the learning records: the home strip has all its buttons, and the reports are there.
    Globals::OpenConnection();
    ASSERT_NE(Globals::s_pConnection, nullptr);
    for (const QSize screen : {QSize(1280, 1024), QSize(1024, 600)}) {
        SCOPED_TRACE(testing::Message() << "screen " << screen.width() << "x" << screen.height());
        systeminfo::setScreenSize(screen);
        CKorvelDlg& w = start();
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        PageHost& home = *w.homePage();
        PageHost& left = *w.m_pLeftHtmlDlg;
        PageHost& right = *w.m_pRightHtmlDlg;
        expectFits(home, QStringLiteral("/.home.htm"));
        if (qEnvironmentVariableIsSet("VELMORA_PAGE_SHOTS") && (pagetest::pause(500), true))
            w.grab().save(qEnvironmentVariable("VELMORA_PAGE_SHOTS") +
                          QStringLiteral("/home-%1.png").arg(screen.height()));
        if (screen.height() > 600)
            expectReadableLink(home);

        click(home, QStringLiteral("#ButtonExer"));
        expectFits(left, QStringLiteral("/.left.htm"));
        expectFits(*w.m_pExerDlg, QStringLiteral("/.exer.htm"));
        if (screen.height() > 600) {
            // The home strip's footer line stays whole below the page shown over the strip.
            const QVariantList line =
                pagetest::js(
                    home,
                    QStringLiteral("(function(){var r=document.getElementById('ButtonDownload')"
                                   ".parentElement.getBoundingClientRect();"
                                   "var t=document.getElementById('ButtonDownload')"
                                   ".getBoundingClientRect();return [r.top,r.bottom,t.top,t.bottom];})()"))
                    .toList();
            ASSERT_EQ(line.size(), 4);
            // The pages and the strip share the client area.
            const int pageBottom = w.m_pExerDlg->geometry().bottom() + 1 - home.geometry().top();
            EXPECT_GE(line[2].toDouble(), pageBottom) << "the footer's text starts under the page";
            EXPECT_LE(line[3].toDouble(), home.height()) << "and ends inside the strip";
        }
        // The search button stands beside its keyword box, not on a line of its own.
        EXPECT_TRUE(pagetest::js(*w.m_pExerDlg,
                                 QStringLiteral("(function(){var b=document.getElementById('ButtonSearch')"
                                                ".getBoundingClientRect(),m=document.getElementById('match')"
                                                ".getBoundingClientRect();var c=(b.top+b.bottom)/2;"
                                                "return c>=m.top&&c<=m.bottom&&b.left>=m.right;})()"))
                        .toBool());

        click(home, QStringLiteral("#ButtonTest"));
        expectFits(*w.m_pExamDlg, QStringLiteral("/.test.htm"));
        ASSERT_TRUE(pagetest::waitUntil([&] {
            return pagetest::js(left, QStringLiteral("!!document.getElementById('btnRandom')")).toBool();
        }));
        expectFits(left, QStringLiteral("/.left.htm"));
        if (screen.height() > 600)
            // The page names no font: the engine's default, which the locale chose, for the parent to
            // compare.
            std::cout << "DEFAULT-FONT "
                      << pagetest::js(left, QStringLiteral("getComputedStyle(document.body).fontFamily"))
                             .toString()
                             .toStdString()
                      << std::endl;

        click(home, QStringLiteral("#ButtonVideo"));
        expectFits(*w.m_pVideoDlg, QStringLiteral("/.video.htm"));

        click(home, QStringLiteral("#ButtonHelp"));
        expectFits(left, QStringLiteral("/.left.htm"));

        click(home, QStringLiteral("#ButtonKSDG"));
        ASSERT_TRUE(pagetest::waitUntil([&] {
            return pagetest::js(left, QStringLiteral("!!document.querySelector('.btnAna')")).toBool();
        }));
        for (const char* report : {"1", "2", "3"}) {
            SCOPED_TRACE(report);
            ASSERT_TRUE(pagetest::loadsAfter(right, [&] {
                click(left, QStringLiteral("a.btnAna[id=\"%1\"]").arg(QLatin1String(report)));
            }));
            expectFits(right, QStringLiteral("/.analysis.htm"));
        }

        click(home, QStringLiteral("#ButtonErrors"));
        expectFits(*w.m_pErrorDlg, QStringLiteral("/.error.htm"));

        // The player's page beside the question's frames.
        click(home, QStringLiteral("#ButtonExer"));
        expectFits(*w.m_pExerDlg, QStringLiteral("/.exer.htm"));
        click(*w.m_pExerDlg, QStringLiteral("tr[id=\"1001\"]"));
        click(*w.m_pExerDlg, QStringLiteral("#btnStart"));
        expectFits(*w.m_pExerPlayDlg, QStringLiteral("/exerplay.htm"));
        click(*w.m_pExerPlayDlg, QStringLiteral("#ButtonStop"));
        ASSERT_TRUE(pagetest::waitUntil([&] { return !Globals::s_pCurTM && w.m_pExerDlg->isVisible(); }));

        // The exam: its question grid, then, submitted, its result page.
        ASSERT_NE(w.m_pKM, nullptr);
        ASSERT_FALSE(w.m_pKM->m_arrTest.empty());
        ASSERT_TRUE(w.m_pExamDlg->StartExam(w.m_pKM->m_arrTest.front().get()));
        CTest4Dlg* panel = Globals::s_pTest4Dlg;
        ASSERT_NE(panel, nullptr);
        CHtmlDlg* grid = panel->OnBtnSelect();
        ASSERT_NE(grid, nullptr);
        expectFits(*grid, QStringLiteral("/.SelectTM.htm"));
        grid->close();
        boxes.push(IDYES);
        boxes.push(IDYES);
        panel->OnBtnSubmit();
        const QList<CTest5Dlg*> results = w.clientArea()->findChildren<CTest5Dlg*>();
        ASSERT_FALSE(results.isEmpty());
        expectFits(*results.back(), QStringLiteral("/.testresult.htm"));
        dlg.reset();
    }

    // The course's own pages, each in a window of the size the program shows it in (on the smallest
    // screen where that follows the screen): the right pane and the help window, the plan and statistics
    // pages, the exam's tips window, its login and progress pages and the page behind the exam.
    struct StaticPage {
        QString file;
        QSize size;
    };
    std::vector<StaticPage> statics;
    for (const char* file :
         {"help_ana.htm", "help_exer.htm", "help_exam.htm", "help_review.htm", "help_video.htm"})
        statics.push_back({QString::fromLatin1(file), {763, 562}});
    for (int n = 1; n <= 6; ++n)
        statics.push_back({QStringLiteral("help_%1.htm").arg(n), {763, 562}});
    for (int n = 1; n <= 3; ++n) {
        statics.push_back({QStringLiteral("ksjs_%1.htm").arg(n), {763, 562}});
        statics.push_back({QStringLiteral("ksdg_%1.htm").arg(n), {763, 562}});
    }
    statics.push_back({QStringLiteral("plan.htm"), {1013, 562}});
    statics.push_back({QStringLiteral("stat.htm"), {1013, 562}});
    statics.push_back({QStringLiteral("czts.htm"), {350, 420}});
    statics.push_back({QStringLiteral("TestLogin.htm"), {1017, 600}});
    statics.push_back({QStringLiteral("TestProgress.htm"), {1017, 600}});
    statics.push_back({QStringLiteral("TestPlay.htm"), {1024, 600}});
    for (const StaticPage& sp : statics) {
        CHtmlDlg page(nullptr, true);
        page.resize(sp.size);
        page.show();
        page.navigate(QStringLiteral("file://") + Globals::SkinPath(sp.file));
        expectFits(page, QLatin1Char('/') + sp.file);
        if (qEnvironmentVariableIsSet("VELMORA_PAGE_SHOTS") && (pagetest::pause(500), true))
            page.grab().save(qEnvironmentVariable("VELMORA_PAGE_SHOTS") + QLatin1Char('/') + sp.file +
                             ".png");
    }
}

// The Chinese fonts of the machine by the folder that holds them (each font package installs into a folder
// of its own): their files and the names of their families.
struct ChineseFonts {
    QStringList files;
    QStringList families;
};

std::map<QString, ChineseFonts> chineseFontsByFolder() {
    QProcess list;
    list.start(QStringLiteral("fc-list"),
               {QStringLiteral(":lang=zh"), QStringLiteral("file"), QStringLiteral("family")});
    std::map<QString, ChineseFonts> byFolder;
    if (list.waitForFinished(60000) && list.exitStatus() == QProcess::NormalExit && list.exitCode() == 0)
        for (const QString& line :
             QString::fromLocal8Bit(list.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            const QString file = line.section(QLatin1Char(':'), 0, 0).trimmed();
            if (file.isEmpty())
                continue;
            ChineseFonts& fonts = byFolder[QFileInfo(file).absolutePath()];
            if (!fonts.files.contains(file))
                fonts.files << file;
            for (const QString& family : line.section(QLatin1Char(':'), 1).split(QLatin1Char(',')))
                if (!family.trimmed().isEmpty())
                    fonts.families << family.trimmed();
        }
    return byFolder;
}

// The pages are looked at with each Chinese font a learner may have alone, under each locale: one font
// folder whose fonts are the only Chinese ones the child sees (none: the machine's configuration as it is,
// where there are fewer than two such folders or no lister of fonts).
struct FontCase {
    std::string folder;
    std::string locale;
};

std::vector<FontCase> fontCases() {
    std::vector<std::string> folders;
    const std::map<QString, ChineseFonts> byFolder = chineseFontsByFolder();
    if (byFolder.size() < 2)
        folders.emplace_back();
    else
        for (const auto& entry : byFolder)
            folders.push_back(entry.first.toStdString());
    std::vector<FontCase> out;
    for (const std::string& folder : folders)
        for (const char* locale : {"C.UTF-8", "zh_CN.UTF-8"})
            out.push_back({folder, locale});
    return out;
}

// A fontconfig file in `dir` that keeps the machine's configuration but hides the Chinese fonts outside
// `folder`; empty when it cannot be written.
QString fontSetting(const QString& dir, const QString& folder,
                    const std::map<QString, ChineseFonts>& byFolder) {
    const QString machine =
        QFileInfo(qEnvironmentVariable("FONTCONFIG_FILE", QStringLiteral("/etc/fonts/fonts.conf")))
            .absoluteFilePath();
    QString hidden;
    for (const auto& [other, fonts] : byFolder)
        if (other != folder)
            for (const QString& f : fonts.files)
                hidden += QStringLiteral("<glob>%1</glob>").arg(f.toHtmlEscaped());
    const QString config = dir + QStringLiteral("/fonts.conf");
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(QStringLiteral("<?xml version=\"1.0\"?><fontconfig><include>%1</include>"
                           "<selectfont><rejectfont>%2</rejectfont></selectfont></fontconfig>\n")
                .arg(machine.toHtmlEscaped(), hidden)
                .toUtf8());
    return config;
}

class PageFit : public ::testing::TestWithParam<FontCase> {};

// In a child process, whose pages' default font shows the locale's choice: under the Chinese locale one of
// the Chinese fonts it may see, under the C locale none of the machine's Chinese fonts.
TEST_P(PageFit, EveryGeneratedPageFitsUnderTheLocaleWithTheChineseFont) {
    const QString folder = QString::fromStdString(GetParam().folder);
    const QLatin1String locale(GetParam().locale.c_str());
    const std::map<QString, ChineseFonts> byFolder = chineseFontsByFolder();
    if (!folder.isEmpty() && !byFolder.count(folder))
        GTEST_SKIP() << folder.toStdString() << " holds no Chinese font any more";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANG"), locale);
    env.insert(QStringLiteral("LC_ALL"), locale);
    env.remove(QStringLiteral("LANGUAGE"));
    env.remove(QStringLiteral("FC_LANG"));
    QStringList chinese; // the Chinese families the child may see
    if (!folder.isEmpty()) {
        const QString config = fontSetting(dir.path(), folder, byFolder);
        ASSERT_FALSE(config.isEmpty());
        env.insert(QStringLiteral("FONTCONFIG_FILE"), config);
        chinese = byFolder.at(folder).families;
    } else {
        for (const auto& entry : byFolder)
            chinese << entry.second.families;
    }
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=") + QLatin1String(kChildTest)});
    ASSERT_TRUE(child.waitForStarted(10000));
    ASSERT_TRUE(child.waitForFinished(600000)) << "the child did not end";
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    const QRegularExpressionMatch font =
        QRegularExpression(QStringLiteral("DEFAULT-FONT ([^\\n]+)")).match(output);
    ASSERT_TRUE(font.hasMatch()) << output.toStdString();
    // The first family of the list, without its quotes.
    QString family = font.captured(1).section(QLatin1Char(','), 0, 0).trimmed();
    family.remove(QLatin1Char('"'));
    if (locale == QLatin1String("C.UTF-8")) {
        for (const auto& entry : byFolder)
            EXPECT_FALSE(entry.second.families.contains(family)) << family.toStdString();
    } else {
        EXPECT_TRUE(chinese.contains(family))
            << family.toStdString() << " is none of " << chinese.join(QStringLiteral(", ")).toStdString();
    }
}

// Named by the folder's last two parts and the locale: letters and digits only.
INSTANTIATE_TEST_SUITE_P(Fonts, PageFit, ::testing::ValuesIn(fontCases()),
                         [](const ::testing::TestParamInfo<FontCase>& info) {
                             const QString folder = QString::fromStdString(info.param.folder);
                             QString name = folder.isEmpty() ? QStringLiteral("MachineFonts")
                                                             : folder.section(QLatin1Char('/'), -2);
                             name += QLatin1Char('_') + QString::fromStdString(info.param.locale);
                             name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")),
                                          QStringLiteral("_"));
                             return name.toStdString();
                         });

} // namespace
