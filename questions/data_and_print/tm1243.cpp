// Question 1243: print preview (File menu or toolbar), zoom to 80% with Enter, page setup from the File menu,
// second orientation, confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonex.h"
#include "simui/buttonst.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"
#include "simui/tbplix.h"

#include <array>

namespace q1243 {

// Four frames: open the preview by menu or toolbar, type the zoom and press Enter, open page setup
// from the menu, then pick the second orientation and confirm.
class CTM1243 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnTbGeneralClick1();
    static int OnMainMenuClick3();
    static int OnButtonClick4();
    static CMenu_PlixMain* GetMainMenu();
    static CTbPlixGeneral* GetTbGeneral();

    // The two menus live on different frames, and GetMainMenu picks between them by the current
    // frame.
    CMenu_PlixMain* m_pMenu1 = nullptr;
    CTbPlixGeneral* m_pTbGeneral = nullptr;
    CEditEx* m_pEditPercent = nullptr;
    CMenu_PlixMain* m_pMenu3 = nullptr;
    std::array<CButtonEx*, 2> m_pRadios{};
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1243::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        // Frame 1 uses menu item 8 and toolbar button 6. Frame 3 below uses item 6 of the same
        // menu.
        m_pMenu1 = tmkit::menuStep(frame, &GetMainMenu, 1, 8, &OnMainMenuClick1);
        m_pTbGeneral = tmkit::toolbarStep(frame, &GetTbGeneral, 6, &OnTbGeneralClick1);
    } else if (n == 2) {
        // The zoom edit starts at 100%, so pressing Enter before typing fails the text check.
        m_pEditPercent = tmkit::edit(frame, rectLTRB(153, 106, 199, 120), QStringLiteral("100%"),
                                     WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    } else if (n == 3) {
        m_pMenu3 = tmkit::menuStep(frame, &GetMainMenu, 1, 6, &OnMainMenuClick3);
    } else if (n == 4) {
        m_pRadios[0] = tmkit::radioButton(frame, rectLTRB(242, 195, 254, 208), BST_CHECKED);
        m_pRadios[1] = tmkit::radioButton(frame, rectLTRB(376, 195, 388, 208), BST_UNCHECKED);
        m_pBtnOK = tmkit::imageButton(frame, {466, 436}, QStringLiteral("ok"), &OnButtonClick4);
    }
}

void CTM1243::OnKeyDown(unsigned vk, unsigned, unsigned) {
    const CTM1243* q = tmkit::question<CTM1243>();
    // The text must equal 80% exactly, sign included. Typing 80 alone and pressing Enter leaves
    // the frame as it is.
    if (q && tmkit::onFrame(2) && vk == VK_RETURN && q->m_pEditPercent &&
        tmkit::text(q->m_pEditPercent) == QStringLiteral("80%"))
        tmkit::next(1);
}

int CTM1243::OnLButtonDown() {
    if (tmkit::onFrame(1)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetTbGeneral());
    } else if (tmkit::onFrame(3)) {
        tmkit::close(GetMainMenu());
    }
    return 0;
}

int CTM1243::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1243::OnTbGeneralClick1() {
    // The toolbar is method 2 here, after the menu's 1.
    return tmkit::itemStep(GetTbGeneral(), 2);
}

int CTM1243::OnMainMenuClick3() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1243::OnButtonClick4() {
    const CTM1243* q = tmkit::question<CTM1243>();
    // The first orientation starts checked, so only a change to the second passes.
    if (q && tmkit::onFrame(4) && tmkit::onlyChecked(q->m_pRadios, 1))
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1243::GetMainMenu() {
    // Maps frame 1 to m_pMenu1 and frame 3 to m_pMenu3, so the shared handlers close and step the
    // menu that belongs to the current frame.
    return tmkit::memberOnFrame<CTM1243, CMenu_PlixMain>({{1, &CTM1243::m_pMenu1}, {3, &CTM1243::m_pMenu3}});
}

CTbPlixGeneral* CTM1243::GetTbGeneral() {
    return tmkit::member(&CTM1243::m_pTbGeneral);
}

REGISTER_TM(1243, CTM1243);

} // namespace q1243
