// Question 1002: start the application through the Programs cascade of the start menu.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/tbxpsmenu.h"

namespace q1002 {

class CTM1002 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static int OnLButtonDown1();
    static int OnXPSMenuClick1();
    static CTbXPSMenu* GetXPSMenu();

    CTbXPSMenu* m_pXPSMenu = nullptr;
};

void CTM1002::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {});
    if (!frame)
        return;
    if (n == 1) {
        m_pXPSMenu = tmkit::component<CTbXPSMenu>(frame, tmkit::kStartMenuAt, &GetXPSMenu);
        // The cascades on the way are built when the learner opens them (most never do before the hint shows
        // the way): their items take the hook and join the blink list then.
        tmkit::hookCascadeItem(m_pXPSMenu, "prog", 17, nullptr, true);
        tmkit::hookCascadeItem(m_pXPSMenu, "prog_17", 1, &OnXPSMenuClick1, true);
        tmkit::blink(frame, {tmkit::startItem(m_pXPSMenu, 7), tmkit::startButton(m_pXPSMenu)});
        frame->m_pfnLButtonDown = &OnLButtonDown1;
    }
}

int CTM1002::OnLButtonDown1() {
    return CTbXPSMenu::CloseAll();
}

int CTM1002::OnXPSMenuClick1() {
    return tmkit::itemStep(GetXPSMenu(), 1);
}

CTbXPSMenu* CTM1002::GetXPSMenu() {
    return tmkit::member(&CTM1002::m_pXPSMenu);
}

REGISTER_TM(1002, CTM1002);

} // namespace q1002
