// Question 1001: start the application from the start menu, or by typing its path into the run box.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/editex.h"
#include "simui/tbxpsmenu.h"

namespace q1001 {

// Frame 1 is the start menu and frame 2 the run box. The static handlers get no object, so they
// reach this frame manager's widgets only through the members below and tmkit::member.
class CTM1001 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown1();
    static int OnXPSMenuClick1();
    static int OnButtonClick2();
    static CTbXPSMenu* GetXPSMenu();

    CTbXPSMenu* m_pXPSMenu = nullptr;
    CButtonST* m_pBtnOK = nullptr;
    CEditEx* m_pEditRun = nullptr;

    // The run box holds the program's path, in any letter case.
    static bool PathTyped();
};

namespace {

// The run box, confirmed by OK or Enter.
constexpr tmkit::Dialog kRunBox{.frame = 2, .holds = &CTM1001::PathTyped};

} // namespace

void CTM1001::InitFrame(int n) {
    // OnKeyDown is hooked on every frame; whether Enter counts is left to confirmByEnter, which is
    // handed kRunBox and so frame 2.
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown});
    if (!frame)
        return;
    if (n == 1) {
        // The member is set before any click can reach OnXPSMenuClick1, which finds the menu only
        // through GetXPSMenu.
        m_pXPSMenu = tmkit::component<CTbXPSMenu>(frame, tmkit::kStartMenuAt, &GetXPSMenu);
        CButtonST* orvane = tmkit::startItem(m_pXPSMenu, 18);
        orvane->m_pfnClick = &OnXPSMenuClick1;
        tmkit::blink(frame, {orvane, tmkit::startButton(m_pXPSMenu)});
        // A left click on frame 1 shuts every open start menu and passes on CloseAll's result.
        frame->m_pfnLButtonDown = &OnLButtonDown1;
    } else if (n == 2) {
        m_pEditRun = tmkit::edit(frame, rectLTRB(74, 482, 318, 498), QStringLiteral("cmd"));
        m_pBtnOK = tmkit::imageButton(frame, {103, 535}, QStringLiteral("ok"), &OnButtonClick2);
    }
}

// False while the run box does not exist. Only the typed text is lowered, so the literal must stay
// all lower case.
bool CTM1001::PathTyped() {
    const CEditEx* run = tmkit::member(&CTM1001::m_pEditRun);
    return run && tmkit::lower(tmkit::text(run)) ==
                      QStringLiteral("c:\\program files\\orvane\\orvane 2005\\office6\\orvane.exe");
}

void CTM1001::OnKeyDown(unsigned vk, unsigned, unsigned) {
    tmkit::confirmByEnter(kRunBox, vk);
}

int CTM1001::OnLButtonDown1() {
    return CTbXPSMenu::CloseAll();
}

int CTM1001::OnXPSMenuClick1() {
    return tmkit::itemStep(GetXPSMenu(), 1);
}

int CTM1001::OnButtonClick2() {
    return tmkit::confirmByButton(kRunBox);
}

CTbXPSMenu* CTM1001::GetXPSMenu() {
    return tmkit::member(&CTM1001::m_pXPSMenu);
}

REGISTER_TM(1001, CTM1001);

} // namespace q1001
