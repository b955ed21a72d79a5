// Question 1133: open the move-or-copy dialog, click the place in the list and confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"

namespace q1133 {

class CTM1133 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnPopSheetClick1();
    static int OnButtonClick3();
    static CMenu_PlixMain* GetMainMenu();
    static CPopPlixSheet* GetPopSheet();

    CMenu_PlixMain* m_pMenu = nullptr;
    CPopPlixSheet* m_pPopSheet = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

namespace {

// Right clicks open the popup only at x 125-176, y 502-520.
constexpr tmkit::Rect kPopupTab{125, 176, 502, 520};
// The list place spans x 308-488, y 305-318 and is clicked on frame 2.
constexpr tmkit::Rect kListPlace{308, 488, 305, 318};

} // namespace

void CTM1133::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    // The menu and popup are built on frame 1 itself, so no tab click comes before them.
    if (n == 1) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 2, 11, &OnMainMenuClick1);
        m_pPopSheet = tmkit::popupStep(frame, &GetPopSheet, 4, &OnPopSheetClick1);
    } else if (n == 3) {
        m_pBtnOK = tmkit::imageButton(frame, {331, 387}, QStringLiteral("ok"), &OnButtonClick3);
    }
}

void CTM1133::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1133::OnRButtonDown() {
    if (tmkit::onFrame(1) && kPopupTab.contains(tmkit::cursor()))
        tmkit::showPopupAtCursor(GetPopSheet());
    return 0;
}

int CTM1133::OnLButtonDown() {
    // On frame 1 any left click closes both the menu and the popup, and the item handlers take the
    // step.
    if (tmkit::onFrame(1)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetPopSheet());
    } else if (tmkit::onFrame(2) && kListPlace.contains(tmkit::cursor())) {
        tmkit::next(1);
    }
    return 0;
}

int CTM1133::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1133::OnPopSheetClick1() {
    return tmkit::itemStep(GetPopSheet(), 2);
}

int CTM1133::OnButtonClick3() {
    // The OK button on frame 3 checks nothing: stepOn is given only the frame number.
    return tmkit::stepOn(3);
}

CMenu_PlixMain* CTM1133::GetMainMenu() {
    return tmkit::member(&CTM1133::m_pMenu);
}

CPopPlixSheet* CTM1133::GetPopSheet() {
    return tmkit::member(&CTM1133::m_pPopSheet);
}

REGISTER_TM(1133, CTM1133);

} // namespace q1133
