// Code page, text-mode files, the checked replace and path resolution.
#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/textfile.h"
#include "tests/common/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

TEST(CodePage, TextDecodesAsOneWholeConversionWouldAmongEveryKindOfByte) {
    // Every two-byte code, between ASCII, twice (its first sight and the table after it): as the whole
    // conversion of the piece reader decodes it.
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        QByteArray text;
        for (int trail = 0x40; trail <= 0xFE; ++trail)
            if (trail != 0x7F)
                text.append('<').append(char(lead)).append(char(trail)).append('>');
        text += text;
        size_t used = 0;
        const QString whole = codepage::fromGbkPrefix(text.toStdString(), &used);
        ASSERT_EQ(used, size_t(text.size()));
        ASSERT_EQ(codepage::fromGbk(text), whole) << "lead byte " << lead;
    }
    const QString zhong = QStringLiteral("中");
    const QByteArray z = codepage::toGbk(zhong);
    auto bytes = [&z](const char* middle, const char* end = nullptr) {
        QByteArray out = z;
        out.append(middle);
        out.append(end ? QByteArray(end) : z);
        return out;
    };
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        // A four-byte code among two-byte ones, inside and outside the basic plane.
        {bytes("\x81\x30\x81\x30"), zhong + QChar(0x80) + zhong},
        {bytes("\x90\x30\x81\x30"), zhong + QString::fromUcs4(U"\U00010000", 1) + zhong},
        // Bytes that start no character, a trail byte that ends none, a lead byte cut off by the end.
        {bytes("\x80"), zhong + QChar(0xFFFD) + zhong},
        {bytes("\xFF"), zhong + QChar(0xFFFD) + zhong},
        {bytes("\x81\x7F"), zhong + QChar(0xFFFD) + QChar(0x7F) + zhong},
        {bytes("a\x81", ""), zhong + QLatin1Char('a') + QChar(0xFFFD)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(codepage::fromGbk(c.bytes), c.text) << c.bytes.toHex().constData();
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
    // What is not a plain file (a pipe nobody writes to, a device) is refused at once, not waited on, and the
    // refusal told; so is it as a text file or in a line-by-line read.
    const QString pipe = prog.file(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QStringList refused;
    textfile::setRefusalSink([&](const QString& path, bool, int) { refused << path; });
    EXPECT_FALSE(textfile::readBytes(pipe).has_value());
    EXPECT_FALSE(textfile::read(pipe).has_value());
    EXPECT_FALSE(textfile::readLines(pipe).has_value());
    EXPECT_FALSE(textfile::readBytes(QStringLiteral("/dev/zero")).has_value());
    // Appending never waits for a pipe's reader either, nor writes into one.
    EXPECT_FALSE(textfile::append(pipe, QStringLiteral("line\n")));
    textfile::setRefusalSink({});
    EXPECT_EQ(refused, (QStringList{pipe, pipe, pipe, QStringLiteral("/dev/zero"), pipe}));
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

namespace {

struct stat statOf(const QString& path) {
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

// The names in a folder, hidden ones too.
QStringList namesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                               QDir::Name);
}

} // namespace

TEST(Replacement, KeepsLinksOwnerGroupAndModeOfWhatItReplaces) {
    const bool root = ::geteuid() == 0;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    struct Case {
        const char* name;
        std::function<void(const TempProgram&)> arrange; // makes "cfg.ini" and whatever it points to
        const char* written;                             // where the new bytes must land
        mode_t mode;                                     // of the file written afterwards
        bool otherOwner;                                 // (only as root) the file belongs to uid 4321
    };
    const QString outside = elsewhere.filePath(QStringLiteral("shared.ini"));
    const Case cases[] = {
        {"plain file, private mode",
         [](const TempProgram& p) {
             p.writeBytes("cfg.ini", "old");
             ::chmod(QFile::encodeName(p.file("cfg.ini")).constData(), 0640);
         },
         "cfg.ini", 0640, false},
        {"executable",
         [](const TempProgram& p) {
             p.writeBytes("cfg.ini", "old");
             ::chmod(QFile::encodeName(p.file("cfg.ini")).constData(), 0755);
         },
         "cfg.ini", 0755, false},
        {"relative link",
         [](const TempProgram& p) {
             p.writeBytes("real/cfg.ini", "old");
             ASSERT_TRUE(QFile::link(QStringLiteral("real/cfg.ini"), p.file("cfg.ini")));
         },
         "real/cfg.ini", 0644, false},
        {"link to a link",
         [](const TempProgram& p) {
             p.writeBytes("real/cfg.ini", "old");
             ASSERT_TRUE(QFile::link(QStringLiteral("cfg.ini"), p.file("real/middle.ini")));
             ASSERT_TRUE(QFile::link(QStringLiteral("real/middle.ini"), p.file("cfg.ini")));
         },
         "real/cfg.ini", 0644, false},
        {"link to a file not there yet",
         [](const TempProgram& p) {
             p.mkdir("real");
             ASSERT_TRUE(QFile::link(QStringLiteral("real/cfg.ini"), p.file("cfg.ini")));
         },
         "real/cfg.ini", 0644, false},
        {"another user's file",
         [](const TempProgram& p) {
             p.writeBytes("cfg.ini", "old");
             ::chmod(QFile::encodeName(p.file("cfg.ini")).constData(), 0664);
             ASSERT_EQ(::chown(QFile::encodeName(p.file("cfg.ini")).constData(), 4321, 4322), 0);
         },
         "cfg.ini", 0664, true},
        // The bytes are the program's: a set-id mode is never passed on to them.
        {"set-user-id and set-group-id executable",
         [](const TempProgram& p) {
             p.writeBytes("cfg.ini", "old");
             ::chmod(QFile::encodeName(p.file("cfg.ini")).constData(), 06755);
         },
         "cfg.ini", 0755, false},
        {"another user's set-user-id file",
         [](const TempProgram& p) {
             p.writeBytes("cfg.ini", "old");
             ASSERT_EQ(::chown(QFile::encodeName(p.file("cfg.ini")).constData(), 4321, 4322), 0);
             ::chmod(QFile::encodeName(p.file("cfg.ini")).constData(), 04775);
         },
         "cfg.ini", 0775, true},
    };
    const mode_t mask = ::umask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.otherOwner && !root)
            continue;
        TempProgram prog;
        c.arrange(prog);
        const QString cfg = prog.file("cfg.ini");
        const bool link = QFileInfo(cfg).isSymLink();
        const QString linkedTo = link ? QFileInfo(cfg).symLinkTarget() : QString();

        ASSERT_TRUE(textfile::replaceBytes(cfg, "new", true));
        EXPECT_EQ(prog.readBytes(QString::fromUtf8(c.written)), QByteArray("new"));
        EXPECT_EQ(QFileInfo(cfg).isSymLink(), link);
        EXPECT_EQ(QFileInfo(cfg).symLinkTarget(), linkedTo);
        const struct stat st = statOf(prog.file(QString::fromUtf8(c.written)));
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(st.st_uid, c.otherOwner ? 4321u : ::geteuid());
        EXPECT_EQ(st.st_gid, c.otherOwner ? 4322u : ::getegid());
        // Nothing is left beside it.
        EXPECT_EQ(namesIn(QFileInfo(prog.file(QString::fromUtf8(c.written))).path()).filter(".tmp"),
                  QStringList());
    }
    ::umask(mask);

    // The settings file as the program writes it: a link into another folder stays one.
    TempProgram prog;
    QFile::remove(outside);
    {
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Home]\r\nCustomerID=3\r\n");
    }
    ASSERT_TRUE(QFile::link(outside, prog.file("cfg.ini")));
    ASSERT_TRUE(profile::writeString(QStringLiteral("Test"), QStringLiteral("NeedLogin"), QStringLiteral("1"),
                                     prog.file("cfg.ini")));
    EXPECT_EQ(QFileInfo(prog.file("cfg.ini")).symLinkTarget(), outside);
    EXPECT_EQ(profile::getString(QStringLiteral("Home"), QStringLiteral("CustomerID"), QString(), outside),
              QStringLiteral("3"));
    EXPECT_EQ(profile::getString(QStringLiteral("Test"), QStringLiteral("NeedLogin"), QString(), outside),
              QStringLiteral("1"));
}

TEST(Replacement, WritesInPiecesAndReplacesNothingUntilItCommits) {
    TempProgram prog;
    const QString page = prog.file("pf_blue/.analysis.htm");
    prog.writeBytes("pf_blue/.analysis.htm", "old page");
    const QStringList before = namesIn(prog.file("pf_blue"));
    {
        textfile::Replacement out(page, false);
        ASSERT_TRUE(out.isOpen());
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(out.write(QByteArray("piece") + char('1' + i)));
        EXPECT_EQ(prog.readBytes("pf_blue/.analysis.htm"), QByteArray("old page"));
        EXPECT_EQ(namesIn(prog.file("pf_blue")).size(), before.size() + 1);
        ASSERT_TRUE(out.commit());
    }
    EXPECT_EQ(prog.readBytes("pf_blue/.analysis.htm"), QByteArray("piece1piece2piece3"));
    EXPECT_EQ(namesIn(prog.file("pf_blue")), before);

    // Given up (the report was cancelled) or dropped: the old page stays and nothing is left.
    {
        textfile::Replacement cancelled(page, false);
        cancelled.write("half");
        cancelled.discard();
        EXPECT_FALSE(cancelled.commit());
        textfile::Replacement dropped(page, false);
        dropped.write("half");
    }
    EXPECT_EQ(prog.readBytes("pf_blue/.analysis.htm"), QByteArray("piece1piece2piece3"));
    EXPECT_EQ(namesIn(prog.file("pf_blue")), before);

    // What a killed run leaves is what the clean-up at the next start removes, and nothing else.
    {
        textfile::Replacement killed(page, false);
        killed.write("never finished");
        const QStringList during = namesIn(prog.file("pf_blue"));
        ASSERT_EQ(during.size(), before.size() + 1);
        textfile::removeUnfinishedReplacements(prog.file("pf_blue"));
        EXPECT_EQ(namesIn(prog.file("pf_blue")), before);
        EXPECT_FALSE(killed.commit());
    }
    EXPECT_EQ(prog.readBytes("pf_blue/.analysis.htm"), QByteArray("piece1piece2piece3"));

    // Only the names the program makes go; a learner's file that merely looks like a temporary one stays.
    const QStringList removed = {"cfg.ini.velmora-AbC123.tmp", ".home.htm.velmora-x1Y2z3.tmp",
                                 ".tm.st.velmora-000000.tmp", "AutoUpdate.exe.velmora-ZZZZZZ.tmp"};
    const QStringList kept = {"cfg.ini",
                              "cfg.ini.tmp",
                              "cfg.ini.velmora-AbC1234.tmp",
                              "cfg.ini.velmora-AbC12.tmp",
                              "cfg.ini.velmora-AbC12!.tmp",
                              "cfg.ini.backup",
                              ".velmora-AbC123.tmp",
                              "x.velmora-AbC123.tmp.bak",
                              "report.AbC123.tmp",
                              "notes.docx.x1Y2z3.tmp",
                              "cfg.ini.vlmora-AbC123.tmp"};
    TempProgram folder;
    for (const QString& name : removed + kept)
        folder.writeBytes(name, "x");
    textfile::removeUnfinishedReplacements(folder.path());
    for (const QString& name : removed)
        EXPECT_FALSE(QFileInfo::exists(folder.file(name))) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFileInfo::exists(folder.file(name))) << name.toStdString();
}

TEST(Replacement, AFullDiskFailsItAndKeepsTheOldFileWhole) {
    TempProgram prog;
    testsupport::SmallDisk disk(prog.path());
    if (!disk.mounted())
        GTEST_SKIP() << "no file system can be mounted here (needs the superuser)";
    const QByteArray old = QByteArray("old report\n").repeated(300);
    prog.writeBytes("report.htm", old);
    disk.fill(64 * 1024);
    const QStringList before = namesIn(prog.path());
    for (const bool sync : {false, true}) {
        SCOPED_TRACE(sync ? "synced" : "not synced");
        textfile::Replacement out(prog.file("report.htm"), sync);
        ASSERT_TRUE(out.isOpen());
        bool written = true;
        for (int i = 0; i < 100; ++i)
            written = out.write(QByteArray(4096, 'n')) && written;
        EXPECT_FALSE(written);
        EXPECT_FALSE(out.commit());
        EXPECT_EQ(prog.readBytes("report.htm"), old);
        EXPECT_EQ(namesIn(prog.path()), before);
    }
}
