// Question 1149: click a cell, click the formula bar and type there the formula comparing B6 with F8,
// confirmed with Enter.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"

namespace q1149 {

// Frame 1 waits for a cell click and frame 2 for a click on the formula bar. Frame 3 places an
// empty edit box inside the bar and waits for Enter with the comparison formula.
class CTM1149 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();

    CEditEx* m_pEdit = nullptr;
};

namespace {

// Cell area, x from 395 to 469 and y from 143 to 163.
constexpr tmkit::Rect kCell{395, 469, 143, 163};
// The frame 3 edit box, 188 to 796 by 102 to 122, lies inside this bar area.
constexpr tmkit::Rect kFormulaBar{185, 796, 100, 123};

} // namespace

void CTM1149::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (frame && n == 3)
        m_pEdit =
            tmkit::edit(frame, rectLTRB(188, 102, 796, 122), QString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP);
}

void CTM1149::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // The text is lowered before comparing, so "=B6=F8" also passes, while "=B6 = F8" with spaces
    // fails.
    if (vk == VK_RETURN && tmkit::onFrame(3) &&
        tmkit::lower(tmkit::text(tmkit::member(&CTM1149::m_pEdit))) == QStringLiteral("=b6=f8"))
        tmkit::next(1);
}

int CTM1149::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    // Each area counts only on its own frame: a formula-bar click on frame 1 does nothing.
    if ((tmkit::onFrame(1) && kCell.contains(at)) || (tmkit::onFrame(2) && kFormulaBar.contains(at)))
        tmkit::next(1);
    return 0;
}

REGISTER_TM(1149, CTM1149);

} // namespace q1149
