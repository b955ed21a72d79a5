// The simulated start menu: start button, start panel, cascades opened by hover and click, hooks.
#include "app/records.h"
#include "runtime/frame.h"
#include "simui/bkdialog.h"
#include "simui/buttonst.h"
#include "simui/componentkit.h"
#include "simui/tbxpsmenu.h"
#include "tests/simui/stage.h"

#include <QImage>
#include <QPalette>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace simtest;

namespace {

// The stems run in the same order as m_cascades, so a stem's position here is its cascade index.
// For example, "prog" is 1, "prog_06" is 3 and "prog_17" is 13. visibleSet reports open cascades
// by these names, and item pictures are named "btn_<stem>_NN".
const char* const kStems[CTbXPSMenu::kCascadeCount] = {
    "smenu_09", "prog",    "prog_05", "prog_06", "prog_06_01", "prog_06_02", "prog_06_03", "prog_06_04",
    "prog_07",  "prog_13", "prog_14", "prog_16", "prog_16_01", "prog_17",    "prog_18"};
// Index of each cascade's item 1 in m_cascadeItems.
const int kFirst[CTbXPSMenu::kCascadeCount] = {0, 4, 22, 27, 42, 46, 52, 61, 64, 65, 66, 69, 70, 71, 74};

// Linear search over the fifteen stems. It returns -1 when no stem matches exactly, so a stem with
// a trailing space or a different case is not found.
int cascadeIndex(const std::string& stem) {
    for (int i = 0; i < CTbXPSMenu::kCascadeCount; ++i)
        if (stem == kStems[i])
            return i;
    return -1;
}

// "start" the start button, "sNN" start item NN, "<stem>:K" item K of a cascade.
CButtonST* target(const std::string& t) {
    if (t == "start")
        return g_start->m_pStartButton;
    // "smenu_09:K" also starts with 's', so its second letter 'm' is what keeps it out of the
    // start-item branch. "s07" parses as 7 and gives m_items[6].
    if (t[0] == 's' && t[1] != 'm')
        return g_start->m_items[std::stoi(t.substr(1)) - 1];
    const auto colon = t.find(':');
    const int c = cascadeIndex(t.substr(0, colon));
    // Items are counted from 1 inside their cascade and offset by kFirst. For example, "prog_06:2"
    // gives c = 3, and 27 + 2 - 1 = 28.
    return g_start->m_cascadeItems[kFirst[c] + std::stoi(t.substr(colon + 1)) - 1];
}

// A cascade slot stays null until that cascade is built, so the null check lets this run before
// anything has been opened.
std::set<std::string> visibleSet() {
    std::set<std::string> out;
    if (g_start->m_pStartPanel->isVisible())
        out.insert("start");
    for (int i = 0; i < CTbXPSMenu::kCascadeCount; ++i)
        if (g_start->m_cascades[i] && g_start->m_cascades[i]->isVisible())
            out.insert(kStems[i]);
    return out;
}

struct StartStage {
    Stage stage{QPoint(30, 40)};
    // The menu is built first and the getter set after it. Building a CTbXPSMenu empties
    // s_pfnGetInstance, as ConstructionEmptiesTheGetter checks, so the opposite order would leave
    // the menu without an owner.
    StartStage() {
        g_start = new CTbXPSMenu(stage.frame(), 0, 0);
        CTbXPSMenu::s_pfnGetInstance = &getStart;
    }
    // Only the global is cleared here; the menu itself is not deleted by this destructor.
    ~StartStage() { g_start = nullptr; }
    // Where a panel lies in the frame's client area, whatever window it belongs to.
    QPoint inFrame(QWidget* w) const {
        // Global positions are compared because some cascades are not children of the frame
        // (prog_06 is not). mapTo on the frame would not work for those.
        return w->mapToGlobal(QPoint(0, 0)) - stage.frame()->mapToGlobal(QPoint(0, 0));
    }
};

} // namespace

// Each row replays hover and click steps on a fresh menu and compares the set of open panels.
// "s03" and "prog_06:9" are expected to close everything when clicked.
TEST(StartMenu, CascadesTable) {
    struct Step {
        char action; // 'c' click, 'h' hover
        const char* target;
    };
    struct Row {
        const char* what;
        std::vector<Step> steps;
        std::set<std::string> visible;
    };
    const Row rows[] = {
        {"click start", {{'c', "start"}}, {"start"}},
        {"click start twice", {{'c', "start"}, {'c', "start"}}, {}},
        {"start twice with a cascade open", {{'c', "start"}, {'h', "s07"}, {'c', "start"}}, {}},
        {"hover item 7", {{'c', "start"}, {'h', "s07"}}, {"start", "prog"}},
        {"click item 7", {{'c', "start"}, {'c', "s07"}}, {"start", "prog"}},
        {"hover item 9", {{'c', "start"}, {'h', "s09"}}, {"start", "smenu_09"}},
        {"three levels",
         {{'c', "start"}, {'h', "s07"}, {'h', "prog:6"}, {'h', "prog_06:2"}},
         {"start", "prog", "prog_06", "prog_06_02"}},
        {"inside a third-level cascade",
         {{'c', "start"}, {'h', "s07"}, {'h', "prog:6"}, {'h', "prog_06:3"}, {'h', "prog_06_03:5"}},
         {"start", "prog", "prog_06", "prog_06_03"}},
        {"back to the start panel",
         {{'c', "start"}, {'h', "s07"}, {'h', "prog:6"}, {'h', "prog_06:2"}, {'h', "s08"}},
         {"start"}},
        {"a prog item that opens nothing",
         {{'c', "start"}, {'h', "s07"}, {'h', "prog:6"}, {'h', "prog:2"}},
         {"start", "prog"}},
        {"prog_16 to prog_17",
         {{'c', "start"}, {'h', "s07"}, {'h', "prog:16"}, {'h', "prog:17"}},
         {"start", "prog", "prog_17"}},
        {"down to prog_16_01",
         {{'c', "start"}, {'h', "s07"}, {'h', "prog:16"}, {'h', "prog_16:1"}},
         {"start", "prog", "prog_16", "prog_16_01"}},
        {"an unhooked start item", {{'c', "start"}, {'c', "s03"}}, {}},
        {"an unhooked cascade item", {{'c', "start"}, {'h', "s07"}, {'h', "prog:6"}, {'c', "prog_06:9"}}, {}},
    };
    // A new StartStage per row means no open cascade or drop state carries from one row into the
    // next.
    for (const Row& row : rows) {
        StartStage ss;
        for (const Step& step : row.steps) {
            CButtonST* w = target(step.target);
            ASSERT_NE(w, nullptr) << row.what << ": " << step.target;
            // The Programs cascade covers the middle of the start panel, as on the desktop it imitates:
            // start items are pointed at on their outer side.
            const bool startItem =
                step.target[0] == 's' && step.target[1] != 'm' && std::string(step.target) != "start";
            // Start items on the left of x 150 are pointed at 3 pixels in from their left edge,
            // and others 3 pixels in from their right edge. For example, item 7 at x 6 uses (3,
            // h/2), while item 19 at x 180 uses (width - 3, h/2). Cascade items and the start
            // button use their centre.
            const QPoint at = !startItem     ? w->rect().center()
                              : w->x() < 150 ? QPoint(3, w->height() / 2)
                                             : QPoint(w->width() - 3, w->height() / 2);
            // The pointer moves even before a click, so a clicked step is hovered first, as a real
            // pointer would be.
            moveTo(w, at);
            if (step.action == 'c')
                click(w, at);
        }
        EXPECT_EQ(visibleSet(), row.visible) << row.what;
    }
}

TEST(StartMenu, PlacesOnTheFrame) {
    StartStage ss;
    // The button spans y 570 to 599, and the panel's bottom at 569 puts the panel directly above
    // it.
    EXPECT_EQ(g_start->m_pStartButton->geometry(), QRect(0, 570, 100, 30));
    EXPECT_EQ(g_start->m_pStartButton->toolTip(), QStringLiteral("单击这里开始"));
    EXPECT_EQ(g_start->m_pStartPanel->geometry().bottom(), 569);
    EXPECT_EQ(g_start->m_items[6]->pos(), QPoint(6, 407));
    EXPECT_EQ(g_start->m_items[18]->pos(), QPoint(180, 441));
    EXPECT_EQ(g_start->m_items[19]->pos(), QPoint(259, 441));

    hoverClick(g_start->m_pStartButton);
    moveTo(g_start->m_items[6]);
    moveTo(target("prog:16"));
    // prog_16 and prog_17 open at the same place, (339, 461), so only the one last hovered can be
    // seen there.
    EXPECT_EQ(ss.inFrame(g_start->m_cascades[11]), QPoint(339, 461));
    moveTo(target("prog:17"));
    EXPECT_EQ(ss.inFrame(g_start->m_cascades[13]), QPoint(339, 461));
    moveTo(target("prog:6"));
    moveTo(target("prog_06:1"));
    EXPECT_EQ(ss.inFrame(g_start->m_cascades[3]), QPoint(339, 231));
    EXPECT_EQ(ss.inFrame(g_start->m_cascades[4]), QPoint(506, 231));
    // prog_06_01 is a child of the frame, while prog_06 lies over it in another parent. inFrame
    // measures both the same way.
    EXPECT_EQ(g_start->m_cascades[4]->parentWidget(), ss.stage.frame());
    // The floating cascades lie over the frame, not inside it.
    EXPECT_NE(g_start->m_cascades[3]->parentWidget(), ss.stage.frame());
    // prog_16_01 shows its own item's picture as its background.
    moveTo(target("prog:16"));
    // p1601 is read after hovering, because the cascade slot stays null until it is built.
    moveTo(target("prog_16:1"));
    CBkDialog* p1601 = g_start->m_cascades[12];
    ASSERT_TRUE(p1601);
    EXPECT_EQ(p1601->size(), pictureSize(QStringLiteral("menu_smenu\\btn_prog_16_01_01_out.jpg")));
}

TEST(StartMenu, AHookedItemRunsItsHookAndFloatingCascadesHideWithTheFrame) {
    StartStage ss;
    // The three cascades are built before the pointer reaches them, so prog_06_02's item 4 exists
    // to take m_pfnClick.
    g_start->CreatePanelProg();
    g_start->CreatePanelProg06();
    g_start->CreatePanelProg06_02();
    target("prog_06_02:4")->m_pfnClick = &hook;
    g_hookCalls = 0;
    hoverClick(g_start->m_pStartButton);
    moveTo(g_start->m_items[6]);
    moveTo(target("prog:6"));
    moveTo(target("prog_06:2"));
    hoverClick(target("prog_06_02:4"));
    EXPECT_EQ(g_hookCalls, 1);
    // After the hook runs, every cascade on the path stays open; the hook does not close the menu.
    EXPECT_EQ(visibleSet(), (std::set<std::string>{"start", "prog", "prog_06", "prog_06_02"}));
    // Leaving the frame by another road than the hook's must not leave cascades over the next frame.
    ss.stage.frame()->hide();
    // Hiding the frame must hide prog (index 1) and prog_06 (index 3) too, even though prog_06 is
    // not the frame's child.
    EXPECT_FALSE(g_start->m_cascades[1]->isVisible());
    EXPECT_FALSE(g_start->m_cascades[3]->isVisible());
}

// Cascades hooked before they are built (as question 1002 hooks prog's item 17 and prog_17's item 1) against
// ones built at once and then hooked: the same stacking, popup order, blink list, blink phase, pixels and
// hook, whether the cascades are first named or first opened by the learner's pointer.
TEST(StartMenu, HookedCascadesBuiltLaterLieLookAndBlinkAsOnesBuiltAtOnce) {
    // Each of the two outer passes runs twice, once building the cascades at once and once leaving
    // them unbuilt. The window grab and stacking list of the two runs must then be equal.
    const int prog = cascadeIndex("prog");
    const int prog17 = cascadeIndex("prog_17");
    for (const bool opened : {false, true}) {
        std::vector<QImage> shown;
        std::vector<std::vector<std::string>> stacking;
        for (const bool builtFirst : {true, false}) {
            const std::string what =
                std::string(opened ? "opened" : "named") + (builtFirst ? ", at once" : "");
            StartStage ss;
            CFrame* frame = ss.stage.frame();
            QWidget* window = frame->window();
            if (builtFirst) {
                g_start->CreatePanelProg();
                g_start->CreatePanelProg17();
            }
            // Both hooks are set before any cascade is built in the second run. The checks below
            // expect prog's item 17 and prog_17's item 1 to blink whichever way they were made.
            g_start->HookItem(prog, 17, nullptr, true);
            g_start->HookItem(prog17, 1, &hook, true);
            frame->m_blinkControls.emplace_back(g_start->m_items[6]);
            // Two entries are already in the blink list, so the expected total of 4 means each
            // hooked item joins the list exactly once.
            frame->m_blinkControls.emplace_back(g_start->m_pStartButton);
            // A floating panel of the frame made after the hooks, over the lower items of prog_17, and a widget
            // of the window made then too.
            auto* floating =
                simui::makePanel(frame, IDD_FLOATPANEL, QStringLiteral("menu_smenu\\bk_prog_05.jpg"));
            // The popup and widget are made after the hooks, so a cascade built later must still
            // take the same place among them.
            frame->AddFloatingPopup(floating, 300, 486);
            floating->show();
            auto* later = new QWidget(window);
            later->setAutoFillBackground(true);
            later->setPalette(QPalette(Qt::darkGreen));
            later->setGeometry(QRect(frame->mapTo(window, QPoint(150, 300)), QSize(260, 80)));
            later->show();
            // As a frame does after its set-up.
            frame->RepositionPopups();
            // Hooking alone builds nothing: the cascade slots stay null unless CreatePanel was
            // called.
            EXPECT_EQ(bool(g_start->m_cascades[prog]), builtFirst) << what;
            EXPECT_EQ(bool(g_start->m_cascades[prog17]), builtFirst) << what;
            // The tick comes before the cascades are opened, so a cascade built afterwards must
            // pick up the blink phase already reached.
            frame->BlinkTick();
            if (opened) {
                hoverClick(g_start->m_pStartButton);
                moveTo(target("s07"));
                ASSERT_NE(g_start->m_cascades[prog], nullptr) << what;
                moveTo(target("prog:17"));
            } else {
                // EnsureCascade builds on demand and returns the panel. prog_17 is asked for
                // before its parent prog here.
                ASSERT_NE(g_start->EnsureCascade(prog17), nullptr) << what;
                ASSERT_NE(g_start->EnsureCascade(prog), nullptr) << what;
                g_start->m_pStartPanel->show();
                g_start->m_cascades[prog]->show();
                g_start->m_cascades[prog17]->show();
            }
            ASSERT_NE(g_start->m_cascades[prog17], nullptr) << what;
            EXPECT_EQ(visibleSet(), (std::set<std::string>{"start", "prog", "prog_17"})) << what;
            CButtonST* hooked = target("prog_17:1");
            EXPECT_TRUE(hooked->m_bBlink) << what;
            EXPECT_TRUE(target("prog:17")->m_bBlink) << what;
            std::set<CButtonST*> blinking;
            for (const QPointer<CButtonST>& b : frame->m_blinkControls)
                blinking.insert(b);
            EXPECT_EQ(blinking,
                      (std::set<CButtonST*>{hooked, target("prog:17"), target("s07"), target("start")}))
                << what;
            EXPECT_EQ(frame->m_blinkControls.size(), 4u) << what;
            std::vector<std::string> order;
            const auto name = [&](const QObject* o) -> std::string {
                if (o == floating)
                    return "floating";
                if (o == later)
                    return "later";
                for (int c = 0; c < CTbXPSMenu::kCascadeCount; ++c)
                    if (o == g_start->m_cascades[c])
                        return kStems[c];
                return "";
            };
            // Order is taken from the window's child list and from the frame's floating-popup
            // list. Children this lambda does not name give "" and are left out.
            for (const QObject* o : window->children())
                if (const std::string n = name(o); !n.empty())
                    order.push_back("window " + n);
            for (const CPopupInfo* p : frame->m_floatingPopups)
                order.push_back("popup " + name(p->m_pWnd));
            stacking.push_back(order);
            shown.push_back(window->grab().toImage());
            g_hookCalls = 0;
            // The hook must still fire once from the click after the comparison data has been
            // taken.
            hoverClick(hooked);
            EXPECT_EQ(g_hookCalls, 1) << what;
        }
        EXPECT_EQ(stacking[0], stacking[1]) << opened;
        EXPECT_EQ(shown[0], shown[1]) << opened;
    }
}

TEST(StartMenu, ConstructionEmptiesTheGetterAndWithoutOwnerNothingHappens) {
    StartStage ss;
    auto* second = new CTbXPSMenu(ss.stage.frame(), 0, 0);
    // Building a second menu empties the getter, and then its start button opens nothing.
    EXPECT_EQ(CTbXPSMenu::s_pfnGetInstance, nullptr);
    click(second->m_pStartButton);
    EXPECT_FALSE(second->m_pStartPanel->isVisible());
    CTbXPSMenu::s_pfnGetInstance = &getStart;
    hoverClick(g_start->m_pStartButton);
    CTbXPSMenu::s_pfnGetInstance = nullptr;
    // With the getter emptied again, hovering item 7 opens no cascade, and CloseAll leaves the
    // already open start panel showing.
    hoverClick(g_start->m_items[6]);
    EXPECT_EQ(visibleSet(), std::set<std::string>{"start"});
    g_start->CloseAll();
    EXPECT_EQ(visibleSet(), std::set<std::string>{"start"});
}

TEST(StartMenu, EveryCascadeItemShowsThePictureOfItsName) {
    StartStage ss;
    for (auto build :
         {&CTbXPSMenu::CreatePanelSMenu09, &CTbXPSMenu::CreatePanelProg, &CTbXPSMenu::CreatePanelProg05,
          &CTbXPSMenu::CreatePanelProg06, &CTbXPSMenu::CreatePanelProg06_01,
          &CTbXPSMenu::CreatePanelProg06_02, &CTbXPSMenu::CreatePanelProg06_03,
          &CTbXPSMenu::CreatePanelProg06_04, &CTbXPSMenu::CreatePanelProg07, &CTbXPSMenu::CreatePanelProg13,
          &CTbXPSMenu::CreatePanelProg14, &CTbXPSMenu::CreatePanelProg16, &CTbXPSMenu::CreatePanelProg16_01,
          &CTbXPSMenu::CreatePanelProg17, &CTbXPSMenu::CreatePanelProg18}) {
        (g_start->*build)();
    }
    for (int c = 0; c < CTbXPSMenu::kCascadeCount; ++c) {
        // The last cascade's items run to kCascadeItemCount, since no next kFirst entry exists.
        const int end = c + 1 < CTbXPSMenu::kCascadeCount ? kFirst[c + 1] : CTbXPSMenu::kCascadeItemCount;
        for (int i = kFirst[c]; i < end; ++i) {
            CButtonST* b = g_start->m_cascadeItems[i];
            ASSERT_NE(b, nullptr) << i;
            // The item number is padded to two digits. For example, item 3 of prog becomes
            // "menu_smenu\\btn_prog_03_out.jpg".
            const QString picture = QStringLiteral("menu_smenu\\btn_%1_%2_out.jpg")
                                        .arg(QLatin1String(kStems[c]))
                                        .arg(i - kFirst[c] + 1, 2, 10, QLatin1Char('0'));
            EXPECT_EQ(b->grab().toImage().pixelColor(b->width() / 2, b->height() / 2), pictureColor(picture))
                << i;
        }
    }
    // The Programs cascade's items keep their gaps.
    EXPECT_EQ(target("prog:5")->pos(), QPoint(5, 101));
    // prog:5 at y 101 and prog:18 at y 397 pin the positions that the cascade's gaps produce.
    EXPECT_EQ(target("prog:18")->pos(), QPoint(5, 397));
}

// A question builds whole menus that the learner may never open: their pictures are decoded when a panel
// or button is first drawn, and until then the pictures' headers give every size.
TEST(StartMenu, PicturesAreDecodedOnlyWhenFirstDrawn) {
    // Only prog is built, and nothing is drawn until the grab below.
    StartStage ss;
    g_start->CreatePanelProg();
    CKM* store = ss.stage.store();
    CBkDialog* prog = g_start->m_cascades[1];
    ASSERT_NE(prog, nullptr);
    const QString background = QStringLiteral("menu_smenu\\bk_prog.jpg");
    // Sizes come from the stored raw bytes of each picture. The cascade matches its background,
    // and the item matches its _in picture, although the _out one is what gets drawn.
    EXPECT_EQ(prog->size(), QImage::fromData(store->FindRaw(background)->m_hData).size());
    CButtonST* item = target("prog:3");
    EXPECT_EQ(
        item->size(),
        QImage::fromData(store->FindRaw(QStringLiteral("menu_smenu\\btn_prog_03_in.jpg"))->m_hData).size());
    // No picture has been decoded yet, and the background has no kept entry until the panel is
    // first grabbed.
    EXPECT_TRUE(store->m_mapPicture.isEmpty());
    const std::pair<QString, QRgb> kept(background, 0);
    EXPECT_FALSE(store->m_mapKept.contains(kept));

    const QImage drawn = prog->grab().toImage();
    EXPECT_TRUE(store->m_mapKept.contains(kept));
    // The corner pixel shows the background and the item's centre shows its _out picture, so
    // drawing used both.
    EXPECT_EQ(drawn.pixelColor(prog->width() - 2, prog->height() - 2), pictureColor(background));
    EXPECT_EQ(drawn.pixelColor(item->x() + item->width() / 2, item->y() + item->height() / 2),
              pictureColor(QStringLiteral("menu_smenu\\btn_prog_03_out.jpg")));
}
