// Catalogue loader: tables of catalogue lines and the records they must give.
#include "app/catalog.h"
#include "app/globals.h"
#include "app/korvelapp.h"
#include "platform/codepage.h"
#include "tests/course/coursefixture.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using coursetest::Course;

namespace {

// Renders a link as "y" or "n", so expected dump lines can check whether a pointer was resolved
// without depending on its address.
QString ptr(const void* p) {
    return p ? QStringLiteral("y") : QStringLiteral("n");
}

// Every record the loader built, one line each, in list order.
QStringList dump() {
    // Each subject is followed by its chapters, their knowledge points, its videos and its papers.
    // The global question list comes last, so a question's position in the dump follows s_arrTM
    // and not the tree. A trailing " cur" marks the subject that s_pCurKM points at.
    QStringList out;
    for (const auto& km : Globals::s_arrKM) {
        out << QStringLiteral("km %1 [%2] v%3%4")
                   .arg(km->m_nID)
                   .arg(km->m_strName)
                   .arg(km->m_nVersion)
                   .arg(km.get() == Globals::s_pCurKM ? QStringLiteral(" cur") : QString());
        // Chapters are indented one space and knowledge points two, so the expected strings show
        // nesting only through their leading blanks.
        for (const auto& zj : km->m_arrZhangjie) {
            out << QStringLiteral(" zj %1 [%2]").arg(zj->m_nID).arg(zj->m_strName);
            for (const auto& zsd : zj->m_arrZSD) {
                QStringList tms;
                // A knowledge point lists its questions by sequence number rather than by tmid,
                // because two question lines may carry the same tmid and would then print
                // identically.
                for (const CTM* tm : zsd->m_arrTM)
                    tms << QString::number(tm->m_nSeq);
                out << QStringLiteral("  zsd %1 r%2 [%3] seqs(%4)")
                           .arg(zsd->m_nID)
                           .arg(zsd->m_nRequire)
                           .arg(zsd->m_strDesc)
                           .arg(tms.join(QLatin1Char(',')));
            }
        }
        // Videos are printed with their own subject and chapter ids, not the subject they hang
        // under, so a video that lacks those tags shows as 0/0 even though it still sits under a
        // subject.
        for (const auto& v : km->m_arrVideo)
            out << QStringLiteral(" video %1/%2 [%3] %4s j%5 [%6]")
                       .arg(v->m_nKMID)
                       .arg(v->m_nZJID)
                       .arg(v->m_strFileName)
                       .arg(v->m_nLength)
                       .arg(v->m_nJifen)
                       .arg(v->m_strDesc);
        for (const auto& t : km->m_arrTest) {
            QStringList items;
            // Each paper item prints as index:tmid@seq, with "-" when no question was linked. For
            // example, "2:4242@-" is an item whose tmid matched no loaded question.
            for (const auto& it : t->m_arrTestTM)
                items << QStringLiteral("%1:%2@%3")
                             .arg(it->m_nIndex)
                             .arg(it->m_nTMID)
                             .arg(it->m_pTM ? QString::number(it->m_pTM->m_nSeq) : QStringLiteral("-"));
            out << QStringLiteral(" test %1 k%2 (%3)")
                       .arg(t->m_nID)
                       .arg(t->m_nKind)
                       .arg(items.join(QLatin1Char(' ')));
        }
    }
    // QString::arg fills the lowest-numbered placeholder first, and %10 to %12 count as two-digit
    // placeholders. The twelve args therefore land in order even though "%1" is a prefix of "%10".
    for (const auto& tm : Globals::s_arrTM)
        out << QStringLiteral("tm %1 #%2 %3 km%4 zj%5 zsd%6 d%7 j%8 [%9] [%10] zsd:%11 km:%12")
                   .arg(tm->m_nID)
                   .arg(tm->m_nSeq)
                   .arg(tm->m_strLabel)
                   .arg(tm->m_nKMID)
                   .arg(tm->m_nZJID)
                   .arg(tm->m_nZSDID)
                   .arg(tm->m_nDiff)
                   .arg(tm->m_nJifen)
                   .arg(tm->m_strZSDDesc)
                   .arg(tm->m_strTMDesc)
                   .arg(ptr(tm->m_pZSD))
                   .arg(ptr(tm->m_pKM));
    return out;
}

// Builds a full question line for subject 1 and knowledge point 1. The third argument is pasted in
// as the whole disabled tag, so "" drops the tag entirely and "<disabled:0>" sets it to zero;
// tmLine(1004, 1, "<disabled:7>") keeps the line.
QString tmLine(int id, int zj, const char* disabled = "<disabled:1>") {
    return QStringLiteral(
               "<type:tm><tmid:%1><kmid:1><zjid:%2><zsdid:1><diff:1>%3<jifen:1><zsddesc:d><tmdesc:t>")
        .arg(id)
        .arg(zj)
        .arg(QString::fromUtf8(disabled));
}

// One table row: the name is printed when the row fails, the lines become the catalogue file, and
// expected is the whole dump() output after loading.
struct CatalogueCase {
    const char* name;
    QStringList lines;
    QStringList expected;
};

} // namespace

// Each row loads its own catalogue and compares every record the loader kept, so an unexpected
// extra or missing record fails the row too.
TEST(Catalogue, LinesGiveTheRecordsTheFormatDefines) {
    const QString km = QStringLiteral("<type:km><id:1><name: Orvane 2005 ><version:3>");
    const QString zj1 = QStringLiteral("<type:zj><kmid:1><zjid:1><name:  第一章 >");
    const QString zj2 = QStringLiteral("<type:zj><kmid:1><zjid:2><name:二>");
    const QString zsd1 = QStringLiteral("<type:zsd><kmid:1><zjid:1><id:1><require:2><desc: 启动 >");
    const QString zsd2 = QStringLiteral("<type:zsd><kmid:1><zjid:2><id:1><require:1><desc:x>");
    const QString longText = QString(2500, QChar(0x8868)); // 5 000 GBK bytes of "表"

    // Worked numbers for the disabled row: the five tm lines take sequence numbers 1 to 5 whether
    // kept or not. Only 1001, 1004 and 1005 survive, hence seqs(1,4,5), while the labels 1-1, 1-2
    // and 1-3 count only the kept questions within chapter 1.
    const CatalogueCase cases[] = {
        {"subject, chapter, knowledge point, trimmed names",
         {km, zj1, zsd1},
         {"km 1 [Orvane 2005] v3 cur", " zj 1 [第一章]", "  zsd 1 r2 [启动] seqs()"}},
        {"type is lower-cased but must be exact; id before the type reads 0",
         {"<type:KM><id:5>", "<type: km><id:6>", "<id:7><type:km><name:late>", "<type:kmx><id:8>",
          "<type:km>"},
         {"km 5 [] v0 cur", "km 0 [late] v0", "km 0 [] v0"}},
        {"disabled 0 and a missing disabled tag drop the line; every tm line counts in the sequence",
         {km, zj1, zsd1, tmLine(1001, 1), tmLine(1002, 1, "<disabled:0>"), tmLine(1003, 1, ""),
          tmLine(1004, 1, "<disabled:7>"), tmLine(1005, 1, "<disabled:-1>")},
         {"km 1 [Orvane 2005] v3 cur", " zj 1 [第一章]", "  zsd 1 r2 [启动] seqs(1,4,5)",
          "tm 1001 #1 1-1 km1 zj1 zsd1 d1 j1 [d] [t] zsd:y km:y",
          "tm 1004 #4 1-2 km1 zj1 zsd1 d1 j1 [d] [t] zsd:y km:y",
          "tm 1005 #5 1-3 km1 zj1 zsd1 d1 j1 [d] [t] zsd:y km:y"}},
        {"labels restart when the chapter changes; dropped lines move no counter",
         {km, zj1, zj2, zsd1, zsd2, tmLine(1, 1), tmLine(2, 1), tmLine(9, 3, "<disabled:0>"), tmLine(3, 2),
          tmLine(4, 1)},
         {"km 1 [Orvane 2005] v3 cur", " zj 1 [第一章]", "  zsd 1 r2 [启动] seqs(1,2,5)", " zj 2 [二]",
          "  zsd 1 r1 [x] seqs(4)", "tm 1 #1 1-1 km1 zj1 zsd1 d1 j1 [d] [t] zsd:y km:y",
          "tm 2 #2 1-2 km1 zj1 zsd1 d1 j1 [d] [t] zsd:y km:y",
          "tm 3 #4 2-1 km1 zj2 zsd1 d1 j1 [d] [t] zsd:y km:y",
          "tm 4 #5 1-1 km1 zj1 zsd1 d1 j1 [d] [t] zsd:y km:y"}},
        {"requirement text runs to the last '>', knowledge-point text is kept untrimmed, tags in any order",
         {km, zj1, zsd1,
          "<tmdesc:用开始菜单启动。<BR>再 > 退出。><type:tm><zsddesc: 启动 ><jifen:2><disabled:1><diff:3>"
          "<zsdid:1><zjid:1><kmid:1><tmid:1001>"},
         {"km 1 [Orvane 2005] v3 cur", " zj 1 [第一章]", "  zsd 1 r2 [启动] seqs(1)",
          "tm 1001 #1 1-1 km1 zj1 zsd1 d3 j2 [ 启动 ] [用开始菜单启动。<BR>再 > 退出。><type:tm><zsddesc: "
          "启动 >"
          "<jifen:2><disabled:1><diff:3><zsdid:1><zjid:1><kmid:1><tmid:1001] zsd:y km:y"}},
        {"a 5 000-byte line is read whole and its characters survive",
         {km, zj1, zsd1,
          "<type:tm><tmid:1001><kmid:1><zjid:1><zsdid:1><diff:1><disabled:1><jifen:1><zsddesc:d><tmdesc:" +
              longText + ">"},
         {"km 1 [Orvane 2005] v3 cur", " zj 1 [第一章]", "  zsd 1 r2 [启动] seqs(1)",
          "tm 1001 #1 1-1 km1 zj1 zsd1 d1 j1 [d] [" + longText + "] zsd:y km:y"}},
        {"numbers: blanks, sign, trailing garbage and garbage",
         {"<type:km><id: -12x><version:abc>", "<type:zj><kmid:-12><zjid:+4 ><name:n>"},
         {"km -12 [] v0 cur", " zj 4 [n]"}},
        {"records without a parent or a required tag are dropped; a question without a knowledge point stays",
         {km, "<type:zj><kmid:2><zjid:1>", "<type:zj><zjid:1>", zj1,
          "<type:zsd><kmid:1><zjid:9><id:1><require:1>", "<type:zsd><kmid:1><zjid:1><id:1>",
          "<type:tm><tmid:1><kmid:1><zjid:1><zsdid:1><diff:1><disabled:1><jifen:1>",
          QStringLiteral(
              "<type:tm><tmid:7><kmid:1><zjid:1><zsdid:4><diff:1><disabled:1><jifen:1><zsddesc:><tmdesc:>"),
          QStringLiteral(
              "<type:tm><tmid:8><kmid:3><zjid:1><zsdid:1><diff:1><disabled:1><jifen:1><zsddesc:><tmdesc:>")},
         {"km 1 [Orvane 2005] v3 cur", " zj 1 [第一章]", "tm 7 #2 1-1 km1 zj1 zsd4 d1 j1 [] [] zsd:n km:y",
          "tm 8 #3 1-2 km3 zj1 zsd1 d1 j1 [] [] zsd:n km:n"}},
        {"videos: ignored before any subject, kept when cut short, descriptions untrimmed",
         {"<type:video><kmid:1><zjid:1><filename:early.avi><length:5><jifen:1><desc:x>", km,
          "<type:video><kmid:1><zjid:2><filename: a.avi ><length:65><jifen:1><desc: 启动 >",
          "<type:video><kmid:1><zjid:1><filename:b.avi><jifen:4><desc:y>", "<type:video><desc:z>"},
         {"km 1 [Orvane 2005] v3 cur", " video 1/2 [ a.avi ] 65s j1 [ 启动 ]", " video 1/1 [b.avi] 0s j0 []",
          " video 0/0 [] 0s j0 []"}},
        {"papers: created by their first item, items in file order, the later duplicate question wins",
         {km, zj1, zsd1, tmLine(1001, 1), tmLine(1002, 1), tmLine(1001, 1),
          "<type:test><kmid:1><testid:2><tmindex:1><tmid:1002><jifen:1>",
          "<type:test><kmid:1><testid:1><tmindex:7 ><tmid:1001><jifen:1>",
          "<type:test><kmid:1><testid:2><tmindex:2><tmid:4242><jifen:1>",
          "<type:test><kmid:9><testid:2><tmindex:3><tmid:1001><jifen:1>",
          "<type:test><kmid:1><testid:2><tmid:1001>", "<type:test><kmid:1><testid:2><tmindex:3>"},
         {"km 1 [Orvane 2005] v3 cur", " zj 1 [第一章]", "  zsd 1 r2 [启动] seqs(1,2,3)",
          " test 2 k0 (1:1002@2 2:4242@-)", " test 1 k0 (7:1001@3)",
          "tm 1001 #1 1-1 km1 zj1 zsd1 d1 j1 [d] [t] zsd:y km:y",
          "tm 1002 #2 1-2 km1 zj1 zsd1 d1 j1 [d] [t] zsd:y km:y",
          "tm 1001 #3 1-3 km1 zj1 zsd1 d1 j1 [d] [t] zsd:y km:y"}},
        {"unknown kinds and lines without a type are ignored",
         {km, "<type:require><id:1>", "<kmid:1><zjid:1>", "", "   ", "<type:>"},
         {"km 1 [Orvane 2005] v3 cur"}},
    };
    // A fresh Course is built for each row before the catalogue is written and loaded, and the row
    // name is streamed into the failure message so a mismatch points to its row.
    for (const CatalogueCase& c : cases) {
        Course course;
        course.writeCatalogue(c.lines);
        Globals::LoadKMFromXML();
        EXPECT_EQ(dump(), c.expected) << c.name;
    }
}

// No catalogue is written here, so the load must leave the subject and question lists empty, leave
// the current subject null, and write a line to the session log.
TEST(Catalogue, AMissingCatalogueIsLoggedAndLoadsNothing) {
    Course course;
    CKorvelApp app;
    // The session id becomes the log file name under pf_blue, which is the path read back at the
    // end of this test.
    app.m_strSessionID = QStringLiteral("vlm20260101-090000");
    Globals::LoadKMFromXML();
    EXPECT_TRUE(Globals::s_arrKM.empty());
    EXPECT_TRUE(Globals::s_arrTM.empty());
    EXPECT_EQ(Globals::s_pCurKM, nullptr);
    const QByteArray log = course.prog.readBytes(QStringLiteral("pf_blue/vlm20260101-090000.txt"));
    // The expected message is converted to GBK with a CRLF ending before the search, since the log
    // is compared as raw bytes.
    EXPECT_TRUE(log.contains(codepage::toGbk(QStringLiteral("0000.dat 无法打开\r\n")))) << log.constData();
}

// The file is written under an upper- and mixed-case path with a bare LF and no final line end.
// Finding chapter 3 proves that the lookup ignores case and that the unterminated last line is
// still parsed.
TEST(Catalogue, FileNameIsFoundInAnyCaseAndOldLineEndsWork) {
    Course course;
    // Bare LF and a last line without an end, in a folder spelled differently.
    course.prog.writeBytes(QStringLiteral("DAT/TmDb/0000.DAT"), "<type:km><id:1>\n<type:zj><kmid:1><zjid:3>");
    Globals::LoadKMFromXML();
    ASSERT_EQ(Globals::s_arrKM.size(), 1u);
    ASSERT_EQ(Globals::s_arrKM[0]->m_arrZhangjie.size(), 1u);
    EXPECT_EQ(Globals::s_arrKM[0]->m_arrZhangjie[0]->m_nID, 3);
}

// The same bytes are parsed twice: once through LoadKMFromXML from the file, and once by handing
// all the bytes to catalog::loadFromBytes. Equal dumps show that reading the file in pieces
// changes nothing.
TEST(Catalogue, ALargeFileReadsAsItsBytesDoWhereverItsLinesAreCut) {
    // Lines of every length, Chinese texts in them, and one line longer than the file is read at a time:
    // the pieces the file is read in end inside lines, between CR and LF and inside characters.
    Course course;
    QStringList lines = {QStringLiteral("<type:km><id:1><name:科目>"),
                         QStringLiteral("<type:zj><kmid:1><zjid:1>"),
                         QStringLiteral("<type:zsd><kmid:1><zjid:1><id:1><require:1><desc:知识点>")};
    // Descriptions carry 0 to 96 repeats of one character (i % 97), so line lengths vary widely
    // and the piece boundaries fall at many different offsets within lines.
    for (int i = 0; i < 6000; ++i)
        lines << QStringLiteral("<type:tm><tmid:%1><kmid:1><zjid:1><zsdid:1><diff:1><disabled:1><jifen:1>"
                                "<zsddesc:知识点><tmdesc:题目%2>")
                     .arg(1001 + i)
                     .arg(QString(i % 97, QChar(u'文')));
    // Inserted at list index 3000, in the middle of the generated questions after the three header
    // lines. At 300 000 characters it is longer than any single piece the file is read in.
    lines.insert(3000, QStringLiteral("<type:tm><tmid:9><kmid:1><zjid:1><zsdid:1><diff:1><disabled:1>"
                                      "<jifen:1><zsddesc:长><tmdesc:%1>")
                           .arg(QString(300000, QChar(u'长'))));
    course.writeCatalogue(lines);
    Globals::LoadKMFromXML();
    const QStringList fromFile = dump();
    // 6001 is the 6000 generated questions plus the one long line; none are dropped, since every
    // line carries <disabled:1> and a knowledge point that exists.
    ASSERT_EQ(Globals::s_arrTM.size(), 6001u);
    // The lists are cleared before the second parse so that the second dump reflects only what
    // loadFromBytes built.
    coursetest::CleanCatalogue::clear();
    catalog::loadFromBytes(course.prog.readBytes(QStringLiteral("dat/tmdb/0000.dat")));
    EXPECT_TRUE(fromFile == dump());
}

// tagline::value gives nullopt when the tag is absent and an empty array when the tag has no
// closing '>'. Otherwise it returns the text up to the first '>' after the tag, as "<x:a>b>"
// giving "a" shows. The search starts at from: in "<id:1><type:km><id:2>", offset 6 skips the
// first <id: and yields "2".
TEST(Catalogue, TagValuesAndNumbersReadAsCourseFilesExpect) {
    struct Case {
        const char* line;
        const char* tag;
        qsizetype from;
        std::optional<QByteArray> value;
    };
    const Case cases[] = {
        {"<a:1><b:2>", "<b:", 0, QByteArray("2")}, {"<a:1><b:2", "<b:", 0, QByteArray()},
        {"<a:1>", "<b:", 0, std::nullopt},         {"<id:1><type:km><id:2>", "<id:", 6, QByteArray("2")},
        {"<x:a>b>", "<x:", 0, QByteArray("a")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tagline::value(QByteArray(c.line), c.tag, c.from), c.value) << c.line;

    // toInt skips leading blanks, takes one optional sign, and reads digits until the first
    // non-digit. Nothing readable gives 0, so "- 5" and "0x10" both read 0 (the latter stops at
    // 'x'). Values beyond the int range clamp to INT_MAX or INT_MIN.
    const std::pair<const char*, int> numbers[] = {
        {"42", 42},
        {"  -7", -7},
        {"+3", 3},
        {"\t12abc", 12},
        {"abc", 0},
        {"", 0},
        {"- 5", 0},
        {"2147483647", 2147483647},
        {"99999999999", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"-99999999999", -2147483647 - 1},
        {"0x10", 0},
    };
    for (const auto& [text, expected] : numbers)
        EXPECT_EQ(tagline::toInt(QByteArray(text)), expected) << text;
}

// Lines are glued together from tag fragments, half-open tags, stray bytes and NUL. Loading them
// must not crash, and whatever records survive must keep their cross-links consistent.
TEST(Catalogue, MalformedLinesNeverCrashAndKeepTheRecordsConsistent) {
    Course course;
    const QByteArray fragments[] = {
        "<type:km>",
        "<type:zj>",
        "<type:zsd>",
        "<type:tm>",
        "<type:video>",
        "<type:test>",
        "<type:",
        "<kmid:1>",
        "<kmid:",
        "<zjid:1>",
        "<zsdid:1>",
        "<id:1>",
        "<require:1>",
        "<tmid:1001>",
        "<tmid:-1>",
        "<diff:",
        "<disabled:1>",
        "<disabled:0>",
        "<jifen:1>",
        "<zsddesc:",
        "<tmdesc:",
        "<tmdesc:a<BR>b>",
        "<filename:a.avi>",
        "<length:99999999999>",
        "<desc:",
        "<testid:1>",
        "<tmindex",
        "<tmindex:",
        "<tmindex>",
        "<tmindex:3 >",
        ">",
        "<",
        ":",
        "\r",
        "\xb1\xed",
        "\x81",
        "\xff\xff",
        QByteArray("\0", 1),
        " ",
    };
    constexpr int kFragments = int(sizeof(fragments) / sizeof(fragments[0]));
    // A fixed seed makes the generated catalogue identical on every run, so a failure can be
    // reproduced.
    QRandomGenerator rng(20260101);
    QByteArray catalogue;
    for (int line = 0; line < 3000; ++line) {
        // bounded(1, 10) excludes the upper bound, so each line holds 1 to 9 fragments.
        const int parts = rng.bounded(1, 10);
        for (int i = 0; i < parts; ++i)
            catalogue += fragments[rng.bounded(kFragments)];
        // About one line in four ends with a bare LF and the rest with CRLF, mixing both endings
        // in one file.
        catalogue += rng.bounded(4) == 0 ? "\n" : "\r\n";
    }
    // Every line on its own, then all of them as one catalogue.
    for (const QByteArray& l : tagline::lines(catalogue).mid(0, 300)) {
        catalog::loadFromBytes(l);
        coursetest::CleanCatalogue::clear();
    }
    catalog::loadFromBytes(catalogue);

    // Every kept question must carry a label, and a question linked to a knowledge point must
    // appear in that knowledge point's own question list.
    for (const auto& tm : Globals::s_arrTM) {
        EXPECT_FALSE(tm->m_strLabel.isEmpty());
        if (tm->m_pZSD) {
            const auto& list = tm->m_pZSD->m_arrTM;
            EXPECT_NE(std::find(list.begin(), list.end(), tm.get()), list.end());
        }
    }
    // Any paper item that resolved a question must point at one whose id equals the item's tmid.
    for (const auto& km : Globals::s_arrKM)
        for (const auto& t : km->m_arrTest)
            for (const auto& item : t->m_arrTestTM) {
                if (item->m_pTM) {
                    EXPECT_EQ(item->m_pTM->m_nID, item->m_nTMID);
                }
            }
}

// Duplicate subject, chapter and knowledge-point ids, plus a repeated tmid, test which of several
// equal-id records each link picks.
TEST(Catalogue, RepeatedIdsLinkAsASearchInListOrderWould) {
    Course course;
    course.writeCatalogue({"<type:km><id:1><name:first>", "<type:km><id:1><name:second>",
                           "<type:zj><kmid:1><zjid:1><name:a>", "<type:zj><kmid:1><zjid:1><name:b>",
                           "<type:zsd><kmid:1><zjid:1><id:1><require:1><desc:p>",
                           "<type:zsd><kmid:1><zjid:1><id:1><require:1><desc:q>", tmLine(1001, 1),
                           QStringLiteral("<type:tm><tmid:1002><kmid:1><zjid:1><zsdid:9><diff:1><disabled:1>"
                                          "<jifen:1><zsddesc:d><tmdesc:t>"),
                           tmLine(1001, 1), "<type:test><kmid:1><testid:1><tmindex:1><tmid:1001><jifen:1>"});
    Globals::LoadKMFromXML();
    // Both subject lines with id 1 are kept as separate records rather than merged.
    ASSERT_EQ(Globals::s_arrKM.size(), 2u);
    CKM& first = *Globals::s_arrKM[0];
    CKM& second = *Globals::s_arrKM[1];
    // Chapters join the first subject of their id, knowledge points the first chapter of theirs.
    ASSERT_EQ(first.m_arrZhangjie.size(), 2u);
    EXPECT_TRUE(second.m_arrZhangjie.empty());
    ASSERT_EQ(first.m_arrZhangjie[0]->m_arrZSD.size(), 2u);
    EXPECT_TRUE(first.m_arrZhangjie[1]->m_arrZSD.empty());
    // A question finds the first knowledge point of its ids, and the subject holding it; one whose
    // knowledge point is missing keeps the last subject of its id.
    ASSERT_EQ(Globals::s_arrTM.size(), 3u);
    EXPECT_EQ(coursetest::question(0).m_pZSD, first.m_arrZhangjie[0]->m_arrZSD[0].get());
    EXPECT_EQ(coursetest::question(0).m_pKM, &first);
    EXPECT_EQ(coursetest::question(1).m_pZSD, nullptr);
    EXPECT_EQ(coursetest::question(1).m_pKM, &second);
    // The two lines with tmid 1001 are both linked here, giving 2; question 1002 names knowledge
    // point 9, which does not exist, so it is not added.
    EXPECT_EQ(first.m_arrZhangjie[0]->m_arrZSD[0]->m_arrTM.size(), 2u);
    // Each subject of the paper's subject id gets the paper; its item is the later question 1001.
    ASSERT_EQ(first.m_arrTest.size(), 1u);
    ASSERT_EQ(second.m_arrTest.size(), 1u);
    EXPECT_EQ(first.m_arrTest[0]->m_arrTestTM[0]->m_pTM, &coursetest::question(2));
}
