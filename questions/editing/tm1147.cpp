// Question 1147: type the formula joining the texts of A1 and A2 into a cell and confirm it with Enter or
// with a click on the sheet.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"

namespace q1147 {

class CTM1147 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();

    CEditEx* m_pEdit = nullptr;
};

namespace {

constexpr tmkit::Rect kSheet{1, 582, 124, 502};

bool formulaTyped() {
    return tmkit::lower(tmkit::text(tmkit::member(&CTM1147::m_pEdit))) == QStringLiteral("=a1&a2");
}

// Enter records method 1, a click on the sheet method 2.
constexpr tmkit::Dialog kEntry{.frame = 1, .holds = &formulaTyped, .byButton = 2, .byEnter = 1};

} // namespace

void CTM1147::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (frame && n == 1)
        m_pEdit =
            tmkit::edit(frame, rectLTRB(38, 222, 104, 235), QString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP);
}

void CTM1147::OnKeyDown(unsigned vk, unsigned, unsigned) {
    tmkit::confirmByEnter(kEntry, vk);
}

int CTM1147::OnLButtonDown() {
    tmkit::confirmByClick(kEntry, kSheet);
    return 0;
}

REGISTER_TM(1147, CTM1147);

} // namespace q1147
