// Question 1185: select the list, switch the automatic filter on and keep the values from 60 to below 80.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/comboboxex.h"
#include "simui/menuplixmain.h"

#include <array>

namespace q1185 {

// There are four frames: select the list, open the sub-menu, click the filter arrow, then fill in
// the dialog with two operator-and-value rows. Frame 1 has no widgets and is handled by position
// alone.
class CTM1185 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnMainMenuClick2();
    static int OnButtonClick4();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    std::array<CComboBox_Ex*, 2> m_pComboOps{};
    std::array<CEditEx*, 2> m_pEditValues{};
    CButtonST* m_pBtnOK = nullptr;
};

namespace {

// The list area on frame 1 where a left click counts.
constexpr tmkit::Rect kList{35, 540, 143, 403};
constexpr int kFilterMenu = 277;
constexpr int kCustom = 33488;
constexpr tmkit::Rect kArrow{524, 540, 148, 162};
constexpr QPoint kMenuAt(463, 163); // the menu's corner lies one pixel below
// Each condition: its operator ("大于或等于", then "小于") and its value.
constexpr std::array<int, 2> kOps = {3, 4};
// Each value is converted with QString::fromUtf8 and compared as exact text, so "60" passes and
// "60.0" does not.
const std::array<const char*, 2> kValues = {"60", "80"};

} // namespace

void CTM1185::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    // The menu is on frame 2 here, so its click handler carries the number 2.
    if (n == 2) {
        m_pMenu = tmkit::subMenuStep(frame, &GetMainMenu, "07_02", 1, &OnMainMenuClick2);
    } else if (n == 3) {
        // Frame 3 sends left clicks to OnRButtonDown as well. This must follow beginFrame, or
        // beginFrame would overwrite it.
        frame->m_pfnLButtonDown = &OnRButtonDown;
    } else if (n == 4) {
        // The two rows pair by index: combo k and edit k together make condition k, checked
        // against kOps[k] and kValues[k].
        m_pComboOps = {tmkit::comboBox(frame, rectLTRB(187, 238, 385, 360), tmkit::filterOperators(), 0),
                       tmkit::comboBox(frame, rectLTRB(187, 302, 385, 422), tmkit::filterOperators(), 0)};
        m_pEditValues = {
            tmkit::edit(frame, rectLTRB(408, 239, 594, 255), QString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP),
            tmkit::edit(frame, rectLTRB(408, 303, 594, 319), QString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP)};
        m_pBtnOK = tmkit::imageButton(frame, {453, 378}, QStringLiteral("ok"), &OnButtonClick4);
    }
}

void CTM1185::OnKeyDown(unsigned, unsigned, unsigned) {}

// Either button on the filter arrow opens its menu.
int CTM1185::OnRButtonDown() {
    if (tmkit::onFrame(3) && kArrow.contains(tmkit::cursor()) &&
        tmkit::menuCommandChosen(kFilterMenu, kMenuAt, kCustom))
        tmkit::next(1);
    return 0;
}

int CTM1185::OnLButtonDown() {
    // On frame 1 only a click inside kList moves on. On frame 2 any left click closes the menu,
    // and a click outside kList on frame 1 does neither.
    if (tmkit::onFrame(1) && kList.contains(tmkit::cursor()))
        tmkit::next(1);
    else if (tmkit::onFrame(2))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1185::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1185::OnButtonClick4() {
    const CTM1185* q = tmkit::question<CTM1185>();
    if (!q)
        return 0;
    // Every condition must match. For example, operator 3 with "60" and then operator 4 with "79"
    // fails at k = 1 and returns 0 without stepping.
    for (size_t k = 0; k < kOps.size(); ++k)
        if (!q->m_pComboOps[k] || q->m_pComboOps[k]->GetCurSel() != kOps[k] ||
            tmkit::text(q->m_pEditValues[k]) != QString::fromUtf8(kValues[k]))
            return 0;
    return tmkit::stepOn(4);
}

CMenu_PlixMain* CTM1185::GetMainMenu() {
    return tmkit::member(&CTM1185::m_pMenu);
}

REGISTER_TM(1185, CTM1185);

} // namespace q1185
