// Learning status after a read of the stored statuses that failed once: what was stored stays.
#include "app/db.h"
#include "app/globals.h"
#include "tests/course/coursefixture.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <sys/resource.h>

using coursetest::Course;
using coursetest::paper;
using coursetest::question;
using coursetest::video;
using testsupport::ScriptedMessageBoxes;

namespace readfail {

const QStringList kCatalogue = {
    QStringLiteral("<type:km><id:1><name:Orvane>"),
    QStringLiteral("<type:zj><kmid:1><zjid:2><name:c>"),
    QStringLiteral("<type:zsd><kmid:1><zjid:2><id:3><require:1><desc:d>"),
    QStringLiteral(
        "<type:tm><tmid:1001><kmid:1><zjid:2><zsdid:3><diff:1><disabled:1><jifen:1><zsddesc:d><tmdesc:t>"),
    QStringLiteral(
        "<type:tm><tmid:1002><kmid:1><zjid:2><zsdid:3><diff:1><disabled:1><jifen:1><zsddesc:d><tmdesc:t>"),
    QStringLiteral(
        "<type:tm><tmid:1003><kmid:1><zjid:2><zsdid:3><diff:1><disabled:1><jifen:1><zsddesc:d><tmdesc:t>"),
    QStringLiteral("<type:video><kmid:1><zjid:2><filename:a.avi><length:60><jifen:1><desc:x>"),
    QStringLiteral("<type:video><kmid:1><zjid:2><filename:b.avi><length:60><jifen:1><desc:y>"),
    QStringLiteral("<type:test><kmid:1><testid:1><tmindex:1><tmid:1001><jifen:1>"),
    QStringLiteral("<type:test><kmid:1><testid:2><tmindex:1><tmid:1002><jifen:1>"),
};

// The disk under the database, whose next read of the database file fails with an I/O error once armed:
// the default file system of SQLite with that one read replaced. Registered as the default while it lives,
// so a connection opened meanwhile reads through it.
class FailingDisk {
public:
    FailingDisk() {
        s_base = sqlite3_vfs_find(nullptr);
        m_vfs = *s_base;
        m_vfs.zName = "velmora-test-failing-disk";
        m_vfs.szOsFile = int(sizeof(File)) + s_base->szOsFile;
        m_vfs.xOpen = &FailingDisk::open;
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~FailingDisk() {
        sqlite3_vfs_unregister(&m_vfs);
        sqlite3_vfs_register(s_base, 1);
        s_armed = false;
    }
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    static void failNextRead() { s_armed = true; }
    static bool armed() { return s_armed; }

private:
    struct File {
        sqlite3_file base;
        bool database;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real(); }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        File* file = reinterpret_cast<File*>(f);
        std::memset(file, 0, sizeof(File));
        file->database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
        const int rc = s_base->xOpen(s_base, name, file->real(), flags, outFlags);
        if (file->real()->pMethods)
            file->base.pMethods = methods(file->real()->pMethods);
        return rc;
    }

    static const sqlite3_io_methods* methods(const sqlite3_io_methods* of) {
        static sqlite3_io_methods m;
        m = *of;
        m.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
        m.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
            if (reinterpret_cast<File*>(f)->database && s_armed) {
                s_armed = false;
                return SQLITE_IOERR_READ;
            }
            return real(f)->pMethods->xRead(real(f), p, n, at);
        };
        m.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
            return real(f)->pMethods->xWrite(real(f), p, n, at);
        };
        m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            return real(f)->pMethods->xTruncate(real(f), size);
        };
        m.xSync = [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); };
        m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return real(f)->pMethods->xFileSize(real(f), size);
        };
        m.xLock = [](sqlite3_file* f, int lock) { return real(f)->pMethods->xLock(real(f), lock); };
        m.xUnlock = [](sqlite3_file* f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); };
        m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return real(f)->pMethods->xCheckReservedLock(real(f), out);
        };
        m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return real(f)->pMethods->xFileControl(real(f), op, arg);
        };
        m.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
        m.xDeviceCharacteristics = [](sqlite3_file* f) {
            return real(f)->pMethods->xDeviceCharacteristics(real(f));
        };
        m.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** p) {
            return real(f)->pMethods->xShmMap(real(f), page, size, extend, p);
        };
        m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
        };
        m.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
        m.xShmUnmap = [](sqlite3_file* f, int remove) {
            return real(f)->pMethods->xShmUnmap(real(f), remove);
        };
        m.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** p) {
            return real(f)->pMethods->xFetch(real(f), at, n, p);
        };
        m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
            return real(f)->pMethods->xUnfetch(real(f), at, p);
        };
        return &m;
    }

    static inline sqlite3_vfs* s_base = nullptr;
    static inline bool s_armed = false;
    sqlite3_vfs m_vfs{};
};

// No file can be opened while it lives: the process is at its limit of open files, as a program that
// leaks them would be. Files already open stay usable.
class NoFileCanOpen {
public:
    NoFileCanOpen() {
        getrlimit(RLIMIT_NOFILE, &m_was);
        rlimit none = m_was;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_NOFILE, &none);
    }
    ~NoFileCanOpen() { setrlimit(RLIMIT_NOFILE, &m_was); }
    NoFileCanOpen(const NoFileCanOpen&) = delete;
    NoFileCanOpen& operator=(const NoFileCanOpen&) = delete;

private:
    rlimit m_was{};
};

enum class Kind { Questions, Lessons, Papers };

// Every stored status of the subject, as the records hold it.
QString statusOf() {
    QStringList out;
    for (const auto& t : Globals::s_arrTM)
        out << QStringLiteral("tm%1=%2").arg(t->m_nID).arg(t->m_nStatus);
    for (const auto& v : Globals::s_pCurKM->m_arrVideo)
        out << QStringLiteral("%1=%2,%3,%4")
                   .arg(v->m_strFileName)
                   .arg(v->m_nStartPos)
                   .arg(v->m_nEndPos)
                   .arg(v->m_nStatus);
    for (const auto& t : Globals::s_pCurKM->m_arrTest)
        out << QStringLiteral("p%1=%2,%3,%4")
                   .arg(t->m_nID)
                   .arg(t->m_tLastChange)
                   .arg(t->m_nTimeUsed)
                   .arg(t->m_nLastScore);
    return out.join(QLatin1Char(' '));
}

// A run: the database (in its mode), the catalogue, and the three loaders in start-up order, the read of
// `failing` (when given) failing once. The changes of `learn` follow, then the saves of a close.
struct OneRun {
    bool database;
    std::optional<Kind> failing;

    void operator()(const std::function<void()>& learn = {}) const {
        coursetest::CleanCatalogue::clear();
        if (database) {
            Globals::OpenConnection();
            ASSERT_NE(Globals::s_pConnection, nullptr);
        }
        Globals::LoadKMFromXML();
        ScriptedMessageBoxes boxes;
        load(Kind::Lessons, Globals::loadVideoStatus);
        load(Kind::Questions, Globals::loadTMStatus);
        load(Kind::Papers, Globals::loadTestStatus);
        if (learn)
            learn();
        Globals::saveTMStatus();
        Globals::saveVideoStatus();
        Globals::saveTestStatus();
        Globals::CloseConnection();
    }

    void load(Kind kind, void (*loader)()) const {
        if (failing != kind) {
            loader();
            return;
        }
        if (database) {
            FailingDisk::failNextRead();
            loader();
            EXPECT_FALSE(FailingDisk::armed()) << "the read did not come to the disk";
        } else {
            NoFileCanOpen full;
            loader();
        }
    }
};

} // namespace readfail

// Each status load fails once, in each storage mode; the run changes one other record of that kind.
TEST(StatusReadFailure, ARunWhoseReadFailedKeepsWhatIsStoredAndWritesWhatTheLearnerChanged) {
    const struct Case {
        const char* name;
        readfail::Kind kind;
        // What the learner changes in the run whose read failed, and the stored statuses after it.
        std::function<void()> learn;
        QString after;
    } cases[] = {
        {"questions", readfail::Kind::Questions,
         [] {
             question(2).m_nStatus = TMSTATUS_FINISHED;
             question(2).m_bDirty = true;
         },
         QStringLiteral("tm1001=2 tm1002=-1 tm1003=1 a.avi=5,42,-1 b.avi=0,0,0 p1=1700000000,600,95 "
                        "p2=0,-1,-1")},
        {"lessons", readfail::Kind::Lessons,
         [] {
             video(1).m_nEndPos = 7;
             video(1).m_nStatus = -1;
             video(1).m_bDirty = true;
         },
         QStringLiteral("tm1001=2 tm1002=-1 tm1003=0 a.avi=5,42,-1 b.avi=0,7,-1 p1=1700000000,600,95 "
                        "p2=0,-1,-1")},
        {"papers", readfail::Kind::Papers,
         [] {
             paper(1).m_tLastChange = 1700000100;
             paper(1).m_nTimeUsed = 60;
             paper(1).m_nLastScore = 10;
             paper(1).m_bDirty = true;
         },
         QStringLiteral("tm1001=2 tm1002=-1 tm1003=0 a.avi=5,42,-1 b.avi=0,0,0 p1=1700000000,600,95 "
                        "p2=1700000100,60,10")},
    };
    for (const bool database : {true, false}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.name) + (database ? ", database" : ", status files"));
            Course c;
            if (database) {
                c.prog.mkdir(QStringLiteral("dat/tmdb"));
                ASSERT_TRUE(Db::createTemplate(c.prog.file(QStringLiteral("dat/tmdb/0001.dat"))));
            }
            c.writeCatalogue(readfail::kCatalogue);
            readfail::FailingDisk disk;
            // A first run stores a status of every kind.
            readfail::OneRun{database, std::nullopt}([] {
                question(0).m_nStatus = TMSTATUS_MASTERED;
                question(1).m_nStatus = TMSTATUS_UNFINISHED;
                question(0).m_bDirty = question(1).m_bDirty = true;
                video(0).m_nStartPos = 5;
                video(0).m_nEndPos = 42;
                video(0).m_nStatus = -1;
                video(0).m_tLastChange = 1700000000;
                video(0).m_bDirty = true;
                paper(0).m_tLastChange = 1700000000;
                paper(0).m_nTimeUsed = 600;
                paper(0).m_nLastScore = 95;
                paper(0).m_bDirty = true;
            });
            // A run whose read of one kind fails once, and which changes one record of that kind.
            readfail::OneRun{database, k.kind}(k.learn);
            // What is stored now, as the next start reads it.
            readfail::OneRun{database, std::nullopt}(
                [&] { EXPECT_EQ(readfail::statusOf().toStdString(), k.after.toStdString()); });
        }
    }
}
