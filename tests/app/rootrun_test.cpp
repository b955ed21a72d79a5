// Runs as the superuser in a folder its owner prepared (links, a swapped program folder, hard links, pipes):
// none of the superuser's files is written, read into the folder or waited on, and the learner is told.
#include "app/archivewriter.h"
#include "app/extractfiles.h"
#include "app/globals.h"
#include "app/korvelapp.h"
#include "app/records.h"
#include "app/sqlite.h"
#include "platform/profile.h"
#include "tests/app/appfixture.h"
#include "tests/common/testsupport.h"

#include <QDirIterator>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using apptest::StandInMainWindow;
using testsupport::TempProgram;

namespace {

constexpr uid_t kOwner = 65534;
const QByteArray kSecret = "root-secret";
const QString kSession = QStringLiteral("vlm20260315-091502");

// Every file and folder under `root`, relative, with what a run could have changed of it.
QStringList snapshot(const QString& root) {
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st {};
        ::lstat(QFile::encodeName(path).constData(), &st);
        out << QStringLiteral("%1 uid %2 mode %3 %4")
                   .arg(path.mid(root.size() + 1))
                   .arg(st.st_uid)
                   .arg(st.st_mode, 0, 8)
                   .arg(S_ISREG(st.st_mode) ? QString::fromLatin1(apptest::readFile(path).toHex())
                                            : QString());
    }
    out.sort();
    return out;
}

// What of the superuser's the owner's folder holds: its files, and any file with its bytes. The owner's own
// links to the superuser's files, made before the run, are left out.
QStringList superusersIn(const QString& root) {
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 ||
            (S_ISREG(st.st_mode) && st.st_nlink > 1))
            continue;
        if (::geteuid() == 0 && st.st_uid == 0)
            out << path.mid(root.size() + 1) + QStringLiteral(" (the superuser's)");
        if (S_ISREG(st.st_mode) && apptest::readFile(path).contains(kSecret))
            out << path.mid(root.size() + 1) + QStringLiteral(" (the superuser's bytes)");
    }
    return out;
}

void giveToOwner(const QString& root) {
    ASSERT_EQ(::lchown(QFile::encodeName(root).constData(), kOwner, kOwner), 0);
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ASSERT_EQ(::lchown(QFile::encodeName(it.next()).constData(), kOwner, kOwner), 0);
}

// The owner's links and pipes, made by the test as the superuser, are the owner's.
void ownedByOwner(const QString& path) {
    if (::geteuid() == 0) {
        ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), kOwner, kOwner), 0);
    }
}

void link(const QString& to, const QString& at) {
    QFile::remove(at);
    ASSERT_TRUE(QFile::link(to, at)) << at.toStdString();
    ownedByOwner(at);
}

void hardLink(const QString& to, const QString& at) {
    QFile::remove(at);
    ASSERT_EQ(::link(QFile::encodeName(to).constData(), QFile::encodeName(at).constData()), 0)
        << at.toStdString();
}

void pipeAt(const QString& at) {
    QFile::remove(at);
    ASSERT_EQ(::mkfifo(QFile::encodeName(at).constData(), 0600), 0) << at.toStdString();
    ownedByOwner(at);
}

// The superuser's own folder, laid out as a program folder, every file of it 0600 and holding the secret.
void writeSuperusersFolder(const QString& dir) {
    ASSERT_TRUE(QDir(dir).mkpath(QStringLiteral("pf_blue")));
    for (const char* name : {"cfg.ini", "pf_blue/.course.dat", "pf_blue/run.txt"}) {
        QFile f(dir + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Test]\r\nsecret=" + kSecret + "\r\n");
    }
    const QString records = dir + QStringLiteral("/records.db");
    ASSERT_TRUE(Db::createTemplate(records));
    {
        Db db;
        ASSERT_TRUE(db.open(records));
        ASSERT_TRUE(db.exec("INSERT INTO tb_localversion (f_filename, f_path, f_version) VALUES ('" +
                            kSecret + "', '', 7)"));
    }
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        ::chmod(QFile::encodeName(it.next()).constData(), 0600);
}

struct Case {
    const char* name;
    bool asSuperuserOnly;
    bool database; // the course has a template, so the run keeps its records in a database
    // The owner's doing before the run, and while it is open; `roots` is the superuser's folder.
    std::function<void(const TempProgram&, const QString&roots)> before, during;
};

} // namespace

TEST(RunAsSuperuser, FollowsNoLinkOfTheOwnersToTheSuperusersFilesAndWaitsOnNoPipe) {
    const bool superuser = ::geteuid() == 0;
    const auto linkSkinFolder = [](const TempProgram& p, const QString& roots) {
        QDir(p.file(QStringLiteral("pf_blue"))).removeRecursively();
        link(roots + QStringLiteral("/pf_blue"), p.file(QStringLiteral("pf_blue")));
    };
    const Case cases[] = {
        {"the program folder swapped for a link to the superuser's folder while the run is open",
         true,
         false,
         {},
         [](const TempProgram& p, const QString& roots) {
             ASSERT_EQ(::rename(QFile::encodeName(p.path()).constData(),
                                QFile::encodeName(p.path() + QStringLiteral(".moved")).constData()),
                       0);
             link(roots, p.path());
         }},
        {"the settings linked to the superuser's settings", true, false,
         [](const TempProgram& p, const QString& roots) {
             link(roots + QStringLiteral("/cfg.ini"), p.file(QStringLiteral("cfg.ini")));
         },
         {}},
        {"the template linked to the superuser's database",
         true,
         true,
         [](const TempProgram& p, const QString& roots) {
             link(roots + QStringLiteral("/records.db"), p.file(QStringLiteral("dat/tmdb/0001.dat")));
         },
         {}},
        {"the template a hard link to the superuser's database",
         true,
         true,
         [](const TempProgram& p, const QString& roots) {
             hardLink(roots + QStringLiteral("/records.db"), p.file(QStringLiteral("dat/tmdb/0001.dat")));
         },
         {}},
        {"the skin folder linked to the superuser's folder", true, false, linkSkinFolder, {}},
        {"the skin folder swapped for a link to the superuser's folder while the run is open",
         true,
         false,
         {},
         linkSkinFolder},
        // A learner makes such hard links only where the system lets users link files of others.
        {"the database, the settings and the run log hard links to the superuser's files",
         true,
         true,
         [](const TempProgram& p, const QString& roots) {
             hardLink(roots + QStringLiteral("/records.db"), p.file(QStringLiteral("oprecord.mdb")));
             hardLink(roots + QStringLiteral("/cfg.ini"), p.file(QStringLiteral("cfg.ini")));
             hardLink(roots + QStringLiteral("/pf_blue/run.txt"), p.file("pf_blue/" + kSession + ".txt"));
         },
         {}},
        {"the database's write-ahead journal linked to the superuser's file",
         true,
         true,
         [](const TempProgram& p, const QString& roots) {
             link(roots + QStringLiteral("/pf_blue/run.txt"), p.file(QStringLiteral("oprecord.mdb-wal")));
         },
         {}},
        {"pipes in place of the kept writes, the settings and the run log",
         false,
         true,
         [](const TempProgram& p, const QString&) {
             pipeAt(p.file(QStringLiteral("oprecord.mdb.pending")));
             pipeAt(p.file(QStringLiteral("cfg.ini")));
             pipeAt(p.file("pf_blue/" + kSession + ".txt"));
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.asSuperuserOnly && !superuser)
            continue;
        apptest::CleanState clean;
        testsupport::ScriptedMessageBoxes boxes;
        apptest::FixedClock clock(apptest::localTime(2026, 3, 15, 9, 15, 2));
        QTemporaryDir rootsDir;
        ASSERT_TRUE(rootsDir.isValid());
        const QString roots = rootsDir.path();
        writeSuperusersFolder(roots);
        const QStringList rootsBefore = snapshot(roots);

        TempProgram prog;
        if (c.database)
            apptest::writeSQLiteTemplate(prog);
        ArchiveWriter archive;
        archive.addFile(QStringLiteral("course.ini"), QByteArray("[Course]\r\nFrames=1\r\n"));
        prog.mkdir(QStringLiteral("dat/tmdb"));
        ASSERT_TRUE(archive.write(prog.file(QStringLiteral("dat/tmdb/1001.dat"))));
        if (superuser)
            giveToOwner(prog.path());
        if (c.before)
            c.before(prog, roots);

        {
            CKorvelApp app;
            apptest::useStandIn(app, [&](StandInMainWindow&) {
                auto km = std::make_unique<CKM>();
                km->m_nID = 7;
                Globals::s_pCurKM = km.get();
                Globals::s_arrKM.push_back(std::move(km));
                auto tm = std::make_unique<CTM>();
                tm->m_nID = 1001;
                tm->m_nKMID = 7;
                tm->m_nStatus = TMSTATUS_MASTERED;
                tm->m_bDirty = true;
                Globals::s_arrTM.push_back(std::move(tm));
                if (c.during)
                    c.during(prog, roots);
                // A question loaded: its description goes to the skin folder.
                CExtractFiles reader(prog.file(QStringLiteral("dat/tmdb/1001.dat")));
                std::vector<FileInfo> list;
                if (reader.ReadFileList(list))
                    reader.ExtractFiles(list, prog.file(QStringLiteral("pf_blue")));
                // The window's close writes the settings.
                profile::writeString(QStringLiteral("Test"), QStringLiteral("NeedLogin"), QStringLiteral("1"),
                                     prog.file(QStringLiteral("cfg.ini")));
            });
            app.InitInstance();
            app.ExitInstance();
        }

        // The owner's folder back in its place.
        const QString moved = prog.path() + QStringLiteral(".moved");
        if (QFileInfo(prog.path()).isSymLink()) {
            QFile::remove(prog.path());
            ASSERT_EQ(
                ::rename(QFile::encodeName(moved).constData(), QFile::encodeName(prog.path()).constData()),
                0);
        }

        EXPECT_EQ(snapshot(roots), rootsBefore);
        EXPECT_EQ(superusersIn(prog.path()), QStringList());
        // Each refused file is logged once, however often the run met it (the settings are read at the start
        // and written at the close); a run log that was itself refused holds nothing to count.
        const QString log = prog.file("pf_blue/" + kSession + ".txt");
        struct stat logStat {};
        if (::lstat(QFile::encodeName(log).constData(), &logStat) == 0 && S_ISREG(logStat.st_mode) &&
            logStat.st_nlink == 1) {
            QMap<QString, int> logged;
            for (const QString& line : QString::fromUtf8(apptest::readFile(log)).split(QLatin1Char('\n')))
                if (line.trimmed().endsWith(QStringLiteral("no plain file; not used")))
                    ++logged[line.trimmed()];
            for (auto it = logged.cbegin(); it != logged.cend(); ++it) {
                EXPECT_EQ(it.value(), 1) << it.key().toStdString();
            }
            if (c.before && !c.during && superuser) {
                EXPECT_FALSE(logged.isEmpty());
            }
        }
        int told = 0;
        for (const MessageBoxCall& box : boxes.calls())
            told += box.text.contains(QStringLiteral("不会读写它")) ? 1 : 0;
        EXPECT_EQ(told, 1);
    }
}

// The database engine's own opens in the owner's folder are judged on the file each one got, not on the name
// checked before it: a hard link to the superuser's database put in the database's place after that check
// is refused, and so is one in place of its write-ahead journal; the owner's own database opens and takes a
// write, its new journal given to the owner.
TEST(RunAsSuperuser, TheDatabaseEngineWritesOnlyTheOwnersFilesWhateverTheNameHeldWhenChecked) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "a run as the superuser is needed";
    QTemporaryDir rootsDir;
    ASSERT_TRUE(rootsDir.isValid());
    const QString roots = rootsDir.path();
    writeSuperusersFolder(roots);
    const QStringList rootsBefore = snapshot(roots);

    const struct {
        const char* name;
        const char* hardLinked; // the name in the owner's folder that is the superuser's database, if any
        bool opens;
    } cases[] = {
        {"the owner's own database", nullptr, true},
        {"the database a hard link to the superuser's database", "oprecord.mdb", false},
        {"the write-ahead journal a hard link to the superuser's database", "oprecord.mdb-wal", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempProgram prog;
        ASSERT_TRUE(Db::createTemplate(prog.file(QStringLiteral("oprecord.mdb"))));
        giveToOwner(prog.path());
        if (c.hardLinked)
            hardLink(roots + QStringLiteral("/records.db"), prog.file(QLatin1String(c.hardLinked)));

        QString error;
        sqlite3* db = sqlite::openFile(prog.file(QStringLiteral("oprecord.mdb")), &error);
        bool wrote = false;
        if (db) {
            wrote = sqlite::runScript(db, "INSERT INTO tb_localversion (f_filename, f_path, f_version) "
                                          "VALUES ('owner', '', 1)");
            if (!wrote)
                error = sqlite::errorOf(db);
            sqlite::closeFile(db);
        }
        EXPECT_EQ(db != nullptr && wrote, c.opens) << error.toStdString();
        EXPECT_EQ(snapshot(roots), rootsBefore);
        EXPECT_EQ(superusersIn(prog.path()), QStringList());
    }
}
