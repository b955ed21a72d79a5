// Question 1077: pick up a format with the standard toolbar's format painter and paint it over a range.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/tbplix.h"

namespace q1077 {

namespace {

// The drag must start at this point on frame 2 and end near kDragEnd.
constexpr QPoint kDragStart(324, 125);
constexpr QPoint kDragEnd(467, 142);

} // namespace

class CTM1077 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static int OnLButtonDown();
    static int OnLButtonDown2();
    static int OnTbGeneralClick1();
    static int OnDragEnd2();
    static CTbPlixGeneral* GetTbGeneral();

    // m_pOverlay is handed to tmkit::startRangeDrag for frame 2's drag. Until then it is null.
    CTbPlixGeneral* m_pTbGeneral = nullptr;
    CTransWnd* m_pOverlay = nullptr;
};

// On frame 2 the left-button handler is replaced after beginFrame, so the menu-closing
// OnLButtonDown no longer runs there.
void CTM1077::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1)
        m_pTbGeneral = tmkit::toolbarStep(frame, &GetTbGeneral, 10, &OnTbGeneralClick1);
    else if (n == 2)
        frame->m_pfnLButtonDown = &OnLButtonDown2;
}

int CTM1077::OnLButtonDown() {
    if (tmkit::onFrame(1))
        tmkit::close(GetTbGeneral());
    return 0;
}

// A static handler has no this pointer, so the overlay field is reached through tmkit::question,
// which is checked for null first.
int CTM1077::OnLButtonDown2() {
    if (CTM1077* q = tmkit::question<CTM1077>(); q && tmkit::onFrame(2))
        tmkit::startRangeDrag(q->m_pOverlay, tmkit::frameWindow(2), kDragStart, &OnDragEnd2);
    return 0;
}

int CTM1077::OnTbGeneralClick1() {
    return tmkit::itemStep(GetTbGeneral(), 1);
}

// The frame-2 cursor must be near kDragEnd. For example, a drag released far from (467, 142) does
// not advance.
int CTM1077::OnDragEnd2() {
    if (tmkit::onFrame(2) && tmkit::near(tmkit::cursor(2), kDragEnd))
        tmkit::next(1);
    return 0;
}

CTbPlixGeneral* CTM1077::GetTbGeneral() {
    return tmkit::member(&CTM1077::m_pTbGeneral);
}

REGISTER_TM(1077, CTM1077);

} // namespace q1077
