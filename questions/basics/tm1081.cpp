// Question 1081: select three columns by their headers with Ctrl, then hide them from the Format menu or
// the header popup.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"
#include "simui/popplix.h"

namespace q1081 {

namespace {

// The column headers that frames 1, 2 and 3 take, one per frame, in this order.
constexpr tmkit::Rect kHeader1{34, 108, 125, 143};
constexpr tmkit::Rect kHeader2{251, 325, 125, 143};
constexpr tmkit::Rect kHeader3{324, 396, 125, 143};
// A right press on either selected block of headers opens the popup.
constexpr tmkit::Rect kPopupArea1{36, 108, 124, 144};
constexpr tmkit::Rect kPopupArea2{251, 395, 124, 144};

} // namespace

class CTM1081 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnMainMenuClick4();
    static int OnPopFieldClick4();
    static CMenu_PlixMain* GetMainMenu();
    static CPopPlixField* GetPopField();

    CMenu_PlixMain* m_pMenu = nullptr;
    CPopPlixField* m_pPopField = nullptr;
};

// Every frame gets both mouse handlers. Only frame 4 builds the Format sub-menu 05_03, whose item
// 3 is hooked, and the field popup, whose item 10 is hooked. These are the two routes that finish
// the step.
void CTM1081::InitFrame(int n) {
    CFrame* frame =
        tmkit::beginFrame(this, n, {.rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame || n != 4)
        return;
    m_pMenu = tmkit::subMenuStep(frame, &GetMainMenu, "05_03", 3, &OnMainMenuClick4);

    m_pPopField = tmkit::popupStep(frame, &GetPopField, 10, &OnPopFieldClick4);
}

// Only on frame 4 does a right press show the popup, and only inside either selected header block.
// Elsewhere the press is ignored.
int CTM1081::OnRButtonDown() {
    const QPoint at = tmkit::cursor();
    if (tmkit::onFrame(4) && (kPopupArea1.contains(at) || kPopupArea2.contains(at)))
        tmkit::showPopupAtCursor(GetPopField());
    return 0;
}

// On frame 4 a left press closes both the menu and the popup. On frames 1 to 3 the press must land
// on that frame's header. Frame 1 takes a plain press, and frames 2 and 3 also need Ctrl held. For
// example, a press in kHeader2 on frame 2 without Ctrl does nothing. An accepted press moves to
// the next frame with method 1.
int CTM1081::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    if (tmkit::onFrame(4)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetPopField());
    } else if ((tmkit::onFrame(1) && kHeader1.contains(at)) ||
               (tmkit::onFrame(2) && kHeader2.contains(at) && tmkit::ctrlDown()) ||
               (tmkit::onFrame(3) && kHeader3.contains(at) && tmkit::ctrlDown())) {
        tmkit::next(1);
    }
    return 0;
}

int CTM1081::OnMainMenuClick4() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

// The popup route hands 2 to itemStep where the menu route hands 1, so the two ways of hiding are
// recorded apart.
int CTM1081::OnPopFieldClick4() {
    return tmkit::itemStep(GetPopField(), 2);
}

CMenu_PlixMain* CTM1081::GetMainMenu() {
    return tmkit::member(&CTM1081::m_pMenu);
}

CPopPlixField* CTM1081::GetPopField() {
    return tmkit::member(&CTM1081::m_pPopField);
}

REGISTER_TM(1081, CTM1081);

} // namespace q1081
