// File-list archives: hand-made bytes, the writer, damaged and hostile archives.
#include "app/archivewriter.h"
#include "app/extractfiles.h"
#include "platform/codepage.h"
#include "platform/textfile.h"
#include "tests/course/coursefixture.h"

#include <QDir>
#include <QDirIterator>
#include <QPixmap>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using coursetest::Course;
using testsupport::ScriptedMessageBoxes;

namespace {

QByteArray u32(quint32 v) {
    QByteArray b(4, '\0');
    // Bytes are written least significant first, so u32(0x01020304) gives 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xff);
    return b;
}

// One list entry exactly as the format lays it out, written by hand.
QByteArray entry(quint32 offset, quint32 size, quint8 flags, const QByteArray& name) {
    // An entry's fields in order: offset, size, one flags byte, the name with no terminator, and
    // the name's length last. A reader that walks the list from the end therefore meets the length
    // before the name it measures.
    return u32(offset) + u32(size) + QByteArray(1, char(flags)) + name + u32(quint32(name.size()));
}

// The 21-byte text and then its length, 21, make 25 bytes. Every well-formed archive ends with
// this.
const QByteArray kTrailer = QByteArray("This is a file list .") + u32(21);

// Every file and folder under `dir`, relative, sorted.
QStringList tree(const QString& dir) {
    QStringList out;
    // Hidden entries are included so that a dot file left behind by an extraction still shows up.
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(dir).relativeFilePath(it.next());
    out.sort();
    return out;
}

// The raw store of the current subject as "key=bytes" lines.
QStringList storeContents() {
    QStringList out;
    // Each raw image appears as key=hex of its bytes. The list is sorted so that the store's own
    // order does not count here; storeRecords() is the check that does look at order.
    for (const CKM::RawImage& image : Globals::s_pCurKM->RawImages())
        out << image.key + QLatin1Char('=') + QString::fromLatin1(image.record->m_hData.toHex());
    out.sort();
    return out;
}

struct StoreCourse : Course {
    StoreCourse() {
        // A fresh subject is made current, so every test starts from an empty store.
        Globals::s_arrKM.push_back(std::make_unique<CKM>());
        Globals::s_pCurKM = Globals::s_arrKM.back().get();
    }
    // Reads and extracts an archive into the store through its list, as a picture pack. Start-up reads the
    // packs without the list (LoadPack()): that is done too, into a subject of its own, and must give the
    // same outcome, error, description and store.
    bool loadPack(const QString& rel, const QByteArray& bytes, std::vector<FileInfo>* listOut = nullptr) {
        prog.writeBytes(rel, bytes);
        CExtractFiles reader(prog.file(rel));
        std::vector<FileInfo> list;
        const bool read = reader.ReadFileList(list);
        // The caller's list is set only when the read worked; otherwise it keeps what it held.
        if (read && listOut)
            *listOut = list;
        // With m_bKeepRaw set, the extracted pictures end up in the current subject's raw store,
        // which the checks below read.
        reader.m_bKeepRaw = true;
        const bool extracted = read && reader.ExtractFiles(list, QStringLiteral("notused"));

        CKM* const subject = Globals::s_pCurKM;
        const QStringList records = coursetest::storeRecords(*subject);
        const QStringList contents = storeContents();
        // The start-up reading runs against a local subject, made current only for these checks.
        // Its outcome is mapped from the list path: Unreadable when the list did not read, Failed
        // when the extraction did not succeed, and otherwise Loaded.
        CKM startUp;
        Globals::s_pCurKM = &startUp;
        CExtractFiles packReader(prog.file(rel));
        const CExtractFiles::PackLoad load = packReader.LoadPack();
        EXPECT_EQ(load, !read        ? CExtractFiles::PackLoad::Unreadable
                        : !extracted ? CExtractFiles::PackLoad::Failed
                                     : CExtractFiles::PackLoad::Loaded)
            << rel.toStdString();
        EXPECT_EQ(packReader.lastError(), reader.lastError()) << rel.toStdString();
        EXPECT_EQ(packReader.wroteDescription(), read && reader.wroteDescription()) << rel.toStdString();
        EXPECT_EQ(coursetest::storeRecords(startUp), records) << rel.toStdString();
        EXPECT_EQ(storeContents(), contents) << rel.toStdString();
        // Only EXPECT checks come before this line, and they never return early. So the current
        // subject is always set back before startUp, a local, is destroyed.
        Globals::s_pCurKM = subject;
        return extracted;
    }
};

} // namespace

TEST(Archive, HandMadeBytesReadBackwardsWithTheBaseAdded) {
    StoreCourse c;
    // Traced: "HDR" is 3 bytes, so the base written just before the count is 3, and the count is
    // 2. Each offset has the base added: one.jpg is at 0+3=3 and Two.JPG at 4+3=7. The list is
    // read from the end, so the entry written last comes out first.
    const QByteArray bytes = QByteArray("HDR") + "AAAA" + "BB" + entry(0, 4, 0, "one.jpg") +
                             entry(4, 2, 0, "Two.JPG") + u32(3) + u32(2) + kTrailer;
    std::vector<FileInfo> list;
    ASSERT_TRUE(c.loadPack(QStringLiteral("dat/common/Menu_PlixMain.dat"), bytes, &list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].m_strName.toString(), QStringLiteral("Two.JPG"));
    EXPECT_EQ(list[0].m_nOffset, 7);
    EXPECT_EQ(list[0].m_nSize, 2);
    EXPECT_EQ(list[1].m_strName.toString(), QStringLiteral("one.jpg"));
    EXPECT_EQ(list[1].m_nOffset, 3);
    EXPECT_EQ(list[1].m_nSize, 4);
    // A key is the archive's file name without its extension, lowercased, then a backslash, then
    // the entry name lowercased. Here "Menu_PlixMain.dat" and "Two.JPG" give
    // "menu_plixmain\\two.jpg".
    EXPECT_EQ(storeContents(),
              (QStringList{"menu_plixmain\\one.jpg=41414141", "menu_plixmain\\two.jpg=4242"}));
    // Processing follows the list: the entry written last is stored first.
    EXPECT_EQ(coursetest::storeRecords(*Globals::s_pCurKM),
              (QStringList{"menu_plixmain\\two.jpg", "menu_plixmain\\one.jpg"}));

    // The writer lays out exactly the same bytes.
    ArchiveWriter w;
    // The writer is given only the leading bytes and the files in order. It works out the offsets,
    // the base, the count and the trailer itself.
    w.setLeadingBytes("HDR");
    w.addFile(QStringLiteral("one.jpg"), "AAAA");
    w.addFile(QStringLiteral("Two.JPG"), "BB");
    EXPECT_EQ(w.build(), bytes);
}

TEST(Archive, HandMadeDirectoryChildrenUseTheNestedBase) {
    StoreCourse c;
    // A directory at file offset 2 whose nested base is its own start; its child lies 1 byte in.
    const QByteArray nested = QByteArray("?") + "XY" + entry(1, 2, 0, "c.jpg") + u32(2) + u32(1);
    // Traced: the outer list's base is 2, past "PD", so directory d starts at file offset 2. Its
    // own base is also 2, so its child's offset 1 lands at file offset 3. That is the bytes "XY",
    // which is 5859 in hex.
    const QByteArray bytes =
        QByteArray("PD") + nested + entry(0, quint32(nested.size()), 0x80, "d") + u32(2) + u32(1) + kTrailer;
    ASSERT_TRUE(c.loadPack(QStringLiteral("dat/common/p.dat"), bytes));
    EXPECT_EQ(storeContents(), QStringList{"p\\c.jpg=5859"});
}

TEST(Archive, WriterDirectoriesTraversePlainAndNestedAndCreateNoFolders) {
    StoreCourse c;
    // The current folder moves to an empty temporary one. Any folder the extraction made relative
    // to it would then show in tree(cwd) below. The folder is restored before the first ASSERT, so
    // an early return cannot leave it changed.
    QTemporaryDir cwd;
    const QString oldCwd = QDir::currentPath();
    QDir::setCurrent(cwd.path());
    ArchiveWriter w;
    w.setLeadingBytes("0123456789");
    w.addFile(QStringLiteral("top.jpg"), "T");
    ArchiveWriter& sub = w.addDirectory(QStringLiteral("sub"));
    sub.addFile(QStringLiteral("a.jpg"), "AA");
    ArchiveWriter& deeper = sub.addDirectory(QStringLiteral("deeper"));
    deeper.addFile(QStringLiteral("b.JPG"), "BBB");
    sub.addFile(QStringLiteral("c.txt"), "skipped");
    const bool ok = c.loadPack(QStringLiteral("dat/common/Pack.dat"), w.build());
    QDir::setCurrent(oldCwd);
    ASSERT_TRUE(ok);
    // Entries inside directories are keyed by their own names, with no directory prefix. c.txt is
    // not a picture and is left out.
    EXPECT_EQ(storeContents(), (QStringList{"pack\\a.jpg=4141", "pack\\b.jpg=424242", "pack\\top.jpg=54"}));
    EXPECT_EQ(tree(cwd.path()), QStringList());
    EXPECT_EQ(tree(c.prog.path()), (QStringList{"dat", "dat/common", "dat/common/Pack.dat", "pf_blue"}));
}

TEST(Archive, KeysEntryOrderAndNamesAsTheStoreNeedsThem) {
    StoreCourse c;
    ArchiveWriter w;
    w.addFile(QStringLiteral("BK_01.JPG"), "first");
    w.addFile(QStringLiteral("bk_01.jpg"), "second"); // same key, processed first, so replaced
    w.addFileRaw(QByteArray("\x81\x41Z.jpg"), "gbk"); // 丄: a trail byte that looks like 'A'
    w.addFile(QStringLiteral("readme.txt"), "not a picture");
    w.addFile(QStringLiteral("a.jpg.bak"), "still a picture");
    w.addFile(QStringLiteral("empty.jpg"), QByteArray());
    // 259 bytes is still readable, since 260 is refused in the damaged-archive test. This name has
    // no picture extension, so it is not stored.
    w.addFileRaw(QByteArray(259, 'n'), "long");
    ASSERT_TRUE(c.loadPack(QStringLiteral("dat/common/Popup_Plix.DAT"), w.build()));
    const QString gbkKey =
        QStringLiteral("popup_plix\\") + codepage::fromGbk(QByteArray("\x81\x41")) + "z.jpg";
    // Five records in all: both bk_01 entries, the GBK name, a.jpg.bak and empty.jpg. Only four
    // keys survive, because one bk_01 record loses its key.
    QStringList expected{"popup_plix\\bk_01.jpg=6669727374",
                         "popup_plix\\a.jpg.bak=7374696c6c20612070696374757265",
                         "popup_plix\\empty.jpg=", gbkKey + "=67626b"};
    expected.sort();
    EXPECT_EQ(storeContents(), expected);
    // The record that lost its key is still owned by the store.
    EXPECT_EQ(coursetest::storeRecords(*Globals::s_pCurKM).size(), 5);
}

// Names are read several bytes at a time: wherever a dot, an extension, a capital or a folder separator
// falls in a name of any length, it is judged and keyed as a character-by-character reading would.
TEST(Archive, NamesOfEveryLengthAreJudgedAndKeyedWhereverTheirMarksFall) {
    // The filler is cut to every length from 0 to 40. This moves each dot, capital and separator
    // across every position in the first 40 bytes of a name.
    const QByteArray letters = "AbCdEfGhIjKlMnOpQrStUvWxYz_0123456789-QwErTy";
    auto filler = [&](int k) { return letters.left(k); };
    StoreCourse c;
    ArchiveWriter w;
    QStringList expected;
    // An entry stored under "pack\\<key>".
    auto stored = [&](const QByteArray& name, const QString& key, const QByteArray& data) {
        w.addFileRaw(name, data);
        expected << QStringLiteral("pack\\") + key + QLatin1Char('=') + QString::fromLatin1(data.toHex());
    };
    const QString chinese = codepage::fromGbk(QByteArray("\xb0\xa1"));
    for (int k = 0; k <= 40; ++k) {
        const QByteArray f = filler(k);
        const QString lower = QString::fromLatin1(f).toLower();
        const QByteArray data = QByteArray::number(k);
        // For k=3, "AbC.JpG" is stored as "pack\\abc.jpg" holding the bytes "a3".
        stored(f + ".JpG", lower + ".jpg", "a" + data);
        stored(f + ".jpg.Bak", lower + ".jpg.bak", "b" + data);
        // A separator inside a name stays in the key: "DAbC\\Sub.JPG" becomes
        // "pack\\dabc\\sub.jpg".
        stored("D" + f + "\\Sub.JPG", "d" + lower + "\\sub.jpg", "c" + data);
        // A Chinese character first: the name is decoded, then keyed.
        stored("\xb0\xa1" + f + ".JPG", chinese + lower + ".jpg", "d" + data);
        // None of these three names gives a store entry, so none is added to `expected`.
        w.addFileRaw(f + ".jp", "not a picture: nothing after the p");
        w.addFileRaw(f + ".txt", "not a picture");
        w.addFileRaw(f + "X.ini.jpg", "a course description, written to the skin folder");
    }
    ASSERT_TRUE(c.loadPack(QStringLiteral("dat/common/Pack.dat"), w.build()));
    expected.sort();
    EXPECT_EQ(storeContents(), expected);

    // A parent folder refuses the whole pack wherever it falls.
    for (int k = 0; k <= 40; ++k)
        for (const QByteArray& tail :
             {QByteArray("/../x.jpg"), QByteArray("\\..\\x.jpg"), QByteArray("/..")}) {
            // Each case gets a fresh course, so one refused pack leaves nothing for the next.
            // "fine.jpg" comes earlier in the same pack and is still not stored.
            StoreCourse refused;
            ArchiveWriter bad;
            bad.addFile(QStringLiteral("fine.jpg"), "F");
            bad.addFileRaw(filler(k) + tail, "X");
            EXPECT_FALSE(refused.loadPack(QStringLiteral("dat/common/bad.dat"), bad.build()))
                << k << tail.data();
            EXPECT_TRUE(Globals::s_pCurKM->RawImages().empty()) << k << tail.data();
        }
}

TEST(Archive, EmptyListReadsAndExtractsNothing) {
    StoreCourse c;
    ArchiveWriter w;
    // The list starts with one entry. The check below then shows that ReadFileList() empties it
    // rather than appending to it.
    std::vector<FileInfo> list{FileInfo()};
    ASSERT_TRUE(c.loadPack(QStringLiteral("dat/common/empty.dat"), w.build(), &list));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(Globals::s_pCurKM->RawImages().empty());
}

TEST(Archive, DamagedOrHostileArchivesAreRefusedWhole) {
    ArchiveWriter one;
    one.setLeadingBytes("LEAD");
    one.addFile(QStringLiteral("a.jpg"), "DATA");
    const QByteArray good = one.build();
    // Offsets from the end of a one-entry archive named "a.jpg": trailer 25, count 4, base 4, name
    // length 4, name 5, flags 1, size 4, offset 4.
    auto patched = [&](qsizetype fromEnd, quint32 v) {
        QByteArray b = good;
        b.replace(b.size() - fromEnd, 4, u32(v));
        return b;
    };
    auto named = [](const QByteArray& name) {
        // Offset 0 and size 4 over "DATA", with base 0 and count 1, so only the name differs
        // between cases.
        return QByteArray("DATA") + entry(0, 4, 0, name) + u32(0) + u32(1) + kTrailer;
    };
    auto nestedDirs = [](int depth) {
        // Builds `depth` directories, each inside the last, with one file at the bottom.
        ArchiveWriter w;
        ArchiveWriter* at = &w;
        for (int i = 0; i < depth; ++i)
            at = &at->addDirectory(QStringLiteral("d%1").arg(i));
        at->addFile(QStringLiteral("x.jpg"), "X");
        return w.build();
    };
    // The directory covers only the 8 bytes before its own entry. That is exactly the room a base
    // and a count take, with none left for entries.
    const QByteArray selfDir =
        QByteArray("12345678") + entry(0, 8, 0x80, "loop") + u32(0) + u32(1) + kTrailer;
    // Traced: d spans 27 bytes from offset 0. That is 1 for "Z", 18 for the entry with the 5-byte
    // name, and 8 for the base and count. Its child c.jpg claims 99 bytes, far past that.
    const QByteArray lyingDir = QByteArray("Z") + entry(0, 99, 0, "c.jpg") + u32(0) + u32(1) +
                                entry(0, 1 + 18 + 8, 0x80, "d") + u32(0) + u32(1) + kTrailer;

    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty file", QByteArray()},
        {"trailer text without its length", QByteArray("This is a file list .")},
        {"other trailer text", QByteArray(good).replace("list .", "list !")},
        {"trailer length not 21", patched(4, 20)},
        {"trailer length huge", patched(4, 0xFFFFFFF0u)},
        {"only the trailer", kTrailer},
        {"count past the list", patched(29, 2)},
        {"huge count", patched(29, 0xFFFFFFFFu)},
        {"offset past the end", patched(51, 1000)},
        {"size past the list start", patched(47, 5)},
        {"huge size", patched(47, 0xFFFFFFFFu)},
        {"base past the list", patched(33, 100)},
        {"name length 260", named(QByteArray(260, 'n'))},
        {"name length past the list", patched(37, 200)},
        {"data area cut away", good.mid(6)},
        {"last byte cut", good.chopped(1)},
        {"absolute name", named("/etc/passwd.jpg")},
        {"backslash-absolute name", named("\\x.jpg")},
        {"drive name", named("C:\\x.jpg")},
        {"parent name", named("..\\x.jpg")},
        {"parent name alone", named("..")},
        {"drive name without a folder", named("C:x.jpg")},
        {"parent inside the name", named("a/../../x.jpg")},
        {"too many folders in a name", named("a\\b\\c\\d\\e\\f\\g\\h\\i.jpg")},
        {"directories nested too deep", nestedDirs(CExtractFiles::kMaxDepth + 1)},
        {"directory without room for its list", selfDir},
        {"directory child outside the directory", lyingDir},
    };
    for (const Case& c : cases) {
        // Every case gets a fresh course, scripted boxes and an empty current folder. A refused
        // archive must leave no picture and make no file or folder in either place. The program
        // folder must hold only the archive and the skin folder.
        StoreCourse course;
        ScriptedMessageBoxes boxes;
        QTemporaryDir cwd;
        const QString oldCwd = QDir::currentPath();
        QDir::setCurrent(cwd.path());
        const bool loaded = course.loadPack(QStringLiteral("dat/common/bad.dat"), c.bytes);
        QDir::setCurrent(oldCwd);
        EXPECT_FALSE(loaded) << c.name;
        EXPECT_TRUE(Globals::s_pCurKM->RawImages().empty()) << c.name;
        EXPECT_EQ(tree(cwd.path()), QStringList()) << c.name;
        EXPECT_EQ(tree(course.prog.path()),
                  (QStringList{"dat", "dat/common", "dat/common/bad.dat", "pf_blue"}))
            << c.name;
    }
    // The deepest nesting allowed still reads.
    StoreCourse deepest;
    // kMaxDepth levels are still accepted; only one level more is refused.
    EXPECT_TRUE(
        deepest.loadPack(QStringLiteral("dat/common/deep.dat"), nestedDirs(CExtractFiles::kMaxDepth)));
    EXPECT_EQ(storeContents(), QStringList{"deep\\x.jpg=58"});
}

TEST(Archive, DirectoriesThatShareTheirListsAreRefused) {
    // Every directory of a level points at the same data, the level below: a file of less than
    // 1 KB whose tree would be read 6^8 times over if shared lists were followed.
    constexpr quint32 kFanOut = 6;
    auto fanOut = [](const QByteArray& region) {
        QByteArray list;
        for (quint32 i = 0; i < kFanOut; ++i)
            list += entry(0, quint32(region.size()), 0x80, "d");
        return list + u32(0) + u32(kFanOut);
    };
    // The bottom is an empty list: base 0 and count 0. Each level appends six 14-byte directory
    // entries spanning the whole region built so far, then base 0 and count 6. So every level adds
    // 6×14+8 = 92 bytes.
    QByteArray region = u32(0) + u32(0);
    for (int level = 1; level < CExtractFiles::kMaxDepth; ++level)
        region += fanOut(region);
    StoreCourse c;
    EXPECT_FALSE(c.loadPack(QStringLiteral("dat/common/shared.dat"), region + fanOut(region) + kTrailer));

    // The same directories handed straight to the extraction.
    FileInfo dir;
    // Six copies of one directory entry, handed to ExtractFiles() without ReadFileList(), must be
    // refused as well.
    dir.m_strName = u"d";
    dir.m_byFlags = 0x80;
    dir.m_nOffset = 0;
    dir.m_nSize = int(region.size());
    CExtractFiles reader(c.prog.file(QStringLiteral("dat/common/shared.dat")));
    reader.m_bKeepRaw = true;
    EXPECT_FALSE(reader.ExtractFiles(std::vector<FileInfo>(kFanOut, dir), QStringLiteral("notused")));
}

TEST(Archive, ExtractionRefusesAListThatPointsOutsideTheFile) {
    Course c;
    ArchiveWriter w;
    w.addFile(QStringLiteral("a.jpg"), "A");
    c.prog.writeBytes(QStringLiteral("dat/tmdb/1001.dat"), w.build());
    CExtractFiles reader(c.prog.file(QStringLiteral("dat/tmdb/1001.dat")));
    FileInfo forged;
    forged.m_strName = u"a.jpg";
    forged.m_nOffset = 0;
    // The offset lies inside the file, but a size of 1<<30 reaches far beyond its end.
    forged.m_nSize = 1 << 30;
    EXPECT_FALSE(reader.ExtractFiles({forged}, QStringLiteral("notused")));
    // An empty path and a missing file both give false even with an empty list, so an unopenable
    // archive is never reported as done.
    EXPECT_FALSE(CExtractFiles(QString()).ExtractFiles({}, QStringLiteral("notused")));
    EXPECT_FALSE(
        CExtractFiles(c.prog.file(QStringLiteral("missing.dat"))).ExtractFiles({}, QStringLiteral("x")));
}

TEST(Archive, QuestionArchiveWritesTheDescriptionAndHandsPicturesOverInListOrder) {
    Course c;
    ScriptedMessageBoxes boxes;
    ArchiveWriter w;
    w.addFile(QStringLiteral("BTN_OK_OUT.JPG"), coursetest::jpeg(5, 4));
    w.addFile(QStringLiteral("course.INI"), "[Course]\nbackG_1=a\r\nfocus_1=b");
    // A previous description is left in the skin folder. The callback can then tell whether the
    // new one replaced it before the picture arrived.
    c.prog.writeText(QStringLiteral("pf_blue/.course.dat"), QStringLiteral("previous question\n"));
    c.prog.writeBytes(QStringLiteral("dat/tmdb/1001.dat"), w.build());

    QStringList events;
    std::vector<std::unique_ptr<CDBImage>> pictures;
    {
        CExtractFiles reader(c.prog.file(QStringLiteral("dat/tmdb/1001.dat")));
        std::vector<FileInfo> list;
        ASSERT_TRUE(reader.ReadFileList(list));
        // For each picture, records whether .course.dat already begins with the new description at
        // the moment it is handed over.
        reader.m_pfnAddPicture = [&](std::unique_ptr<CDBImage> img) {
            events << QStringLiteral("picture ") + img->m_strName +
                          (c.prog.readBytes(QStringLiteral("pf_blue/.course.dat")).startsWith("[Course]")
                               ? QStringLiteral(" after description")
                               : QString());
            pictures.push_back(std::move(img));
        };
        ASSERT_TRUE(reader.ExtractFiles(list, QStringLiteral("notused")));
    }
    // The key prefix is the archive's base name "1001". "after description" shows the description
    // was written before the picture was handed over.
    EXPECT_EQ(events, QStringList{"picture 1001\\btn_ok_out.jpg after description"});
    ASSERT_EQ(pictures.size(), 1u);
    // Handed over undecoded, with the size its header gives: the question decodes a picture when it
    // first shows it. Its bytes outlive the reader and the list.
    EXPECT_FALSE(pictures[0]->m_hBitmap);
    EXPECT_EQ(pictures[0]->m_size, QSize(5, 4));
    EXPECT_EQ(pictures[0]->m_hData, coursetest::jpeg(5, 4));
    const auto decoded = decodePicture(pictures[0]->m_hData);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size(), QSize(5, 4));
    // Text mode: a bare LF becomes CR LF, an existing CR LF is left alone.
    EXPECT_EQ(c.prog.readBytes(QStringLiteral("pf_blue/.course.dat")),
              QByteArray("[Course]\r\nbackG_1=a\r\nfocus_1=b"));
    EXPECT_TRUE(boxes.calls().empty());
}

TEST(Archive, QuestionDescriptionReplacesWhatTheQuestionBeforeLeft) {
    // What a question load finds in the skin folder: the description of the question before (longer,
    // shorter, of the same size, or the very same), nothing, or something that is no plain file.
    const QByteArray description = "[Course]\nbackG_1=bk_01.jpg\nTISHI_1_LC=1\n";
    const QByteArray onDisk = "[Course]\r\nbackG_1=bk_01.jpg\r\nTISHI_1_LC=1\r\n";
    struct Case {
        const char* name;
        QByteArray before; // left in .course.dat by hand; empty: nothing there
        bool fifo = false;
        bool link = false; // .course.dat links to another file of the skin folder
    };
    const Case cases[] = {
        {"nothing there", {}},
        {"a longer description",
         "[Course]\r\nbackG_1=a_much_longer_name_than_the_new_one.jpg\r\nTISHI_1_LC=3\r\n"
         "TISHI_1_LINE_1=(0,0,0),x\r\n"},
        {"a shorter description", "[Course]\r\nbackG_1=b.jpg\r\n"},
        {"one of the same size", QByteArray(onDisk).replace("bk_01", "bk_02")},
        {"this very description", onDisk},
        {"an empty file", QByteArray("")},
        {"a pipe", {}, true},
        {"a link to a longer file",
         "[Course]\r\nbackG_1=linked_and_longer.jpg\r\nfocus_1=<(1,2,3),4,1,2,3,4>\r\n", false, true},
    };
    for (const Case& t : cases) {
        Course c;
        ScriptedMessageBoxes boxes;
        ArchiveWriter w;
        w.addFile(QStringLiteral("course.ini"), description);
        c.prog.writeBytes(QStringLiteral("dat/tmdb/1001.dat"), w.build());
        const QString file = c.prog.file(QStringLiteral("pf_blue/.course.dat"));
        const QString target = c.prog.file(QStringLiteral("pf_blue/linked.dat"));
        // At most one setup runs. A null `before` with neither flag leaves the skin folder empty.
        if (t.fifo) {
            ASSERT_EQ(mkfifo(QFile::encodeName(file).constData(), 0644), 0) << t.name;
        } else if (t.link) {
            c.prog.writeBytes(QStringLiteral("pf_blue/linked.dat"), t.before);
            ASSERT_TRUE(QFile::link(target, file)) << t.name;
        } else if (!t.before.isNull()) {
            c.prog.writeBytes(QStringLiteral("pf_blue/.course.dat"), t.before);
            // A mode of its own, which the file keeps.
            ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner)) << t.name;
        }
        CExtractFiles reader(c.prog.file(QStringLiteral("dat/tmdb/1001.dat")));
        std::vector<FileInfo> list;
        ASSERT_TRUE(reader.ReadFileList(list)) << t.name;
        ASSERT_TRUE(reader.ExtractFiles(list, QStringLiteral("notused"))) << t.name;
        EXPECT_TRUE(reader.wroteDescription()) << t.name;
        EXPECT_EQ(c.prog.readBytes(QStringLiteral("pf_blue/.course.dat")), onDisk) << t.name;
        const QFileInfo info(file);
        if (t.link) {
            // Through a link, the target file is rewritten and .course.dat itself stays a link.
            EXPECT_TRUE(info.isSymLink()) << t.name;
            EXPECT_EQ(c.prog.readBytes(QStringLiteral("pf_blue/linked.dat")), onDisk) << t.name;
        } else {
            EXPECT_TRUE(info.isFile() && !info.isSymLink()) << t.name;
        }
        if (!t.before.isNull() && !t.link) {
            // The ...User bits describe the running user rather than the file's stored mode, so
            // only the owner bits are compared with the 0600 set above.
            EXPECT_EQ(info.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                      QFile::ReadOwner | QFile::WriteOwner)
                << t.name;
        }
        EXPECT_TRUE(boxes.calls().empty()) << t.name;
        // Nothing else is left in the skin folder.
        QStringList expected{QStringLiteral(".course.dat")};
        if (t.link)
            expected << QStringLiteral("linked.dat");
        EXPECT_EQ(
            QDir(c.prog.file(QStringLiteral("pf_blue")))
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
            expected)
            << t.name;
    }
}

TEST(Archive, QuestionArchiveFailuresAreReported) {
    struct Case {
        const char* name;
        QByteArray picture;
        bool removeSkin;
        const char* message; // nullptr: no box, the caller reports
    };
    const QByteArray good = coursetest::jpeg();
    // A bad picture fails the extraction with no box and leaves the report to the caller. A
    // missing skin folder makes writing the description fail, which shows exactly one box.
    const Case cases[] = {
        {"picture that is no JPEG", QByteArray("GIF89a but not really"), false, nullptr},
        {"JPEG cut in its header", good.left(good.size() / 3), false, nullptr},
        {"JPEG cut in its scan", coursetest::truncatedJpeg(), false, nullptr},
        {"empty picture", QByteArray(), false, nullptr},
        {"skin folder missing for the description", good, true, "创建course.dat失败，请与技术支持联系！"},
    };
    for (const Case& t : cases) {
        Course c;
        ScriptedMessageBoxes boxes;
        ArchiveWriter w;
        w.addFile(QStringLiteral("x.jpg"), t.picture);
        w.addFile(QStringLiteral("course.ini"), "[Course]\n");
        c.prog.writeBytes(QStringLiteral("dat/tmdb/1002.dat"), w.build());
        // Removing the skin folder leaves the description nowhere to be written.
        if (t.removeSkin)
            QDir(c.prog.file(QStringLiteral("pf_blue"))).removeRecursively();
        CExtractFiles reader(c.prog.file(QStringLiteral("dat/tmdb/1002.dat")));
        std::vector<FileInfo> list;
        ASSERT_TRUE(reader.ReadFileList(list)) << t.name;
        int delivered = 0;
        // delivered must stay 0 in every case, including the last one, whose picture is valid.
        reader.m_pfnAddPicture = [&](std::unique_ptr<CDBImage>) { ++delivered; };
        EXPECT_FALSE(reader.ExtractFiles(list, QStringLiteral("notused"))) << t.name;
        EXPECT_FALSE(reader.lastError().isEmpty()) << t.name;
        EXPECT_EQ(delivered, 0) << t.name;
        if (t.message) {
            ASSERT_EQ(boxes.calls().size(), 1u) << t.name;
            EXPECT_EQ(boxes.calls()[0].text, QString::fromUtf8(t.message));
        } else {
            EXPECT_TRUE(boxes.calls().empty()) << t.name;
        }
    }
}
