// Writes Motion-JPEG AVI clips: RIFF header lists, one chunk per frame and the index.
#include "platform/mjpegavi.h"

#include <QBuffer>
#include <QPainter>
#include <QtEndian>

namespace mjpegavi {

namespace {

// RIFF stores its numbers little-endian.
void u32(QByteArray& out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void u16(QByteArray& out, quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void fourcc(QByteArray& out, const char* cc) {
    out.append(cc, 4);
}

// A chunk: its code, its size and the data padded to an even length.
QByteArray chunk(const char* cc, const QByteArray& data) {
    QByteArray out;
    fourcc(out, cc);
    u32(out, quint32(data.size()));
    out += data;
    // The pad byte is not counted in the size field: 5 bytes of data give size 5 and a chunk of 14
    // bytes (8 + 5 + 1).
    if (data.size() % 2)
        out.append('\0');
    return out;
}

// A LIST chunk whose data starts with the list's type code.
QByteArray list(const char* type, const QByteArray& content) {
    QByteArray data;
    fourcc(data, type);
    data += content;
    return chunk("LIST", data);
}

} // namespace

QByteArray write(const std::vector<QByteArray>& jpegFrames, int width, int height, int fps) {
    const quint32 frames = quint32(jpegFrames.size());
    // The largest frame sets the suggested buffer size and, multiplied by fps, the
    // bytes-per-second estimate.
    quint32 largest = 0;
    for (const QByteArray& f : jpegFrames)
        largest = std::max(largest, quint32(f.size()));

    QByteArray avih;
    // At 25 fps this is 1000000 / 25, which is 40000.
    u32(avih, quint32(1000000 / fps)); // microseconds per frame
    u32(avih, largest * quint32(fps));
    u32(avih, 0);
    u32(avih, 0x10); // has an index
    u32(avih, frames);
    u32(avih, 0);
    u32(avih, 1); // streams
    u32(avih, largest);
    u32(avih, quint32(width));
    u32(avih, quint32(height));
    for (int i = 0; i < 4; ++i)
        u32(avih, 0);

    QByteArray strh;
    fourcc(strh, "vids");
    fourcc(strh, "MJPG");
    u32(strh, 0);
    u16(strh, 0);
    u16(strh, 0);
    u32(strh, 0);
    u32(strh, 1);            // scale
    u32(strh, quint32(fps)); // rate
    u32(strh, 0);            // start
    u32(strh, frames);       // length
    u32(strh, largest);
    u32(strh, 0xFFFFFFFF); // quality: default
    u32(strh, 0);
    u16(strh, 0);
    u16(strh, 0);
    u16(strh, quint16(width));
    u16(strh, quint16(height));

    QByteArray strf;
    // A 40-byte bitmap header: its size, width, height, one plane, 24 bits and the compression
    // code. The image size follows it, for example 320 × 240 × 3 = 230400.
    u32(strf, 40);
    u32(strf, quint32(width));
    u32(strf, quint32(height));
    u16(strf, 1);
    u16(strf, 24);
    fourcc(strf, "MJPG");
    u32(strf, quint32(width * height * 3));
    for (int i = 0; i < 4; ++i)
        u32(strf, 0);

    const QByteArray hdrl =
        list("hdrl", chunk("avih", avih) + list("strl", chunk("strh", strh) + chunk("strf", strf)));

    QByteArray movi;
    QByteArray idx;
    for (const QByteArray& f : jpegFrames) {
        fourcc(idx, "00dc");
        u32(idx, 0x10);                     // key frame
        // The first frame sits at 4, just after "movi". Each later frame adds 8 plus its padded
        // size: frames of 1001 and 500 bytes sit at 4 and at 4 + 8 + 1002, which is 1014.
        u32(idx, quint32(4 + movi.size())); // from the list type "movi"
        u32(idx, quint32(f.size()));
        movi += chunk("00dc", f);
    }

    QByteArray riff;
    fourcc(riff, "AVI ");
    // The file is laid out as the header list, then the frame list, then the index.
    riff += hdrl + list("movi", movi) + chunk("idx1", idx);
    return chunk("RIFF", riff);
}

QByteArray clip(const QImage& background, int seconds, int fps) {
    std::vector<QByteArray> frames;
    const int count = seconds * fps;
    for (int i = 0; i < count; ++i) {
        // Each frame starts from a fresh copy of the background, so the time text never piles up
        // from frame to frame.
        QImage frame = background.convertToFormat(QImage::Format_RGB32);
        QPainter p(&frame);
        p.setPen(Qt::white);
        p.drawText(frame.rect(), Qt::AlignBottom | Qt::AlignRight,
                   QStringLiteral("%1.%2 s").arg(i / fps).arg(i % fps * 10 / fps));
        p.end();
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        // Quality 40 on Qt's 0 to 100 scale.
        frame.save(&buffer, "JPG", 40);
        frames.push_back(jpeg);
    }
    return write(frames, background.width(), background.height(), fps);
}

} // namespace mjpegavi
