// The journal of kept writes as input from outside: statements that are not the program's own, units the
// database never takes, files that cannot be read, and a start that cannot read what the last run wrote.
#include "app/db.h"
#include "app/globals.h"
#include "app/journal.h"
#include "app/korvelapp.h"
#include "app/statements.h"
#include "tests/app/appfixture.h"
#include "tests/common/testsupport.h"

#include <QDataStream>
#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <QUuid>
#include <csignal>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

using testsupport::TempProgram;

namespace {

// A program folder with its database, and starts of the program as far as its records go.
struct JournalProgram {
    TempProgram prog;
    CKorvelApp app;
    apptest::CleanState clean;
    testsupport::ScriptedMessageBoxes boxes;

    JournalProgram() {
        app.m_strSessionID = QStringLiteral("vlm-journaltest");
        apptest::writeSQLiteTemplate(prog);
        Globals::OpenConnection();
        Globals::CloseConnection();
    }
    QString db() const { return prog.file("oprecord.mdb"); }
    QString journal() const { return db() + ".pending"; }
    QStringList log() const { return apptest::logLines(prog, app.m_strSessionID); }
    qint64 count(const QString& sql) const { return apptest::scalar(db(), sql); }
    // The connection opened and the journal of the earlier run written, as the program's start does; the
    // boxes asked for meanwhile are shown.
    Db* start() {
        Globals::OpenConnection();
        if (Globals::s_pConnection)
            Globals::s_pConnection->replayJournal();
        QCoreApplication::processEvents();
        return Globals::s_pConnection;
    }
    void stop() {
        QCoreApplication::processEvents();
        Globals::CloseConnection();
    }
};

using SqlUnit = std::vector<std::pair<QString, QVariantList>>;

// A journal as builds before the statement numbers wrote it: the SQL text of each statement.
QByteArray textFormatJournal(const std::vector<SqlUnit>& units) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << QByteArray("velmora kept writes 1") << QUuid::createUuid().toRfc4122() << quint32(units.size());
    for (const SqlUnit& unit : units) {
        out << quint32(unit.size());
        for (const auto& [sql, values] : unit)
            out << sql << values;
    }
    return bytes;
}

Journal::Unit numbered(std::vector<Journal::Statement> statements) {
    Journal::Unit unit;
    unit.statements = std::move(statements);
    return unit;
}

quint32 attemptId() {
    return statements::kAttempt.id;
}

} // namespace

TEST(KeptWritesJournal, RefusesEveryStatementThatIsNotTheProgramsOwnAndWritesTheRest) {
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    // Another SQLite database on the machine, which the journal's statements name.
    const QString other = elsewhere.filePath("other.db");
    ASSERT_TRUE(Db::createTemplate(other));
    {
        Db db;
        ASSERT_TRUE(db.open(other));
        ASSERT_TRUE(db.exec("PRAGMA journal_mode=DELETE"));
    }
    const QByteArray otherBefore = apptest::readFile(other);
    const SqlUnit own = {{apptest::kAttemptSql, apptest::attemptValues("own", 1001)}};
    const Journal::Unit ownNumbered = numbered({{attemptId(), apptest::attemptValues("own", 1001)}});

    const struct {
        const char* name;
        QByteArray journal;
    } cases[] = {
        {"a table dropped", textFormatJournal({{{"DROP TABLE tb_op_login", {}}}, own})},
        {"another database attached and written",
         textFormatJournal({{{"ATTACH DATABASE ? AS elsewhere", {other}},
                             {"INSERT INTO elsewhere.tb_op_login (f_sessionid) VALUES ('root')", {}}},
                            own})},
        {"a foreign statement inside a unit of the program's own",
         textFormatJournal(
             {{{apptest::kAttemptSql, apptest::attemptValues("mixed", 1002)}, {"DROP TABLE tb_op_login", {}}},
              own})},
        {"a statement number the program does not have",
         Journal::encode(QUuid::createUuid().toRfc4122(), {numbered({{999, {}}}), ownNumbered})},
        {"the program's statement with a value too few",
         Journal::encode(
             QUuid::createUuid().toRfc4122(),
             {numbered({{attemptId(), apptest::attemptValues("short", 1002).mid(1)}}), ownNumbered})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JournalProgram jp;
        ASSERT_NE(attemptId(), 0u);
        {
            Db db;
            ASSERT_TRUE(db.open(jp.db()));
            ASSERT_TRUE(db.exec("INSERT INTO tb_op_login (f_sessionid) VALUES ('earlier run')"));
        }
        jp.prog.writeBytes("oprecord.mdb.pending", c.journal);

        ASSERT_NE(jp.start(), nullptr);
        jp.stop();
        // A second start finds nothing more to write.
        ASSERT_NE(jp.start(), nullptr);
        jp.stop();

        EXPECT_EQ(jp.count("SELECT count(*) FROM tb_op_login WHERE f_sessionid = 'earlier run'"), 1);
        EXPECT_EQ(apptest::readFile(other), otherBefore);
        EXPECT_EQ(jp.count("SELECT count(*) FROM tb_op_tm"), 1);
        EXPECT_EQ(jp.count("SELECT count(*) FROM tb_op_tm WHERE f_opid = 'own'"), 1);
        EXPECT_FALSE(QFileInfo::exists(jp.journal()));
        EXPECT_EQ(jp.log().filter("not the program's own statements").size(), 1)
            << jp.log().join('\n').toStdString();
        EXPECT_TRUE(jp.boxes.calls().empty());
    }
}

TEST(KeptWritesJournal, AnUnreadableJournalIsMovedAsideNeverOverwrittenAndTheLearnerToldOnce) {
    const QByteArray whole =
        Journal::encode(QUuid::createUuid().toRfc4122(),
                        {numbered({{attemptId(), apptest::attemptValues("earlier", 1001)}})});
    QByteArray foreignKind;
    {
        QDataStream out(&foreignKind, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        out << QByteArray("velmora kept writes 2") << QUuid::createUuid().toRfc4122() << quint32(1)
            << quint32(1) << quint32(0) << QByteArray() << attemptId()
            << QVariantList{QVariant(QStringList{"a", "b"}), 1, 2, 3, 4, 5, 6, 7, 8, 9};
    }
    QByteArray hugeCount;
    {
        QDataStream out(&hugeCount, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        out << QByteArray("velmora kept writes 1") << QUuid::createUuid().toRfc4122() << quint32(1)
            << quint32(1) << apptest::kAttemptSql << quint32(0xFFFFFFF0);
    }
    const struct {
        const char* name;
        QByteArray journal;
        bool earlierAside; // a file moved aside by an earlier start is there already
    } cases[] = {
        {"bytes of no journal", "no journal at all, only some text", false},
        {"an empty file", "", true},
        {"a journal cut short", whole.left(whole.size() - 7), false},
        {"a value of a kind the program never binds", foreignKind, false},
        {"a count of values far beyond its bytes", hugeCount, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JournalProgram jp;
        jp.prog.writeBytes("oprecord.mdb.pending", c.journal);
        if (c.earlierAside)
            jp.prog.writeBytes("oprecord.mdb.pending.unreadable", "moved aside before");
        const QString aside = jp.journal() + (c.earlierAside ? ".unreadable-2" : ".unreadable");

        // The run's own writes, refused while another program holds the lock, are kept in a new journal.
        Db* db = jp.start();
        ASSERT_NE(db, nullptr);
        {
            testsupport::DatabaseLock other(jp.db());
            ASSERT_TRUE(other.held());
            ASSERT_TRUE(apptest::logAttempt(db, "later", 1002));
            EXPECT_TRUE(QFileInfo::exists(jp.journal()));
        }
        jp.stop();
        EXPECT_EQ(apptest::readFile(aside), c.journal);
        if (c.earlierAside) {
            EXPECT_EQ(jp.prog.readBytes("oprecord.mdb.pending.unreadable"), "moved aside before");
        }
        ASSERT_EQ(jp.boxes.calls().size(), 1u);
        EXPECT_TRUE(jp.boxes.calls()[0].text.contains(aside)) << jp.boxes.calls()[0].text.toStdString();

        ASSERT_NE(jp.start(), nullptr);
        jp.stop();
        EXPECT_EQ(jp.count("SELECT count(*) FROM tb_op_tm WHERE f_opid = 'later'"), 1);
        EXPECT_EQ(jp.count("SELECT count(*) FROM tb_op_tm"), 1);
        EXPECT_EQ(apptest::readFile(aside), c.journal);
        EXPECT_EQ(jp.boxes.calls().size(), 1u);
    }
}

TEST(KeptWritesJournal, AStartThatCannotReadTheMarkWritesNothingTwice) {
    const struct {
        const char* name;
        bool killedAfterAKeep; // the run keeps a write of its own while it cannot tell, and is killed
    } cases[] = {
        {"the retry writes what is left", false},
        {"a write kept meanwhile, then the run killed", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JournalProgram jp;
        // A run keeps a write while another program holds the lock, writes it once the lock goes, and
        // stops before it can remove its journal.
        QByteArray left;
        {
            Db db;
            ASSERT_TRUE(db.open(jp.db()));
            db.setJournal(jp.journal());
            {
                testsupport::DatabaseLock other(jp.db());
                ASSERT_TRUE(other.held());
                ASSERT_TRUE(apptest::logAttempt(&db, "once", 1001));
                left = jp.prog.readBytes("oprecord.mdb.pending");
            }
            ASSERT_TRUE(db.writePending());
        }
        ASSERT_FALSE(left.isEmpty());
        ASSERT_EQ(jp.count("SELECT count(*) FROM tb_op_tm"), 1);
        jp.prog.writeBytes("oprecord.mdb.pending", left);

        // The next start: the mark cannot be read while the journal is replayed (the system has no memory
        // to give for a moment).
        Globals::OpenConnection();
        Db* db = Globals::s_pConnection;
        ASSERT_NE(db, nullptr);
        sqlite3_hard_heap_limit64(sqlite3_memory_used());
        db->replayJournal();
        sqlite3_hard_heap_limit64(0);
        if (c.killedAfterAKeep) {
            ASSERT_TRUE(apptest::logAttempt(db, "meanwhile", 1002));
            // Nothing more of this run reaches the disk; the next start finds its journal.
            Globals::CloseConnection();
            ASSERT_NE(jp.start(), nullptr);
        }
        EXPECT_TRUE(apptest::waitUntil([&] { return !Globals::s_pConnection->hasPending(); }));
        jp.stop();

        EXPECT_EQ(jp.count("SELECT count(*) FROM tb_op_tm WHERE f_opid = 'once'"), 1);
        EXPECT_EQ(jp.count("SELECT count(*) FROM tb_op_tm WHERE f_opid = 'meanwhile'"),
                  c.killedAfterAKeep ? 1 : 0);
        EXPECT_FALSE(QFileInfo::exists(jp.journal()));
        EXPECT_EQ(jp.log().filter("not known whether it wrote").size(), 1)
            << jp.log().join('\n').toStdString();
    }
}

TEST(KeptWritesJournal, AUnitTheDatabaseNeverTakesIsDroppedAfterItsTriesAndTheLearnerToldOnce) {
    JournalProgram jp;
    // The unit of this run's row makes the database grow by more than the files of this process may: a
    // limit of the system (a quota, a file size limit) that small writes stay under.
    {
        Db db;
        ASSERT_TRUE(db.open(jp.db()));
        ASSERT_TRUE(
            db.exec("CREATE TRIGGER grows AFTER INSERT ON tb_op_login WHEN NEW.f_sessionid = 'too big' "
                    "BEGIN INSERT INTO tb_rawdata (f_id, f_data) VALUES (-7, zeroblob(6000000)); END"));
    }
    struct rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto xfsz = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = before;
    limited.rlim_cur = 3 * 1024 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);

    std::vector<int> kept;
    for (int run = 1; run <= 4; ++run) {
        Db* db = jp.start();
        ASSERT_NE(db, nullptr);
        if (run == 1) {
            EXPECT_TRUE(apptest::logRun(db, "too big"));
            EXPECT_TRUE(apptest::logAttempt(db, "behind it", 1001));
        }
        kept.push_back(int(jp.count("SELECT count(*) FROM tb_op_tm")));
        // The run's exit: a last try, which does not use up one of the unit's.
        Globals::WritePendingRecords();
        jp.stop();
    }
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, xfsz);

    // Held back for the runs of its tries, then dropped: what came after it is written, once.
    EXPECT_EQ(kept, (std::vector<int>{0, 0, 1, 1}));
    EXPECT_EQ(jp.count("SELECT count(*) FROM tb_op_login"), 0);
    EXPECT_EQ(jp.count("SELECT count(*) FROM tb_rawdata WHERE f_id = -7"), 0);
    EXPECT_FALSE(QFileInfo::exists(jp.journal()));
    const QStringList dropped = jp.log().filter("dropped, refused in 3 runs");
    ASSERT_EQ(dropped.size(), 1) << jp.log().join('\n').toStdString();
    EXPECT_TRUE(dropped[0].contains("run: INSERT INTO tb_op_login")) << dropped[0].toStdString();
    ASSERT_EQ(jp.boxes.calls().size(), 1u);
    EXPECT_TRUE(jp.boxes.calls()[0].text.contains(QStringLiteral("无法保存")));
}

// The journal replays a statement by its number, so a statement whose text the database of a new course
// does not take would be kept and refused run after run: every one must run on the program's own schema.
TEST(KeptWritesJournal, EveryStatementTheProgramKeepsRunsOnTheProgramsOwnSchema) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("oprecord.mdb");
    ASSERT_TRUE(Db::createTemplate(path));
    Db db;
    ASSERT_TRUE(db.open(path));
    QSet<quint32> ids;
    for (const statements::Statement* st : statements::kAll) {
        SCOPED_TRACE(st->name);
        EXPECT_FALSE(ids.contains(st->id)) << "number given twice";
        ids.insert(st->id);
        EXPECT_EQ(statements::find(st->id), st);
        QVariantList values;
        for (qsizetype i = 0; i < QByteArray(st->text).count('?'); ++i)
            values << QVariant(qlonglong(i + 1));
        QString error;
        EXPECT_TRUE(db.exec(st->sql(), values, &error)) << error.toStdString();
    }
}

// A journal far larger than any the program writes, of a unit claiming a hundred megabytes of values of
// nothing, is set aside without being read: what the start holds in memory does not grow with the file.
TEST(KeptWritesJournal, AJournalLargerThanAnyRunWritesIsSetAsideUnread) {
    JournalProgram jp;
    constexpr qint64 kClaimed = qint64(100) << 20;
    {
        QByteArray head;
        QDataStream out(&head, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        out << QByteArray("velmora kept writes 2") << QUuid::createUuid().toRfc4122() << quint32(1)
            << quint32(1) << quint32(0) << QByteArray() << attemptId() << quint32(0x7FFFFFFF);
        jp.prog.writeBytes("oprecord.mdb.pending", head);
        // Zero bytes are values of no kind and no content, five bytes each.
        QFile file(jp.journal());
        ASSERT_TRUE(file.resize(kClaimed));
    }
    // The highest resident size of the process starts again from where it is now.
    const bool peakReset = [] {
        QFile refs(QStringLiteral("/proc/self/clear_refs"));
        return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
    }();
    const qint64 residentBefore = apptest::processStatus("VmRSS");

    ASSERT_NE(jp.start(), nullptr);
    const qint64 peak = apptest::processStatus("VmHWM");
    jp.stop();

    const QString aside = jp.journal() + ".unreadable";
    EXPECT_EQ(QFileInfo(aside).size(), kClaimed);
    EXPECT_FALSE(QFileInfo::exists(jp.journal()));
    ASSERT_EQ(jp.boxes.calls().size(), 1u);
    EXPECT_TRUE(jp.boxes.calls()[0].text.contains(aside)) << jp.boxes.calls()[0].text.toStdString();
    if (peakReset) {
        EXPECT_LT(peak - residentBefore, 32 * 1024) << "kB more at the highest";
    }
}

// Kept writes beyond what the journal's reader takes (four megabytes) stay out of the file, the newest first:
// the journal a later start reads holds the oldest, in order, and is never one that start sets aside. The
// run log names what was left out, and the learner is told once.
TEST(KeptWritesJournal, NeverGrowsPastWhatItsReaderTakes) {
    const struct {
        const char* name;
        bool lockGoes; // the other program lets go while the run goes on; else the run is killed
        qint64 arrived;
    } cases[] = {
        {"the lock goes: every write arrives", true, 5},
        {"the run is killed: what the journal held arrives", false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JournalProgram jp;
        Db* db = jp.start();
        ASSERT_NE(db, nullptr);
        {
            testsupport::DatabaseLock other(jp.db());
            ASSERT_TRUE(other.held());
            // Attempts of a megabyte each (an id no run makes, but a text the format carries whole).
            for (int k = 0; k < 5; ++k)
                ASSERT_TRUE(apptest::logAttempt(db, QString(512 * 1024, QChar(u'a' + k)), 1001 + k));
            EXPECT_LE(QFileInfo(jp.journal()).size(), qint64(4) << 20);
            QCoreApplication::processEvents();
            // A kill: nothing more of this run reaches the disk.
            if (!c.lockGoes)
                Globals::CloseConnection();
        }
        EXPECT_EQ(jp.boxes.calls().size(), 1u);
        const QStringList leftOut = jp.log().filter("beyond what the journal");
        ASSERT_EQ(leftOut.size(), 2) << jp.log().join('\n').left(2000).toStdString();
        EXPECT_TRUE(leftOut[0].contains(QString(512 * 1024, QChar(u'd'))));
        EXPECT_TRUE(leftOut[1].contains(QString(512 * 1024, QChar(u'e'))));
        if (c.lockGoes) {
            EXPECT_TRUE(Globals::WritePendingRecords());
            Globals::CloseConnection();
        }

        ASSERT_NE(jp.start(), nullptr);
        jp.stop();
        EXPECT_EQ(jp.count("SELECT count(*) FROM tb_op_tm"), c.arrived);
        EXPECT_EQ(jp.count("SELECT count(DISTINCT f_id) FROM tb_op_tm WHERE f_id <= 1003"), 3);
        EXPECT_FALSE(QFileInfo::exists(jp.journal() + ".unreadable"));
        EXPECT_FALSE(QFileInfo::exists(jp.journal()));
        EXPECT_EQ(jp.boxes.calls().size(), 1u);
    }
}

// Only the program's statements are kept, by their number: SQL text is never taken for one of them, even
// text equal to one.
TEST(KeptWritesJournal, AWriteIsKeptByItsStatementNeverByItsText) {
    JournalProgram jp;
    Db* db = jp.start();
    ASSERT_NE(db, nullptr);
    {
        testsupport::DatabaseLock other(jp.db());
        ASSERT_TRUE(other.held());
        EXPECT_TRUE(db->write(statements::kAttempt, apptest::attemptValues("kept", 1001)));
        EXPECT_FALSE(db->write(apptest::kAttemptSql, apptest::attemptValues("text", 1002)));
        EXPECT_FALSE(db->write(statements::kAttempt.sql(), apptest::attemptValues("text", 1003)));
    }
    EXPECT_TRUE(Globals::WritePendingRecords());
    jp.stop();
    EXPECT_EQ(jp.count("SELECT count(*) FROM tb_op_tm WHERE f_opid = 'kept'"), 1);
    EXPECT_EQ(jp.count("SELECT count(*) FROM tb_op_tm WHERE f_opid = 'text'"), 0);
    EXPECT_EQ(jp.log().filter("not one of the program's statements").size(), 2)
        << jp.log().join('\n').toStdString();
}
