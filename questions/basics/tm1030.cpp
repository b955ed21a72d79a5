// Question 1030: open help, search for a topic by typing its word, pick the result and open the topic.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"

namespace q1030 {

namespace {

constexpr tmkit::Rect kSearchTab{280, 342, 79, 102};
constexpr tmkit::Rect kResult{227, 337, 159, 179};
constexpr tmkit::Rect kTopic{164, 334, 240, 254};

} // namespace

// The steps are help by F1 or the menu on frame 1, the search tab on frame 2, the search word on
// frame 3, a click on the result on frame 4, and a double-click on the topic on frame 5.
class CTM1030 : public CFrameMgr {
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

void CTM1030::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown, .lButtonDblClk = &OnLButtonDblClk});
    if (!frame)
        return;
    // Only frame 1, the menu, and frame 3, the search field, build controls. Frames 2, 4 and 5 are
    // judged by where the cursor is.
    if (n == 1)
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 10, 1, &OnMainMenuClick1);
    else if (n == 3)
        m_pEditSearch =
            tmkit::edit(frame, rectLTRB(166, 134, 333, 147), QString(), tmkit::kEditStyle, &OnEditChange3);
}

void CTM1030::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // The key state of F1 is asked as well; it holds during F1's own key-down.
    if (tmkit::onFrame(1) && vk == VK_F1 && tmkit::keyDown(VK_F1))
        tmkit::next(2);
}

int CTM1030::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    // One handler covers two steps: the tab area on frame 2 and the result area on frame 4. A hit
    // in either moves on by one frame.
    if ((tmkit::onFrame(2) && kSearchTab.contains(at)) || (tmkit::onFrame(4) && kResult.contains(at)))
        tmkit::next(1);
    else if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1030::OnLButtonDblClk() {
    // Opening the topic needs a double-click inside kTopic on frame 5. A single click there
    // advances nothing.
    if (tmkit::onFrame(5) && kTopic.contains(tmkit::cursor()))
        tmkit::next(1);
    return 0;
}

int CTM1030::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1030::OnEditChange3() {
    // This is checked on each change. The field must hold exactly the expected word, no more and
    // no less.
    if (tmkit::onFrame(3) && tmkit::text(tmkit::member(&CTM1030::m_pEditSearch)) == QStringLiteral("排序"))
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1030::GetMainMenu() {
    return tmkit::member(&CTM1030::m_pMenu);
}

REGISTER_TM(1030, CTM1030);

} // namespace q1030
