// Question 1236: page setup, sheet tab: move the check to the second radio button, confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonex.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

#include <array>

namespace q1236 {

class CTM1236 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnButtonClick2();
    static int OnButtonClick4();
    static int OnCheckClick3();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CButtonST* m_pBtnGzb = nullptr;
    // Both buttons call OnCheckClick3, and index 1 is the one the answer needs.
    std::array<CButtonEx*, 2> m_pRadios{};
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1236::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 1, 6, &OnMainMenuClick1);
    } else if (n == 2) {
        m_pBtnGzb = tmkit::imageButton(frame, {340, 140}, QStringLiteral("gzb"), &OnButtonClick2);
    } else if (n == 3) {
        // The first button starts checked, so clicking it changes nothing and does not move on.
        m_pRadios[0] = tmkit::radioButton(frame, rectLTRB(197, 370, 210, 383), BST_CHECKED, &OnCheckClick3);
        m_pRadios[1] = tmkit::radioButton(frame, rectLTRB(197, 391, 210, 404), BST_UNCHECKED, &OnCheckClick3);
    } else if (n == 4) {
        m_pBtnOK = tmkit::imageButton(frame, {466, 436}, QStringLiteral("ok"), &OnButtonClick4);
    }
}

void CTM1236::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1236::OnLButtonDown() {
    // Only frame 1 reacts to a click, by closing the menu.
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1236::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1236::OnButtonClick2() {
    return tmkit::stepOn(2);
}

int CTM1236::OnButtonClick4() {
    // The OK button on frame 4 moves on with no condition.
    return tmkit::stepOn(4);
}

// The frame has no confirm button: the click that leaves the second radio button checked is the step.
int CTM1236::OnCheckClick3() {
    // Clicking the first button leaves index 0 checked, so the frame stays as it is.
    const CTM1236* q = tmkit::question<CTM1236>();
    if (q && tmkit::onFrame(3) && tmkit::onlyChecked(q->m_pRadios, 1))
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1236::GetMainMenu() {
    return tmkit::member(&CTM1236::m_pMenu);
}

REGISTER_TM(1236, CTM1236);

} // namespace q1236
