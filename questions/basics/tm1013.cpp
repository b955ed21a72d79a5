// Question 1013: create a workbook from a template through the task pane and the templates dialog.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"

namespace q1013 {

namespace {

// kPaneEntry is tested on frame 1 and kTemplate on frame 3. Either hit calls next(1).
constexpr tmkit::Rect kPaneEntry{618, 727, 259, 279};
constexpr tmkit::Rect kTemplate{306, 364, 178, 229};
// The templates dialog, confirmed by OK or Enter whatever it shows.
constexpr tmkit::Dialog kTemplates{.frame = 4};

} // namespace

class CTM1013 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnButtonClick2();
    static int OnButtonClick4();

    CButtonST* m_pBtnGlbb = nullptr;
    CButtonST* m_pBtnOK = nullptr;
};

void CTM1013::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    // Frame 2 gets the glbb button, whose handler calls stepOn(2) without any check. Frame 4 gets
    // OK, which goes through kTemplates.
    if (n == 2)
        m_pBtnGlbb = tmkit::imageButton(frame, {178, 144}, QStringLiteral("glbb"), &OnButtonClick2);
    else if (n == 4)
        m_pBtnOK = tmkit::imageButton(frame, {516, 433}, QStringLiteral("ok"), &OnButtonClick4);
}

void CTM1013::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // OnKeyDown and OnButtonClick4 share kTemplates, so Enter and OK run the same confirmation for
    // frame 4.
    tmkit::confirmByEnter(kTemplates, vk);
}

int CTM1013::OnLButtonDown() {
    // The cursor is read once and tested against the rectangle that belongs to the current frame.
    const QPoint at = tmkit::cursor();
    if ((tmkit::onFrame(1) && kPaneEntry.contains(at)) || (tmkit::onFrame(3) && kTemplate.contains(at)))
        tmkit::next(1);
    return 0;
}

int CTM1013::OnButtonClick2() {
    return tmkit::stepOn(2);
}

int CTM1013::OnButtonClick4() {
    return tmkit::confirmByButton(kTemplates);
}

REGISTER_TM(1013, CTM1013);

} // namespace q1013
