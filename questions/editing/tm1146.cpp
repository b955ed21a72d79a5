// Question 1146: type a reference to cell F4 of Sheet2 (relative or absolute) into a cell and confirm it
// with Enter or with a click on the sheet.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"

namespace q1146 {

class CTM1146 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();

    CEditEx* m_pEdit = nullptr;
};

namespace {

constexpr tmkit::Rect kSheet{1, 582, 124, 502};

bool referenceTyped() {
    const QString typed = tmkit::lower(tmkit::text(tmkit::member(&CTM1146::m_pEdit)));
    return typed == QStringLiteral("=sheet2!f4") || typed == QStringLiteral("=sheet2!$f$4");
}

// Enter records method 1, a click on the sheet method 2.
constexpr tmkit::Dialog kEntry{.frame = 1, .holds = &referenceTyped, .byButton = 2, .byEnter = 1};

} // namespace

void CTM1146::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (frame && n == 1)
        m_pEdit =
            tmkit::edit(frame, rectLTRB(254, 203, 378, 218), QString(), WS_CHILD | WS_VISIBLE | WS_TABSTOP);
}

void CTM1146::OnKeyDown(unsigned vk, unsigned, unsigned) {
    tmkit::confirmByEnter(kEntry, vk);
}

int CTM1146::OnLButtonDown() {
    tmkit::confirmByClick(kEntry, kSheet);
    return 0;
}

REGISTER_TM(1146, CTM1146);

} // namespace q1146
