// Question 1251: page-break preview from the View menu, drag a page break line down, back to the normal view,
// then the ticked page-break item of the Insert menu.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"

namespace q1251 {

namespace {

// kGrab and kDrop share their first two bounds, so only the last pair differs. The release band
// 229 to 245 starts 11 past the end of the press band 211 to 218, so one spot can never satisfy
// both.
constexpr tmkit::Rect kGrab{24, 412, 211, 218};
constexpr tmkit::Rect kDrop{24, 412, 229, 245};

} // namespace

class CTM1251 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnLButtonDown2();
    static int OnMouseMove2();
    static int OnLButtonUp2();
    static int OnMainMenuClick1();
    static int OnMainMenuClick3();
    static int OnMainMenuClick4();
    static CMenu_PlixMain* GetMainMenu();

    // Each menu frame keeps its own pointer, and GetMainMenu picks the one for the current frame,
    // so a handler on frame 3 never reaches the menu built on frame 1.
    CMenu_PlixMain* m_pMenu1 = nullptr;
    tmkit::ImageDrag m_drag;
    CMenu_PlixMain* m_pMenu3 = nullptr;
    CMenu_PlixMain* m_pMenu4 = nullptr;
};

void CTM1251::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    // Frames 1 and 3 both open menu 3, but at items 2 and 1. Frame 4 moves to item 4, 7 with the
    // ticked look.
    if (n == 1) {
        m_pMenu1 = tmkit::menuStep(frame, &GetMainMenu, 3, 2, &OnMainMenuClick1);
    } else if (n == 2) {
        // Frame 2 has no menu. These three handlers are its drag path, and OnLButtonUp2 is the
        // only one of them that calls next.
        m_drag.setUp(2, QSize(387, 4), &OnLButtonDown2, &OnMouseMove2, &OnLButtonUp2);
    } else if (n == 3) {
        m_pMenu3 = tmkit::menuStep(frame, &GetMainMenu, 3, 1, &OnMainMenuClick3);
    } else if (n == 4) {
        m_pMenu4 = tmkit::menuStep(frame, &GetMainMenu, 4, 7, &OnMainMenuClick4);
        tmkit::showTicked(tmkit::dropDownItem(m_pMenu4, 4, 7), QStringLiteral("menu_plixmain\\btn_04_07"));
    }
}

void CTM1251::OnKeyDown(unsigned, unsigned, unsigned) {}

// The getter answers only on the frames with a menu bar.
int CTM1251::OnLButtonDown() {
    tmkit::close(GetMainMenu());
    return 0;
}

// The static drag handlers reach the instance through question<CTM1251>(); a null result makes
// each of them a no-op.
int CTM1251::OnLButtonDown2() {
    if (CTM1251* q = tmkit::question<CTM1251>())
        q->m_drag.press(kGrab);
    return 0;
}

int CTM1251::OnMouseMove2() {
    if (CTM1251* q = tmkit::question<CTM1251>())
        q->m_drag.move();
    return 0;
}

int CTM1251::OnLButtonUp2() {
    CTM1251* q = tmkit::question<CTM1251>();
    // A release outside kDrop does not advance. Nothing removes frame 2's handlers, so another
    // press and drag can be tried.
    if (q && q->m_drag.release(kDrop))
        tmkit::next(1);
    return 0;
}

// All three menu handlers pass 1 to itemStep; they differ only in which frame's menu GetMainMenu
// returns.
int CTM1251::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1251::OnMainMenuClick3() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1251::OnMainMenuClick4() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

CMenu_PlixMain* CTM1251::GetMainMenu() {
    return tmkit::memberOnFrame<CTM1251, CMenu_PlixMain>(
        {{1, &CTM1251::m_pMenu1}, {3, &CTM1251::m_pMenu3}, {4, &CTM1251::m_pMenu4}});
}

REGISTER_TM(1251, CTM1251);

} // namespace q1251
