// Question 1057: open Format Cells, choose a setting, set the number field to 0 and confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"
#include "simui/popplix.h"
#include "simui/spinbuttonctrlex.h"

namespace q1057 {

namespace {

constexpr tmkit::Rect kCellArea{106, 505, 301, 320};
constexpr tmkit::Rect kSetting{221, 325, 199, 210};

} // namespace

class CTM1057 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnPopCellClick1();
    static int OnEditChange3();
    static int OnButtonClick4();
    static CMenu_PlixMain* GetMainMenu();
    static CPopPlixCell* GetPopCell();

    CMenu_PlixMain* m_pMenu = nullptr;
    CPopPlixCell* m_pPopCell = nullptr;
    CSpinButtonCtrlEx* m_pSpin = nullptr;
    CEditEx* m_pEditSpin = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1057::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 5, 1, &OnMainMenuClick1);
        m_pPopCell = tmkit::popupStep(frame, &GetPopCell, 9, &OnPopCellClick1);
    } else if (n == 3) {
        m_pEditSpin =
            tmkit::edit(frame, rectLTRB(447, 211, 483, 228), QString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        m_pSpin =
            tmkit::spinButton(frame, rectLTRB(485, 211, 500, 227), m_pEditSpin, 0, 30, 2, &OnEditChange3);
        // The field shows its first number before the handler listens to it: while it is still empty it
        // would count as 0.
        m_pEditSpin->m_pfnChange = &OnEditChange3;
    } else if (n == 4) {
        m_pBtnOK = tmkit::imageButton(frame, {434, 446}, QStringLiteral("ok"), &OnButtonClick4);
    }
}

void CTM1057::OnKeyDown(unsigned vk, unsigned, unsigned) {
    if (tmkit::onFrame(1) && vk == VK_1 && tmkit::ctrlDown())
        tmkit::next(3);
}

int CTM1057::OnRButtonDown() {
    if (tmkit::onFrame(1) && kCellArea.contains(tmkit::cursor()))
        tmkit::showPopupAtCursor(GetPopCell());
    return 0;
}

int CTM1057::OnLButtonDown() {
    if (tmkit::onFrame(1)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetPopCell());
    } else if (tmkit::onFrame(2) && kSetting.contains(tmkit::cursor())) {
        tmkit::next(1);
    }
    return 0;
}

int CTM1057::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1057::OnPopCellClick1() {
    return tmkit::itemStep(GetPopCell(), 2);
}

// Both the spin's step and every change of the field come here. A field that gives no number (empty, or
// no leading digits) counts as 0, as the number read from it does.
int CTM1057::OnEditChange3() {
    const CEditEx* field = tmkit::member(&CTM1057::m_pEditSpin);
    if (field && tmkit::onFrame(3) && tmkit::number(tmkit::text(field)) == 0)
        tmkit::next(1);
    return 0;
}

int CTM1057::OnButtonClick4() {
    return tmkit::stepOn(4);
}

CMenu_PlixMain* CTM1057::GetMainMenu() {
    return tmkit::member(&CTM1057::m_pMenu);
}

CPopPlixCell* CTM1057::GetPopCell() {
    return tmkit::member(&CTM1057::m_pPopCell);
}

REGISTER_TM(1057, CTM1057);

} // namespace q1057
