// Question 1117: find 女 with the find dialog, find the next match twice and close the dialog.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

namespace q1117 {

namespace {

constexpr std::uint32_t kEditStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE;

} // namespace

class CTM1117 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnButtonClick2();
    static int OnButtonClick3();
    static int OnButtonClick4();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CEditEx* m_pEditFind = nullptr;
    CButtonST* m_pBtnFindNext2 = nullptr;
    CButtonST* m_pBtnFindNext3 = nullptr;
    CButtonST* m_pBtnClose = nullptr;
};

void CTM1117::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    // Frame 2 holds the find box and the first find-next button, frame 3 a second find-next button
    // at the same point, and frame 4 the close button.
    if (n == 1) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 2, 12, &OnMainMenuClick1);
    } else if (n == 2) {
        m_pEditFind = tmkit::edit(frame, rectLTRB(263, 258, 590, 274), QString(), kEditStyle);
        m_pBtnFindNext2 =
            tmkit::imageButton(frame, QPoint(428, 349), QStringLiteral("czxyg"), &OnButtonClick2);
    } else if (n == 3) {
        m_pBtnFindNext3 =
            tmkit::imageButton(frame, QPoint(428, 349), QStringLiteral("czxyg"), &OnButtonClick3);
    } else if (n == 4) {
        m_pBtnClose = tmkit::imageButton(frame, QPoint(544, 349), QStringLiteral("close"), &OnButtonClick4);
    }
}

// Ctrl+F on frame 1 calls next(2), as the keyboard alternative to the menu's itemStep(menu, 1).
void CTM1117::OnKeyDown(unsigned vk, unsigned, unsigned) {
    if (tmkit::onFrame(1) && vk == VK_F && tmkit::ctrlDown())
        tmkit::next(2);
}

// A left click on frame 1 closes the main menu; other frames ignore it here.
int CTM1117::OnLButtonDown() {
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1117::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1117::OnButtonClick2() {
    // Only the first find-next press reads the find box. It must hold exactly 女, and the second
    // press on frame 3 checks no text at all.
    const CTM1117* q = tmkit::question<CTM1117>();
    if (q && tmkit::text(q->m_pEditFind) == QStringLiteral("女"))
        tmkit::next(1);
    return 0;
}

// Frame 2's button lies at the same place: each frame's button takes only its own frame's step.
int CTM1117::OnButtonClick3() {
    return tmkit::stepOn(3);
}

// Closing the dialog needs no check; frame 4 goes straight to stepOn.
int CTM1117::OnButtonClick4() {
    return tmkit::stepOn(4);
}

// Static accessor for the menu pointer, so the static handlers can close the menu and step it.
CMenu_PlixMain* CTM1117::GetMainMenu() {
    return tmkit::member(&CTM1117::m_pMenu);
}

REGISTER_TM(1117, CTM1117);

} // namespace q1117
