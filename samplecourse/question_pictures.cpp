// Generator step: the pictures of the sample questions' own (dialog buttons, drag pictures), added to
// the archives that the question table's step wrote.
#include "runtime/tmfactory.h"
#include "samplecourse/generator.h"
#include "samplecourse/question_archives.h"
#include "samplecourse/question_table.h"

#include <QFile>
#include <QPainter>
#include <QStringDecoder>
#include <map>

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

void addQuestionPictures(Course& course) {
    const std::map<int, std::vector<std::pair<QString, QImage>>> pictures = {
        {1001, okButton()},
        {1006, toolbarDrag()},
        {1007, okButton()},
        {1008, okButton()},
    };
    const QString path = QStringLiteral(VELMORA_SAMPLECOURSE_SOURCE_DIR "/questions.tsv");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        course.fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QuestionTable table = parseQuestionTable(utf8(file.readAll()), path, kFirstTMID, kLastTMID);
    // The table's own step reports a bad table.
    if (!table.error.isEmpty())
        return;
    for (const TableQuestion& q : table.questions) {
        const auto it = pictures.find(q.id);
        if (it != pictures.end())
            writeQuestionArchive(course, q.id, q.frames, it->second);
    }
}

// Runs after "question_table", whose archives it completes.
const RegisterStep registration("question_table_pictures", &addQuestionPictures);

} // namespace
} // namespace samplecourse
