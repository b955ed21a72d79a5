// Question 1090: delete cells by the Edit menu or the cell popup, choosing the second option of the dialog.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonex.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

#include <array>

namespace q1090 {

namespace {

// Runs a two-frame delete-cells task. Frame 1 offers the main menu and the cell popup, and frame 2
// is a dialog of four radio buttons and an image OK button. The static handlers share state only
// through the question instance, which the getters and OnButtonClick2 fetch via tmkit. The OK
// click passes only when tmkit::onlyChecked finds radio 1 alone checked.
constexpr tmkit::Rect kCells{35, 342, 355, 397};
// Listed top to bottom; kRadios[k] becomes m_pRadios[k], so this order decides which rect is index
// 1.
const QRect kRadios[4] = {rectLTRB(334, 253, 347, 266), rectLTRB(334, 271, 347, 284),
                          rectLTRB(334, 295, 347, 307), rectLTRB(334, 313, 347, 326)};
constexpr QPoint kOK(322, 344);

} // namespace

class CTM1090 : public CFrameMgr {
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

void CTM1090::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 2, 9, &OnMainMenuClick1);
        m_pPopCell = tmkit::popupStep(frame, &GetPopCell, 6, &OnPopCellClick1);
    } else if (n == 2) {
        // Radio 0 starts checked, so pressing OK at once fails: with only radio 0 checked,
        // onlyChecked(m_pRadios, 1) is false until the user picks the second radio.
        for (size_t k = 0; k < m_pRadios.size(); ++k)
            m_pRadios[k] = tmkit::radioButton(frame, kRadios[k], k == 0 ? BST_CHECKED : BST_UNCHECKED);
        m_pBtnOK = tmkit::imageButton(frame, kOK, QStringLiteral("ok"), &OnButtonClick2);
    }
}

void CTM1090::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1090::OnRButtonDown() {
    if (tmkit::onFrame(1) && kCells.contains(tmkit::cursor()))
        tmkit::showPopupAtCursor(GetPopCell());
    return 0;
}

int CTM1090::OnLButtonDown() {
    if (tmkit::onFrame(1)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetPopCell());
    }
    return 0;
}

int CTM1090::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1090::OnPopCellClick1() {
    return tmkit::itemStep(GetPopCell(), 2);
}

int CTM1090::OnButtonClick2() {
    // The null check leaves OK inert when tmkit has no CTM1090 to return.
    const CTM1090* q = tmkit::question<CTM1090>();
    if (q && tmkit::onlyChecked(q->m_pRadios, 1))
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1090::GetMainMenu() {
    return tmkit::member(&CTM1090::m_pMenu);
}

CPopPlixCell* CTM1090::GetPopCell() {
    return tmkit::member(&CTM1090::m_pPopCell);
}

REGISTER_TM(1090, CTM1090);

} // namespace q1090
