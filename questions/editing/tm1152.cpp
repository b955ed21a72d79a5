// Question 1152: build a formula by pointing: select the cell, click the formula bar, type "=", click the
// Sheet1 tab and cell B7, type "*", click the factor's cell and confirm with Enter.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"

namespace q1152 {

class CTM1152 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();

    CEditEx* m_pEdit3 = nullptr;
    CEditEx* m_pEdit5 = nullptr;
};

namespace {

constexpr tmkit::Rect kCell{107, 179, 180, 200};
constexpr tmkit::Rect kFormulaBar{185, 799, 100, 123};
constexpr tmkit::Rect kSheet1Tab{69, 124, 504, 520};
constexpr tmkit::Rect kCellB7{106, 186, 261, 281};
constexpr tmkit::Rect kFactorCell{106, 185, 301, 321};

} // namespace

void CTM1152::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    // The formula bar of frame 5 is a box of its own, showing what pointing has written so far.
    if (n == 3)
        m_pEdit3 =
            tmkit::edit(frame, rectLTRB(188, 103, 796, 123), QString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    else if (n == 5)
        m_pEdit5 = tmkit::edit(frame, rectLTRB(188, 103, 796, 123), QStringLiteral("=Sheet1!B7"),
                               WS_CHILD | WS_VISIBLE | WS_TABSTOP);
}

void CTM1152::OnKeyDown(unsigned vk, unsigned, unsigned) {
    if (vk == VK_RETURN && tmkit::onFrame(6))
        tmkit::next(1);
}

// The texts of frames 3 and 5 are compared as typed, capitals included.
int CTM1152::OnLButtonDown() {
    const CTM1152* q = tmkit::question<CTM1152>();
    if (!q)
        return 0;
    const QPoint at = tmkit::cursor();
    if ((tmkit::onFrame(1) && kCell.contains(at)) || (tmkit::onFrame(2) && kFormulaBar.contains(at)) ||
        (tmkit::onFrame(3) && kSheet1Tab.contains(at) && tmkit::text(q->m_pEdit3) == QStringLiteral("=")) ||
        (tmkit::onFrame(4) && kCellB7.contains(at)) ||
        (tmkit::onFrame(5) && kFactorCell.contains(at) &&
         tmkit::text(q->m_pEdit5) == QStringLiteral("=Sheet1!B7*")))
        tmkit::next(1);
    return 0;
}

REGISTER_TM(1152, CTM1152);

} // namespace q1152
