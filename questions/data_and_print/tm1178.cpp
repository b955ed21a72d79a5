// Question 1178: sort by three keys, the first one descending.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/comboboxex.h"
#include "simui/menuplixmain.h"

#include <array>

namespace q1178 {

// The menu frame comes first, then one dialog frame with three key combos, two direction radios
// and an OK button. The index of each array element matches the key's position: element 0 is the
// first key.
class CTM1178 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static CMenu_PlixMain* GetMainMenu();
    static int OnButtonClick2();

    CMenu_PlixMain* m_pMenu = nullptr;
    // OnButtonClick2 compares element k with kKeys[k]. All three elements must be non-null and
    // must match.
    std::array<CComboBox_Ex*, 3> m_pComboKeys{};
    std::array<CButtonEx*, 2> m_pRadios{}; // ascending, descending of the first key
    CButtonST* m_pBtnOK = nullptr;
};

namespace {

// The first key's list; the second and third offer "(无)" (no key) in front of the same names.
QStringList keyList() {
    // The list is built new on each call, so the first combo's list and the optional lists start
    // from the same five names.
    return {QStringLiteral("科室编号"), QStringLiteral("姓名"), QStringLiteral("职称"),
            QStringLiteral("基本工资"), QStringLiteral("奖金")};
}

// "科室编号", "基本工资", "奖金" (the optional lists count "(无)" as 0).
constexpr std::array<int, 3> kKeys = {0, 4, 5};

} // namespace

void CTM1178::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 7, 1, &OnMainMenuClick1);
    } else if (n == 2) {
        // Putting "(无)" at index 0 moves every name up by one. "基本工资" is index 3 in keyList but 4
        // here, and "奖金" moves from 4 to 5, which gives kKeys its values 4 and 5.
        const QStringList optional = QStringList{QStringLiteral("(无)")} + keyList();
        // Only the first combo uses the plain list, so its index 0 is "科室编号" with no shift. That
        // is why kKeys[0] is 0 and the other two values are shifted.
        m_pComboKeys = {tmkit::comboBox(frame, rectLTRB(282, 194, 404, 270), keyList(), 2),
                        tmkit::comboBox(frame, rectLTRB(282, 250, 404, 325), optional, -1),
                        tmkit::comboBox(frame, rectLTRB(282, 306, 404, 380), optional, -1)};
        // The first radio is created with BST_CHECKED and the second with BST_UNCHECKED. Only the
        // first key has radios, so the direction of the second and third keys is never checked.
        m_pRadios = {tmkit::radioButton(frame, rectLTRB(421, 192, 433, 205), BST_CHECKED),
                     tmkit::radioButton(frame, rectLTRB(421, 209, 433, 222), BST_UNCHECKED)};
        m_pBtnOK = tmkit::imageButton(frame, {366, 399}, QStringLiteral("ok"), &OnButtonClick2);
    }
}

void CTM1178::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1178::OnLButtonDown() {
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1178::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

CMenu_PlixMain* CTM1178::GetMainMenu() {
    return tmkit::member(&CTM1178::m_pMenu);
}

int CTM1178::OnButtonClick2() {
    const CTM1178* q = tmkit::question<CTM1178>();
    // The radio test comes before the combos. If onlyChecked fails for index 1, no combo is read.
    if (!q || !tmkit::onlyChecked(q->m_pRadios, 1))
        return 0;
    // The first combo that fails returns 0 without stepping. For example, a third key of "基本工资"
    // (4) where kKeys asks for "奖金" (5) stops the loop at k = 2.
    for (size_t k = 0; k < kKeys.size(); ++k)
        if (!q->m_pComboKeys[k] || q->m_pComboKeys[k]->GetCurSel() != kKeys[k])
            return 0;
    // This handler returns the result of stepOn, while the single-key questions return 0.
    return tmkit::stepOn(2);
}

REGISTER_TM(1178, CTM1178);

} // namespace q1178
