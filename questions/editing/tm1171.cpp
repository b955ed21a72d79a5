// Question 1171: select a cell, click the AutoSum button of the standard toolbar and confirm with Enter.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/tbplix.h"

namespace q1171 {

// Three frames: click the result cell (1), click AutoSum on the toolbar (2), confirm with Enter
// (3).
class CTM1171 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnTbGeneralClick2();
    static CTbPlixGeneral* GetTbGeneral();

    CTbPlixGeneral* m_pTbGeneral = nullptr;
};

namespace {

// Button index passed to toolbarStep; the toolbar reports this button's click through
// OnTbGeneralClick2.
constexpr int kAutoSum = 14;
constexpr tmkit::Rect kResultCell{467, 540, 162, 181};

} // namespace

void CTM1171::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    // The toolbar is set up only on frame 2; the other frames keep the default handlers.
    if (frame && n == 2)
        m_pTbGeneral = tmkit::toolbarStep(frame, &GetTbGeneral, kAutoSum, &OnTbGeneralClick2);
}

void CTM1171::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // Enter counts on frame 3 only, and only when tmkit::keyDown(VK_RETURN) also holds.
    if (vk == VK_RETURN && tmkit::onFrame(3) && tmkit::keyDown(VK_RETURN))
        tmkit::next(1);
}

int CTM1171::OnLButtonDown() {
    // A click on frame 2 closes the toolbar and takes no step, so only the AutoSum button leads
    // on.
    if (tmkit::onFrame(1) && kResultCell.contains(tmkit::cursor()))
        tmkit::next(1);
    else if (tmkit::onFrame(2))
        tmkit::close(GetTbGeneral());
    return 0;
}

int CTM1171::OnTbGeneralClick2() {
    // itemStep gets the toolbar through GetTbGeneral, since this handler has no instance.
    return tmkit::itemStep(GetTbGeneral(), 1);
}

CTbPlixGeneral* CTM1171::GetTbGeneral() {
    return tmkit::member(&CTM1171::m_pTbGeneral);
}

REGISTER_TM(1171, CTM1171);

} // namespace q1171
