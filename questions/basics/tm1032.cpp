// Question 1032: change to another sheet by its tab, then select cell D4 by a click or by the name box.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"

namespace q1032 {

namespace {

constexpr tmkit::Rect kSheetTab{123, 180, 504, 519};
constexpr tmkit::Rect kCellD4{252, 323, 201, 219};

} // namespace

class CTM1032 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();

    CEditEx* m_pNameBox = nullptr;

    // The name box holds D4 in any letter case.
    static bool CellNamed();
};

namespace {

constexpr tmkit::Dialog kNameBox{.frame = 2, .holds = &CTM1032::CellNamed, .byEnter = 2};

} // namespace

void CTM1032::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 2)
        m_pNameBox = tmkit::nameBox(frame, QStringLiteral("A1"));
}

bool CTM1032::CellNamed() {
    return tmkit::lower(tmkit::text(tmkit::member(&CTM1032::m_pNameBox))) == QStringLiteral("d4");
}

void CTM1032::OnKeyDown(unsigned vk, unsigned, unsigned) {
    tmkit::confirmByEnter(kNameBox, vk);
}

int CTM1032::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    if ((tmkit::onFrame(1) && kSheetTab.contains(at)) || (tmkit::onFrame(2) && kCellD4.contains(at)))
        tmkit::next(1);
    return 0;
}

REGISTER_TM(1032, CTM1032);

} // namespace q1032
