// Code page, text-mode files and path resolution.
#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "tests/common/testsupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

using testsupport::TempProgram;

TEST(CodePage, RoundTripsChineseAndAscii) {
    const QString text = QStringLiteral("当前习题集为空，请重新选择！ A-z 09");
    QByteArray gbk = codepage::toGbk(text);
    // "当" is D5 B1 in GBK.
    ASSERT_GE(gbk.size(), 2);
    EXPECT_EQ(static_cast<unsigned char>(gbk[0]), 0xB5);
    EXPECT_EQ(static_cast<unsigned char>(gbk[1]), 0xB1);
    EXPECT_EQ(codepage::fromGbk(gbk), text);
}

TEST(CodePage, BadBytesAndUnencodableCharactersDoNotStopConversion) {
    // A lone lead byte in the middle, then valid text.
    QByteArray bad("ab\x81"
                   "cd");
    QString decoded = codepage::fromGbk(bad);
    EXPECT_TRUE(decoded.startsWith(QStringLiteral("ab")));
    EXPECT_TRUE(decoded.endsWith(QStringLiteral("d")));
    // An emoji has no GBK form: it becomes '?', the rest survives.
    EXPECT_EQ(codepage::toGbk(QStringLiteral("a\U0001F600b")), QByteArray("a?b"));
    // So does a lone half of a pair.
    EXPECT_EQ(codepage::toGbk(QString(QChar(0xD800)) + QLatin1Char('b')), QByteArray("?b"));
}

TEST(CodePage, EveryCommonIdeographRoundTripsAmongMarkup) {
    // Each character is converted on its own first sight and from the table after it.
    QString text;
    for (char16_t c = 0x4E00; c <= 0x9FA5; ++c)
        text += QStringLiteral("<td>") + QChar(c) + QChar(c);
    const QByteArray gbk = codepage::toGbk(text);
    EXPECT_EQ(gbk.size(), (0x9FA5 - 0x4E00 + 1) * 8);
    EXPECT_EQ(codepage::fromGbk(gbk), text);
}

TEST(CodePage, CaseConversionIsAsciiOnly) {
    // Full-width letters and Greek stay as they are.
    EXPECT_EQ(codepage::asciiLower(QStringLiteral("Menu_PlixMain\\BTN_01.JPG ＡΣ")),
              QStringLiteral("menu_plixmain\\btn_01.jpg ＡΣ"));
    EXPECT_EQ(codepage::asciiUpper(QStringLiteral("sum(a1:b2) ａ")), QStringLiteral("SUM(A1:B2) ａ"));
    // A GBK trail byte in A-Z must not be touched once decoded: 丄 is 81 41 in GBK.
    QString s = codepage::fromGbk(QByteArray("\x81\x41"));
    EXPECT_EQ(codepage::asciiLower(s), s);
}

TEST(TextFile, WritesGbkWithCrLfAndReadsBack) {
    TempProgram prog;
    const QString path = prog.file("a.txt");
    ASSERT_TRUE(textfile::write(path, QStringLiteral("第一行\nline2\n")));
    QByteArray disk = prog.readBytes("a.txt");
    EXPECT_EQ(disk, codepage::toGbk(QStringLiteral("第一行")) + "\r\nline2\r\n");
    ASSERT_TRUE(textfile::append(path, QStringLiteral("三\n")));
    auto lines = textfile::readLines(path);
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(*lines, (QStringList{QStringLiteral("第一行"), QStringLiteral("line2"), QStringLiteral("三")}));
}

TEST(TextFile, AtomicWriteReplacesWholeFileAndFailsCleanly) {
    TempProgram prog;
    const QString path = prog.file("pf_blue/.tm.st");
    ASSERT_TRUE(textfile::writeAtomic(path, QStringLiteral("old\n")));
    ASSERT_TRUE(textfile::writeAtomic(path, QStringLiteral("new\n")));
    EXPECT_EQ(prog.readBytes("pf_blue/.tm.st"), QByteArray("new\r\n"));
    // A missing folder is a failure, not a crash, and leaves nothing behind.
    EXPECT_FALSE(textfile::writeAtomic(prog.file("nofolder/x.st"), QStringLiteral("x")));
    EXPECT_FALSE(textfile::read(prog.file("nofolder/x.st")).has_value());
}

TEST(TextFile, ReadsAnyFileBytesUnconvertedAndRefusesWhatIsNoFile) {
    TempProgram prog;
    QByteArray binary("\0\r\n\x80\xff", 5);
    for (int i = 0; i < 70000; ++i)
        binary += char(i * 7);
    prog.writeBytes(QStringLiteral("数据/pack.dat"), binary);
    prog.writeBytes(QStringLiteral("empty.dat"), QByteArray());
    EXPECT_EQ(textfile::readBytes(prog.file(QStringLiteral("数据/pack.dat"))), binary);
    EXPECT_EQ(textfile::readBytes(prog.file(QStringLiteral("empty.dat"))), QByteArray());
    EXPECT_FALSE(textfile::readBytes(prog.file(QStringLiteral("missing.dat"))).has_value());
    EXPECT_FALSE(textfile::readBytes(prog.file(QStringLiteral("数据"))).has_value());
    // What is not a plain file is read to its end all the same.
    const QString pipe = prog.file(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    std::thread writer([&] {
        QFile out(pipe);
        if (out.open(QIODevice::WriteOnly))
            out.write(binary);
    });
    const std::optional<QByteArray> piped = textfile::readBytes(pipe);
    writer.join();
    EXPECT_EQ(piped, binary);
}

TEST(Paths, ResolvesCaseInsensitivelyInsideTheFolder) {
    TempProgram prog;
    prog.writeBytes("pf_blue/TestPlay.htm", "x");
    prog.writeBytes("dat/tmdb/0000.dat", "y");
    struct Case {
        const char* name;
        const char* expected; // relative to the program folder; nullptr = refused
    };
    const Case cases[] = {
        {"pf_blue\\testplay.htm", "pf_blue/TestPlay.htm"},
        {"PF_BLUE/TESTPLAY.HTM", "pf_blue/TestPlay.htm"},
        {"DAT\\TmDb\\0000.dat", "dat/tmdb/0000.dat"},
        {"dat\\.\\tmdb\\0000.dat", "dat/tmdb/0000.dat"},
        {"dat\\newfile.txt", "dat/newfile.txt"},
        {"dat\\..\\..\\etc\\passwd", nullptr},
        {"..", nullptr},
        {"\\etc\\passwd", nullptr},
        {"/etc/passwd", nullptr},
        {"C:\\Windows", nullptr},
    };
    for (const Case& c : cases) {
        auto r = paths::resolve(prog.path(), QString::fromUtf8(c.name));
        if (!c.expected) {
            EXPECT_FALSE(r.has_value()) << c.name;
        } else {
            ASSERT_TRUE(r.has_value()) << c.name;
            EXPECT_EQ(*r, prog.file(QString::fromUtf8(c.expected))) << c.name;
        }
    }
    EXPECT_EQ(paths::inProgram(QStringLiteral("..\\x")), QString());
}
