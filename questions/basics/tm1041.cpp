// Question 1041: select B2 and enter the application's name into it as a text.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"

namespace q1041 {

namespace {

constexpr tmkit::Rect kCellB2{107, 181, 163, 183};
constexpr tmkit::Rect kSheet{2, 583, 125, 509};

} // namespace

class CTM1041 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();

    CEditEx* m_pNameBox = nullptr;
    CEditEx* m_pCellEdit = nullptr;

    // The name box holds B2 in any letter case; the cell holds the entry exactly.
    static bool CellNamed();
    static bool EntryTyped();
};

namespace {

constexpr tmkit::Dialog kNameBox{.frame = 1, .holds = &CTM1041::CellNamed, .byEnter = 2};
// The entry, confirmed by Enter or by a click on the sheet.
constexpr tmkit::Dialog kEntry{.frame = 2, .holds = &CTM1041::EntryTyped, .byButton = 2, .byEnter = 1};

} // namespace

void CTM1041::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1)
        m_pNameBox = tmkit::nameBox(frame, QStringLiteral("A1"));
    else if (n == 2)
        m_pCellEdit = tmkit::edit(frame, rectLTRB(110, 165, 176, 178), QString());
}

bool CTM1041::CellNamed() {
    return tmkit::lower(tmkit::text(tmkit::member(&CTM1041::m_pNameBox))) == QStringLiteral("b2");
}

bool CTM1041::EntryTyped() {
    return tmkit::text(tmkit::member(&CTM1041::m_pCellEdit)) == QStringLiteral("Orvane");
}

void CTM1041::OnKeyDown(unsigned vk, unsigned, unsigned) {
    tmkit::confirmByEnter(kNameBox, vk) || tmkit::confirmByEnter(kEntry, vk);
}

int CTM1041::OnLButtonDown() {
    if (tmkit::onFrame(1) && kCellB2.contains(tmkit::cursor()))
        tmkit::next(1);
    else
        tmkit::confirmByClick(kEntry, kSheet);
    return 0;
}

REGISTER_TM(1041, CTM1041);

} // namespace q1041
