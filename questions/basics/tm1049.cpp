// Question 1049: enter a time into the active cell.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"

namespace q1049 {

namespace {

constexpr tmkit::Rect kSheet{2, 582, 125, 504};

} // namespace

class CTM1049 : public CFrameMgr {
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
constexpr tmkit::Dialog kEntry{.frame = 1, .holds = &CTM1049::EntryTyped, .byButton = 2, .byEnter = 1};

} // namespace

void CTM1049::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (frame && n == 1)
        m_pCellEdit = tmkit::edit(frame, rectLTRB(38, 146, 104, 159), QString());
}

bool CTM1049::EntryTyped() {
    return tmkit::text(tmkit::member(&CTM1049::m_pCellEdit)) == QStringLiteral("8:30");
}

void CTM1049::OnKeyDown(unsigned vk, unsigned, unsigned) {
    tmkit::confirmByEnter(kEntry, vk);
}

int CTM1049::OnLButtonDown() {
    tmkit::confirmByClick(kEntry, kSheet);
    return 0;
}

REGISTER_TM(1049, CTM1049);

} // namespace q1049
