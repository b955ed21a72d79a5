// Question 1167: select a cell, click the formula bar and type there the MOD formula, confirmed with Enter.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"

namespace q1167 {

// Three frames: click the cell (1), click the formula bar (2), type the formula there and confirm
// (3).
class CTM1167 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();

    CEditEx* m_pEdit = nullptr;
};

namespace {

// Selected on frame 1, before the formula bar is clicked.
constexpr tmkit::Rect kCell{107, 180, 160, 180};
constexpr tmkit::Rect kFormulaBar{184, 798, 102, 123};

} // namespace

void CTM1167::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    // The edit exists only on frame 3, placed in the formula bar rather than in the cell.
    if (frame && n == 3)
        m_pEdit = tmkit::edit(frame, rectLTRB(186, 103, 796, 120), QString());
}

void CTM1167::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // The literal has no spaces, and the text is passed through tmkit::upper before the
    // comparison.
    if (vk == VK_RETURN && tmkit::onFrame(3) &&
        tmkit::upper(tmkit::text(tmkit::member(&CTM1167::m_pEdit))) == QStringLiteral("=MOD(8,6)"))
        tmkit::next(1);
}

int CTM1167::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    // Each rectangle is checked only on its own frame; clicks elsewhere do nothing.
    if ((tmkit::onFrame(1) && kCell.contains(at)) || (tmkit::onFrame(2) && kFormulaBar.contains(at)))
        tmkit::next(1);
    return 0;
}

REGISTER_TM(1167, CTM1167);

} // namespace q1167
