// Question 1033: select cell E5 by a click or by typing its reference into the name box.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"

namespace q1033 {

namespace {

constexpr tmkit::Rect kCellE5{324, 396, 220, 238};

} // namespace

class CTM1033 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();

    CEditEx* m_pNameBox = nullptr;

    // The name box holds E5 in any letter case (upper-cased before the comparison).
    static bool CellNamed();
};

namespace {

constexpr tmkit::Dialog kNameBox{.frame = 1, .holds = &CTM1033::CellNamed, .byEnter = 2};

} // namespace

void CTM1033::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1)
        m_pNameBox = tmkit::nameBox(frame, QStringLiteral("A1"));
}

bool CTM1033::CellNamed() {
    return tmkit::upper(tmkit::text(tmkit::member(&CTM1033::m_pNameBox))) == QStringLiteral("E5");
}

void CTM1033::OnKeyDown(unsigned vk, unsigned, unsigned) {
    tmkit::confirmByEnter(kNameBox, vk);
}

int CTM1033::OnLButtonDown() {
    if (tmkit::onFrame(1) && kCellE5.contains(tmkit::cursor()))
        tmkit::next(1);
    return 0;
}

REGISTER_TM(1033, CTM1033);

} // namespace q1033
