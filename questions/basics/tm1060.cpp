// Question 1060: open Format Cells, on its alignment tab centre horizontally and align to the top, confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/comboboxex.h"
#include "simui/menuplixmain.h"
#include "simui/popplix.h"

namespace q1060 {

namespace {

// Right clicks show the cell popup only inside this area on frame 1.
constexpr tmkit::Rect kCellArea{106, 505, 180, 302};

} // namespace

class CTM1060 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnPopCellClick1();
    static int OnButtonClick2();
    static int OnButtonClick3();
    static CMenu_PlixMain* GetMainMenu();
    static CPopPlixCell* GetPopCell();

    CMenu_PlixMain* m_pMenu = nullptr;
    CPopPlixCell* m_pPopCell = nullptr;
    CButtonST* m_pBtnDuiqi = nullptr;
    // Both combos and the OK button live on frame 3, so the answer is judged by Aligned when OK is
    // pressed, not by clicks that advance frame by frame.
    CComboBox_Ex* m_pComboHorz = nullptr;
    CComboBox_Ex* m_pComboVert = nullptr;
    CButtonST* m_pBtnOK = nullptr;

    // Horizontal "居中" and vertical "靠上" chosen.
    static bool Aligned();
};

namespace {

// This is defined after the class because it takes the address of CTM1060::Aligned, which must
// already be declared. It ties the check to frame 3, where the OK button is built.
constexpr tmkit::Dialog kAlignment{.frame = 3, .holds = &CTM1060::Aligned};

} // namespace

// Frame 2 has only the alignment tab button. Frame 3 builds both combos and OK together, so the
// selections can change freely until OK is pressed.
void CTM1060::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 5, 1, &OnMainMenuClick1);
        m_pPopCell = tmkit::popupStep(frame, &GetPopCell, 9, &OnPopCellClick1);
    } else if (n == 2) {
        m_pBtnDuiqi = tmkit::imageButton(frame, {260, 132}, QStringLiteral("duiqi"), &OnButtonClick2);
    } else if (n == 3) {
        m_pComboHorz =
            tmkit::comboBox(frame, rectLTRB(230, 194, 372, 300),
                            {QStringLiteral("常规"), QStringLiteral("靠左"), QStringLiteral("居中"),
                             QStringLiteral("靠右"), QStringLiteral("跨列居中")},
                            0);
        m_pComboVert =
            tmkit::comboBox(frame, rectLTRB(230, 232, 372, 320),
                            {QStringLiteral("靠上"), QStringLiteral("居中"), QStringLiteral("靠下")}, 1);
        m_pBtnOK = tmkit::imageButton(frame, {434, 446}, QStringLiteral("ok"), &OnButtonClick3);
    }
}

// Indices count from 0 in the order the items are given in InitFrame: 2 is the third horizontal
// entry and 0 the first vertical one. A horizontal index of 2 with a vertical index of 1 fails.
bool CTM1060::Aligned() {
    const CTM1060* q = tmkit::question<CTM1060>();
    // Each pointer is tested before use, so before frame 3 has built the combos the check returns
    // false instead of dereferencing null.
    return q && q->m_pComboHorz && q->m_pComboVert && q->m_pComboHorz->GetCurSel() == 2 &&
           q->m_pComboVert->GetCurSel() == 0;
}

void CTM1060::OnKeyDown(unsigned vk, unsigned, unsigned) {
    if (tmkit::onFrame(1) && vk == VK_1 && tmkit::ctrlDown())
        tmkit::next(3);
}

int CTM1060::OnRButtonDown() {
    if (tmkit::onFrame(1) && kCellArea.contains(tmkit::cursor()))
        tmkit::showPopupAtCursor(GetPopCell());
    return 0;
}

// Only frame 1 reacts to left clicks here; after that, every step goes through the tab button, the
// combos and OK.
int CTM1060::OnLButtonDown() {
    if (tmkit::onFrame(1)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetPopCell());
    }
    return 0;
}

int CTM1060::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1060::OnPopCellClick1() {
    return tmkit::itemStep(GetPopCell(), 2);
}

int CTM1060::OnButtonClick2() {
    return tmkit::stepOn(2);
}

int CTM1060::OnButtonClick3() {
    return tmkit::confirmByButton(kAlignment);
}

CMenu_PlixMain* CTM1060::GetMainMenu() {
    return tmkit::member(&CTM1060::m_pMenu);
}

CPopPlixCell* CTM1060::GetPopCell() {
    return tmkit::member(&CTM1060::m_pPopCell);
}

REGISTER_TM(1060, CTM1060);

} // namespace q1060
