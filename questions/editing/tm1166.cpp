// Question 1166: type the formula rounding 8/12 to two decimals into a cell and confirm it with Enter.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"

namespace q1166 {

class CTM1166 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);

    CEditEx* m_pEdit = nullptr;
};

void CTM1166::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown});
    if (frame && n == 1)
        m_pEdit = tmkit::edit(frame, rectLTRB(182, 450, 279, 464), QString());
}

// The number of decimals may be written plain or in quotes.
void CTM1166::OnKeyDown(unsigned vk, unsigned, unsigned) {
    if (vk != VK_RETURN || !tmkit::onFrame(1))
        return;
    const QString typed = tmkit::upper(tmkit::text(tmkit::member(&CTM1166::m_pEdit)));
    if (typed == QStringLiteral("=ROUND(8/12,2)") || typed == QStringLiteral("=ROUND(8/12,\"2\")"))
        tmkit::next(1);
}

REGISTER_TM(1166, CTM1166);

} // namespace q1166
