// Question 1113: define the custom list 销售部,教研部,行政部 in the options, type its first entry into a cell
// and fill the list to the right, then downwards.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

namespace q1113 {

namespace {

constexpr std::uint32_t kEditStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
// kCell is the click target on both frame 5 and frame 8. kDragStart starts both drags, which
// differ only in where they must end.
constexpr tmkit::Rect kCell{106, 180, 162, 181};
constexpr QPoint kDragStart(178, 178);
// kRightEnd shares kDragStart's y to within one pixel and kDownEnd shares its x, so the frame 7
// drag goes sideways and the frame 9 drag goes down.
constexpr QPoint kRightEnd(323, 179);
constexpr QPoint kDownEnd(179, 215);

} // namespace

class CTM1113 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnLButtonDown7();
    static int OnLButtonDown9();
    static int OnMainMenuClick1();
    static int OnButtonClick2();
    static int OnButtonClick3();
    static int OnButtonClick4();
    static int OnEditChange6();
    static int OnDragEnd7();
    static int OnDragEnd9();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CButtonST* m_pBtnZdyxl = nullptr;
    CEditEx* m_pEditList = nullptr;
    CButtonST* m_pBtnAdd = nullptr;
    CButtonST* m_pBtnOK = nullptr;
    CEditEx* m_pEditCell = nullptr;
    CTransWnd* m_pOverlay7 = nullptr;
    CTransWnd* m_pOverlay9 = nullptr;
};

// Frames 5 and 8 build nothing. Their step comes only from the shared OnLButtonDown, which waits
// for a click in kCell.
void CTM1113::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    switch (n) {
    case 1:
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 6, 2, &OnMainMenuClick1);
        break;
    case 2:
        m_pBtnZdyxl = tmkit::imageButton(frame, QPoint(439, 166), QStringLiteral("zdyxl"), &OnButtonClick2);
        break;
    case 3:
        // The list edit and its add button are created together; the edit is read only when that
        // button is pressed.
        m_pEditList = tmkit::edit(frame, rectLTRB(438, 213, 581, 357), QString(), kEditStyle);
        m_pBtnAdd = tmkit::imageButton(frame, QPoint(446, 375), QStringLiteral("add"), &OnButtonClick3);
        break;
    case 4:
        m_pBtnOK = tmkit::imageButton(frame, QPoint(456, 412), QStringLiteral("ok"), &OnButtonClick4);
        break;
    case 6:
        // This is the only edit here given a change callback, so the cell is checked from the edit
        // itself and not on a button press.
        m_pEditCell = tmkit::edit(frame, rectLTRB(110, 164, 176, 176), QString(), kEditStyle, &OnEditChange6);
        break;
    case 7:
        frame->m_pfnLButtonDown = &OnLButtonDown7;
        break;
    case 9:
        frame->m_pfnLButtonDown = &OnLButtonDown9;
        break;
    default:
        break;
    }
}

void CTM1113::OnKeyDown(unsigned, unsigned, unsigned) {}

// On frame 1 any left click closes the main menu. On frames 5 and 8 only a click in kCell counts,
// and on the other frames a click does nothing here.
int CTM1113::OnLButtonDown() {
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    else if ((tmkit::onFrame(5) || tmkit::onFrame(8)) && kCell.contains(tmkit::cursor()))
        tmkit::next(1);
    return 0;
}

int CTM1113::OnLButtonDown7() {
    if (CTM1113* q = tmkit::question<CTM1113>())
        tmkit::startRangeDrag(q->m_pOverlay7, tmkit::frameWindow(7), kDragStart, &OnDragEnd7);
    return 0;
}

int CTM1113::OnLButtonDown9() {
    if (CTM1113* q = tmkit::question<CTM1113>())
        tmkit::startRangeDrag(q->m_pOverlay9, tmkit::frameWindow(9), kDragStart, &OnDragEnd9);
    return 0;
}

// The menu, the custom-list button and the ok button need no input check and hand their frame
// straight on.
int CTM1113::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1113::OnButtonClick2() {
    return tmkit::stepOn(2);
}

// The list is read only when it is added; either comma form is a list separator.
int CTM1113::OnButtonClick3() {
    const CTM1113* q = tmkit::question<CTM1113>();
    if (!q)
        return 0;
    // The whole text must match. Spaces after the commas fail, and the two comma forms can't be
    // mixed, so 销售部,教研部，行政部 fails both tests.
    const QString list = tmkit::text(q->m_pEditList);
    if (list == QStringLiteral("销售部,教研部,行政部") || list == QStringLiteral("销售部，教研部，行政部"))
        tmkit::next(1);
    return 0;
}

int CTM1113::OnButtonClick4() {
    return tmkit::stepOn(4);
}

// Compares the full cell text with 销售部, so a partial entry such as 销售 does not match.
int CTM1113::OnEditChange6() {
    const CTM1113* q = tmkit::question<CTM1113>();
    if (q && tmkit::text(q->m_pEditCell) == QStringLiteral("销售部"))
        tmkit::next(1);
    return 0;
}

// Each drag end is judged only by where the cursor stops: near kRightEnd for frame 7 and near
// kDownEnd for frame 9.
int CTM1113::OnDragEnd7() {
    if (tmkit::near(tmkit::cursor(7), kRightEnd))
        tmkit::next(1);
    return 0;
}

int CTM1113::OnDragEnd9() {
    if (tmkit::near(tmkit::cursor(9), kDownEnd))
        tmkit::next(1);
    return 0;
}

// Static handlers have no this pointer, so they reach the menu through tmkit::member.
CMenu_PlixMain* CTM1113::GetMainMenu() {
    return tmkit::member(&CTM1113::m_pMenu);
}

REGISTER_TM(1113, CTM1113);

} // namespace q1113
