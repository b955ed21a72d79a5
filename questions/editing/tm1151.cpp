// Question 1151: type the formula subtracting G15 from G14 into a cell and confirm it with Enter.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"

namespace q1151 {

class CTM1151 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);

    CEditEx* m_pEdit = nullptr;
};

void CTM1151::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown});
    if (frame && n == 1)
        m_pEdit =
            tmkit::edit(frame, rectLTRB(109, 430, 176, 444), QString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP);
}

void CTM1151::OnKeyDown(unsigned vk, unsigned, unsigned) {
    if (vk == VK_RETURN && tmkit::onFrame(1) &&
        tmkit::lower(tmkit::text(tmkit::member(&CTM1151::m_pEdit))) == QStringLiteral("=g14-g15"))
        tmkit::next(1);
}

REGISTER_TM(1151, CTM1151);

} // namespace q1151
