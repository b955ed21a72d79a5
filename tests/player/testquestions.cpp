// The question classes the list and player tests play: every frame but the last takes a left click
// as its step, done by method 1.
#include "simui/buttonst.h"
#include "tests/player/playerfixture.h"

namespace playertest {

std::vector<std::pair<int, int>>& initLog() {
    static std::vector<std::pair<int, int>> log;
    return log;
}

std::vector<unsigned>& keyLog() {
    static std::vector<unsigned> log;
    return log;
}

namespace {

class CClickTM : public CFrameMgr {
public:
    void InitFrame(int n) override {
        if (n < 1 || n > m_nFrameCount)
            return;
        initLog().emplace_back(m_nTMID, n);
        m_pfnKeyDown = &OnKeyDown;
        CFrame* frame = m_arrFrame[size_t(n - 1)]->m_pFrame;
        frame->m_pfnLButtonDown = &OnLButtonDown;
        // A target button that blinks with the hints.
        auto* target = new CButtonST;
        target->Create(QString(), WS_CHILD | WS_VISIBLE, QRect(5, 5, 10, 10), frame, 1001);
        QPixmap pic = enginetest::solid(QSize(10, 10), Qt::white);
        target->SetBitmaps(&pic, 2, &pic, 2);
        frame->m_blinkControls.push_back(target);
    }
    static void OnKeyDown(unsigned vk, unsigned, unsigned) { keyLog().push_back(vk); }
    static int OnLButtonDown() {
        CFrameMgr* tm = Globals::s_pCurTM;
        tm->SaveMethod(tm->m_nCurFrame, 1);
        return AdvanceCurTM();
    }
};

[[maybe_unused]] const bool registered = [] {
    for (int id = 1001; id <= 1006; ++id)
        RegisterTMClass(
            id, +[]() -> CFrameMgr* { return new CClickTM; });
    return true;
}();

} // namespace
} // namespace playertest
