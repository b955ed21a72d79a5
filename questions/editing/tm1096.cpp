// Question 1096: give a column its best-fitting width by the Format menu or a double click on the header's
// border.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

namespace q1096 {

namespace {

// Scores a one-frame column-width task with two paths. The first is item 2 of submenu "05_03",
// built by subMenuStep with OnMainMenuClick1. The second is a double click inside kHeaderBorder,
// caught by OnLButtonDblClk, which is registered in beginFrame beside the other handlers. A plain
// left click on frame 1 only closes the menu.
constexpr tmkit::Rect kHeaderBorder{175, 183, 124, 143};

} // namespace

class CTM1096 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnLButtonDblClk();
    static int OnMainMenuClick1();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
};

void CTM1096::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown, .lButtonDblClk = &OnLButtonDblClk});
    if (!frame || n != 1)
        return;
    m_pMenu = tmkit::subMenuStep(frame, &GetMainMenu, "05_03", 2, &OnMainMenuClick1);
}

void CTM1096::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1096::OnLButtonDown() {
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1096::OnLButtonDblClk() {
    // The border rect spans only 175 to 183 on its first bound, so the double click must land
    // within those 8 units on that axis.
    if (tmkit::onFrame(1) && kHeaderBorder.contains(tmkit::cursor()))
        tmkit::next(2);
    return 0;
}

int CTM1096::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

CMenu_PlixMain* CTM1096::GetMainMenu() {
    return tmkit::member(&CTM1096::m_pMenu);
}

REGISTER_TM(1096, CTM1096);

} // namespace q1096
