// Learning status in text-file mode: the three status files of the skin folder, round trips and damage.
#include "app/globals.h"
#include "app/korvelapp.h"
#include "platform/codepage.h"
#include "platform/profile.h"
#include "platform/textfile.h"
#include "tests/course/coursefixture.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using coursetest::Course;
using coursetest::paper;
using coursetest::question;
using coursetest::video;

namespace {

// Entries 0 to 2 are the km, zj and zsd records the questions refer to, 3 to 5 are questions 1001
// to 1003, 6 and 7 the two videos (the second with a non-ASCII name), and 8 and 9 papers 1 and 2;
// later tests slice the list by these indexes.
const QStringList kTextCatalogue = {
    QStringLiteral("<type:km><id:1><name:Orvane>"),
    QStringLiteral("<type:zj><kmid:1><zjid:1><name:c>"),
    QStringLiteral("<type:zsd><kmid:1><zjid:1><id:1><require:1><desc:d>"),
    QStringLiteral(
        "<type:tm><tmid:1001><kmid:1><zjid:1><zsdid:1><diff:1><disabled:1><jifen:1><zsddesc:d><tmdesc:t>"),
    QStringLiteral(
        "<type:tm><tmid:1002><kmid:1><zjid:1><zsdid:1><diff:1><disabled:1><jifen:1><zsddesc:d><tmdesc:t>"),
    QStringLiteral(
        "<type:tm><tmid:1003><kmid:1><zjid:1><zsdid:1><diff:1><disabled:1><jifen:1><zsddesc:d><tmdesc:t>"),
    QStringLiteral("<type:video><kmid:1><zjid:1><filename:a.avi><length:60><jifen:1><desc:x>"),
    QStringLiteral("<type:video><kmid:1><zjid:1><filename:第二.avi><length:60><jifen:1><desc:y>"),
    QStringLiteral("<type:test><kmid:1><testid:1><tmindex:1><tmid:1001><jifen:1>"),
    QStringLiteral("<type:test><kmid:1><testid:2><tmindex:1><tmid:1002><jifen:1>"),
};

// A program start in text-file mode: catalogue, then the three loaders in start-up order.
void start(const Course& c, const QStringList& catalogue = kTextCatalogue) {
    // Cleared at every start, including the second start within one test, so that start begins
    // like a new program run and not on top of the catalogue the previous run loaded.
    coursetest::CleanCatalogue::clear();
    c.writeCatalogue(catalogue);
    // The catalogue goes first because the status loaders only fill questions, videos and papers
    // that are already loaded; the unknown-ids case in the damage test shows that lines matching
    // nothing are dropped.
    Globals::LoadKMFromXML();
    Globals::loadVideoStatus();
    Globals::loadTMStatus();
    Globals::loadTestStatus();
}

// Writes all three status files from memory; the tests that compare bytes on disk change statuses
// in memory first and then call this.
void saveAll() {
    Globals::saveTMStatus();
    Globals::saveVideoStatus();
    Globals::saveTestStatus();
}

QString statusOf() {
    QStringList out;
    for (const auto& t : Globals::s_arrTM)
        out << QStringLiteral("tm%1=%2%3").arg(t->m_nID).arg(t->m_nStatus).arg(t->m_bInDB ? "+" : "");
    for (const auto& v : Globals::s_pCurKM->m_arrVideo)
        out << QStringLiteral("v[%1]=%2,%3,%4")
                   .arg(v->m_strFileName, QString::number(v->m_nStartPos), QString::number(v->m_nEndPos),
                        QString::number(v->m_nStatus));
    for (const auto& t : Globals::s_pCurKM->m_arrTest)
        out << QStringLiteral("p%1=%2,%3,%4")
                   .arg(t->m_nID)
                   .arg(t->m_tLastChange)
                   .arg(t->m_nTimeUsed)
                   .arg(t->m_nLastScore);
    return out.join(QLatin1Char(' '));
}

} // namespace

// question(k), video(k) and paper(k) index the loaded lists, so question(1) is 1002, video(1) is
// the non-ASCII video and paper(0) is paper 1. The expected bytes show that MASTERED is written as
// 2, UNFINISHED as -1 and an untouched question as 0, with every line ending in CRLF.
TEST(TextStatus, SavedFilesHoldEveryRecordInTheirExactFormat) {
    Course c;
    start(c);
    question(1).m_nStatus = TMSTATUS_MASTERED;
    question(2).m_nStatus = TMSTATUS_UNFINISHED;
    video(1).m_nStartPos = 5;
    video(1).m_nEndPos = 42;
    video(1).m_nStatus = -1;
    paper(0).m_tLastChange = 0x1'8000'0001LL; // low 32 bits are negative as a signed number
    paper(0).m_nTimeUsed = 1234;
    paper(0).m_nLastScore = 95;
    saveAll();
    EXPECT_EQ(c.prog.readBytes(QStringLiteral("pf_blue/.tm.st")),
              QByteArray("<tmid:1001><status:0>\r\n<tmid:1002><status:2>\r\n<tmid:1003><status:-1>\r\n"));
    // The second video's name is written as the bytes codepage::toGbk gives, not as UTF-8; the
    // untouched first video writes zeros.
    EXPECT_EQ(c.prog.readBytes(QStringLiteral("pf_blue/.video.st")),
              QByteArray("<filename:a.avi><startpos:0><endpos:0><status:0>\r\n<filename:") +
                  codepage::toGbk(QStringLiteral("第二.avi")) + "><startpos:5><endpos:42><status:-1>\r\n");
    // Only the low 32 bits of lastchange are written, as a signed number: 0x1'8000'0001 keeps
    // 0x80000001, which is -2147483647. Paper 2 was never changed and writes its defaults 0, -1,
    // -1.
    EXPECT_EQ(c.prog.readBytes(QStringLiteral("pf_blue/.test.st")),
              QByteArray("<id:1><lastchange:-2147483647><timeused:1234><score:95>\r\n"
                         "<id:2><lastchange:0><timeused:-1><score:-1>\r\n"));
}

TEST(TextStatus, StatusSurvivesARestart) {
    Course c;
    start(c);
    // Without status files, questions load as 0 and carry no '+', videos as 0,0,0 and papers as
    // 0,-1,-1.
    EXPECT_EQ(statusOf(), QStringLiteral("tm1001=0 tm1002=0 tm1003=0 v[a.avi]=0,0,0 v[第二.avi]=0,0,0 "
                                         "p1=0,-1,-1 p2=0,-1,-1"));
    question(0).m_nStatus = TMSTATUS_FINISHED;
    question(1).m_nStatus = TMSTATUS_MASTERED;
    question(2).m_nStatus = TMSTATUS_UNFINISHED;
    video(0).m_nStartPos = 3;
    video(0).m_nEndPos = 61;
    video(0).m_nStatus = 1;
    video(1).m_nStatus = -1;
    paper(1).m_tLastChange = 1709251200;
    paper(1).m_nTimeUsed = 0;
    paper(1).m_nLastScore = 100;
    saveAll();
    start(c);
    // After the restart every question carries '+' because each had a line in the saved file, and
    // FINISHED reads back as 1. Paper 1 was never changed and keeps its defaults.
    EXPECT_EQ(statusOf(), QStringLiteral("tm1001=1+ tm1002=2+ tm1003=-1+ v[a.avi]=3,61,1 v[第二.avi]=0,0,-1 "
                                         "p1=0,-1,-1 p2=1709251200,0,100"));
}

// Each case starts a new Course and writes only the files it gives; the expected line is checked
// through statusOf().
TEST(TextStatus, DamagedStatusFilesLoadWhatTheyCanAndNeverCrash) {
    struct Case {
        const char* name;
        QByteArray tm, video, test;
        const char* expected;
    };
    // In the expectations, an unmatched tmid, file name or paper id changes nothing. File names
    // compare with case (A.AVI misses a.avi) but with blanks trimmed. In a cut line the video and
    // paper fields are taken in order, and the first missing one ends the record, so status 1
    // after a missing endpos and score 50 after a missing timeused are not applied. When one
    // record has several lines, the last line wins.
    const Case cases[] = {
        {"missing files", QByteArray(), QByteArray(), QByteArray(),
         "tm1001=0 tm1002=0 tm1003=0 v[a.avi]=0,0,0 v[第二.avi]=0,0,0 p1=0,-1,-1 p2=0,-1,-1"},
        {"unknown ids and names are skipped", "<tmid:4711><status:2>\r\n<tmid:1002><status:1>\r\n",
         "<filename:nope.avi><startpos:1><endpos:2><status:1>\r\n<filename:A.AVI><startpos:1><endpos:2><"
         "status:1>\r\n",
         "<id:9><lastchange:5><timeused:6><score:7>\r\n",
         "tm1001=0 tm1002=1+ tm1003=0 v[a.avi]=0,0,0 v[第二.avi]=0,0,0 p1=0,-1,-1 p2=0,-1,-1"},
        {"blanks around a file name inside its tag still match", QByteArray(),
         "<filename:  a.avi \t><startpos:7><endpos:8><status:1>\r\n", QByteArray(),
         "tm1001=0 tm1002=0 tm1003=0 v[a.avi]=7,8,1 v[第二.avi]=0,0,0 p1=0,-1,-1 p2=0,-1,-1"},
        {"lines cut short keep the values read before the cut",
         "<tmid:1001>\r\n<status:2>\r\n<tmid:1003><status:2", "<filename:a.avi><startpos:4><status:1>\r\n",
         "<id:1><lastchange:77><score:50>\r\n<id:2><lastchange:-1><timeused:9>",
         "tm1001=0 tm1002=0 tm1003=0+ v[a.avi]=4,0,0 v[第二.avi]=0,0,0 p1=77,-1,-1 p2=0,9,-1"},
        {"garbage", QByteArray("\xff\xfe\x00<<>>:\r\r\n<tmid:><status:x>\n", 28), QByteArray(5000, '<'),
         QByteArray("<id:<id:<id:1>>>"),
         "tm1001=0 tm1002=0 tm1003=0 v[a.avi]=0,0,0 v[第二.avi]=0,0,0 p1=0,-1,-1 p2=0,-1,-1"},
        {"later lines overwrite what earlier lines of the same record set",
         "<tmid:1001><status:1>\r\n<tmid:1001><status:2>\r\n",
         "<filename:a.avi><startpos:1><endpos:1><status:1>\r\n<filename:a.avi><startpos:2><endpos:2><status:-"
         "1>\n",
         "<id:1><lastchange:1><timeused:1><score:1>\r\n<id:1><lastchange:2><timeused:2><score:2>\r\n",
         "tm1001=2+ tm1002=0 tm1003=0 v[a.avi]=2,2,-1 v[第二.avi]=0,0,0 p1=2,2,2 p2=0,-1,-1"},
    };
    // A new Course for each case keeps the files of one case from reaching the next.
    for (const Case& t : cases) {
        Course c;
        // A null QByteArray means the file is left absent, which is the "missing files" case.
        if (!t.tm.isNull())
            c.prog.writeBytes(QStringLiteral("pf_blue/.tm.st"), t.tm);
        if (!t.video.isNull())
            c.prog.writeBytes(QStringLiteral("pf_blue/.video.st"), t.video);
        if (!t.test.isNull())
            c.prog.writeBytes(QStringLiteral("pf_blue/.test.st"), t.test);
        start(c);
        EXPECT_EQ(statusOf(), QString::fromUtf8(t.expected)) << t.name;
    }
}

TEST(TextStatus, AFailedCatalogueLoadLeavesTheStatusFilesIntact) {
    Course c;
    start(c);
    question(0).m_nStatus = TMSTATUS_MASTERED;
    saveAll();
    const QByteArray tmFile = c.prog.readBytes(QStringLiteral("pf_blue/.tm.st"));
    const QByteArray videoFile = c.prog.readBytes(QStringLiteral("pf_blue/.video.st"));
    const QByteArray testFile = c.prog.readBytes(QStringLiteral("pf_blue/.test.st"));
    // Guards the later byte comparisons, which would pass trivially if both sides were empty.
    ASSERT_FALSE(tmFile.isEmpty());

    // A run whose catalogue is gone: nothing loads, and the exit saves change nothing on disk.
    coursetest::CleanCatalogue::clear();
    // Removing the catalogue data file makes this run load nothing. The saves after it must then
    // leave all three files byte-identical rather than write out an empty status.
    QFile::remove(c.prog.file(QStringLiteral("dat/tmdb/0000.dat")));
    Globals::LoadKMFromXML();
    Globals::loadVideoStatus();
    Globals::loadTMStatus();
    Globals::loadTestStatus();
    saveAll();
    EXPECT_EQ(c.prog.readBytes(QStringLiteral("pf_blue/.tm.st")), tmFile);
    EXPECT_EQ(c.prog.readBytes(QStringLiteral("pf_blue/.video.st")), videoFile);
    EXPECT_EQ(c.prog.readBytes(QStringLiteral("pf_blue/.test.st")), testFile);

    // The next good run still finds the progress.
    start(c);
    EXPECT_EQ(question(0).m_nStatus, TMSTATUS_MASTERED);
}

TEST(TextStatus, ARunOnAPartlyReadCatalogueKeepsTheLinesOfTheRecordsItDidNotLoad) {
    Course c;
    start(c);
    question(0).m_nStatus = TMSTATUS_FINISHED;
    question(1).m_nStatus = TMSTATUS_MASTERED;
    question(2).m_nStatus = TMSTATUS_UNFINISHED;
    video(1).m_nStartPos = 9;
    video(1).m_nStatus = -1;
    paper(1).m_tLastChange = 77;
    paper(1).m_nTimeUsed = 8;
    paper(1).m_nLastScore = 90;
    saveAll();

    // The catalogue cut after its first question, first video and first paper: that run changes what it
    // loaded, and its saves keep the rest.
    start(c, kTextCatalogue.mid(0, 4) + kTextCatalogue.mid(6, 1) + kTextCatalogue.mid(8, 1));
    // The slice keeps entries 0 to 3, the first video and the first paper, so only question 1001
    // is loaded.
    ASSERT_EQ(Globals::s_arrTM.size(), 1u);
    question(0).m_nStatus = TMSTATUS_MASTERED;
    video(0).m_nEndPos = 30;
    saveAll();
    // 1001 now holds 2 from this run, while 1002 and 1003 keep the 2 and -1 the first run saved.
    // Lines of records this run did not load are carried over into the new file.
    EXPECT_EQ(c.prog.readBytes(QStringLiteral("pf_blue/.tm.st")),
              QByteArray("<tmid:1001><status:2>\r\n<tmid:1002><status:2>\r\n<tmid:1003><status:-1>\r\n"));

    // Once the whole catalogue is back, so is every status.
    start(c);
    // a.avi has 0,30,0 from the partial run, while the non-ASCII video (9,0,-1) and paper 2
    // (77,8,90) come back from the first run's lines, which the partial run kept.
    EXPECT_EQ(statusOf(), QStringLiteral("tm1001=2+ tm1002=2+ tm1003=-1+ v[a.avi]=0,30,0 v[第二.avi]=9,0,-1 "
                                         "p1=0,-1,-1 p2=77,8,90"));
}

// The file names hold QString::arg placeholders; the expected bytes and the reload show that they
// are written and matched literally.
TEST(TextStatus, FileNamesHoldingPercentSignsAndDigitsRoundTrip) {
    // Only question 1001 is kept, so video(0) to video(2) are the three videos added below.
    QStringList catalogue = kTextCatalogue.mid(0, 4);
    for (const char* name : {"lesson%1.avi", "%2%1 50%.avi", "a%L1b.avi"})
        catalogue << QStringLiteral("<type:video><kmid:1><zjid:1><filename:%1><length:60><jifen:1><desc:x>")
                         .arg(QString::fromUtf8(name));
    Course c;
    start(c, catalogue);
    for (int k = 0; k < 3; ++k) {
        video(k).m_nStartPos = 10 + k;
        video(k).m_nEndPos = 20 + k;
        video(k).m_nStatus = 1;
    }
    saveAll();
    EXPECT_EQ(c.prog.readBytes(QStringLiteral("pf_blue/.video.st")),
              QByteArray("<filename:lesson%1.avi><startpos:10><endpos:20><status:1>\r\n"
                         "<filename:%2%1 50%.avi><startpos:11><endpos:21><status:1>\r\n"
                         "<filename:a%L1b.avi><startpos:12><endpos:22><status:1>\r\n"));
    start(c, catalogue);
    // tm1001 gains '+' because the save wrote a line for it.
    EXPECT_EQ(statusOf(), QStringLiteral("tm1001=0+ v[lesson%1.avi]=10,20,1 v[%2%1 50%.avi]=11,21,1 "
                                         "v[a%L1b.avi]=12,22,1"));
}

TEST(TextStatus, SavesReplaceTheFileThroughANewFileAndLeaveNoTemporaries) {
    Course c;
    start(c);
    // The old file is 10000 bytes, far longer than the new content, and its inode is recorded
    // below.
    c.prog.writeBytes(QStringLiteral("pf_blue/.tm.st"), QByteArray(10000, 'x'));
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(c.prog.file(QStringLiteral("pf_blue/.tm.st"))).constData(), &before),
              0);
    Globals::saveTMStatus();
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(c.prog.file(QStringLiteral("pf_blue/.tm.st"))).constData(), &after),
              0);
    // A rename over the old file, never a truncate-and-write that a crash could leave empty.
    EXPECT_NE(before.st_ino, after.st_ino);
    EXPECT_EQ(c.prog.readBytes(QStringLiteral("pf_blue/.tm.st")),
              QByteArray("<tmid:1001><status:0>\r\n<tmid:1002><status:0>\r\n<tmid:1003><status:0>\r\n"));
    // Only .tm.st is in the folder: the save left no temporary file behind and created none of the
    // other status files.
    EXPECT_EQ(QDir(c.prog.file(QStringLiteral("pf_blue"))).entryList(QDir::Files | QDir::Hidden),
              (QStringList{".tm.st"}));
}

TEST(TextStatus, SavesDoNotTouchTheFlagsAndMethodHistoryIsEmpty) {
    Course c;
    start(c);
    // The flags are set by hand so the checks show that the saves leave both m_bDirty and m_bInDB
    // as they were.
    question(0).m_bDirty = true;
    video(0).m_bDirty = true;
    paper(0).m_bDirty = true;
    saveAll();
    EXPECT_TRUE(question(0).m_bDirty);
    EXPECT_FALSE(question(0).m_bInDB);
    EXPECT_TRUE(video(0).m_bDirty);
    EXPECT_TRUE(paper(0).m_bDirty);
    EXPECT_FALSE(paper(0).m_bInDB);
    // In text mode the method history of question 1001 comes back empty.
    EXPECT_TRUE(Globals::loadTMMethodStatus(1001, {3, 3}).empty());
}

TEST(TextStatus, AQuestionIdListedTwiceGivesItsStatusToTheFirstRecord) {
    Course c;
    QStringList catalogue = kTextCatalogue;
    // Appends a copy of entry 3, so question 1001 appears a second time at the end of the
    // catalogue.
    catalogue << catalogue[3];
    c.writeCatalogue(catalogue);
    c.prog.writeBytes(QStringLiteral("pf_blue/.tm.st"), "<tmid:1001><status:2>\r\n");
    Globals::LoadKMFromXML();
    Globals::loadTMStatus();
    // The duplicate is not merged: four question records are loaded.
    ASSERT_EQ(Globals::s_arrTM.size(), 4u);
    // Of the first four entries, only the first 1001 takes status 2 and '+'; the later copy keeps
    // 0.
    EXPECT_EQ(statusOf().section(QLatin1Char(' '), 0, 3),
              QStringLiteral("tm1001=2+ tm1002=0 tm1003=0 tm1001=0"));
}

// A learner's own run whose question status file is read-only loses that run's statuses; the learner is told
// that the file cannot be written, not that the disk is full. (As the superuser, the run takes the folder
// owner's identity: the superuser may write any file.)
TEST(TextStatus, AReadOnlyStatusFileIsToldAsAFileThatCannotBeWritten) {
    // This identity is only used when the test runs as the superuser. The program folder, pf_blue
    // and the file are handed to it, so it owns them but meets a file mode of 0444.
    constexpr uid_t kLearner = 65534;
    const bool root = ::geteuid() == 0;
    Course c;
    c.prog.mkdir(QStringLiteral("pf_blue"));
    start(c);
    saveAll();
    const QString tmFile = Globals::SkinPath(QStringLiteral(".tm.st"));
    const QByteArray before = c.prog.readBytes(QStringLiteral("pf_blue/.tm.st"));
    // Changing the status means a save that went through would alter the file; comparing with
    // before shows that nothing was written.
    Globals::s_arrTM.front()->m_nStatus = 2;
    // Only the file is made read-only; the folders keep their modes.
    ASSERT_EQ(::chmod(QFile::encodeName(tmFile).constData(), 0444), 0);
    if (root) {
        for (const QString& name : {c.prog.path(), c.prog.file(QStringLiteral("pf_blue")), tmFile})
            ASSERT_EQ(::chown(QFile::encodeName(name).constData(), kLearner, kLearner), 0);
    }

    if (root) {
        // Both the save and the message text happen under the learner identity, and euid goes back
        // to 0 before any of the checks.
        ASSERT_EQ(::seteuid(kLearner), 0);
    }
    const bool saved = Globals::saveTMStatus();
    const QString told = Globals::recordsNotSavedText();
    if (root) {
        ASSERT_EQ(::seteuid(0), 0);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(c.prog.readBytes(QStringLiteral("pf_blue/.tm.st")), before);
    // The two phrases are matched as literal text: the message must hold the first and must not
    // hold the second.
    EXPECT_TRUE(told.contains(QStringLiteral("不能写入"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("磁盘已满"))) << told.toStdString();

    // Once it can be written again, a failure would be told as before.
    ASSERT_EQ(::chmod(QFile::encodeName(tmFile).constData(), 0644), 0);
    // Once the mode is back to 0644 the save succeeds. recordsNotSavedText then returns the
    // general text again, so the read-only wording does not stay around after a later success.
    EXPECT_TRUE(Globals::saveTMStatus());
    EXPECT_EQ(Globals::recordsNotSavedText(),
              QStringLiteral("本次的学习记录未能保存：磁盘已满，或学习记录正被其他程序占用。"));
}

TEST(TextStatus, EveryWriterKeepsItsOldFileWholeAndSaysSoWhenTheDiskIsFull) {
    Course c;
    testsupport::SmallDisk disk(c.prog.path());
    // SmallDisk mounts a small file system at the program path; without it the test cannot fill
    // the disk and skips.
    if (!disk.mounted())
        GTEST_SKIP() << "no file system can be mounted here (needs the superuser)";
    c.prog.mkdir(QStringLiteral("pf_blue"));
    start(c);
    const QString cfg = c.prog.file(QStringLiteral("cfg.ini"));
    const QString page = Globals::SkinPath(QStringLiteral(".home.htm"));
    // The files as an earlier run left them.
    saveAll();
    // The profile and the home page are written once so that each of the five writers has an old
    // file to keep.
    ASSERT_TRUE(profile::writeString(QStringLiteral("ExerPlay"), QStringLiteral("AutoNext"),
                                     QStringLiteral("0"), cfg));
    ASSERT_TRUE(textfile::write(page, QStringLiteral("<html>首页</html>\n")));

    // Each of the three changes gives its status writer different bytes to write.
    question(0).m_nStatus = TMSTATUS_MASTERED;
    video(0).m_nEndPos = 30;
    paper(0).m_nLastScore = 80;
    // Each writer is paired with the file it must leave unchanged once the disk is full.
    const struct {
        const char* file;
        std::function<bool()> write;
    } writers[] = {
        {"pf_blue/.tm.st", [] { return Globals::saveTMStatus(); }},
        {"pf_blue/.video.st", [] { return Globals::saveVideoStatus(); }},
        {"pf_blue/.test.st", [] { return Globals::saveTestStatus(); }},
        {"cfg.ini",
         [&] {
             return profile::writeString(QStringLiteral("ExerPlay"), QStringLiteral("AutoNext"),
                                         QStringLiteral("1"), cfg);
         }},
        {"pf_blue/.home.htm",
         [&] { return textfile::write(page, QStringLiteral("<html>新的首页</html>\n")); }},
    };
    std::vector<QByteArray> before;
    for (const auto& w : writers) {
        before.push_back(c.prog.readBytes(QString::fromUtf8(w.file)));
        // Non-empty old bytes mean a writer that truncated its file would be caught.
        ASSERT_FALSE(before.back().isEmpty()) << w.file;
    }
    disk.fill();

    for (size_t i = 0; i < std::size(writers); ++i) {
        SCOPED_TRACE(writers[i].file);
        // Each writer must report failure and leave its file exactly as before.
        EXPECT_FALSE(writers[i].write());
        EXPECT_EQ(c.prog.readBytes(QString::fromUtf8(writers[i].file)), before[i]);
    }
    // Only the expected files remain, besides the .filler seen in the program folder: no writer
    // left a temporary file.
    EXPECT_EQ(QDir(c.prog.file(QStringLiteral("pf_blue"))).entryList(QDir::Files | QDir::Hidden),
              (QStringList{".home.htm", ".test.st", ".tm.st", ".video.st"}));
    EXPECT_EQ(QDir(c.prog.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{".filler", "cfg.ini"}));

    // The exit's saves fail the same way: the learner is told once that this run's progress is not saved.
    testsupport::ScriptedMessageBoxes boxes;
    {
        CKorvelApp app;
        // Exit runs the saves on the full disk.
        app.ExitInstance();
    }
    // Several saves fail, yet exactly one message box is shown.
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_TRUE(boxes.calls()[0].text.contains(QStringLiteral("未能保存")));
    EXPECT_EQ(c.prog.readBytes(QStringLiteral("pf_blue/.tm.st")), before[0]);
}
