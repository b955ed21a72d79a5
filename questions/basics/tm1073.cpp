// Question 1073: add a cell style named "字体" and set its font.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"

namespace q1073 {

namespace {

// Frames 5 to 8 each wait for one click in their own box. kClick5 spans x 225 to 372 and y 234 to
// 248.
constexpr tmkit::Rect kClick5{225, 372, 234, 248};
constexpr tmkit::Rect kClick6{529, 565, 229, 240};
constexpr tmkit::Rect kClick7{221, 318, 275, 295};
constexpr tmkit::Rect kClick8{224, 238, 352, 366};

} // namespace

// The steps are menu (1), name and Add (2), Modify (3), the font tab (4), four clicks (5 to 8), OK
// (9) and Close (10).
class CTM1073 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnButtonClick2();
    static int OnButtonClick3();
    static int OnButtonClick4();
    static int OnButtonClick9();
    static int OnButtonClick10();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    CButtonST* m_pBtnAdd = nullptr;
    CEditEx* m_pEditName = nullptr;
    CButtonST* m_pBtnModify = nullptr;
    CButtonST* m_pBtnFont = nullptr;
    CButtonST* m_pBtnOK = nullptr;
    CButtonST* m_pBtnClose = nullptr;
};

void CTM1073::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    // Frames 5 to 8 fall to default and build nothing. OnLButtonDown passes them.
    switch (n) {
    case 1:
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 5, 6, &OnMainMenuClick1);
        break;
    case 2:
        // The name field starts with "常规" already filled in, so the user has to replace it before
        // Add can pass.
        m_pEditName = tmkit::edit(frame, rectLTRB(301, 189, 474, 205), QStringLiteral("常规"),
                                  WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        m_pBtnAdd = tmkit::imageButton(frame, {500, 279}, QStringLiteral("add"), &OnButtonClick2);
        break;
    case 3:
        m_pBtnModify = tmkit::imageButton(frame, {500, 248}, QStringLiteral("xiugai"), &OnButtonClick3);
        break;
    case 4:
        m_pBtnFont = tmkit::imageButton(frame, {307, 132}, QStringLiteral("ziti"), &OnButtonClick4);
        break;
    case 9:
        m_pBtnOK = tmkit::imageButton(frame, {434, 446}, QStringLiteral("ok"), &OnButtonClick9);
        break;
    case 10:
        m_pBtnClose = tmkit::imageButton(frame, {500, 219}, QStringLiteral("close"), &OnButtonClick10);
        break;
    default:
        break;
    }
}

// On frame 1 a click only closes the menu. For example, a click inside kClick7 while on frame 6 is
// ignored, because each box counts only on its own frame.
int CTM1073::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    else if ((tmkit::onFrame(5) && kClick5.contains(at)) || (tmkit::onFrame(6) && kClick6.contains(at)) ||
             (tmkit::onFrame(7) && kClick7.contains(at)) || (tmkit::onFrame(8) && kClick8.contains(at)))
        tmkit::next(1);
    return 0;
}

int CTM1073::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

// Add with the prefilled name, or any text other than exactly "字体", leaves frame 2 in place.
int CTM1073::OnButtonClick2() {
    if (tmkit::onFrame(2) && tmkit::text(tmkit::member(&CTM1073::m_pEditName)) == QStringLiteral("字体"))
        tmkit::next(1);
    return 0;
}

int CTM1073::OnButtonClick3() {
    return tmkit::stepOn(3);
}

int CTM1073::OnButtonClick4() {
    return tmkit::stepOn(4);
}

// Frame 9's OK uses the same position as the OK buttons in the other style and formatting
// questions.
int CTM1073::OnButtonClick9() {
    return tmkit::stepOn(9);
}

int CTM1073::OnButtonClick10() {
    return tmkit::stepOn(10);
}

CMenu_PlixMain* CTM1073::GetMainMenu() {
    return tmkit::member(&CTM1073::m_pMenu);
}

REGISTER_TM(1073, CTM1073);

} // namespace q1073
