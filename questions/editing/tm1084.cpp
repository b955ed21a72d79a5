// Question 1084: insert cells by the Insert menu or the cell popup, choosing the first option of the dialog.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonex.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

#include <array>

namespace q1084 {

namespace {

// Right clicks open the cell popup only inside kCell, and only on frame 1.
constexpr tmkit::Rect kCell{340, 427, 162, 181};
// kRadios and m_pRadios both hold four entries and are walked together by index in InitFrame, so
// adding a radio means growing both.
const QRect kRadios[4] = {rectLTRB(325, 256, 339, 269), rectLTRB(325, 273, 339, 286),
                          rectLTRB(325, 296, 339, 308), rectLTRB(325, 314, 339, 326)};
constexpr QPoint kOK(321, 340);

} // namespace

class CTM1084 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnPopCellClick1();
    static int OnButtonClick2();
    static CMenu_PlixMain* GetMainMenu();
    static CPopPlixCell* GetPopCell();

    CMenu_PlixMain* m_pMenu = nullptr;
    CPopPlixCell* m_pPopCell = nullptr;
    std::array<CButtonEx*, 4> m_pRadios{};
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1084::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        // There are two routes to the dialog: menu item 4, 1, or popup item 5 after a right click
        // on kCell.
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 4, 1, &OnMainMenuClick1);
        m_pPopCell = tmkit::popupStep(frame, &GetPopCell, 5, &OnPopCellClick1);
    } else if (n == 2) {
        for (size_t k = 0; k < m_pRadios.size(); ++k)
            m_pRadios[k] = tmkit::radioButton(frame, kRadios[k], k == 1 ? BST_CHECKED : BST_UNCHECKED);
        m_pBtnOK = tmkit::imageButton(frame, kOK, QStringLiteral("ok"), &OnButtonClick2);
    }
}

void CTM1084::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1084::OnRButtonDown() {
    if (tmkit::onFrame(1) && kCell.contains(tmkit::cursor()))
        tmkit::showPopupAtCursor(GetPopCell());
    return 0;
}

int CTM1084::OnLButtonDown() {
    // Clicks on frame 2 close nothing, so the dialog stays up. On frame 1 both the menu and the
    // popup are closed, as either may be open.
    if (tmkit::onFrame(1)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetPopCell());
    }
    return 0;
}

int CTM1084::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1084::OnPopCellClick1() {
    return tmkit::itemStep(GetPopCell(), 2);
}

int CTM1084::OnButtonClick2() {
    const CTM1084* q = tmkit::question<CTM1084>();
    // The test is made against index 0, while InitFrame starts index 1 checked, so pressing OK
    // without changing the choice does not advance.
    if (q && tmkit::onlyChecked(q->m_pRadios, 0))
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1084::GetMainMenu() {
    return tmkit::member(&CTM1084::m_pMenu);
}

CPopPlixCell* CTM1084::GetPopCell() {
    return tmkit::member(&CTM1084::m_pPopCell);
}

REGISTER_TM(1084, CTM1084);

} // namespace q1084
