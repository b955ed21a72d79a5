// Question 1042: select three cells, the second and third with Ctrl, and enter one text into all of them
// with Ctrl+Enter.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"

namespace q1042 {

namespace {

constexpr tmkit::Rect kCellB3{107, 180, 180, 200};
constexpr tmkit::Rect kCellC6{178, 253, 238, 258};
constexpr tmkit::Rect kCellF4{395, 468, 200, 220};

} // namespace

class CTM1042 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();

    CEditEx* m_pNameBox = nullptr;
    CEditEx* m_pCellEdit = nullptr;

    // The name box holds B3 in any letter case; the cell holds the entry exactly.
    static bool CellNamed();
    static bool EntryTyped();
};

namespace {

constexpr tmkit::Dialog kNameBox{.frame = 1, .holds = &CTM1042::CellNamed, .byEnter = 2};
constexpr tmkit::Dialog kEntry{.frame = 4, .holds = &CTM1042::EntryTyped, .byEnter = 1};

} // namespace

void CTM1042::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1)
        m_pNameBox = tmkit::nameBox(frame, QStringLiteral("A1"));
    else if (n == 4)
        m_pCellEdit = tmkit::edit(frame, rectLTRB(398, 203, 475, 217), QString());
}

bool CTM1042::CellNamed() {
    return tmkit::lower(tmkit::text(tmkit::member(&CTM1042::m_pNameBox))) == QStringLiteral("b3");
}

bool CTM1042::EntryTyped() {
    return tmkit::text(tmkit::member(&CTM1042::m_pCellEdit)) == QStringLiteral("Orvane2005");
}

void CTM1042::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // The entry goes into every selected cell only with Ctrl+Enter; Enter alone does nothing.
    tmkit::confirmByEnter(kNameBox, vk) || (tmkit::ctrlDown() && tmkit::confirmByEnter(kEntry, vk));
}

int CTM1042::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    if ((tmkit::onFrame(1) && kCellB3.contains(at)) ||
        (tmkit::onFrame(2) && kCellC6.contains(at) && tmkit::ctrlDown()) ||
        (tmkit::onFrame(3) && kCellF4.contains(at) && tmkit::ctrlDown()))
        tmkit::next(1);
    return 0;
}

REGISTER_TM(1042, CTM1042);

} // namespace q1042
