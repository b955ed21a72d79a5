// Helpers of the course-data tests: a clean catalogue state, catalogue files and test pictures.
#pragma once

#include "app/globals.h"
#include "app/records.h"
#include "tests/common/testsupport.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QStringList>

namespace coursetest {

// Empties the catalogue records before and after a test, so tests never see each other's subjects.
class CleanCatalogue {
public:
    CleanCatalogue() { clear(); }
    ~CleanCatalogue() { clear(); }
    static void clear() {
        Globals::s_arrTM.clear();
        Globals::s_arrKM.clear();
        Globals::s_pCurKM = nullptr;
    }
};

// A test program folder with an empty catalogue state.
struct Course {
    CleanCatalogue clean;
    testsupport::TempProgram prog;

    // Writes the catalogue as the course ships it: GBK, CR LF.
    void writeCatalogue(const QStringList& lines) const {
        prog.writeText(QStringLiteral("dat/tmdb/0000.dat"),
                       lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    }
};

// The loaded records by position: question records, and the current subject's videos and papers.
inline CTM& question(int i) {
    return *Globals::s_arrTM.at(size_t(i));
}
inline CVideo& video(int i) {
    return *Globals::s_pCurKM->m_arrVideo.at(size_t(i));
}
inline CTest& paper(int i) {
    return *Globals::s_pCurKM->m_arrTest.at(size_t(i));
}

inline QByteArray encodeImage(int w, int h, QColor colour, const char* format) {
    return testsupport::solidPicture(QSize(w, h), colour, format);
}

inline QByteArray jpeg(int w = 8, int h = 6, QColor colour = Qt::red) {
    return encodeImage(w, h, colour, "JPG");
}

// A JPEG cut inside its scan data: decoders still make a picture of it unless told otherwise.
inline QByteArray truncatedJpeg() {
    QImage img(120, 90, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x * 2, y * 2, (x * y) & 0xff));
    const QByteArray bytes = testsupport::encodeImage(img, "JPG");
    return bytes.left(bytes.size() * 9 / 10);
}

inline QByteArray bmp(int w = 8, int h = 6, QColor colour = Qt::blue) {
    return encodeImage(w, h, colour, "BMP");
}

// Keys of the store's raw records in load order, also of records a later key replaced in the map.
inline QStringList storeRecords(const CKM& store) {
    QStringList out;
    for (const auto& pack : store.m_arrPack)
        for (size_t i = 0; i < pack->m_nRecords; ++i)
            out << pack->Key(i);
    for (const auto& image : store.m_arrImage)
        out << image->m_strName;
    return out;
}

} // namespace coursetest
