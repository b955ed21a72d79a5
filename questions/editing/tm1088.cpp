// Question 1088: click a column header, then insert a column by the Insert menu or the header popup.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

namespace q1088 {

namespace {

// Runs a two-frame column-insert task. Frame 1 waits for a left click in kColumnHeaderClick. Frame
// 2 offers the main menu and the field popup, and each item click goes through tmkit::itemStep.
// The static handlers reach those components only through GetMainMenu and GetPopField, which read
// the current question's fields with tmkit::member, so InitFrame(2) must have run first.
constexpr tmkit::Rect kColumnHeaderClick{466, 540, 125, 144};
// The popup rect starts at 468 on its first bound against the click rect's 466, and at 123 on its
// third against 125, so the two areas overlap but neither holds the other.
constexpr tmkit::Rect kColumnHeader{468, 540, 123, 144};

} // namespace

class CTM1088 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnMainMenuClick2();
    static int OnPopFieldClick2();
    static CMenu_PlixMain* GetMainMenu();
    static CPopPlixField* GetPopField();

    CMenu_PlixMain* m_pMenu = nullptr;
    CPopPlixField* m_pPopField = nullptr;
};

void CTM1088::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (frame && n == 2) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 4, 3, &OnMainMenuClick2);
        m_pPopField = tmkit::popupStep(frame, &GetPopField, 5, &OnPopFieldClick2);
    }
}

void CTM1088::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1088::OnRButtonDown() {
    if (tmkit::onFrame(2) && kColumnHeader.contains(tmkit::cursor()))
        tmkit::showPopupAtCursor(GetPopField());
    return 0;
}

// On frame 2, any left click closes both components, whether or not one of them is open.
int CTM1088::OnLButtonDown() {
    if (tmkit::onFrame(1)) {
        if (kColumnHeaderClick.contains(tmkit::cursor()))
            tmkit::next(1);
    } else if (tmkit::onFrame(2)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetPopField());
    }
    return 0;
}

int CTM1088::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1088::OnPopFieldClick2() {
    return tmkit::itemStep(GetPopField(), 2);
}

CMenu_PlixMain* CTM1088::GetMainMenu() {
    return tmkit::member(&CTM1088::m_pMenu);
}

CPopPlixField* CTM1088::GetPopField() {
    return tmkit::member(&CTM1088::m_pPopField);
}

REGISTER_TM(1088, CTM1088);

} // namespace q1088
