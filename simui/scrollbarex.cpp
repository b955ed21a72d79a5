// Scroll bar of a simulated dialog that moves itself and reports every scroll notification.
#include "simui/scrollbarex.h"

#include "runtime/framemgr.h"
#include "simui/componentkit.h"

#include "platform/popupmenu.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleOptionSlider>

CScrollBarEx::CScrollBarEx() : QScrollBar(Qt::Horizontal) {
    setAttribute(Qt::WA_NoMousePropagation);
    setContextMenuPolicy(Qt::DefaultContextMenu);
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
    // SBS_VERT in the style picks the orientation; without it the bar is horizontal.
    setOrientation((style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal);
    QRect geo = rc;
    // Only a left-aligned vertical bar is narrowed: it keeps the rectangle's left edge and takes
    // the standard width, so a 40-wide rectangle at x = 10 becomes 17 wide, still at x = 10.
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
    // The position before the call is returned; setValue() bounds the new one to the range, so
    // SetScrollPos(500) on 0..100 stores 100.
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

// Lines move by 1 and pages by a fixed 6, floored at 0 and capped at maximum(): on 0..100, page up
// from 3 gives 0 and page down from 97 gives 100. The thumb codes take thumbPos as given, and
// setValue() bounds it to the range.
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
    // SB_ENDSCROLL and any other code leave the position alone but still reach the slot below.
    default:
        break;
    }
    setValue(next);
    // A bar reports only through the slot of its own orientation; with no slot set, the move
    // happens silently.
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
    // While the thumb is dragged, each new slider position is reported as SB_THUMBTRACK; the
    // sliderReleased hook in the constructor then sends SB_THUMBPOSITION.
    case SliderMove:
        scroll(SB_THUMBTRACK, sliderPosition());
        break;
    default:
        break;
    }
}

void CScrollBarEx::mousePressEvent(QMouseEvent* e) {
    // Recording only left presses means the release sends SB_ENDSCROLL just once, for an action
    // that began on this bar.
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

// Example: a groove starting at 17 and 200 long, with a 20-long thumb, leaves room 180; a click at
// 117 gives along = 117 - 17 - 10 = 90, half of the room, so 50 on a 0..100 bar.
int CScrollBarEx::positionAt(QPoint p) const {
    // The position whose thumb would be centred on the point, as the style lays the bar out.
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect groove =
        style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarGroove, this);
    const QRect thumb = style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, this);
    const bool vertical = orientation() == Qt::Vertical;
    const int length = vertical ? thumb.height() : thumb.width();
    const int start = vertical ? groove.top() : groove.left();
    const int room = (vertical ? groove.height() : groove.width()) - length;
    const int along = (vertical ? p.y() : p.x()) - start - length / 2;
    // Bounding `along` to 0..room makes clicks beyond either end of the groove map to the minimum
    // or the maximum.
    return QStyle::sliderValueFromPosition(minimum(), maximum(), qBound(0, along, qMax(room, 0)),
                                           qMax(room, 0));
}

void CScrollBarEx::contextMenuEvent(QContextMenuEvent* e) {
    const bool vertical = orientation() == Qt::Vertical;
    auto item = [](MenuCommand id, const char* text) {
        PopupItem entry;
        entry.id = id;
        entry.text = QString::fromUtf8(text);
        return entry;
    };
    PopupItem separator;
    separator.separator = true;
    const std::vector<PopupItem> items = {
        item(kMenuScrollHere, "滚动至此(&H)"),
        separator,
        item(kMenuTop, vertical ? "顶部(&T)" : "左边缘(&L)"),
        item(kMenuBottom, vertical ? "底部(&B)" : "右边缘(&R)"),
        separator,
        item(kMenuPageUp, vertical ? "向上翻页(&E)" : "向左翻页(&E)"),
        item(kMenuPageDown, vertical ? "向下翻页(&N)" : "向右翻页(&N)"),
        separator,
        item(kMenuLineUp, vertical ? "向上滚动(&U)" : "向左滚动(&U)"),
        item(kMenuLineDown, vertical ? "向下滚动(&D)" : "向右滚动(&D)"),
    };
    // The position is taken from the click that opened the menu, before the menu runs, and is used
    // only by "scroll here".
    const int here = positionAt(e->pos());
    QPointer<CScrollBarEx> self(this);
    // A result of 0 or less means no command was chosen.
    const int command = trackPopupMenu(items, e->globalPos(), this);
    // The command may have ended the question, and the bar with it, while the menu ran.
    if (!self || command <= 0)
        return;
    // Subtracting one turns a menu id back into its scroll code, for example kMenuTop into SB_TOP.
    self->scroll(unsigned(command - 1), here);
    // The first notification's slot may itself destroy the bar, so the guard is checked again
    // before SB_ENDSCROLL is sent.
    if (self)
        self->scroll(SB_ENDSCROLL, 0);
}
