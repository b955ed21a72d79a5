// Learning status of questions, videos and papers: loaded at start-up, stored at exit and after changes.
#include "app/catalog.h"
#include "app/db.h"
#include "app/globals.h"
#include "app/korvelapp.h"
#include "app/records.h"
#include "app/statements.h"
#include "app/storedvalues.h"
#include "platform/codepage.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <functional>
#include <limits>
#include <optional>

namespace {

using namespace storedvalues;
using tagline::toInt;
using tagline::value;

// The status file holds a time as the signed number of its low 32 bits, read back sign-extended.
int toTimeNumber(qint64 t) {
    return qint32(quint32(quint64(t) & 0xffffffffu));
}

// The lines of a status file; none when there is no file, nullopt when one is there but cannot be read whole
// (`error`, when given, then says why as textfile::readBytes does): its statuses are then unknown, which is
// not the same as none stored.
std::optional<QList<QByteArray>> statusLines(const QString& name, int* error = nullptr) {
    int why = 0;
    if (const std::optional<QByteArray> bytes = textfile::readBytes(Globals::SkinPath(name), &why))
        return tagline::lines(*bytes);
    if (why == ENOENT)
        return QList<QByteArray>();
    if (error)
        *error = why;
    return std::nullopt;
}

// After a read of one kind of status: the records it did not come to (all of them when it failed before
// the first, none when it did not fail) keep what is stored, unless this run changes them.
template <typename Record> void markUnread(Record& record, bool failed, const QSet<const void*>& read) {
    record.m_bUnread = failed && !read.contains(&record);
}

void markUnreadQuestions(bool failed, const QSet<const void*>& read = {}) {
    for (auto& tm : Globals::s_arrTM)
        markUnread(*tm, failed, read);
}

void markUnreadVideos(bool failed, const QSet<const void*>& read = {}) {
    for (auto& km : Globals::s_arrKM)
        for (auto& v : km->m_arrVideo)
            markUnread(*v, failed, read);
}

void markUnreadPapers(bool failed, const QSet<const void*>& read = {}) {
    for (auto& km : Globals::s_arrKM)
        for (auto& t : km->m_arrTest)
            markUnread(*t, failed, read);
}

// Whether a save writes the record: not when its stored status is unknown and this run left it alone.
template <typename Record> bool written(const Record& record) {
    return !record.m_bUnread || record.m_bDirty;
}

void textLoadVideo() {
    if (!Globals::s_pCurKM)
        return;
    const std::optional<QList<QByteArray>> lines = statusLines(QStringLiteral(".video.st"));
    markUnreadVideos(!lines);
    for (const QByteArray& line : lines.value_or(QList<QByteArray>())) {
        const QString name = codepage::fromGbk(value(line, "<filename:").value_or(QByteArray()).trimmed());
        CVideo* video = nullptr;
        for (auto& v : Globals::s_pCurKM->m_arrVideo) {
            if (v->m_strFileName == name) {
                video = v.get();
                break;
            }
        }
        if (!video)
            continue;
        auto start = value(line, "<startpos:");
        if (!start)
            continue;
        video->m_nStartPos = boundedInt(toInt(*start), 0, kLongestLesson, ".video.st startpos");
        auto end = value(line, "<endpos:");
        if (!end)
            continue;
        video->m_nEndPos = boundedInt(toInt(*end), 0, kLongestLesson, ".video.st endpos");
        if (auto status = value(line, "<status:"))
            video->m_nStatus = lessonStatus(toInt(*status), ".video.st status");
    }
}

void textLoadTM() {
    const catalog::QuestionIds questions =
        catalog::QuestionIds::of(Globals::s_arrTM, catalog::QuestionIds::ById);
    const std::optional<QList<QByteArray>> lines = statusLines(QStringLiteral(".tm.st"));
    markUnreadQuestions(!lines);
    for (const QByteArray& line : lines.value_or(QList<QByteArray>())) {
        auto id = value(line, "<tmid:");
        auto status = value(line, "<status:");
        if (!id || !status)
            continue;
        if (CTM* tm = questions.first(toInt(*id))) {
            tm->m_nStatus = questionStatus(toInt(*status), ".tm.st status");
            tm->m_bInDB = true;
        }
    }
}

void textLoadTest() {
    if (!Globals::s_pCurKM)
        return;
    const std::optional<QList<QByteArray>> lines = statusLines(QStringLiteral(".test.st"));
    markUnreadPapers(!lines);
    for (const QByteArray& line : lines.value_or(QList<QByteArray>())) {
        auto id = value(line, "<id:");
        if (!id)
            continue;
        const int testid = toInt(*id);
        CTest* paper = nullptr;
        for (auto& t : Globals::s_pCurKM->m_arrTest) {
            if (t->m_nID == testid) {
                paper = t.get();
                break;
            }
        }
        if (!paper)
            continue;
        auto last = value(line, "<lastchange:");
        if (!last)
            continue;
        paper->m_tLastChange = bounded(qint64(toInt(*last)), 0, kLatestTime, ".test.st lastchange");
        auto used = value(line, "<timeused:");
        if (!used)
            continue;
        paper->m_nTimeUsed = boundedInt(toInt(*used), -1, kLongestTimeUsed, ".test.st timeused", -1);
        if (auto score = value(line, "<score:"))
            paper->m_nLastScore = boundedInt(toInt(*score), -1, 100, ".test.st score", -1);
    }
}

// The status files whose last save failed, with why: an errno value of the write, or of the read that came
// first (`read`). Kept for the whole process (never destroyed): the saves at exit() run after the statics
// made since the exit hook was set are gone.
struct SaveFailure {
    int error = 0;
    bool read = false;
};
QHash<QString, SaveFailure>& unwritable() {
    static auto* files = new QHash<QString, SaveFailure>;
    return *files;
}

// A status file is only rewritten when records of its kind exist: a run whose catalogue did not
// load must leave the learner's progress alone. Lines of records this run did not load (a catalogue
// read only in part, or a read of the file that failed) are kept after this run's own lines; `ours` tells
// a line of this run's records. A file that is there but cannot be read now is not rewritten: the lines it
// holds would be lost. False when the file could not be written (it then holds what it held).
bool textSave(const QString& name, const QString& text, const std::function<bool(const QByteArray&)>& ours) {
    if (text.isEmpty())
        return true;
    int readError = 0;
    const std::optional<QList<QByteArray>> lines = statusLines(name, &readError);
    if (!lines) {
        unwritable().insert(name, {readError, true});
        return false;
    }
    QString out = text;
    for (const QByteArray& line : *lines) {
        if (!line.trimmed().isEmpty() && !ours(line))
            out += codepage::fromGbk(line) + QLatin1Char('\n');
    }
    int error = 0;
    const bool saved = textfile::writeAtomic(Globals::SkinPath(name), out, &error);
    if (saved)
        unwritable().remove(name);
    else
        unwritable().insert(name, {error, false});
    return saved;
}

// Lines are built in one substitution: a value holding "%1" (a file name) must come out as it went in.
bool textSaveTM() {
    QString out;
    QSet<int> ids;
    for (const auto& tm : Globals::s_arrTM) {
        if (!written(*tm))
            continue;
        ids.insert(tm->m_nID);
        out += QStringLiteral("<tmid:%1><status:%2>\n")
                   .arg(QString::number(tm->m_nID), QString::number(tm->m_nStatus));
    }
    return textSave(QStringLiteral(".tm.st"), out, [&](const QByteArray& line) {
        const auto id = value(line, "<tmid:");
        return !id || ids.contains(toInt(*id));
    });
}

bool textSaveVideo() {
    QString out;
    QSet<QString> names;
    for (const auto& km : Globals::s_arrKM) {
        for (const auto& v : km->m_arrVideo) {
            if (!written(*v))
                continue;
            names.insert(v->m_strFileName);
            out += QStringLiteral("<filename:%1><startpos:%2><endpos:%3><status:%4>\n")
                       .arg(v->m_strFileName, QString::number(v->m_nStartPos), QString::number(v->m_nEndPos),
                            QString::number(v->m_nStatus));
        }
    }
    return textSave(QStringLiteral(".video.st"), out, [&](const QByteArray& line) {
        const auto name = value(line, "<filename:");
        return !name || names.contains(codepage::fromGbk(name->trimmed()));
    });
}

bool textSaveTest() {
    QString out;
    QSet<int> ids;
    for (const auto& km : Globals::s_arrKM) {
        for (const auto& t : km->m_arrTest) {
            if (!written(*t))
                continue;
            ids.insert(t->m_nID);
            out += QStringLiteral("<id:%1><lastchange:%2><timeused:%3><score:%4>\n")
                       .arg(QString::number(t->m_nID), QString::number(toTimeNumber(t->m_tLastChange)),
                            QString::number(t->m_nTimeUsed), QString::number(t->m_nLastScore));
        }
    }
    return textSave(QStringLiteral(".test.st"), out, [&](const QByteArray& line) {
        const auto id = value(line, "<id:");
        return !id || ids.contains(toInt(*id));
    });
}

// --- Database mode ---------------------------------------------------------------------------------------

QString userId() {
    return CKorvelApp::s_pApp ? CKorvelApp::s_pApp->m_strUserID : QStringLiteral("default");
}

// A key column as an int; false when the stored number lies outside the int range (no record has it).
bool intKey(const Db::Query& q, const char* column, int& out) {
    const qint64 v = q.getInt64(column);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    out = int(v);
    return true;
}

// Every row is read whatever its user, and the row read last wins. A failed read has shown its error
// and ends that table; what was read before stays.
void dbLoadVideo() {
    if (!Globals::s_pCurKM)
        return;
    Db::Query q(Globals::s_pConnection, QStringLiteral("SELECT f_kmid, f_filename, f_lastchange, f_timeused, "
                                                       "f_startpos, f_endpos, f_status FROM tb_st_video"));
    QSet<const void*> read;
    while (q.next()) {
        int kmid = 0;
        if (!intKey(q, "f_kmid", kmid))
            continue;
        const QString name = q.getText("f_filename");
        for (auto& v : Globals::s_pCurKM->m_arrVideo) {
            if (v->m_nKMID != kmid || v->m_strFileName != name)
                continue;
            v->m_bInDB = true;
            read.insert(v.get());
            if (!q.isNull("f_lastchange"))
                v->m_tLastChange =
                    bounded(q.getInt64("f_lastchange"), 0, kLatestTime, "tb_st_video.f_lastchange");
            if (!q.isNull("f_timeused"))
                v->m_nTimeUsed =
                    boundedInt(q.getInt64("f_timeused"), 0, kLongestTimeUsed, "tb_st_video.f_timeused");
            if (!q.isNull("f_startpos"))
                v->m_nStartPos =
                    boundedInt(q.getInt64("f_startpos"), 0, kLongestLesson, "tb_st_video.f_startpos");
            if (!q.isNull("f_endpos"))
                v->m_nEndPos = boundedInt(q.getInt64("f_endpos"), 0, kLongestLesson, "tb_st_video.f_endpos");
            if (!q.isNull("f_status"))
                v->m_nStatus = lessonStatus(q.getInt64("f_status"), "tb_st_video.f_status");
            break;
        }
    }
    markUnreadVideos(q.failed(), read);
}

void dbLoadTM() {
    const catalog::QuestionIds questions =
        catalog::QuestionIds::of(Globals::s_arrTM, catalog::QuestionIds::BySubjectAndId);
    Db::Query q(Globals::s_pConnection, QStringLiteral("SELECT f_kmid, f_id, f_status FROM tb_st_tm"));
    QSet<const void*> read;
    while (q.next()) {
        int kmid = 0, id = 0;
        if (!intKey(q, "f_kmid", kmid) || !intKey(q, "f_id", id))
            continue;
        if (CTM* tm = questions.first(kmid, id)) {
            tm->m_nStatus = questionStatus(q.getInt64("f_status"), "tb_st_tm.f_status");
            tm->m_bInDB = true;
            read.insert(tm);
        }
    }
    markUnreadQuestions(q.failed(), read);
}

void dbLoadTest() {
    if (!Globals::s_pCurKM)
        return;
    Db::Query q(Globals::s_pConnection,
                QStringLiteral("SELECT f_kmid, f_id, f_lastchange, f_timeused, f_score FROM tb_st_test"));
    QSet<const void*> read;
    while (q.next()) {
        int kmid = 0, id = 0;
        if (!intKey(q, "f_kmid", kmid) || !intKey(q, "f_id", id))
            continue;
        for (auto& t : Globals::s_pCurKM->m_arrTest) {
            if (t->m_nKMID != kmid || t->m_nID != id)
                continue;
            t->m_bInDB = true;
            read.insert(t.get());
            if (!q.isNull("f_timeused"))
                t->m_nTimeUsed =
                    boundedInt(q.getInt64("f_timeused"), -1, kLongestTimeUsed, "tb_st_test.f_timeused", -1);
            if (!q.isNull("f_lastchange"))
                t->m_tLastChange =
                    bounded(q.getInt64("f_lastchange"), 0, kLatestTime, "tb_st_test.f_lastchange");
            if (!q.isNull("f_score"))
                t->m_nLastScore = boundedInt(q.getInt64("f_score"), -1, 100, "tb_st_test.f_score", -1);
            break;
        }
    }
    markUnreadPapers(q.failed(), read);
}

std::vector<MethodMark> dbMethodRows(int tmid) {
    std::vector<MethodMark> out;
    Db::Query q(Globals::s_pConnection,
                QStringLiteral("SELECT f_fmindex, f_method FROM tb_st_tmmethod WHERE f_id = ?"), {tmid});
    while (q.next()) {
        MethodMark m{};
        if (intKey(q, "f_fmindex", m.frame) && intKey(q, "f_method", m.method))
            out.push_back(m);
    }
    return out;
}

// The savers write only what changed, each in one transaction (one disk sync, and the update worker's
// statements never land in the middle). Time values are stored whole, so they outlive 2038.
bool dbSaveTM() {
    Db::Transaction tx(Globals::s_pConnection);
    for (const auto& tm : Globals::s_arrTM)
        Globals::saveTMStatusRow(*tm);
    return tx.commit();
}

bool dbSaveVideo() {
    Db::Transaction tx(Globals::s_pConnection);
    const QString user = userId();
    for (const auto& km : Globals::s_arrKM) {
        for (const auto& v : km->m_arrVideo) {
            if (!v->m_bDirty)
                continue;
            Globals::ExecuteSQL(statements::kLessonStatusRemoval, {v->m_strFileName});
            Globals::ExecuteSQL(statements::kLessonStatus,
                                {user, v->m_nKMID, v->m_nZJID, v->m_nZSDID, v->m_strFileName,
                                 v->m_tLastChange, v->m_nTimeUsed, v->m_nStartPos, v->m_nEndPos,
                                 v->m_nStatus});
            v->m_bDirty = false;
        }
    }
    return tx.commit();
}

bool dbSaveTest() {
    Db::Transaction tx(Globals::s_pConnection);
    const QString user = userId();
    for (const auto& km : Globals::s_arrKM) {
        for (const auto& t : km->m_arrTest) {
            if (!t->m_bDirty)
                continue;
            if (t->m_bInDB) {
                Globals::ExecuteSQL(
                    statements::kPaperResultChange,
                    {t->m_tLastChange, t->m_nTimeUsed, t->m_nLastScore, user, t->m_nKMID, t->m_nID});
            } else {
                // A row this run did not load (another run's paper of the same id) is replaced, never
                // kept in place of this result.
                Globals::ExecuteSQL(statements::kPaperResult, {user, t->m_nKMID, t->m_nID, t->m_tLastChange,
                                                               t->m_nTimeUsed, t->m_nLastScore});
                t->m_bInDB = true;
            }
            t->m_bDirty = false;
        }
    }
    return tx.commit();
}

} // namespace

void Globals::loadVideoStatus() {
    if (s_pConnection)
        dbLoadVideo();
    else
        textLoadVideo();
}

void Globals::loadTMStatus() {
    if (s_pConnection)
        dbLoadTM();
    else
        textLoadTM();
}

void Globals::loadTestStatus() {
    if (s_pConnection)
        dbLoadTest();
    else
        textLoadTest();
}

std::vector<MethodMark> Globals::loadTMMethodStatus(int tmid, const std::vector<int>& hintLines) {
    if (!s_pConnection)
        return {};
    std::vector<MethodMark> out;
    for (const MethodMark& m : dbMethodRows(tmid)) {
        if (m.frame < 1 || m.frame > int(hintLines.size()))
            continue;
        if (m.method < 1 || m.method > hintLines[size_t(m.frame - 1)])
            continue;
        out.push_back(m);
    }
    return out;
}

bool Globals::saveTMStatus() {
    return s_pConnection ? dbSaveTM() : textSaveTM();
}

bool Globals::saveVideoStatus() {
    return s_pConnection ? dbSaveVideo() : textSaveVideo();
}

bool Globals::saveTestStatus() {
    return s_pConnection ? dbSaveTest() : textSaveTest();
}

bool Globals::saveTMStatusRow(const CTM& tm) {
    if (!written(tm))
        return false;
    if (!tm.m_bInDB)
        return ExecuteSQL(statements::kQuestionStatus,
                          {userId(), tm.m_nKMID, tm.m_nZJID, tm.m_nZSDID, tm.m_nID, tm.m_nStatus});
    if (tm.m_bDirty)
        return ExecuteSQL(statements::kQuestionStatusChange, {tm.m_nStatus, tm.m_nKMID, tm.m_nID, userId()});
    return false;
}

int Globals::largestStoredPaperId() {
    // Ids above the range are never handed out, so they cannot meet a new paper.
    int largest = 0;
    for (const QByteArray& line : statusLines(QStringLiteral(".test.st")).value_or(QList<QByteArray>()))
        if (auto id = value(line, "<id:"))
            if (const int v = toInt(*id); v <= kLargestPaperId)
                largest = std::max(largest, v);
    Db::Query q(s_pConnection,
                QStringLiteral("SELECT MAX(id) AS largest FROM (SELECT f_testid AS id FROM tb_randomtest "
                               "UNION ALL SELECT f_id FROM tb_st_test UNION ALL SELECT f_id FROM tb_op_test) "
                               "WHERE id <= ?"),
                {kLargestPaperId});
    if (q.next())
        largest = std::max(largest, int(std::clamp<qint64>(q.getInt64("largest"), 0, kLargestPaperId)));
    return largest;
}

QString Globals::recordsNotSavedText() {
    // A file that could not be read, or may not be written (read-only, or not the learner's), is no full
    // disk: the learner can mend it only when told which it is.
    for (const SaveFailure& failure : std::as_const(unwritable()))
        if (failure.read && failure.error == EFBIG)
            return QStringLiteral("本次的学习记录未能保存：学习记录文件过大，不是本程序写下的文件；"
                                  "程序没有读取它，也没有改写它。");
    for (const SaveFailure& failure : std::as_const(unwritable()))
        if (failure.read)
            return QStringLiteral("本次的学习记录未能保存：学习记录文件无法完整读取；"
                                  "为不丢失其中已有的记录，程序没有改写它。");
    for (const SaveFailure& failure : std::as_const(unwritable()))
        if (failure.error == EACCES || failure.error == EPERM || failure.error == EROFS)
            return QStringLiteral(
                "本次的学习记录未能保存：学习记录文件不能写入（文件只读，或没有写入的权限）。");
    return QStringLiteral("本次的学习记录未能保存：磁盘已满，或学习记录正被其他程序占用。");
}
