// Question 1010: choose a task-pane page from the pane title's drop-down list.
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"

namespace q1010 {

namespace {

constexpr tmkit::Rect kPaneTitle{603, 777, 126, 146};

} // namespace

class CTM1010 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static int OnLButtonDown();
};

void CTM1010::InitFrame(int n) {
    tmkit::beginFrame(this, n, {.lButtonDown = &OnLButtonDown});
}

int CTM1010::OnLButtonDown() {
    // The list drops below the title's arrow wherever the title was pressed.
    if (tmkit::onFrame(1) && kPaneTitle.contains(tmkit::cursor()) &&
        tmkit::menuCommandChosen(272, QPoint(662, 143), 33680))
        tmkit::next(1);
    return 0;
}

REGISTER_TM(1010, CTM1010);

} // namespace q1010
