// System popup menus on QMenu.
#include "platform/popupmenu.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace {

// Items are added in order. One with children becomes a sub-menu filled by recursion, and its id
// is not stored. Only leaf actions carry an id in their data.
void fill(QMenu* menu, const std::vector<PopupItem>& items) {
    for (const PopupItem& item : items) {
        if (item.separator) {
            menu->addSeparator();
        } else if (!item.children.empty()) {
            QMenu* sub = menu->addMenu(item.text);
            fill(sub, item.children);
        } else {
            QAction* a = menu->addAction(item.text);
            a->setData(item.id);
            if (item.checked) {
                a->setCheckable(true);
                a->setChecked(true);
            }
        }
    }
}

} // namespace

int trackPopupMenu(const std::vector<PopupItem>& items, QPoint globalPos, QWidget* parent) {
    // Held in a QPointer because exec runs a nested event loop. If the parent is deleted meanwhile
    // and takes the menu with it, the pointer is null and the delete does nothing.
    QPointer<QMenu> menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("systemPopupMenu"));
    fill(menu, items);
    QAction* chosen = menu->exec(globalPos);
    int id = chosen ? chosen->data().toInt() : 0;
    delete menu.data();
    return id;
}
