// Question 1242: open the print dialog by the toolbar, choose the second range option and set the number to
// 4, confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonex.h"
#include "simui/buttonst.h"
#include "simui/editex.h"
#include "simui/spinbuttonctrlex.h"
#include "simui/tbplix.h"

#include <array>

namespace q1242 {

// Toolbar-only variant of the range question. Frame 1 builds just the toolbar and frame 2 the
// dialog. OK needs the second option with the spin at 4.
class CTM1242 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnTbGeneralClick1();
    static int OnButtonClick2();
    static CTbPlixGeneral* GetTbGeneral();

    CTbPlixGeneral* m_pTbGeneral = nullptr;
    CEditEx* m_pEdit = nullptr;
    CSpinButtonCtrlEx* m_pSpin = nullptr;
    // Three range options; index 1 must be the only one checked at OK.
    std::array<CButtonEx*, 3> m_pRadios{};
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1242::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        // There is no menu here, so the toolbar is the only way into the dialog.
        m_pTbGeneral = tmkit::toolbarStep(frame, &GetTbGeneral, 5, &OnTbGeneralClick1);
    } else if (n == 2) {
        m_pEdit =
            tmkit::edit(frame, rectLTRB(558, 307, 599, 323), QString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        m_pSpin = tmkit::spinButton(frame, rectLTRB(600, 307, 615, 323), m_pEdit, 0, 100, 1);
        m_pRadios[0] = tmkit::radioButton(frame, rectLTRB(178, 372, 190, 385), BST_UNCHECKED);
        m_pRadios[1] = tmkit::radioButton(frame, rectLTRB(307, 372, 319, 385), BST_UNCHECKED);
        // The third option starts checked, so the dialog as first shown is rejected.
        m_pRadios[2] = tmkit::radioButton(frame, rectLTRB(178, 393, 190, 406), BST_CHECKED);
        m_pBtnOK = tmkit::imageButton(frame, {464, 424}, QStringLiteral("ok"), &OnButtonClick2);
    }
}

// This question has no keyboard way, so key presses are ignored.
void CTM1242::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1242::OnLButtonDown() {
    if (tmkit::onFrame(1))
        tmkit::close(GetTbGeneral());
    return 0;
}

int CTM1242::OnTbGeneralClick1() {
    // Passes 1, since the toolbar is the first and only way here.
    return tmkit::itemStep(GetTbGeneral(), 1);
}

int CTM1242::OnButtonClick2() {
    const CTM1242* q = tmkit::question<CTM1242>();
    // Same layout as question 1239, but it wants index 1 and a position of 4.
    if (q && tmkit::onFrame(2) && tmkit::onlyChecked(q->m_pRadios, 1) && q->m_pSpin &&
        q->m_pSpin->GetPos() == 4)
        tmkit::next(1);
    return 0;
}

CTbPlixGeneral* CTM1242::GetTbGeneral() {
    return tmkit::member(&CTM1242::m_pTbGeneral);
}

REGISTER_TM(1242, CTM1242);

} // namespace q1242
