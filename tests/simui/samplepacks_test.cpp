// The sample course's component picture packs, and pictures of every opened component for a person.
#include "app/globals.h"
#include "app/records.h"
#include "runtime/frame.h"
#include "samplecourse/simuipictures.h"
#include "simui/bkdialog.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"
#include "simui/popplix.h"
#include "simui/tbplix.h"
#include "simui/tbxpsmenu.h"
#include "tests/simui/stage.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace simtest;

namespace {

// Decides by the first picture listed for the pack alone: true when the current store holds it,
// and false when the list names no such pack.
bool packHas(const QString& pack) {
    for (const auto& pic : samplecourse::simuiPictures())
        if (pic.pack == pack)
            return Globals::s_pCurKM->GetImage(pic.name()) != nullptr;
    return false;
}

// Into the build tree, next to the test program, wherever it is started from.
void shoot(Stage& stage, const QString& name) {
    // The folder is created if it is missing, and the short wait lets pending paints land before
    // the host window is grabbed.
    const QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/simui-shots"));
    dir.mkpath(QStringLiteral("."));
    QTest::qWait(10);
    const QString file = dir.filePath(name + QStringLiteral(".png"));
    EXPECT_TRUE(stage.host()->grab().save(file)) << file.toStdString();
}

} // namespace

TEST(SamplePacks, EveryNameTheComponentsAskForIsListedOnce) {
    // Counts made from the components' naming rules, ticked variants included; the finish panel's
    // picture belongs to the question runtime's own list.
    const std::map<QString, int> want = {
        {QStringLiteral("Menu_PlixMain"), 385 + 14},
        {QStringLiteral("popup_plix"), 249 + 8},
        {QStringLiteral("gjl_plix"), 295},
        {QStringLiteral("menu_smenu"), 209},
    };
    // Names are compared in lower case, and the whole map must match, so an unlisted pack fails
    // too.
    std::map<QString, int> got;
    std::set<QString> names;
    for (const auto& pic : samplecourse::simuiPictures()) {
        ++got[pic.pack];
        EXPECT_TRUE(names.insert(pic.name().toLower()).second) << pic.name().toStdString();
        EXPECT_FALSE(pic.size.isEmpty()) << pic.name().toStdString();
    }
    EXPECT_EQ(got, want);
}

TEST(SamplePacks, EveryComponentPictureIsInItsPackAtItsSize) {
    Stage stage(QPoint(0, 0), Stage::Pictures::SampleCourse);
    // Without the generated course there is nothing to check, so the test is skipped rather than
    // failed.
    if (!packHas(QStringLiteral("Menu_PlixMain")))
        GTEST_SKIP() << "the sample course has not been generated";
    const bool startMenuPack = packHas(QStringLiteral("menu_smenu"));
    int checked = 0;
    for (const auto& pic : samplecourse::simuiPictures()) {
        // The start-menu pack may still be empty, so its pictures are checked only when it holds
        // its first one.
        if (pic.pack == QLatin1String("menu_smenu") && !startMenuPack)
            continue;
        const QPixmap* p = stage.store()->GetImage(pic.name());
        ASSERT_NE(p, nullptr) << pic.name().toStdString();
        EXPECT_EQ(p->size(), pic.size) << pic.name().toStdString();
        ++checked;
    }
    // The three other packs alone list 399 + 257 + 295 = 951 pictures, so 900 is reached even
    // without the start menu.
    EXPECT_GE(checked, 900);
    // Skipping after the checks marks the run as incomplete while the other packs have still been
    // tested.
    if (!startMenuPack)
        GTEST_SKIP() << "pack menu_smenu holds no start-menu pictures yet";
}

TEST(SamplePacks, PicturesOfTheOpenedComponents) {
    Stage stage(QPoint(0, 0), Stage::Pictures::SampleCourse);
    if (!packHas(QStringLiteral("Menu_PlixMain")))
        GTEST_SKIP() << "the sample course has not been generated";
    g_menu = new CMenu_PlixMain(stage.frame(), 25, 27);
    CMenu_PlixMain::s_pfnGetInstance = [] { return g_menu; };
    hoverClick(g_menu->m_titles[0]);
    moveTo(g_menu->m_items[6]);
    shoot(stage, QStringLiteral("menu_01_with_01_07"));
    // CloseAll shuts what is open, and m_bMenuMode is cleared by hand before the next title is
    // clicked.
    g_menu->CloseAll();
    g_menu->m_bMenuMode = false;
    hoverClick(g_menu->m_titles[4]);
    moveTo(g_menu->m_items[48 + 3]);
    moveTo(g_menu->m_items[101 + 3]);
    shoot(stage, QStringLiteral("menu_05_05_04_05_04_04"));
    g_menu->CloseAll();

    g_sheet = new CPopPlixSheet(stage.frame(), 2, 50);
    CPopPlixSheet::s_pfnGetInstance = [] { return g_sheet; };
    // The panel is built first so that its size can go through the edge rule.
    const QPoint at = PopupEdgeRule(QPoint(300, 420), g_sheet->EnsurePanel()->size());
    g_sheet->ShowAt(at.x(), at.y());
    hoverClick(g_sheet->m_items[5]);
    shoot(stage, QStringLiteral("popup_sheet_with_sub_menu"));
    g_sheet->HidePopup();

    // This cell has no getter; it is only shown and hidden.
    auto* cell = new CPopPlixCell(stage.frame(), 2, 50);
    cell->ShowAt(420, 200);
    shoot(stage, QStringLiteral("popup_cell"));
    cell->HidePopup();

    new CTbPlixGeneral(stage.frame(), 2, 51);
    g_format = new CTbPlixFormat(stage.frame(), 0, 74);
    CTbPlixFormat::s_pfnGetInstance = [] { return g_format; };
    hoverClick(g_format->m_buttons[15]);
    shoot(stage, QStringLiteral("toolbars_format_16"));
    hoverClick(g_format->m_buttons[15]);
    hoverClick(g_format->m_buttons[14]);
    shoot(stage, QStringLiteral("toolbars_format_15"));
    hoverClick(g_format->m_buttons[14]);

    g_chart = new CTbPlixChart(stage.frame(), 320, 212);
    CTbPlixChart::s_pfnGetInstance = [] { return g_chart; };
    stage.frame()->RepositionPopups();
    hoverClick(g_chart->m_buttons[2]);
    shoot(stage, QStringLiteral("toolbar_chart_03"));

    // The question and its frame are dropped before a second stage builds a new frame in its own
    // host window; the first stage's store lives on until the test ends.
    stage.deleteQuestion();
    if (!packHas(QStringLiteral("menu_smenu")))
        GTEST_SKIP() << "pack menu_smenu holds no start-menu pictures yet";
    // Its store becomes the current one until this stage goes.
    Stage desk(QPoint(0, 0), Stage::Pictures::SampleCourse);
    g_start = new CTbXPSMenu(desk.frame(), 0, 0);
    CTbXPSMenu::s_pfnGetInstance = [] { return g_start; };
    hoverClick(g_start->m_pStartButton);
    moveTo(g_start->m_items[6], QPoint(3, 14));
    moveTo(g_start->m_cascadeItems[4 + 5]);
    moveTo(g_start->m_cascadeItems[27 + 1]);
    shoot(desk, QStringLiteral("start_menu_prog_06_02"));
    g_menu = nullptr;
    g_sheet = nullptr;
    g_format = nullptr;
    g_chart = nullptr;
    g_start = nullptr;
}
