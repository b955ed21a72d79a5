// The skin pieces of the study reports: the folding arrows of their "详情" links, as GIF pictures.
#include "samplecourse/generator.h"

#include <QPainter>
#include <QPolygonF>

namespace {

// A two-colour GIF (white ground, the image's dark pixels in blue). Qt reads GIF but does not write it,
// so the picture is coded here: every pixel a literal LZW code, with a clear code before each pair so the
// code size never grows.
QByteArray toTwoColourGif(const QImage& image) {
    const int w = image.width(), h = image.height();
    QByteArray out("GIF89a");
    auto word = [&out](int v) {
        out += char(v & 0xff);
        out += char((v >> 8) & 0xff);
    };
    word(w);
    word(h);
    out += char(0x80); // global palette of 2 colours
    out += char(0);
    out += char(0);
    out += QByteArray::fromHex("ffffff1f4e8c");
    out += ',';
    word(0);
    word(0);
    word(w);
    word(h);
    out += char(0);
    out += char(2); // minimum code size

    QByteArray data;
    quint32 bits = 0;
    int count = 0;
    auto code = [&](int c) {
        bits |= quint32(c) << count;
        count += 3;
        while (count >= 8) {
            data += char(bits & 0xff);
            bits >>= 8;
            count -= 8;
        }
    };
    constexpr int kClear = 4, kEnd = 5;
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (n++ % 2 == 0)
                code(kClear);
            code(qGray(image.pixel(x, y)) < 128 ? 1 : 0);
        }
    code(kEnd);
    if (count > 0)
        data += char(bits & 0xff);
    for (qsizetype i = 0; i < data.size(); i += 255) {
        const QByteArray block = data.mid(i, 255);
        out += char(block.size());
        out += block;
    }
    out += char(0);
    out += ';';
    return out;
}

// A 12 x 11 arrow: pointing right while the details are folded away, down while they show.
QImage arrow(bool open) {
    QImage image(12, 11, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPolygon(open ? QPolygonF({QPointF(2, 3), QPointF(10, 3), QPointF(6, 8)})
                       : QPolygonF({QPointF(4, 1), QPointF(9, 5.5), QPointF(4, 10)}));
    return image;
}

void writeReportSkin(samplecourse::Course& course) {
    course.writeBytes(QStringLiteral("pf_blue/img/close.gif"), toTwoColourGif(arrow(false)));
    course.writeBytes(QStringLiteral("pf_blue/img/open.gif"), toTwoColourGif(arrow(true)));
}

const samplecourse::RegisterStep registration("skin_reports", &writeReportSkin);

} // namespace
