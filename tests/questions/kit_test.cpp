// The question kit on a question class of the test's own: range drags with their tolerances, set-up that
// never runs a handler, finding component items, and the drag picture of an image list.
#include "questions/common/imagelist.h"
#include "questions/common/tmkit.h"
#include "simui/buttonex.h"
#include "simui/buttonst.h"
#include "simui/comboboxex.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"
#include "simui/popplix.h"
#include "simui/scrollbarex.h"
#include "simui/spinbuttonctrlex.h"
#include "simui/tbplix.h"
#include "simui/tbxpsmenu.h"
#include "simui/transwnd.h"
#include "tests/engine/questionfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <climits>
#include <gtest/gtest.h>

using namespace enginetest;

namespace {

// The question id the probe class is registered under for these tests; SetUp keeps whatever class
// was registered there before and TearDown puts it back, so the registration does not outlive the
// fixture.
constexpr int kProbeId = 1255;
// The two ends of frame 1's range drag. The drag test shows the tolerance: a press or release 15
// pixels off on each axis is still accepted, and 16 pixels off on any one axis is not.
constexpr QPoint kDragStart(100, 100);
constexpr QPoint kDragEnd(300, 200);

// Counts calls to every handler the probe's controls were given. SetUp resets it to 0, so a test
// sees only the calls made since its own question loaded.
int g_handlerCalls = 0;
int countCall() {
    ++g_handlerCalls;
    return 0;
}

// Frame 1: a range drag from kDragStart to kDragEnd, one control of each kind whose handlers count their
// calls, a menu bar with a sub-menu and the third level built, a start menu with two cascades, a sheet-tab
// popup, and the formatting and chart toolbars with drop-downs 16 and 03.
class CKitProbe : public CFrameMgr {
public:
    // Only frame 1 gets controls. For any other frame, or when beginFrame gives no frame, the
    // frame stays as beginFrame left it; frame 2 is only where an accepted drag leads.
    void InitFrame(int n) override {
        CFrame* frame = tmkit::beginFrame(this, n, {});
        if (!frame || n != 1)
            return;
        // A left-button press anywhere on the frame starts the range drag through OnLButtonDown1;
        // the drag test relies on this and clicks nothing else.
        frame->m_pfnLButtonDown = &OnLButtonDown1;
        m_pEdit = tmkit::edit(frame, rectLTRB(400, 10, 500, 26), QStringLiteral("C6"), tmkit::kEditStyle,
                              &countCall);
        m_pCombo = tmkit::comboBox(frame, rectLTRB(400, 40, 500, 120),
                                   {QStringLiteral("a"), QStringLiteral("b")}, 1, &countCall);
        // The buddy is made before the spin button so it can be handed to spinButton. Its change
        // handler is attached only afterwards, and the first test expects the buddy to read the
        // spin's start value 3 while g_handlerCalls is still 0.
        m_pBuddy =
            tmkit::edit(frame, rectLTRB(400, 130, 450, 146), QString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        m_pSpin = tmkit::spinButton(frame, rectLTRB(450, 130, 466, 146), m_pBuddy, 0, 10, 3, &countCall);
        m_pBuddy->m_pfnChange = &countCall;
        m_pCheck = tmkit::checkBox(frame, rectLTRB(400, 160, 410, 170), BST_CHECKED, &countCall);
        m_pRadio = tmkit::radioButton(frame, rectLTRB(400, 180, 410, 190), BST_CHECKED, &countCall);
        // The first test expects GetScrollPos to read 4 right after set-up.
        m_pBar = tmkit::scrollBar(frame, rectLTRB(600, 10, 617, 110), 10, 4, &countCall);
        // Only these three panels are built. The item test finds items in 03, 03_05 and 05_04_04
        // through the same object that GetMainMenu hands to the kit.
        m_pMenu = tmkit::menuBar(frame, &GetMainMenu,
                                 {&CMenu_PlixMain::CreateMenu03, &CMenu_PlixMain::CreateMenu03_05,
                                  &CMenu_PlixMain::CreateMenu05_04_04});
        m_pStart = tmkit::component<CTbXPSMenu>(frame, tmkit::kStartMenuAt, &GetXPSMenu);
        // The two cascades built here are the ones cascadeItem can find, prog and prog_17; prog_18
        // is not built and gives nullptr.
        m_pStart->CreatePanelProg();
        m_pStart->CreatePanelProg17();
        m_pSheet = tmkit::component<CPopPlixSheet>(frame, tmkit::kPopupAt, &GetPopSheet);
        m_pFormat = tmkit::component<CTbPlixFormat>(frame, tmkit::kFormattingToolbarAt, &GetTbFormat);
        // Only drop-down 16 is built, so the item test expects a cell of drop-down 15 to be
        // nullptr.
        m_pFormat->CreateDropDown16();
        m_pChart = tmkit::component<CTbPlixChart>(frame, QPoint(300, 300), &GetTbChart);
        // Only their items are looked at: the strips would cover the controls.
        m_pFormat->m_pStrip->hide();
        m_pChart->m_pStrip->hide();
    }
    // The probe is reached through tmkit::question, so a press with no CKitProbe loaded does
    // nothing. After a press within 15 pixels of kDragStart, the drag test sees m_pOverlay
    // visible.
    static int OnLButtonDown1() {
        if (CKitProbe* q = tmkit::question<CKitProbe>())
            tmkit::startRangeDrag(q->m_pOverlay, tmkit::frameWindow(1), kDragStart, &OnDragEnd1);
        return 0;
    }
    // Only a release near kDragEnd moves the question to frame 2. Any other release leaves frame 1
    // current, and a later press starts a new drag with a new overlay.
    static int OnDragEnd1() {
        if (tmkit::near(tmkit::cursor(1), kDragEnd))
            tmkit::next(1);
        return 0;
    }
    // This getter is given to menuBar and subMenuStep. It returns nullptr while no CKitProbe is
    // loaded; the other getters do the same lookup through tmkit::member.
    static CMenu_PlixMain* GetMainMenu() {
        CKitProbe* q = tmkit::question<CKitProbe>();
        return q ? q->m_pMenu : nullptr;
    }
    static CTbXPSMenu* GetXPSMenu() { return tmkit::member(&CKitProbe::m_pStart); }
    static CPopPlixSheet* GetPopSheet() { return tmkit::member(&CKitProbe::m_pSheet); }
    static CTbPlixFormat* GetTbFormat() { return tmkit::member(&CKitProbe::m_pFormat); }
    static CTbPlixChart* GetTbChart() { return tmkit::member(&CKitProbe::m_pChart); }

    // Stays nullptr until a press starts a range drag. The drag test reads it both for visibility
    // and to tell one drag's overlay from the next.
    CTransWnd* m_pOverlay = nullptr;
    CEditEx* m_pEdit = nullptr;
    CComboBox_Ex* m_pCombo = nullptr;
    CEditEx* m_pBuddy = nullptr;
    CSpinButtonCtrlEx* m_pSpin = nullptr;
    CButtonEx* m_pCheck = nullptr;
    CButtonEx* m_pRadio = nullptr;
    CScrollBarEx* m_pBar = nullptr;
    CMenu_PlixMain* m_pMenu = nullptr;
    CTbXPSMenu* m_pStart = nullptr;
    CPopPlixSheet* m_pSheet = nullptr;
    CTbPlixFormat* m_pFormat = nullptr;
    CTbPlixChart* m_pChart = nullptr;
};

class KitTest : public QuestionTest {
protected:
    // The unary plus turns the capture-less lambda into the plain function pointer RegisterTMClass
    // takes. Its return value is the class that was registered before, which TearDown restores.
    void SetUp() override {
        QuestionTest::SetUp();
        m_previous = RegisterTMClass(
            kProbeId, +[]() -> CFrameMgr* { return new CKitProbe; });
        writeQuestion(kProbeId, {1, 0}, QString(), QSize(800, 600));
        g_handlerCalls = 0;
    }
    // The base class tears down first, so the loaded question is gone before the probe class is
    // unregistered.
    void TearDown() override {
        QuestionTest::TearDown();
        RegisterTMClass(kProbeId, m_previous);
    }
    // load can return a question that is not a CKitProbe, in which case the cast gives nullptr and
    // the test's ASSERT stops it. FirstFrame builds frame 1 before any control is read.
    CKitProbe* start() {
        auto* q = dynamic_cast<CKitProbe*>(load(kProbeId));
        if (q)
            q->FirstFrame();
        return q;
    }
    TMClassFn m_previous = nullptr;
};

} // namespace

// Every control gets its start value during set-up, and g_handlerCalls must still be 0 after that.
TEST_F(KitTest, SettingUpAFrameRunsNoHandlerAndLeavesEveryControlInItsFirstState) {
    CKitProbe* q = start();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(g_handlerCalls, 0);
    EXPECT_EQ(q->m_pEdit->GetWindowText(), QStringLiteral("C6"));
    EXPECT_EQ(q->m_pCombo->GetCurSel(), 1);
    EXPECT_EQ(q->m_pBuddy->GetWindowText(), QStringLiteral("3"));
    EXPECT_EQ(q->m_pSpin->GetPos(), 3);
    EXPECT_EQ(q->m_pCheck->GetCheck(), BST_CHECKED);
    EXPECT_EQ(q->m_pRadio->GetCheck(), BST_CHECKED);
    EXPECT_EQ(q->m_pBar->GetScrollPos(), 4);
    EXPECT_EQ(q->m_pEdit->font().pixelSize(), 12);

    // The learner's own change reaches the handler.
    CFrame* frame = frameOf(q, 1);
    // (405,165) lies inside the check box's rectangle, 400..410 by 160..170. This one real click
    // both unchecks it and counts one handler call.
    click(frame, Qt::LeftButton, QPoint(405, 165));
    EXPECT_EQ(q->m_pCheck->GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(g_handlerCalls, 1);
}

// Each case presses kDragStart plus pressOff and releases at kDragEnd plus releaseOff. overlay
// says whether the press started a drag; accepted says whether frame 2 was reached.
TEST_F(KitTest, ARangeDragStartsAndEndsWithinFifteenPixelsOnEachAxis) {
    struct Case {
        const char* what;
        QPoint pressOff;
        QPoint releaseOff;
        bool overlay;
        bool accepted;
    };
    const Case cases[] = {
        {"exact", {0, 0}, {0, 0}, true, true},
        {"15 off at both ends", {15, 15}, {-15, -15}, true, true},
        {"15 off the other way", {-15, 15}, {15, -15}, true, true},
        {"16 off right at the start", {16, 0}, {0, 0}, false, false},
        {"16 off up at the start", {0, -16}, {0, 0}, false, false},
        {"16 off left at the end", {0, 0}, {-16, 0}, true, false},
        {"16 off down at the end", {0, 0}, {0, 16}, true, false},
    };
    // Each case loads a fresh question and unloads it at the end, so every case starts on frame 1
    // with no overlay left over.
    for (const Case& c : cases) {
        CKitProbe* q = start();
        ASSERT_NE(q, nullptr);
        CFrame* frame = frameOf(q, 1);
        press(frame, Qt::LeftButton, kDragStart + c.pressOff);
        EXPECT_EQ(q->m_pOverlay != nullptr && q->m_pOverlay->isVisible(), c.overlay) << c.what;
        moveTo(frame, kDragEnd + c.releaseOff);
        release(frame, Qt::LeftButton, kDragEnd + c.releaseOff);
        EXPECT_EQ(q->m_nCurFrame, c.accepted ? 2 : 1) << c.what;
        // Whether or not the drag was accepted, the overlay is gone or hidden after the release.
        EXPECT_TRUE(!q->m_pOverlay || !q->m_pOverlay->isVisible()) << c.what;
        unload();
    }

    // A drag that ended beside its end leaves the step open for the next one.
    CKitProbe* q = start();
    CFrame* frame = frameOf(q, 1);
    press(frame, Qt::LeftButton, kDragStart);
    // This release is at (340,200), 40 pixels right of kDragEnd, so frame 1 stays current.
    release(frame, Qt::LeftButton, kDragEnd + QPoint(40, 0));
    CTransWnd* first = q->m_pOverlay;
    press(frame, Qt::LeftButton, kDragStart);
    // The second press makes a new overlay rather than reusing the first one.
    EXPECT_NE(q->m_pOverlay, first);
    release(frame, Qt::LeftButton, kDragEnd);
    EXPECT_EQ(q->m_nCurFrame, 2);
}

// Each case names a panel stem and a 1-based item number and gives the flat index expected in
// m_items. For example, panel 03 holds item 1 at 26 and item 9 at 34, and has no item 10. Stems
// that are not built or do not exist, such as 03_04 or 3, give nullptr.
TEST_F(KitTest, ComponentItemsAreFoundByPanelAndNumber) {
    CKitProbe* q = start();
    ASSERT_NE(q, nullptr);
    struct Case {
        const char* stem;
        int k;
        int flatIndex; // -1: none
    };
    const Case menuCases[] = {
        {"03", 1, 26},        {"03", 9, 34},         {"03", 10, -1}, {"03_05", 1, 83}, {"03_05", 5, 87},
        {"05_04_04", 1, 105}, {"05_04_04", 57, 161}, {"07", 1, -1},  {"03_04", 1, -1}, {"3", 1, -1},
    };
    for (const Case& c : menuCases) {
        CButtonST* expected = c.flatIndex < 0 ? nullptr : q->m_pMenu->m_items[size_t(c.flatIndex)].data();
        ASSERT_TRUE(c.flatIndex < 0 || expected) << c.stem;
        EXPECT_EQ(tmkit::menuItem(q->m_pMenu, c.stem, c.k), expected) << c.stem << "#" << c.k;
    }
    // Title numbers count from 1, so title 3 is m_titles[2].
    EXPECT_EQ(tmkit::menuTitle(q->m_pMenu, 3), q->m_pMenu->m_titles[2].data());

    // prog item k sits at flat index 3+k, so item 17 is at 20. prog_17 item 1 is at 71, and
    // prog_17 has no item 4.
    const Case cascadeCases[] = {
        {"prog", 1, 4}, {"prog", 17, 20}, {"prog_17", 1, 71}, {"prog_17", 4, -1}, {"prog_18", 1, -1}};
    for (const Case& c : cascadeCases) {
        CButtonST* expected =
            c.flatIndex < 0 ? nullptr : q->m_pStart->m_cascadeItems[size_t(c.flatIndex)].data();
        EXPECT_EQ(tmkit::cascadeItem(q->m_pStart, c.stem, c.k), expected) << c.stem << "#" << c.k;
    }

    // Items named as the numbers in their picture names, against the components' own arrays, which
    // count from 0.
    struct Named {
        const char* name;
        CButtonST* found;
        CButtonST* expected;
    };
    // The expected values come straight from each component's 0-based arrays. For example, popup
    // item 6 is m_items[5], format button 17 is m_buttons[16], and drop-down 16's items are
    // m_dropItems[1] because it is the second drop-down the toolbar keeps. Cells past a grid's
    // filled part, or in a drop-down that was not built, give nullptr.
    const Named named[] = {
        {"05_04_04_0201", tmkit::menuCell(q->m_pMenu, 2, 1), q->m_pMenu->m_items[106]},
        {"05_04_04_0808", tmkit::menuCell(q->m_pMenu, 8, 8), q->m_pMenu->m_items[161]},
        {"05_04_04_0108", tmkit::menuCell(q->m_pMenu, 1, 8), nullptr},
        {"05_04_04_0209", tmkit::menuCell(q->m_pMenu, 2, 9), nullptr},
        {"start item 18", tmkit::startItem(q->m_pStart, 18), q->m_pStart->m_items[17]},
        {"start item 21", tmkit::startItem(q->m_pStart, 21), nullptr},
        {"start button", tmkit::startButton(q->m_pStart), q->m_pStart->m_pStartButton},
        {"sheet_06", tmkit::popupItem(q->m_pSheet, 6), q->m_pSheet->m_items[5]},
        {"sheet_07", tmkit::popupItem(q->m_pSheet, 7), nullptr},
        {"sheet_06_01", tmkit::subMenuItem(q->m_pSheet), q->m_pSheet->m_subItems[0]},
        {"sheet_06_0201", tmkit::subMenuCell(q->m_pSheet, 2, 1), q->m_pSheet->m_subItems[1]},
        {"sheet_06_0608", tmkit::subMenuCell(q->m_pSheet, 6, 8), q->m_pSheet->m_subItems[40]},
        {"sheet_06_0701", tmkit::subMenuCell(q->m_pSheet, 7, 1), nullptr},
        {"format_17", tmkit::toolbarButton(q->m_pFormat, 17), q->m_pFormat->m_buttons[16]},
        {"format_16_01", tmkit::dropItem(q->m_pFormat, 16), q->m_pFormat->m_dropItems[1][0]},
        {"format_16_0203", tmkit::dropCell(q->m_pFormat, 16, 2, 3), q->m_pFormat->m_dropItems[1][3]},
        {"format_16_0608", tmkit::dropCell(q->m_pFormat, 16, 6, 8), q->m_pFormat->m_dropItems[1][40]},
        {"format_15_0101 (not built)", tmkit::dropCell(q->m_pFormat, 15, 1, 1), nullptr},
        {"chart_08", tmkit::toolbarButton(q->m_pChart, 8), q->m_pChart->m_buttons[7]},
        {"chart_03_0203", tmkit::dropCell(q->m_pChart, 2, 3), q->m_pChart->m_dropItems[5]},
        {"chart_03_0301", tmkit::dropCell(q->m_pChart, 3, 1), nullptr},
    };
    for (const Named& n : named) {
        EXPECT_EQ(n.found, n.expected) << n.name;
        EXPECT_TRUE(!n.expected || n.found) << n.name << " exists";
    }
}

// Every sub-menu by its stem: its item hooked, and the item, its opener and its title blinking in that order.
TEST_F(KitTest, ASubMenuStepHooksItsItemAndBlinksItsRoad) {
    CKitProbe* q = start();
    ASSERT_NE(q, nullptr);
    CFrame* frame = tmkit::frameWindow(1);
    ASSERT_NE(frame, nullptr);
    struct Case {
        const char* stem;
        int item;
        int flatIndex, opener, title; // flat indexes of the item and its opener; title number
    };
    const Case cases[] = {
        {"01_07", 1, 71, 6, 1},   {"02_07", 6, 78, 18, 2},  {"02_08", 3, 81, 19, 2},
        {"03_05", 5, 87, 30, 3},  {"04_09", 1, 88, 43, 4},  {"04_11", 2, 91, 45, 4},
        {"05_02", 1, 92, 49, 5},  {"05_03", 2, 97, 50, 5},  {"05_04", 4, 104, 51, 5},
        {"07_02", 1, 162, 57, 7}, {"07_05", 3, 166, 60, 7}, {"07_06", 1, 170, 61, 7},
    };
    for (const Case& c : cases) {
        CMenu_PlixMain* menu = tmkit::subMenuStep(frame, &CKitProbe::GetMainMenu, c.stem, c.item, &countCall);
        ASSERT_NE(menu, nullptr) << c.stem;
        CButtonST* item = menu->m_items[size_t(c.flatIndex)].data();
        ASSERT_NE(item, nullptr) << c.stem;
        EXPECT_EQ(item->m_pfnClick, &countCall) << c.stem;
        const auto& blinking = frame->m_blinkControls;
        // Blink entries pile up across the cases, so only the last three are checked, in the order
        // item, opener, title.
        ASSERT_GE(blinking.size(), 3u);
        EXPECT_EQ(blinking[blinking.size() - 3].data(), item) << c.stem;
        EXPECT_EQ(blinking[blinking.size() - 2].data(), menu->m_items[size_t(c.opener)].data()) << c.stem;
        EXPECT_EQ(blinking.back().data(), menu->m_titles[size_t(c.title - 1)].data()) << c.stem;
    }
    // Stems that name no built sub-menu give nullptr, and hooking items never calls their
    // handlers, so g_handlerCalls stays 0.
    EXPECT_EQ(tmkit::subMenuStep(frame, &CKitProbe::GetMainMenu, "07_03", 1, &countCall), nullptr);
    EXPECT_EQ(tmkit::subMenuStep(frame, &CKitProbe::GetMainMenu, "07", 1, &countCall), nullptr);
    EXPECT_EQ(g_handlerCalls, 0);
}

// trimmed strips spaces, tabs, CR and LF from both ends only. Inner spaces stay, and a leading
// three-byte UTF-8 character is kept.
TEST(TypedAnswers, TrimOnlyHalfWidthWhiteSpaceAndReadNumbersAsAtoiDoes) {
    struct Trim {
        const char* text;
        const char* trimmed;
    };
    const Trim trims[] = {{" 1/2 ", "1/2"},
                          {"\t1/2\r\n", "1/2"},
                          {"1 / 2", "1 / 2"},
                          {"   ", ""},
                          {"\xe3\x80\x80"
                           "1/2",
                           "\xe3\x80\x80"
                           "1/2"}};
    for (const Trim& t : trims)
        EXPECT_EQ(tmkit::trimmed(QString::fromUtf8(t.text)), QString::fromUtf8(t.trimmed)) << t.text;

    struct Number {
        const char* text;
        int value;
    };
    // number reads like atoi: it skips leading white space, accepts one sign, and stops at the
    // first non-digit, so "  -12abc" gives -12 and "- 1" gives 0. Hex and non-ASCII digits read as
    // 0, and a value too large to fit gives INT_MAX.
    const Number numbers[] = {
        {"1", 1},   {"  -12abc", -12}, {"+7", 7},           {"abc", 0},      {"", 0},
        {"- 1", 0}, {"0x10", 0},       {"\xef\xbc\x91", 0}, {"\t\n 3 4", 3}, {"99999999999", INT_MAX}};
    for (const Number& n : numbers)
        EXPECT_EQ(tmkit::number(QString::fromUtf8(n.text)), n.value) << n.text;
}

TEST(ImageList, TheDragPictureIsTheListsSizeWithItsMaskColourTransparent) {
    // The left half of the source picture is white and the right half is red, so one pixel can
    // test the mask colour and another the picture's own colour.
    QImage source(600, 40, QImage::Format_RGB32);
    source.fill(Qt::white);
    for (int y = 0; y < 40; ++y)
        for (int x = 300; x < 600; ++x)
            source.setPixel(x, y, qRgb(200, 0, 0));
    const QPixmap picture = QPixmap::fromImage(source);
    QWidget window;
    window.resize(800, 100);
    window.show();

    CImageList list;
    ASSERT_TRUE(list.Create(542, 26, ILC_COLOR24 | ILC_MASK, 1, 1));
    // Adding a null picture fails with -1, and the first real picture gets index 0.
    EXPECT_EQ(list.Add(nullptr, RGB(255, 255, 255)), -1);
    EXPECT_EQ(list.Add(&picture, RGB(255, 255, 255)), 0);
    ASSERT_TRUE(list.BeginDrag(0, QPoint(2, 3)));
    ASSERT_TRUE(CImageList::DragEnter(&window, QPoint(50, 50)));
    auto* shown = qobject_cast<QLabel*>(CImageList::dragPicture());
    ASSERT_NE(shown, nullptr);
    // The picture is placed at the DragEnter point minus the BeginDrag hot spot, (50-2, 50-3), and
    // takes the list's 542x26 size, not the 600x40 source size.
    EXPECT_EQ(shown->geometry(), QRect(48, 47, 542, 26));
    const QImage image = shown->pixmap().toImage();
    // White, the mask colour, turns fully transparent; the red at x=400 stays as it was.
    EXPECT_EQ(qAlpha(image.pixel(10, 10)), 0);
    EXPECT_EQ(image.pixel(400, 10), qRgb(200, 0, 0));
    EXPECT_TRUE(shown->testAttribute(Qt::WA_TransparentForMouseEvents));

    // DragLeave removes the picture, and a new DragEnter during the same drag shows it again.
    CImageList::DragLeave(&window);
    EXPECT_EQ(CImageList::dragPicture(), nullptr);
    CImageList::DragEnter(&window, QPoint(10, 10));
    EXPECT_NE(CImageList::dragPicture(), nullptr);
    {
        // A list that goes mid-drag ends its drag.
        CImageList other;
        // This second list starts its own drag while the first one is still going, and its picture
        // is shown. When the list is destroyed at the end of the block, no drag picture is left.
        other.Create(10, 10, ILC_COLOR24, 1, 1);
        other.Add(&picture, RGB(255, 255, 255));
        other.BeginDrag(0, QPoint());
        CImageList::DragEnter(&window, QPoint(10, 10));
        EXPECT_NE(CImageList::dragPicture(), nullptr);
    }
    EXPECT_EQ(CImageList::dragPicture(), nullptr);
}
