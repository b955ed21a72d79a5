// Question 1119: replace every 女 by male with the replace dialog, confirm the count and close the dialog.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

namespace q1119 {

namespace {

constexpr std::uint32_t kEditStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE;

} // namespace

class CTM1119 : public CFrameMgr {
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
    CEditEx* m_pEditReplace = nullptr;
    CButtonST* m_pBtnReplaceAll = nullptr;
    CButtonST* m_pBtnOK = nullptr;
    CButtonST* m_pBtnClose = nullptr;
};

void CTM1119::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    switch (n) {
    case 1:
        // This menu is set up with 2, 13 instead of the 2, 12 used by the find questions, and its
        // key route is Ctrl+H instead of Ctrl+F.
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 2, 13, &OnMainMenuClick1);
        break;
    case 2:
        // The find and replace boxes are stacked one above the other, with the same width and
        // style.
        m_pEditFind = tmkit::edit(frame, rectLTRB(263, 258, 590, 274), QString(), kEditStyle);
        m_pEditReplace = tmkit::edit(frame, rectLTRB(263, 282, 590, 298), QString(), kEditStyle);
        m_pBtnReplaceAll =
            tmkit::imageButton(frame, QPoint(182, 349), QStringLiteral("qbth"), &OnButtonClick2);
        break;
    case 3:
        m_pBtnOK = tmkit::imageButton(frame, QPoint(366, 341), QStringLiteral("ok"), &OnButtonClick3);
        break;
    case 4:
        m_pBtnClose = tmkit::imageButton(frame, QPoint(544, 349), QStringLiteral("close"), &OnButtonClick4);
        break;
    default:
        break;
    }
}

// Ctrl+H on frame 1 calls next(2); the menu route calls itemStep(menu, 1) instead.
void CTM1119::OnKeyDown(unsigned vk, unsigned, unsigned) {
    if (tmkit::onFrame(1) && vk == VK_H && tmkit::ctrlDown())
        tmkit::next(2);
}

// A left click on frame 1 closes the main menu.
int CTM1119::OnLButtonDown() {
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1119::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1119::OnButtonClick2() {
    // Both boxes are read together, only when replace-all is pressed, and each must match exactly.
    // 女 with Male fails, as does male followed by a space. Neither box is checked while it is
    // being typed in.
    const CTM1119* q = tmkit::question<CTM1119>();
    if (q && tmkit::text(q->m_pEditFind) == QStringLiteral("女") &&
        tmkit::text(q->m_pEditReplace) == QStringLiteral("male"))
        tmkit::next(1);
    return 0;
}

// The count message's ok button on frame 3 and the close button on frame 4 need no check.
int CTM1119::OnButtonClick3() {
    return tmkit::stepOn(3);
}

int CTM1119::OnButtonClick4() {
    return tmkit::stepOn(4);
}

// Static accessor for the menu, used by the frame 1 handlers.
CMenu_PlixMain* CTM1119::GetMainMenu() {
    return tmkit::member(&CTM1119::m_pMenu);
}

REGISTER_TM(1119, CTM1119);

} // namespace q1119
