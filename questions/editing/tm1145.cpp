// Question 1145: choose the name "学生名单" from the name box's list.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"

namespace q1145 {

class CTM1145 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static void OnKeyDown(unsigned vk, unsigned, unsigned);
    static int OnRButtonDown();

    CButtonST* m_pBtnMck = nullptr;
};

namespace {

constexpr int kNameMenu = 275;
constexpr int kStudentList = 33700;
// The list opens under the name box wherever the pointer is: its corner at (3, 123).
constexpr QPoint kListAt(3, 122);

} // namespace

void CTM1145::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {.keyDown = &OnKeyDown, .rButtonDown = &OnRButtonDown});
    if (frame && n == 1)
        m_pBtnMck = tmkit::imageButton(frame, {3, 103}, QStringLiteral("mck"), &OnRButtonDown);
}

void CTM1145::OnKeyDown(unsigned, unsigned, unsigned) {}

// Both the list button and a right button down anywhere open the list.
int CTM1145::OnRButtonDown() {
    if (tmkit::onFrame(1) && tmkit::menuCommandChosen(kNameMenu, kListAt, kStudentList))
        tmkit::next(1);
    return 0;
}

REGISTER_TM(1145, CTM1145);

} // namespace q1145
