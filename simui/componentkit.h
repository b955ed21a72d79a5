// Building blocks shared by the simulated menu bar, popups, toolbars and start menu.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>

class CBkDialog;
class CButtonST;
class QPixmap;
class QWidget;

namespace simui {

// What an owner getter returns: the live component, or nullptr (also when no getter is set).
template <class T> T* live(T* (*getter)()) {
    return getter ? getter() : nullptr;
}

// Puts a control of a question's dialog on `parent` over `rc`, in the question font, shown when the
// style has WS_VISIBLE.
void placeControl(QWidget* control, std::uint32_t style, const QRect& rc, QWidget* parent);

// A number as two digits ("07"), as picture names number their items.
QString twoDigits(int n);

// A picture of the current subject's image store, or nullptr.
QPixmap* storeImage(const QString& name);

// A hidden panel on `parent` from template `nTemplate` with its background picture, sized to it; the
// picture is decoded when the panel is first drawn.
CBkDialog* makePanel(QWidget* parent, int nTemplate, const QString& background);

// An image button at `pos` on `parent` with its _in and _out pictures ("<stem>_in.jpg", "<stem>_out.jpg"),
// sized to the _in picture; the pictures are decoded when the button is first drawn.
CButtonST* makeItem(QWidget* parent, QPoint pos, unsigned id, const QString& pictureStem);

// Puts `w` right over `below`, a sibling, in the stacking order: under every sibling that was over `below`.
void stackRightOver(QWidget* w, QWidget* below);

// Gives `item` its click (none keeps the one it has); with `blink`, the item joins the blink list of `frame`
// (when it is a frame window) in the phase of the frame's last blink tick, as every control of the list has.
void hookItem(CButtonST* item, int (*click)(), bool blink, QWidget* frame);

// Has the frame window put its popups in place, as every component does after building a panel.
void repositionPopups(QWidget* frame);

// Shows or hides a panel that may not exist.
void showPanel(CBkDialog* panel, bool show);

} // namespace simui
