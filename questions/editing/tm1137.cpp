// Question 1137: take the first item of the popup of the selected sheet tabs.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"

namespace q1137 {

// CTM1137 uses only frame 1, where InitFrame has popupStep create the sheet-tab popup and bind its
// item 1 to OnPopSheet1Click1. The static mouse handlers reach that popup through GetPopSheet1.
class CTM1137 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnPopSheet1Click1();
    static CPopPlixSheet1* GetPopSheet1();

    // Stays nullptr until InitFrame runs for frame 1; the static handlers read it only through
    // GetPopSheet1.
    CPopPlixSheet1* m_pPopSheet1 = nullptr;
};

namespace {

// Selected-tab area, x from 71 to 211 and y from 502 to 518: a right click at (100, 510) opens the
// popup, one at (300, 510) is ignored.
constexpr tmkit::Rect kPopupTabs{71, 211, 502, 518};

} // namespace

void CTM1137::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (frame && n == 1)
        m_pPopSheet1 = tmkit::popupStep(frame, &GetPopSheet1, 1, &OnPopSheet1Click1);
}

void CTM1137::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1137::OnRButtonDown() {
    // The popup opens at the cursor only on frame 1 and only inside kPopupTabs.
    if (tmkit::onFrame(1) && kPopupTabs.contains(tmkit::cursor()))
        tmkit::showPopupAtCursor(GetPopSheet1());
    return 0;
}

int CTM1137::OnLButtonDown() {
    // Any left click that reaches this handler on frame 1 closes the popup without moving the
    // question on.
    if (tmkit::onFrame(1))
        tmkit::close(GetPopSheet1());
    return 0;
}

int CTM1137::OnPopSheet1Click1() {
    return tmkit::itemStep(GetPopSheet1(), 1);
}

// Static handlers have no object pointer, so the popup is read through the member pointer
// m_pPopSheet1.
CPopPlixSheet1* CTM1137::GetPopSheet1() {
    return tmkit::member(&CTM1137::m_pPopSheet1);
}

REGISTER_TM(1137, CTM1137);

} // namespace q1137
