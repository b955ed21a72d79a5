// Question 1255: Insert menu, Name, second item: tick the check box, confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonex.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

namespace q1255 {

// Frame 1 holds item 2 of submenu 04_09. Frame 2 holds the check box and the OK button that
// OnButtonClick2 reads.
class CTM1255 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnButtonClick2();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CButtonEx* m_pCheck = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1255::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        m_pMenu = tmkit::subMenuStep(frame, &GetMainMenu, "04_09", 2, &OnMainMenuClick1);
    } else if (n == 2) {
        // The box starts unchecked, so OK advances only once the user has ticked it.
        m_pCheck = tmkit::checkBox(frame, rectLTRB(333, 254, 343, 264), BST_UNCHECKED);
        m_pBtnOK = tmkit::imageButton(frame, {325, 340}, QStringLiteral("ok"), &OnButtonClick2);
    }
}

void CTM1255::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1255::OnLButtonDown() {
    // Only frame 1 has a menu to close; frame-2 clicks leave the dialog up.
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1255::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1255::OnButtonClick2() {
    const CTM1255* q = tmkit::question<CTM1255>();
    // The box is read at the moment OK is pressed, so ticking it and then unticking it before OK
    // does not count.
    if (q && tmkit::onFrame(2) && tmkit::checked(q->m_pCheck))
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1255::GetMainMenu() {
    return tmkit::member(&CTM1255::m_pMenu);
}

REGISTER_TM(1255, CTM1255);

} // namespace q1255
