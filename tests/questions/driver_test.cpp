// The play-test driver on wrong questions: each class here takes the place of a sample question with one
// fault a question writer could make, and the driver must find it; the real question passes the same rows.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonex.h"
#include "simui/buttonst.h"
#include "simui/comboboxex.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"
#include "simui/popplix.h"
#include "simui/scrollbarex.h"
#include "simui/spinbuttonctrlex.h"
#include "simui/tbplix.h"
#include "tests/questions/player.h"

#include <array>
#include <gtest/gtest.h>
#include <optional>

using namespace playtest;

namespace {

// Puts class T in place of question `id`'s class while it lives.
template <class T> class StandIn {
public:
    explicit StandIn(int id)
        : m_id(id), m_previous(RegisterTMClass(
                        id, +[]() -> CFrameMgr* { return new T; })) {}
    ~StandIn() { RegisterTMClass(m_id, m_previous); }
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

private:
    int m_id;
    TMClassFn m_previous;
};

using Check = void (*)(Player&);

// The faults `check` finds in question `id` played along `table`.
std::vector<std::string> faultsOf(int id, const char* table, Check check) {
    Player player(id, parseTable(QString::fromUtf8(table)));
    check(player);
    return player.faults();
}

// Some fault holds every one of `parts`.
bool found(const std::vector<std::string>& faults, const std::vector<const char*>& parts) {
    for (const std::string& f : faults) {
        bool all = true;
        for (const char* p : parts)
            all = all && f.find(p) != std::string::npos;
        if (all)
            return true;
    }
    return false;
}

std::string listed(const std::vector<std::string>& faults) {
    std::string out;
    for (const std::string& f : faults)
        out += "\n  " + f;
    return out.empty() ? " none" : out;
}

// --- One click, taken at the release of the button instead of its press.

constexpr tmkit::Rect kTarget1011{49, 64, 506, 521};

class CReleaseClick : public CFrameMgr {
public:
    void InitFrame(int n) override { tmkit::beginFrame(this, n, {.lButtonUp = &OnLButtonUp}); }
    static int OnLButtonUp() {
        if (tmkit::onFrame(1) && kTarget1011.contains(tmkit::cursor()))
            tmkit::next(1);
        return 0;
    }
};

// --- Ctrl+F1 taken on every frame, not only on its own.

class CKeyAnywhere : public CFrameMgr {
public:
    void InitFrame(int n) override { tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown}); }
    static void OnKeyDown(unsigned vk, unsigned, unsigned) {
        if (vk == VK_F1 && tmkit::ctrlDown())
            tmkit::next(3);
    }
};

// --- Ctrl+1 of the main keyboard, or (wrongly) also Ctrl with the numeric keypad's 1.

template <bool AlsoKeypad> class CCtrlOne : public CFrameMgr {
public:
    void InitFrame(int n) override { tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown}); }
    static void OnKeyDown(unsigned vk, unsigned, unsigned) {
        const bool one = vk == '1' || (AlsoKeypad && vk == VK_NUMPAD0 + 1);
        if (tmkit::onFrame(1) && one && tmkit::ctrlDown())
            tmkit::next(3);
    }
};

// --- The desktop icon's menu opened at a fixed point (the icon's corner), not at the pointer.

constexpr tmkit::Rect kIcon1003{15, 63, 409, 454};

class CMenuAtFixedPoint : public CFrameMgr {
public:
    void InitFrame(int n) override {
        tmkit::beginFrame(this, n, {.rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    }
    static int OnLButtonDown() {
        if (tmkit::onFrame(1) && kIcon1003.contains(tmkit::cursor()))
            tmkit::next(1);
        return 0;
    }
    static int OnRButtonDown() {
        if (tmkit::onFrame(2) && kIcon1003.contains(tmkit::cursor()) &&
            tmkit::menuCommandChosen(225, QPoint(15, 409), 32794))
            tmkit::next(2);
        return 0;
    }
};

// --- An image-list drag: its release judged without asking whether a drag is in progress, or with a drop
// area one pixel larger than the row's one-pixel area, or a drop within 15 pixels of the area's centre.

constexpr tmkit::Rect kGrip1006{1, 8, 51, 72};

enum class DropFault { ReleaseWithoutDrag, OnePixelTooWide, Tolerance };

template <DropFault F> class CWrongDrop : public CFrameMgr {
public:
    void InitFrame(int n) override {
        CFrame* frame = tmkit::beginFrame(this, n, {});
        if (!frame || n != 1)
            return;
        frame->m_pfnLButtonDown = &OnLButtonDown1;
        frame->m_pfnLButtonUp = &OnLButtonUp1;
    }
    static int OnLButtonDown1() {
        if (auto* q = tmkit::question<CWrongDrop>(); q && kGrip1006.contains(tmkit::cursor(1)))
            q->m_bDragging = true;
        return 0;
    }
    static int OnLButtonUp1() {
        auto* q = tmkit::question<CWrongDrop>();
        if (!q || (F != DropFault::ReleaseWithoutDrag && !q->m_bDragging))
            return 0;
        q->m_bDragging = false;
        const QPoint at = tmkit::cursor(1);
        const bool dropped = F == DropFault::ReleaseWithoutDrag ? tmkit::Rect{2, 799, 95, 105}.contains(at)
                             : F == DropFault::OnePixelTooWide  ? tmkit::Rect{400, 401, 100, 101}.contains(at)
                                                                : tmkit::near(at, QPoint(400, 100));
        if (dropped)
            tmkit::next(1);
        return 0;
    }
    bool m_bDragging = false;
};

// --- A range drag from (100,100) to (300,200), its end judged with the given tolerance; Ctrl not asked
// about, asked at its start and at its end, or (a fault) at its start only.

enum class Ctrl { NotAsked, BothEnds, StartOnly };

template <int EndTolerance, Ctrl C = Ctrl::NotAsked> class CRangeDrag : public CFrameMgr {
public:
    void InitFrame(int n) override {
        CFrame* frame = tmkit::beginFrame(this, n, {});
        if (frame && n == 1)
            frame->m_pfnLButtonDown = &OnLButtonDown1;
    }
    static int OnLButtonDown1() {
        if (auto* q = tmkit::question<CRangeDrag>(); q && (C == Ctrl::NotAsked || tmkit::ctrlDown()))
            tmkit::startRangeDrag(q->m_pOverlay, tmkit::frameWindow(1), QPoint(100, 100), &OnDragEnd1);
        return 0;
    }
    static int OnDragEnd1() {
        if ((C != Ctrl::BothEnds || tmkit::ctrlDown()) &&
            tmkit::near(tmkit::cursor(1), QPoint(300, 200), EndTolerance))
            tmkit::next(1);
        return 0;
    }
    CTransWnd* m_pOverlay = nullptr;
};

// --- F5 on frame 1 goes on to frame 3: frame 2 is never shown.

class CSkip : public CFrameMgr {
public:
    void InitFrame(int n) override { tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown}); }
    static void OnKeyDown(unsigned vk, unsigned, unsigned) {
        if (tmkit::onFrame(1) && vk == VK_F5)
            tmkit::goTo(1, 3);
    }
};

// --- A question that accepts no input, or (wrongly) a click on its second frame.

template <bool ClickOnFrame2> class CNoInput : public CFrameMgr {
public:
    void InitFrame(int n) override { tmkit::beginFrame(this, n, {.lButtonDown = &OnLButtonDown}); }
    static int OnLButtonDown() {
        if (ClickOnFrame2 && tmkit::onFrame(2))
            tmkit::next(1);
        return 0;
    }
};

// --- Toolbar buttons, drop-down cells and a sheet-tab popup's sub-menu, each hooked with the kit: frame 1
// takes format_16_0203 (method 1) or sheet_06_0201 of the popup shown by a right click (method 2), frame 2
// general_14 (1) or chart_03_0203 (2).

class CToolbars : public CFrameMgr {
public:
    void InitFrame(int n) override {
        CFrame* frame =
            tmkit::beginFrame(this, n, {.rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
        if (!frame)
            return;
        if (n == 1) {
            m_pFormat = tmkit::component<CTbPlixFormat>(frame, tmkit::kFormattingToolbarAt, &GetTbFormat);
            m_pFormat->CreateDropDown16();
            tmkit::dropCell(m_pFormat, 16, 2, 3)->m_pfnClick = &OnTbFormatClick1;
            m_pSheet = tmkit::component<CPopPlixSheet>(frame, tmkit::kPopupAt, &GetPopSheet);
            tmkit::subMenuCell(m_pSheet, 2, 1)->m_pfnClick = &OnPopSheetClick1;
        } else if (n == 2) {
            m_pGeneral = tmkit::component<CTbPlixGeneral>(frame, tmkit::kStandardToolbarAt, &GetTbGeneral);
            tmkit::toolbarButton(m_pGeneral, 14)->m_pfnClick = &OnTbGeneralClick2;
            m_pChart = tmkit::component<CTbPlixChart>(frame, QPoint(300, 400), &GetTbChart);
            tmkit::dropCell(m_pChart, 2, 3)->m_pfnClick = &OnTbChartClick2;
        }
    }
    static int OnRButtonDown() {
        if (tmkit::onFrame(1) && tmkit::Rect{0, 799, 200, 500}.contains(tmkit::cursor()))
            tmkit::showPopupAtCursor(GetPopSheet());
        return 0;
    }
    static int OnLButtonDown() {
        tmkit::close(GetTbFormat());
        tmkit::close(GetPopSheet());
        return 0;
    }
    static int OnTbFormatClick1() { return tmkit::itemStep(GetTbFormat(), 1); }
    static int OnPopSheetClick1() { return tmkit::itemStep(GetPopSheet(), 2); }
    static int OnTbGeneralClick2() { return tmkit::itemStep(GetTbGeneral(), 1); }
    static int OnTbChartClick2() { return tmkit::itemStep(GetTbChart(), 2); }
    static CTbPlixFormat* GetTbFormat() {
        return tmkit::memberOnFrame<CToolbars, CTbPlixFormat>({{1, &CToolbars::m_pFormat}});
    }
    static CPopPlixSheet* GetPopSheet() {
        return tmkit::memberOnFrame<CToolbars, CPopPlixSheet>({{1, &CToolbars::m_pSheet}});
    }
    static CTbPlixGeneral* GetTbGeneral() { return tmkit::member(&CToolbars::m_pGeneral); }
    static CTbPlixChart* GetTbChart() { return tmkit::member(&CToolbars::m_pChart); }

    CTbPlixFormat* m_pFormat = nullptr;
    CPopPlixSheet* m_pSheet = nullptr;
    CTbPlixGeneral* m_pGeneral = nullptr;
    CTbPlixChart* m_pChart = nullptr;
};

// --- Dialog controls on one frame: a combo's third item (method 1), the spin stepped up and confirmed
// with Enter (2), the scroll bar (range 0-10, at 4) brought to 5 or to its end (3), a click in an area (4)
// and F5 (5). The combo's list is too short to show its third item without scrolling.

class CControls : public CFrameMgr {
public:
    void InitFrame(int n) override {
        CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
        if (!frame || n != 1)
            return;
        m_pCombo = tmkit::comboBox(frame, rectLTRB(100, 100, 250, 150),
                                   {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, 0,
                                   &OnComboSelChange1);
        m_pBuddy =
            tmkit::edit(frame, rectLTRB(260, 100, 300, 122), QString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        m_pSpin = tmkit::spinButton(frame, rectLTRB(300, 100, 316, 122), m_pBuddy, 0, 10, 3);
        m_pBar = tmkit::scrollBar(frame, rectLTRB(400, 100, 417, 250), 10, 4, &OnVScroll1);
    }
    static bool SpinAtFour() {
        const CSpinButtonCtrlEx* spin = tmkit::member(&CControls::m_pSpin);
        return spin && spin->GetPos() == 4;
    }
    static void OnKeyDown(unsigned vk, unsigned, unsigned) {
        if (!tmkit::confirmByEnter({.frame = 1, .holds = &SpinAtFour}, vk) && tmkit::onFrame(1) &&
            vk == VK_F5)
            tmkit::next(5);
    }
    static int OnLButtonDown() {
        if (tmkit::onFrame(1) && tmkit::Rect{500, 600, 100, 200}.contains(tmkit::cursor()))
            tmkit::next(4);
        return 0;
    }
    static int OnComboSelChange1() {
        const CComboBox_Ex* combo = tmkit::member(&CControls::m_pCombo);
        if (combo && combo->GetCurSel() == 2)
            tmkit::next(1);
        return 0;
    }
    static int OnVScroll1() {
        // The end-of-scroll report comes after the step has moved the question on.
        const CScrollBarEx* bar = tmkit::member(&CControls::m_pBar);
        if (tmkit::onFrame(1) && bar && (bar->GetScrollPos() == 5 || bar->GetScrollPos() == 10))
            tmkit::next(3);
        return 0;
    }

    CComboBox_Ex* m_pCombo = nullptr;
    CEditEx* m_pBuddy = nullptr;
    CSpinButtonCtrlEx* m_pSpin = nullptr;
    CScrollBarEx* m_pBar = nullptr;
};

// --- An image button whose click runs the frame's press handler, which reads the pointer: its hot area
// starts `Inset` pixels inside the button's left edge, and opens menu 274 with its corner at (204, 75).

template <int Inset> class CMenuButton : public CFrameMgr {
public:
    void InitFrame(int n) override {
        CFrame* frame = tmkit::beginFrame(this, n, {.lButtonDown = &OnLButtonDown});
        if (frame && n == 1)
            m_pButton = tmkit::imageButton(frame, {178, 144}, QStringLiteral("glbb"), &OnLButtonDown);
    }
    static int OnLButtonDown() {
        const CButtonST* button = tmkit::member(&CMenuButton::m_pButton);
        if (!tmkit::onFrame(1) || !button)
            return 0;
        const QRect r = button->geometry();
        if (tmkit::Rect{r.left() + Inset, r.right(), r.top(), r.bottom()}.contains(tmkit::cursor()) &&
            tmkit::menuCommandChosen(274, QPoint(204, 74), 33696))
            tmkit::next(1);
        return 0;
    }
    CButtonST* m_pButton = nullptr;
};

// --- Item 03_04 of the menu bar; a left button down on the frame closes the menu, or (as it should on
// this frame) leaves it open.

template <bool CloseOnClick> class CMenuLeftOpen : public CFrameMgr {
public:
    void InitFrame(int n) override {
        CFrame* frame = tmkit::beginFrame(this, n, {.lButtonDown = &OnLButtonDown});
        if (frame && n == 1)
            m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 3, 4, &OnMainMenuClick1);
    }
    static int OnLButtonDown() {
        if (CloseOnClick)
            tmkit::close(GetMainMenu());
        return 0;
    }
    static int OnMainMenuClick1() { return tmkit::itemStep(GetMainMenu(), 1); }
    static CMenu_PlixMain* GetMainMenu() { return tmkit::member(&CMenuLeftOpen::m_pMenu); }
    CMenu_PlixMain* m_pMenu = nullptr;
};

// --- A reference typed into the name box and confirmed with Enter: E5, or (a fault) F5 as well.

template <bool AlsoF5> class CNameBoxReference : public CFrameMgr {
public:
    void InitFrame(int n) override {
        CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown});
        if (frame && n == 1)
            m_pNameBox = tmkit::nameBox(frame, QStringLiteral("C4"));
    }
    static void OnKeyDown(unsigned vk, unsigned, unsigned) {
        const CEditEx* box = tmkit::member(&CNameBoxReference::m_pNameBox);
        if (!tmkit::onFrame(1) || vk != VK_RETURN || !box)
            return;
        const QString typed = tmkit::upper(tmkit::text(box));
        if (typed == QLatin1String("E5") || (AlsoF5 && typed == QLatin1String("F5")))
            tmkit::next(1);
    }
    CEditEx* m_pNameBox = nullptr;
};

// --- Menu item 09#3, or (a fault) 09#1 hooked as well.

template <bool AlsoFirst> class CMenuNeighbour : public CFrameMgr {
public:
    void InitFrame(int n) override {
        CFrame* frame = tmkit::beginFrame(this, n, {});
        if (!frame || n != 1)
            return;
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 9, 3, &OnMainMenuClick1);
        if (AlsoFirst)
            tmkit::dropDownItem(m_pMenu, 9, 1)->m_pfnClick = &OnMainMenuClick1;
    }
    static int OnMainMenuClick1() { return tmkit::itemStep(GetMainMenu(), 1); }
    static CMenu_PlixMain* GetMainMenu() { return tmkit::member(&CMenuNeighbour::m_pMenu); }
    CMenu_PlixMain* m_pMenu = nullptr;
};

// --- Button 14 of the standard toolbar, or (a fault) button 13 of the same strip hooked as well.

template <bool AlsoThirteen> class CStripNeighbour : public CFrameMgr {
public:
    void InitFrame(int n) override {
        CFrame* frame = tmkit::beginFrame(this, n, {});
        if (!frame || n != 1)
            return;
        m_pGeneral = tmkit::toolbarStep(frame, &GetTbGeneral, 14, &OnTbGeneralClick1);
        if (AlsoThirteen)
            tmkit::toolbarButton(m_pGeneral, 13)->m_pfnClick = &OnTbGeneralClick1;
    }
    static int OnTbGeneralClick1() { return tmkit::itemStep(GetTbGeneral(), 1); }
    static CTbPlixGeneral* GetTbGeneral() { return tmkit::member(&CStripNeighbour::m_pGeneral); }
    CTbPlixGeneral* m_pGeneral = nullptr;
};

// --- A click on frame 1, then a text typed into the cell of frame 2 and confirmed by a click on the sheet,
// whose handler asks for its frame or (a fault) only reads the text of frame 2's cell.

constexpr tmkit::Rect kCell1041{107, 181, 163, 183};
constexpr tmkit::Rect kSheet1041{2, 583, 125, 509};

template <bool FrameTest> class CTextThenClick : public CFrameMgr {
public:
    void InitFrame(int n) override {
        CFrame* frame = tmkit::beginFrame(this, n, {.lButtonDown = &OnLButtonDown});
        if (frame && n == 2)
            m_pCell = tmkit::edit(frame, rectLTRB(110, 165, 176, 178), QString());
    }
    static int OnLButtonDown() {
        const QPoint at = tmkit::cursor();
        if (tmkit::onFrame(1) && kCell1041.contains(at))
            tmkit::next(1);
        else if ((!FrameTest || tmkit::onFrame(2)) && kSheet1041.contains(at) &&
                 tmkit::text(tmkit::member(&CTextThenClick::m_pCell)) == QLatin1String("Orvane"))
            tmkit::next(2);
        return 0;
    }
    CEditEx* m_pCell = nullptr;
};

// --- A click on frame 1, then a double click on frame 2 whose common handler asks for its frame or (a
// fault) does not.

constexpr tmkit::Rect kClick1029{220, 280, 80, 103};
constexpr tmkit::Rect kDouble1029{164, 317, 160, 174};

template <bool FrameTest> class CDoubleClick : public CFrameMgr {
public:
    void InitFrame(int n) override {
        tmkit::beginFrame(this, n, {.lButtonDown = &OnLButtonDown, .lButtonDblClk = &OnLButtonDblClk});
    }
    static int OnLButtonDown() {
        if (tmkit::onFrame(1) && kClick1029.contains(tmkit::cursor()))
            tmkit::next(1);
        return 0;
    }
    static int OnLButtonDblClk() {
        if ((!FrameTest || tmkit::onFrame(2)) && kDouble1029.contains(tmkit::cursor()))
            tmkit::next(1);
        return 0;
    }
};

// --- The sheet-tab popup shown by a right click on the tab, at the pointer during the press; or (faults)
// at a fixed point, or on the release of the button.

constexpr tmkit::Rect kTab1130{122, 188, 501, 520};

enum class PopupFault { None, FixedPoint, OnRelease, LeftButtonToo };

template <PopupFault F> class CSheetPopup : public CFrameMgr {
public:
    void InitFrame(int n) override {
        CFrame* frame = tmkit::beginFrame(
            this, n,
            {.rButtonDown = &OnRButtonDown, .rButtonUp = &OnRButtonUp, .lButtonDown = &OnLButtonDown});
        if (!frame || n != 1)
            return;
        m_pSheet = tmkit::component<CPopPlixSheet>(frame, tmkit::kPopupAt, &GetPopSheet);
        tmkit::popupItem(m_pSheet, 4)->m_pfnClick = &OnPopSheetClick1;
    }
    static int OnRButtonDown() {
        if (F != PopupFault::OnRelease)
            show();
        return 0;
    }
    static int OnRButtonUp() {
        if (F == PopupFault::OnRelease)
            show();
        return 0;
    }
    static int OnLButtonDown() {
        if (F == PopupFault::LeftButtonToo)
            show();
        return 0;
    }
    static void show() {
        CPopPlixSheet* popup = GetPopSheet();
        if (!tmkit::onFrame(1) || !popup || !kTab1130.contains(tmkit::cursor()))
            return;
        if (F == PopupFault::FixedPoint)
            popup->ShowAt(kTab1130.x1, kTab1130.y1 - popup->EnsurePanel()->height());
        else
            tmkit::showPopupAtCursor(popup);
    }
    static int OnPopSheetClick1() { return tmkit::itemStep(GetPopSheet(), 1); }
    static CPopPlixSheet* GetPopSheet() { return tmkit::member(&CSheetPopup::m_pSheet); }
    CPopPlixSheet* m_pSheet = nullptr;
};

// --- Menu item 05#2 that blinks with its title, or (a fault) 05#3 blinking in its place.

template <bool WrongItem> class CBlinkingItem : public CFrameMgr {
public:
    void InitFrame(int n) override {
        CFrame* frame = tmkit::beginFrame(this, n, {});
        if (!frame || n != 1)
            return;
        if (!WrongItem) {
            m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 5, 2, &OnMainMenuClick1);
            return;
        }
        m_pMenu = tmkit::menuBar(frame, &GetMainMenu, {&CMenu_PlixMain::CreateMenu05});
        tmkit::menuItem(m_pMenu, "05", 2)->m_pfnClick = &OnMainMenuClick1;
        tmkit::blink(frame, {tmkit::menuItem(m_pMenu, "05", 3), tmkit::menuTitle(m_pMenu, 5)});
    }
    static int OnMainMenuClick1() { return tmkit::itemStep(GetMainMenu(), 1); }
    static CMenu_PlixMain* GetMainMenu() { return tmkit::member(&CBlinkingItem::m_pMenu); }
    CMenu_PlixMain* m_pMenu = nullptr;
};

// --- A scroll bar (range 0-10, at 0) whose step is its last position, reached by its bottom command.

class CBarToTheEnd : public CFrameMgr {
public:
    void InitFrame(int n) override {
        CFrame* frame = tmkit::beginFrame(this, n, {});
        if (frame && n == 1)
            m_pBar = tmkit::scrollBar(frame, rectLTRB(400, 100, 417, 250), 10, 0, &OnVScroll1);
    }
    static int OnVScroll1() {
        const CScrollBarEx* bar = tmkit::member(&CBarToTheEnd::m_pBar);
        if (tmkit::onFrame(1) && bar && bar->GetScrollPos() == 10)
            tmkit::next(1);
        return 0;
    }
    CScrollBarEx* m_pBar = nullptr;
};

// --- A click on the icon of the taskbar (left button), or (a fault) either button.

template <bool EitherButton> class CEitherButton : public CFrameMgr {
public:
    void InitFrame(int n) override {
        tmkit::beginFrame(this, n, {.rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    }
    static int OnLButtonDown() {
        if (tmkit::onFrame(1) && kTarget1011.contains(tmkit::cursor()))
            tmkit::next(1);
        return 0;
    }
    static int OnRButtonDown() {
        if (EitherButton)
            OnLButtonDown();
        return 0;
    }
};

// --- A formula typed into the cell and confirmed with Enter: =AVERAGE(C2:F2), or (a fault) its absolute
// form as well.

template <bool AlsoAbsolute> class CFormula : public CFrameMgr {
public:
    void InitFrame(int n) override {
        CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown});
        if (frame && n == 1)
            m_pCell = tmkit::edit(frame, rectLTRB(480, 164, 560, 179), QString());
    }
    static void OnKeyDown(unsigned vk, unsigned, unsigned) {
        const CEditEx* cell = tmkit::member(&CFormula::m_pCell);
        if (!tmkit::onFrame(1) || vk != VK_RETURN || !cell)
            return;
        const QString typed = tmkit::text(cell);
        if (typed == QLatin1String("=AVERAGE(C2:F2)") ||
            (AlsoAbsolute && typed == QLatin1String("=AVERAGE($C$2:$F$2)")))
            tmkit::next(1);
    }
    CEditEx* m_pCell = nullptr;
};

// --- A number confirmed with Enter: 80 typed into a box (method 1), or the spin button (range 0-10, at 3)
// stepped to 4 (method 2); or (faults) any number from 80 up, or the spin's top as well.

enum class NumberFault { None, FromTheAnswerUp, SpinTop };

template <NumberFault F> class CNumbers : public CFrameMgr {
public:
    void InitFrame(int n) override {
        CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown});
        if (!frame || n != 1)
            return;
        m_pBox = tmkit::edit(frame, rectLTRB(180, 182, 250, 198), QString());
        m_pBuddy =
            tmkit::edit(frame, rectLTRB(260, 100, 300, 122), QString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        m_pSpin = tmkit::spinButton(frame, rectLTRB(300, 100, 316, 122), m_pBuddy, 0, 10, 3);
    }
    static void OnKeyDown(unsigned vk, unsigned, unsigned) {
        const CNumbers* q = tmkit::question<CNumbers>();
        if (!q || !tmkit::onFrame(1) || vk != VK_RETURN)
            return;
        // The answer is compared as it is written; the fault reads any number from it up.
        const QString typed = tmkit::text(q->m_pBox);
        const int spun = q->m_pSpin->GetPos();
        if (typed == QLatin1String("80") || (F == NumberFault::FromTheAnswerUp && typed.toInt() > 80))
            tmkit::next(1);
        else if (spun == 4 || (F == NumberFault::SpinTop && spun == 10))
            tmkit::next(2);
    }
    CEditEx* m_pBox = nullptr;
    CEditEx* m_pBuddy = nullptr;
    CSpinButtonCtrlEx* m_pSpin = nullptr;
};

// --- Cell 0203 of the formatting toolbar's drop-down 16 (a colour palette), or (a fault) the same cell of
// drop-down 17 beside it as well.

template <bool AlsoNeighbour> class CPalette : public CFrameMgr {
public:
    void InitFrame(int n) override {
        CFrame* frame = tmkit::beginFrame(this, n, {});
        if (!frame || n != 1)
            return;
        m_pFormat = tmkit::dropCellStep(frame, &GetTbFormat, 16, 2, 3, &OnTbFormatClick1);
        if (AlsoNeighbour) {
            m_pFormat->CreateDropDown17();
            tmkit::dropCell(m_pFormat, 17, 2, 3)->m_pfnClick = &OnTbFormatClick1;
        }
    }
    static int OnTbFormatClick1() { return tmkit::itemStep(GetTbFormat(), 1); }
    static CTbPlixFormat* GetTbFormat() { return tmkit::member(&CPalette::m_pFormat); }
    CTbPlixFormat* m_pFormat = nullptr;
};

// --- Frame 1 left by F5 (method 1) or by a click in an area (2), frame 2 by F6; (a fault) after the click,
// frame 2 also takes a click anywhere.

template <bool RouteFault> class CRoutes : public CFrameMgr {
public:
    void InitFrame(int n) override {
        tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    }
    static void OnKeyDown(unsigned vk, unsigned, unsigned) {
        if ((tmkit::onFrame(1) && vk == VK_F5) || (tmkit::onFrame(2) && vk == VK_F6))
            tmkit::next(1);
    }
    static int OnLButtonDown() {
        CRoutes* q = tmkit::question<CRoutes>();
        if (!q)
            return 0;
        if (tmkit::onFrame(1) && tmkit::Rect{500, 600, 100, 200}.contains(tmkit::cursor())) {
            q->m_bByClick = true;
            tmkit::next(2);
        } else if (RouteFault && tmkit::onFrame(2) && q->m_bByClick) {
            tmkit::next(1);
        }
        return 0;
    }
    bool m_bByClick = false;
};

// --- A combo box (items a, b, c, at a) whose third item takes the step, or (a fault) its second as well.

template <bool AlsoSecond> class CComboChoice : public CFrameMgr {
public:
    void InitFrame(int n) override {
        CFrame* frame = tmkit::beginFrame(this, n, {});
        if (frame && n == 1)
            m_pCombo = tmkit::comboBox(frame, rectLTRB(100, 100, 250, 150),
                                       {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, 0,
                                       &OnComboSelChange1);
    }
    static int OnComboSelChange1() {
        const CComboBox_Ex* combo = tmkit::member(&CComboChoice::m_pCombo);
        if (combo && (combo->GetCurSel() == 2 || (AlsoSecond && combo->GetCurSel() == 1)))
            tmkit::next(1);
        return 0;
    }
    CComboBox_Ex* m_pCombo = nullptr;
};

// --- Ctrl+F1 on frame 1, or (faults) Alt+F1 as well, or Ctrl+F2 as well.

enum class KeyFault { None, AltForCtrl, NeighbourKey };

template <KeyFault F> class CKeyNeighbour : public CFrameMgr {
public:
    void InitFrame(int n) override { tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown}); }
    static void OnKeyDown(unsigned vk, unsigned, unsigned) {
        const bool key = vk == VK_F1 || (F == KeyFault::NeighbourKey && vk == VK_F2);
        const bool modifier = tmkit::ctrlDown() || (F == KeyFault::AltForCtrl && tmkit::altDown());
        if (tmkit::onFrame(1) && key && modifier)
            tmkit::next(3);
    }
};

// --- A dialog whose spin (0-9, at 4, its box beside it) must read 5, confirmed by its OK button or Enter
// (method 1 both: the course's frame has one hint line); a second image button beside OK does nothing.
// Faults: Esc confirms too; the OK button takes a right press or a pointer only moved onto it; the Cancel
// face drawn right of OK, or the second image button, confirms as OK does; the box is read as a number
// however it goes on ("5abc" is 5).

enum class DialogFault { None, Esc, RightButton, Hover, CancelFace, OtherButton, LooseNumber };

template <DialogFault F> class CSpinDialog : public CFrameMgr {
public:
    void InitFrame(int n) override {
        CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
        if (!frame || n != 1)
            return;
        m_pBox =
            tmkit::edit(frame, rectLTRB(361, 230, 407, 246), QString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        m_pSpin = tmkit::spinButton(frame, rectLTRB(409, 230, 421, 246), m_pBox, 0, 9, 4);
        m_pOK = tmkit::imageButton(frame, {456, 412}, QStringLiteral("ok"), &OnButtonClick1);
        m_pOther = tmkit::imageButton(frame, {200, 412}, QStringLiteral("cgybc"),
                                      F == DialogFault::OtherButton ? &OnButtonClick1 : nullptr);
        if (F == DialogFault::RightButton)
            m_pOK->m_pfnRButtonDown = &OnButtonClick1;
        if (F == DialogFault::Hover)
            m_pOK->m_pfnHover = &OnButtonClick1;
    }
    static bool NumberSet() {
        const CSpinDialog* q = tmkit::question<CSpinDialog>();
        if (!q || !q->m_pSpin)
            return false;
        return F == DialogFault::LooseNumber ? tmkit::number(tmkit::text(q->m_pBox)) == 5
                                             : q->m_pSpin->GetPos() == 5;
    }
    static constexpr tmkit::Dialog kDialog{.frame = 1, .holds = &NumberSet, .byEnter = 1};
    static void OnKeyDown(unsigned vk, unsigned, unsigned) {
        if (!tmkit::confirmByEnter(kDialog, vk) && F == DialogFault::Esc && vk == VK_ESCAPE &&
            tmkit::onFrame(1) && NumberSet())
            tmkit::next(1);
    }
    static int OnLButtonDown() {
        const CSpinDialog* q = tmkit::question<CSpinDialog>();
        if (F != DialogFault::CancelFace || !q || !q->m_pOK || !tmkit::onFrame(1))
            return 0;
        const QRect ok = q->m_pOK->geometry();
        const QRect cancel = ok.translated(ok.width() + 8, 0);
        if (tmkit::Rect{cancel.left(), cancel.right(), cancel.top(), cancel.bottom()}.contains(
                tmkit::cursor()))
            OnButtonClick1();
        return 0;
    }
    static int OnButtonClick1() { return tmkit::confirmByButton(kDialog); }
    CEditEx* m_pBox = nullptr;
    CSpinButtonCtrlEx* m_pSpin = nullptr;
    CButtonST* m_pOK = nullptr;
    CButtonST* m_pOther = nullptr;
};

// --- A range drag from (100,100) to (300,200), or (a fault) from either point to the other.

template <bool EitherWay> class CDragDirection : public CFrameMgr {
public:
    void InitFrame(int n) override {
        CFrame* frame = tmkit::beginFrame(this, n, {});
        if (frame && n == 1)
            frame->m_pfnLButtonDown = &OnLButtonDown1;
    }
    static int OnLButtonDown1() {
        auto* q = tmkit::question<CDragDirection>();
        if (!q)
            return 0;
        q->m_bBackwards = EitherWay && tmkit::near(tmkit::cursor(1), QPoint(300, 200));
        const QPoint start = q->m_bBackwards ? QPoint(300, 200) : QPoint(100, 100);
        if (tmkit::near(tmkit::cursor(1), start))
            tmkit::startRangeDrag(q->m_pOverlay, tmkit::frameWindow(1), start, &OnDragEnd1);
        return 0;
    }
    static int OnDragEnd1() {
        const auto* q = tmkit::question<CDragDirection>();
        if (q && tmkit::near(tmkit::cursor(1), q->m_bBackwards ? QPoint(100, 100) : QPoint(300, 200)))
            tmkit::next(1);
        return 0;
    }
    CTransWnd* m_pOverlay = nullptr;
    bool m_bBackwards = false;
};

// --- Button 14 of the standard toolbar and item 09#3 of the menu bar on frame 1 (method 1 both), or
// (faults) button 14 taking a right press as well, or item 09#3 taking a pointer that only moves onto it.

enum class ItemFault { None, RightOnButton, HoverOnItem };

template <ItemFault F> class CItems : public CFrameMgr {
public:
    void InitFrame(int n) override {
        CFrame* frame = tmkit::beginFrame(this, n, {.lButtonDown = &OnLButtonDown});
        if (!frame || n != 1)
            return;
        m_pGeneral = tmkit::toolbarStep(frame, &GetTbGeneral, 14, &OnItemClick1);
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 9, 3, &OnItemClick1);
        if (F == ItemFault::RightOnButton)
            tmkit::toolbarButton(m_pGeneral, 14)->m_pfnRButtonDown = &OnItemClick1;
        if (F == ItemFault::HoverOnItem)
            tmkit::dropDownItem(m_pMenu, 9, 3)->m_pfnHover = &OnItemClick1;
    }
    static int OnLButtonDown() {
        tmkit::close(GetMainMenu());
        return 0;
    }
    static int OnItemClick1() {
        tmkit::close(GetTbGeneral());
        return tmkit::itemStep(GetMainMenu(), 1);
    }
    static CTbPlixGeneral* GetTbGeneral() { return tmkit::member(&CItems::m_pGeneral); }
    static CMenu_PlixMain* GetMainMenu() { return tmkit::member(&CItems::m_pMenu); }
    CTbPlixGeneral* m_pGeneral = nullptr;
    CMenu_PlixMain* m_pMenu = nullptr;
};

// --- Three radio buttons (the first chosen) and OK: the third chosen and OK take the step, or (a fault)
// the second as well.

template <bool AlsoSecond> class CRadioChoice : public CFrameMgr {
public:
    void InitFrame(int n) override {
        CFrame* frame = tmkit::beginFrame(this, n, {});
        if (!frame || n != 1)
            return;
        for (int k = 0; k < 3; ++k)
            m_pRadios[size_t(k)] = tmkit::radioButton(frame, rectLTRB(332, 264 + 20 * k, 345, 276 + 20 * k),
                                                      k == 0 ? BST_CHECKED : BST_UNCHECKED);
        tmkit::imageButton(frame, {321, 330}, QStringLiteral("ok"), &OnButtonClick1);
    }
    static int OnButtonClick1() {
        const CRadioChoice* q = tmkit::question<CRadioChoice>();
        if (q && (tmkit::onlyChecked(q->m_pRadios, 2) || (AlsoSecond && tmkit::onlyChecked(q->m_pRadios, 1))))
            tmkit::next(1);
        return 0;
    }
    std::array<CButtonEx*, 3> m_pRadios{};
};

// --- A click on the second sheet tab (x 124..189, y 503..520), or (a fault) on the third tab beside it as
// well.

template <bool AlsoThird> class CSheetTab : public CFrameMgr {
public:
    void InitFrame(int n) override { tmkit::beginFrame(this, n, {.lButtonDown = &OnLButtonDown}); }
    static int OnLButtonDown() {
        const QPoint at = tmkit::cursor();
        if (tmkit::onFrame(1) && (tmkit::Rect{124, 189, 503, 520}.contains(at) ||
                                  (AlsoThird && tmkit::Rect{189, 254, 503, 520}.contains(at))))
            tmkit::next(1);
        return 0;
    }
};

// --- F5 on frame 1 and F6 on frame 2, the dialog whose tabs 常用 and 报表模板 (x 178..243, y 144..163) frame
// 2 draws, with a ticked check box; or (a fault) a click on the tab 报表模板 clears the box.

template <bool TabClears> class CDialogTab : public CFrameMgr {
public:
    void InitFrame(int n) override {
        CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
        if (frame && n == 2)
            m_pBox = tmkit::checkBox(frame, rectLTRB(300, 300, 420, 316), 1);
    }
    static void OnKeyDown(unsigned vk, unsigned, unsigned) {
        if ((tmkit::onFrame(1) && vk == VK_F5) || (tmkit::onFrame(2) && vk == VK_F6))
            tmkit::next(1);
    }
    static int OnLButtonDown() {
        CButtonEx* box = tmkit::member(&CDialogTab::m_pBox);
        if (TabClears && box && tmkit::onFrame(2) &&
            tmkit::Rect{178, 243, 144, 163}.contains(tmkit::cursor()))
            box->SetCheck(0);
        return 0;
    }
    CButtonEx* m_pBox = nullptr;
};

// --- A check box (x 332..345, y 264..276) whose click takes the step (method 1), and an edit box (x
// 180..250, y 182..198) that takes it once it holds 80 (2); or (faults) a click on the frame in an area a
// little larger than the control, drawn around it by hand, takes the same step.

enum class BesideFault { None, CheckBox, EditBox };

template <BesideFault F> class CControlsBeside : public CFrameMgr {
public:
    void InitFrame(int n) override {
        CFrame* frame = tmkit::beginFrame(this, n, {.lButtonDown = &OnLButtonDown});
        if (!frame || n != 1)
            return;
        tmkit::checkBox(frame, rectLTRB(332, 264, 345, 276), BST_UNCHECKED, &OnCheckClick);
        m_pBox = tmkit::edit(frame, rectLTRB(180, 182, 250, 198), QString(), tmkit::kEditStyle, &OnBoxChange);
    }
    static int OnCheckClick() {
        if (tmkit::onFrame(1))
            tmkit::next(1);
        return 0;
    }
    static int OnBoxChange() {
        const CControlsBeside* q = tmkit::question<CControlsBeside>();
        if (q && tmkit::onFrame(1) && tmkit::text(q->m_pBox) == QLatin1String("80"))
            tmkit::next(2);
        return 0;
    }
    static int OnLButtonDown() {
        const QPoint at = tmkit::cursor();
        if (!tmkit::onFrame(1))
            return 0;
        if (F == BesideFault::CheckBox && tmkit::Rect{330, 347, 262, 278}.contains(at))
            tmkit::next(1);
        if (F == BesideFault::EditBox && tmkit::Rect{178, 252, 180, 200}.contains(at))
            tmkit::next(2);
        return 0;
    }
    CEditEx* m_pBox = nullptr;
};

} // namespace

TEST(PlayDriver, GivesAScrollBarsTopAndBottomCommandsByItsMenu) {
    const char* table = "1004 1 1 scroll 408,150 bottom -> 2\n"
                        "1004 1 - scroll 408,150 top\n";
    StandIn<CBarToTheEnd> bar(1004);
    {
        Player player(1004, parseTable(QString::fromUtf8(table)));
        ASSERT_TRUE(player.load());
        player.play(player.rows().front(), Mode::Accepted);
        EXPECT_EQ(player.steps(), std::vector<Step>{Step(1, 1)});
        EXPECT_EQ(player.currentFrame(), 2);
        EXPECT_EQ(player.stepPhase(), std::optional<Phase>(Phase::Press));
        EXPECT_TRUE(player.faults().empty()) << listed(player.faults());
    }
    const std::vector<std::string> faults = faultsOf(1004, table, &checkIgnoredInputs);
    EXPECT_TRUE(faults.empty()) << listed(faults);
}

TEST(PlayDriver, ClicksAnImageButtonOnAPointOfItAndAnswersTheMenuItsClickOpens) {
    const char* table = "1013 1 1 button 178,144 pick 33696 at 204,75 -> 2\n"
                        "1013 1 - button 178,144 on 180,150\n"
                        "1013 1 - button 178,144 pick 33694 at 204,75\n"
                        "1013 1 - button 178,144 pick 0 at 204,75\n";
    StandIn<CMenuButton<3>> right(1013);
    {
        Player player(1013, parseTable(QString::fromUtf8(table)));
        ASSERT_TRUE(player.load());
        player.play(player.rows().front(), Mode::Accepted);
        EXPECT_EQ(player.steps(), std::vector<Step>{Step(1, 1)});
        EXPECT_EQ(player.currentFrame(), 2);
        EXPECT_TRUE(player.faults().empty()) << listed(player.faults());
    }
    EXPECT_TRUE(faultsOf(1013, table, &checkIgnoredInputs).empty());
    // A point beside the button is a fault of the row, not a click on the frame.
    EXPECT_TRUE(found(faultsOf(1013, "1013 1 - button 178,144 on 177,150\n", &checkIgnoredInputs),
                      {"line 1", "(177,150) lies beside the image button at (178,144)"}));
    // A hot area that takes the button's left edge too opens the menu there.
    StandIn<CMenuButton<0>> wrong(1013);
    const std::vector<std::string> faults = faultsOf(1013, table, &checkIgnoredInputs);
    EXPECT_TRUE(found(faults, {"line 2", "a system popup menu opened"})) << listed(faults);
}

TEST(PlayDriver, PlaysCombosSpinsAndScrollBarsAtTheirOwnEvents) {
    // From 4 the scroll bar's page down reaches 10 at its press and a page up stops at 0; its thumb carried
    // to 5 or 10 takes the step during its move, to another position it does not.
    const char* table = "1004 1 1 combo 150,110 \"c\" -> 2\n"
                        "1004 1 2 spin 308,111 up ; key Enter -> 2\n"
                        "1004 1 3 scroll 408,150 down -> 2\n"
                        "1004 1 4 click 500..600,100..200 -> 2\n"
                        "1004 1 5 key F5 -> 2\n"
                        "1004 1 - combo 150,110 \"b\"\n"
                        "1004 1 - spin 308,111 down ; key Enter\n"
                        "1004 1 - spin 308,111 up ; spin 308,111 up ; key Enter\n"
                        "1004 1 - scroll 408,150 up\n"
                        "1004 1 3 scroll 408,150 pagedown -> 2\n"
                        "1004 1 3 scroll 408,150 pageup ; scroll 408,150 pagedown ; scroll 408,150 pagedown "
                        "-> 2\n"
                        "1004 1 3 scroll 408,150 to 5 -> 2\n"
                        "1004 1 3 scroll 408,150 to 10 -> 2\n"
                        "1004 1 3 scroll 408,150 to 0 ; scroll 408,150 to 10 -> 2\n"
                        "1004 1 - scroll 408,150 pageup\n"
                        "1004 1 - scroll 408,150 pageup ; scroll 408,150 pagedown\n"
                        "1004 1 - scroll 408,150 to 7\n"
                        "1004 1 - scroll 408,150 to 3 ; scroll 408,150 to 9\n";
    StandIn<CControls> controls(1004);
    for (Check check : {&checkAcceptedInputs, &checkIgnoredInputs, &checkKeysOnOtherFrames, &checkAreas}) {
        const std::vector<std::string> faults = faultsOf(1004, table, check);
        EXPECT_TRUE(faults.empty()) << listed(faults);
    }
}

TEST(PlayDriver, BringsAScrollBarToThePositionsItNames) {
    StandIn<CControls> controls(1004);
    // The driver reaches the positions it names: a page down from 4 and the thumb at 5 do take the step.
    const std::vector<std::string> faults = faultsOf(
        1004, "1004 1 - scroll 408,150 pagedown\n1004 1 - scroll 408,150 to 5\n", &checkIgnoredInputs);
    EXPECT_TRUE(found(faults, {"line 1"}) && found(faults, {"line 2"})) << listed(faults);
    // A bar without room to page, or a position beyond its range, is a fault of the row.
    const std::vector<std::string> wrong = faultsOf(
        1004, "1004 1 - scroll 408,150 to 0 ; scroll 408,150 pageup\n1004 1 - scroll 408,150 to 11\n",
        &checkIgnoredInputs);
    EXPECT_TRUE(found(wrong, {"line 1", "has no room to page"})) << listed(wrong);
    EXPECT_TRUE(found(wrong, {"line 2", "has no position 11"})) << listed(wrong);
}

TEST(PlayDriver, PlaysToolbarsDropDownsAndSubMenusAndSeesTheirStripsAsPartOfTheFrame) {
    // Item k of a drop-down or sub-menu counts its item on top first, then the cells row by row.
    const char* table = "1005 1 1 tb format_16#4 -> 2\n"
                        "1005 1 2 rclick 100,300 ; pop sheet_06#2 -> 2\n"
                        "1005 2 1 tb general#14 -> 3\n"
                        "1005 2 2 tb chart_03#6 -> 3\n"
                        "1005 1 - tb format_16#5 ; closed\n"
                        "1005 1 - rclick 100,300 ; pop sheet#1 ; closed\n"
                        "1005 1 - rclick 100,300 ; pop sheet_06#3 ; closed\n"
                        "1005 2 - tb general#13 ; closed\n"
                        "1005 2 - tb chart_03#5 ; closed\n";
    StandIn<CToolbars> toolbars(1005);
    for (Check check : {&checkAcceptedInputs, &checkIgnoredInputs}) {
        const std::vector<std::string> faults = faultsOf(1005, table, check);
        EXPECT_TRUE(faults.empty()) << listed(faults);
    }
    // A toolbar the frame does not have is a fault of the row.
    const std::vector<std::string> faults =
        faultsOf(1005, "1005 1 1 tb format_16#4 -> 2\n1005 1 - tb chart#1\n", &checkIgnoredInputs);
    EXPECT_TRUE(found(faults, {"line 2", "no toolbar chart"})) << listed(faults);
}

TEST(PlayDriver, ProbesAnImageListDragAtItsExactAreasAndARangeDragWithItsTolerance) {
    // An image-list drag written with points is played where the points are, and not probed; written
    // with areas, its limits are exact.
    EXPECT_TRUE(faultsOf(1006, "1006 1 1 drag 4,60 400,100 -> 2\n", &checkAreas).empty());
    {
        StandIn<CWrongDrop<DropFault::Tolerance>> wrong(1006);
        const std::vector<std::string> faults =
            faultsOf(1006, "1006 1 1 drag 1..8,51..72 2..799,95..105 -> 2\n", &checkAreas);
        EXPECT_TRUE(found(faults, {"at (2,95) (end)", "recorded 0 step rows"})) << listed(faults);
    }

    const char* range = "1011 1 1 range 100,100 300,200 -> 2\n";
    {
        StandIn<CRangeDrag<15>> right(1011);
        for (Check check : {&checkAcceptedInputs, &checkAreas}) {
            const std::vector<std::string> faults = faultsOf(1011, range, check);
            EXPECT_TRUE(faults.empty()) << listed(faults);
        }
    }
    StandIn<CRangeDrag<16>> wrong(1011);
    const std::vector<std::string> faults = faultsOf(1011, range, &checkAreas);
    EXPECT_TRUE(found(faults, {"at (316,200) (end)", "a step was recorded"})) << listed(faults);
    EXPECT_FALSE(found(faults, {"at (116,100)"})) << listed(faults);
}

TEST(PlayDriver, HoldsARangeDragsModifiersAtItsPressAndItsRelease) {
    const char* table = "1011 1 1 range 100,100 300,200 +ctrl -> 2\n"
                        "1011 1 - range 100,100 300,200\n"
                        "1011 1 - press 100,100 +ctrl ; release 300,200\n"
                        "1011 1 - press 100,100 ; release 300,200 +ctrl\n";
    {
        StandIn<CRangeDrag<15, Ctrl::BothEnds>> right(1011);
        for (Check check : {&checkAcceptedInputs, &checkIgnoredInputs, &checkAreas}) {
            const std::vector<std::string> faults = faultsOf(1011, table, check);
            EXPECT_TRUE(faults.empty()) << listed(faults);
        }
    }
    StandIn<CRangeDrag<15, Ctrl::StartOnly>> wrong(1011);
    const std::vector<std::string> faults = faultsOf(1011, table, &checkIgnoredInputs);
    EXPECT_TRUE(found(faults, {"line 3", "a step was recorded"})) << listed(faults);
    EXPECT_FALSE(found(faults, {"line 2"})) << listed(faults);
    EXPECT_FALSE(found(faults, {"line 4"})) << listed(faults);
}

TEST(PlayDriver, PressesKeysOnlyOnFramesThatPlayShows) {
    StandIn<CSkip> skip(1007);
    const std::vector<std::string> faults = faultsOf(1007, "1007 1 1 key F5 -> 3\n", &checkKeysOnOtherFrames);
    EXPECT_TRUE(faults.empty()) << listed(faults);
}

TEST(PlayDriver, PlaysAQuestionWithoutInputOnTheFramesThePlayersShow) {
    const char* table = "1007 1 - click 300,450\n"
                        "1007 2 - click 300,450\n";
    {
        StandIn<CNoInput<false>> right(1007);
        const std::vector<std::string> faults = faultsOf(1007, table, &checkIgnoredInputs);
        EXPECT_TRUE(faults.empty()) << listed(faults);
    }
    StandIn<CNoInput<true>> wrong(1007);
    std::vector<std::string> faults = faultsOf(1007, table, &checkIgnoredInputs);
    EXPECT_TRUE(found(faults, {"line 2", "a step was recorded"})) << listed(faults);
    EXPECT_FALSE(found(faults, {"line 1"})) << listed(faults);
    // The sample course's 1007 has five frames.
    faults = faultsOf(1007, "1007 6 - click 300,450\n", &checkIgnoredInputs);
    EXPECT_TRUE(found(faults, {"the course has no frame 6"})) << listed(faults);
}

TEST(PlayDriver, DoesNotProbeADerivedFormulaTheTableAccepts) {
    StandIn<CFormula<true>> wrong(1157);
    const std::vector<std::string> accepted =
        faultsOf(1157,
                 "1157 1 1 type 517,171 \"=AVERAGE(C2:F2)\" ; key Enter -> 2\n"
                 "1157 1 1 type 517,171 \"=average($c$2:$f$2)\" ; key Enter -> 2\n",
                 &checkWrongAnswers);
    EXPECT_FALSE(found(accepted, {"$C$2:$F$2"})) << listed(accepted);
}

TEST(PlayDriver, PlaysARightPressAndAPointerThatOnlyMovesAndTellsTheEventThatTookTheStep) {
    // A row may take the right press on a control or the move onto an item: the player plays them, and the
    // input log tells the event that took the step (a move of the pointer among them).
    struct Case {
        const char* row;
        std::optional<Phase> phase; // none: no step
    };
    auto play = [](const char* row) {
        Player player(1005, parseTable(QString::fromUtf8(row)));
        player.reach(1);
        player.play(player.rows().front(), Mode::Outside);
        return std::pair(player.steps(), player.stepPhase());
    };
    const std::vector<Step> step{{1, 1}};
    {
        StandIn<CItems<ItemFault::RightOnButton>> right(1005);
        EXPECT_EQ(play("1005 1 1 tb general#14 right -> 2"), std::pair(step, std::optional(Phase::Press)));
        EXPECT_EQ(play("1005 1 1 tb general#14 -> 2"), std::pair(step, std::optional(Phase::Release)));
    }
    {
        StandIn<CItems<ItemFault::HoverOnItem>> hover(1005);
        EXPECT_EQ(play("1005 1 1 menu 09#3 hover -> 2"), std::pair(step, std::optional(Phase::Move)));
        // Clicked, the item took the step on the way to the click.
        EXPECT_EQ(play("1005 1 1 menu 09#3 -> 2"), std::pair(step, std::optional(Phase::Move)));
    }
    StandIn<CItems<ItemFault::None>> plain(1005);
    for (const char* row : {"1005 1 1 tb general#14 right -> 2", "1005 1 1 menu 09#3 hover -> 2"})
        EXPECT_EQ(play(row), std::pair(std::vector<Step>{}, std::optional<Phase>())) << row;
    // The table says when a step is taken so.
    const std::vector<Row> rows = parseTable(QString::fromUtf8("1005 1 1 tb general#14 right -> 2\n"
                                                               "1005 1 1 menu 09#3 hover -> 2\n"
                                                               "1005 1 - button 10,10 on 12,12 hover\n"
                                                               "1005 1 - move 300,300\n"));
    EXPECT_EQ(rows[0].actions[0].acceptedAt(), Phase::Press);
    EXPECT_EQ(rows[1].actions[0].acceptedAt(), Phase::Move);
    EXPECT_EQ(rows[2].actions[0].use, Use::Hover);
    EXPECT_EQ(rows[3].actions[0].verb, Verb::Move);
}

namespace {

// --- Wrong questions the probes built from what a frame offers must find, each beside its right version.
// The kinds: a key no row names (an access letter with Alt, the arrow key opposite the accepted one), a
// key taken on a frame only the players show, a typed answer one step off in a direction or a form, and a
// sequence that stands in for the accepted one.

enum class Slip {
    AltLetter,         // Alt+E takes the step of F5 as well
    OtherArrow,        // Down takes the step of Up as well
    KeyOnSkippedFrame, // F6 takes a step on the frame that F5 skips
    RangeStartUp,      // the range's start one row up is taken as well
    RangeEndShort,     // the range one column shorter at its end is taken as well
    TrimmedSecondBox,  // the second box is read without blanks at its ends
    TwoClicks,         // a second single click counts as a double click
    ClickConfirms,     // a click on the frame confirms the typed formula as Enter does
    ShiftTabTwoAway,   // Shift and a click on the tab two along takes the step too
    EnterOnOpenMenu,   // Enter while the menu is open takes the step of its item 06#2
    UnlistedCheckBox,  // ticking a check box no row names takes a step
    UnlistedSpin,      // the spin stepped clears the check box beside it
    SheetTabTaken,     // a click on the sheet tab Sheet2 takes the step of F5 as well
};

constexpr tmkit::Rect kSecondTab{124, 189, 503, 520};

// Each takes the one input its row names (method 1); with `Faulty`, its slip as well.
template <Slip S, bool Faulty> class CSlip : public CFrameMgr {
public:
    static constexpr bool kTyped = S == Slip::RangeStartUp || S == Slip::RangeEndShort ||
                                   S == Slip::TrimmedSecondBox || S == Slip::ClickConfirms;
    void InitFrame(int n) override {
        CFrame* frame = tmkit::beginFrame(
            this, n,
            {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown, .lButtonDblClk = &OnLButtonDblClk});
        s_presses = 0;
        if (frame && n == 1 && S == Slip::EnterOnOpenMenu)
            m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 6, 2, &OnMainMenuClick1);
        if (frame && n == 1 && (S == Slip::UnlistedCheckBox || S == Slip::UnlistedSpin))
            m_pBox = tmkit::checkBox(frame, rectLTRB(300, 300, 420, 316), 1, &OnBoxClick);
        if (frame && n == 1 && S == Slip::UnlistedSpin) {
            m_pSecond = tmkit::edit(frame, rectLTRB(480, 200, 520, 215), QStringLiteral("5"));
            tmkit::spinButton(frame, rectLTRB(520, 200, 536, 215), m_pSecond, 0, 9, 5, &OnSpin);
        }
        if (frame && n == 1 && kTyped) {
            m_pCell = tmkit::edit(frame, rectLTRB(480, 164, 560, 179), QString());
            m_pSecond = tmkit::edit(frame, rectLTRB(480, 200, 560, 215), QString());
        }
    }
    static QString textOf(CEditEx* CSlip::*box) {
        const CEditEx* edit = tmkit::member(box);
        return edit ? tmkit::text(edit) : QString();
    }
    static bool answered() {
        const QString typed = textOf(&CSlip::m_pCell);
        if (S == Slip::TrimmedSecondBox) {
            const QString number = textOf(&CSlip::m_pSecond);
            return typed == QLatin1String("Total") &&
                   (Faulty ? number.trimmed() == QLatin1String("80") : number == QLatin1String("80"));
        }
        return typed == QLatin1String("=SUM(C2:F2)") ||
               (Faulty && S == Slip::RangeStartUp && typed == QLatin1String("=SUM(C1:F2)")) ||
               (Faulty && S == Slip::RangeEndShort && typed == QLatin1String("=SUM(C2:E2)"));
    }
    static void OnKeyDown(unsigned vk, unsigned, unsigned) {
        if (Faulty && S == Slip::KeyOnSkippedFrame && tmkit::onFrame(2) && vk == VK_F6)
            tmkit::next(1);
        if (!tmkit::onFrame(1))
            return;
        if (kTyped && vk == VK_RETURN && answered())
            tmkit::next(1);
        else if (Faulty && S == Slip::EnterOnOpenMenu && vk == VK_RETURN && GetMainMenu() &&
                 GetMainMenu()->m_bMenuMode)
            OnMainMenuClick1();
        else if (S == Slip::OtherArrow && (vk == VK_UP || (Faulty && vk == VK_DOWN)))
            tmkit::next(1);
        else if ((S == Slip::AltLetter || S == Slip::KeyOnSkippedFrame || S == Slip::UnlistedCheckBox ||
                  S == Slip::UnlistedSpin || S == Slip::SheetTabTaken) &&
                 vk == VK_F5)
            tmkit::goTo(1, 3);
        else if (Faulty && S == Slip::AltLetter && vk == 'E' && tmkit::altDown())
            tmkit::goTo(1, 3);
    }
    static int OnLButtonDown() {
        if (!tmkit::onFrame(1))
            return 0;
        const QPoint at = tmkit::cursor();
        if (S == Slip::ShiftTabTwoAway && tmkit::shiftDown() &&
            (kSecondTab.contains(at) || (Faulty && tmkit::Rect{270, 335, 503, 520}.contains(at))))
            tmkit::next(1);
        else if (Faulty && S == Slip::TwoClicks && kTarget1011.contains(at) && ++s_presses == 2)
            tmkit::next(1);
        else if (Faulty && S == Slip::ClickConfirms && answered())
            tmkit::next(1);
        else if (Faulty && S == Slip::SheetTabTaken && tmkit::Rect{128, 185, 503, 519}.contains(at))
            tmkit::goTo(1, 3);
        return 0;
    }
    static int OnLButtonDblClk() {
        if (S == Slip::TwoClicks && tmkit::onFrame(1) && kTarget1011.contains(tmkit::cursor()))
            tmkit::next(1);
        return 0;
    }
    static int OnBoxClick() {
        if (Faulty && S == Slip::UnlistedCheckBox && tmkit::onFrame(1))
            tmkit::next(1);
        return 0;
    }
    static int OnSpin() {
        if (CButtonEx* box = tmkit::member(&CSlip::m_pBox); Faulty && box)
            box->SetCheck(0);
        return 0;
    }
    static int OnMainMenuClick1() { return tmkit::itemStep(GetMainMenu(), 1); }
    static CMenu_PlixMain* GetMainMenu() { return tmkit::member(&CSlip::m_pMenu); }
    static inline int s_presses = 0;
    CMenu_PlixMain* m_pMenu = nullptr;
    CEditEx* m_pCell = nullptr;
    CEditEx* m_pSecond = nullptr;
    CButtonEx* m_pBox = nullptr;
};

template <class T> CFrameMgr* make() {
    return new T;
}

// Puts the class that `create` makes in place of question `id`'s class while it lives.
class StandInFn {
public:
    StandInFn(int id, TMClassFn create) : m_id(id), m_previous(RegisterTMClass(id, create)) {}
    ~StandInFn() { RegisterTMClass(m_id, m_previous); }
    StandInFn(const StandInFn&) = delete;
    StandInFn& operator=(const StandInFn&) = delete;

private:
    int m_id;
    TMClassFn m_previous;
};

} // namespace

TEST(PlayDriver, FindsWhatAFrameOffersBeyondItsRowsTakenToo) {
    struct Case {
        const char* kind;
        TMClassFn right;
        TMClassFn wrong;
        const char* table;
        Check check;
        std::initializer_list<const char*> fault;
    };
    const char* formula = "1157 1 1 type 517,171 \"=SUM(C2:F2)\" ; key Enter -> 2\n";
    const Case cases[] = {
        {"an access letter with Alt",
         &make<CSlip<Slip::AltLetter, false>>,
         &make<CSlip<Slip::AltLetter, true>>,
         "1157 1 1 key F5 -> 3\n",
         &checkEveryKey,
         {"frame 1 (reached by play), Alt+E", "a step was recorded"}},
        {"the other arrow key",
         &make<CSlip<Slip::OtherArrow, false>>,
         &make<CSlip<Slip::OtherArrow, true>>,
         "1157 1 1 key Up -> 2\n",
         &checkEveryKey,
         {"frame 1 (reached by play), Down", "a step was recorded"}},
        {"a key on a frame play skips",
         &make<CSlip<Slip::KeyOnSkippedFrame, false>>,
         &make<CSlip<Slip::KeyOnSkippedFrame, true>>,
         "1157 1 1 key F5 -> 3\n",
         &checkEveryKey,
         {"frame 2 (shown by the demonstration), F6", "a step was recorded"}},
        {"a range one row up at its start",
         &make<CSlip<Slip::RangeStartUp, false>>,
         &make<CSlip<Slip::RangeStartUp, true>>,
         formula,
         &checkWrongAnswers,
         {"\"=SUM(C1:F2)\" typed instead", "a step was recorded"}},
        {"a range shortened at its end",
         &make<CSlip<Slip::RangeEndShort, false>>,
         &make<CSlip<Slip::RangeEndShort, true>>,
         formula,
         &checkWrongAnswers,
         {"\"=SUM(C2:E2)\" typed instead", "a step was recorded"}},
        {"blanks around the second box's text",
         &make<CSlip<Slip::TrimmedSecondBox, false>>,
         &make<CSlip<Slip::TrimmedSecondBox, true>>,
         "1157 1 1 type 517,171 \"Total\" ; type 517,207 \"80\" ; key Enter -> 2\n",
         &checkWrongAnswers,
         {"\" 80\" typed instead", "a step was recorded"}},
        {"two single clicks for a double click",
         &make<CSlip<Slip::TwoClicks, false>>,
         &make<CSlip<Slip::TwoClicks, true>>,
         "1157 1 1 dbl 49..64,506..521 -> 2\n",
         &checkPointerNeighbours,
         {"(two single clicks)", "a step was recorded"}},
        {"a click for the Enter that confirms",
         &make<CSlip<Slip::ClickConfirms, false>>,
         &make<CSlip<Slip::ClickConfirms, true>>,
         formula,
         &checkPointerNeighbours,
         {"for Enter)", "a step was recorded"}},
        {"Shift and the tab two along",
         &make<CSlip<Slip::ShiftTabTwoAway, false>>,
         &make<CSlip<Slip::ShiftTabTwoAway, true>>,
         "1157 1 1 click 124..189,503..520 +shift -> 2\n",
         &checkPointerNeighbours,
         {"(304,511) beside it", "a step was recorded"}},
        {"Enter on the open menu",
         &make<CSlip<Slip::EnterOnOpenMenu, false>>,
         &make<CSlip<Slip::EnterOnOpenMenu, true>>,
         "1157 1 1 menu 06#2 -> 2\n",
         &checkKeysAfterChoices,
         {"(Return on the open menu)", "a step was recorded"}},
        {"an unlisted check box ticked",
         &make<CSlip<Slip::UnlistedCheckBox, false>>,
         &make<CSlip<Slip::UnlistedCheckBox, true>>,
         "1157 1 1 key F5 -> 3\n",
         &checkEveryControl,
         {"frame 1 (reached by play), the check box at (", ") toggled", "a step was recorded"}},
        {"a spin that changes another control",
         &make<CSlip<Slip::UnlistedSpin, false>>,
         &make<CSlip<Slip::UnlistedSpin, true>>,
         "1157 1 1 key F5 -> 3\n",
         &checkEveryControl,
         {"frame 1 (reached by play), the spin at", "changed from \"1\" to \"0\""}},
        {"a sheet tab that takes a step",
         &make<CSlip<Slip::SheetTabTaken, false>>,
         &make<CSlip<Slip::SheetTabTaken, true>>,
         "1157 1 1 key F5 -> 3\n",
         &checkEveryControl,
         {"frame 1 (reached by play), the sheet tab \"Sheet2\"", "a step was recorded"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        {
            StandInFn right(1157, c.right);
            const std::vector<std::string> faults = faultsOf(1157, c.table, c.check);
            EXPECT_TRUE(faults.empty()) << listed(faults);
        }
        StandInFn wrong(1157, c.wrong);
        const std::vector<std::string> faults = faultsOf(1157, c.table, c.check);
        EXPECT_TRUE(found(faults, c.fault)) << listed(faults);
    }
}

namespace {

// A wrong question the driver must find, beside its right version, which it must pass.
struct WrongQuestion {
    const char* name; // the fault the driver finds
    int id;
    const char* table;
    Check check;
    TMClassFn right; // nullptr: the row before plays the same right version, or there is none to play
    TMClassFn wrong;
    std::vector<const char*> fault; // the parts of one fault found
    std::vector<const char*>
        absent; // parts no one fault may hold together: what the wrong question does right
};

// Stands for the sample course's own question as a row's right version: it is played as it is.
CFrameMgr* courseQuestion() {
    return nullptr;
}

// The tab lies near the frame's foot: the popup opens above the pointer.
const char* const kTabPopup = "1130 1 1 rclick 122..188,501..520 ; pop sheet#4 -> 2\n"
                              "1130 1 - rclick 155,511\n";
// The dialog of CSpinDialog, confirmed by its button or by Enter once the spin reads 5.
const char* const kSpinDialog = "1022 1 1 spin 415,238 up ; button 456,412 -> 2\n"
                                "1022 1 1 spin 415,238 up ; key Enter -> 2\n";
const char* const kButtonAndItem = "1005 1 1 tb general#14 -> 2\n"
                                   "1005 1 1 menu 09#3 -> 2\n";
const char* const kCheckAndEditBox = "1099 1 1 check 338,270 -> 2\n"
                                     "1099 1 2 type 215,190 \"80\" -> 2\n";
const char* const kOnePixelDrop = "1006 1 1 drag 1..8,51..72 400..400,100..100 -> 2\n";

const char* const kTypedAndClicked = "1041 1 1 click 107..181,163..183 -> 2\n"
                                     "1041 2 2 type 143,171 \"Orvane\" ; click 2..583,125..509 -> 3\n";
const char* const kSheetPopup = "1130 1 1 rclick 122..188,501..520 ; pop sheet#4 -> 2\n"
                                "1130 1 - rclick 155,511\n"
                                "1130 1 - click 155,511\n";
const char* const kNumbers = "1044 1 1 type 215,190 \"80\" ; key Enter -> 2\n"
                             "1044 1 2 spin 308,111 up ; key Enter -> 2\n";

const WrongQuestion kWrongQuestions[] = {
    // On frame 3 the cell of frame 2 is not there to type into; the click still finds its text.
    {"AClickAfterTypingTakenOnAnotherFrame",
     1041,
     kTypedAndClicked,
     &checkMouseOnOtherFrames,
     &make<CTextThenClick<true>>,
     &make<CTextThenClick<false>>,
     {"line 2", "on frame 3 after", "a step was recorded"},
     {"on frame 1", "a step was recorded"}},
    {"ADoubleClickTakenOnAnotherFrame",
     1029,
     "1029 1 1 click 220..280,80..103 -> 2\n1029 2 1 dbl 164..317,160..174 -> 3\n",
     &checkMouseOnOtherFrames,
     &make<CDoubleClick<true>>,
     &make<CDoubleClick<false>>,
     {"line 2", "on frame 1", "a step was recorded"},
     {"line 1"}},
    {"ACellBesideTheTypedReferenceAcceptedToo",
     1033,
     "1033 1 1 type 58,111 \"E5\" ; key Enter -> 2\n",
     &checkOtherItems,
     &make<CNameBoxReference<false>>,
     &make<CNameBoxReference<true>>,
     {"line 1", "\"F5\" typed instead", "a step was recorded"},
     {"\"D5\""}},
    {"AnotherItemOfTheMenuHookedToo",
     1140,
     "1140 1 1 menu 09#3 -> 2\n",
     &checkOtherItems,
     &make<CMenuNeighbour<false>>,
     &make<CMenuNeighbour<true>>,
     {"line 1", "09#1 instead", "a step was recorded"},
     {"09#2 instead"}},
    {"AnotherButtonOfTheToolbarStripHookedToo",
     1172,
     "1172 1 1 tb general#14 -> 2\n",
     &checkOtherItems,
     &make<CStripNeighbour<false>>,
     &make<CStripNeighbour<true>>,
     {"line 1", "general#13 instead", "a step was recorded"},
     {"general#12 instead"}},
    {"AnotherPaletteOfTheStripHookedToo",
     1005,
     "1005 1 1 tb format_16#4 -> 2\n",
     &checkOtherItems,
     &make<CPalette<false>>,
     &make<CPalette<true>>,
     {"line 1", "format_17#4 instead", "a step was recorded"},
     {"format_17#5 instead"}},
    {"ABlinkListOtherThanTheTables",
     1094,
     "1094 1 1 menu 05#2 -> 2\n1094 1 blink menu 05#2, title 5\n1094 2 blink none\n",
     &checkBlinkLists,
     &make<CBlinkingItem<false>>,
     &make<CBlinkingItem<true>>,
     {"line 2", "the frame blinks menu 05#3, title 5"},
     {"line 3"}},
    {"AMenuClosedByAClickThatMustLeaveItOpen",
     1009,
     "1009 1 - menu 03 ; click 300,500 ; open\n",
     &checkIgnoredInputs,
     &make<CMenuLeftOpen<false>>,
     &make<CMenuLeftOpen<true>>,
     {"line 1", "every panel the row opened was closed"},
     {}},
    // A right click on the tab opens its popup, which the row goes on to use or a click closes; a left click
    // there must open nothing.
    {"APopupOpenedByIgnoredInput",
     1130,
     kSheetPopup,
     &checkIgnoredInputs,
     &make<CSheetPopup<PopupFault::None>>,
     &make<CSheetPopup<PopupFault::LeftButtonToo>>,
     {"line 3", "action 1 left a panel at (155,", "open"},
     {"line 2"}},
    {"AnIgnoredRowOfAFrameAfterEachKindOfInputThatLeadsIntoIt",
     1057,
     "1057 1 1 key F5 -> 2\n1057 1 2 click 500..600,100..200 -> 2\n1057 1 2 click 550,150 -> 2\n"
     "1057 2 1 key F6 -> 3\n1057 2 - click 300,300\n",
     &checkIgnoredInputs,
     &make<CRoutes<false>>,
     &make<CRoutes<true>>,
     {"line 5", "a step was recorded"},
     {}},
    {"AClickTakenByEitherMouseButton",
     1011,
     "1011 1 1 click 49..64,506..521 -> 2\n",
     &checkOtherButton,
     &make<CEitherButton<false>>,
     &make<CEitherButton<true>>,
     {"line 1", "(the right button)", "a step was recorded"},
     {}},
    {"AnotherItemOfTheComboBoxChosenInstead",
     1004,
     "1004 1 1 combo 150,110 \"c\" -> 2\n",
     &checkChoiceNeighbours,
     &make<CComboChoice<false>>,
     &make<CComboChoice<true>>,
     {"line 1", "\"b\" chosen instead", "a step was recorded"},
     {"\"a\" chosen instead"}},
    {"AnotherRadioButtonOfTheGroupChosenInstead",
     1099,
     "1099 1 1 check 338,310 ; button 321,330 -> 2\n",
     &checkChoiceNeighbours,
     &make<CRadioChoice<false>>,
     &make<CRadioChoice<true>>,
     {"line 1", "(the radio button at (338,289) instead)", "a step was recorded"},
     {"(338,270)"}},
    {"AKeyTakenWithAnotherModifier",
     1009,
     "1009 1 3 key F1 +ctrl -> 2\n",
     &checkKeyNeighbours,
     &make<CKeyNeighbour<KeyFault::None>>,
     &make<CKeyNeighbour<KeyFault::AltForCtrl>>,
     {"line 1", "(Alt+F1 for Ctrl+F1)", "a step was recorded"},
     {"Shift+F1 for"}},
    {"AKeyBesideTheAcceptedOneTakenToo",
     1009,
     "1009 1 3 key F1 +ctrl -> 2\n",
     &checkKeyNeighbours,
     nullptr,
     &make<CKeyNeighbour<KeyFault::NeighbourKey>>,
     {"line 1", "(Ctrl+F2 for Ctrl+F1)", "a step was recorded"},
     {"F3"}},
    {"ADragTakenBackwards",
     1011,
     "1011 1 1 range 100,100 300,200 -> 2\n",
     &checkPointerNeighbours,
     &make<CDragDirection<false>>,
     &make<CDragDirection<true>>,
     {"line 1", "(played backwards)", "a step was recorded"},
     {}},
    {"AnotherSheetTabTakenToo",
     1130,
     "1130 1 1 click 124..189,503..520 -> 2\n",
     &checkPointerNeighbours,
     &make<CSheetTab<false>>,
     &make<CSheetTab<true>>,
     {"line 1", "(230,511) beside it", "a step was recorded"},
     {"(82,511)"}},
    {"ADialogTabThatChangesAControl",
     1013,
     "1013 1 1 key F5 -> 2\n1013 2 1 key F6 -> 3\n",
     &checkEveryControl,
     &make<CDialogTab<false>>,
     &make<CDialogTab<true>>,
     {"frame 2 (reached by play), the dialog tab \"报表模板\"", "changed from \"1\" to \"0\""},
     {"dialog tab \"常用\""}},
    {"ANumberBesideTheAnswerAcceptedToo",
     1044,
     kNumbers,
     &checkWrongAnswers,
     &make<CNumbers<NumberFault::None>>,
     &make<CNumbers<NumberFault::FromTheAnswerUp>>,
     {"line 1", "\"81\" typed instead", "a step was recorded"},
     {"\"79\""}},
    {"ANumberAtTheEndOfTheSpinsRangeAcceptedToo",
     1044,
     kNumbers,
     &checkWrongAnswers,
     nullptr,
     &make<CNumbers<NumberFault::SpinTop>>,
     {"line 2", "spun to 10", "a step was recorded"},
     {"spun to 0"}},
    {"APopupShownAtAFixedPoint",
     1130,
     kTabPopup,
     &checkIgnoredInputs,
     &make<CSheetPopup<PopupFault::None>>,
     &make<CSheetPopup<PopupFault::FixedPoint>>,
     {"line 2", "opened at (122,", "not at (155,"},
     {}},
    {"APopupShownAtTheReleaseOfTheButton",
     1130,
     kTabPopup,
     &checkAreas,
     &make<CSheetPopup<PopupFault::None>>,
     &make<CSheetPopup<PopupFault::OnRelease>>,
     {"line 1", "at the release of the right button"},
     {}},
    {"APopupOfAnIgnoredRowShownAtTheReleaseOfTheButton",
     1130,
     kTabPopup,
     &checkIgnoredInputs,
     nullptr,
     &make<CSheetPopup<PopupFault::OnRelease>>,
     {"line 2", "at the release of the right button"},
     {}},
    {"AClickTakenAtTheReleaseOfTheButton",
     1011,
     "1011 1 1 click 49..64,506..521 -> 2\n",
     &checkAcceptedInputs,
     &courseQuestion,
     &make<CReleaseClick>,
     {"line 1", "taken at the release, not at the press"},
     {}},
    {"AKeyTakenOnEveryFrame",
     1009,
     "1009 1 3 key F1 +ctrl -> 2\n",
     &checkKeysOnOtherFrames,
     &courseQuestion,
     &make<CKeyAnywhere>,
     {"line 1", "also takes a step on frame 2"},
     {}},
    {"AKeypadDigitTakenAsTheMainKeyboardsOne",
     1009,
     "1009 1 3 key 1 +ctrl -> 2\n1009 1 - key 1 +ctrl +keypad\n",
     &checkIgnoredInputs,
     &make<CCtrlOne<false>>,
     &make<CCtrlOne<true>>,
     {"line 2", "a step was recorded"},
     {}},
    {"ASystemMenuOpenedAtAFixedPointInsteadOfThePointer",
     1003,
     "1003 1 1 click 15..63,409..454 -> 2\n1003 2 2 rclick 15..63,409..454 pick 32794 -> 3\n",
     &checkAreas,
     &courseQuestion,
     &make<CMenuAtFixedPoint>,
     {"line 2", "menu opened at (15,410) of the frame, not at (63,455)"},
     {}},
    {"AReleaseTakenWithoutADragInProgress",
     1006,
     "1006 1 1 drag 1..8,51..72 2..799,95..105 -> 2\n1006 1 - press 20,60 ; release 400,100\n",
     &checkIgnoredInputs,
     &courseQuestion,
     &make<CWrongDrop<DropFault::ReleaseWithoutDrag>>,
     {"line 2", "a step was recorded"},
     {}},
    {"AOnePixelDropAreaTakenOnePixelRightOfIt",
     1006,
     kOnePixelDrop,
     &checkAreas,
     nullptr,
     &make<CWrongDrop<DropFault::OnePixelTooWide>>,
     {"at (401,100) (end)", "a step was recorded"},
     {"at (399,100) (end)"}},
    {"AOnePixelDropAreaTakenOnePixelBelowIt",
     1006,
     kOnePixelDrop,
     &checkAreas,
     nullptr,
     &make<CWrongDrop<DropFault::OnePixelTooWide>>,
     {"at (400,101) (end)", "a step was recorded"},
     {"at (399,100) (end)"}},
    {"AWrongFormulaDerivedFromTheAcceptedOneAcceptedToo",
     1157,
     "1157 1 1 type 517,171 \"=AVERAGE(C2:F2)\" ; key Enter -> 2\n",
     &checkWrongAnswers,
     &make<CFormula<false>>,
     &make<CFormula<true>>,
     {"line 1", "\"=AVERAGE($C$2:$F$2)\" typed instead", "a step was recorded"},
     {}},
    {"ADialogConfirmedByEsc",
     1022,
     kSpinDialog,
     &checkKeysAfterChoices,
     &make<CSpinDialog<DialogFault::None>>,
     &make<CSpinDialog<DialogFault::Esc>>,
     {"line 1", "(Esc after action 1)", "a step was recorded"},
     {"(Tab after"}},
    {"ADialogConfirmedByItsCancelFace",
     1022,
     kSpinDialog,
     &checkPointerNeighbours,
     &make<CSpinDialog<DialogFault::None>>,
     &make<CSpinDialog<DialogFault::CancelFace>>,
     {"line 1", "beside it)", "a step was recorded"},
     {}},
    {"ADialogConfirmedByAnotherButton",
     1022,
     kSpinDialog,
     &checkPointerNeighbours,
     nullptr,
     &make<CSpinDialog<DialogFault::OtherButton>>,
     {"line 1", "(the image button at (200,412) instead)", "a step was recorded"},
     {}},
    {"ADialogButtonTakenByTheRightButton",
     1022,
     kSpinDialog,
     &checkPointerNeighbours,
     nullptr,
     &make<CSpinDialog<DialogFault::RightButton>>,
     {"line 1", "(the right button on it)", "a step was recorded"},
     {}},
    {"ADialogButtonTakenByAPointerThatOnlyMoves",
     1022,
     kSpinDialog,
     &checkPointerNeighbours,
     nullptr,
     &make<CSpinDialog<DialogFault::Hover>>,
     {"line 1", "(the pointer only moved onto it)", "a step was recorded"},
     {}},
    {"ASpinsBoxReadAsTheNumberItStartsWith",
     1022,
     kSpinDialog,
     &checkWrongAnswers,
     &make<CSpinDialog<DialogFault::None>>,
     &make<CSpinDialog<DialogFault::LooseNumber>>,
     {"line 1", "(\"5abc\" typed into its box)", "a step was recorded"},
     {}},
    {"AToolbarButtonTakenByTheRightButton",
     1005,
     kButtonAndItem,
     &checkPointerNeighbours,
     &make<CItems<ItemFault::None>>,
     &make<CItems<ItemFault::RightOnButton>>,
     {"line 1", "(the right button on it)", "a step was recorded"},
     {"line 2"}},
    {"AMenuItemTakenByAPointerThatOnlyMoves",
     1005,
     kButtonAndItem,
     &checkPointerNeighbours,
     nullptr,
     &make<CItems<ItemFault::HoverOnItem>>,
     {"line 2", "(the pointer only moved onto it)", "a step was recorded"},
     {"line 1"}},
    // The area drawn by hand around the control is a little larger than the control.
    {"AClickJustBesideACheckBoxTakenAsItsStep",
     1099,
     kCheckAndEditBox,
     &checkPointerNeighbours,
     &make<CControlsBeside<BesideFault::None>>,
     &make<CControlsBeside<BesideFault::CheckBox>>,
     {"line 1", "beside it)", "a step was recorded"},
     {"line 2"}},
    {"AClickJustBesideAnEditBoxTakenAsItsStep",
     1099,
     kCheckAndEditBox,
     &checkPointerNeighbours,
     nullptr,
     &make<CControlsBeside<BesideFault::EditBox>>,
     {"line 2", "beside it)", "a step was recorded"},
     {"line 1"}},
};

class PlayDriverFinds : public ::testing::TestWithParam<WrongQuestion> {};

TEST_P(PlayDriverFinds, TheWrongQuestionAndPassesItsRightVersion) {
    const WrongQuestion& q = GetParam();
    if (q.right) {
        std::optional<StandInFn> right;
        if (q.right != &courseQuestion)
            right.emplace(q.id, q.right);
        const std::vector<std::string> faults = faultsOf(q.id, q.table, q.check);
        EXPECT_TRUE(faults.empty()) << listed(faults);
    }
    StandInFn wrong(q.id, q.wrong);
    const std::vector<std::string> faults = faultsOf(q.id, q.table, q.check);
    EXPECT_TRUE(found(faults, q.fault)) << listed(faults);
    if (!q.absent.empty()) {
        EXPECT_FALSE(found(faults, q.absent)) << listed(faults);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PlayDriverFinds, ::testing::ValuesIn(kWrongQuestions),
                         [](const ::testing::TestParamInfo<WrongQuestion>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
