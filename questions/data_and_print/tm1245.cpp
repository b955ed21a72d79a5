// Question 1245: custom header: type "2班成绩表", select it, underline it, confirm the dialogs, then preview
// the page (File menu or toolbar).
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/buttonst.h"
#include "simui/comboboxex.h"
#include "simui/editex.h"
#include "simui/menuplixmain.h"
#include "simui/tbplix.h"

namespace q1245 {

namespace {

// Hit areas: the typed text is double-clicked on frame 5, the underline box clicked on frame 7 and
// the header section clicked on frame 10.
constexpr tmkit::Rect kTypedText{366, 424, 330, 347};
constexpr tmkit::Rect kUnderlineBox{438, 474, 228, 241};
constexpr tmkit::Rect kHeaderSection{506, 709, 329, 413};
// Index of the second entry in the frame 8 underline list.
constexpr int kSingleUnderline = 1;

} // namespace

// Fourteen frames lead from the page setup menu through the custom header dialog and the font
// dialog, then back, ending with a preview. Frames 5, 7, 9 and 10 build no controls; they advance
// only through the mouse handlers or through goTo.
class CTM1245 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnLButtonDblClk();
    static int OnMainMenuClick1();
    static int OnMainMenuClick14();
    static int OnTbGeneralClick14();
    static int OnButtonClick2();
    static int OnButtonClick3();
    static int OnButtonClick6();
    static int OnButtonClick8();
    static int OnButtonClick11();
    static int OnButtonClick12();
    static int OnButtonClick13();
    static int OnEditChange4();
    static CMenu_PlixMain* GetMainMenu();
    static CTbPlixGeneral* GetTbGeneral();

    CMenu_PlixMain* m_pMenu1 = nullptr;
    CButtonST* m_pBtnZdyym = nullptr;
    CButtonST* m_pBtnTime = nullptr;
    CEditEx* m_pEditText = nullptr;
    CButtonST* m_pBtnFont = nullptr;
    CComboBox_Ex* m_pComboUnderline = nullptr;
    CButtonST* m_pBtnOK8 = nullptr;
    CButtonST* m_pBtnYm = nullptr;
    CButtonST* m_pBtnOK12 = nullptr;
    CButtonST* m_pBtnOK13 = nullptr;
    CMenu_PlixMain* m_pMenu14 = nullptr;
    CTbPlixGeneral* m_pTbGeneral = nullptr;
};

void CTM1245::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(
        this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown, .lButtonDblClk = &OnLButtonDblClk});
    if (!frame)
        return;
    // Frames without a case get only the shared handlers set up by beginFrame.
    switch (n) {
    case 1:
        m_pMenu1 = tmkit::menuStep(frame, &GetMainMenu, 3, 8, &OnMainMenuClick1);
        break;
    case 2:
        m_pBtnZdyym = tmkit::imageButton(frame, {185, 271}, QStringLiteral("zdyym"), &OnButtonClick2);
        break;
    case 3:
        m_pBtnTime = tmkit::imageButton(frame, {389, 278}, QStringLiteral("time"), &OnButtonClick3);
        break;
    case 4:
        // The edit starts empty, and OnEditChange4 is wired to it here.
        m_pEditText = tmkit::edit(frame, rectLTRB(306, 334, 489, 350), QString(),
                                  WS_CHILD | WS_VISIBLE | WS_TABSTOP, &OnEditChange4);
        break;
    case 6:
        m_pBtnFont = tmkit::imageButton(frame, {282, 278}, QStringLiteral("font"), &OnButtonClick6);
        break;
    case 8:
        // The underline list starts at index 0, so the font dialog's OK fails until index 1 is
        // chosen.
        m_pComboUnderline = tmkit::comboBox(frame, rectLTRB(162, 270, 314, 340),
                                            {QStringLiteral("无"), QStringLiteral("单下划线")}, 0);
        m_pBtnOK8 = tmkit::imageButton(frame, {484, 421}, QStringLiteral("ok"), &OnButtonClick8);
        break;
    case 11:
        m_pBtnYm = tmkit::imageButton(frame, {317, 278}, QStringLiteral("ym"), &OnButtonClick11);
        break;
    case 12:
        m_pBtnOK12 = tmkit::imageButton(frame, {637, 183}, QStringLiteral("ok"), &OnButtonClick12);
        break;
    case 13:
        m_pBtnOK13 = tmkit::imageButton(frame, {466, 436}, QStringLiteral("ok"), &OnButtonClick13);
        break;
    case 14:
        // Frame 14 reuses menu item 8 of menu 1 and toolbar button 6 for the preview.
        m_pMenu14 = tmkit::menuStep(frame, &GetMainMenu, 1, 8, &OnMainMenuClick14);
        m_pTbGeneral = tmkit::toolbarStep(frame, &GetTbGeneral, 6, &OnTbGeneralClick14);
        break;
    default:
        break;
    }
}

void CTM1245::OnKeyDown(unsigned, unsigned, unsigned) {}

int CTM1245::OnLButtonDown() {
    // The cursor is read once and shared by both hit tests below.
    const QPoint at = tmkit::cursor();
    if (tmkit::onFrame(1)) {
        tmkit::close(GetMainMenu());
    } else if (tmkit::onFrame(14)) {
        tmkit::close(GetMainMenu());
        tmkit::close(GetTbGeneral());
    } else if ((tmkit::onFrame(7) && kUnderlineBox.contains(at)) ||
               (tmkit::onFrame(10) && kHeaderSection.contains(at))) {
        // A hit inside kUnderlineBox on frame 7, or inside kHeaderSection on frame 10, takes one
        // step. A click outside the area, or on any other frame, is ignored.
        tmkit::next(1);
    }
    return 0;
}

int CTM1245::OnLButtonDblClk() {
    // Only a double click counts on frame 5, and only inside kTypedText.
    if (tmkit::onFrame(5) && kTypedText.contains(tmkit::cursor()))
        tmkit::next(1);
    return 0;
}

int CTM1245::OnMainMenuClick1() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1245::OnMainMenuClick14() {
    return tmkit::itemStep(GetMainMenu(), 1);
}

int CTM1245::OnTbGeneralClick14() {
    // The toolbar is method 2 for the preview; the menu is method 1.
    return tmkit::itemStep(GetTbGeneral(), 2);
}

int CTM1245::OnButtonClick2() {
    return tmkit::stepOn(2);
}

int CTM1245::OnButtonClick3() {
    return tmkit::stepOn(3);
}

int CTM1245::OnButtonClick6() {
    return tmkit::stepOn(6);
}

// The font dialog's OK goes straight back to the header dialog: frame 9 is shown only by the players.
int CTM1245::OnButtonClick8() {
    const CTM1245* q = tmkit::question<CTM1245>();
    // With index 1 chosen, goTo(1, 10) jumps past frame 9. Any other choice leaves the font dialog
    // in place.
    if (q && tmkit::onFrame(8) && q->m_pComboUnderline &&
        q->m_pComboUnderline->GetCurSel() == kSingleUnderline)
        tmkit::goTo(1, 10);
    return 0;
}

int CTM1245::OnButtonClick11() {
    return tmkit::stepOn(11);
}

int CTM1245::OnButtonClick12() {
    return tmkit::stepOn(12);
}

int CTM1245::OnButtonClick13() {
    return tmkit::stepOn(13);
}

// Judged at every change of the text: the keystroke that completes it takes the step.
int CTM1245::OnEditChange4() {
    const CTM1245* q = tmkit::question<CTM1245>();
    // The text must match in full, so each keystroke before the last leaves the frame where it is.
    if (q && tmkit::onFrame(4) && tmkit::text(q->m_pEditText) == QStringLiteral("2班成绩表"))
        tmkit::next(1);
    return 0;
}

CMenu_PlixMain* CTM1245::GetMainMenu() {
    // Maps frame 1 to m_pMenu1 and frame 14 to m_pMenu14, so the one getter serves both menu
    // steps.
    return tmkit::memberOnFrame<CTM1245, CMenu_PlixMain>(
        {{1, &CTM1245::m_pMenu1}, {14, &CTM1245::m_pMenu14}});
}

CTbPlixGeneral* CTM1245::GetTbGeneral() {
    return tmkit::member(&CTM1245::m_pTbGeneral);
}

REGISTER_TM(1245, CTM1245);

} // namespace q1245
