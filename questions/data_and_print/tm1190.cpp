// Question 1190: four rounds of selecting rows or columns by dragging and grouping them (item 07_05_03).
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"

namespace q1190 {

// Eight frames alternate. Odd frames drag over a range, and even frames hold item 3 of sub-menu
// "07_05". The number in each field, handler and round names its frame.
class CTM1190 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnLButtonDown1();
    static int OnLButtonDown3();
    static int OnLButtonDown5();
    static int OnLButtonDown7();
    static int OnMainMenuClick2();
    static int OnMainMenuClick4();
    static int OnMainMenuClick6();
    static int OnMainMenuClick8();
    static int OnDragEnd1();
    static int OnDragEnd3();
    static int OnDragEnd5();
    static int OnDragEnd7();
    static CMenu_PlixMain* GetMainMenu();

    CTransWnd* m_pOverlay1 = nullptr;
    CMenu_PlixMain* m_pMenu2 = nullptr;
    CTransWnd* m_pOverlay3 = nullptr;
    CMenu_PlixMain* m_pMenu4 = nullptr;
    CTransWnd* m_pOverlay5 = nullptr;
    CMenu_PlixMain* m_pMenu6 = nullptr;
    CTransWnd* m_pOverlay7 = nullptr;
    CMenu_PlixMain* m_pMenu8 = nullptr;
};

namespace {

// The drag of each round, from its start to its end point.
struct Round {
    // A drag must begin at start, and its end is tested against end.
    QPoint start, end;
};
constexpr Round kRound1{{1, 163}, {35, 476}};
constexpr Round kRound3{{36, 163}, {70, 243}};
constexpr Round kRound5{{53, 265}, {85, 322}};
constexpr Round kRound7{{53, 344}, {85, 456}};

// The overlay is taken as a pointer to member, so one helper serves all four rounds. n chooses
// which frame's window the drag runs in.
int startDrag(CTransWnd* CTM1190::*overlay, int n, const Round& round, SlotFn done) {
    if (CTM1190* q = tmkit::question<CTM1190>())
        tmkit::startRangeDrag(q->*overlay, tmkit::frameWindow(n), round.start, done);
    return 0;
}

int endDrag(int n, const Round& round) {
    // The cursor is read from frame n, the frame that began the drag, and compared with
    // tmkit::near.
    if (tmkit::near(tmkit::cursor(n), round.end))
        tmkit::next(1);
    return 0;
}

} // namespace

void CTM1190::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    switch (n) {
    case 1:
        // Each odd frame replaces the handler that beginFrame installed, so each assignment must
        // come after that call.
        frame->m_pfnLButtonDown = &OnLButtonDown1;
        break;
    case 2:
        // The four menu frames build the same sub-menu item. Only the field and handler differ,
        // and the getter chooses between them.
        m_pMenu2 = tmkit::subMenuStep(frame, &GetMainMenu, "07_05", 3, &OnMainMenuClick2);
        break;
    case 3:
        frame->m_pfnLButtonDown = &OnLButtonDown3;
        break;
    case 4:
        m_pMenu4 = tmkit::subMenuStep(frame, &GetMainMenu, "07_05", 3, &OnMainMenuClick4);
        break;
    case 5:
        frame->m_pfnLButtonDown = &OnLButtonDown5;
        break;
    case 6:
        m_pMenu6 = tmkit::subMenuStep(frame, &GetMainMenu, "07_05", 3, &OnMainMenuClick6);
        break;
    case 7:
        frame->m_pfnLButtonDown = &OnLButtonDown7;
        break;
    case 8:
        m_pMenu8 = tmkit::subMenuStep(frame, &GetMainMenu, "07_05", 3, &OnMainMenuClick8);
        break;
    default:
        break;
    }
}

void CTM1190::OnKeyDown(unsigned, unsigned, unsigned) {}

// The getter answers on the menu frames only, so this closes the menus of the frame shown.
int CTM1190::OnLButtonDown() {
    tmkit::close(GetMainMenu());
    return 0;
}

int CTM1190::OnLButtonDown1() {
    // Round 1 starts at (1, 163) and must end near (35, 476).
    return startDrag(&CTM1190::m_pOverlay1, 1, kRound1, &OnDragEnd1);
}

int CTM1190::OnLButtonDown3() {
    return startDrag(&CTM1190::m_pOverlay3, 3, kRound3, &OnDragEnd3);
}

int CTM1190::OnLButtonDown5() {
    return startDrag(&CTM1190::m_pOverlay5, 5, kRound5, &OnDragEnd5);
}

int CTM1190::OnLButtonDown7() {
    return startDrag(&CTM1190::m_pOverlay7, 7, kRound7, &OnDragEnd7);
}

int CTM1190::OnMainMenuClick2() {
    // Each of the four menu handlers moves on by one step from its own frame.
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1190::OnMainMenuClick4() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1190::OnMainMenuClick6() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1190::OnMainMenuClick8() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1190::OnDragEnd1() {
    // Each drag-end handler passes its own frame number and round, so a drag checks only its own
    // end point.
    return endDrag(1, kRound1);
}

int CTM1190::OnDragEnd3() {
    return endDrag(3, kRound3);
}

int CTM1190::OnDragEnd5() {
    return endDrag(5, kRound5);
}

int CTM1190::OnDragEnd7() {
    return endDrag(7, kRound7);
}

CMenu_PlixMain* CTM1190::GetMainMenu() {
    // Each even frame is mapped to its own menu field. Odd frames have no entry in this map.
    return tmkit::memberOnFrame<CTM1190, CMenu_PlixMain>(
        {{2, &CTM1190::m_pMenu2}, {4, &CTM1190::m_pMenu4}, {6, &CTM1190::m_pMenu6}, {8, &CTM1190::m_pMenu8}});
}

REGISTER_TM(1190, CTM1190);

} // namespace q1190
