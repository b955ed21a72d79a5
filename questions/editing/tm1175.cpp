// Question 1175: select the whole sheet (the name box, the corner of the sheet or Ctrl+A) and choose the
// minimum in the status bar's summary menu.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"

namespace q1175 {

class CTM1175 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();

    CEditEx* m_pEdit = nullptr;
};

namespace {

constexpr int kSummaryMenu = 276;
constexpr int kMinimum = 33711;
constexpr tmkit::Rect kSheetCorner{1, 35, 124, 144};
constexpr tmkit::Rect kStatusBar{129, 797, 547, 570};

} // namespace

void CTM1175::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (frame && n == 1)
        m_pEdit = tmkit::edit(frame, rectLTRB(4, 105, 111, 119), QStringLiteral("D18"),
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP);
}

// The name box's text is compared as typed: "a:iv" does not count.
void CTM1175::OnKeyDown(unsigned vk, unsigned, unsigned) {
    if (!tmkit::onFrame(1))
        return;
    if (vk == VK_RETURN && tmkit::text(tmkit::member(&CTM1175::m_pEdit)) == QStringLiteral("A:IV"))
        tmkit::next(1);
    else if (vk == VK_A && tmkit::ctrlDown())
        tmkit::next(3);
}

int CTM1175::OnRButtonDown() {
    const QPoint at = tmkit::cursor();
    if (tmkit::onFrame(2) && kStatusBar.contains(at) && tmkit::menuCommandChosen(kSummaryMenu, at, kMinimum))
        tmkit::next(1);
    return 0;
}

int CTM1175::OnLButtonDown() {
    if (tmkit::onFrame(1) && kSheetCorner.contains(tmkit::cursor()))
        tmkit::next(2);
    return 0;
}

REGISTER_TM(1175, CTM1175);

} // namespace q1175
