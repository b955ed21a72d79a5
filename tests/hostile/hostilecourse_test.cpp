// The whole program on damaged copies of the sample course: it never freezes, crashes or loses a status line.
#include "app/archivewriter.h"
#include "app/db.h"
#include "app/extractfiles.h"
#include "app/globals.h"
#include "app/journal.h"
#include "app/korvelapp.h"
#include "app/records.h"
#include "app/statements.h"
#include "platform/codepage.h"
#include "platform/textfile.h"
#include "runtime/coursedesc.h"
#include "runtime/exerplaydlg.h"
#include "runtime/framemgr.h"
#include "shell/examdlg.h"
#include "shell/korveldlg.h"
#include "shell/systeminfo.h"
#include "tests/common/testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTimer>
#include <QUuid>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// A copy of the generated sample course as the program folder, and the program run on it as main() runs it.
class HostileCourse : public ::testing::Test {
protected:
    void SetUp() override {
        systeminfo::setScreenSize(QSize(1280, 1024));
        systeminfo::setSystemLocale(QLocale(QLocale::Chinese, QLocale::China));
        const QDir sample(testsupport::sampleCourseDir());
        QDirIterator it(sample.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString rel = sample.relativeFilePath(it.next());
            // The program itself, and what runs of it there left behind, are no part of the course.
            if (rel == QLatin1String("PLIX") || rel == QLatin1String("oprecord.mdb") ||
                (rel.startsWith(QLatin1String("pf_blue/")) && rel.indexOf(QLatin1Char('/'), 8) < 0 &&
                 (rel.endsWith(QLatin1String(".txt")) || rel.contains(QLatin1String(".st")))))
                continue;
            QDir().mkpath(QFileInfo(prog.file(rel)).path());
            ASSERT_TRUE(QFile::copy(it.filePath(), prog.file(rel))) << rel.toStdString();
        }
    }
    void TearDown() override {
        systeminfo::setScreenSize(std::nullopt);
        systeminfo::setSystemLocale(std::nullopt);
        Globals::s_arrTM.clear();
        Globals::s_arrKM.clear();
        Globals::s_pCurKM = nullptr;
    }

    // Starts the program, runs `script` once the main window is shown, closes the window and ends the
    // program. Returns the run's session id (the name of its run log).
    QString run(const std::function<void(CKorvelDlg&)>& script = {}) {
        CKorvelApp app;
        app.SetMainWindowFactory([&]() -> std::unique_ptr<QDialog> {
            auto dlg = std::make_unique<CKorvelDlg>();
            dlg->OnInitDialog();
            CKorvelDlg* w = dlg.get();
            QTimer::singleShot(0, w, [w, &script] {
                // As a click that comes before the home strip has loaded.
                w->ensureCourseLoaded();
                if (script)
                    script(*w);
                w->close();
                if (w->isVisible())
                    w->done(QDialog::Accepted);
            });
            return dlg;
        });
        app.InitInstance();
        app.ExitInstance();
        return app.m_strSessionID;
    }

    QStringList runLog(const QString& session) const {
        return textfile::fromDisk(
                   prog.readBytes(QStringLiteral("pf_blue/") + session + QStringLiteral(".txt")))
            .split(QLatin1Char('\n'));
    }

    QStringList sortedLines(const QString& rel) const {
        QStringList lines =
            textfile::fromDisk(prog.readBytes(rel)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        lines.sort();
        return lines;
    }

    static CTM* record(int id) {
        for (const auto& tm : Globals::s_arrTM)
            if (tm->m_nID == id)
                return tm.get();
        return nullptr;
    }

    // Plays question `id` in the exercise player, as the exercise list starts it.
    static CFrameMgr* play(CKorvelDlg& w, int id) {
        CTM* rec = record(id);
        if (!rec)
            return nullptr;
        w.m_pExerPlayDlg->ClearTMList();
        w.m_pExerPlayDlg->AddTM(rec);
        w.m_pExerPlayDlg->GotoTM(1);
        return Globals::s_pCurTM;
    }

    // Writes question `id`'s archive anew: the course description changed by `changeIni`, listed first
    // so it is read first, then the pictures in their order, the background of frame `brokenFrame` (if any)
    // damaged so that extraction stops there.
    void rewriteArchive(int id, const std::function<QString(QString)>& changeIni, int brokenFrame = 0) {
        const QString path = prog.file(QStringLiteral("dat/tmdb/%1.dat").arg(id));
        const QByteArray bytes = prog.readBytes(QStringLiteral("dat/tmdb/%1.dat").arg(id));
        CExtractFiles reader(path);
        std::vector<FileInfo> list;
        ASSERT_TRUE(reader.ReadFileList(list));
        QString ini;
        std::vector<std::pair<QString, QByteArray>> pictures;
        for (const FileInfo& e : list) {
            const QByteArray data = bytes.mid(e.m_nOffset, e.m_nSize);
            if (e.m_strName.contains(QLatin1String(".ini"), Qt::CaseInsensitive))
                ini = codepage::fromGbk(data);
            else
                pictures.emplace_back(e.m_strName.toString(), data);
        }
        ASSERT_FALSE(ini.isEmpty());
        if (brokenFrame > 0) {
            const auto background = [&](int n) {
                return QRegularExpression(QStringLiteral("(?im)^backG_%1\\s*=\\s*(\\S+)").arg(n))
                    .match(ini)
                    .captured(1);
            };
            // The backgrounds of the frames before the broken one, the broken one, then the rest.
            std::vector<std::pair<QString, QByteArray>> ordered;
            for (int n = 1; n <= brokenFrame; ++n) {
                auto it = std::find_if(pictures.begin(), pictures.end(), [&](const auto& p) {
                    return p.first.compare(background(n), Qt::CaseInsensitive) == 0;
                });
                ASSERT_NE(it, pictures.end()) << n;
                ordered.push_back(*it);
                pictures.erase(it);
            }
            ordered.back().second = QByteArray("not a picture any more");
            ordered.insert(ordered.end(), pictures.begin(), pictures.end());
            pictures = ordered;
        }
        ArchiveWriter w;
        for (auto it = pictures.rbegin(); it != pictures.rend(); ++it)
            w.addFile(it->first, it->second);
        w.addFile(QStringLiteral("course.ini"), codepage::toGbk(changeIni(ini)));
        ASSERT_TRUE(w.write(path));
    }

    testsupport::TempProgram prog;
    testsupport::ScriptedMessageBoxes boxes;
};

} // namespace

TEST_F(HostileCourse, ACatalogueCutInHalfLosesNoStatusLine) {
    QFile::remove(prog.file(QStringLiteral("dat/tmdb/0001.dat"))); // no template: text-file mode
    size_t questions = 0;
    run([&](CKorvelDlg&) { questions = Globals::s_arrTM.size(); });
    ASSERT_GT(questions, 100u);
    ASSERT_EQ(sortedLines(QStringLiteral("pf_blue/.tm.st")).size(), questions);

    // Every question mastered, every video half watched, as a learner's earlier runs left them.
    for (const char* file : {"pf_blue/.tm.st", "pf_blue/.video.st", "pf_blue/.test.st"}) {
        QString text = textfile::fromDisk(prog.readBytes(QLatin1String(file)));
        text.replace(QRegularExpression(QStringLiteral("<status:-?\\d+>")), QStringLiteral("<status:2>"));
        text.replace(QRegularExpression(QStringLiteral("<endpos:-?\\d+>")), QStringLiteral("<endpos:33>"));
        text.replace(QRegularExpression(QStringLiteral("<score:-?\\d+>")), QStringLiteral("<score:88>"));
        prog.writeText(QLatin1String(file), text);
    }
    const QStringList tmBefore = sortedLines(QStringLiteral("pf_blue/.tm.st"));
    const QStringList videoBefore = sortedLines(QStringLiteral("pf_blue/.video.st"));
    const QStringList testBefore = sortedLines(QStringLiteral("pf_blue/.test.st"));

    // A save interrupted by a crash left its temporary file.
    prog.writeBytes(QStringLiteral("pf_blue/.tm.st.velmora-Xq3Zr8.tmp"), "<tmid:1001><status:0>\r\n");

    const QByteArray catalogue = prog.readBytes(QStringLiteral("dat/tmdb/0000.dat"));
    prog.writeBytes(QStringLiteral("dat/tmdb/0000.dat"), catalogue.left(catalogue.size() / 2));
    size_t loaded = 0;
    run([&](CKorvelDlg&) { loaded = Globals::s_arrTM.size(); });
    EXPECT_GT(loaded, 0u);
    EXPECT_LT(loaded, questions);
    EXPECT_EQ(sortedLines(QStringLiteral("pf_blue/.tm.st")), tmBefore);
    EXPECT_EQ(sortedLines(QStringLiteral("pf_blue/.video.st")), videoBefore);
    EXPECT_EQ(sortedLines(QStringLiteral("pf_blue/.test.st")), testBefore);
    EXPECT_FALSE(QFile::exists(prog.file(QStringLiteral("pf_blue/.tm.st.velmora-Xq3Zr8.tmp"))));

    // With the whole catalogue back, every status is there.
    prog.writeBytes(QStringLiteral("dat/tmdb/0000.dat"), catalogue);
    size_t mastered = 0;
    run([&](CKorvelDlg&) {
        for (const auto& tm : Globals::s_arrTM)
            mastered += tm->m_nStatus == TMSTATUS_MASTERED;
    });
    EXPECT_EQ(mastered, questions);
}

TEST_F(HostileCourse, AReadOnlyDatabaseMeansTextFilesAndTheFailureLine) {
    run(); // creates the database from the course's template
    QByteArray db = prog.readBytes(QStringLiteral("oprecord.mdb"));
    ASSERT_TRUE(db.startsWith("SQLite format 3"));
    db[18] = 3; // a format this SQLite reads but will not write: the file opens read-only
    prog.writeBytes(QStringLiteral("oprecord.mdb"), db);

    bool textMode = false;
    const QString session = run([&](CKorvelDlg&) { textMode = Globals::s_pConnection == nullptr; });
    EXPECT_TRUE(textMode);
    EXPECT_TRUE(runLog(session).contains(QStringLiteral("打开题库oprecord.mdb失败")));
    EXPECT_EQ(prog.readBytes(QStringLiteral("oprecord.mdb")), db);
    // The statuses went to the text files instead of nowhere.
    EXPECT_FALSE(sortedLines(QStringLiteral("pf_blue/.tm.st")).isEmpty());
}

TEST_F(HostileCourse, AHugeCfgIniIsRefusedAndTheWindowStillOpens) {
    QByteArray garbage;
    garbage.reserve(20 * 1024 * 1024);
    for (int k = 0; garbage.size() < 20 * 1024 * 1024; ++k)
        garbage += "[S" + QByteArray::number(k % 977) + "]\r\nkey" + QByteArray::number(k) + "=" +
                   QByteArray(90, char('a' + k % 26)) + "\r\n";
    prog.writeBytes(QStringLiteral("cfg.ini"), garbage);

    bool shown = false;
    const QString session = run([&](CKorvelDlg& w) {
        shown = true;
        EXPECT_TRUE(w.isVisible());
    });
    EXPECT_TRUE(shown);
    // The file was refused by its size, not read through: its megabytes cost the start nothing.
    const QStringList log = runLog(session);
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const QString& l) {
        return l.contains(prog.file(QStringLiteral("cfg.ini"))) && l.contains(QStringLiteral("not read"));
    })) << log.join(QLatin1Char('\n')).toStdString();
    // Closing did not write the settings into it: what it holds is not known, so nothing of it is lost.
    EXPECT_EQ(prog.readBytes(QStringLiteral("cfg.ini")), garbage);
}

TEST_F(HostileCourse, AHintLineCountOfTwoBillionLoadsTheQuestionAtOnce) {
    rewriteArchive(1001, [](QString ini) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("(?im)^TISHI_1_LC\\s*=\\s*\\d+")).match(ini);
        return m.hasMatch() ? ini.replace(m.capturedStart(), m.capturedLength(),
                                          QStringLiteral("TISHI_1_LC=2000000000"))
                            : ini + QStringLiteral("\r\nTISHI_1_LC=2000000000\r\n");
    });
    bool loaded = false;
    size_t lines = 0;
    // The declared count is no loop bound: the question holds no more hint lines than its description
    // has, and never more than the most a hint shows.
    run([&](CKorvelDlg& w) {
        CFrameMgr* tm = play(w, 1001);
        loaded = true;
        ASSERT_NE(tm, nullptr);
        ASSERT_GE(tm->m_nFrameCount, 1);
        lines = tm->m_arrFrame[0]->m_helpInfo.m_arrLines.size();
        w.m_pExerPlayDlg->OnButtonStop();
    });
    EXPECT_TRUE(loaded);
    EXPECT_GE(lines, 1u);
    EXPECT_LE(lines, size_t(coursedesc::kMaxHintLines));
}

TEST_F(HostileCourse, AQuestionWhoseArchiveIsDamagedRecordsNoProgress) {
    rewriteArchive(
        1001, [](QString ini) { return ini; }, 3);
    int frames = -1;
    QStringList messages;
    run([&](CKorvelDlg& w) {
        CFrameMgr* tm = play(w, 1001);
        ASSERT_NE(tm, nullptr);
        for (const MessageBoxCall& c : boxes.calls())
            messages << c.text;
        frames = tm->m_nFrameCount;
        // The learner clicks through to the last frame the damaged archive gave.
        tm->SaveMethod(1, 1);
        tm->GotoFrame(tm->m_nFrameCount);
        w.m_pExerPlayDlg->OnButtonStop();
    });
    EXPECT_EQ(frames, 2);
    EXPECT_TRUE(messages.contains(QStringLiteral("Extra files error ."))) << messages.join(' ').toStdString();
    const QString db = prog.file(QStringLiteral("oprecord.mdb"));
    Db check;
    ASSERT_TRUE(check.open(db));
    Db::Query status(&check, QStringLiteral("SELECT f_status FROM tb_st_tm WHERE f_id = 1001"));
    while (status.next())
        EXPECT_EQ(status.getInt(0), TMSTATUS_NOTDONE);
    Db::Query steps(&check, QStringLiteral("SELECT count(*) FROM tb_op_tm_detail"));
    ASSERT_TRUE(steps.next());
    EXPECT_EQ(steps.getInt(0), 0);
    Db::Query methods(&check, QStringLiteral("SELECT count(*) FROM tb_st_tmmethod"));
    ASSERT_TRUE(methods.next());
    EXPECT_EQ(methods.getInt(0), 0);
}

namespace {

// The disk under the program's reads of one file: each read of it fails, or the file seems cut to half of
// itself under the read (it ends early, as a file cut meanwhile or a network file system does).
enum class Fault { Fails, EndsEarly, Huge };
QByteArray g_faultyFile;
Fault g_fault = Fault::Fails;

ssize_t faultyRead(int fd, void* buffer, size_t size) {
    char path[4096];
    const ssize_t n =
        ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), path, sizeof path - 1);
    if (g_fault == Fault::Huge || n <= 0 || QByteArray(path, int(n)) != g_faultyFile)
        return ::read(fd, buffer, size);
    if (g_fault == Fault::Fails) {
        errno = EIO;
        return -1;
    }
    return ::lseek(fd, 0, SEEK_CUR) == 0 ? ::read(fd, buffer, std::max<size_t>(size / 2, 1)) : 0;
}

struct FaultyDisk {
    FaultyDisk(const QString& file, Fault fault) {
        g_faultyFile = QFile::encodeName(QFileInfo(file).canonicalFilePath());
        g_fault = fault;
        textfile::setReadCall(&faultyRead);
    }
    ~FaultyDisk() { textfile::setReadCall(nullptr); }
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;
};

// What a file holds, as far as a test can tell: its size and its first megabyte (a file grown to a terabyte
// is not read through).
std::pair<qint64, QByteArray> contentOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {-1, QByteArray()};
    return {f.size(), f.read(1 << 20)};
}

} // namespace

// Every file of records or settings the program reads, read where the read fails, ends early or meets a file
// of a terabyte (a few blocks on the disk): the run goes on, nothing stored is lost or rewritten, and the
// learner is told, by a box or a line of the run log.
TEST_F(HostileCourse, AReadThatFailsEndsEarlyOrMeetsAHugeFileLosesAndRewritesNothing) {
    const struct Case {
        const char* file;
        bool database;
        // What tells the learner: a box saying it, or else a line of the run log.
        const char* box;
        const char* logLine;
    } files[] = {
        {"pf_blue/.tm.st", false, "未能保存", nullptr},
        {"cfg.ini", true, nullptr, "cfg.ini [Test] NeedLogin not written"},
        {"oprecord.mdb.pending", true, "oprecord.mdb.pending.unreadable", nullptr},
        {"dat/tmdb/0000.dat", true, nullptr, "0000.dat 无法打开"},
    };
    const struct {
        const char* name;
        Fault fault;
        const char* cause; // what the box about the status file says
    } faults[] = {
        {"the read fails", Fault::Fails, "无法完整读取"},
        {"the file ends early", Fault::EndsEarly, "无法完整读取"},
        {"a file of a terabyte", Fault::Huge, "过大"},
    };
    const QString template_ = prog.file(QStringLiteral("dat/tmdb/0001.dat"));
    const QByteArray templateBytes = prog.readBytes(QStringLiteral("dat/tmdb/0001.dat"));
    for (const Case& c : files) {
        for (const auto& f : faults) {
            SCOPED_TRACE(std::string(c.file) + ", " + f.name);
            // A fresh folder: an earlier run's records out of the way, the database (or none) as the row
            // asks.
            for (const char* stale :
                 {"oprecord.mdb", "oprecord.mdb.pending", "oprecord.mdb.pending.unreadable", "pf_blue/.tm.st",
                  "pf_blue/.video.st", "pf_blue/.test.st"})
                QFile::remove(prog.file(QLatin1String(stale)));
            QFile::remove(template_);
            if (c.database)
                prog.writeBytes(QStringLiteral("dat/tmdb/0001.dat"), templateBytes);
            // A first run leaves records: question 1001 mastered.
            run([&](CKorvelDlg&) {
                if (CTM* tm = record(1001)) {
                    tm->m_nStatus = TMSTATUS_MASTERED;
                    tm->m_bDirty = true;
                }
            });
            if (QLatin1String(c.file) == QLatin1String("oprecord.mdb.pending")) {
                Journal::Unit unit;
                unit.statements.push_back(
                    {statements::kRun.id,
                     {QStringLiteral("vlm-kept"), 1, QStringLiteral("default"),
                      QStringLiteral("2026-01-05 10:00:00"), QStringLiteral("2026-01-05 11:00:00")}});
                prog.writeBytes(QLatin1String(c.file),
                                Journal::encode(QUuid::createUuid().toRfc4122(), {unit}));
            }
            const QString path = prog.file(QLatin1String(c.file));
            if (f.fault == Fault::Huge) {
                ASSERT_TRUE(QFile::resize(path, qint64(1) << 40));
            }
            const auto before = contentOf(path);
            ASSERT_GT(before.first, 0);

            // The run changes a status and a setting, as any learner's does.
            boxes.clear();
            QString session;
            {
                const FaultyDisk disk(path, f.fault);
                session = run([&](CKorvelDlg& w) {
                    if (CTM* tm = record(1002)) {
                        tm->m_nStatus = TMSTATUS_FINISHED;
                        tm->m_bDirty = true;
                    }
                    if (w.m_pExamDlg)
                        w.m_pExamDlg->m_bNeedLogin = !w.m_pExamDlg->m_bNeedLogin;
                });
            }

            // What was stored is where it was, or, for a journal the start could not read, moved aside whole.
            const bool movedAside = QLatin1String(c.file) == QLatin1String("oprecord.mdb.pending");
            EXPECT_EQ(contentOf(movedAside ? path + QStringLiteral(".unreadable") : path), before);
            // The statuses stored in the database are there as well.
            if (c.database) {
                Db check;
                ASSERT_TRUE(check.open(prog.file(QStringLiteral("oprecord.mdb"))));
                Db::Query status(&check, QStringLiteral("SELECT f_status FROM tb_st_tm WHERE f_id = 1001"));
                ASSERT_TRUE(status.next());
                EXPECT_EQ(status.getInt(0), TMSTATUS_MASTERED);
            }
            QStringList told;
            for (const MessageBoxCall& call : boxes.calls())
                told << call.text;
            if (c.box) {
                const QString cause = QLatin1String(c.file) == QLatin1String("pf_blue/.tm.st")
                                          ? QString::fromUtf8(f.cause)
                                          : QString();
                EXPECT_TRUE(std::any_of(told.begin(), told.end(), [&](const QString& t) {
                    return t.contains(QString::fromUtf8(c.box)) && t.contains(cause);
                })) << told.join(QLatin1Char('\n')).toStdString();
            } else {
                const QStringList log = runLog(session);
                EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const QString& l) {
                    return l.contains(QString::fromUtf8(c.logLine));
                })) << log.join(QLatin1Char('\n')).toStdString();
            }
            QFile::remove(path + QStringLiteral(".unreadable"));
            QFile::remove(path);
            if (QLatin1String(c.file) == QLatin1String("cfg.ini") ||
                QLatin1String(c.file) == QLatin1String("dat/tmdb/0000.dat")) {
                ASSERT_TRUE(
                    QFile::copy(QDir(testsupport::sampleCourseDir()).filePath(QLatin1String(c.file)), path));
            }
        }
    }
}
