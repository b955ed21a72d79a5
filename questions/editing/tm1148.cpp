// Question 1148: type the formula adding C2, D2, E2 and F2 into a cell and confirm it with Enter or with a
// click on the sheet.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"

namespace q1148 {

class CTM1148 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();

    CEditEx* m_pEdit = nullptr;
};

namespace {

constexpr tmkit::Rect kSheet{2, 584, 144, 504};

bool formulaTyped() {
    return tmkit::lower(tmkit::text(tmkit::member(&CTM1148::m_pEdit))) == QStringLiteral("=c2+d2+e2+f2");
}

// Enter records method 1, a click on the sheet method 2.
constexpr tmkit::Dialog kEntry{.frame = 1, .holds = &formulaTyped, .byButton = 2, .byEnter = 1};

} // namespace

void CTM1148::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (frame && n == 1)
        m_pEdit =
            tmkit::edit(frame, rectLTRB(398, 165, 472, 178), QString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP);
}

void CTM1148::OnKeyDown(unsigned vk, unsigned, unsigned) {
    tmkit::confirmByEnter(kEntry, vk);
}

int CTM1148::OnLButtonDown() {
    tmkit::confirmByClick(kEntry, kSheet);
    return 0;
}

REGISTER_TM(1148, CTM1148);

} // namespace q1148
