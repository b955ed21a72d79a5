// Question 1139: group two sheets, select two cells (the second with Ctrl held) and enter "轻松考试" into
// all of them at once with Ctrl+Enter.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"

namespace q1139 {

class CTM1139 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();

    CEditEx* m_pEdit = nullptr;
};

namespace {

constexpr tmkit::Rect kSecondTab{179, 234, 502, 520};
constexpr tmkit::Rect kFirstCell{179, 252, 162, 182};
constexpr tmkit::Rect kSecondCell{251, 323, 257, 277};

} // namespace

void CTM1139::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (frame && n == 4)
        m_pEdit =
            tmkit::edit(frame, rectLTRB(255, 261, 320, 272), QString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP);
}

// Ctrl+Enter fills every selected cell; Enter alone would fill only one.
void CTM1139::OnKeyDown(unsigned vk, unsigned, unsigned) {
    const CEditEx* edit = tmkit::member(&CTM1139::m_pEdit);
    if (tmkit::onFrame(4) && vk == VK_RETURN && tmkit::ctrlDown() &&
        tmkit::text(edit) == QStringLiteral("轻松考试"))
        tmkit::next(1);
}

int CTM1139::OnLButtonDown() {
    const QPoint p = tmkit::cursor();
    if ((tmkit::onFrame(1) && kSecondTab.contains(p) && tmkit::ctrlDown()) ||
        (tmkit::onFrame(2) && kFirstCell.contains(p)) ||
        (tmkit::onFrame(3) && kSecondCell.contains(p) && tmkit::ctrlDown()))
        tmkit::next(1);
    return 0;
}

REGISTER_TM(1139, CTM1139);

} // namespace q1139
