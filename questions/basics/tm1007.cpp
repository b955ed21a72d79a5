// Question 1007: clear an option in the options dialog and set it again, or tick it off in the View menu.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonex.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

namespace {

const QRect kOptionBox = rectLTRB(343, 214, 353, 224);
constexpr QPoint kOK(456, 412);

} // namespace

class CTM1007 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnMainMenuClick1b();
    static int OnMainMenuClick3();
    static int OnButtonClick2();
    static int OnButtonClick4();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu1 = nullptr;
    CButtonST* m_pBtnOK2 = nullptr;
    CButtonST* m_pBtnOK4 = nullptr;
    CButtonEx* m_pCheck2 = nullptr;
    CButtonEx* m_pCheck4 = nullptr;
    CMenu_PlixMain* m_pMenu3 = nullptr;

private:
    // The dialog of frame 2 is confirmed with the option clear, that of frame 4 with it set.
    static bool Frame2Cleared();
    static bool Frame4Set();
};

void CTM1007::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    switch (n) {
    case 1: {
        m_pMenu1 = tmkit::menuBar(frame, &GetMainMenu,
                                  {&CMenu_PlixMain::CreateMenu06, &CMenu_PlixMain::CreateMenu03});
        CButtonST* options = tmkit::menuItem(m_pMenu1, "06", 2);
        CButtonST* taskPane = tmkit::menuItem(m_pMenu1, "03", 6);
        options->m_pfnClick = &OnMainMenuClick1;
        taskPane->m_pfnClick = &OnMainMenuClick1b;
        tmkit::blink(frame,
                     {options, taskPane, tmkit::menuTitle(m_pMenu1, 6), tmkit::menuTitle(m_pMenu1, 3)});
        break;
    }
    case 2:
        m_pCheck2 = tmkit::checkBox(frame, kOptionBox, BST_CHECKED);
        m_pBtnOK2 = tmkit::imageButton(frame, kOK, QStringLiteral("ok"), &OnButtonClick2);
        break;
    case 3: {
        m_pMenu3 = tmkit::menuBar(frame, &GetMainMenu,
                                  {&CMenu_PlixMain::CreateMenu06, &CMenu_PlixMain::CreateMenu03});
        tmkit::showTicked(tmkit::menuItem(m_pMenu3, "03", 6), QStringLiteral("menu_plixmain\\btn_03_06"));
        CButtonST* options = tmkit::menuItem(m_pMenu3, "06", 2);
        options->m_pfnClick = &OnMainMenuClick3;
        tmkit::blink(frame, {options, tmkit::menuTitle(m_pMenu3, 6)});
        break;
    }
    case 4:
        m_pCheck4 = tmkit::checkBox(frame, kOptionBox, BST_UNCHECKED);
        m_pBtnOK4 = tmkit::imageButton(frame, kOK, QStringLiteral("ok"), &OnButtonClick4);
        break;
    default:
        break;
    }
}

bool CTM1007::Frame2Cleared() {
    const CButtonEx* check = tmkit::member(&CTM1007::m_pCheck2);
    return check && check->GetCheck() == BST_UNCHECKED;
}

bool CTM1007::Frame4Set() {
    const CButtonEx* check = tmkit::member(&CTM1007::m_pCheck4);
    return check && check->GetCheck() == BST_CHECKED;
}

void CTM1007::OnKeyDown(unsigned vk, unsigned, unsigned) {
    if (vk != VK_RETURN)
        return;
    const int frame = tmkit::currentFrame();
    if ((frame == 2 && Frame2Cleared()) || (frame == 4 && Frame4Set()))
        tmkit::next(2);
}

int CTM1007::OnLButtonDown() {
    tmkit::closeMenu(GetMainMenu());
    return 0;
}

int CTM1007::OnMainMenuClick1() {
    return tmkit::menuStep(&CTM1007::m_pMenu1, 1);
}

int CTM1007::OnMainMenuClick1b() {
    return tmkit::menuStep(&CTM1007::m_pMenu1, 2, 3);
}

int CTM1007::OnMainMenuClick3() {
    return tmkit::menuStep(&CTM1007::m_pMenu3, 1);
}

int CTM1007::OnButtonClick2() {
    if (Frame2Cleared())
        tmkit::next(1);
    return 0;
}

int CTM1007::OnButtonClick4() {
    if (Frame4Set())
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1007::GetMainMenu() {
    const CTM1007* q = tmkit::question<CTM1007>();
    if (!q)
        return nullptr;
    return q->m_nCurFrame == 1 ? q->m_pMenu1 : q->m_nCurFrame == 3 ? q->m_pMenu3 : nullptr;
}

REGISTER_TM(1007, CTM1007);
