// The sample questions' own pictures (dialog buttons, drag pictures), which their archives carry
// beside the frame backgrounds.
#include "samplecourse/question_archives.h"

#include <QPainter>

namespace samplecourse {
namespace {

// A dialog button: its caption on a button face, the pressed picture drawn sunken.
std::pair<QString, QImage> buttonPicture(const QString& name, const QString& caption, bool pressed) {
    QImage image(75, 23, QImage::Format_RGB32);
    image.fill(pressed ? QColor(0xc8, 0xd8, 0xf0) : QColor(0xec, 0xe9, 0xd8));
    QPainter p(&image);
    p.setPen(pressed ? QColor(0x80, 0x80, 0x80) : QColor(0x30, 0x30, 0x30));
    p.drawRect(0, 0, 74, 22);
    p.setPen(Qt::black);
    p.drawText(image.rect().adjusted(pressed ? 1 : 0, pressed ? 1 : 0, 0, 0), Qt::AlignCenter, caption);
    return {name, image};
}

std::vector<std::pair<QString, QImage>> okButton() {
    return {buttonPicture(QStringLiteral("btn_ok_in.jpg"), QStringLiteral("确定"), true),
            buttonPicture(QStringLiteral("btn_ok_out.jpg"), QStringLiteral("确定"), false)};
}

// The toolbar being dragged: a strip with its grip on white, which the drag shows transparent.
std::vector<std::pair<QString, QImage>> toolbarDrag() {
    QImage image(542, 26, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(QRect(0, 2, 542, 22), QColor(0xd4, 0xd0, 0xc8));
    p.setPen(QColor(0x60, 0x60, 0x60));
    p.drawRect(0, 2, 541, 21);
    for (int y = 5; y < 21; y += 3)
        p.drawLine(3, y, 5, y);
    p.setPen(Qt::black);
    p.drawText(QRect(12, 2, 530, 22), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("格式工具栏"));
    return {{QStringLiteral("bk_drag.jpg"), image}};
}

} // namespace

std::vector<std::pair<QString, QImage>> questionPictures(int id) {
    switch (id) {
    case 1001:
    case 1007:
    case 1008:
        return okButton();
    case 1006:
        return toolbarDrag();
    default:
        return {};
    }
}

} // namespace samplecourse
