// Question 1114: delete a custom list: open the options' custom-list tab, scroll the lists to the end,
// pick the last one, delete it, confirm and close the dialog.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"
#include "simui/scrollbarex.h"

namespace q1114 {

namespace {

// kLastList is the click target on frame 4, the frame that goTo reaches once the bar stands at the
// wanted position.
constexpr tmkit::Rect kLastList{197, 415, 344, 358};

} // namespace

class CTM1114 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnButtonClick2();
    static int OnButtonClick5();
    static int OnButtonClick6();
    static int OnButtonClick7();
    static int OnVScroll3();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CButtonST* m_pBtnZdyxl = nullptr;
    CScrollBarEx* m_pScroll = nullptr;
    CButtonST* m_pBtnDelete = nullptr;
    CButtonST* m_pBtnOK6 = nullptr;
    CButtonST* m_pBtnOK7 = nullptr;
};

// Frame 4 builds no widget. Its step comes from a click in kLastList, caught by OnLButtonDown.
void CTM1114::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    switch (n) {
    case 1:
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 6, 2, &OnMainMenuClick1);
        break;
    case 2:
        m_pBtnZdyxl = tmkit::imageButton(frame, QPoint(439, 166), QStringLiteral("zdyxl"), &OnButtonClick2);
        break;
    case 3:
        // OnVScroll3 tests for position 5, the same value passed here as the scrollBar's second
        // number.
        m_pScroll = tmkit::scrollBar(frame, rectLTRB(415, 214, 428, 357), 5, 1, &OnVScroll3);
        break;
    case 5:
        m_pBtnDelete = tmkit::imageButton(frame, QPoint(528, 375), QStringLiteral("delete"), &OnButtonClick5);
        break;
    case 6:
        // The ok buttons of frames 6 and 7 sit at different points and have separate handlers, so
        // each one takes only its own frame's step.
        m_pBtnOK6 = tmkit::imageButton(frame, QPoint(326, 341), QStringLiteral("ok"), &OnButtonClick6);
        break;
    case 7:
        m_pBtnOK7 = tmkit::imageButton(frame, QPoint(456, 412), QStringLiteral("ok"), &OnButtonClick7);
        break;
    default:
        break;
    }
}

void CTM1114::OnKeyDown(unsigned, unsigned, unsigned) {}

// On frame 1 any left click closes the main menu. On frame 4 only a click inside kLastList counts.
int CTM1114::OnLButtonDown() {
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    else if (tmkit::onFrame(4) && kLastList.contains(tmkit::cursor()))
        tmkit::next(1);
    return 0;
}

int CTM1114::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1114::OnButtonClick2() {
    return tmkit::stepOn(2);
}

int CTM1114::OnButtonClick5() {
    return tmkit::stepOn(5);
}

int CTM1114::OnButtonClick6() {
    return tmkit::stepOn(6);
}

int CTM1114::OnButtonClick7() {
    return tmkit::stepOn(7);
}

// The bar reports again when the scroll action ends, after frame 4 is shown: only frame 3 counts.
int CTM1114::OnVScroll3() {
    // Both the frame test and the position test are needed. goTo(1, 4) runs only while frame 3 is
    // current and the bar stands at exactly 5, so a scroll that stops at 4 leaves the step open. A
    // null bar pointer fails the test before GetScrollPos is called.
    const CTM1114* q = tmkit::question<CTM1114>();
    if (q && tmkit::onFrame(3) && q->m_pScroll && q->m_pScroll->GetScrollPos() == 5)
        tmkit::goTo(1, 4);
    return 0;
}

// Static accessor for the menu pointer, used by the click handlers, which have no instance of
// their own.
CMenu_PlixMain* CTM1114::GetMainMenu() {
    return tmkit::member(&CTM1114::m_pMenu);
}

REGISTER_TM(1114, CTM1114);

} // namespace q1114
