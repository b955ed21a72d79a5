// Question 1244: header and footer: set both the header and the footer to "(无)", confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/comboboxex.h"
#include "simui/menuplixmain.h"

namespace q1244 {

// Two frames: open the header and footer dialog from menu 3, then set both lists to the first
// entry and confirm.
class CTM1244 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnButtonClick2();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CComboBox_Ex* m_pComboHeader = nullptr;
    CComboBox_Ex* m_pComboFooter = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

namespace {

// Both combos are filled from this one list, so index kNone names the same entry in each.
QStringList headerTexts() {
    return {QStringLiteral("(无)"),    QStringLiteral("二班成绩表"),
            QStringLiteral("第 1 页"), QStringLiteral("第 1 页，共 1 页"),
            QStringLiteral("Sheet1"),  QStringLiteral("第 1 页,Sheet1")};
}

// Index of the first entry in headerTexts.
constexpr int kNone = 0;

} // namespace

void CTM1244::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        // Item 8 of menu 3 opens the dialog.
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 3, 8, &OnMainMenuClick1);
    } else if (n == 2) {
        // The header gets 1 and the footer 3 here, neither equal to kNone, so OK on an untouched
        // dialog fails.
        m_pComboHeader = tmkit::comboBox(frame, rectLTRB(185, 242, 508, 340), headerTexts(), 1);
        m_pComboFooter = tmkit::comboBox(frame, rectLTRB(185, 316, 508, 420), headerTexts(), 3);
        m_pBtnOK = tmkit::imageButton(frame, {466, 436}, QStringLiteral("ok"), &OnButtonClick2);
    }
}

// This question has no keyboard way.
void CTM1244::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1244::OnLButtonDown() {
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1244::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1244::OnButtonClick2() {
    const CTM1244* q = tmkit::question<CTM1244>();
    // Both selections must be kNone. With one set and the other left at 3, the click does nothing.
    if (q && tmkit::onFrame(2) && q->m_pComboHeader && q->m_pComboFooter &&
        q->m_pComboHeader->GetCurSel() == kNone && q->m_pComboFooter->GetCurSel() == kNone)
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1244::GetMainMenu() {
    return tmkit::member(&CTM1244::m_pMenu);
}

REGISTER_TM(1244, CTM1244);

} // namespace q1244
