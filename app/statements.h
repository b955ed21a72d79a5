// The statements the program writes its learning records with. Every write goes through one of these, so
// that a write the database refuses for now can be kept in the journal by the statement's number and
// written in a later run (the journal replays nothing else). A number once given stays with its statement
// in every later build: journals of earlier runs name them.
#pragma once

#include <QString>
#include <QVariantList>
#include <QtGlobal>

namespace statements {

struct Statement {
    quint32 id;
    // As the run log names the statement.
    const char* name;
    // Its text; none has a '?' inside a quoted text.
    const char* text;

    QString sql() const { return QString::fromLatin1(text); }
};

inline constexpr Statement kAttempt{
    1, "attempt",
    "INSERT INTO tb_op_tm (f_userid, f_sessionid, f_opid, f_kmid, f_zjid, f_zsdid, f_id, f_start, f_end, "
    "f_jifen, f_result) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?)"};
inline constexpr Statement kStep{
    2, "step",
    "INSERT INTO tb_op_tm_detail (f_userid, f_sessionid, f_opid, f_id, f_fmindex, "
    "f_method) VALUES (?, ?, ?, ?, ?, ?)"};
inline constexpr Statement kMethod{
    3, "method",
    "INSERT INTO tb_st_tmmethod (f_userid, f_kmid, f_id, f_fmindex, f_method) VALUES (?, ?, ?, ?, ?)"};
inline constexpr Statement kQuestionStatus{
    4, "question status",
    "INSERT OR REPLACE INTO tb_st_tm (f_userid, f_kmid, f_zjid, f_zsdid, "
    "f_id, f_status) VALUES (?, ?, ?, ?, ?, ?)"};
inline constexpr Statement kQuestionStatusChange{
    5, "question status change",
    "UPDATE tb_st_tm SET f_status = ? WHERE f_kmid = ? AND f_id = ? AND f_userid = ?"};
inline constexpr Statement kLessonStatusRemoval{6, "lesson status removal",
                                                "DELETE FROM tb_st_video WHERE f_filename = ?"};
inline constexpr Statement kLessonStatus{
    7, "lesson status",
    "INSERT INTO tb_st_video (f_userid, f_kmid, f_zjid, f_zsdid, f_filename, f_lastchange, f_timeused, "
    "f_startpos, f_endpos, f_status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"};
inline constexpr Statement kPaperResultChange{8, "paper result change",
                                              "UPDATE tb_st_test SET f_lastchange = ?, f_timeused = ?, "
                                              "f_score = ? WHERE f_userid = ? AND f_kmid = ? AND "
                                              "f_id = ?"};
inline constexpr Statement kPaperResult{
    9, "paper result",
    "INSERT OR REPLACE INTO tb_st_test (f_userid, f_kmid, f_id, f_lastchange, "
    "f_timeused, f_score) VALUES (?, ?, ?, ?, ?, ?)"};
inline constexpr Statement kExam{
    10, "exam",
    "INSERT INTO tb_op_test (f_sessionid, f_opid, f_kmid, f_userid, f_id, f_start, f_end, f_score, f_jifen) "
    "VALUES (?, ?, 1000, ?, ?, ?, ?, ?, 1)"};
inline constexpr Statement kRandomPaperItem{
    11, "random paper item",
    "INSERT INTO tb_randomtest (f_kmid, f_testid, f_tmindex, f_tmid, f_jifen) VALUES (?, ?, ?, ?, 1)"};
inline constexpr Statement kLessonViewing{
    12, "lesson viewing",
    "INSERT INTO tb_op_video (f_userid, f_sessionid, f_opid, f_kmid, f_zjid, f_zsdid, f_filename, "
    "f_startpos, "
    "f_endpos, f_start, f_end, f_jifen, f_result, f_desc) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, "
    "'play video')"};
inline constexpr Statement kRun{13, "run",
                                "INSERT INTO tb_op_login (f_sessionid, f_kmid, f_userid, f_start, f_end, "
                                "f_jifen) VALUES (?, ?, ?, ?, ?, 1)"};
inline constexpr Statement kInstanceRowRemoval{14, "instance row removal",
                                               "DELETE FROM tb_rawdata WHERE f_id = 0"};
inline constexpr Statement kInstanceRow{15, "instance row",
                                        "INSERT INTO tb_rawdata (f_id, f_data) VALUES (0, ?)"};
inline constexpr Statement kUpdaterVersionRemoval{16, "updater version removal",
                                                  "DELETE FROM tb_localversion WHERE f_filename = ?"};
inline constexpr Statement kUpdaterVersion{
    17, "updater version", "INSERT INTO tb_localversion (f_filename, f_path, f_version) VALUES (?, ?, ?)"};

inline constexpr const Statement* kAll[] = {&kAttempt,
                                            &kStep,
                                            &kMethod,
                                            &kQuestionStatus,
                                            &kQuestionStatusChange,
                                            &kLessonStatusRemoval,
                                            &kLessonStatus,
                                            &kPaperResultChange,
                                            &kPaperResult,
                                            &kExam,
                                            &kRandomPaperItem,
                                            &kLessonViewing,
                                            &kRun,
                                            &kInstanceRowRemoval,
                                            &kInstanceRow,
                                            &kUpdaterVersionRemoval,
                                            &kUpdaterVersion};

// The statement of a number; nullptr for a number the table does not have.
inline const Statement* find(quint32 id) {
    for (const Statement* st : kAll)
        if (st->id == id)
            return st;
    return nullptr;
}

// A statement with its values written in (text quoted, quotes doubled), for the run log only.
QString logText(const QString& sql, const QVariantList& values);

} // namespace statements
