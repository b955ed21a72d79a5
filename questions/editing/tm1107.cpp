// Question 1107: select a column range, open the series dialog from the Edit menu, choose its
// third type and its second date unit.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonex.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

#include <array>

namespace q1107 {

namespace {

// Vertical drag in one column, x 336, from y 196 to y 366.
constexpr QPoint kDragStart(336, 196);
constexpr QPoint kDragEnd(336, 366);
// Same rectangles as the type radios in the series dialog of question 1106.
const QRect kTypeRadios[4] = {rectLTRB(355, 236, 368, 248), rectLTRB(355, 254, 368, 266),
                              rectLTRB(355, 272, 368, 284), rectLTRB(355, 290, 368, 303)};
// The second column of radios, at x 460, holds the date unit choices.
const QRect kUnitRadios[4] = {rectLTRB(460, 236, 473, 248), rectLTRB(460, 254, 473, 266),
                              rectLTRB(460, 272, 473, 285), rectLTRB(460, 290, 473, 303)};
constexpr QPoint kOK(391, 353);

} // namespace

class CTM1107 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnLButtonDown1();
    static int OnMainMenuClick2();
    static int OnCheckClick3();
    static int OnButtonClick4();
    static int OnDragEnd1();
    static CMenu_PlixMain* GetMainMenu();

    CTransWnd* m_pOverlay1 = nullptr;
    CMenu_PlixMain* m_pMenu = nullptr;
    // Frame 3 holds the type radios and frame 4 the unit radios, each in its own array.
    std::array<CButtonEx*, 4> m_pRadios3{};
    std::array<CButtonEx*, 4> m_pRadios4{};
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1107::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    switch (n) {
    case 1:
        // Replaces the frame's left-button handler, so a press on frame 1 starts the drag.
        frame->m_pfnLButtonDown = &OnLButtonDown1;
        break;
    case 2: {
        // Same submenu entry as question 1106, leading to the dialog on frame 3.
        m_pMenu = tmkit::subMenuStep(frame, &GetMainMenu, "02_07", 6, &OnMainMenuClick2);
        break;
    }
    case 3:
        // Each type radio carries OnCheckClick3, so every click is judged at once. Clicking radio
        // 0, already checked, does not advance.
        for (size_t k = 0; k < m_pRadios3.size(); ++k)
            m_pRadios3[k] = tmkit::radioButton(frame, kTypeRadios[k], k == 0 ? BST_CHECKED : BST_UNCHECKED,
                                               &OnCheckClick3);
        break;
    case 4:
        // Unit radios have no click callback and are judged only when OK is pressed.
        for (size_t k = 0; k < m_pRadios4.size(); ++k)
            m_pRadios4[k] = tmkit::radioButton(frame, kUnitRadios[k], k == 0 ? BST_CHECKED : BST_UNCHECKED);
        m_pBtnOK = tmkit::imageButton(frame, kOK, QStringLiteral("ok"), &OnButtonClick4);
        break;
    default:
        break;
    }
}

void CTM1107::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1107::OnLButtonDown() {
    // Left clicks on frame 2 close the menu. Other frames have none open.
    if (tmkit::onFrame(2))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1107::OnLButtonDown1() {
    if (CTM1107* q = tmkit::question<CTM1107>())
        tmkit::startRangeDrag(q->m_pOverlay1, tmkit::frameWindow(1), kDragStart, &OnDragEnd1);
    return 0;
}

int CTM1107::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

// The radio click itself takes the step, without an OK button.
int CTM1107::OnCheckClick3() {
    const CTM1107* q = tmkit::question<CTM1107>();
    // Radio index 2, the third, must be the only one checked.
    if (q && tmkit::onlyChecked(q->m_pRadios3, 2))
        tmkit::next(1);
    return 0;
}

int CTM1107::OnButtonClick4() {
    const CTM1107* q = tmkit::question<CTM1107>();
    // Radio index 1, the second unit, must be the only one checked when OK is pressed.
    if (q && tmkit::onlyChecked(q->m_pRadios4, 1))
        tmkit::next(1);
    return 0;
}

int CTM1107::OnDragEnd1() {
    // Only the release point is tested, near kDragEnd.
    if (tmkit::near(tmkit::cursor(1), kDragEnd))
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1107::GetMainMenu() {
    return tmkit::member(&CTM1107::m_pMenu);
}

REGISTER_TM(1107, CTM1107);

} // namespace q1107
