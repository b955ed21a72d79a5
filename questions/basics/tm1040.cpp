// Question 1040: select the whole sheet by the name box, Ctrl+A or the corner above the row headers.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"

namespace q1040 {

namespace {

constexpr tmkit::Rect kSelectAll{2, 35, 125, 144};

} // namespace

class CTM1040 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();

    CEditEx* m_pNameBox = nullptr;

    // The name box holds A:IV in any letter case; no other reference to the whole sheet counts.
    static bool SheetNamed();
};

namespace {

constexpr tmkit::Dialog kNameBox{.frame = 1, .holds = &CTM1040::SheetNamed, .byEnter = 1};

} // namespace

void CTM1040::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (frame && n == 1)
        m_pNameBox = tmkit::nameBox(frame, QStringLiteral("A1"));
}

bool CTM1040::SheetNamed() {
    return tmkit::lower(tmkit::text(tmkit::member(&CTM1040::m_pNameBox))) == QStringLiteral("a:iv");
}

void CTM1040::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // Ctrl+A reaches the question also while the name box has the focus, where it selects the box's text.
    if (tmkit::onFrame(1) && vk == VK_A && tmkit::ctrlDown())
        tmkit::next(2);
    else
        tmkit::confirmByEnter(kNameBox, vk);
}

int CTM1040::OnLButtonDown() {
    if (tmkit::onFrame(1) && kSelectAll.contains(tmkit::cursor()))
        tmkit::next(3);
    return 0;
}

REGISTER_TM(1040, CTM1040);

} // namespace q1040
