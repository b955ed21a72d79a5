// Question 1085: click a cell, insert cells by the Insert menu or the cell popup, choosing the first option
// of the dialog.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonex.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

#include <array>

namespace q1085 {

namespace {

// kCellClick, used for the frame-1 left click, is one larger in each of its four values than
// kCell, used for the frame-2 right click (179 against 178, 273 against 272, and so on). The two
// tests therefore accept slightly different edges.
constexpr tmkit::Rect kCellClick{179, 273, 143, 164};
constexpr tmkit::Rect kCell{178, 272, 142, 163};
const QRect kRadios[4] = {rectLTRB(325, 256, 339, 269), rectLTRB(325, 273, 339, 286),
                          rectLTRB(325, 296, 339, 308), rectLTRB(325, 314, 339, 326)};
constexpr QPoint kOK(321, 340);

} // namespace

class CTM1085 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();
    static int OnLButtonDown();
    static int OnMainMenuClick2();
    static int OnPopCellClick2();
    static int OnButtonClick3();
    static CMenu_PlixMain* GetMainMenu();
    static CPopPlixCell* GetPopCell();

    // The getters read these members through member, with no frame list, and each pointer is
    // assigned on one frame only.
    CMenu_PlixMain* m_pMenu = nullptr;
    CPopPlixCell* m_pPopCell = nullptr;
    std::array<CButtonEx*, 4> m_pRadios{};
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1085::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    // Frame 1 builds nothing beyond beginFrame. Its only step is the cell click tested in
    // OnLButtonDown.
    if (n == 2) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 4, 1, &OnMainMenuClick2);
        m_pPopCell = tmkit::popupStep(frame, &GetPopCell, 5, &OnPopCellClick2);
    } else if (n == 3) {
        for (size_t k = 0; k < m_pRadios.size(); ++k)
            m_pRadios[k] = tmkit::radioButton(frame, kRadios[k], k == 1 ? BST_CHECKED : BST_UNCHECKED);
        m_pBtnOK = tmkit::imageButton(frame, kOK, QStringLiteral("ok"), &OnButtonClick3);
    }
}

void CTM1085::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1085::OnRButtonDown() {
    if (tmkit::onFrame(2) && kCell.contains(tmkit::cursor()))
        tmkit::showPopupAtCursor(GetPopCell());
    return 0;
}

int CTM1085::OnLButtonDown() {
    // On frame 1 a click outside kCellClick is ignored. Frame-3 clicks close nothing, so the
    // dialog stays up.
    if (tmkit::onFrame(1)) {
        if (kCellClick.contains(tmkit::cursor()))
            tmkit::next(1);
    } else if (tmkit::onFrame(2)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetPopCell());
    }
    return 0;
}

int CTM1085::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1085::OnPopCellClick2() {
    // Popup clicks pass 2 to itemStep, where the menu click passes 1.
    return tmkit::itemStep(GetPopCell(), 2);
}

int CTM1085::OnButtonClick3() {
    const CTM1085* q = tmkit::question<CTM1085>();
    if (q && tmkit::onlyChecked(q->m_pRadios, 0))
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1085::GetMainMenu() {
    return tmkit::member(&CTM1085::m_pMenu);
}

CPopPlixCell* CTM1085::GetPopCell() {
    return tmkit::member(&CTM1085::m_pPopCell);
}

REGISTER_TM(1085, CTM1085);

} // namespace q1085
