// Question 1078: lock the format painter with a double click, then paint the format over two ranges.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/tbplix.h"

namespace q1078 {

namespace {

constexpr tmkit::Rect kPainter{241, 262, 49, 71};
constexpr QPoint kDragStart2(108, 162);
constexpr QPoint kDragEnd2(184, 320);
constexpr QPoint kDragStart3(263, 162);
constexpr QPoint kDragEnd3(341, 319);

} // namespace

// The frame shows the painter button in its picture: no toolbar is built. The toolbar member, its item
// handler and its getter are kept with the class but nothing installs them.
class CTM1078 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static int OnLButtonDblClk();
    static int OnLButtonDown2();
    static int OnLButtonDown3();
    static int OnTbGeneralClick1();
    static int OnDragEnd2();
    static int OnDragEnd3();
    static CTbPlixGeneral* GetTbGeneral();

    CTbPlixGeneral* m_pTbGeneral = nullptr;
    CTransWnd* m_pOverlay2 = nullptr;
    CTransWnd* m_pOverlay3 = nullptr;
};

void CTM1078::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.lButtonDblClk = &OnLButtonDblClk});
    if (!frame)
        return;
    if (n == 2)
        frame->m_pfnLButtonDown = &OnLButtonDown2;
    else if (n == 3)
        frame->m_pfnLButtonDown = &OnLButtonDown3;
}

int CTM1078::OnLButtonDblClk() {
    if (tmkit::onFrame(1) && kPainter.contains(tmkit::cursor()))
        tmkit::next(1);
    return 0;
}

int CTM1078::OnLButtonDown2() {
    if (CTM1078* q = tmkit::question<CTM1078>(); q && tmkit::onFrame(2))
        tmkit::startRangeDrag(q->m_pOverlay2, tmkit::frameWindow(2), kDragStart2, &OnDragEnd2);
    return 0;
}

int CTM1078::OnLButtonDown3() {
    if (CTM1078* q = tmkit::question<CTM1078>(); q && tmkit::onFrame(3))
        tmkit::startRangeDrag(q->m_pOverlay3, tmkit::frameWindow(3), kDragStart3, &OnDragEnd3);
    return 0;
}

int CTM1078::OnTbGeneralClick1() {
    return tmkit::itemStep(GetTbGeneral(), 1);
}

int CTM1078::OnDragEnd2() {
    if (tmkit::onFrame(2) && tmkit::near(tmkit::cursor(2), kDragEnd2))
        tmkit::next(1);
    return 0;
}

int CTM1078::OnDragEnd3() {
    if (tmkit::onFrame(3) && tmkit::near(tmkit::cursor(3), kDragEnd3))
        tmkit::next(1);
    return 0;
}

CTbPlixGeneral* CTM1078::GetTbGeneral() {
    return tmkit::member(&CTM1078::m_pTbGeneral);
}

REGISTER_TM(1078, CTM1078);

} // namespace q1078
