// Question 1020: give the workbook a password in the Options dialog's security tab, then save it.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"
#include "simui/tbplix.h"

namespace q1020 {

class CTM1020 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnMainMenuClick4();
    static int OnTbGeneralClick4();
    static int OnButtonClick2();
    static int OnButtonClick3();
    static CMenu_PlixMain* GetMainMenu();
    static CTbPlixGeneral* GetTbGeneral();

    CMenu_PlixMain* m_pMenu1 = nullptr;
    CButtonST* m_pBtnSafe = nullptr;
    CButtonST* m_pBtnOK = nullptr;
    CEditEx* m_pEditPassword1 = nullptr;
    CEditEx* m_pEditPassword2 = nullptr;
    CMenu_PlixMain* m_pMenu4 = nullptr;
    CTbPlixGeneral* m_pTbGeneral = nullptr;

    // Both password boxes hold the workbook's password exactly.
    static bool PasswordsTyped();
};

namespace {

// The password dialog, confirmed by OK or Enter.
constexpr tmkit::Dialog kPasswords{.frame = 3, .holds = &CTM1020::PasswordsTyped};
// Adds ES_PASSWORD to the kit's usual edit style, so both boxes on frame 3 hide what is typed.
constexpr std::uint32_t kPasswordStyle = tmkit::kEditStyle | ES_PASSWORD;

} // namespace

void CTM1020::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    switch (n) {
    case 1:
        // Frame 1 reaches the options through item 2 of menu 6. Frame 4 later offers saving by
        // item 4 of menu 1, toolbar button 3 or Ctrl+S.
        m_pMenu1 = tmkit::menuStep(frame, &GetMainMenu, 6, 2, &OnMainMenuClick1);
        break;
    case 2:
        // The frame-2 button's handler steps on with stepOn(2) and checks nothing.
        m_pBtnSafe = tmkit::imageButton(frame, {559, 166}, QStringLiteral("safe"), &OnButtonClick2);
        break;
    case 3:
        // Both boxes start empty. PasswordsTyped needs each to equal the same string exactly,
        // letter case included.
        m_pEditPassword1 = tmkit::edit(frame, rectLTRB(388, 216, 593, 231), QString(), kPasswordStyle);
        m_pEditPassword2 = tmkit::edit(frame, rectLTRB(388, 246, 593, 262), QString(), kPasswordStyle);
        m_pBtnOK = tmkit::imageButton(frame, {456, 412}, QStringLiteral("ok"), &OnButtonClick3);
        break;
    case 4: {
        m_pMenu4 = tmkit::menuStep(frame, &GetMainMenu, 1, 4, &OnMainMenuClick4);
        m_pTbGeneral = tmkit::toolbarStep(frame, &GetTbGeneral, 3, &OnTbGeneralClick4);
        break;
    }
    default:
        break;
    }
}

bool CTM1020::PasswordsTyped() {
    // A missing question object makes the test false before either box is read.
    const CTM1020* q = tmkit::question<CTM1020>();
    return q && tmkit::text(q->m_pEditPassword1) == QStringLiteral("qmrt") &&
           tmkit::text(q->m_pEditPassword2) == QStringLiteral("qmrt");
}

void CTM1020::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // Ctrl+S is taken only on frame 4. Every other key reaches confirmByEnter with kPasswords.
    if (tmkit::onFrame(4) && vk == VK_S && tmkit::ctrlDown())
        tmkit::next(3);
    else
        tmkit::confirmByEnter(kPasswords, vk);
}

int CTM1020::OnLButtonDown() {
    // Every left click, on any frame, passes the current frame's menu and toolbar to close.
    tmkit::close(GetMainMenu());
    tmkit::close(GetTbGeneral());
    return 0;
}

int CTM1020::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1020::OnMainMenuClick4() {
    // Frames 1 and 4 have separate handlers that make the same itemStep call with 1. GetMainMenu
    // gives each one the menu of the frame it runs on.
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1020::OnTbGeneralClick4() {
    return tmkit::itemStep(GetTbGeneral(), 2);
}

int CTM1020::OnButtonClick2() {
    return tmkit::stepOn(2);
}

int CTM1020::OnButtonClick3() {
    return tmkit::confirmByButton(kPasswords);
}

CMenu_PlixMain* CTM1020::GetMainMenu() {
    // Maps frame 1 to m_pMenu1 and frame 4 to m_pMenu4, so the shared handlers reach the right
    // menu.
    return tmkit::memberOnFrame<CTM1020, CMenu_PlixMain>({{1, &CTM1020::m_pMenu1}, {4, &CTM1020::m_pMenu4}});
}

CTbPlixGeneral* CTM1020::GetTbGeneral() {
    // Only frame 4 is listed, as only frame 4 builds the toolbar.
    return tmkit::memberOnFrame<CTM1020, CTbPlixGeneral>({{4, &CTM1020::m_pTbGeneral}});
}

REGISTER_TM(1020, CTM1020);

} // namespace q1020
