// Question 1241: Shift+click a sheet tab, open the print dialog (File menu, Ctrl+P or toolbar), tick the
// first box, clear the second, set the copies to 5, confirm, then confirm the second panel.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonex.h"
#include "simui/buttonst.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"
#include "simui/spinbuttonctrlex.h"
#include "simui/tbplix.h"

namespace q1241 {

namespace {

// Hit area for the sheet tab that must be Shift+clicked on frame 1.
constexpr tmkit::Rect kTab{178, 233, 504, 519};

} // namespace

// Four frames: frame 1 waits for a Shift+click on the tab and frame 2 offers the ways into the
// print dialog. Frame 3 is the dialog, and frame 4 is a second panel with its own OK.
class CTM1241 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick2();
    static int OnTbGeneralClick2();
    static int OnButtonClick3();
    static int OnButtonClick4();
    static CMenu_PlixMain* GetMainMenu();
    static CTbPlixGeneral* GetTbGeneral();

    CMenu_PlixMain* m_pMenu = nullptr;
    CTbPlixGeneral* m_pTbGeneral = nullptr;
    CButtonEx* m_pCheck1 = nullptr;
    CButtonEx* m_pCheck2 = nullptr;
    CEditEx* m_pEdit = nullptr;
    CSpinButtonCtrlEx* m_pSpin = nullptr;
    CButtonST* m_pBtnOK3 = nullptr;
    CButtonST* m_pBtnOK4 = nullptr;
};

void CTM1241::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    // No controls are built for frame 1, whose step is taken in OnLButtonDown. The menu and
    // toolbar therefore go on frame 2 here.
    if (n == 2) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 1, 9, &OnMainMenuClick2);
        m_pTbGeneral = tmkit::toolbarStep(frame, &GetTbGeneral, 5, &OnTbGeneralClick2);
    } else if (n == 3) {
        // Each box starts in the opposite of its wanted state, the first cleared and the second
        // checked, so the dialog as first shown never passes.
        m_pCheck1 = tmkit::checkBox(frame, rectLTRB(516, 243, 526, 253), BST_UNCHECKED);
        m_pCheck2 = tmkit::checkBox(frame, rectLTRB(470, 393, 480, 403), BST_CHECKED);
        m_pEdit =
            tmkit::edit(frame, rectLTRB(558, 307, 599, 323), QString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        m_pSpin = tmkit::spinButton(frame, rectLTRB(600, 307, 615, 323), m_pEdit, 0, 100, 1);
        m_pBtnOK3 = tmkit::imageButton(frame, {464, 424}, QStringLiteral("ok"), &OnButtonClick3);
    } else if (n == 4) {
        // The second panel has only an OK button, placed apart from the dialog's.
        m_pBtnOK4 = tmkit::imageButton(frame, {326, 338}, QStringLiteral("ok"), &OnButtonClick4);
    }
}

// Ctrl+P is a way of its own (method 2), as in the other print questions, so that every way the hint names
// can be ticked; the toolbar button is method 3.
void CTM1241::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // Checks frame 2 rather than 1, because frame 1 is the sheet-tab step in this question.
    if (tmkit::onFrame(2) && vk == VK_P && tmkit::ctrlDown())
        tmkit::next(2);
}

int CTM1241::OnLButtonDown() {
    // Needs frame 1, Shift held and the cursor inside kTab all at once. A Shift+click elsewhere or
    // a plain click on the tab does nothing.
    if (tmkit::onFrame(1) && tmkit::shiftDown() && kTab.contains(tmkit::cursor())) {
        tmkit::next(1);
    } else if (tmkit::onFrame(2)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetTbGeneral());
    }
    return 0;
}

int CTM1241::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1241::OnTbGeneralClick2() {
    return tmkit::itemStep(GetTbGeneral(), 3);
}

int CTM1241::OnButtonClick3() {
    const CTM1241* q = tmkit::question<CTM1241>();
    // Needs the first box checked, the second cleared and the copies spin at 5. If any one is off,
    // the frame stays.
    if (q && tmkit::onFrame(3) && tmkit::checked(q->m_pCheck1) && tmkit::cleared(q->m_pCheck2) &&
        q->m_pSpin && q->m_pSpin->GetPos() == 5)
        tmkit::next(1);
    return 0;
}

int CTM1241::OnButtonClick4() {
    // The second panel's OK adds no condition beyond what stepOn does with frame 4.
    return tmkit::stepOn(4);
}

CMenu_PlixMain* CTM1241::GetMainMenu() {
    return tmkit::member(&CTM1241::m_pMenu);
}

CTbPlixGeneral* CTM1241::GetTbGeneral() {
    return tmkit::member(&CTM1241::m_pTbGeneral);
}

REGISTER_TM(1241, CTM1241);

} // namespace q1241
