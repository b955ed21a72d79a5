// Question 1016: save the workbook as a template under a new name.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/comboboxex.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"

namespace q1016 {

class CTM1016 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnButtonClick2();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CComboBox_Ex* m_pComboType = nullptr;
    CButtonST* m_pBtnKeep = nullptr;
    CEditEx* m_pEditName = nullptr;
};

void CTM1016::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 1, 5, &OnMainMenuClick1);
    } else if (n == 2) {
        // The name box starts with a different string from the one OnButtonClick2 requires, so it
        // must be edited.
        m_pEditName = tmkit::edit(frame, rectLTRB(319, 419, 543, 435), QStringLiteral("成绩表"));
        // The list starts at selection 0. OnButtonClick2 requires index 1, the second entry, which
        // is the .ort template type.
        m_pComboType = tmkit::comboBox(frame, rectLTRB(318, 446, 562, 540),
                                       {QStringLiteral("Orvane 2005 文件(*.orv)"),
                                        QStringLiteral("Orvane 2005 模板文件(*.ort)"),
                                        QStringLiteral("Tabula 97/2000/XP 文件(*.xls)"),
                                        QStringLiteral("Tabula 97/2000/XP 模板文件(*.xls)")},
                                       0);
        m_pBtnKeep = tmkit::imageButton(frame, {597, 418}, QStringLiteral("keep"), &OnButtonClick2);
    }
}

void CTM1016::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // F12 opens the same dialog as the menu item and is taught as the same method.
    if (tmkit::onFrame(1) && vk == VK_F12)
        tmkit::next(1);
}

int CTM1016::OnLButtonDown() {
    // Closes the menu only on frame 1, the only frame that builds one.
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1016::OnMainMenuClick1() {
    // Both this item's itemStep and F12's next pass 1.
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1016::OnButtonClick2() {
    const CTM1016* q = tmkit::question<CTM1016>();
    // No Dialog descriptor is used here. The frame, the exact name and selection 1 are checked
    // inline, and OnKeyDown handles no Enter, so only the button confirms this dialog.
    if (q && tmkit::onFrame(2) && tmkit::text(q->m_pEditName) == QStringLiteral("学生成绩表") &&
        q->m_pComboType && q->m_pComboType->GetCurSel() == 1)
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1016::GetMainMenu() {
    return tmkit::member(&CTM1016::m_pMenu);
}

REGISTER_TM(1016, CTM1016);

} // namespace q1016
