// Scroll bar of a simulated dialog that moves itself and reports every scroll notification.
#include "simui/scrollbarex.h"

#include "runtime/framemgr.h"
#include "simui/componentkit.h"

#include <QMouseEvent>

CScrollBarEx::CScrollBarEx() : QScrollBar(Qt::Horizontal) {
    setAttribute(Qt::WA_NoMousePropagation);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setRange(0, 100);
    setSingleStep(1);
    setPageStep(6);
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) { onAction(action); });
    connect(this, &QAbstractSlider::sliderReleased, this,
            [this] { scroll(SB_THUMBPOSITION, sliderPosition()); });
    RegisterOwnedWindow(this);
}

bool CScrollBarEx::Create(std::uint32_t style, const QRect& rc, QWidget* parent, unsigned id) {
    m_id = id;
    setOrientation((style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal);
    QRect geo = rc;
    if ((style & SBS_VERT) && (style & SBS_LEFTALIGN))
        geo.setWidth(kStandardWidth);
    simui::placeControl(this, style, geo, parent);
    return true;
}

void CScrollBarEx::SetScrollRange(int minPos, int maxPos, bool redraw) {
    setRange(minPos, maxPos);
    if (redraw)
        update();
}

int CScrollBarEx::SetScrollPos(int pos, bool redraw) {
    const int previous = value();
    setValue(pos);
    if (redraw)
        update();
    return previous;
}

void CScrollBarEx::VScroll(unsigned code, int thumbPos) {
    scroll(code, thumbPos);
}

void CScrollBarEx::HScroll(unsigned code, int thumbPos) {
    scroll(code, thumbPos);
}

void CScrollBarEx::scroll(unsigned code, int thumbPos) {
    const int pos = value();
    const int last = maximum();
    int next = pos;
    switch (code) {
    case SB_LINEUP:
        next = qMax(pos - 1, 0);
        break;
    case SB_LINEDOWN:
        next = qMin(pos + 1, last);
        break;
    case SB_PAGEUP:
        next = qMax(pos - 6, 0);
        break;
    case SB_PAGEDOWN:
        next = qMin(pos + 6, last);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        next = thumbPos;
        break;
    case SB_TOP:
        next = 0;
        break;
    case SB_BOTTOM:
        next = last;
        break;
    default:
        break;
    }
    setValue(next);
    SlotFn slot = orientation() == Qt::Vertical ? m_pfnVScroll : m_pfnHScroll;
    if (slot)
        slot();
}

void CScrollBarEx::onAction(int action) {
    // Qt has already moved the slider for the action; the bar's own rule decides the position instead.
    switch (action) {
    case SliderSingleStepSub:
        scroll(SB_LINEUP, 0);
        break;
    case SliderSingleStepAdd:
        scroll(SB_LINEDOWN, 0);
        break;
    case SliderPageStepSub:
        scroll(SB_PAGEUP, 0);
        break;
    case SliderPageStepAdd:
        scroll(SB_PAGEDOWN, 0);
        break;
    case SliderToMinimum:
        scroll(SB_TOP, 0);
        break;
    case SliderToMaximum:
        scroll(SB_BOTTOM, 0);
        break;
    case SliderMove:
        scroll(SB_THUMBTRACK, sliderPosition());
        break;
    default:
        break;
    }
}

void CScrollBarEx::mousePressEvent(QMouseEvent* e) {
    m_mouseScrolling = e->button() == Qt::LeftButton;
    QScrollBar::mousePressEvent(e);
}

void CScrollBarEx::mouseReleaseEvent(QMouseEvent* e) {
    QScrollBar::mouseReleaseEvent(e);
    // Every scroll action of the mouse ends with its own notification, as on Windows.
    if (m_mouseScrolling && e->button() == Qt::LeftButton) {
        m_mouseScrolling = false;
        scroll(SB_ENDSCROLL, 0);
    }
}
