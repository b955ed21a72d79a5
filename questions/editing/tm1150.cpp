// Question 1150: select C2:F13 by dragging, click the formula bar and enter the array formula adding the
// four columns with Ctrl+Shift+Enter.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"

namespace q1150 {

class CTM1150 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnLButtonDown1();
    static int OnDragEnd1();

    CTransWnd* m_pOverlay = nullptr;
    CEditEx* m_pEdit = nullptr;
};

namespace {

constexpr QPoint kDragStart(467, 163);
constexpr QPoint kDragEnd(539, 389);
constexpr tmkit::Rect kFormulaBar{180, 798, 100, 124};

} // namespace

void CTM1150::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1)
        frame->m_pfnLButtonDown = &OnLButtonDown1;
    else if (n == 3)
        m_pEdit =
            tmkit::edit(frame, rectLTRB(186, 103, 796, 121), QString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP);
}

// An array formula is entered with Ctrl and Shift both held; Enter alone would enter a plain formula.
void CTM1150::OnKeyDown(unsigned vk, unsigned, unsigned) {
    if (vk == VK_RETURN && tmkit::onFrame(3) && tmkit::ctrlDown() && tmkit::shiftDown() &&
        tmkit::lower(tmkit::text(tmkit::member(&CTM1150::m_pEdit))) ==
            QStringLiteral("=c2:c13+d2:d13+e2:e13+f2:f13"))
        tmkit::next(1);
}

int CTM1150::OnLButtonDown() {
    if (tmkit::onFrame(2) && kFormulaBar.contains(tmkit::cursor()))
        tmkit::next(1);
    return 0;
}

int CTM1150::OnLButtonDown1() {
    if (CTM1150* q = tmkit::question<CTM1150>())
        tmkit::startRangeDrag(q->m_pOverlay, tmkit::frameWindow(1), kDragStart, &OnDragEnd1);
    return 0;
}

int CTM1150::OnDragEnd1() {
    if (tmkit::near(tmkit::cursor(1), kDragEnd))
        tmkit::next(1);
    return 0;
}

REGISTER_TM(1150, CTM1150);

} // namespace q1150
