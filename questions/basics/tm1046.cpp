// Question 1046: select D4 and enter a mixed fraction into it.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"

namespace q1046 {

namespace {

constexpr tmkit::Rect kCellD4{250, 323, 200, 220};
constexpr tmkit::Rect kSheet{2, 581, 125, 503};

} // namespace

class CTM1046 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();

    CEditEx* m_pNameBox = nullptr;
    CEditEx* m_pCellEdit = nullptr;

    // The name box holds D4 in any letter case. The fraction counts with blanks around it when Enter
    // confirms it, and only exactly as typed when a click on the sheet does.
    static bool CellNamed();
    static bool EntryTrimmedTyped();
    static bool EntryTyped();
};

namespace {

constexpr tmkit::Dialog kNameBox{.frame = 1, .holds = &CTM1046::CellNamed, .byEnter = 2};
constexpr tmkit::Dialog kEntryByEnter{.frame = 2, .holds = &CTM1046::EntryTrimmedTyped, .byEnter = 1};
constexpr tmkit::Dialog kEntryByClick{.frame = 2, .holds = &CTM1046::EntryTyped, .byButton = 2};

} // namespace

void CTM1046::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1)
        m_pNameBox = tmkit::nameBox(frame, QStringLiteral("A1"));
    else if (n == 2)
        m_pCellEdit = tmkit::edit(frame, rectLTRB(254, 203, 320, 216), QString());
}

bool CTM1046::CellNamed() {
    return tmkit::lower(tmkit::text(tmkit::member(&CTM1046::m_pNameBox))) == QStringLiteral("d4");
}

bool CTM1046::EntryTrimmedTyped() {
    return tmkit::trimmed(tmkit::text(tmkit::member(&CTM1046::m_pCellEdit))) == QStringLiteral("2 3/5");
}

bool CTM1046::EntryTyped() {
    return tmkit::text(tmkit::member(&CTM1046::m_pCellEdit)) == QStringLiteral("2 3/5");
}

void CTM1046::OnKeyDown(unsigned vk, unsigned, unsigned) {
    tmkit::confirmByEnter(kNameBox, vk) || tmkit::confirmByEnter(kEntryByEnter, vk);
}

int CTM1046::OnLButtonDown() {
    if (tmkit::onFrame(1) && kCellD4.contains(tmkit::cursor()))
        tmkit::next(1);
    else
        tmkit::confirmByClick(kEntryByClick, kSheet);
    return 0;
}

REGISTER_TM(1046, CTM1046);

} // namespace q1046
