// Question 1099: copy a cell, change sheet, click the target, paste special, choose the dialog's third
// option.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonex.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"
#include "simui/tbplix.h"

#include <array>

namespace q1099 {

namespace {

// Runs a five-frame paste-special task across sheets. Frame 1 offers copy by main menu, cell
// popup, toolbar or Ctrl+C; frame 2 waits for a click on kSheetTab; frame 3 waits for a click on
// the target cell. Frame 4 offers paste special by main menu, popup or the paste options menu, and
// frame 5 is a dialog of eight radio buttons. The menu and popup getters use memberOnFrame to pick
// frame 1's or frame 4's fields. OnLButtonDown is also the click handler of frame 4's paste
// button, and OK passes only when radio 2 alone is checked.
constexpr tmkit::Rect kSourceCells{251, 539, 160, 240};
constexpr tmkit::Rect kSheetTab{67, 123, 502, 520};
// The target's click and popup rects differ by one unit on three bounds: 107 against 106 on the
// first, and 160–180 against 161–181 on the last two.
constexpr tmkit::Rect kTargetCellClick{107, 180, 160, 180};
constexpr tmkit::Rect kTargetCell{106, 180, 161, 181};
// The arrow beside the toolbar's paste button, which drops the paste options (menu 274).
constexpr tmkit::Rect kPasteArrow{204, 238, 50, 72};
// The menu shows its top-left corner one pixel lower, at (204, 75).
constexpr QPoint kPasteOptionsAt(204, 74);
constexpr int kPasteOptions = 274;
constexpr int kPasteSpecial = 33696;
constexpr QPoint kPasteButton(201, 50);
// The radios form two columns of four, left column first: indices 0 to 3 have left edge 274 and
// indices 4 to 7 have left edge 402, so index 2 is the third radio of the left column.
const QRect kRadios[8] = {rectLTRB(274, 243, 288, 256), rectLTRB(274, 261, 288, 273),
                          rectLTRB(274, 279, 288, 291), rectLTRB(274, 297, 288, 309),
                          rectLTRB(402, 243, 415, 256), rectLTRB(402, 261, 415, 273),
                          rectLTRB(402, 279, 415, 291), rectLTRB(402, 297, 415, 309)};
constexpr QPoint kOK(376, 353);

} // namespace

class CTM1099 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnMainMenuClick4();
    static int OnPopCellClick1();
    static int OnPopCellClick4();
    static int OnTbGeneralClick1();
    static int OnButtonClick5();
    static CMenu_PlixMain* GetMainMenu();
    static CPopPlixCell* GetPopCell();
    static CTbPlixGeneral* GetTbGeneral();

    CMenu_PlixMain* m_pMenu1 = nullptr;
    CPopPlixCell* m_pPopCell1 = nullptr;
    CTbPlixGeneral* m_pTbGeneral = nullptr;
    CMenu_PlixMain* m_pMenu4 = nullptr;
    CPopPlixCell* m_pPopCell4 = nullptr;
    CButtonST* m_pBtnPaste = nullptr;
    // The slots stay null pointers until InitFrame(5) fills every one.
    std::array<CButtonEx*, 8> m_pRadios{};
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1099::InitFrame(int n) {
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
    case 4: {
        m_pMenu4 = tmkit::menuStep(frame, &GetMainMenu, 2, 6, &OnMainMenuClick4);
        m_pPopCell4 = tmkit::popupStep(frame, &GetPopCell, 4, &OnPopCellClick4);
        // Its click is a left button down on the frame: the paste arrow lies under the button.
        m_pBtnPaste = tmkit::imageButton(frame, kPasteButton, QStringLiteral("zhantie"), &OnLButtonDown);
        m_pBtnPaste->SetTooltipText(QStringLiteral("粘贴"));
        break;
    }
    case 5:
        // Radio 0 starts checked, so OK fails until the user moves the check: with only radio 0
        // checked, onlyChecked(m_pRadios, 2) is false.
        for (size_t k = 0; k < m_pRadios.size(); ++k)
            m_pRadios[k] = tmkit::radioButton(frame, kRadios[k], k == 0 ? BST_CHECKED : BST_UNCHECKED);
        m_pBtnOK = tmkit::imageButton(frame, kOK, QStringLiteral("ok"), &OnButtonClick5);
        break;
    default:
        break;
    }
}

void CTM1099::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // Only frame 1 reacts to a key, and only to C with Ctrl held.
    if (tmkit::onFrame(1) && vk == VK_C && tmkit::ctrlDown())
        tmkit::next(4);
}

int CTM1099::OnRButtonDown() {
    const QPoint at = tmkit::cursor();
    // The popup opens only over the copied range on frame 1 and over the target cell on frame 4.
    if ((tmkit::onFrame(1) && kSourceCells.contains(at)) || (tmkit::onFrame(4) && kTargetCell.contains(at)))
        tmkit::showPopupAtCursor(GetPopCell());
    return 0;
}

int CTM1099::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    if (tmkit::onFrame(1)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetTbGeneral());
        tmkit::close(GetPopCell());
    } else if (tmkit::onFrame(2)) {
        if (kSheetTab.contains(at))
            tmkit::next(1);
    } else if (tmkit::onFrame(3)) {
        if (kTargetCellClick.contains(at))
            tmkit::next(1);
    } else if (tmkit::onFrame(4)) {
        // Only kPasteSpecial counts here, and the click must land on kPasteArrow first; otherwise
        // the && stops before the options menu is ever shown.
        if (kPasteArrow.contains(at) &&
            tmkit::menuCommandChosen(kPasteOptions, kPasteOptionsAt, kPasteSpecial))
            tmkit::next(2);
        // Frame 4's own components: after a step the getters answer for the next frame, which has none.
        tmkit::close(GetMainMenu());
        tmkit::close(GetPopCell());
    }
    return 0;
}

int CTM1099::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1099::OnMainMenuClick4() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1099::OnPopCellClick1() {
    return tmkit::itemStep(GetPopCell(), 3);
}

int CTM1099::OnPopCellClick4() {
    return tmkit::itemStep(GetPopCell(), 3);
}

int CTM1099::OnTbGeneralClick1() {
    return tmkit::itemStep(GetTbGeneral(), 2);
}

int CTM1099::OnButtonClick5() {
    // If tmkit::question returns no CTM1099, the OK click does nothing.
    const CTM1099* q = tmkit::question<CTM1099>();
    if (q && tmkit::onlyChecked(q->m_pRadios, 2))
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1099::GetMainMenu() {
    return tmkit::memberOnFrame<CTM1099, CMenu_PlixMain>({{1, &CTM1099::m_pMenu1}, {4, &CTM1099::m_pMenu4}});
}

CPopPlixCell* CTM1099::GetPopCell() {
    return tmkit::memberOnFrame<CTM1099, CPopPlixCell>(
        {{1, &CTM1099::m_pPopCell1}, {4, &CTM1099::m_pPopCell4}});
}

CTbPlixGeneral* CTM1099::GetTbGeneral() {
    // The toolbar is built on frame 1 only, so this getter reads one field.
    return tmkit::member(&CTM1099::m_pTbGeneral);
}

REGISTER_TM(1099, CTM1099);

} // namespace q1099
