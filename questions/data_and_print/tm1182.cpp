// Question 1182: click a cell, then button 16 of the standard toolbar.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/tbplix.h"

namespace q1182 {

// Same layout as question 1181. Only the toolbar button (16) and the kCell area differ.
class CTM1182 : public CFrameMgr {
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

// The area on frame 1 where a left click counts. Its last two values match those of 1181's cell.
constexpr tmkit::Rect kCell{107, 180, 124, 144};

} // namespace

void CTM1182::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    // Frame 2 is the only frame that gets a widget: the toolbar for button 16.
    if (frame && n == 2)
        m_pTbGeneral = tmkit::toolbarStep(frame, &GetTbGeneral, 16, &OnTbGeneralClick2);
}

void CTM1182::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1182::OnLButtonDown() {
    // A click on frame 1 outside kCell is ignored. It does not reach the close branch, because
    // that branch needs frame 2.
    if (tmkit::onFrame(1) && kCell.contains(tmkit::cursor()))
        tmkit::next(1);
    else if (tmkit::onFrame(2))
        tmkit::close(GetTbGeneral());
    return 0;
}

int CTM1182::OnTbGeneralClick2() {
    // A click on button 16 runs this and moves on by one step.
    return tmkit::itemStep(GetTbGeneral(), 1);
}

CTbPlixGeneral* CTM1182::GetTbGeneral() {
    return tmkit::member(&CTM1182::m_pTbGeneral);
}

REGISTER_TM(1182, CTM1182);

} // namespace q1182
