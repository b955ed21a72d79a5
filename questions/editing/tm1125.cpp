// Question 1125: click the cell that holds a comment, then open its comment from the cell popup.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"

namespace q1125 {

namespace {

// Rects are given as left, right, top, bottom, the reverse of rectLTRB: this cell spans x 35-107,
// y 295-316, and frame 1 calls next(1) only for a left click inside it.
constexpr tmkit::Rect kCell{35, 107, 295, 316};
// Right clicks on frame 2 open the popup only inside this area, which is two pixels shorter at y
// 295-314.
constexpr tmkit::Rect kPopupCell{36, 107, 295, 314};

} // namespace

class CTM1125 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnPopCellClick2();
    static CPopPlixCell* GetPopCell();

    CPopPlixCell* m_pPopCell = nullptr;
};

void CTM1125::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 2) {
        // The getter is passed in because the static handlers cannot reach m_pPopCell directly;
        // GetPopCell reads it back through tmkit::member.
        m_pPopCell = tmkit::popupStep(frame, &GetPopCell, 8, &OnPopCellClick2);
        tmkit::showTicked(tmkit::popupItem(m_pPopCell, 8), QStringLiteral("popup_plix\\btn_cell_08"), "_ck1");
    }
}

void CTM1125::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1125::OnRButtonDown() {
    if (tmkit::onFrame(2) && kPopupCell.contains(tmkit::cursor()))
        tmkit::showPopupAtCursor(GetPopCell());
    return 0;
}

int CTM1125::OnLButtonDown() {
    if (tmkit::onFrame(1)) {
        if (kCell.contains(tmkit::cursor()))
            tmkit::next(1);
    } else if (tmkit::onFrame(2)) {
        // On frame 2 every left click closes the popup, wherever it lands; this handler never
        // advances, and only OnPopCellClick2 calls itemStep.
        tmkit::close(GetPopCell());
    }
    return 0;
}

int CTM1125::OnPopCellClick2() {
    return tmkit::itemStep(GetPopCell(), 1);
}

CPopPlixCell* CTM1125::GetPopCell() {
    return tmkit::member(&CTM1125::m_pPopCell);
}

REGISTER_TM(1125, CTM1125);

} // namespace q1125
