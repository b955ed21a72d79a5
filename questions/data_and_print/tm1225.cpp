// Question 1225: start the chart wizard from the standard toolbar, choose a chart type, confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/tbplix.h"

namespace q1225 {

namespace {

// This is the only click area, for frame 2. Frames 1 and 3 move on through the toolbar callback
// and the OK button.
constexpr tmkit::Spot kSpots[] = {
    {2, {209, 365, 181, 198}},
};

} // namespace

class CTM1225 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnTbGeneralClick1();
    static int OnButtonClick3();
    static CTbPlixGeneral* GetTbGeneral();

    // Filled on frame 1 and reached by the static handlers only through GetTbGeneral.
    CTbPlixGeneral* m_pTbGeneral = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1225::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    // On frame 1 the way in is item 17 of the standard toolbar, and its callback is
    // OnTbGeneralClick1.
    if (n == 1)
        m_pTbGeneral = tmkit::toolbarStep(frame, &GetTbGeneral, 17, &OnTbGeneralClick1);
    else if (n == 3)
        m_pBtnOK = tmkit::imageButton(frame, {444, 462}, QStringLiteral("ok"), &OnButtonClick3);
}

void CTM1225::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1225::OnLButtonDown() {
    // On frame 1 any click hands the toolbar to tmkit::close. On frames 2 and 3 the click is
    // judged against kSpots, and frame 3 has no entry there.
    if (tmkit::onFrame(1))
        tmkit::close(GetTbGeneral());
    else
        tmkit::spotStep(kSpots);
    return 0;
}

int CTM1225::OnTbGeneralClick1() {
    // Passes the toolbar and 1 to tmkit::itemStep.
    return tmkit::itemStep(GetTbGeneral(), 1);
}

int CTM1225::OnButtonClick3() {
    // The OK button on frame 3 passes its own frame number to tmkit::stepOn.
    return tmkit::stepOn(3);
}

CTbPlixGeneral* CTM1225::GetTbGeneral() {
    return tmkit::member(&CTM1225::m_pTbGeneral);
}

REGISTER_TM(1225, CTM1225);

} // namespace q1225
