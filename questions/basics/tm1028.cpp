// Question 1028: type a title and a manager on the summary tab of the workbook's properties.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"

namespace q1028 {

// Frame 1 opens the properties from the menu, frame 2 clicks the summary tab, and frame 3 takes
// the two fields and OK. OK is the only check of the typed text.
class CTM1028 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnButtonClick2();
    static int OnButtonClick3();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CButtonST* m_pBtnTab = nullptr;
    CEditEx* m_pEdit1 = nullptr;
    CEditEx* m_pEdit2 = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1028::InitFrame(int n) {
    // Only the left-click handler is installed, so Enter cannot confirm this dialog.
    CFrame* frame = tmkit::beginFrame(this, n, {.lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 1, 11, &OnMainMenuClick1);
    } else if (n == 2) {
        m_pBtnTab = tmkit::imageButton(frame, {281, 96}, QStringLiteral("zhaiyao"), &OnButtonClick2);
    } else if (n == 3) {
        // Both fields start empty.
        m_pEdit1 = tmkit::edit(frame, rectLTRB(304, 127, 548, 142), QString());
        m_pEdit2 = tmkit::edit(frame, rectLTRB(304, 183, 548, 199), QString());
        m_pBtnOK = tmkit::imageButton(frame, {408, 480}, QStringLiteral("ok"), &OnButtonClick3);
    }
}

int CTM1028::OnLButtonDown() {
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1028::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1028::OnButtonClick2() {
    return tmkit::stepOn(2);
}

int CTM1028::OnButtonClick3() {
    // The instance is fetched once so both fields can be read. A null result, or a frame other
    // than 3, means no advance.
    const CTM1028* q = tmkit::question<CTM1028>();
    // Both texts must equal their expected strings exactly by ==. If either differs, OK does
    // nothing and the user can correct and click again.
    if (q && tmkit::onFrame(3) && tmkit::text(q->m_pEdit1) == QStringLiteral("成绩") &&
        tmkit::text(q->m_pEdit2) == QStringLiteral("班主任"))
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1028::GetMainMenu() {
    return tmkit::member(&CTM1028::m_pMenu);
}

REGISTER_TM(1028, CTM1028);

} // namespace q1028
