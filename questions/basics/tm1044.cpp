// Question 1044: enter a negative number into the active cell.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"

namespace q1044 {

namespace {

constexpr tmkit::Rect kSheet{2, 581, 125, 502};

} // namespace

class CTM1044 : public CFrameMgr {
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
constexpr tmkit::Dialog kEntry{.frame = 1, .holds = &CTM1044::EntryTyped, .byButton = 2, .byEnter = 1};

} // namespace

void CTM1044::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (frame && n == 1)
        m_pCellEdit = tmkit::edit(frame, rectLTRB(182, 184, 248, 197), QString());
}

bool CTM1044::EntryTyped() {
    return tmkit::text(tmkit::member(&CTM1044::m_pCellEdit)) == QStringLiteral("-88");
}

void CTM1044::OnKeyDown(unsigned vk, unsigned, unsigned) {
    tmkit::confirmByEnter(kEntry, vk);
}

int CTM1044::OnLButtonDown() {
    tmkit::confirmByClick(kEntry, kSheet);
    return 0;
}

REGISTER_TM(1044, CTM1044);

} // namespace q1044
