// Question 1116: find Dovrim with the find dialog, find the next match and close the dialog.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

namespace q1116 {

namespace {

constexpr std::uint32_t kEditStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE;

} // namespace

class CTM1116 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnButtonClick2();
    static int OnButtonClick3();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CEditEx* m_pEditFind = nullptr;
    CButtonST* m_pBtnFindNext = nullptr;
    CButtonST* m_pBtnClose = nullptr;
};

void CTM1116::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    // Frame 1 offers the menu route, frame 2 the find box with its find-next button, and frame 3
    // only the close button.
    if (n == 1) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 2, 12, &OnMainMenuClick1);
    } else if (n == 2) {
        m_pEditFind = tmkit::edit(frame, rectLTRB(263, 258, 590, 274), QString(), kEditStyle);
        m_pBtnFindNext =
            tmkit::imageButton(frame, QPoint(428, 349), QStringLiteral("czxyg"), &OnButtonClick2);
    } else if (n == 3) {
        m_pBtnClose = tmkit::imageButton(frame, QPoint(544, 349), QStringLiteral("close"), &OnButtonClick3);
    }
}

// Ctrl+F on frame 1 is the keyboard route. It calls next(2), whereas the menu route goes through
// itemStep(menu, 1). F without Ctrl does nothing.
void CTM1116::OnKeyDown(unsigned vk, unsigned, unsigned) {
    if (tmkit::onFrame(1) && vk == VK_F && tmkit::ctrlDown())
        tmkit::next(2);
}

// Any left click on frame 1 closes the main menu; on later frames a click is ignored here.
int CTM1116::OnLButtonDown() {
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1116::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1116::OnButtonClick2() {
    // The search text is read only when find-next is pressed and must be exactly Dovrim. Case
    // matters, so dovrim or Dovrim with a trailing space fails.
    const CTM1116* q = tmkit::question<CTM1116>();
    if (q && tmkit::text(q->m_pEditFind) == QStringLiteral("Dovrim"))
        tmkit::next(1);
    return 0;
}

// The close button checks nothing further and passes frame 3 to stepOn.
int CTM1116::OnButtonClick3() {
    return tmkit::stepOn(3);
}

CMenu_PlixMain* CTM1116::GetMainMenu() {
    return tmkit::member(&CTM1116::m_pMenu);
}

REGISTER_TM(1116, CTM1116);

} // namespace q1116
