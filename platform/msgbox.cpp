// Message-box service on QMessageBox, with a hook for scripted answers.
#include "platform/msgbox.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

namespace {
std::function<int(const MessageBoxCall&)>& handlerRef() {
    static std::function<int(const MessageBoxCall&)> h;
    return h;
}
// A box shows its icon, or leaves no room for one: without an icon the text starts at the box's margin,
// not where the icon would have ended.
void showIconOrNoSpace(QMessageBox& box) {
    if (box.icon() != QMessageBox::NoIcon && box.iconPixmap().isNull())
        box.setIcon(QMessageBox::NoIcon);
    if (box.icon() != QMessageBox::NoIcon)
        return;
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    for (int i = 0; i < grid->count(); ++i) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(i, &row, &column, &rows, &columns);
        if (QSpacerItem* indent = grid->itemAt(i)->spacerItem(); indent && column == 0 && row == 0) {
            indent->changeSize(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
            grid->setColumnMinimumWidth(0, 0);
            // The empty column's spacing goes too.
            grid->setHorizontalSpacing(0);
            grid->invalidate();
        }
    }
}

} // namespace

QString applicationTitle() {
    return QStringLiteral("PLIX");
}

void setMessageBoxHandler(std::function<int(const MessageBoxCall&)> handler) {
    handlerRef() = std::move(handler);
}

int messageBox(QWidget* parent, const QString& text, const QString& caption, unsigned type) {
    MessageBoxCall call{text, caption.isEmpty() ? applicationTitle() : caption, type};
    if (handlerRef())
        return handlerRef()(call);

    QMessageBox box(parent);
    box.setWindowTitle(call.caption);
    box.setText(call.text);
    switch (type & 0xF0) {
    case MB_ICONERROR:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONWARNING:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    showIconOrNoSpace(box);
    struct Btn {
        QMessageBox::StandardButton qt;
        int id;
        const char* text;
    };
    std::vector<Btn> buttons;
    switch (type & 0x0F) {
    case MB_OKCANCEL:
        buttons = {{QMessageBox::Ok, IDOK, "确定"}, {QMessageBox::Cancel, IDCANCEL, "取消"}};
        break;
    case MB_YESNOCANCEL:
        buttons = {{QMessageBox::Yes, IDYES, "是(&Y)"},
                   {QMessageBox::No, IDNO, "否(&N)"},
                   {QMessageBox::Cancel, IDCANCEL, "取消"}};
        break;
    case MB_YESNO:
        buttons = {{QMessageBox::Yes, IDYES, "是(&Y)"}, {QMessageBox::No, IDNO, "否(&N)"}};
        break;
    default:
        buttons = {{QMessageBox::Ok, IDOK, "确定"}};
        break;
    }
    for (const Btn& b : buttons)
        box.addButton(b.qt)->setText(QString::fromUtf8(b.text));
    box.setDefaultButton(static_cast<QMessageBox::StandardButton>(buttons.front().qt));
    int r = box.exec();
    for (const Btn& b : buttons)
        if (b.qt == r)
            return b.id;
    // Closing the box by its title bar answers Cancel where there is one, else the only button.
    return (type & 0x0F) == MB_OK ? IDOK : ((type & 0x0F) == MB_YESNO ? IDNO : IDCANCEL);
}
