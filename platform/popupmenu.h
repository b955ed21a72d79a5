// System popup menus: a tree of items shown as a real menu at a point, answering the chosen command id.
#pragma once

#include <QPoint>
#include <QString>
#include <vector>

class QWidget;

struct PopupItem {
    int id = 0;   // command id; 0 for separators and sub-menu openers
    QString text; // "&" marks the mnemonic, as in the resource texts
    bool separator = false;
    bool checked = false;
    std::vector<PopupItem> children; // non-empty: a sub-menu
};

// Shows the menu at `globalPos` and runs it to its end (a nested event loop). Returns the command id of
// the chosen item, or 0 when the menu was dismissed. Callers must re-check, after the call, that
// whatever they belong to still exists.
int trackPopupMenu(const std::vector<PopupItem>& items, QPoint globalPos, QWidget* parent = nullptr);
