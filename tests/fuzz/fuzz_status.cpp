// Fuzz target: learning status read from damaged status files and status tables, then the exam list, the
// lesson list and the progress analysis built from it.
#include "app/catalog.h"
#include "app/db.h"
#include "app/globals.h"
#include "app/records.h"
#include "app/storedvalues.h"
#include "shell/examdlg.h"
#include "shell/reports.h"
#include "shell/videodlg.h"
#include "tests/fuzz/fuzzsupport.h"

#include <QDir>

using fuzzsupport::check;

namespace {

// A small course: two chapters, questions, lessons and papers, the names the status lines refer to.
const char kCatalogue[] = "<type:km><id:1><name:Orvane 2005><version:1>\n"
                          "<type:zj><kmid:1><zjid:1><name:a>\n"
                          "<type:zj><kmid:1><zjid:2><name:b>\n"
                          "<type:zsd><kmid:1><zjid:1><id:1><require:1><desc:p>\n"
                          "<type:zsd><kmid:1><zjid:2><id:2><require:1><desc:q>\n"
                          "<type:tm><tmid:1001><kmid:1><zjid:1><zsdid:1><diff:1><disabled:1><jifen:1>"
                          "<zsddesc:x><tmdesc:y>\n"
                          "<type:tm><tmid:1002><kmid:1><zjid:2><zsdid:2><diff:1><disabled:1><jifen:1>"
                          "<zsddesc:x><tmdesc:y>\n"
                          "<type:video><kmid:1><zjid:1><filename:v.1-1.avi><length:600><jifen:1><desc:d>\n"
                          "<type:video><kmid:1><zjid:2><filename:v.2-1.avi><length:60><jifen:1><desc:d>\n"
                          "<type:test><kmid:1><testid:1><tmindex:1 ><tmid:1001><jifen:1>\n"
                          "<type:test><kmid:1><testid:2><tmindex:1 ><tmid:1002><jifen:1>\n";

// A tag's value as the database would hold it: a number when it reads as one (any 64-bit value),
// otherwise the text itself, which a numeric column keeps as text. Absent: NULL.
QVariant column(const QByteArray& line, const char* tag) {
    // An absent value means the tag is missing from the line, and it is bound as NULL.
    const auto v = tagline::value(line, tag);
    if (!v)
        return QVariant();
    bool number = false;
    // The value is trimmed before parsing, so "<kmid: 1 >" binds as the number 1, while "12x"
    // fails toLongLong and is bound as the text "12x".
    const qint64 n = v->trimmed().toLongLong(&number);
    // fromLatin1 turns each byte into one character, so any input bytes give a string.
    return number ? QVariant(n) : QVariant(QString::fromLatin1(*v));
}

// The input's lines as rows of the three status tables.
void fillTables(const QByteArray& bytes) {
    // All three tables are emptied first, inside the one transaction, so rows left by the previous
    // input never mix with this input's rows.
    Db::Transaction tx(Globals::s_pConnection);
    for (const char* table : {"tb_st_tm", "tb_st_video", "tb_st_test"})
        Globals::s_pConnection->exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    for (const QByteArray& line : tagline::lines(bytes)) {
        // One line can feed more than one table. A line holding both "<tmid:" and "<id:" adds a
        // question row and a paper row. "<tmid:" does not itself contain "<id:".
        if (line.contains("<tmid:"))
            Globals::s_pConnection->exec(
                QStringLiteral("INSERT OR REPLACE INTO tb_st_tm (f_userid, f_kmid, f_id, "
                               "f_status) VALUES ('default', ?, ?, ?)"),
                {column(line, "<kmid:"), column(line, "<tmid:"), column(line, "<status:")});
        // Unlike the other columns, the file name is bound as text even when the tag is absent
        // (then empty), never as NULL. This insert is a plain INSERT, while the question and paper
        // inserts replace a row with the same key.
        if (line.contains("<filename:"))
            Globals::s_pConnection->exec(
                QStringLiteral(
                    "INSERT INTO tb_st_video (f_userid, f_kmid, f_filename, f_lastchange, "
                    "f_timeused, f_startpos, f_endpos, f_status) VALUES ('default', ?, ?, ?, ?, ?, "
                    "?, ?)"),
                {column(line, "<kmid:"), QString::fromLatin1(tagline::value(line, "<filename:").value_or("")),
                 column(line, "<lastchange:"), column(line, "<timeused:"), column(line, "<startpos:"),
                 column(line, "<endpos:"), column(line, "<status:")});
        if (line.contains("<id:"))
            Globals::s_pConnection->exec(
                QStringLiteral("INSERT OR REPLACE INTO tb_st_test (f_userid, f_kmid, f_id, "
                               "f_lastchange, f_timeused, f_score) VALUES ('default', ?, ?, ?, "
                               "?, ?)"),
                {column(line, "<kmid:"), column(line, "<id:"), column(line, "<lastchange:"),
                 column(line, "<timeused:"), column(line, "<score:")});
    }
    // Nothing reaches the tables until this commit, so the loads that follow see the whole input
    // at once.
    tx.commit();
}

// Whatever the input held, every loaded status must fall inside these bounds; a failed check
// aborts, so the fuzzer keeps the input.
void checkRanges() {
    using namespace storedvalues;
    for (const auto& tm : Globals::s_arrTM)
        check(tm->m_nStatus >= TMSTATUS_UNFINISHED && tm->m_nStatus <= TMSTATUS_MASTERED,
              "a question status");
    for (const auto& v : Globals::s_pCurKM->m_arrVideo) {
        check(v->m_nStartPos >= 0 && v->m_nStartPos <= kLongestLesson, "a lesson start");
        check(v->m_nEndPos >= 0 && v->m_nEndPos <= kLongestLesson, "a lesson position");
        check(v->m_nStatus >= -1 && v->m_nStatus <= 1, "a lesson status");
        check(v->m_nTimeUsed >= 0 && v->m_nTimeUsed <= kLongestTimeUsed, "a lesson's viewing time");
        check(v->m_tLastChange >= 0 && v->m_tLastChange <= kLatestTime, "a lesson's last change");
    }
    // Papers allow -1 for score and time used, while a lesson's viewing time starts at 0.
    for (const auto& t : Globals::s_pCurKM->m_arrTest) {
        check(t->m_nLastScore >= -1 && t->m_nLastScore <= 100, "a paper score");
        check(t->m_nTimeUsed >= -1 && t->m_nTimeUsed <= kLongestTimeUsed, "a paper's time used");
        check(t->m_tLastChange >= 0 && t->m_tLastChange <= kLatestTime, "a paper's last exam");
    }
}

// The pages of the loaded statuses; a number read past its range would print the int limits.
void buildPages() {
    // Ranges are checked before any page is built, so an out-of-range value is reported as a range
    // fault and not first as printed text.
    checkRanges();
    const CKM* km = Globals::s_pCurKM;
    for (const QString& page :
         {CExamDlg::pageText(km, false), CVideoDlg::pageText(km, 0, false), reports::progressPage(km)})
        check(!page.contains(QLatin1String("2147483")) && !page.contains(QLatin1String("35791394")),
              "a page prints a number of the int limits");
}

// The lists and the current course are cleared so that nothing from the previous load carries over
// into this one.
void loadCourse() {
    Globals::s_arrTM.clear();
    Globals::s_arrKM.clear();
    Globals::s_pCurKM = nullptr;
    catalog::loadFromBytes(QByteArray(kCatalogue));
    check(Globals::s_pCurKM != nullptr, "the course did not load");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzzsupport::Environment& env = fuzzsupport::environment();
    // The static initialiser runs once per process, so the database template is created for the
    // first input only and later inputs reuse it.
    static const bool database = [&] {
        const QString tmpl = env.programDir + QStringLiteral("/dat/tmdb/0001.dat");
        QDir().mkpath(env.programDir + QStringLiteral("/dat/tmdb"));
        check(Db::createTemplate(tmpl), "cannot create the database template");
        return true;
    }();
    Q_UNUSED(database);
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // Text-file mode: the input as each of the three status files.
    Globals::CloseConnection();
    // With the connection closed, the three load calls read the status files written just below.
    loadCourse();
    // The same bytes go to all three files, so every input reaches each of the three parsers.
    for (const char* name : {"/pf_blue/.tm.st", "/pf_blue/.video.st", "/pf_blue/.test.st"})
        fuzzsupport::writeFile(env.programDir + QLatin1String(name), data, size);
    Globals::loadVideoStatus();
    Globals::loadTMStatus();
    Globals::loadTestStatus();
    buildPages();

    // Database mode: the input's lines as status rows.
    Globals::OpenConnection();
    check(Globals::s_pConnection != nullptr, "the database did not open");
    // The tables are filled first and the course is then reloaded, so the statuses come from these
    // rows and not from the text-file run before.
    fillTables(bytes);
    loadCourse();
    Globals::loadVideoStatus();
    Globals::loadTMStatus();
    Globals::loadTestStatus();
    buildPages();

    // The process is left with no connection and empty lists, so the next input's text-file run
    // starts from the same state as this one's.
    Globals::CloseConnection();
    Globals::s_arrTM.clear();
    Globals::s_arrKM.clear();
    Globals::s_pCurKM = nullptr;
    return 0;
}
