// Question 1250: click a cell, then take the page-break item of the Insert menu, shown ticked.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"

namespace q1250 {

namespace {

// A frame-1 click outside this rectangle does nothing, so it alone decides where the first step is
// accepted.
constexpr tmkit::Rect kCell{324, 395, 276, 296};

} // namespace

class CTM1250 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick2();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
};

void CTM1250::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    // Return early so a null frame, or any frame but 2, gets only what beginFrame set up.
    if (!frame || n != 2)
        return;
    m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 4, 7, &OnMainMenuClick2);
    // The pair 4, 7 is the same one given to menuStep, so the ticked look lands on the item that
    // advances the question; the image key repeats it as 04_07.
    tmkit::showTicked(tmkit::dropDownItem(m_pMenu, 4, 7), QStringLiteral("menu_plixmain\\btn_04_07"));
}

void CTM1250::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1250::OnLButtonDown() {
    // A miss on frame 1 is ignored; on frame 2 a plain click only closes the menu.
    if (tmkit::onFrame(1) && kCell.contains(tmkit::cursor()))
        tmkit::next(1);
    else if (tmkit::onFrame(2))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1250::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

CMenu_PlixMain* CTM1250::GetMainMenu() {
    return tmkit::member(&CTM1250::m_pMenu);
}

REGISTER_TM(1250, CTM1250);

} // namespace q1250
