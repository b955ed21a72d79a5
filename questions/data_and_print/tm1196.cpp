// Question 1196: select the data, open the subtotal dialog, summarise by the maximum with two boxes ticked,
// confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/comboboxex.h"
#include "simui/menuplixmain.h"

namespace q1196 {

namespace {

// The frame-1 click area over the data, from x 34 to 533 and y 143 to 402.
constexpr tmkit::Rect kData{34, 533, 143, 402};
// The selection index that the frame-3 combo must show before OK counts.
constexpr int kMaximum = 3;

} // namespace

class CTM1196 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick2();
    static int OnButtonClick3();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CComboBox_Ex* m_pCombo = nullptr;
    CButtonEx* m_pCheck1 = nullptr;
    CButtonEx* m_pCheck2 = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1196::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 2) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 7, 3, &OnMainMenuClick2);
    } else if (n == 3) {
        // Every dialog control is created on frame 3. Both boxes start unchecked, so each has to
        // be ticked before OK passes.
        m_pCombo = tmkit::comboBox(frame, rectLTRB(275, 234, 457, 360), tmkit::summaryFunctions(), 0);
        m_pCheck1 = tmkit::checkBox(frame, rectLTRB(278, 281, 288, 291), BST_UNCHECKED);
        m_pCheck2 = tmkit::checkBox(frame, rectLTRB(278, 293, 288, 303), BST_UNCHECKED);
        m_pBtnOK = tmkit::imageButton(frame, {374, 406}, QStringLiteral("ok"), &OnButtonClick3);
    }
}

void CTM1196::OnKeyDown(unsigned, unsigned, unsigned) {}

// Frame 1 steps only for a click inside kData. For example, (100, 200) steps, while (600, 200)
// misses and then does nothing, since the current frame is not 2.
int CTM1196::OnLButtonDown() {
    if (tmkit::onFrame(1) && kData.contains(tmkit::cursor()))
        tmkit::next(1);
    else if (tmkit::onFrame(2))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1196::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

// OK steps only when the combo shows kMaximum and both boxes are ticked. Any other state, or a
// null combo, returns 0 without calling stepOn.
int CTM1196::OnButtonClick3() {
    const CTM1196* q = tmkit::question<CTM1196>();
    if (q && q->m_pCombo && q->m_pCombo->GetCurSel() == kMaximum && tmkit::checked(q->m_pCheck1) &&
        tmkit::checked(q->m_pCheck2))
        tmkit::stepOn(3);
    return 0;
}

CMenu_PlixMain* CTM1196::GetMainMenu() {
    return tmkit::member(&CTM1196::m_pMenu);
}

REGISTER_TM(1196, CTM1196);

} // namespace q1196
