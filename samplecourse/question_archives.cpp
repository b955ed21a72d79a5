// The writer of question archives, and the check mark the hint windows show after a used method.
#include "samplecourse/question_archives.h"

#include "samplecourse/frame_backgrounds.h"

#include "app/archivewriter.h"
#include "platform/textfile.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace samplecourse {
namespace {

// A 16 x 16 green tick on transparent ground.
QImage checkMark() {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 150, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    tick.moveTo(3, 8.5);
    tick.lineTo(6.5, 12);
    tick.lineTo(13, 4);
    p.drawPath(tick);
    return image;
}

// The hint windows of every question show this tick after a used method.
void writeCheckMark(Course& course) {
    course.writeBytes(QStringLiteral("pf_blue/img/img_r.png"), samplecourse::toPng(checkMark()));
}

const RegisterStep registration("question_check_mark", &writeCheckMark);

} // namespace

void writeQuestionArchive(Course& course, int id, const std::vector<SampleFrame>& frames,
                          const std::map<int, FrameInputs>& inputs,
                          const std::vector<std::pair<QString, QImage>>& pictures) {
    ArchiveWriter archive;
    // The step notes say how to take each step: they are pictures of their own, which the program shows
    // over the frames only where hints may be seen (not in an exam that keeps them to itself).
    std::vector<FrameRecord> records;
    std::vector<QImage> notes;
    std::vector<QImage> backgrounds = frameBackgrounds(id, frames, inputs, &records, &notes);
    QString ini = QStringLiteral("[Course]\n");
    for (size_t k = 0; k < frames.size(); ++k) {
        const SampleFrame& f = frames[k];
        const int n = int(k) + 1;
        const QString background = QStringLiteral("bk_%1.jpg").arg(n, 2, 10, QLatin1Char('0'));
        ini += QStringLiteral("backG_%1=%2\n").arg(n).arg(background);
        if (!f.focus.isEmpty())
            ini += QStringLiteral("focus_%1=%2\n").arg(n).arg(f.focus);
        if (!f.hintBox.isEmpty())
            ini += QStringLiteral("TISHI_%1=%2\n").arg(n).arg(f.hintBox);
        ini += QStringLiteral("TISHI_%1_LC=%2\n").arg(n).arg(f.hintLines.size());
        for (qsizetype m = 0; m < f.hintLines.size(); ++m)
            ini += QStringLiteral("TISHI_%1_LINE_%2=%3\n").arg(n).arg(m + 1).arg(f.hintLines[m]);

        if (!notes[k].isNull()) {
            const QString note = QStringLiteral("note_%1.jpg").arg(n, 2, 10, QLatin1Char('0'));
            ini += QStringLiteral("note_%1=%2,%3,%4\n")
                       .arg(n)
                       .arg(records[k].note.x())
                       .arg(records[k].note.y())
                       .arg(note);
            archive.addFile(note, toJpeg(notes[k]));
        }

        // The outlines are the program's to draw, and only while hints show: the picture carries none.
        archive.addFile(background, toJpeg(backgrounds[k]));
    }
    for (const auto& [name, image] : pictures)
        archive.addFile(name, toJpeg(image));
    archive.addFile(QStringLiteral("course.ini"), textfile::toDisk(ini));
    course.writeBytes(QStringLiteral("dat/tmdb/%1.dat").arg(id), archive.build());
}

} // namespace samplecourse
