// Question 1001: start the application from the start menu, or by typing its path into the run box.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/editex.h"
#include "simui/tbxpsmenu.h"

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

private:
    // The run box holds the program's path, in any letter case.
    static bool PathTyped();
};

void CTM1001::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown});
    if (!frame)
        return;
    if (n == 1) {
        m_pXPSMenu = tmkit::component<CTbXPSMenu>(frame, tmkit::kStartMenuAt, &GetXPSMenu);
        m_pXPSMenu->m_items[17]->m_pfnClick = &OnXPSMenuClick1;
        tmkit::blink(frame, {m_pXPSMenu->m_items[17], m_pXPSMenu->m_pStartButton});
        frame->m_pfnLButtonDown = &OnLButtonDown1;
    } else if (n == 2) {
        m_pEditRun = tmkit::edit(frame, rectLTRB(74, 482, 318, 498), QStringLiteral("cmd"));
        m_pBtnOK = tmkit::imageButton(frame, {103, 535}, QStringLiteral("ok"), &OnButtonClick2);
    }
}

bool CTM1001::PathTyped() {
    const CEditEx* run = tmkit::member(&CTM1001::m_pEditRun);
    return run && tmkit::lower(tmkit::text(run)) ==
                      QStringLiteral("c:\\program files\\orvane\\orvane 2005\\office6\\orvane.exe");
}

void CTM1001::OnKeyDown(unsigned vk, unsigned, unsigned) {
    if (tmkit::currentFrame() == 2 && vk == VK_RETURN && PathTyped())
        tmkit::next(2);
}

int CTM1001::OnLButtonDown1() {
    return CTbXPSMenu::CloseAll();
}

int CTM1001::OnXPSMenuClick1() {
    CTbXPSMenu::CloseAll();
    tmkit::next(1);
    return 0;
}

int CTM1001::OnButtonClick2() {
    if (PathTyped())
        tmkit::next(1);
    return 0;
}

CTbXPSMenu* CTM1001::GetXPSMenu() {
    return tmkit::member(&CTM1001::m_pXPSMenu);
}

REGISTER_TM(1001, CTM1001);
