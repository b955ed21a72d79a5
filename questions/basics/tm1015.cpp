// Question 1015: save the workbook under a new name with Save As.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"

namespace q1015 {

namespace {

// The folder area. A click inside it calls next(1), and only on frame 2.
constexpr tmkit::Rect kFolder{130, 211, 240, 298};

} // namespace

class CTM1015 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnButtonClick3();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CButtonST* m_pBtnKeep = nullptr;
    CEditEx* m_pEditName = nullptr;

    // The file-name box holds the new name exactly.
    static bool NameTyped();
};

namespace {

// The Save As dialog, confirmed by Save or Enter.
constexpr tmkit::Dialog kSaveAs{.frame = 3, .holds = &CTM1015::NameTyped};

} // namespace

void CTM1015::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        // Item 5 of menu 1 is the menu route. F12 on frame 1 is the keyboard route, handled in
        // OnKeyDown.
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 1, 5, &OnMainMenuClick1);
    } else if (n == 3) {
        // The name box starts with a different string from the one NameTyped compares against. The
        // user must replace it before Save or Enter confirms.
        m_pEditName = tmkit::edit(frame, rectLTRB(319, 419, 545, 436), QStringLiteral("统计"));
        m_pBtnKeep = tmkit::imageButton(frame, {597, 418}, QStringLiteral("keep"), &OnButtonClick3);
    }
}

bool CTM1015::NameTyped() {
    // The comparison is exact, so extra spaces or any other spelling fail.
    return tmkit::text(tmkit::member(&CTM1015::m_pEditName)) == QStringLiteral("成绩表");
}

void CTM1015::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // F12 is taken only on frame 1. Any other key, and F12 on other frames, falls through to
    // confirmByEnter for kSaveAs.
    if (tmkit::onFrame(1) && vk == VK_F12)
        tmkit::next(2);
    else
        tmkit::confirmByEnter(kSaveAs, vk);
}

int CTM1015::OnLButtonDown() {
    // Both tests run on each click: the frame-2 folder test first, then the frame-1 menu close.
    if (tmkit::onFrame(2) && kFolder.contains(tmkit::cursor()))
        tmkit::next(1);
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1015::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1015::OnButtonClick3() {
    return tmkit::confirmByButton(kSaveAs);
}

CMenu_PlixMain* CTM1015::GetMainMenu() {
    return tmkit::member(&CTM1015::m_pMenu);
}

REGISTER_TM(1015, CTM1015);

} // namespace q1015
