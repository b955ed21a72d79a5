// Question 1106: open the series dialog from the Edit menu, choose its second option and set the step to 3
// and the stop value to 100.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonex.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

#include <array>

namespace q1106 {

namespace {

// Shared by both edit boxes on frame 2.
constexpr std::uint32_t kEditStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
// Four 13-pixel radio boxes, 18 pixels apart. Index 0 starts checked.
const QRect kRadios[4] = {rectLTRB(355, 236, 368, 248), rectLTRB(355, 254, 368, 266),
                          rectLTRB(355, 272, 368, 284), rectLTRB(355, 290, 368, 303)};
constexpr QPoint kOK(391, 353);

} // namespace

class CTM1106 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnButtonClick2();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CEditEx* m_pEditStep = nullptr;
    CEditEx* m_pEditStop = nullptr;
    std::array<CButtonEx*, 4> m_pRadios{};
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1106::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        // The menu on frame 1 opens the dialog built on frame 2.
        m_pMenu = tmkit::subMenuStep(frame, &GetMainMenu, "02_07", 6, &OnMainMenuClick1);
    } else if (n == 2) {
        // The step box opens at "1", so the learner must replace it with "3".
        m_pEditStep = tmkit::edit(frame, rectLTRB(327, 321, 381, 336), QStringLiteral("1"), kEditStyle);
        // The stop box opens empty and must end as exactly "100".
        m_pEditStop = tmkit::edit(frame, rectLTRB(489, 321, 542, 336), QString(), kEditStyle);
        for (size_t k = 0; k < m_pRadios.size(); ++k)
            m_pRadios[k] = tmkit::radioButton(frame, kRadios[k], k == 0 ? BST_CHECKED : BST_UNCHECKED);
        m_pBtnOK = tmkit::imageButton(frame, kOK, QStringLiteral("ok"), &OnButtonClick2);
    }
}

void CTM1106::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1106::OnLButtonDown() {
    // Any left click on frame 1 closes the menu.
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1106::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1106::OnButtonClick2() {
    const CTM1106* q = tmkit::question<CTM1106>();
    // All three tests must hold together. Strings compare exactly, so "03", " 3" or "100.0" fail,
    // and radio index 1, the second, must be the only one checked.
    if (q && tmkit::text(q->m_pEditStep) == QStringLiteral("3") &&
        tmkit::text(q->m_pEditStop) == QStringLiteral("100") && tmkit::onlyChecked(q->m_pRadios, 1))
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1106::GetMainMenu() {
    return tmkit::member(&CTM1106::m_pMenu);
}

REGISTER_TM(1106, CTM1106);

} // namespace q1106
