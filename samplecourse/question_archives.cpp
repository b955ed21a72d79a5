// The writer of question archives, and the check mark the hint windows show after a used method.
#include "samplecourse/question_archives.h"

#include "app/archivewriter.h"
#include "platform/textfile.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

namespace samplecourse {
namespace {

const QSize kFrameSize(800, 600);

// The outline groups of a frame drawn onto its background, so the targets show on the placeholder.
void drawTargets(QImage& image, const QString& focus) {
    static const QRegularExpression group(QStringLiteral("<\\((\\d+),(\\d+),(\\d+)\\),(\\d+),([-\\d,]+)>"));
    QPainter p(&image);
    auto it = group.globalMatch(focus);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QColor color(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        const QStringList c = m.captured(5).split(QLatin1Char(','));
        p.setPen(QPen(color, 2, Qt::DashLine));
        if (m.captured(4).toInt() == 4 && c.size() == 4) {
            p.drawRect(QRect(QPoint(c[0].toInt(), c[1].toInt()), QPoint(c[2].toInt(), c[3].toInt())));
        } else {
            QPolygon points;
            for (int k = 0; k + 1 < c.size(); k += 2)
                points << QPoint(c[k].toInt(), c[k + 1].toInt());
            p.drawPolyline(points);
        }
    }
}

QFont uiFont(int pixels, bool bold = false) {
    QFont font;
    font.setFamilies({QStringLiteral("WenQuanYi Zen Hei Sharp"), QStringLiteral("WenQuanYi Zen Hei")});
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QRect parseRect(const QString& xywh) {
    const QStringList v = xywh.split(QLatin1Char(','));
    return v.size() == 4 ? QRect(v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt()) : QRect();
}

// The rectangles the outline groups mark, so that the step text can keep clear of them.
std::vector<QRect> targetRects(const QString& focus) {
    static const QRegularExpression group(QStringLiteral("<\\(\\d+,\\d+,\\d+\\),(\\d+),([-\\d,]+)>"));
    std::vector<QRect> rects;
    auto it = group.globalMatch(focus);
    while (it.hasNext()) {
        const QStringList c = it.next().captured(2).split(QLatin1Char(','));
        QPolygon points;
        for (int k = 0; k + 1 < c.size(); k += 2)
            points << QPoint(c[k].toInt(), c[k + 1].toInt());
        rects.push_back(points.boundingRect());
    }
    return rects;
}

// Worksheet window: title bar, menu and toolbar strips, name box and formula bar, the cell grid with its
// column letters and row numbers, sheet tabs, status bar and the task bar. The components a frame builds
// lie over these strips at the same places.
void drawWorksheetWindow(QPainter& p) {
    p.fillRect(QRect(0, 0, 800, 600), QColor(0xec, 0xe9, 0xd8));
    // Title bar with its close box (x 787..798).
    QLinearGradient title(0, 0, 0, 27);
    title.setColorAt(0, QColor(0x3a, 0x80, 0xf3));
    title.setColorAt(1, QColor(0x00, 0x4e, 0xd4));
    p.fillRect(QRect(0, 0, 800, 27), title);
    p.setFont(uiFont(13, true));
    p.setPen(Qt::white);
    p.drawText(QRect(8, 0, 600, 27), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Orvane 2005 - 成绩表.xls"));
    p.fillRect(QRect(785, 3, 14, 19), QColor(0xe0, 0x4a, 0x2a));
    p.drawText(QRect(785, 3, 14, 19), Qt::AlignCenter, QStringLiteral("×"));
    // Menu bar titles, as the menu bar draws them where a step builds one.
    p.setFont(uiFont(12));
    p.setPen(QColor(0x10, 0x10, 0x10));
    static const char* const titles[] = {"文件(F)", "编辑(E)", "视图(V)", "插入(I)", "格式(O)",
                                         "工具(T)", "数据(D)", "图表(C)", "窗口(W)", "帮助(H)"};
    static const int widths[] = {59, 57, 59, 59, 56, 59, 57, 57, 58, 57};
    for (int k = 0, x = 25; k < 10; x += widths[k] + 1, ++k)
        p.drawText(QRect(x, 27, widths[k], 19), Qt::AlignCenter, QString::fromUtf8(titles[k]));
    // Toolbar strips.
    p.setPen(QColor(0xb0, 0xac, 0x9c));
    p.drawLine(0, 48, 800, 48);
    p.drawLine(0, 73, 800, 73);
    p.drawLine(0, 97, 800, 97);
    // Name box (5, 104)-(111, 119) and formula bar.
    p.fillRect(QRect(5, 104, 107, 16), Qt::white);
    p.fillRect(QRect(140, 104, 655, 16), Qt::white);
    p.setPen(QColor(0x7f, 0x9d, 0xb9));
    p.drawRect(QRect(5, 104, 106, 15));
    p.drawRect(QRect(140, 104, 654, 15));
    p.setPen(QColor(0x10, 0x10, 0x10));
    p.drawText(QRect(116, 104, 22, 16), Qt::AlignCenter, QStringLiteral("fx"));
    // Cell grid: column letters over columns 64 pixels wide from x 26, row numbers beside rows 17 high
    // from y 140, down to the sheet tabs.
    const QRect cells(26, 140, 774, 360);
    p.fillRect(cells, Qt::white);
    p.fillRect(QRect(0, 122, 800, 18), QColor(0xe4, 0xe2, 0xd6));
    p.fillRect(QRect(0, 122, 26, 378), QColor(0xe4, 0xe2, 0xd6));
    p.setFont(uiFont(11));
    for (int c = 0; 26 + 64 * c < 800; ++c) {
        const int x = 26 + 64 * c;
        p.setPen(QColor(0xd0, 0xd7, 0xe5));
        p.drawLine(x, 140, x, 499);
        p.setPen(QColor(0x9a, 0x98, 0x8c));
        p.drawLine(x, 122, x, 139);
        p.setPen(QColor(0x10, 0x10, 0x10));
        p.drawText(QRect(x, 122, 64, 18), Qt::AlignCenter, QString(QChar(u'A' + c)));
    }
    for (int r = 0; 140 + 17 * r < 500; ++r) {
        const int y = 140 + 17 * r;
        p.setPen(QColor(0xd0, 0xd7, 0xe5));
        p.drawLine(26, y, 799, y);
        p.setPen(QColor(0x9a, 0x98, 0x8c));
        p.drawLine(0, y, 25, y);
        p.setPen(QColor(0x10, 0x10, 0x10));
        p.drawText(QRect(0, y, 26, 17), Qt::AlignCenter, QString::number(r + 1));
    }
    // Sheet tabs (y 502..520 from x 69), status bar and task bar with the program's button (x 190..350).
    p.fillRect(QRect(0, 500, 800, 22), QColor(0xec, 0xe9, 0xd8));
    static const char* const sheets[] = {"Sheet1", "Sheet2", "Sheet3"};
    for (int k = 0; k < 3; ++k) {
        const int x = 69 + 55 * k;
        p.setBrush(k == 0 ? QColor(Qt::white) : QColor(0xd8, 0xd4, 0xc4));
        p.setPen(QColor(0x60, 0x60, 0x60));
        p.drawPolygon(
            QPolygon({QPoint(x, 502), QPoint(x + 56, 502), QPoint(x + 50, 519), QPoint(x + 6, 519)}));
        p.setPen(QColor(0x10, 0x10, 0x10));
        p.drawText(QRect(x, 502, 56, 17), Qt::AlignCenter, QString::fromUtf8(sheets[k]));
    }
    p.setBrush(Qt::NoBrush);
    p.drawText(QRect(6, 523, 200, 18), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("就绪"));
    p.fillRect(QRect(0, 570, 800, 30), QColor(0x24, 0x5e, 0xdc));
    p.fillRect(QRect(0, 570, 100, 30), QColor(0x3c, 0x8d, 0x2e));
    p.fillRect(QRect(190, 573, 160, 24), QColor(0x1e, 0x4c, 0xb8));
    p.setPen(Qt::white);
    p.setFont(uiFont(14, true));
    p.drawText(QRect(0, 570, 100, 30), Qt::AlignCenter, QStringLiteral("开始"));
    p.setFont(uiFont(12));
    p.drawText(QRect(196, 573, 150, 24), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Orvane 2005 - 成绩表"));
}

// The step text of a worksheet frame: a note over the grid, where neither the hint window nor a target
// lies.
void drawStepNote(QPainter& p, const QString& text, const QRect& hint, const std::vector<QRect>& targets) {
    const QRect places[] = {QRect(40, 150, 350, 56),  QRect(420, 150, 350, 56), QRect(40, 430, 350, 56),
                            QRect(420, 430, 350, 56), QRect(40, 290, 350, 56),  QRect(420, 290, 350, 56)};
    QRect note = places[0];
    for (const QRect& place : places) {
        bool clear = !place.intersects(hint);
        for (const QRect& t : targets)
            clear = clear && !place.intersects(t.adjusted(-4, -4, 4, 4));
        if (clear) {
            note = place;
            break;
        }
    }
    p.fillRect(note, QColor(0xff, 0xfb, 0xd6));
    p.setPen(QColor(0xb0, 0x98, 0x40));
    p.drawRect(note.adjusted(0, 0, -1, -1));
    p.setPen(QColor(0x20, 0x20, 0x20));
    p.setFont(uiFont(13));
    p.drawText(note.adjusted(8, 4, -8, -4), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, text);
}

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
                          const std::vector<std::pair<QString, QImage>>& pictures) {
    ArchiveWriter archive;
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

        QImage image;
        // Frames that show the worksheet window, by the first line of their step text.
        const qsizetype firstLine = f.label.indexOf(QLatin1Char('\n'));
        const QString view = f.label.left(firstLine);
        if (firstLine > 0 &&
            (view == QStringLiteral("Orvane 2005 窗口") || view == QStringLiteral("Orvane 2005 工作表"))) {
            image = QImage(kFrameSize, QImage::Format_RGB32);
            QPainter p(&image);
            drawWorksheetWindow(p);
            drawStepNote(p, f.label.mid(firstLine + 1), parseRect(f.hintBox), targetRects(f.focus));
        } else {
            image = placeholder(kFrameSize, f.label, QColor(0xee, 0xf0, 0xf4));
        }
        drawTargets(image, f.focus);
        archive.addFile(background, toJpeg(image));
    }
    for (const auto& [name, image] : pictures)
        archive.addFile(name, toJpeg(image));
    archive.addFile(QStringLiteral("course.ini"), textfile::toDisk(ini));
    course.writeBytes(QStringLiteral("dat/tmdb/%1.dat").arg(id), archive.build());
}

} // namespace samplecourse
