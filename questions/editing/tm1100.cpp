// Question 1100: group a second sheet by a Ctrl-click on its tab, fill across the sheets with all of the
// cells' parts, then click a sheet tab.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonex.h"
#include "simui/buttonst.h"
#include "simui/menuplixmain.h"

#include <array>

namespace q1100 {

namespace {

// Hit box for the tab, with values in the order left, right, top, bottom. It is tested only on
// frame 1, and only while Ctrl is held.
constexpr tmkit::Rect kGroupTab{173, 226, 504, 520};
// Nearly the same tab area as kGroupTab, but it is tested on frame 4 with no key condition, so a
// plain click on the tab is enough there.
constexpr tmkit::Rect kTab{175, 225, 504, 520};
// Three 13-by-12 radio boxes stacked 20 pixels apart. Index 0 is the one InitFrame checks at
// start.
const QRect kRadios[3] = {rectLTRB(332, 264, 345, 276), rectLTRB(332, 284, 345, 297),
                          rectLTRB(332, 304, 345, 316)};
constexpr QPoint kOK(321, 330);

} // namespace

class CTM1100 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick2();
    static int OnButtonClick3();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    std::array<CButtonEx*, 3> m_pRadios{};
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1100::InitFrame(int n) {
    // When beginFrame gives no frame for n, nothing more is built. Otherwise frames 2 and 3 each
    // add their own components.
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 2) {
        m_pMenu = tmkit::subMenuStep(frame, &GetMainMenu, "02_07", 5, &OnMainMenuClick2);
    } else if (n == 3) {
        for (size_t k = 0; k < m_pRadios.size(); ++k)
            m_pRadios[k] = tmkit::radioButton(frame, kRadios[k], k == 0 ? BST_CHECKED : BST_UNCHECKED);
        m_pBtnOK = tmkit::imageButton(frame, kOK, QStringLiteral("ok"), &OnButtonClick3);
    }
}

void CTM1100::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1100::OnLButtonDown() {
    const QPoint at = tmkit::cursor();
    if (tmkit::onFrame(1)) {
        // Without Ctrl the click on the tab is ignored, so an ordinary sheet switch does not count
        // as grouping.
        if (kGroupTab.contains(at) && tmkit::ctrlDown())
            tmkit::next(1);
    } else if (tmkit::onFrame(2)) {
        // Any left click on frame 2 closes the menu, wherever it lands.
        tmkit::close(GetMainMenu());
    } else if (tmkit::onFrame(4)) {
        if (kTab.contains(at))
            tmkit::next(1);
    }
    return 0;
}

int CTM1100::OnMainMenuClick2() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1100::OnButtonClick3() {
    const CTM1100* q = tmkit::question<CTM1100>();
    // The object is null-checked before its radios are read. The test wants radio 0, the one
    // checked at start, so OK with no change advances.
    if (q && tmkit::onlyChecked(q->m_pRadios, 0))
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1100::GetMainMenu() {
    // Static callbacks have no this, so the menu is reached through a pointer to member.
    return tmkit::member(&CTM1100::m_pMenu);
}

REGISTER_TM(1100, CTM1100);

} // namespace q1100
