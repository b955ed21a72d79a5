// Question 1101: insert a hyperlink and type its web address.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"
#include "simui/tbplix.h"

namespace q1101 {

namespace {

// Cell area in the order left, right, top, bottom. Right clicks inside it on frame 1 open the cell
// popup, and right clicks outside open nothing.
constexpr tmkit::Rect kCells{251, 467, 180, 202};
const QRect kAddressBox = rectLTRB(252, 385, 590, 401);
constexpr QPoint kOK(532, 417);
// The address the learner is asked to link to, compared exactly.
const QString kWebAddress = QStringLiteral("http://www.velmora.com");

} // namespace

class CTM1101 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnPopCellClick1();
    static int OnTbGeneralClick1();
    static int OnButtonClick2();
    static CMenu_PlixMain* GetMainMenu();
    static CPopPlixCell* GetPopCell();
    static CTbPlixGeneral* GetTbGeneral();

    CMenu_PlixMain* m_pMenu = nullptr;
    CPopPlixCell* m_pPopCell = nullptr;
    CTbPlixGeneral* m_pTbGeneral = nullptr;
    CEditEx* m_pEdit = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1101::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        // Frame 1 offers three routes to the dialog: the main menu, the cell popup and the
        // toolbar. OnKeyDown adds Ctrl+K as a fourth.
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 4, 13, &OnMainMenuClick1);
        m_pPopCell = tmkit::popupStep(frame, &GetPopCell, 10, &OnPopCellClick1);
        m_pTbGeneral = tmkit::toolbarStep(frame, &GetTbGeneral, 13, &OnTbGeneralClick1);
    } else if (n == 2) {
        // Starts empty, so the text the learner types must by itself equal kWebAddress.
        m_pEdit = tmkit::edit(frame, kAddressBox, QString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        m_pBtnOK = tmkit::imageButton(frame, kOK, QStringLiteral("ok"), &OnButtonClick2);
    }
}

void CTM1101::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // The shortcut calls next(4), while the menu, popup and toolbar routes go through itemStep
    // instead.
    if (tmkit::onFrame(1) && vk == VK_K && tmkit::ctrlDown())
        tmkit::next(4);
}

int CTM1101::OnRButtonDown() {
    if (tmkit::onFrame(1) && kCells.contains(tmkit::cursor()))
        tmkit::showPopupAtCursor(GetPopCell());
    return 0;
}

int CTM1101::OnLButtonDown() {
    // A left click anywhere on frame 1 closes all three, so an opened menu, toolbar list or popup
    // does not stay up after a stray click.
    if (tmkit::onFrame(1)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetTbGeneral());
        tmkit::close(GetPopCell());
    }
    return 0;
}

int CTM1101::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1101::OnPopCellClick1() {
    return tmkit::itemStep(GetPopCell(), 3);
}

int CTM1101::OnTbGeneralClick1() {
    return tmkit::itemStep(GetTbGeneral(), 2);
}

int CTM1101::OnButtonClick2() {
    if (tmkit::text(tmkit::member(&CTM1101::m_pEdit)) == kWebAddress)
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1101::GetMainMenu() {
    return tmkit::member(&CTM1101::m_pMenu);
}

CPopPlixCell* CTM1101::GetPopCell() {
    // Static like the other getters, so each callback fetches the live component rather than
    // holding its own copy.
    return tmkit::member(&CTM1101::m_pPopCell);
}

CTbPlixGeneral* CTM1101::GetTbGeneral() {
    return tmkit::member(&CTM1101::m_pTbGeneral);
}

REGISTER_TM(1101, CTM1101);

} // namespace q1101
