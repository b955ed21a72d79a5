// Question 1006: move a toolbar by dragging its grip (an image-list drag).
#include "questions/common/imagelist.h"
#include "questions/common/tmkit.h"
#include "runtime/tmfactory.h"

#include <memory>

namespace {

constexpr tmkit::Rect kGrip{1, 8, 51, 72};
constexpr tmkit::Rect kDrop{2, 799, 95, 105};

} // namespace

class CTM1006 : public CFrameMgr {
public:
    void InitFrame(int n) override;
    void SpareHook() override {}

    static int OnLButtonDown1();
    static int OnMouseMove1();
    static int OnLButtonUp1();

    // Owned, unlike the objects the frames own: its drag ends when the question goes mid-drag.
    std::unique_ptr<CImageList> m_pImageList;
    bool m_bDragging = false;
};

void CTM1006::InitFrame(int n) {
    CFrame* frame = tmkit::beginFrame(this, n, {});
    if (!frame || n != 1)
        return;
    m_bDragging = false;
    m_pImageList = std::make_unique<CImageList>();
    m_pImageList->Create(542, 26, ILC_COLOR24 | ILC_MASK, 1, 1);
    m_pImageList->Add(GetImage(m_strName + QStringLiteral("\\bk_drag.jpg")), RGB(255, 255, 255));
    frame->m_pfnLButtonDown = &OnLButtonDown1;
    frame->m_pfnMouseMove = &OnMouseMove1;
    frame->m_pfnLButtonUp = &OnLButtonUp1;
}

int CTM1006::OnLButtonDown1() {
    CTM1006* q = tmkit::question<CTM1006>();
    CFrame* frame = tmkit::frameWindow(1);
    const QPoint at = tmkit::cursor(1);
    if (!q || !frame || !kGrip.contains(at))
        return 0;
    q->m_bDragging = true;
    q->m_pImageList->BeginDrag(0, QPoint(0, 0));
    CImageList::DragEnter(frame, at);
    frame->grabMouse();
    return 0;
}

int CTM1006::OnMouseMove1() {
    const CTM1006* q = tmkit::question<CTM1006>();
    if (q && q->m_bDragging)
        CImageList::DragMove(tmkit::cursor(1));
    return 0;
}

int CTM1006::OnLButtonUp1() {
    CTM1006* q = tmkit::question<CTM1006>();
    CFrame* frame = tmkit::frameWindow(1);
    if (!q || !frame || !q->m_bDragging)
        return 0;
    q->m_bDragging = false;
    frame->releaseMouse();
    CImageList::DragLeave(frame);
    CImageList::EndDrag();
    if (kDrop.contains(tmkit::cursor(1)))
        tmkit::next(1);
    return 0;
}

REGISTER_TM(1006, CTM1006);
