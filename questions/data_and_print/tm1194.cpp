// Question 1194: open the subtotal dialog from the data menu and remove all subtotals.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"

namespace q1194 {

// Frame 1 holds the menu, and frame 2 holds the dall button at (275, 406). No frame uses a spot
// list.
class CTM1194 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnButtonClick2();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CButtonST* m_pBtnDall = nullptr;
};

void CTM1194::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1)
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 7, 3, &OnMainMenuClick1);
    else if (n == 2)
        m_pBtnDall = tmkit::imageButton(frame, {275, 406}, QStringLiteral("dall"), &OnButtonClick2);
}

void CTM1194::OnKeyDown(unsigned, unsigned, unsigned) {}

// Only frame 1 reacts to a plain click, by closing the menu. On frame 2 only the button calls
// stepOn(2).
int CTM1194::OnLButtonDown() {
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1194::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1194::OnButtonClick2() {
    return tmkit::stepOn(2);
}

// The static handlers have no this, so this getter reaches the field through tmkit::member.
CMenu_PlixMain* CTM1194::GetMainMenu() {
    return tmkit::member(&CTM1194::m_pMenu);
}

REGISTER_TM(1194, CTM1194);

} // namespace q1194
