// Question 1232: page setup: choose the second orientation and paper size B4, confirm.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonex.h"
#include "simui/buttonst.h"
#include "simui/comboboxex.h"
#include "simui/menuplixmain.h"

#include <array>

namespace q1232 {

class CTM1232 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnMainMenuClick1();
    static int OnButtonClick2();
    static CMenu_PlixMain* GetMainMenu();

    CMenu_PlixMain* m_pMenu = nullptr;
    // The two orientation buttons. Index 1 is the second orientation the answer needs.
    std::array<CButtonEx*, 2> m_pRadios{};
    CComboBox_Ex* m_pComboPaper = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

namespace {

// The paper sizes as the printer driver lists them, its typing slips and its twice-listed envelope
// included: the answer is picked by position, so the list keeps every entry in its place.
QStringList paperSizes() {
    // In this list index 3 is A4 and index 5 is B4, which match kA4 and kB4 below. Inserting or
    // dropping an earlier entry would shift both.
    return {QStringLiteral("10*14"),
            QStringLiteral("11*17"),
            QStringLiteral("A3"),
            QStringLiteral("A4"),
            QStringLiteral("A5"),
            QStringLiteral("B4"),
            QStringLiteral("B5"),
            QStringLiteral("Csheet"),
            QStringLiteral("10号信封"),
            QStringLiteral("11号信封"),
            QStringLiteral("14号信封"),
            QStringLiteral("9号信封"),
            QStringLiteral("B4信封"),
            QStringLiteral("B5信封"),
            QStringLiteral("B6信封"),
            QStringLiteral("C3信封"),
            QStringLiteral("C4信封"),
            QStringLiteral("C5信封"),
            QStringLiteral("C6信封"),
            QStringLiteral("C65信封"),
            QStringLiteral("EnvelopeDP"),
            QStringLiteral("EnvelopeItaly"),
            QStringLiteral("EnvelopeDP"),
            QStringLiteral("EnvelopeMonarch"),
            QStringLiteral("EnvelopePersonal"),
            QStringLiteral("Esheet"),
            QStringLiteral("Legal"),
            QStringLiteral("Letter"),
            QStringLiteral("LetterSmall"),
            QStringLiteral("Note"),
            QStringLiteral("Tabliod"),
            QStringLiteral("User")};
}

// The combo opens on this index.
constexpr int kA4 = 3;
// The selection that OK requires.
constexpr int kB4 = 5;

} // namespace

void CTM1232::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        m_pMenu = tmkit::menuStep(frame, &GetMainMenu, 1, 6, &OnMainMenuClick1);
    } else if (n == 2) {
        // The first orientation starts checked, so the player must change it.
        m_pRadios[0] = tmkit::radioButton(frame, rectLTRB(242, 195, 254, 208), BST_CHECKED);
        m_pRadios[1] = tmkit::radioButton(frame, rectLTRB(376, 195, 389, 208), BST_UNCHECKED);
        // The combo opens on A4, at index 3.
        m_pComboPaper = tmkit::comboBox(frame, rectLTRB(262, 329, 510, 530), paperSizes(), kA4);
        m_pBtnOK = tmkit::imageButton(frame, {466, 436}, QStringLiteral("ok"), &OnButtonClick2);
    }
}

void CTM1232::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1232::OnLButtonDown() {
    // Clicks on frame 2 do nothing here. That frame moves on only through its OK button.
    if (tmkit::onFrame(1))
        tmkit::close(GetMainMenu());
    return 0;
}

int CTM1232::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1232::OnButtonClick2() {
    const CTM1232* q = tmkit::question<CTM1232>();
    // OK moves on only when the second orientation alone is checked and the paper combo sits at
    // index 5. Leaving A4 selected gives GetCurSel 3, and the frame stays as it is.
    if (q && tmkit::onFrame(2) && tmkit::onlyChecked(q->m_pRadios, 1) && q->m_pComboPaper &&
        q->m_pComboPaper->GetCurSel() == kB4)
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1232::GetMainMenu() {
    return tmkit::member(&CTM1232::m_pMenu);
}

REGISTER_TM(1232, CTM1232);

} // namespace q1232
