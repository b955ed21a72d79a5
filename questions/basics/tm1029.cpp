// Question 1029: open help, search for a topic by typing its words, and open the topic found.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"

namespace q1029 {

namespace {

constexpr tmkit::Rect kSearchTab{220, 280, 80, 103};
constexpr tmkit::Rect kTopic{164, 317, 160, 174};

} // namespace

// Help opens either by F1 or by the menu on frame 1. Frame 2 needs a click on the search tab,
// frame 3 needs the search words typed, and frame 4 needs a double-click on the topic found.
class CTM1029 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnLButtonDblClk();
    static int OnMainMenuClick1();
    static int OnEditChange3();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CEditEx* m_pEditSearch = nullptr;
};

void CTM1029::InitFrame(int n) {
    // Double-clicks are also handled here, because only the final step uses them.
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown, .lButtonDblClk = &OnLButtonDblClk});
    if (!frame)
        return;
    if (n == 1)
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 10, 1, &OnMainMenuClick1);
    else if (n == 3)
        m_pEditSearch =
            tmkit::edit(frame, rectLTRB(166, 134, 333, 147), QString(), tmkit::kEditStyle, &OnEditChange3);
}

void CTM1029::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // The key state of F1 is asked as well; it holds during F1's own key-down.
    if (tmkit::onFrame(1) && vk == VK_F1 && tmkit::keyDown(VK_F1))
        tmkit::next(2);
}

int CTM1029::OnLButtonDown() {
    // The else means that on frame 2 a click outside the tab leaves things alone. Only frame 1
    // closes the menu.
    if (tmkit::onFrame(2) && kSearchTab.contains(tmkit::cursor()))
        tmkit::next(1);
    else if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1029::OnLButtonDblClk() {
    // A single click on the topic does not count. Only the double-click in kTopic on frame 4
    // advances.
    if (tmkit::onFrame(4) && kTopic.contains(tmkit::cursor()))
        tmkit::next(1);
    return 0;
}

int CTM1029::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1029::OnEditChange3() {
    // The check runs on every change, so the step passes the moment the text matches. A partial
    // entry, or extra characters, does not pass.
    if (tmkit::onFrame(3) &&
        tmkit::text(tmkit::member(&CTM1029::m_pEditSearch)) == QStringLiteral("插入单元格"))
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1029::GetMainMenu() {
    return tmkit::member(&CTM1029::m_pMenu);
}

REGISTER_TM(1029, CTM1029);

} // namespace q1029
