// Question 1045: go to B2 of the second sheet, by its tab and a click or by the name box, and enter a
// percentage there.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"

namespace q1045 {

namespace {

constexpr tmkit::Rect kSheetTab{120, 180, 504, 520};
constexpr tmkit::Rect kCellB2{107, 180, 162, 182};
constexpr tmkit::Rect kSheet{2, 582, 124, 503};
// A reference to the other sheet's cell does the work of both the tab and the cell click.
constexpr int kEntryFrame = 3;

} // namespace

class CTM1045 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();

    CEditEx* m_pNameBox = nullptr;
    CEditEx* m_pCellEdit = nullptr;

    // The name box holds B2 of Sheet2, with or without absolute marks, in any letter case; the cell holds
    // the entry exactly.
    static bool CellNamed();
    static bool EntryTyped();
};

namespace {

constexpr tmkit::Dialog kNameBox{.frame = 1, .holds = &CTM1045::CellNamed, .byEnter = 2, .then = kEntryFrame};
// The entry, confirmed by Enter or by a click on the sheet.
constexpr tmkit::Dialog kEntry{
    .frame = kEntryFrame, .holds = &CTM1045::EntryTyped, .byButton = 2, .byEnter = 1};

} // namespace

void CTM1045::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1)
        m_pNameBox = tmkit::nameBox(frame, QStringLiteral("C6"));
    else if (n == kEntryFrame)
        m_pCellEdit = tmkit::edit(frame, rectLTRB(110, 165, 176, 178), QString());
}

bool CTM1045::CellNamed() {
    const QString reference = tmkit::lower(tmkit::text(tmkit::member(&CTM1045::m_pNameBox)));
    return reference == QStringLiteral("sheet2!b2") || reference == QStringLiteral("sheet2!$b$2");
}

bool CTM1045::EntryTyped() {
    return tmkit::text(tmkit::member(&CTM1045::m_pCellEdit)) == QStringLiteral("80%");
}

void CTM1045::OnKeyDown(unsigned vk, unsigned, unsigned) {
    tmkit::confirmByEnter(kNameBox, vk) || tmkit::confirmByEnter(kEntry, vk);
}

int CTM1045::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    if ((tmkit::onFrame(1) && kSheetTab.contains(at)) || (tmkit::onFrame(2) && kCellB2.contains(at)))
        tmkit::next(1);
    else
        tmkit::confirmByClick(kEntry, kSheet);
    return 0;
}

REGISTER_TM(1045, CTM1045);

} // namespace q1045
