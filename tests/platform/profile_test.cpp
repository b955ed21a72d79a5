// Private-profile functions on cfg.ini.
#include "platform/codepage.h"
#include "platform/profile.h"
#include "platform/textfile.h"
#include "tests/common/testsupport.h"

#include <QDateTime>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

using testsupport::TempProgram;

// Names match whatever their ASCII case, the spaces around a value are dropped ("CustomerID = 7 "
// gives "7"), and surrounding double quotes are stripped. A backslash is kept as it is, and a
// comment line is skipped.
TEST(Profile, ReadsWithWindowsSemantics) {
    TempProgram prog;
    prog.writeText("cfg.ini", QStringLiteral("; comment\n"
                                             "[Home]\n"
                                             "CustomerID = 7 \n"
                                             "[exerplay]\n"
                                             "AutoNext=1\n"
                                             "autonext=0\n"
                                             "SlideInterval=12abc\n"
                                             "Colour=(255,0,0),红色\n"
                                             "Quoted=\"a b\"\n"
                                             "Path=dat\\video\n"
                                             "Empty=\n"
                                             "Neg=-3\n"));
    const QString ini = prog.file("cfg.ini");
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case strings[] = {
        {"Home", "CustomerID", "7"},
        {"HOME", "customerid", "7"},
        {"ExerPlay", "AutoNext", "1"}, // first duplicate wins
        {"ExerPlay", "Colour", "(255,0,0),红色"},
        {"ExerPlay", "Quoted", "a b"},
        {"ExerPlay", "Path", "dat\\video"},
        {"ExerPlay", "Empty", ""},
        {"ExerPlay", "Missing", "def"},
        {"NoSection", "AutoNext", "def"},
    };
    // The default "def" marks a miss, so "Empty" expecting "" shows that a key with an empty value
    // counts as found, not as missing.
    for (const Case& c : strings)
        EXPECT_EQ(profile::getString(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                     QStringLiteral("def"), ini),
                  QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;

    struct IntCase {
        const char* key;
        int expected;
    };
    // getInt reads the leading integer only: "12abc" gives 12, "-3" keeps its sign, and
    // "(255,...)" and an empty value both give 0. Only a key that is absent gives the default 5.
    const IntCase ints[] = {{"AutoNext", 1}, {"SlideInterval", 12}, {"Colour", 0},
                            {"Empty", 0},    {"Neg", -3},           {"Missing", 5}};
    for (const IntCase& c : ints)
        EXPECT_EQ(profile::getInt(QStringLiteral("ExerPlay"), QString::fromUtf8(c.key), 5, ini), c.expected)
            << c.key;

    // A file that does not exist gives the default instead of failing.
    EXPECT_EQ(profile::getString(QStringLiteral("Home"), QStringLiteral("CustomerID"), QStringLiteral("0"),
                                 prog.file("missing.ini")),
              QStringLiteral("0"));
}

TEST(Profile, WriteReplacesOrCreatesAndKeepsOtherLines) {
    TempProgram prog;
    prog.writeText("cfg.ini", QStringLiteral("[Test]\nNeedLogin=0\n; keep me\n\n[ExerPlay]\nAutoNext=0\n"));
    const QString ini = prog.file("cfg.ini");
    // The section and key are matched whatever their case. The line is then rewritten in place
    // with the spelling given here, which the disk check below sees as "needlogin=1".
    ASSERT_TRUE(
        profile::writeString(QStringLiteral("test"), QStringLiteral("needlogin"), QStringLiteral("1"), ini));
    ASSERT_TRUE(
        profile::writeString(QStringLiteral("Test"), QStringLiteral("ShowHelp"), QStringLiteral("1"), ini));
    ASSERT_TRUE(
        profile::writeString(QStringLiteral("Home"), QStringLiteral("Name"), QStringLiteral("张三"), ini));
    EXPECT_EQ(profile::getInt(QStringLiteral("Test"), QStringLiteral("NeedLogin"), 9, ini), 1);
    EXPECT_EQ(profile::getInt(QStringLiteral("Test"), QStringLiteral("ShowHelp"), 9, ini), 1);
    EXPECT_EQ(profile::getString(QStringLiteral("Home"), QStringLiteral("Name"), QString(), ini),
              QStringLiteral("张三"));
    EXPECT_EQ(profile::getInt(QStringLiteral("ExerPlay"), QStringLiteral("AutoNext"), 9, ini), 0);
    QByteArray disk = prog.readBytes("cfg.ini");
    // The file was written with LF but comes back with CRLF on every line. The new ShowHelp key
    // goes into its own section, after the comment, and not at the end of the file.
    EXPECT_TRUE(disk.startsWith("[Test]\r\nneedlogin=1\r\n; keep me\r\nShowHelp=1\r\n"));
    // Values are stored in GBK, not UTF-8.
    EXPECT_TRUE(disk.contains(codepage::toGbk(QStringLiteral("Name=张三\r\n"))));
    // A file that does not exist yet is created.
    ASSERT_TRUE(profile::writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"),
                                     prog.file("new.ini")));
    // A new file holds just the header and the key, each line ending in CRLF.
    EXPECT_EQ(prog.readBytes("new.ini"), QByteArray("[S]\r\nK=v\r\n"));
}

TEST(Profile, WriteKeepsTheBytesOfEveryOtherLine) {
    TempProgram prog;
    // A hand-edited file: a Latin-1 value and a stray lead byte, neither of them GBK.
    const QByteArray before("[Home]\r\nName=caf\xE9\r\n; \xF7\"note\"\r\n[Test]\r\nNeedLogin=0\r\n");
    prog.writeBytes("cfg.ini", before);
    ASSERT_TRUE(profile::writeString(QStringLiteral("Test"), QStringLiteral("NeedLogin"), QStringLiteral("1"),
                                     prog.file("cfg.ini")));
    // Only the changed value may differ. Decoding and re-encoding the whole file would alter the
    // bytes that are not GBK.
    EXPECT_EQ(prog.readBytes("cfg.ini"), QByteArray(before).replace("NeedLogin=0", "NeedLogin=1"));
}

TEST(Profile, AFileFarBeyondAnyConfigurationIsRefusedAndTold) {
    TempProgram prog;
    QStringList logged;
    // The sink is process-wide, so it keeps only EFBIG refusals and is cleared before the test
    // ends, because it captures the local `logged`.
    textfile::setRefusalSink([&](const QString& path, bool, int why) {
        if (why == EFBIG)
            logged << path;
    });
    // Good keys first, then megabytes of garbage.
    QByteArray bytes = "[ExerPlay]\r\nSlideInterval=9\r\n";
    bytes += QByteArray(2 * 1024 * 1024, 'x');
    prog.writeBytes("cfg.ini", bytes);
    const QString ini = prog.file("cfg.ini");

    // The default comes back even though the key sits in the first bytes: an oversized file is
    // refused whole, not read up to the limit.
    EXPECT_EQ(profile::getInt(QStringLiteral("ExerPlay"), QStringLiteral("SlideInterval"), 5, ini), 5);
    EXPECT_EQ(profile::Snapshot(ini).getInt(QStringLiteral("ExerPlay"), QStringLiteral("SlideInterval"), 5),
              5);
    ASSERT_FALSE(logged.isEmpty());
    EXPECT_TRUE(logged.first().contains(ini)) << logged.first().toStdString();

    // No key is written into it: the keys it holds would be lost.
    EXPECT_FALSE(profile::writeString(QStringLiteral("ExerPlay"), QStringLiteral("AutoNext"),
                                      QStringLiteral("1"), ini));
    // The refused write returns false and leaves every byte as it was.
    EXPECT_EQ(prog.readBytes("cfg.ini"), bytes);

    // A file just under the limit is read.
    logged.clear();
    // The header is 12 + 17 = 29 bytes, so the file is kMaxFileBytes - 11 bytes long, just under
    // the limit.
    prog.writeBytes("cfg.ini",
                    "[ExerPlay]\r\nSlideInterval=9\r\n" + QByteArray(int(profile::kMaxFileBytes) - 40, ';'));
    EXPECT_EQ(profile::getInt(QStringLiteral("ExerPlay"), QStringLiteral("SlideInterval"), 5, ini), 9);
    EXPECT_TRUE(logged.isEmpty());
    textfile::setRefusalSink({});
}

TEST(Profile, AFileIsParsedOnceAndEveryChangeIsSeen) {
    TempProgram prog;
    const QString ini = prog.file("cfg.ini");
    const QString sec = QStringLiteral("ExerPlay");
    // A large configuration that has not changed for an hour: reads after the first one cost no parse.
    QByteArray big = "[ExerPlay]\r\nAutoNext=1\r\n";
    // Sections of about 220 bytes are added until the file passes 900 KiB. It is still read, since
    // AutoNext is found below.
    for (int k = 0; big.size() < 900 * 1024; ++k)
        big += "[Section" + QByteArray::number(k) + "]\r\nKey=" + QByteArray(200, 'v') + "\r\n";
    prog.writeBytes("cfg.ini", big);
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The modification time is moved an hour into the past before any read happens.
        ASSERT_TRUE(
            f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    // Every parse opens the file, and the kernel tells each opening to a watch on it.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(ini).constData(), IN_OPEN), 0);
    const auto openings = [watch] {
        int n = 0;
        alignas(inotify_event) char buf[4096];
        // Each read can return several events. Each event is a header followed by `len` bytes of
        // name, so `at` steps over both.
        for (ssize_t got; (got = read(watch, buf, sizeof buf)) > 0;)
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buf + at);
                n += (event->mask & IN_OPEN) != 0;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        return n;
    };
    (void)profile::Snapshot(ini);
    // Exactly one opening here also shows that the watch works.
    EXPECT_EQ(openings(), 1);
    int readsOpening = 0;
    for (int k = 0; k < 200; ++k) {
        EXPECT_EQ(profile::getInt(sec, QStringLiteral("AutoNext"), 0, ini), 1);
        // Counting starts after the Snapshot. The expected total of 1 shows that a standalone
        // Snapshot does not fill the cache getInt uses.
        readsOpening += openings();
    }
    // The watch is closed here; the openings caused by the writes below are not counted.
    close(watch);
    // The first read parses the file for the later ones.
    EXPECT_EQ(readsOpening, 1) << "reads that opened the file";

    // Written through the profile, rewritten from outside at once with the same size, replaced: each
    // change is read.
    ASSERT_TRUE(profile::writeString(sec, QStringLiteral("AutoNext"), QStringLiteral("2"), ini));
    // A write made through the profile is seen by the very next read.
    EXPECT_EQ(profile::getInt(sec, QStringLiteral("AutoNext"), 0, ini), 2);
    prog.writeBytes("cfg.ini", "[ExerPlay]\r\nAutoNext=3\r\n");
    EXPECT_EQ(profile::getInt(sec, QStringLiteral("AutoNext"), 0, ini), 3);
    // The AutoNext=3 and AutoNext=4 contents have the same size and are written one right after
    // the other, so size alone cannot reveal the change.
    prog.writeBytes("cfg.ini", "[ExerPlay]\r\nAutoNext=4\r\n");
    EXPECT_EQ(profile::getInt(sec, QStringLiteral("AutoNext"), 0, ini), 4);
    QFile::remove(ini);
    // Once the file is removed, the default comes back and not the cached value.
    EXPECT_EQ(profile::getInt(sec, QStringLiteral("AutoNext"), 0, ini), 0);
}
