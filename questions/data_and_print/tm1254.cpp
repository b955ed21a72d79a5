// Question 1254: Insert menu, Name, Define: type the name "考试科目", confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"

namespace q1254 {

// Frame 1 holds item 1 of submenu 04_09, and frame 2 holds the edit box and the OK button.
// OnButtonClick2 is the only handler that reads the edit box.
class CTM1254 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnButtonClick2();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CEditEx* m_pEditName = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1254::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        m_pMenu = tmkit::subMenuStep(frame, &GetMainMenu, "04_09", 1, &OnMainMenuClick1);
    } else if (n == 2) {
        // The box starts with an empty QString, so OK fails until text is typed.
        m_pEditName =
            tmkit::edit(frame, rectLTRB(210, 209, 498, 224), QString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        m_pBtnOK = tmkit::imageButton(frame, {515, 208}, QStringLiteral("ok"), &OnButtonClick2);
    }
}

void CTM1254::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1254::OnLButtonDown() {
    // Only frame 1 has a menu to close; clicks on frame 2 leave the dialog as it is.
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1254::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1254::OnButtonClick2() {
    const CTM1254* q = tmkit::question<CTM1254>();
    // The comparison is exact, so leading or trailing spaces, or any other text, keep the question
    // on frame 2. A null edit box also fails the test.
    if (q && tmkit::onFrame(2) && q->m_pEditName && tmkit::text(q->m_pEditName) == QStringLiteral("考试科目"))
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1254::GetMainMenu() {
    return tmkit::member(&CTM1254::m_pMenu);
}

REGISTER_TM(1254, CTM1254);

} // namespace q1254
