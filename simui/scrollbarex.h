// Scroll bar of a simulated dialog that moves itself and reports every scroll notification.
#pragma once

#include "simui/winstyles.h"

#include <QRect>
#include <QScrollBar>

class CScrollBarEx : public QScrollBar {
public:
    SlotFn m_pfnHScroll = nullptr; // after every notification of a horizontal bar
    SlotFn m_pfnVScroll = nullptr; // after every notification of a vertical bar

    // Registers the control with the loaded question, which deletes it.
    CScrollBarEx();

    // SBS_VERT makes a vertical bar; SBS_LEFTALIGN puts it, in the standard width, at the rectangle's left.
    bool Create(std::uint32_t style, const QRect& rc, QWidget* parent, unsigned id);

    void SetScrollRange(int minPos, int maxPos, bool redraw = true);
    int SetScrollPos(int pos, bool redraw = true);
    int GetScrollPos() const { return value(); }

    // One scroll notification (code SB_*, thumb position for the two thumb codes): the bar moves itself,
    // then reports through the slot of its direction.
    void VScroll(unsigned code, int thumbPos);
    void HScroll(unsigned code, int thumbPos);

    unsigned GetDlgCtrlID() const { return m_id; }

    // The width Windows gives a vertical bar.
    static constexpr int kStandardWidth = 17;

    // Command ids of the bar's context menu, each the scroll code it sends plus one ("scroll here" sends
    // SB_THUMBPOSITION with the position under the pointer).
    enum MenuCommand : int {
        kMenuScrollHere = SB_THUMBPOSITION + 1,
        kMenuTop = SB_TOP + 1,
        kMenuBottom = SB_BOTTOM + 1,
        kMenuPageUp = SB_PAGEUP + 1,
        kMenuPageDown = SB_PAGEDOWN + 1,
        kMenuLineUp = SB_LINEUP + 1,
        kMenuLineDown = SB_LINEDOWN + 1,
    };

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    // The standard menu of a scroll bar at the pointer; its commands scroll as the bar's own arrows and
    // pages do, each followed by the end of the scroll action.
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void scroll(unsigned code, int thumbPos);
    void onAction(int action);
    int positionAt(QPoint p) const;

    unsigned m_id = 0;
    bool m_mouseScrolling = false;
};
