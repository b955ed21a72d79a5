// Question 1162: type the formula giving the fractional part of B4 into a cell and confirm it with Enter.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"

namespace q1162 {

class CTM1162 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);

    CEditEx* m_pEdit = nullptr;
};

void CTM1162::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown});
    if (frame && n == 1)
        m_pEdit = tmkit::edit(frame, rectLTRB(110, 222, 176, 235), QString());
}

void CTM1162::OnKeyDown(unsigned vk, unsigned, unsigned) {
    if (vk == VK_RETURN && tmkit::onFrame(1) &&
        tmkit::upper(tmkit::text(tmkit::member(&CTM1162::m_pEdit))) == QStringLiteral("=B4-INT(B4)"))
        tmkit::next(1);
}

REGISTER_TM(1162, CTM1162);

} // namespace q1162
