// Learning-record database: opening and creation, values on their way in and out, errors, threads.
#include "app/db.h"
#include "app/globals.h"
#include "app/korvelapp.h"
#include "app/records.h"
#include "platform/clock.h"
#include "platform/textfile.h"
#include "tests/app/appfixture.h"
#include "tests/common/testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using apptest::allTables;
using apptest::tablesOf;
using testsupport::TempProgram;

namespace {

// The run-log line that marks a failed open; the tests expect it in the log exactly when the
// database did not open.
const QString kOpenFailed = QStringLiteral("打开题库oprecord.mdb失败");

// A program folder whose run log is named, so the failure line can be read back.
struct LoggedProgram {
    TempProgram prog;
    CKorvelApp app;
    // Declared last, so it is destroyed first: the connection is closed and the catalogue emptied
    // before the app object and the program folder are destroyed.
    apptest::CleanState clean;
    // A fixed session id names the run log, so log() reads pf_blue/vlm-dbtest.txt through
    // logLines.
    LoggedProgram() { app.m_strSessionID = QStringLiteral("vlm-dbtest"); }
    QStringList log() const { return apptest::logLines(prog, app.m_strSessionID); }
    // The database path the program opens, at the top of the program folder.
    QString db() const { return prog.file("oprecord.mdb"); }
};

// Opens the database on a thread that works as an ordinary user: permissions do not bind the superuser, and
// the file-system user id belongs to the calling thread only. `then` runs on that thread after the open.
bool openAsOrdinaryUser(const std::function<void()>& then = {}) {
    // Written on the worker thread and read only after join(), so no lock is needed.
    std::optional<bool> opened;
    std::thread worker([&] {
        // Only when running as the superuser is the file-system id changed, and only for this
        // thread; the main thread and the rest of the test keep their own rights.
        if (geteuid() == 0)
            setfsuid(65534);
        // Open and check on the same thread, so the changed file-system id governs every file the
        // open touches.
        Globals::OpenConnection();
        opened = Globals::s_pConnection != nullptr;
        if (then)
            then();
    });
    // The worker finishes the open and `then` before the result is read.
    worker.join();
    return opened.value_or(true);
}

QStringList scratchFiles(const TempProgram& prog) {
    // Hidden files count too, so a leftover scratch file with a leading dot is still caught.
    return QDir(prog.path()).entryList({"*.tmp"}, QDir::Files | QDir::Hidden);
}

// The rows a run leaves in the tables it writes, as "table:rows" texts in table order.
QStringList recordCounts(const QString& db) {
    // For a database with three attempts and nothing else, the result starts "tb_op_tm:3",
    // "tb_op_test:0"; an unreadable file gives "-1" counts, since scalar returns -1.
    QStringList out;
    for (const char* table : {"tb_op_tm", "tb_op_test", "tb_st_test", "tb_st_tm", "tb_op_login"})
        out << QStringLiteral("%1:%2")
                   .arg(QLatin1String(table))
                   .arg(apptest::scalar(db,
                                        QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))));
    return out;
}

// The attempt ids of tb_op_tm in the order they were written, comma-separated; empty when unreadable.
QString attemptsInOrder(const QString& path) {
    Db db;
    if (!db.open(path))
        return QString();
    // The inner query feeds the ids in rowid order, so "op1,op2,op3" means the rows were inserted
    // in that order.
    Db::Query q(&db, "SELECT group_concat(f_opid) FROM (SELECT f_opid FROM tb_op_tm ORDER BY rowid)");
    return q.next() ? q.getText(0) : QString();
}

} // namespace

TEST(Database, OpenCreatesFromTheTemplateOrFallsBackToTextFiles) {
    // A template that does not start with the SQLite header, so the open must fall back to the
    // built-in tables.
    const QByteArray accessTemplate =
        QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(2000, 'j');
    const QByteArray garbage = "this is no database, just some text";
    // Carries the SQLite header text but filler after it: recognised as SQLite, yet not openable.
    const QByteArray damaged = QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\xAB');
    struct Case {
        const char* name;
        std::function<void(const TempProgram&)> setup;
        bool open;
        int templateRows;  // marker rows of the SQLite template found in the database
        int earlierRows;   // rows of an earlier run found in the database
        // `{}` is a null array, so no byte check; QByteArray("") is empty but not null, so the
        // file must keep exactly the bytes it had before the open.
        QByteArray keptDb; // the exact bytes oprecord.mdb must keep, when it existed (empty: those it had)
    };
    const Case cases[] = {
        {"SQLite template is copied",
         [](const TempProgram& p) { apptest::writeSQLiteTemplate(p); },
         true,
         1,
         0,
         {}},
        {"template found whatever the letter case",
         [](const TempProgram& p) { apptest::writeSQLiteTemplate(p, "DAT/TmDb/0001.DAT"); },
         true,
         1,
         0,
         {}},
        {"non-SQLite template gets the built-in tables",
         [&](const TempProgram& p) { p.writeBytes("dat/tmdb/0001.dat", accessTemplate); },
         true,
         0,
         0,
         {}},
        {"existing database is kept with its rows",
         [](const TempProgram& p) {
             // The template with its marker row is present too; templateRows 0 then shows the
             // existing database was not replaced by a copy.
             apptest::writeSQLiteTemplate(p);
             ASSERT_TRUE(Db::createTemplate(p.file("oprecord.mdb")));
             Db db;
             ASSERT_TRUE(db.open(p.file("oprecord.mdb")));
             ASSERT_TRUE(db.exec("INSERT INTO tb_op_login (f_sessionid) VALUES ('earlier run')"));
         },
         true,
         0,
         1,
         {}},
        {"neither database nor template", [](const TempProgram&) {}, false, 0, 0, {}},
        {"garbage database left untouched",
         [&](const TempProgram& p) {
             apptest::writeSQLiteTemplate(p);
             // The template is present, so a failed open here comes from the garbage file and not
             // from a missing template.
             p.writeBytes("oprecord.mdb", garbage);
         },
         false, 0, 0, garbage},
        {"damaged SQLite database left untouched",
         [&](const TempProgram& p) {
             apptest::writeSQLiteTemplate(p);
             p.writeBytes("oprecord.mdb", damaged);
         },
         false, 0, 0, damaged},
        {"SQLite file without the tables gets them",
         [](const TempProgram& p) {
             Db::createTemplate(p.file("oprecord.mdb"));
             Db db;
             ASSERT_TRUE(db.open(p.file("oprecord.mdb")));
             // A valid SQLite file with no tables at all; the open must create every table.
             for (const QString& table : allTables())
                 ASSERT_TRUE(db.exec("DROP TABLE " + table));
         },
         true,
         0,
         0,
         {}},
        {"SQLite file with some of the tables gets the others and keeps its rows",
         [](const TempProgram& p) {
             Db::createTemplate(p.file("oprecord.mdb"));
             Db db;
             ASSERT_TRUE(db.open(p.file("oprecord.mdb")));
             ASSERT_TRUE(db.exec("INSERT INTO tb_op_login (f_sessionid) VALUES ('earlier run')"));
             // Three tables are dropped while the login row stays, so the open must add only what
             // is missing.
             for (const char* table : {"tb_st_tm", "tb_st_video", "tb_rawdata"})
                 ASSERT_TRUE(db.exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table))));
         },
         true,
         0,
         1,
         {}},
        {"database that opens read-only (a newer format) left untouched",
         [](const TempProgram& p) {
             Db::createTemplate(p.file("oprecord.mdb"));
             QByteArray bytes = p.readBytes("oprecord.mdb");
             bytes[18] = 3; // the write version: SQLite reads such a file but will not write it
             p.writeBytes("oprecord.mdb", bytes);
         },
         false, 0, 0, QByteArray("")},
        {"empty database file left untouched",
         [](const TempProgram& p) {
             apptest::writeSQLiteTemplate(p);
             // A zero-byte file: the expectations require the open to fail and the file to stay
             // empty rather than be filled with a schema.
             p.writeBytes("oprecord.mdb", QByteArray());
         },
         false, 0, 0, QByteArray("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder, app and CleanState per case, so no connection or catalogue state leaks
        // between cases.
        LoggedProgram lp;
        c.setup(lp.prog);
        // Taken before the open, so a case with empty keptDb can compare against the file as it
        // was.
        const QByteArray dbBefore = lp.prog.readBytes("oprecord.mdb");
        const QByteArray templateBefore = lp.prog.readBytes("dat/tmdb/0001.dat");

        Globals::OpenConnection();

        EXPECT_EQ(Globals::s_pConnection != nullptr, c.open);
        EXPECT_EQ(lp.log().contains(kOpenFailed), !c.open);
        if (c.open) {
            // Closed before the file is read through separate connections below.
            Globals::CloseConnection();
            // allTables is listed in the same sorted order that tablesOf returns.
            EXPECT_EQ(tablesOf(lp.db()), allTables());
            EXPECT_EQ(apptest::scalar(lp.db(),
                                      "SELECT count(*) FROM tb_localversion WHERE f_filename = 'template'"),
                      c.templateRows);
            EXPECT_EQ(apptest::scalar(lp.db(), "SELECT count(*) FROM tb_op_login"), c.earlierRows);
        }
        // Non-null keptDb: the file must still exist with the expected bytes.
        if (!c.keptDb.isNull()) {
            EXPECT_TRUE(QFile::exists(lp.db()));
            EXPECT_EQ(lp.prog.readBytes("oprecord.mdb"), c.keptDb.isEmpty() ? dbBefore : c.keptDb);
        } else if (!c.open) {
            // A failed open with no earlier file must not leave a new database behind.
            EXPECT_FALSE(QFile::exists(lp.db()));
        }
        // The template is only ever read, whatever the case.
        EXPECT_EQ(lp.prog.readBytes("dat/tmdb/0001.dat"), templateBefore);
        // Any *.tmp file left in the folder is printed with the failure.
        EXPECT_TRUE(scratchFiles(lp.prog).isEmpty()) << scratchFiles(lp.prog).join(' ').toStdString();
    }
}

TEST(Database, UnwritableProgramFolderFallsBackToTextFiles) {
    LoggedProgram lp;
    apptest::writeSQLiteTemplate(lp.prog);
    // The database would go into the program folder; only the skin folder (the run log) stays writable.
    QFile::setPermissions(lp.prog.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                              QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // Qt's permission flags use one hex digit per class, so 0x7777 grants everything to owner,
    // user, group and others; the worker's other file-system id can still write the run log.
    QFile::setPermissions(lp.prog.file("pf_blue"), QFile::Permissions(0x7777));

    const bool opened = openAsOrdinaryUser();
    // Makes the folder writable again for its owner before the checks and the end of the test.
    QFile::setPermissions(lp.prog.path(), QFile::Permissions(0x7700));

    EXPECT_FALSE(opened);
    EXPECT_FALSE(QFile::exists(lp.db()));
    EXPECT_TRUE(scratchFiles(lp.prog).isEmpty());
    EXPECT_TRUE(lp.log().contains(kOpenFailed));
}

TEST(Database, ADatabaseTheUserMayNotWriteFallsBackToTextFiles) {
    LoggedProgram lp;
    ASSERT_TRUE(Db::createTemplate(lp.db()));
    // Readable by everyone, writable by its owner alone; the folders stay writable.
    QFile::setPermissions(lp.db(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // Folders open to everyone, so a failure can only come from the database file's own
    // permissions.
    QFile::setPermissions(lp.prog.path(), QFile::Permissions(0x7777));
    QFile::setPermissions(lp.prog.file("pf_blue"), QFile::Permissions(0x7777));
    const QByteArray before = lp.prog.readBytes("oprecord.mdb");

    // The insert runs on the worker after the failed open and must reach neither the file nor
    // anything else.
    const bool opened = openAsOrdinaryUser(
        [] { Globals::ExecuteSQL("INSERT INTO tb_op_login (f_sessionid) VALUES ('lost')"); });
    QFile::setPermissions(lp.prog.path(), QFile::Permissions(0x7700));

    EXPECT_FALSE(opened);
    // Byte-for-byte unchanged: the open did not write to the file either.
    EXPECT_EQ(lp.prog.readBytes("oprecord.mdb"), before);
    EXPECT_TRUE(lp.log().contains(kOpenFailed));
}

TEST(Database, ARunAsAnotherUserOpensThroughLinksOnlyADatabaseOfTheFolderOwner) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only a run as the superuser can be another user than the folder's owner";
    // The owner given to the learner's folder and files, so the run as superuser is another user
    // than the folder owner.
    constexpr uid_t kOwner = 65534;
    QTemporaryDir rootsOwn;
    ASSERT_TRUE(rootsOwn.isValid());
    // Lives in a temporary folder owned by the superuser, outside the program folder.
    const QString secret = rootsOwn.filePath(QStringLiteral("secret.db"));
    auto link = [](const QString& to, const QString& at) { ASSERT_TRUE(QFile::link(to, at)); };
    auto own = [](const QString& path) {
        // lchown changes the owner of a link itself, not of the file it points to.
        ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), kOwner, kOwner), 0);
    };

    struct Case {
        const char* name;
        std::function<void(const TempProgram&)>
            arrange;         // the learner's database, made in the learner's folder
        const char* landsIn; // where the run's row lands, relative to the program folder; nullptr: refused
    };
    const Case cases[] = {
        {"database linked to the superuser's file",
         [&](const TempProgram& p) { link(secret, p.file("oprecord.mdb")); }, nullptr},
        {"a link to a link to the superuser's file",
         [&](const TempProgram& p) {
             link(secret, p.file("hop"));
             // A relative target, resolved in the program folder, so the chain is oprecord.mdb to
             // hop to the secret file.
             link(QStringLiteral("hop"), p.file("oprecord.mdb"));
         },
         nullptr},
        {"database linked to the learner's own file",
         [&](const TempProgram& p) {
             p.mkdir("mine");
             ASSERT_TRUE(Db::createTemplate(p.file("mine/records.db")));
             own(p.file("mine"));
             own(p.file("mine/records.db"));
             link(QStringLiteral("mine/records.db"), p.file("oprecord.mdb"));
         },
         "mine/records.db"},
        {"no link",
         [&](const TempProgram& p) {
             ASSERT_TRUE(Db::createTemplate(p.file("oprecord.mdb")));
             own(p.file("oprecord.mdb"));
         },
         "oprecord.mdb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The secret file is made anew each case, so one case's effects cannot carry into the
        // next.
        QFile::remove(secret);
        ASSERT_TRUE(Db::createTemplate(secret));
        ::chmod(QFile::encodeName(secret).constData(), 0600);
        // Kept to show later that the secret file's bytes never changed.
        const QByteArray secretBytes = textfile::readBytes(secret).value_or(QByteArray());
        ASSERT_FALSE(secretBytes.isEmpty());

        LoggedProgram lp;
        // Both the program folder and the skin folder belong to the learner's user.
        for (const QString& dir : {lp.prog.path(), lp.prog.file("pf_blue")})
            own(dir);
        c.arrange(lp.prog);
        QStringList refused;
        int firsts = 0;
        // Collects each refused path and counts the refusals flagged as first; a refused link case
        // must yield exactly one of each, for the database path.
        textfile::setRefusalSink([&](const QString& path, bool first, int) {
            refused << path;
            firsts += first ? 1 : 0;
        });

        Globals::OpenConnection();
        const bool opened = Globals::s_pConnection != nullptr;
        // Attempted in every case; where the open was refused it must land nowhere.
        Globals::ExecuteSQL("INSERT INTO tb_op_login (f_sessionid) VALUES ('root run')");
        Globals::CloseConnection();
        textfile::setRefusalSink({});

        EXPECT_EQ(textfile::readBytes(secret), secretBytes);
        // Only the secret file is in that folder: no journal or other companion file appeared next
        // to it.
        EXPECT_EQ(QDir(rootsOwn.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("secret.db")});
        // Opened exactly when the link stays inside files the folder owner owns.
        EXPECT_EQ(opened, c.landsIn != nullptr);
        if (c.landsIn) {
            // The row reached the file the link resolves to, not some other copy.
            EXPECT_EQ(apptest::scalar(lp.prog.file(QString::fromUtf8(c.landsIn)),
                                      "SELECT count(*) FROM tb_op_login WHERE f_sessionid = 'root run'"),
                      1);
            EXPECT_TRUE(refused.isEmpty());
        } else {
            EXPECT_TRUE(lp.log().contains(kOpenFailed));
            EXPECT_EQ(refused, QStringList{lp.db()});
            EXPECT_EQ(firsts, 1);
        }
    }
}

TEST(Database, ValuesRoundTripThroughBoundParameters) {
    LoggedProgram lp;
    apptest::writeSQLiteTemplate(lp.prog);
    Globals::OpenConnection();
    ASSERT_NE(Globals::s_pConnection, nullptr);

    // 29 February 2040 is a leap day, and its seconds exceed 32-bit signed time.
    const qint64 after2038 =
        QDateTime(QDate(2040, 2, 29), QTime(23, 59, 59), Qt::LocalTime).toSecsSinceEpoch();
    struct TextCase {
        QVariant filename;
        qint64 lastchange;
    };
    // Quotes, backslashes and statement text go in bound, never spliced; "" and a null QVariant
    // stay distinct; 0x7fffffff and 2^32 + 5 check the 64-bit range; 5000 CJK characters check
    // long text.
    const TextCase texts[] = {
        {QStringLiteral("it's 视频.avi"), 1},
        {QStringLiteral("a \"quoted\" \\ path'; DROP TABLE tb_st_video; --"), -1},
        {QStringLiteral(""), 0x7fffffff},
        {QVariant(), after2038},
        {QString(5000, QChar(0x8BFE)), (qint64(1) << 32) + 5},
    };
    for (int i = 0; i < int(std::size(texts)); ++i)
        ASSERT_TRUE(
            Globals::ExecuteSQL("INSERT INTO tb_st_video (f_kmid, f_filename, f_lastchange) VALUES (?, ?, ?)",
                                {i, texts[i].filename, texts[i].lastchange}));
    for (int i = 0; i < int(std::size(texts)); ++i) {
        SCOPED_TRACE(i);
        Db::Query q(Globals::s_pConnection, "SELECT * FROM tb_st_video WHERE f_kmid = ?", {i});
        ASSERT_TRUE(q.next());
        // Looked up as "F_FILENAME" and then as "f_filename", so the column name matches
        // regardless of letter case.
        EXPECT_EQ(q.isNull("F_FILENAME"), texts[i].filename.isNull());
        // A null QVariant's toString() is "", so NULL reads back as an empty text here while
        // isNull tells the two apart.
        EXPECT_EQ(q.getText("f_filename"), texts[i].filename.toString());
        EXPECT_EQ(q.getInt64("f_lastchange"), texts[i].lastchange);
        // One row per f_kmid: the id i of each case.
        EXPECT_FALSE(q.next());
    }
    // The text form of a time after 2038 is written in full, without wrapping.
    EXPECT_EQ(clockservice::dateTimeText(after2038), QStringLiteral("2040-02-29 23:59:59"));
    ASSERT_TRUE(Globals::ExecuteSQL("INSERT INTO tb_op_login (f_sessionid, f_start) VALUES ('late', ?)",
                                    {clockservice::dateTimeText(after2038)}));
    {
        Db::Query q(Globals::s_pConnection, "SELECT f_start FROM tb_op_login WHERE f_sessionid = 'late'");
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.getText(0), QStringLiteral("2040-02-29 23:59:59"));
    }

    // Embedded zero bytes, a 70000-byte blob and an empty one.
    const QByteArray blobs[] = {QByteArray("\x00\x01\xff\x00", 4), QByteArray(70000, '\x5a'), QByteArray("")};
    for (int i = 0; i < int(std::size(blobs)); ++i)
        ASSERT_TRUE(
            Globals::ExecuteSQL("INSERT INTO tb_rawdata (f_id, f_data) VALUES (?, ?)", {i + 1, blobs[i]}));
    // NULL, as against the empty blob of id 3, which must read back as not null.
    ASSERT_TRUE(Globals::ExecuteSQL("INSERT INTO tb_rawdata (f_id, f_data) VALUES (9, NULL)"));
    Db::Query q(Globals::s_pConnection, "SELECT f_id, f_data FROM tb_rawdata ORDER BY f_id");
    for (int i = 0; i < int(std::size(blobs)); ++i) {
        ASSERT_TRUE(q.next());
        EXPECT_FALSE(q.isNull("f_data")) << i;
        EXPECT_EQ(q.getBlob("f_data"), blobs[i]) << i;
    }
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.isNull("f_data"));
    // A NULL blob reads as an empty array.
    EXPECT_EQ(q.getBlob("f_data").size(), 0);
}

TEST(Database, KeyTextsIgnoreCaseAndStatusRowsAreOnePerUserSubjectAndId) {
    LoggedProgram lp;
    apptest::writeSQLiteTemplate(lp.prog);
    Globals::OpenConnection();
    ASSERT_NE(Globals::s_pConnection, nullptr);
    const QString db = lp.db();

    ASSERT_TRUE(Globals::ExecuteSQL(
        "INSERT INTO tb_st_video (f_userid, f_filename) VALUES ('default', 'Lesson.AVI')"));
    // Deleting with the lower-case name removes 'Lesson.AVI', so comparisons on f_filename ignore
    // letter case.
    ASSERT_TRUE(
        Globals::ExecuteSQL("DELETE FROM tb_st_video WHERE f_filename = ?", {QStringLiteral("lesson.avi")}));
    EXPECT_EQ(apptest::scalar(db, "SELECT count(*) FROM tb_st_video"), 0);

    for (const char* table : {"tb_st_tm", "tb_st_test"}) {
        SCOPED_TRACE(table);
        const QString insert =
            QStringLiteral("INSERT INTO %1 (f_userid, f_kmid, f_id) VALUES (?, ?, ?)").arg(table);
        EXPECT_TRUE(Globals::ExecuteSQL(insert, {"default", 1, 1001}));
        // 'DEFAULT' collides with 'default' on (f_userid, f_kmid, f_id), so user ids compare
        // without letter case.
        EXPECT_FALSE(Globals::ExecuteSQL(insert, {"DEFAULT", 1, 1001}));
        EXPECT_TRUE(Globals::ExecuteSQL(insert, {"other", 1, 1001}));
        EXPECT_TRUE(Globals::ExecuteSQL(insert, {"default", 2, 1001}));
        // 'Default' hits the existing default/1/1001 row and updates it; the rows stay default/1,
        // other/1 and default/2, which makes 3.
        EXPECT_TRUE(Globals::ExecuteSQL(
            insert + " ON CONFLICT (f_userid, f_kmid, f_id) DO UPDATE SET f_kmid = excluded.f_kmid",
            {"Default", 1, 1001}));
        EXPECT_EQ(apptest::scalar(db, QStringLiteral("SELECT count(*) FROM %1").arg(table)), 3);
    }
}

TEST(Database, WriteErrorsAreSilentAndReadErrorsAreShown) {
    LoggedProgram lp;
    // Records message boxes instead of showing them, so the test can count them.
    testsupport::ScriptedMessageBoxes boxes;

    // Text-file mode: statements and reads do nothing.
    EXPECT_FALSE(Globals::ExecuteSQL("DELETE FROM tb_rawdata"));
    {
        // No connection is open yet: the query yields no row and does not count as failed.
        Db::Query q(Globals::s_pConnection, "SELECT * FROM tb_rawdata");
        EXPECT_FALSE(q.next());
        EXPECT_FALSE(q.failed());
    }

    apptest::writeSQLiteTemplate(lp.prog);
    Globals::OpenConnection();
    ASSERT_NE(Globals::s_pConnection, nullptr);
    EXPECT_FALSE(Globals::ExecuteSQL("INSERT INTO no_such_table VALUES (1)"));
    // One value for two placeholders fails like the unknown table above; neither shows a box.
    EXPECT_FALSE(Globals::ExecuteSQL("INSERT INTO tb_rawdata (f_id, f_data) VALUES (?, ?)", {1}));
    EXPECT_TRUE(boxes.calls().empty());

    {
        // A failed read is shown once, with a message naming the table.
        Db::Query q(Globals::s_pConnection, "SELECT * FROM no_such_table");
        EXPECT_FALSE(q.next());
        EXPECT_TRUE(q.failed());
    }
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_TRUE(boxes.calls()[0].text.contains("no_such_table"));

    // The second row fails to compute: the first stays read, the failure is shown once.
    ASSERT_TRUE(Globals::ExecuteSQL("INSERT INTO tb_rawdata (f_id) VALUES (5), (?)", {qint64(INT64_MIN)}));
    boxes.clear();
    {
        // abs() of INT64_MIN overflows in SQLite, so the second row fails while the first, 5, is
        // already read.
        Db::Query q(Globals::s_pConnection, "SELECT f_id, abs(f_id) AS a FROM tb_rawdata ORDER BY rowid");
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.getInt("a"), 5);
        // After the failure next() keeps returning false and the one box is not repeated.
        EXPECT_FALSE(q.next());
        EXPECT_TRUE(q.failed());
        EXPECT_FALSE(q.next());
    }
    EXPECT_EQ(boxes.calls().size(), 1u);

    // A statement arriving after the close (a late worker) finds no handle.
    Db* late = Globals::s_pConnection;
    // Closing clears the global pointer but the statement below still goes through the old Db.
    Globals::CloseConnection();
    EXPECT_EQ(Globals::s_pConnection, nullptr);
    EXPECT_FALSE(late->exec("DELETE FROM tb_rawdata"));
    // The two rows, 5 and INT64_MIN, are still there: the late DELETE did nothing.
    EXPECT_EQ(apptest::scalar(lp.db(), "SELECT count(*) FROM tb_rawdata"), 2);
}

TEST(Database, WorkerStatementsNeverRunInsideAReadOrATransaction) {
    LoggedProgram lp;
    apptest::writeSQLiteTemplate(lp.prog);
    Globals::OpenConnection();
    ASSERT_NE(Globals::s_pConnection, nullptr);
    // Many single-statement commits: no need to wait for the disk on each.
    ASSERT_TRUE(Globals::ExecuteSQL("PRAGMA synchronous = OFF"));
    {
        // 200 rows in one commit, as a base for the reads below.
        Db::Transaction seed(Globals::s_pConnection);
        for (int i = 0; i < 200; ++i)
            ASSERT_TRUE(Globals::ExecuteSQL("INSERT INTO tb_rawdata (f_id) VALUES (?)", {i}));
        ASSERT_TRUE(seed.commit());
    }

    constexpr int kPerWorker = 300;
    // Each worker decrements it when done; the main loop runs until both have.
    std::atomic<int> running{2};
    std::atomic<int> succeeded{0};
    auto work = [&](int base) {
        for (int i = 0; i < kPerWorker; ++i)
            if (Globals::ExecuteSQL("INSERT INTO tb_rawdata (f_id, f_data) VALUES (?, ?)",
                                    {base + i, QByteArray("work")}))
                ++succeeded;
        --running;
    };
    // Distinct id bases, 10000 and 20000, keep the two workers' rows apart.
    std::thread a(work, 10000);
    std::thread b(work, 20000);

    int reads = 0;
    int rollbacks = 0;
    // The main thread alternates a slow full read with a transaction that is never committed, for
    // as long as the workers write.
    while (running > 0) {
        {
            // The count is taken once, when the read starts: a row added during the read would show.
            Db::Query q(
                Globals::s_pConnection,
                "SELECT f_id, (SELECT count(*) FROM tb_rawdata) AS total FROM tb_rawdata ORDER BY rowid");
            int seen = 0;
            int total = -1;
            while (q.next()) {
                if (total < 0)
                    total = q.getInt("total");
                // A pause every 20 rows gives the workers room to try their writes while the read
                // is open.
                if (++seen % 20 == 0)
                    std::this_thread::sleep_for(std::chrono::microseconds(300));
            }
            EXPECT_FALSE(q.failed());
            // Every row counted at the start was read and no more: no worker row entered while the
            // read ran.
            EXPECT_EQ(seen, total);
            ++reads;
        }
        {
            // Rows the workers add while a bulk save is open must survive its rollback.
            Db::Transaction t(Globals::s_pConnection);
            for (int i = 0; i < 20; ++i) {
                // No commit follows, so the transaction's end rolls back these -1 rows.
                Globals::ExecuteSQL("INSERT INTO tb_rawdata (f_id) VALUES (-1)");
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
            ++rollbacks;
        }
    }
    a.join();
    b.join();
    EXPECT_GT(reads, 0);
    EXPECT_GT(rollbacks, 0);
    // Every worker insert reported success, none was lost to the reads or the rollbacks.
    EXPECT_EQ(succeeded, 2 * kPerWorker);
    Globals::CloseConnection();
    // 200 seed rows plus 2 × 300 worker rows makes 800; no -1 row remained.
    EXPECT_EQ(apptest::scalar(lp.db(), "SELECT count(*) FROM tb_rawdata"), 200 + 2 * kPerWorker);
}

TEST(Database, NestedTransactionLeavesTheDecisionToTheOuterOne) {
    LoggedProgram lp;
    apptest::writeSQLiteTemplate(lp.prog);
    Globals::OpenConnection();
    ASSERT_NE(Globals::s_pConnection, nullptr);
    {
        Db::Transaction outer(Globals::s_pConnection);
        {
            Db::Transaction inner(Globals::s_pConnection);
            ASSERT_TRUE(Globals::ExecuteSQL("INSERT INTO tb_rawdata (f_id) VALUES (1)"));
            // The inner commit returns true but leaves the decision to the outer transaction.
            EXPECT_TRUE(inner.commit());
        }
        ASSERT_TRUE(Globals::ExecuteSQL("INSERT INTO tb_rawdata (f_id) VALUES (2)"));
    } // rolled back: no commit
    {
        Db::Transaction t(Globals::s_pConnection);
        ASSERT_TRUE(Globals::ExecuteSQL("INSERT INTO tb_rawdata (f_id) VALUES (3)"));
        EXPECT_TRUE(t.commit());
    }
    Globals::CloseConnection();
    // Rows 1 and 2 went with the outer rollback; group_concat of the one row left is "3", read as
    // the integer 3.
    EXPECT_EQ(apptest::scalar(lp.db(), "SELECT group_concat(f_id) FROM tb_rawdata"), 3);
}

TEST(Database, TemplateHoldsEveryTableAndReplacesAnOldFileWhole) {
    TempProgram prog;
    prog.writeBytes("out/new/0001.dat", "old contents");
    const QString path = prog.file("out/new/0001.dat");
    ASSERT_TRUE(Db::createTemplate(path));
    EXPECT_TRUE(Db::isSQLiteFile(path));
    EXPECT_EQ(tablesOf(path), allTables());
    EXPECT_EQ(apptest::scalar(path, "SELECT count(*) FROM tb_st_tm"), 0);
    // Only the new file remains in the folder: the old contents were replaced, with no scratch
    // file beside it.
    EXPECT_EQ(QDir(prog.file("out/new")).entryList(QDir::Files), QStringList{"0001.dat"});

    // A folder that cannot be made: a failure with its reason.
    prog.writeBytes("afile", "x");
    QString error;
    // "afile" is a plain file, so no folder can be made under it; the error must carry a reason.
    EXPECT_FALSE(Db::createTemplate(prog.file("afile/0001.dat"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(Database, StatementTextForTheLog) {
    struct Case {
        const char* sql;
        QVariantList values;
        const char* text;
    };
    // Texts are quoted with doubled quotes, NULL written as NULL, blobs as X'..' hex, a '?' inside
    // a literal is left alone, and 2^33 appears in full as 8589934592.
    const Case cases[] = {
        {"INSERT INTO t VALUES (?, ?, ?, ?)",
         {QStringLiteral("it's"), 5, QVariant(), QByteArray("\x01\xff", 2)},
         "INSERT INTO t VALUES ('it''s', 5, NULL, X'01FF')"},
        {"SELECT * FROM t WHERE a = '?' AND b = ?",
         {qint64(1) << 33},
         "SELECT * FROM t WHERE a = '?' AND b = 8589934592"},
        {"UPDATE t SET a = ?", {QStringLiteral("视频")}, "UPDATE t SET a = '视频'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Db::sqlText(c.sql, c.values), QString::fromUtf8(c.text)) << c.sql;
}

TEST(Database, AKilledProgramLosesNoCommittedSaveAndLeavesAnIntactFile) {
    TempProgram prog;
    const QString path = prog.file("oprecord.mdb");
    ASSERT_TRUE(Db::createTemplate(path));

    // A second program saves question status rows, one save after another, and says after each commit
    // which rows it holds; it is killed while it saves. This process has the file open all the while,
    // as a second instance of the program would.
    int acks[2];
    ASSERT_EQ(pipe(acks), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child process saves forever; only the parent's kill ends it.
    if (child == 0) {
        close(acks[0]);
        Db db;
        if (!db.open(path))
            _exit(1);
        // Each save writes 20 rows under f_kmid equal to its number and acknowledges that number
        // after its commit.
        for (int save = 1;; ++save) {
            Db::Transaction tx(&db);
            for (int row = 0; row < 20; ++row)
                db.exec("INSERT INTO tb_st_tm (f_userid, f_kmid, f_id, f_status) VALUES ('kill', ?, ?, 1)",
                        {save, 1000 + row});
            // A failed commit or acknowledgement exits with 2, which the WIFSIGNALED check below
            // tells apart from a kill.
            if (!tx.commit() || write(acks[1], &save, sizeof save) != sizeof save)
                _exit(2);
        }
    }
    // With its write end closed here, the pipe reads end-of-file if the child dies early.
    close(acks[1]);
    Db reader;
    // Another connection keeps the file open throughout, as a second instance of the program
    // would.
    ASSERT_TRUE(reader.open(path));
    int committed = 0;
    int save = 0;
    // Reads acknowledgements until save 40 is committed, or until the pipe closes.
    while (committed < 40 && read(acks[0], &save, sizeof save) == sizeof save)
        committed = save;
    // The next save is under way (or about to be) when the program dies.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(acks[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving program ended by itself: " << status;
    // All 40 saves were acknowledged before the kill.
    ASSERT_EQ(committed, 40);
    reader.close();

    Db db;
    ASSERT_TRUE(db.open(path));
    {
        Db::Query check(&db, "PRAGMA integrity_check");
        ASSERT_TRUE(check.next());
        EXPECT_EQ(check.getText(0), QStringLiteral("ok"));
    }
    {
        Db::Query mode(&db, "PRAGMA journal_mode");
        ASSERT_TRUE(mode.next());
        // The file must be in WAL mode after the killed writer.
        EXPECT_EQ(mode.getText(0), QStringLiteral("wal"));
    }
    // Every acknowledged save is there whole; a save cut short is there whole or not at all.
    Db::Query saves(&db, "SELECT f_kmid, count(*) FROM tb_st_tm WHERE f_userid = 'kill' GROUP BY f_kmid "
                         "ORDER BY f_kmid");
    int expected = 1;
    // Saves must run 1, 2, 3 without a gap, each with all 20 rows; a save with a partial row count
    // fails.
    while (saves.next()) {
        EXPECT_EQ(saves.getInt(0), expected++);
        EXPECT_EQ(saves.getInt(1), 20);
    }
    // The last save found is at least the last one acknowledged.
    EXPECT_GE(expected - 1, committed);
}

// How long the exit waits for another program to let go of the database.
constexpr long long kExitLockWaitUs = 3000 * 1000;

TEST(Database, WritesRefusedWhileAnotherProgramHoldsTheLockArriveOnceItLetsGoOrAreReportedOnce) {
    enum class LetGo { WhileTheWindowRuns, WhileTheProgramExits, Never };
    const struct {
        const char* name;
        LetGo letGo;
        // Achieved with a folder at the journal's path, so no journal file can be created there.
        bool journalBlocked; // no file can be made where the kept writes are journalled
    } cases[] = {
        {"let go while the window runs", LetGo::WhileTheWindowRuns, false},
        {"let go while the program exits", LetGo::WhileTheProgramExits, false},
        {"never let go: the next start writes them", LetGo::Never, false},
        {"never let go, no journal: they are reported", LetGo::Never, true},
    };
    // Three attempts, the exam and its paper result, plus the mastered status row and the login
    // row that only the exit writes.
    const QStringList everyRow = {"tb_op_tm:3", "tb_op_test:1", "tb_st_test:1", "tb_st_tm:1",
                                  "tb_op_login:1"};
    const QStringList noRow = {"tb_op_tm:0", "tb_op_test:0", "tb_st_test:0", "tb_st_tm:0", "tb_op_login:0"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made before the app opens its connection, since connections opened earlier are not
        // watched.
        apptest::WindowThreadSqliteSleeps sleeps;
        int sleepsInTheWindow = -1;
        LoggedProgram lp;
        apptest::writeSQLiteTemplate(lp.prog);
        if (c.journalBlocked)
            lp.prog.mkdir("oprecord.mdb.pending");
        testsupport::ScriptedMessageBoxes boxes;
        std::unique_ptr<testsupport::DatabaseLock> other;
        qint64 longestPause = -1;
        QStringList inTheWindow;

        apptest::useStandIn(lp.app, [&](apptest::StandInMainWindow&) {
            apptest::loadOneMasteredQuestion();
            // The lock is taken after the program has opened the database, so each write below
            // meets it.
            other = std::make_unique<testsupport::DatabaseLock>(lp.db());
            ASSERT_TRUE(other->held());
            // The window goes on drawing while its records wait: a timer keeps its pace.
            apptest::WindowPace pace(10);
            // Attempts at questions, then an exam with its result as one unit.
            for (const char* op : {"op1", "op2", "op3"}) {
                // The write reports success although the lock refuses it: it is kept for later.
                EXPECT_TRUE(apptest::logAttempt(Globals::s_pConnection, op, 1001));
                QCoreApplication::processEvents();
            }
            {
                Db::Transaction exam(Globals::s_pConnection);
                EXPECT_TRUE(apptest::logExam(Globals::s_pConnection, "t", 9, 50));
                EXPECT_TRUE(apptest::storePaperResult(Globals::s_pConnection, 1, 9, 50));
                EXPECT_TRUE(exam.commit());
            }
            // A try of the retry timer at least.
            apptest::waitUntil([&] { return pace.elapsed() > 1500; }, 5000);
            sleepsInTheWindow = sleeps.count();
            // Nothing has reached the file yet.
            EXPECT_EQ(recordCounts(lp.db()), noRow);
            if (c.letGo == LetGo::WhileTheWindowRuns) {
                other->letGo();
                // Once the lock goes, a retry writes the kept rows while the window still runs.
                EXPECT_TRUE(apptest::waitUntil(
                    [&] { return apptest::scalar(lp.db(), "SELECT count(*) FROM tb_st_test") == 1; }));
            }
            inTheWindow = recordCounts(lp.db());
            longestPause = pace.longestPause();
        });
        lp.app.InitInstance();
        if (c.letGo == LetGo::WhileTheProgramExits)
            other->letGoIn(300);
        // Sleeps from here on are the exit's.
        const size_t exitStart = apptest::WindowThreadSqliteSleeps::now();
        lp.app.ExitInstance();
        // The exit waited for the lock no longer than the wait it gives another program, and only when
        // it had writes kept.
        const long long exitWaitUs = sleeps.microseconds(exitStart);
        // At most 3 s, the wait the exit gives another program.
        EXPECT_LE(exitWaitUs, kExitLockWaitUs);
        if (c.letGo != LetGo::WhileTheWindowRuns) {
            // With writes kept, the exit must at least have tried them under the lock.
            EXPECT_GT(exitWaitUs, 0) << "the exit never tried the kept writes";
        }

        // The window went on while the lock was held: nothing on its thread waited for the lock.
        EXPECT_EQ(sleepsInTheWindow, 0);
        EXPECT_GE(longestPause, 0);
        RecordProperty("longest_pause_ms", int(longestPause));
        // Released in every case, so the checks below read the file freely.
        other->letGo();
        if (c.letGo == LetGo::WhileTheWindowRuns) {
            // Only the window's writes; the status and login rows come at exit.
            EXPECT_EQ(inTheWindow, (QStringList{"tb_op_tm:3", "tb_op_test:1", "tb_st_test:1", "tb_st_tm:0",
                                                "tb_op_login:0"}));
        }
        if (c.letGo == LetGo::Never) {
            EXPECT_EQ(recordCounts(lp.db()), noRow);
            if (c.journalBlocked) {
                ASSERT_EQ(boxes.calls().size(), 1u);
                // With no journal, the kept writes are reported in one box containing this failure
                // text.
                EXPECT_TRUE(boxes.calls()[0].text.contains(QStringLiteral("未能保存")));
                // The rows never arrive in this case, so the checks that follow do not apply.
                continue;
            }
            EXPECT_TRUE(boxes.calls().empty());
            // The kept writes wait in the journal beside the database.
            EXPECT_TRUE(QFileInfo::exists(lp.db() + ".pending"));
            // The next start, the lock gone, writes them first.
            CKorvelApp next;
            next.InitInstance();
            EXPECT_EQ(recordCounts(lp.db()), everyRow);
            next.ExitInstance();
            // The next start wrote them and removed the journal.
            EXPECT_FALSE(QFileInfo::exists(lp.db() + ".pending"));
        }
        EXPECT_EQ(recordCounts(lp.db()), everyRow);
        EXPECT_TRUE(boxes.calls().empty());
        // The kept attempts kept their order.
        EXPECT_EQ(attemptsInOrder(lp.db()), QStringLiteral("op1,op2,op3"));
    }
}

TEST(Database, WritesKeptByAKilledProgramArriveAtTheNextStartOnce) {
    LoggedProgram lp;
    apptest::writeSQLiteTemplate(lp.prog);
    // Opening once makes oprecord.mdb from the template before the lock is taken.
    Globals::OpenConnection();
    ASSERT_NE(Globals::s_pConnection, nullptr);
    Globals::CloseConnection();
    const QString journal = lp.db() + ".pending";

    // A program keeps writes while another holds the lock, and is killed before the lock goes.
    auto other = std::make_unique<testsupport::DatabaseLock>(lp.db());
    ASSERT_TRUE(other->held());
    int acks[2];
    ASSERT_EQ(pipe(acks), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(acks[0]);
        Db db;
        if (!db.open(lp.db()))
            _exit(1);
        // Kept writes go to this journal file.
        db.setJournal(journal);
        apptest::logAttempt(&db, "op1", 1001);
        {
            Db::Transaction exam(&db);
            apptest::logExam(&db, "t", 9, 50);
            apptest::storePaperResult(&db, 1, 9, 50);
            exam.commit();
        }
        apptest::logAttempt(&db, "op2", 1002);
        // 'k' reports that writes were kept in the journal, 'w' that they went through despite the
        // lock.
        const char kept = db.hasPending() ? 'k' : 'w';
        if (write(acks[1], &kept, 1) != 1)
            _exit(2);
        // Waits for the kill, so it dies with writes still kept.
        pause();
        _exit(3);
    }
    close(acks[1]);
    char kept = 0;
    const bool acked = read(acks[0], &kept, 1) == 1;
    close(acks[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(acked) << status;
    ASSERT_EQ(kept, 'k');
    // The lock goes only after the child is dead.
    other.reset();
    const QStringList none = {"tb_op_tm:0", "tb_op_test:0", "tb_st_test:0", "tb_st_tm:0", "tb_op_login:0"};
    // The two attempts, the exam row and its paper result; nothing else was written.
    const QStringList all = {"tb_op_tm:2", "tb_op_test:1", "tb_st_test:1", "tb_st_tm:0", "tb_op_login:0"};
    ASSERT_EQ(recordCounts(lp.db()), none);
    ASSERT_TRUE(QFileInfo::exists(journal));
    // Copied so the journal can be put back for the second start.
    const QByteArray journalBytes = lp.prog.readBytes(QFileInfo(journal).fileName());

    // The next start writes them before its window reads anything; a start after it finds nothing more,
    // also when the journal is still there (a stop right after the write).
    for (const char* start : {"next start", "the journal left behind"}) {
        SCOPED_TRACE(start);
        QStringList seen;
        CKorvelApp app;
        // Read from inside the window: the kept rows must already be there.
        apptest::useStandIn(app, [&](apptest::StandInMainWindow&) { seen = recordCounts(lp.db()); });
        app.InitInstance();
        app.ExitInstance();
        EXPECT_EQ(seen, all);
        EXPECT_EQ(recordCounts(lp.db()), all);
        EXPECT_FALSE(QFileInfo::exists(journal));
        lp.prog.writeBytes(QFileInfo(journal).fileName(), journalBytes);
    }
    // Written once and in their original order.
    EXPECT_EQ(attemptsInOrder(lp.db()), QStringLiteral("op1,op2"));
}

TEST(Database, AKeptUnitWithAStatementThatCanNeverBeWrittenGoesWholeAndTheLogNamesIt) {
    // The unit of an exam: its row, a statement that fails for good when it is written (its table is gone by
    // then), the paper result; the statement that fails comes first, in the middle or last.
    const std::function<bool()> unit[] = {
        [] { return apptest::logExam(Globals::s_pConnection, "t", 9, 50); },
        [] { return apptest::storePaperResult(Globals::s_pConnection, 1, 9, 50); }};
    // This statement's table, tb_randomtest, is dropped before the kept writes are tried, so it
    // fails for good.
    const std::function<bool()> never = [] {
        return Globals::ExecuteSQL(statements::kRandomPaperItem, {1, 9, 1, 1001});
    };
    // The failing statement goes first (0), in the middle (1) or last (2) of the exam unit.
    for (int at = 0; at <= 2; ++at) {
        SCOPED_TRACE(at);
        LoggedProgram lp;
        apptest::writeSQLiteTemplate(lp.prog);
        Globals::OpenConnection();
        ASSERT_NE(Globals::s_pConnection, nullptr);
        // Held by another connection, so every write below is kept instead of written.
        auto other = std::make_unique<testsupport::DatabaseLock>(lp.db());
        ASSERT_TRUE(other->held());
        ASSERT_TRUE(apptest::logAttempt(Globals::s_pConnection, "before", 1001));
        {
            std::vector<std::function<bool()>> statements(std::begin(unit), std::end(unit));
            statements.insert(statements.begin() + at, never);
            Db::Transaction exam(Globals::s_pConnection);
            for (const auto& write : statements)
                ASSERT_TRUE(write());
            EXPECT_TRUE(exam.commit());
        }
        ASSERT_TRUE(apptest::logAttempt(Globals::s_pConnection, "after", 1002));
        // The lock is released before the drop and the retry.
        other.reset();
        {
            Db gone;
            ASSERT_TRUE(gone.open(lp.db()));
            // Dropped through a separate connection.
            ASSERT_TRUE(gone.exec("DROP TABLE tb_randomtest"));
        }
        // Returns true although one unit was dropped.
        EXPECT_TRUE(Globals::WritePendingRecords());
        Globals::CloseConnection();

        // Both attempts arrived, while the whole exam unit was dropped, its good statements
        // included.
        EXPECT_EQ(recordCounts(lp.db()),
                  (QStringList{"tb_op_tm:2", "tb_op_test:0", "tb_st_test:0", "tb_st_tm:0", "tb_op_login:0"}));
        // Exactly one log line names the lost table, and it also names the unit's other tables.
        const QStringList dropped = lp.log().filter(QStringLiteral("tb_randomtest"));
        ASSERT_EQ(dropped.size(), 1) << lp.log().join('\n').toStdString();
        EXPECT_TRUE(dropped[0].contains(QStringLiteral("tb_op_test"))) << dropped[0].toStdString();
        EXPECT_TRUE(dropped[0].contains(QStringLiteral("tb_st_test"))) << dropped[0].toStdString();
        // No journal is left once the unit is dropped.
        EXPECT_FALSE(QFileInfo::exists(lp.db() + ".pending"));
    }
}

TEST(Database, TheWindowNeverWaitsOnAnotherProgramsLock) {
    apptest::WindowThreadSqliteSleeps sleeps;
    int sleepsWhileLocked = -1;
    LoggedProgram lp;
    apptest::writeSQLiteTemplate(lp.prog);
    std::unique_ptr<testsupport::DatabaseLock> other;
    qint64 longestStall = -1;
    qint64 longestWrite = -1;
    apptest::useStandIn(lp.app, [&](apptest::StandInMainWindow&) {
        other = std::make_unique<testsupport::DatabaseLock>(lp.db());
        ASSERT_TRUE(other->held());
        // The window's pace, while writes wait and are tried again.
        apptest::WindowPace pace(5);
        // Thread count before the writes, compared after them.
        const qint64 threadsBefore = apptest::processStatus("Threads");
        // An exam submit's writes, then the attempts of a few questions.
        auto timed = [&](const std::function<void()>& writes) {
            QElapsedTimer t;
            t.start();
            writes();
            longestWrite = std::max(longestWrite, t.elapsed());
        };
        // The exam unit is timed as one write.
        timed([] {
            Db::Transaction exam(Globals::s_pConnection);
            apptest::logExam(Globals::s_pConnection, "t", 9, 50);
            apptest::storePaperResult(Globals::s_pConnection, 1, 9, 50);
            exam.commit();
        });
        for (int i = 0; i < 5; ++i) {
            timed([i] { apptest::logAttempt(Globals::s_pConnection, QString::number(i), 1001); });
            // Waits until 500 ms, 1000 ms and on up to 2500 ms of pace have passed, one step per
            // attempt.
            apptest::waitUntil([&] { return pace.elapsed() > (i + 1) * 500; }, 5000);
        }
        sleepsWhileLocked = sleeps.count();
        // The tries wait on a timer of the window's thread: no thread is made to wait for them.
        EXPECT_EQ(apptest::processStatus("Threads"), threadsBefore);
        other->letGo();
        // The lock gone, the retries empty the kept writes.
        EXPECT_TRUE(apptest::waitUntil([] { return !Globals::s_pConnection->hasPending(); }));
        longestStall = pace.longestPause();
    });
    lp.app.InitInstance();
    lp.app.ExitInstance();
    RecordProperty("longest_write_ms", int(longestWrite));
    RecordProperty("longest_stall_ms", int(longestStall));
    // A write that waited for the lock would have slept in SQLite's busy handler (100 ms at least); the
    // times are recorded, not judged, since a busy machine stretches them as much.
    EXPECT_EQ(sleepsWhileLocked, 0);
    EXPECT_GE(longestWrite, 0);
    EXPECT_GE(longestStall, 0);
    // All five attempts and the exam unit arrived after the lock was released.
    EXPECT_EQ(recordCounts(lp.db()),
              (QStringList{"tb_op_tm:5", "tb_op_test:1", "tb_st_test:1", "tb_st_tm:0", "tb_op_login:0"}));
}
