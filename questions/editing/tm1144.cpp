// Question 1144: name the selected cell "考试科目" by typing the name into the name box and pressing Enter.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"

namespace q1144 {

class CTM1144 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);

    CEditEx* m_pEdit = nullptr;
};

void CTM1144::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown});
    if (frame && n == 1)
        m_pEdit = tmkit::edit(frame, rectLTRB(5, 107, 109, 119), QStringLiteral("D1"),
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP);
}

void CTM1144::OnKeyDown(unsigned vk, unsigned, unsigned) {
    const CEditEx* edit = tmkit::member(&CTM1144::m_pEdit);
    if (tmkit::onFrame(1) && vk == VK_RETURN && tmkit::text(edit) == QStringLiteral("考试科目"))
        tmkit::next(1);
}

REGISTER_TM(1144, CTM1144);

} // namespace q1144
