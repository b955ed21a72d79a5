// Question 1039: select a range on one sheet, change to another sheet and select a range there.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"
#include "simui/editex.h"

namespace q1039 {

namespace {

// Press point of the frame-1 drag. OnDragEnd1 accepts the drag only when the release point is near
// kDragEnd1, as tmkit::near judges it.
constexpr QPoint kDragStart1(108, 162);
constexpr QPoint kDragEnd1(323, 256);
// Only OnLButtonDown tests this, and only on frame 2. Frames 1 and 3 replace that handler, so
// clicks there never reach this test.
constexpr tmkit::Rect kSheetTab{122, 179, 504, 519};
constexpr QPoint kDragStart3(180, 162);
constexpr QPoint kDragEnd3(467, 256);
// The range on the second sheet is the last step: frame 4 shows a selection made in steps and is skipped.
constexpr int kFinished = 5;

} // namespace

class CTM1039 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnLButtonDown();
    static int OnLButtonDown1();
    static int OnLButtonDown3();
    static int OnDragEnd1();
    static int OnDragEnd3();

    CTransWnd* m_pOverlay1 = nullptr;
    // InitFrame creates this on frame 1 with the text A1, and RangeNamed1 reads it. The name-box
    // route therefore fails until that text is replaced.
    CEditEx* m_pNameBox1 = nullptr;
    CTransWnd* m_pOverlay3 = nullptr;
    CEditEx* m_pNameBox3 = nullptr;

    // The name box of frame 1 holds B2:D6, that of frame 3 C2:F6, in any letter case.
    static bool RangeNamed1();
    static bool RangeNamed3();
};

namespace {

// kNameBox3 names kFinished as .then, the same frame that OnDragEnd3 jumps to. OnKeyDown tries
// both dialogs.
constexpr tmkit::Dialog kNameBox1{.frame = 1, .holds = &CTM1039::RangeNamed1, .byEnter = 2};
constexpr tmkit::Dialog kNameBox3{
    .frame = 3, .holds = &CTM1039::RangeNamed3, .byEnter = 2, .then = kFinished};

} // namespace

// A null frame from beginFrame ends the call before any control is built or any handler is
// swapped.
void CTM1039::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .lButtonDown = &OnLButtonDown});
    if (!frame)
        return;
    if (n == 1) {
        m_pNameBox1 = tmkit::nameBox(frame, QStringLiteral("A1"));
        // This is assigned after beginFrame, so it replaces the OnLButtonDown installed there. On
        // this frame a click starts the drag instead of the sheet-tab test.
        frame->m_pfnLButtonDown = &OnLButtonDown1;
    } else if (n == 3) {
        m_pNameBox3 = tmkit::nameBox(frame, QStringLiteral("A1"));
        frame->m_pfnLButtonDown = &OnLButtonDown3;
    }
}

bool CTM1039::RangeNamed1() {
    // Being static, it reads the box through tmkit::member. It lower-cases but does not trim, so
    // B2:D6 and b2:D6 pass while a trailing blank fails.
    return tmkit::lower(tmkit::text(tmkit::member(&CTM1039::m_pNameBox1))) == QStringLiteral("b2:d6");
}

bool CTM1039::RangeNamed3() {
    return tmkit::lower(tmkit::text(tmkit::member(&CTM1039::m_pNameBox3))) == QStringLiteral("c2:f6");
}

void CTM1039::OnKeyDown(unsigned vk, unsigned, unsigned) {
    // The || stops at the first confirmByEnter that returns true. The frame-3 dialog is tried only
    // when the frame-1 one does not take the key.
    tmkit::confirmByEnter(kNameBox1, vk) || tmkit::confirmByEnter(kNameBox3, vk);
}

int CTM1039::OnLButtonDown() {
    if (tmkit::onFrame(2) && kSheetTab.contains(tmkit::cursor()))
        tmkit::next(1);
    return 0;
}

int CTM1039::OnLButtonDown1() {
    // Being static, the handler finds its question object through tmkit::question. It does nothing
    // if there is none or the frame is not 1.
    if (CTM1039* q = tmkit::question<CTM1039>(); q && tmkit::onFrame(1))
        tmkit::startRangeDrag(q->m_pOverlay1, tmkit::frameWindow(1), kDragStart1, &OnDragEnd1);
    return 0;
}

int CTM1039::OnLButtonDown3() {
    if (CTM1039* q = tmkit::question<CTM1039>(); q && tmkit::onFrame(3))
        tmkit::startRangeDrag(q->m_pOverlay3, tmkit::frameWindow(3), kDragStart3, &OnDragEnd3);
    return 0;
}

// A release that is not near kDragEnd1 leaves frame 1 in place. The next press calls
// OnLButtonDown1 again and starts a new drag.
int CTM1039::OnDragEnd1() {
    if (tmkit::onFrame(1) && tmkit::near(tmkit::cursor(1), kDragEnd1))
        tmkit::next(1);
    return 0;
}

int CTM1039::OnDragEnd3() {
    if (tmkit::onFrame(3) && tmkit::near(tmkit::cursor(3), kDragEnd3))
        tmkit::goTo(1, kFinished);
    return 0;
}

REGISTER_TM(1039, CTM1039);

} // namespace q1039
