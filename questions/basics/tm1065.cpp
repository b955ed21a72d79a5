// Question 1065: open Format Cells, centre the text across the selection and confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/comboboxex.h"
#include "simui/menuplixmain.h"
#include "simui/popplix.h"

namespace q1065 {

namespace {

// Right clicks show the cell popup only inside this area on frame 1.
constexpr tmkit::Rect kCellArea{35, 505, 144, 161};

} // namespace

class CTM1065 : public CFrameMgr {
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
    // The combo and OK button are both built on frame 2, so the choice is judged once, by Centred,
    // when OK is pressed.
    CComboBox_Ex* m_pComboHorz = nullptr;
    CButtonST* m_pBtnOK = nullptr;

    // Horizontal "跨列居中" chosen.
    static bool Centred();
};

namespace {

// This is declared after the class so it can take the address of Centred; frame 2 is where the OK
// button that uses it is built.
constexpr tmkit::Dialog kAlignment{.frame = 2, .holds = &CTM1065::Centred};

} // namespace

// There is no tab button frame here: frame 2 shows the combo and OK straight after frame 1.
void CTM1065::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 5, 1, &OnMainMenuClick1);
        m_pPopCell = tmkit::popupStep(frame, &GetPopCell, 9, &OnPopCellClick1);
    } else if (n == 2) {
        m_pComboHorz =
            tmkit::comboBox(frame, rectLTRB(230, 194, 372, 300),
                            {QStringLiteral("常规"), QStringLiteral("靠左"), QStringLiteral("居中"),
                             QStringLiteral("靠右"), QStringLiteral("跨列居中")},
                            0);
        m_pBtnOK = tmkit::imageButton(frame, {434, 446}, QStringLiteral("ok"), &OnButtonClick2);
    }
}

// Index 4 is the fifth item in the list given in InitFrame; any other selection, or a combo not
// yet built, gives false. Unlike CTM1060::Aligned, this reaches the combo through tmkit::member.
bool CTM1065::Centred() {
    const CComboBox_Ex* combo = tmkit::member(&CTM1065::m_pComboHorz);
    return combo && combo->GetCurSel() == 4;
}

void CTM1065::OnKeyDown(unsigned vk, unsigned, unsigned) {
    if (tmkit::onFrame(1) && vk == VK_1 && tmkit::ctrlDown())
        tmkit::next(3);
}

int CTM1065::OnRButtonDown() {
    if (tmkit::onFrame(1) && kCellArea.contains(tmkit::cursor()))
        tmkit::showPopupAtCursor(GetPopCell());
    return 0;
}

// Left clicks only close the menu and popup on frame 1; no step in this question advances on a
// plain click.
int CTM1065::OnLButtonDown() {
    if (tmkit::onFrame(1)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetPopCell());
    }
    return 0;
}

int CTM1065::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1065::OnPopCellClick1() {
    return tmkit::itemStep(GetPopCell(), 2);
}

int CTM1065::OnButtonClick2() {
    return tmkit::confirmByButton(kAlignment);
}

CMenu_PlixMain* CTM1065::GetMainMenu() {
    return tmkit::member(&CTM1065::m_pMenu);
}

CPopPlixCell* CTM1065::GetPopCell() {
    return tmkit::member(&CTM1065::m_pPopCell);
}

REGISTER_TM(1065, CTM1065);

} // namespace q1065
