// Question 1055: open Format Cells, choose one setting and confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"
#include "simui/popplix.h"

namespace q1055 {

namespace {

// Right clicks show the cell popup only inside this area and only on frame 1.
constexpr tmkit::Rect kCellArea{252, 539, 161, 180};
// The one setting is a single left click inside this rectangle on frame 2; a click anywhere else
// on that frame is ignored.
constexpr tmkit::Rect kSetting{222, 323, 246, 259};

} // namespace

class CTM1055 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnPopCellClick1();
    static int OnButtonClick3();
    static CMenu_PlixMain* GetMainMenu();
    static CPopPlixCell* GetPopCell();

    CMenu_PlixMain* m_pMenu = nullptr;
    CPopPlixCell* m_pPopCell = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

// The question has three frames. Frame 1 builds the main menu and cell popup, frame 2 has no
// controls and waits for the click in kSetting, and frame 3 holds the OK button.
void CTM1055::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 5, 1, &OnMainMenuClick1);
        m_pPopCell = tmkit::popupStep(frame, &GetPopCell, 9, &OnPopCellClick1);
    } else if (n == 3) {
        m_pBtnOK = tmkit::imageButton(frame, {434, 446}, QStringLiteral("ok"), &OnButtonClick3);
    }
}

// Ctrl+1 is a third route from frame 1, beside the menu and the popup; it has no effect on other
// frames.
void CTM1055::OnKeyDown(unsigned vk, unsigned, unsigned) {
    if (tmkit::onFrame(1) && vk == VK_1 && tmkit::ctrlDown())
        tmkit::next(3);
}

int CTM1055::OnRButtonDown() {
    if (tmkit::onFrame(1) && kCellArea.contains(tmkit::cursor()))
        tmkit::showPopupAtCursor(GetPopCell());
    return 0;
}

int CTM1055::OnLButtonDown() {
    // The cursor is read only in the else branch, since frame 1 closes the menu and popup on any
    // click without looking at where it landed.
    if (tmkit::onFrame(1)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetPopCell());
    } else if (tmkit::onFrame(2) && kSetting.contains(tmkit::cursor())) {
        tmkit::next(1);
    }
    return 0;
}

int CTM1055::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1055::OnPopCellClick1() {
    return tmkit::itemStep(GetPopCell(), 2);
}

// The OK handler passes its own frame number, 3, to stepOn, matching the frame that built the
// button in InitFrame.
int CTM1055::OnButtonClick3() {
    return tmkit::stepOn(3);
}

CMenu_PlixMain* CTM1055::GetMainMenu() {
    return tmkit::member(&CTM1055::m_pMenu);
}

CPopPlixCell* CTM1055::GetPopCell() {
    return tmkit::member(&CTM1055::m_pPopCell);
}

REGISTER_TM(1055, CTM1055);

} // namespace q1055
