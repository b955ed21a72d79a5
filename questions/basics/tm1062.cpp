// Question 1062: with a formatting toolbar button on both sides, type a title into the box and enter it.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"
#include "simui/tbplix.h"

namespace q1062 {

class CTM1062 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static int OnLButtonDown();
    static int OnTbFormatClick1();
    static int OnEditChange2();
    static int OnButtonClick3();
    static int OnTbFormatClick4();
    static CTbPlixFormat* GetTbFormat();

    // Frames 1 and 4 both use toolbar button 9, each kept in its own member, so GetTbFormat
    // returns the one for whichever frame is showing.
    CTbPlixFormat* m_pTbFormat1 = nullptr;
    CEditEx* m_pEditText = nullptr;
    CButtonST* m_pBtnShuru = nullptr;
    CTbPlixFormat* m_pTbFormat4 = nullptr;
};

void CTM1062::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    // Frame 2 gets the text box with OnEditChange2 as its change handler, and frame 3 gets the
    // button that enters the text.
    if (n == 1)
        m_pTbFormat1 = tmkit::toolbarStep(frame, &GetTbFormat, 9, &OnTbFormatClick1);
    else if (n == 2)
        m_pEditText = tmkit::edit(frame, rectLTRB(39, 146, 320, 177), QString(),
                                  WS_CHILD | WS_VISIBLE | WS_TABSTOP, &OnEditChange2);
    else if (n == 3)
        m_pBtnShuru = tmkit::imageButton(frame, {145, 102}, QStringLiteral("shuru"), &OnButtonClick3);
    else if (n == 4)
        m_pTbFormat4 = tmkit::toolbarStep(frame, &GetTbFormat, 9, &OnTbFormatClick4);
}

// Left clicks close the toolbar only on frames 1 and 4; on frames 2 and 3 they do nothing here.
int CTM1062::OnLButtonDown() {
    if (tmkit::onFrame(1) || tmkit::onFrame(4))
        tmkit::close(GetTbFormat());
    return 0;
}

int CTM1062::OnTbFormatClick1() {
    return tmkit::itemStep(GetTbFormat(), 1);
}

// This runs on every change of the box, so typing advances only at the change that makes the whole
// text equal the literal. The comparison is exact, so a trailing space or a partial title does not
// count. The box is fetched through tmkit::member each time.
int CTM1062::OnEditChange2() {
    if (tmkit::onFrame(2) &&
        tmkit::text(tmkit::member(&CTM1062::m_pEditText)) == QStringLiteral("计算机科学与应用"))
        tmkit::next(1);
    return 0;
}

int CTM1062::OnButtonClick3() {
    return tmkit::stepOn(3);
}

int CTM1062::OnTbFormatClick4() {
    return tmkit::itemStep(GetTbFormat(), 1);
}

CTbPlixFormat* CTM1062::GetTbFormat() {
    return tmkit::memberOnFrame<CTM1062, CTbPlixFormat>(
        {{1, &CTM1062::m_pTbFormat1}, {4, &CTM1062::m_pTbFormat4}});
}

REGISTER_TM(1062, CTM1062);

} // namespace q1062
