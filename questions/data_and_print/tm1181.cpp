// Question 1181: click a cell, then button 15 of the standard toolbar.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/tbplix.h"

namespace q1181 {

// The toolbar is created only on frame 2. Frame 1 has no widgets and reacts to clicks by testing
// the cursor against kCell.
class CTM1181 : public CFrameMgr {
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

// The area on frame 1 where a left click counts.
constexpr tmkit::Rect kCell{35, 108, 124, 144};

} // namespace

void CTM1181::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    // Frame 1 builds nothing beyond what beginFrame installs.
    if (frame && n == 2)
        m_pTbGeneral = tmkit::toolbarStep(frame, &GetTbGeneral, 15, &OnTbGeneralClick2);
}

void CTM1181::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1181::OnLButtonDown() {
    // Because the second branch tests frame 2, a click outside kCell on frame 1 does nothing. On
    // frame 2, every left click goes to close.
    if (tmkit::onFrame(1) && kCell.contains(tmkit::cursor()))
        tmkit::next(1);
    else if (tmkit::onFrame(2))
        tmkit::close(GetTbGeneral());
    return 0;
}

int CTM1181::OnTbGeneralClick2() {
    // A click on toolbar button 15 runs this and steps on by one.
    return tmkit::itemStep(GetTbGeneral(), 1);
}

CTbPlixGeneral* CTM1181::GetTbGeneral() {
    return tmkit::member(&CTM1181::m_pTbGeneral);
}

REGISTER_TM(1181, CTM1181);

} // namespace q1181
