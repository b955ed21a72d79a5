// Question 1047: enter a proper fraction, with its leading zero and blank, into the active cell.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"

namespace q1047 {

namespace {

constexpr tmkit::Rect kSheet{2, 582, 125, 504};

} // namespace

class CTM1047 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();

    CEditEx* m_pCellEdit = nullptr;

    // The cell holds the entry exactly.
    static bool EntryTyped();
};

namespace {

// The entry, confirmed by Enter or by a click on the sheet.
constexpr tmkit::Dialog kEntry{.frame = 1, .holds = &CTM1047::EntryTyped, .byButton = 2, .byEnter = 1};

} // namespace

void CTM1047::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (frame && n == 1)
        m_pCellEdit = tmkit::edit(frame, rectLTRB(110, 184, 176, 197), QString());
}

bool CTM1047::EntryTyped() {
    return tmkit::text(tmkit::member(&CTM1047::m_pCellEdit)) == QStringLiteral("0 1/3");
}

void CTM1047::OnKeyDown(unsigned vk, unsigned, unsigned) {
    tmkit::confirmByEnter(kEntry, vk);
}

int CTM1047::OnLButtonDown() {
    tmkit::confirmByClick(kEntry, kSheet);
    return 0;
}

REGISTER_TM(1047, CTM1047);

} // namespace q1047
