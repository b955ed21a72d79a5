// Question 1132: select two sheet tabs (the second with Ctrl held), open the move-or-copy dialog, click the
// place in the list, tick the copy box and confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonex.h"
#include "simui/menuplixmain.h"

namespace q1132 {

class CTM1132 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnMainMenuClick3();
    static int OnPopSheet1Click3();
    static int OnButtonClick5();
    static CMenu_PlixMain* GetMainMenu();
    static CPopPlixSheet1* GetPopSheet1();

    CMenu_PlixMain* m_pMenu = nullptr;
    CPopPlixSheet1* m_pPopSheet1 = nullptr;
    CButtonEx* m_pCheck = nullptr;
    CButtonST* m_pBtnOK = nullptr;

    static bool CopyTicked();
};

namespace {

// Frame 1 needs a plain click at x 125-180, y 504-520.
constexpr tmkit::Rect kFirstTab{125, 180, 504, 520};
// Frame 2 needs a click at x 178-234, y 504-520 with Ctrl held.
constexpr tmkit::Rect kSecondTab{178, 234, 504, 520};
// One area, x 122-233, covers both selected tabs, unlike the two separate rects of question 1128.
constexpr tmkit::Rect kPopupTabs{122, 233, 502, 520};
// The list place spans x 308-490, y 281-293 and is clicked on frame 4.
constexpr tmkit::Rect kListPlace{308, 490, 281, 293};
// Declared after the class because it names CopyTicked; the check box and the OK button both live
// on frame 5.
constexpr tmkit::Dialog kMoveOrCopy{.frame = 5, .holds = &CTM1132::CopyTicked};

} // namespace

void CTM1132::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 3) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 2, 11, &OnMainMenuClick3);
        m_pPopSheet1 = tmkit::popupStep(frame, &GetPopSheet1, 5, &OnPopSheet1Click3);
    } else if (n == 5) {
        // The box starts unchecked, so clicking OK without ticking it fails CopyTicked.
        m_pCheck = tmkit::checkBox(frame, rectLTRB(309, 357, 319, 366), BST_UNCHECKED);
        m_pBtnOK = tmkit::imageButton(frame, {331, 387}, QStringLiteral("ok"), &OnButtonClick5);
    }
}

bool CTM1132::CopyTicked() {
    return tmkit::checked(tmkit::member(&CTM1132::m_pCheck));
}

void CTM1132::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1132::OnRButtonDown() {
    if (tmkit::onFrame(3) && kPopupTabs.contains(tmkit::cursor()))
        tmkit::showPopupAtCursor(GetPopSheet1());
    return 0;
}

// Frames 1 and 2 overlap at x 178-180: each frame tests only its own area, so one click takes one step.
int CTM1132::OnLButtonDown() {
    const QPoint p = tmkit::cursor();
    if (tmkit::onFrame(1) && kFirstTab.contains(p)) {
        tmkit::next(1);
    } else if (tmkit::onFrame(2) && kSecondTab.contains(p) && tmkit::ctrlDown()) {
        tmkit::next(1);
    } else if (tmkit::onFrame(3)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetPopSheet1());
    } else if (tmkit::onFrame(4) && kListPlace.contains(p)) {
        tmkit::next(1);
    }
    return 0;
}

int CTM1132::OnMainMenuClick3() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1132::OnPopSheet1Click3() {
    return tmkit::itemStep(GetPopSheet1(), 2);
}

int CTM1132::OnButtonClick5() {
    // OK is judged through kMoveOrCopy, so the box is read at the moment of the click.
    return tmkit::confirmByButton(kMoveOrCopy);
}

CMenu_PlixMain* CTM1132::GetMainMenu() {
    return tmkit::member(&CTM1132::m_pMenu);
}

CPopPlixSheet1* CTM1132::GetPopSheet1() {
    return tmkit::member(&CTM1132::m_pPopSheet1);
}

REGISTER_TM(1132, CTM1132);

} // namespace q1132
