// Question 1021: open a password-protected workbook by the File menu, the toolbar, the task pane or Ctrl+O.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"
#include "simui/tbplix.h"

namespace q1021 {

namespace {

// kPaneOpen is tested on frame 1 and calls next(3). kWorkbookFile is tested on frame 2 and calls
// next(1).
constexpr tmkit::Rect kPaneOpen{616, 696, 191, 212};
constexpr tmkit::Rect kWorkbookFile{223, 319, 195, 212};
// The Open dialog, confirmed by Open or Enter once the file is chosen.
constexpr tmkit::Dialog kOpen{.frame = 3};

} // namespace

class CTM1021 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnTbGeneralClick1();
    static int OnButtonClick3();
    static int OnButtonClick4();
    static CMenu_PlixMain* GetMainMenu();
    static CTbPlixGeneral* GetTbGeneral();

    CMenu_PlixMain* m_pMenu = nullptr;
    CTbPlixGeneral* m_pTbGeneral = nullptr;
    CButtonST* m_pBtnOpen = nullptr;
    CButtonST* m_pBtnOK = nullptr;
    CEditEx* m_pEditPassword = nullptr;

    // The password box holds the workbook's password in any letter case.
    static bool PasswordTyped();
};

namespace {

// The password dialog, confirmed by OK or Enter.
constexpr tmkit::Dialog kPassword{.frame = 4, .holds = &CTM1021::PasswordTyped};

} // namespace

void CTM1021::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        // Frame 1 offers item 2 of menu 1 and toolbar button 2. The pane entry and Ctrl+O are
        // handled in the shared handlers.
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 1, 2, &OnMainMenuClick1);
        m_pTbGeneral = tmkit::toolbarStep(frame, &GetTbGeneral, 2, &OnTbGeneralClick1);
    } else if (n == 3) {
        m_pBtnOpen = tmkit::imageButton(frame, {597, 418}, QStringLiteral("open"), &OnButtonClick3);
    } else if (n == 4) {
        // The box starts empty and hides input. PasswordTyped lowers the text before comparing, so
        // differences in letter case pass.
        m_pEditPassword =
            tmkit::edit(frame, rectLTRB(268, 293, 532, 307), QString(), tmkit::kEditStyle | ES_PASSWORD);
        m_pBtnOK = tmkit::imageButton(frame, {372, 322}, QStringLiteral("ok"), &OnButtonClick4);
    }
}

bool CTM1021::PasswordTyped() {
    // For example, typed QMRT or Qmrt lowers to qmrt and matches, while qmrt with a trailing space
    // does not.
    return tmkit::lower(tmkit::text(tmkit::member(&CTM1021::m_pEditPassword))) == QStringLiteral("qmrt");
}

void CTM1021::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // Ctrl+O on frame 1 calls next(4). Otherwise Enter is tried on the Open dialog first, and on
    // the password dialog only if that call returns false.
    if (tmkit::onFrame(1) && vk == VK_O && tmkit::ctrlDown())
        tmkit::next(4);
    else
        tmkit::confirmByEnter(kOpen, vk) || tmkit::confirmByEnter(kPassword, vk);
}

int CTM1021::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    // On frame 1 the menu and toolbar are closed after the pane test, whether or not it hit.
    if (tmkit::onFrame(1)) {
        if (kPaneOpen.contains(at))
            tmkit::next(3);
        tmkit::close(GetMainMenu());
        tmkit::close(GetTbGeneral());
    } else if (tmkit::onFrame(2) && kWorkbookFile.contains(at)) {
        tmkit::next(1);
    }
    return 0;
}

int CTM1021::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1021::OnTbGeneralClick1() {
    return tmkit::itemStep(GetTbGeneral(), 2);
}

int CTM1021::OnButtonClick3() {
    // Open and Enter share kOpen on frame 3, and OK and Enter share kPassword on frame 4.
    return tmkit::confirmByButton(kOpen);
}

int CTM1021::OnButtonClick4() {
    return tmkit::confirmByButton(kPassword);
}

CMenu_PlixMain* CTM1021::GetMainMenu() {
    return tmkit::member(&CTM1021::m_pMenu);
}

CTbPlixGeneral* CTM1021::GetTbGeneral() {
    return tmkit::member(&CTM1021::m_pTbGeneral);
}

REGISTER_TM(1021, CTM1021);

} // namespace q1021
