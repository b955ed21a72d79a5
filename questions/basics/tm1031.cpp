// Question 1031: open help and click through two topics.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/menuplixmain.h"

namespace q1031 {

namespace {

constexpr tmkit::Rect kBook{169, 178, 211, 219};
constexpr tmkit::Rect kTopic{206, 271, 255, 269};

} // namespace

// F1 or the menu item opens help from frame 1. After that, single clicks inside kBook on frame 2
// and kTopic on frame 3 each advance one frame.
class CTM1031 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
};

void CTM1031::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    // Only the menu is built, on frame 1. Later frames are pure click areas.
    if (frame && n == 1)
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 10, 1, &OnMainMenuClick1);
}

void CTM1031::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // The key state of F1 is asked as well; it holds during F1's own key-down.
    if (tmkit::onFrame(1) && vk == VK_F1 && tmkit::keyDown(VK_F1))
        tmkit::next(2);
}

int CTM1031::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    // A click only counts when it lands inside the area that belongs to the frame showing, so a
    // click on the topic while still on frame 2 does nothing.
    if ((tmkit::onFrame(2) && kBook.contains(at)) || (tmkit::onFrame(3) && kTopic.contains(at)))
        tmkit::next(1);
    else if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1031::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

CMenu_PlixMain* CTM1031::GetMainMenu() {
    return tmkit::member(&CTM1031::m_pMenu);
}

REGISTER_TM(1031, CTM1031);

} // namespace q1031
