// Question 1087: click a row header, then insert a row by the Insert menu or the header popup.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

namespace q1087 {

namespace {

// Runs a two-frame task through static handlers that are registered with tmkit::beginFrame. On
// frame 1, a left click inside the row header rect steps the question on, and InitFrame(2) then
// builds that frame's main menu and field popup. Static handlers have no this, so they reach the
// menu and popup only through the getters, which read m_pMenu and m_pPopField with tmkit::member.
// On frame 2, a right click in the header opens the popup and a left click closes both.
constexpr tmkit::Rect kRowHeaderClick{1, 36, 197, 217};
// The click rect and the popup rect differ only in their first bound, 1 against 2.
constexpr tmkit::Rect kRowHeader{2, 36, 197, 217};

} // namespace

class CTM1087 : public CFrameMgr {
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

void CTM1087::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    // Only frame 2 gets components; until InitFrame(2) runs, both pointers keep their null
    // defaults.
    if (frame && n == 2) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 4, 2, &OnMainMenuClick2);
        m_pPopField = tmkit::popupStep(frame, &GetPopField, 5, &OnPopFieldClick2);
        tmkit::showTicked(tmkit::popupItem(m_pPopField, 9), QStringLiteral("popup_plix\\btn_field_09"));
    }
}

void CTM1087::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1087::OnRButtonDown() {
    if (tmkit::onFrame(2) && kRowHeader.contains(tmkit::cursor()))
        tmkit::showPopupAtCursor(GetPopField());
    return 0;
}

int CTM1087::OnLButtonDown() {
    if (tmkit::onFrame(1)) {
        if (kRowHeaderClick.contains(tmkit::cursor()))
            tmkit::next(1);
    } else if (tmkit::onFrame(2)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetPopField());
    }
    return 0;
}

int CTM1087::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1087::OnPopFieldClick2() {
    return tmkit::itemStep(GetPopField(), 2);
}

CMenu_PlixMain* CTM1087::GetMainMenu() {
    return tmkit::member(&CTM1087::m_pMenu);
}

CPopPlixField* CTM1087::GetPopField() {
    return tmkit::member(&CTM1087::m_pPopField);
}

REGISTER_TM(1087, CTM1087);

} // namespace q1087
