// Question 1193: a standard-toolbar button, then consolidation by the product function with two references
// added, confirmed.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/comboboxex.h"
#include "simui/menuplixmain.h"
#include "simui/tbplix.h"

namespace q1193 {

namespace {

// Targets for every frame not handled by a control, as x-left, x-right, y-top, y-bottom. Frame 1's
// box runs x 345 to 439 and y 143 to 443, a tall column. Frames 7 and 12 share almost the same
// 16-pixel button. Frames 2, 4, 5, 8, 13 and 14 are left out.
constexpr tmkit::Spot kSpots[] = {
    {1, {345, 439, 143, 443}},  {3, {439, 533, 164, 183}},  {6, {345, 439, 164, 183}},
    {7, {698, 714, 117, 133}},  {9, {609, 625, 177, 194}},  {10, {120, 173, 503, 520}},
    {11, {135, 215, 182, 200}}, {12, {697, 714, 117, 132}}, {15, {69, 121, 502, 520}},
};
// Frame 5's spot counts only once the function list shows "乘积".
constexpr tmkit::Rect kSpot5{493, 509, 234, 250};
// The selection index that the frame-5 combo box must show. The box is filled with
// tmkit::summaryFunctions().
constexpr int kProduct = 5;

} // namespace

class CTM1193 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick4();
    static int OnTbGeneralClick2();
    static int OnButtonClick8();
    static int OnButtonClick13();
    static int OnButtonClick14();
    static CMenu_PlixMain* GetMainMenu();
    static CTbPlixGeneral* GetTbGeneral();

    CTbPlixGeneral* m_pTbGeneral = nullptr;
    CMenu_PlixMain* m_pMenu = nullptr;
    CComboBox_Ex* m_pCombo = nullptr;
    CButtonST* m_pBtnAdd8 = nullptr;
    CButtonST* m_pBtnAdd13 = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1193::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    switch (n) {
    case 2:
        // Frame 2 shows standard-toolbar button 16, and frame 4 shows the menu.
        m_pTbGeneral = tmkit::toolbarStep(frame, &GetTbGeneral, 16, &OnTbGeneralClick2);
        break;
    case 4:
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 7, 4, &OnMainMenuClick4);
        break;
    case 5:
        // The combo exists only on frame 5, and OnLButtonDown reads it back through m_pCombo.
        m_pCombo = tmkit::comboBox(frame, rectLTRB(209, 195, 507, 360), tmkit::summaryFunctions(), 0);
        break;
    case 8:
        // Frames 8 and 13 put the add button at the same place (634, 217), one for each reference.
        // Frame 14 holds OK at (552, 340).
        m_pBtnAdd8 = tmkit::imageButton(frame, {634, 217}, QStringLiteral("add"), &OnButtonClick8);
        break;
    case 13:
        m_pBtnAdd13 = tmkit::imageButton(frame, {634, 217}, QStringLiteral("add"), &OnButtonClick13);
        break;
    case 14:
        m_pBtnOK = tmkit::imageButton(frame, {552, 340}, QStringLiteral("ok"), &OnButtonClick14);
        break;
    default:
        break;
    }
}

void CTM1193::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1193::OnLButtonDown() {
    // Frames with a toolbar, menu or combo are tested before spotStep, so kSpots needs no entry
    // for them. A stray click on 2 or 4 closes that popup.
    if (tmkit::onFrame(2)) {
        tmkit::close(GetTbGeneral());
    } else if (tmkit::onFrame(4)) {
        tmkit::close(GetMainMenu());
    } else if (tmkit::onFrame(5)) {
        const CComboBox_Ex* combo = tmkit::member(&CTM1193::m_pCombo);
        // Needs both the product index and a click inside kSpot5. For example, (500, 240) with
        // index 5 steps, while any other index, or a null combo, leaves the frame as it is.
        if (combo && combo->GetCurSel() == kProduct && kSpot5.contains(tmkit::cursor()))
            tmkit::next(1);
    } else {
        tmkit::spotStep(kSpots);
    }
    return 0;
}

int CTM1193::OnMainMenuClick4() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1193::OnTbGeneralClick2() {
    return tmkit::itemStep(GetTbGeneral(), 1);
}

int CTM1193::OnButtonClick8() {
    return tmkit::stepOn(8);
}

int CTM1193::OnButtonClick13() {
    return tmkit::stepOn(13);
}

int CTM1193::OnButtonClick14() {
    // The buttons on frames 8, 13 and 14 all step without checking any state.
    return tmkit::stepOn(14);
}

CMenu_PlixMain* CTM1193::GetMainMenu() {
    return tmkit::member(&CTM1193::m_pMenu);
}

CTbPlixGeneral* CTM1193::GetTbGeneral() {
    return tmkit::member(&CTM1193::m_pTbGeneral);
}

REGISTER_TM(1193, CTM1193);

} // namespace q1193
