// Question 1038: select a range by a drag or the name box, then add a second range by a drag with Ctrl.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"

namespace q1038 {

namespace {

constexpr QPoint kDragStart1(108, 160);
constexpr QPoint kDragEnd1(251, 253);
constexpr QPoint kDragStart2(253, 198);
constexpr QPoint kDragEnd2(539, 253);

} // namespace

class CTM1038 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown1();
    static int OnLButtonDown2();
    static int OnDragEnd1();
    static int OnDragEnd2();

    CTransWnd* m_pOverlay1 = nullptr;
    CEditEx* m_pNameBox = nullptr;
    CTransWnd* m_pOverlay2 = nullptr;

    // The name box holds B2:C6 in any letter case.
    static bool RangeNamed();
};

namespace {

constexpr tmkit::Dialog kNameBox{.frame = 1, .holds = &CTM1038::RangeNamed, .byEnter = 2};

} // namespace

void CTM1038::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown});
    if (!frame)
        return;
    if (n == 1) {
        m_pNameBox = tmkit::nameBox(frame, QStringLiteral("A1"));
        frame->m_pfnLButtonDown = &OnLButtonDown1;
    } else if (n == 2) {
        frame->m_pfnLButtonDown = &OnLButtonDown2;
    }
}

bool CTM1038::RangeNamed() {
    return tmkit::lower(tmkit::text(tmkit::member(&CTM1038::m_pNameBox))) == QStringLiteral("b2:c6");
}

void CTM1038::OnKeyDown(unsigned vk, unsigned, unsigned) {
    tmkit::confirmByEnter(kNameBox, vk);
}

int CTM1038::OnLButtonDown1() {
    if (CTM1038* q = tmkit::question<CTM1038>(); q && tmkit::onFrame(1))
        tmkit::startRangeDrag(q->m_pOverlay1, tmkit::frameWindow(1), kDragStart1, &OnDragEnd1);
    return 0;
}

// The second range is added to the first only while Ctrl is held: at the press and again at the release.
int CTM1038::OnLButtonDown2() {
    if (CTM1038* q = tmkit::question<CTM1038>(); q && tmkit::onFrame(2) && tmkit::ctrlDown())
        tmkit::startRangeDrag(q->m_pOverlay2, tmkit::frameWindow(2), kDragStart2, &OnDragEnd2);
    return 0;
}

int CTM1038::OnDragEnd1() {
    if (tmkit::onFrame(1) && tmkit::near(tmkit::cursor(1), kDragEnd1))
        tmkit::next(1);
    return 0;
}

int CTM1038::OnDragEnd2() {
    if (tmkit::onFrame(2) && tmkit::near(tmkit::cursor(2), kDragEnd2) && tmkit::ctrlDown())
        tmkit::next(1);
    return 0;
}

REGISTER_TM(1038, CTM1038);

} // namespace q1038
