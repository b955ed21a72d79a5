// Image store: packs loaded once at start-up, pictures decoded on demand and released with the question.
#include "app/archivewriter.h"
#include "app/catalog.h"
#include "tests/course/coursefixture.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPixmap>
#include <QtEndian>
#include <climits>
#include <gtest/gtest.h>

using coursetest::Course;
using testsupport::ScriptedMessageBoxes;

namespace {

// Builds one pack from the entries in the given order and writes it under dat/common/, where
// LoadKMFromXML looks for packs. The file's stem, lower-cased, becomes the key prefix, so
// Menu_PlixMain.dat yields keys such as menu_plixmain\bk_01.jpg.
void writePack(const Course& c, const QString& file,
               const std::vector<std::pair<QString, QByteArray>>& entries) {
    ArchiveWriter w;
    for (const auto& [name, data] : entries)
        w.addFile(name, data);
    c.prog.writeBytes(QStringLiteral("dat/common/") + file, w.build());
}

// A course whose packs hold good, broken and duplicate pictures, loaded through the catalogue.
struct PackedCourse : Course {
    // Members are initialised before the constructor body runs, so this is ready for the cut.jpg
    // entry below. It is the picture that GetImage, ImageSize and KeptImage are all expected to
    // refuse.
    const QByteArray truncated = coursetest::truncatedJpeg();
    PackedCourse() {
        // Two good pictures of distinct sizes (30 x 20 and 1 x 1), so the tests can tell which
        // entry a lookup returned from its size alone.
        writePack(*this, QStringLiteral("Menu_PlixMain.dat"),
                  {{QStringLiteral("bk_01.jpg"), coursetest::jpeg(30, 20, Qt::green)},
                   {QStringLiteral("shared.jpg"), coursetest::jpeg(1, 1)}});
        // The upper-case BK_01.JPG still answers to popup_plix\bk_01.jpg. The text entry is left
        // out of the store, while broken.jpg and cut.jpg are stored raw but decode to nothing.
        writePack(*this, QStringLiteral("popup_plix.DAT"),
                  {{QStringLiteral("BK_01.JPG"), coursetest::jpeg(16, 9)},
                   {QStringLiteral("notes.txt"), "skipped"},
                   {QStringLiteral("broken.jpg"), "not a picture at all"},
                   {QStringLiteral("cut.jpg"), truncated}});
        // Holds shared.jpg as well, but under its own stem, so zz_other\shared.jpg (2 x 2) and
        // menu_plixmain\shared.jpg (1 x 1) stay separate keys.
        writePack(*this, QStringLiteral("zz_other.dat"),
                  {{QStringLiteral("shared.jpg"), coursetest::jpeg(2, 2)}});
        // A file without the .dat ending adds no key, as the expected list in the first test
        // shows.
        prog.writeBytes(QStringLiteral("dat/common/readme.txt"), "not a pack");
        // Two subject lines, so the first test can check that the packs go to one subject only.
        writeCatalogue({QStringLiteral("<type:km><id:1>"), QStringLiteral("<type:km><id:2>")});
        // Reads the catalogue and the packs, and leaves s_pCurKM on the first subject.
        Globals::LoadKMFromXML();
    }
    // The current subject, which holds the whole image store.
    CKM& store() const { return *Globals::s_pCurKM; }
};

} // namespace

// Within a pack, the expected keys run opposite to the order the entries were added to the writer
// (bk_01 then shared gives shared then bk_01).
TEST(ImageStore, PacksLoadOnceIntoTheFirstSubjectUnderLowerCasedKeys) {
    PackedCourse c;
    ASSERT_EQ(Globals::s_arrKM.size(), 2u);
    // The store belongs to the first subject, and the second subject has no records at all.
    EXPECT_EQ(&c.store(), Globals::s_arrKM[0].get());
    EXPECT_TRUE(coursetest::storeRecords(*Globals::s_arrKM[1]).isEmpty());
    // Two subject lines, yet every picture is held once (txt entry skipped, packs in name order).
    EXPECT_EQ(coursetest::storeRecords(c.store()),
              (QStringList{"menu_plixmain\\shared.jpg", "menu_plixmain\\bk_01.jpg", "popup_plix\\cut.jpg",
                           "popup_plix\\broken.jpg", "popup_plix\\bk_01.jpg", "zz_other\\shared.jpg"}));
}

// GetImage lower-cases the name before the lookup, needs the pack prefix, and gives null both for
// absent keys and for raw records that will not decode.
TEST(ImageStore, GetImageFindsAnyCaseAndReturnsNullForMissingOrBrokenPictures) {
    PackedCourse c;
    struct Case {
        const char* name;
        // Keys differ only in case: POPUP_PLIX\BK_01.JPG and popup_plix\bk_01.jpg both expect the
        // 16 x 9 picture.
        QSize size; // empty: nullptr expected
    };
    const Case cases[] = {
        {"POPUP_PLIX\\BK_01.JPG", QSize(16, 9)},
        {"popup_plix\\bk_01.jpg", QSize(16, 9)},
        {"Menu_PlixMain\\bk_01.jpg", QSize(30, 20)},
        {"menu_plixmain\\shared.jpg", QSize(1, 1)},
        {"zz_other\\shared.jpg", QSize(2, 2)},
        {"popup_plix\\notes.txt", QSize()},
        {"popup_plix\\broken.jpg", QSize()},
        {"popup_plix\\cut.jpg", QSize()},
        {"popup_plix\\missing.jpg", QSize()},
        {"bk_01.jpg", QSize()},
        {"", QSize()},
    };
    for (const Case& t : cases) {
        // Taken before each lookup, so a failed lookup is also checked to add no decoded picture
        // to the list.
        const size_t before = c.store().m_arrPicture.size();
        QPixmap* p = c.store().GetImage(QString::fromUtf8(t.name));
        if (t.size.isEmpty()) {
            EXPECT_EQ(p, nullptr) << t.name;
            EXPECT_EQ(c.store().m_arrPicture.size(), before) << t.name;
        } else {
            // ASSERT ends the test at the first missing picture, before p is dereferenced below.
            ASSERT_NE(p, nullptr) << t.name;
            EXPECT_EQ(p->size(), t.size) << t.name;
        }
    }
    // Lookups in any case share one decoded picture per name.
    EXPECT_EQ(c.store().GetImage(QStringLiteral("POPUP_PLIX\\bk_01.JPG")),
              c.store().GetImage(QStringLiteral("popup_plix\\BK_01.jpg")));
    // Four distinct names decoded: popup bk_01 (reached by three spellings), menu bk_01, menu
    // shared and zz shared. The case-mixed lookups just above reuse the first of these.
    EXPECT_EQ(c.store().m_arrPicture.size(), 4u);
}

// FindRaw reads the raw record without decoding, so the entries can be plain number text rather
// than pictures.
TEST(ImageStore, EveryKeyOfLargePacksIsFoundAndALaterPackWinsAKeyBothHold) {
    Course c;
    // Enough pictures that keys share slots of a pack's index and probe past each other.
    std::vector<std::pair<QString, QByteArray>> big, again;
    // 1500 entries named Pic_0.jpg to Pic_1499.jpg, whose data is the number's text.
    for (int i = 0; i < 1500; ++i)
        big.emplace_back(QStringLiteral("Pic_%1.jpg").arg(i), QByteArray::number(i));
    // i takes 0, 500 and 1000: three entries, upper-case extension, which replace those keys.
    for (int i = 0; i < 1500; i += 500)
        again.emplace_back(QStringLiteral("pic_%1.JPG").arg(i), "again " + QByteArray::number(i));
    // Both packs have the stem "Big": their keys are the same, and the second in name order holds.
    writePack(c, QStringLiteral("Big.dat"), big);
    // Big.dat sorts before big.dat in byte order ('B' < 'b'), so this pack loads second and its
    // three keys win.
    writePack(c, QStringLiteral("big.dat"), again);
    c.writeCatalogue({QStringLiteral("<type:km><id:1>")});
    Globals::LoadKMFromXML();
    const CKM& store = *Globals::s_pCurKM;
    for (int i = 0; i < 1500; ++i) {
        // FindRaw is given the key already lower-cased, unlike GetImage. The missing list below
        // expects Big\pic_1.jpg not to be found.
        const CDBImage* found = store.FindRaw(QStringLiteral("big\\pic_%1.jpg").arg(i));
        ASSERT_NE(found, nullptr) << i;
        // Example: i = 500 gives "again 500" from big.dat, while i = 501 gives "501" from Big.dat.
        EXPECT_EQ(found->m_hData, (i % 500 ? QByteArray::number(i) : "again " + QByteArray::number(i))) << i;
    }
    // Cases past the last index, an empty number, a bare prefix, no prefix, a capital prefix and
    // an empty key.
    for (const char* missing :
         {"big\\pic_1500.jpg", "big\\pic_.jpg", "big\\", "pic_1.jpg", "Big\\pic_1.jpg", ""})
        EXPECT_EQ(store.FindRaw(QString::fromUtf8(missing)), nullptr) << missing;
    // One record per key: the 1500 keys, each once.
    EXPECT_EQ(store.RawImages().size(), 1500u);
}

// Pictures from GetImage last until ReleaseImages, which empties both the list and the name map.
// The raw packs stay for the next question.
TEST(ImageStore, ReleaseImagesFreesWhatWasHandedOutAndTheStoreStays) {
    PackedCourse c;
    QPixmap* first = c.store().GetImage(QStringLiteral("popup_plix\\bk_01.jpg"));
    ASSERT_NE(first, nullptr);
    c.store().ReleaseImages();
    EXPECT_TRUE(c.store().m_arrPicture.empty());
    EXPECT_TRUE(c.store().m_mapPicture.isEmpty());
    // The raw store is untouched: the next question decodes the picture again.
    QPixmap* again = c.store().GetImage(QStringLiteral("popup_plix\\bk_01.jpg"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->size(), QSize(16, 9));
    // After the release, only the newly decoded picture is in the list.
    EXPECT_EQ(c.store().m_arrPicture.size(), 1u);
    // FreeImageStore drops the raw records too, so no later GetImage can decode anything.
    c.store().FreeImageStore();
    EXPECT_TRUE(coursetest::storeRecords(c.store()).isEmpty());
    EXPECT_EQ(c.store().GetImage(QStringLiteral("menu_plixmain\\bk_01.jpg")), nullptr);
}

// A pack file that cannot be read as an archive costs one message. The packs sorted before and
// after it are still loaded.
TEST(ImageStore, ADamagedPackIsReportedAndTheOtherPacksStillLoad) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"no trailer", QByteArray("just some bytes that are no archive")},
        {"empty file", QByteArray()},
    };
    for (const Case& t : cases) {
        Course c;
        // Catches the message boxes shown during the load, so calls() can be counted and their
        // text checked.
        ScriptedMessageBoxes boxes;
        writePack(c, QStringLiteral("a_first.dat"), {{QStringLiteral("one.jpg"), coursetest::jpeg()}});
        // Named so that it sorts between the two good packs, proving the load goes on past it.
        c.prog.writeBytes(QStringLiteral("dat/common/b_broken.dat"), t.bytes);
        writePack(c, QStringLiteral("c_last.dat"), {{QStringLiteral("two.jpg"), coursetest::jpeg()}});
        c.writeCatalogue({QStringLiteral("<type:km><id:1>")});
        Globals::LoadKMFromXML();
        // One message for the one bad pack, not one per entry or per subject.
        ASSERT_EQ(boxes.calls().size(), 1u) << t.name;
        // The message about a failed read of the file list.
        EXPECT_EQ(boxes.calls()[0].text, QStringLiteral("读取文件列表失败，请与技术支持联系！")) << t.name;
        // Both good packs are still reachable after the broken one.
        EXPECT_NE(Globals::s_pCurKM->GetImage(QStringLiteral("a_first\\one.jpg")), nullptr) << t.name;
        EXPECT_NE(Globals::s_pCurKM->GetImage(QStringLiteral("c_last\\two.jpg")), nullptr) << t.name;
    }
}

// isWholePicture compares the pixel bytes a bitmap header asks for with the bytes present.
TEST(ImageStore, BitmapHeadersOfAnySizeAreJudgedWithoutOverflow) {
    // A 54-byte header and `extra` bytes of pixels.
    const auto bitmap = [](qint32 width, qint32 height, quint16 bits, int extra) {
        // Header fields written below: the "BM" signature, the pixel offset 54 at byte 10, the
        // info size 40 at 14, width at 18, height at 22, one plane at 26 and the bit count at 28.
        QByteArray b(54 + extra, '\0');
        b[0] = 'B';
        b[1] = 'M';
        qToLittleEndian<quint32>(54, b.data() + 10);
        qToLittleEndian<quint32>(40, b.data() + 14);
        qToLittleEndian<qint32>(width, b.data() + 18);
        qToLittleEndian<qint32>(height, b.data() + 22);
        qToLittleEndian<quint16>(1, b.data() + 26);
        qToLittleEndian<quint16>(bits, b.data() + 28);
        return b;
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        bool whole;
    };
    // 2 x 2 at 24 bits is 6 bytes a row, padded to 8, so 16 bytes are whole and 8 are one row
    // short. The negative height still needs 2 rows of 16 bytes. INT_MAX by INT_MAX at 4 bytes a
    // pixel is about 1.8e19 bytes, beyond even a signed 64-bit count. INT_MAX times 65535 bits
    // overflows 32 bits. INT_MIN cannot be negated within 32 bits.
    const Case cases[] = {
        {"2 x 2 at 24 bits, complete", bitmap(2, 2, 24, 16), true},
        {"2 x 2 at 24 bits, a row short", bitmap(2, 2, 24, 8), false},
        {"bottom-up height", bitmap(2, -2, 24, 16), true},
        {"largest width and height", bitmap(INT_MAX, INT_MAX, 32, 64), false},
        {"largest width, most bits", bitmap(INT_MAX, 3, 65535, 64), false},
        {"lowest height", bitmap(4, INT_MIN, 32, 64), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isWholePicture(c.bytes), c.whole) << c.what;
}

// Without a dat/common folder the store is empty, and the load still shows no message.
TEST(ImageStore, NoPackFolderMeansAnEmptyStoreWithoutMessages) {
    Course c;
    ScriptedMessageBoxes boxes;
    c.writeCatalogue({QStringLiteral("<type:km><id:1>")});
    Globals::LoadKMFromXML();
    ASSERT_NE(Globals::s_pCurKM, nullptr);
    EXPECT_TRUE(Globals::s_pCurKM->RawImages().empty());
    EXPECT_TRUE(boxes.calls().empty());
}

// LoadBitmapFile hands the caller an owning pointer, or null when the file is missing, not a file,
// or does not decode fully.
TEST(ImageStore, LoadBitmapFileGivesTheCallerAPictureOrNull) {
    Course c;
    c.prog.writeBytes(QStringLiteral("pf_blue/img/prepare.bmp"), coursetest::bmp(12, 7));
    c.prog.writeBytes(QStringLiteral("pf_blue/img/bk_title.jpg"), coursetest::jpeg(20, 4));
    c.prog.writeBytes(QStringLiteral("pf_blue/img/broken.jpg"), coursetest::truncatedJpeg());
    // Cutting the last 30 bytes leaves the header promising more pixel data than the file holds.
    c.prog.writeBytes(QStringLiteral("pf_blue/img/broken.bmp"), coursetest::bmp(12, 7).chopped(30));
    c.prog.writeBytes(QStringLiteral("pf_blue/img/text.jpg"), "hello");
    struct Case {
        QString path;
        QSize size; // empty: nullptr expected
    };
    // Cases: an app-path-based path with backslashes and other letter case, a relative backslash
    // path (expected to resolve like the first case), a path leaving the program folder, a folder
    // and an empty path.
    const Case cases[] = {
        {c.prog.file(QStringLiteral("pf_blue/img/prepare.bmp")), QSize(12, 7)},
        {c.prog.file(QStringLiteral("pf_blue/img/bk_title.jpg")), QSize(20, 4)},
        {Globals::s_strAppPath + QStringLiteral("\\pf_blue\\IMG\\Bk_Title.JPG"), QSize(20, 4)},
        {QStringLiteral("pf_blue\\img\\prepare.bmp"), QSize(12, 7)},
        {c.prog.file(QStringLiteral("pf_blue/img/broken.jpg")), QSize()},
        {c.prog.file(QStringLiteral("pf_blue/img/broken.bmp")), QSize()},
        {c.prog.file(QStringLiteral("pf_blue/img/text.jpg")), QSize()},
        {c.prog.file(QStringLiteral("pf_blue/img/missing.jpg")), QSize()},
        {c.prog.file(QStringLiteral("pf_blue/img")), QSize()},
        {QStringLiteral("..\\outside.jpg"), QSize()},
        {QString(), QSize()},
    };
    for (const Case& t : cases) {
        std::unique_ptr<QPixmap> p = Globals::LoadBitmapFile(t.path);
        if (t.size.isEmpty()) {
            EXPECT_EQ(p, nullptr) << t.path.toStdString();
        } else {
            ASSERT_NE(p, nullptr) << t.path.toStdString();
            EXPECT_EQ(p->size(), t.size) << t.path.toStdString();
        }
    }
}

// The header gives the size a decode gives, for every kind of picture the course may hold; pictures that
// decodePicture() refuses have none.
TEST(ImageStore, PictureSizeIsTheDecodedSizeWithoutDecoding) {
    // Sizes 37 and 21 are not multiples of 8, so a size read from the header cannot be rounded to
    // whole JPEG blocks unnoticed.
    QImage colours(37, 21, QImage::Format_RGB32);
    for (int y = 0; y < colours.height(); ++y)
        for (int x = 0; x < colours.width(); ++x)
            colours.setPixel(x, y, qRgb(x * 6, y * 12, 90));
    // A progressive, optimised JPEG, whose frame header differs in kind from the baseline one.
    const auto progressive = [&] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "JPEG");
        writer.setProgressiveScanWrite(true);
        writer.setOptimizedWrite(true);
        writer.write(colours);
        return bytes;
    };
    // Fill bytes before a marker and a comment segment before the frame header, as other encoders write.
    QByteArray padded = testsupport::encodeImage(colours, "JPG");
    // Position 2 follows the two-byte start-of-image marker, so the inserted bytes come before
    // every other segment.
    padded.insert(2, QByteArray("\xFF\xFF\xFF\xFE\x00\x07notes", 12));
    const struct {
        const char* name;
        QByteArray bytes;
    } pictures[] = {
        {"baseline JPEG", testsupport::encodeImage(colours, "JPG")},
        {"grey JPEG", testsupport::encodeImage(colours.convertToFormat(QImage::Format_Grayscale8), "JPG")},
        {"progressive JPEG", progressive()},
        {"JPEG with fill bytes and a comment", padded},
        {"BMP", coursetest::bmp(13, 7)},
        {"PNG", testsupport::encodeImage(colours, "PNG")},
    };
    for (const auto& p : pictures) {
        // The decoded size is the reference each header-read size must match.
        const QImage decoded = QImage::fromData(p.bytes);
        ASSERT_FALSE(decoded.isNull()) << p.name;
        EXPECT_EQ(pictureSize(p.bytes), decoded.size()) << p.name;
    }
    // The truncated JPEG decodes with QImage, yet pictureSize is expected to give no size for it,
    // like text and empty input.
    EXPECT_TRUE(pictureSize(coursetest::truncatedJpeg()).isEmpty());
    EXPECT_TRUE(pictureSize("not a picture at all").isEmpty());
    EXPECT_TRUE(pictureSize(QByteArray()).isEmpty());
}

// ImageSize() and KeptImage() answer as GetImage() would, without handing a picture out.
TEST(ImageStore, SizesAndImagesOfTheStoreAreGivenWithoutHandingPicturesOut) {
    // Neither call is expected to add to m_arrPicture, which is checked after the loop.
    PackedCourse c;
    CKM& km = *Globals::s_pCurKM;
    const struct {
        const char* name;
        QSize size;
    } cases[] = {
        {"menu_plixmain\\bk_01.jpg", QSize(30, 20)},
        {"Popup_Plix\\Bk_01.JPG", QSize(16, 9)},
        {"popup_plix\\cut.jpg", QSize()},
        {"popup_plix\\broken.jpg", QSize()},
        {"popup_plix\\missing.jpg", QSize()},
    };
    for (const auto& k : cases) {
        const QString name = QString::fromLatin1(k.name);
        EXPECT_EQ(km.ImageSize(name), k.size) << k.name;
        // Each name is asked once without a transparent colour and once with one, and the answer
        // must not depend on it.
        for (const std::optional<QRgb> transparent :
             {std::optional<QRgb>(), std::optional<QRgb>(qRgb(1, 2, 3))}) {
            const QPixmap picture = km.KeptImage(name, transparent);
            EXPECT_EQ(picture.isNull(), k.size.isEmpty()) << k.name;
            if (!picture.isNull()) {
                EXPECT_EQ(picture.size(), k.size) << k.name;
            }
        }
    }
    // Ten KeptImage calls and five ImageSize calls left nothing handed out for ReleaseImages to
    // free.
    EXPECT_TRUE(km.m_arrPicture.empty());
    // A picture handed out before is given as it was handed out.
    ASSERT_NE(km.GetImage(QStringLiteral("menu_plixmain\\shared.jpg")), nullptr);
    // A different spelling of the name still matches the picture GetImage already decoded, pixel
    // for pixel.
    EXPECT_EQ(km.KeptImage(QStringLiteral("MENU_PLIXMAIN\\Shared.jpg")).toImage(),
              km.GetImage(QStringLiteral("menu_plixmain\\shared.jpg"))->toImage());
}

// A kept picture outlives the question (the next shows the same buttons and panels), but each caller's copy
// is its own: what one caller paints over, the next does not get.
TEST(ImageStore, KeptPicturesOutliveTheQuestionAndStayTheStoresOwn) {
    // KeptImage returns a QPixmap by value, so painting over `first` must not reach the kept
    // picture.
    PackedCourse c;
    CKM& km = *Globals::s_pCurKM;
    const QString name = QStringLiteral("popup_plix\\bk_01.jpg");
    for (const std::optional<QRgb> transparent :
         {std::optional<QRgb>(), std::optional<QRgb>(qRgb(1, 2, 3))}) {
        QPixmap first = km.KeptImage(name, transparent);
        ASSERT_FALSE(first.isNull());
        const QImage original = first.toImage();
        // Painting over the caller's copy, then releasing the question's pictures, must change
        // nothing the next caller gets.
        first.fill(Qt::transparent);
        km.ReleaseImages();
        const QPixmap again = km.KeptImage(QStringLiteral("POPUP_PLIX\\BK_01.JPG"), transparent);
        EXPECT_EQ(again.toImage(), original);
        // Kept, not decoded again: the same picture as before the copy was painted over.
        EXPECT_EQ(again.cacheKey(), km.KeptImage(name, transparent).cacheKey());
        EXPECT_TRUE(km.m_arrPicture.empty());
    }
    // FreeImageStore drops the kept pictures along with the raw store.
    km.FreeImageStore();
    EXPECT_TRUE(km.KeptImage(name).isNull());
}
