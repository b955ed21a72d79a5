// Question 1043: select A1 and enter a number stored as text, with its leading apostrophe.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"

namespace q1043 {

namespace {

constexpr tmkit::Rect kCellA1{35, 108, 144, 163};
constexpr tmkit::Rect kSheet{3, 582, 125, 504};

} // namespace

class CTM1043 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();

    CEditEx* m_pNameBox = nullptr;
    CEditEx* m_pCellEdit = nullptr;

    // The name box holds A1 in any letter case; the cell holds the entry exactly.
    static bool CellNamed();
    static bool EntryTyped();
};

namespace {

constexpr tmkit::Dialog kNameBox{.frame = 1, .holds = &CTM1043::CellNamed, .byEnter = 2};
// The entry, confirmed by Enter or by a click on the sheet.
constexpr tmkit::Dialog kEntry{.frame = 2, .holds = &CTM1043::EntryTyped, .byButton = 2, .byEnter = 1};

} // namespace

void CTM1043::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1)
        m_pNameBox = tmkit::nameBox(frame, QStringLiteral("C9"));
    else if (n == 2)
        m_pCellEdit = tmkit::edit(frame, rectLTRB(38, 146, 104, 159), QString());
}

bool CTM1043::CellNamed() {
    return tmkit::lower(tmkit::text(tmkit::member(&CTM1043::m_pNameBox))) == QStringLiteral("a1");
}

bool CTM1043::EntryTyped() {
    return tmkit::text(tmkit::member(&CTM1043::m_pCellEdit)) == QStringLiteral("'0802");
}

void CTM1043::OnKeyDown(unsigned vk, unsigned, unsigned) {
    tmkit::confirmByEnter(kNameBox, vk) || tmkit::confirmByEnter(kEntry, vk);
}

int CTM1043::OnLButtonDown() {
    if (tmkit::onFrame(1) && kCellA1.contains(tmkit::cursor()))
        tmkit::next(1);
    else
        tmkit::confirmByClick(kEntry, kSheet);
    return 0;
}

REGISTER_TM(1043, CTM1043);

} // namespace q1043
