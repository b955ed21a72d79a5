// Question 1097: copy a cell, click the target, paste special, tick the dialog's check box.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonex.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"
#include "simui/tbplix.h"

namespace q1097 {

namespace {

// Runs a four-frame copy and paste-special task. Frame 1 offers copy by main menu, cell popup,
// toolbar or Ctrl+C, and frame 2 waits for a left click on the target cell. Frame 3 offers paste
// special by main menu, popup or the paste options menu, and frame 4 is a dialog with one check
// box. The menu and popup getters use memberOnFrame to pick the frame-1 or frame-3 field.
// OnLButtonDown is also the paste button's click handler, so a click on that button gets the same
// cursor test as a frame click.
constexpr tmkit::Rect kSourceCells{106, 506, 161, 182};
constexpr tmkit::Rect kTargetCellClick{36, 108, 339, 359};
constexpr tmkit::Rect kTargetCell{36, 107, 338, 359};
// The arrow beside the toolbar's paste button, which drops the paste options (menu 274).
constexpr tmkit::Rect kPasteArrow{204, 238, 50, 72};
// The menu shows its top-left corner one pixel lower, at (204, 75).
constexpr QPoint kPasteOptionsAt(204, 74);
// kPasteOptions is the menu that tmkit::menuCommand tracks; a returned kTranspose or kPasteSpecial
// steps on.
constexpr int kPasteOptions = 274;
constexpr int kTranspose = 33694;
constexpr int kPasteSpecial = 33696;
constexpr QPoint kPasteButton(201, 50);
const QRect kCheckBox = rectLTRB(403, 331, 413, 341);
constexpr QPoint kOK(376, 353);

} // namespace

class CTM1097 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnMainMenuClick3();
    static int OnPopCellClick1();
    static int OnPopCellClick3();
    static int OnTbGeneralClick1();
    static int OnButtonClick4();
    static CMenu_PlixMain* GetMainMenu();
    static CPopPlixCell* GetPopCell();
    static CTbPlixGeneral* GetTbGeneral();

    CMenu_PlixMain* m_pMenu1 = nullptr;
    CPopPlixCell* m_pPopCell1 = nullptr;
    CTbPlixGeneral* m_pTbGeneral = nullptr;
    CMenu_PlixMain* m_pMenu3 = nullptr;
    CPopPlixCell* m_pPopCell3 = nullptr;
    CButtonST* m_pBtnPaste = nullptr;
    CButtonEx* m_pCheck = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1097::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    switch (n) {
    case 1: {
        m_pMenu1 = tmkit::menuStep(frame, &GetMainMenu, 2, 4, &OnMainMenuClick1);
        m_pPopCell1 = tmkit::popupStep(frame, &GetPopCell, 2, &OnPopCellClick1);
        m_pTbGeneral = tmkit::toolbarStep(frame, &GetTbGeneral, 8, &OnTbGeneralClick1);
        break;
    }
    case 3: {
        m_pMenu3 = tmkit::menuStep(frame, &GetMainMenu, 2, 6, &OnMainMenuClick3);
        m_pPopCell3 = tmkit::popupStep(frame, &GetPopCell, 4, &OnPopCellClick3);
        // Its click is a left button down on the frame: the paste arrow lies under the button.
        m_pBtnPaste = tmkit::imageButton(frame, kPasteButton, QStringLiteral("zhantie"), &OnLButtonDown);
        m_pBtnPaste->SetTooltipText(QStringLiteral("粘贴"));
        break;
    }
    case 4:
        // The box starts unchecked, so OK passes only after the user ticks it.
        m_pCheck = tmkit::checkBox(frame, kCheckBox, BST_UNCHECKED);
        m_pBtnOK = tmkit::imageButton(frame, kOK, QStringLiteral("ok"), &OnButtonClick4);
        break;
    default:
        break;
    }
}

void CTM1097::OnKeyDown(unsigned vk, unsigned, unsigned) {
    if (tmkit::onFrame(1) && vk == VK_C && tmkit::ctrlDown())
        tmkit::next(4);
}

int CTM1097::OnRButtonDown() {
    const QPoint at = tmkit::cursor();
    // The popup opens only over the copied range on frame 1 and over the target cell on frame 3.
    if ((tmkit::onFrame(1) && kSourceCells.contains(at)) || (tmkit::onFrame(3) && kTargetCell.contains(at)))
        tmkit::showPopupAtCursor(GetPopCell());
    return 0;
}

int CTM1097::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    // On frame 1, a left click only closes components; the step there comes from a menu, popup or
    // toolbar item, or from Ctrl+C.
    if (tmkit::onFrame(1)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetTbGeneral());
        tmkit::close(GetPopCell());
    } else if (tmkit::onFrame(2)) {
        if (kTargetCellClick.contains(at))
            tmkit::next(1);
    } else if (tmkit::onFrame(3) && kPasteArrow.contains(at)) {
        const int command = tmkit::menuCommand(kPasteOptions, kPasteOptionsAt);
        if (command == kPasteSpecial || command == kTranspose)
            tmkit::next(2);
    }
    return 0;
}

int CTM1097::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1097::OnMainMenuClick3() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1097::OnPopCellClick1() {
    return tmkit::itemStep(GetPopCell(), 3);
}

int CTM1097::OnPopCellClick3() {
    return tmkit::itemStep(GetPopCell(), 3);
}

int CTM1097::OnTbGeneralClick1() {
    return tmkit::itemStep(GetTbGeneral(), 2);
}

int CTM1097::OnButtonClick4() {
    if (tmkit::checked(tmkit::member(&CTM1097::m_pCheck)))
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1097::GetMainMenu() {
    return tmkit::memberOnFrame<CTM1097, CMenu_PlixMain>({{1, &CTM1097::m_pMenu1}, {3, &CTM1097::m_pMenu3}});
}

CPopPlixCell* CTM1097::GetPopCell() {
    return tmkit::memberOnFrame<CTM1097, CPopPlixCell>(
        {{1, &CTM1097::m_pPopCell1}, {3, &CTM1097::m_pPopCell3}});
}

CTbPlixGeneral* CTM1097::GetTbGeneral() {
    // The toolbar exists only on frame 1, so unlike the other getters this one reads a single
    // field.
    return tmkit::member(&CTM1097::m_pTbGeneral);
}

REGISTER_TM(1097, CTM1097);

} // namespace q1097
