// Question 1048: select B4 and enter a date into it in one of three forms.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"

namespace q1048 {

namespace {

constexpr tmkit::Rect kCellB4{107, 180, 200, 220};
constexpr tmkit::Rect kSheet{2, 582, 124, 502};

} // namespace

class CTM1048 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();

    CEditEx* m_pNameBox = nullptr;
    CEditEx* m_pCellEdit = nullptr;

    // The name box holds "b4" exactly as typed, without a change of letter case; the cell holds one of
    // the date's forms exactly.
    static bool CellNamed();
    static bool EntryTyped();
};

namespace {

constexpr tmkit::Dialog kNameBox{.frame = 1, .holds = &CTM1048::CellNamed, .byEnter = 2};
// The entry, confirmed by Enter or by a click on the sheet.
constexpr tmkit::Dialog kEntry{.frame = 2, .holds = &CTM1048::EntryTyped, .byButton = 2, .byEnter = 1};

} // namespace

void CTM1048::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1)
        m_pNameBox = tmkit::nameBox(frame, QStringLiteral("A1"));
    else if (n == 2)
        m_pCellEdit = tmkit::edit(frame, rectLTRB(110, 203, 176, 216), QString());
}

bool CTM1048::CellNamed() {
    return tmkit::text(tmkit::member(&CTM1048::m_pNameBox)) == QStringLiteral("b4");
}

bool CTM1048::EntryTyped() {
    const QString date = tmkit::text(tmkit::member(&CTM1048::m_pCellEdit));
    return date == QStringLiteral("2011-8-2") || date == QStringLiteral("2011年8月2日") ||
           date == QStringLiteral("2011/8/2");
}

void CTM1048::OnKeyDown(unsigned vk, unsigned, unsigned) {
    tmkit::confirmByEnter(kNameBox, vk) || tmkit::confirmByEnter(kEntry, vk);
}

int CTM1048::OnLButtonDown() {
    if (tmkit::onFrame(1) && kCellB4.contains(tmkit::cursor()))
        tmkit::next(1);
    else
        tmkit::confirmByClick(kEntry, kSheet);
    return 0;
}

REGISTER_TM(1048, CTM1048);

} // namespace q1048
