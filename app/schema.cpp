// The tables of the learning-record database, as created in a new database and in the course template.
#include "app/db.h"

// Text keys compare without regard to case, as the records written by the Windows program expect; the
// status tables of questions and papers hold one row per user, subject and id so that savers can upsert.
// Date-times are "YYYY-MM-DD HH:MM:SS" text; time numbers are full 64-bit values.
const char* Db::schemaSql() {
    return R"sql(
CREATE TABLE IF NOT EXISTS tb_st_tm (
    f_userid TEXT COLLATE NOCASE,
    f_kmid INTEGER,
    f_zjid INTEGER,
    f_zsdid INTEGER,
    f_id INTEGER,
    f_status INTEGER,
    UNIQUE (f_userid, f_kmid, f_id)
);
CREATE TABLE IF NOT EXISTS tb_st_video (
    f_userid TEXT COLLATE NOCASE,
    f_kmid INTEGER,
    f_zjid INTEGER,
    f_zsdid INTEGER,
    f_filename TEXT COLLATE NOCASE,
    f_lastchange INTEGER,
    f_timeused INTEGER,
    f_startpos INTEGER,
    f_endpos INTEGER,
    f_status INTEGER
);
CREATE TABLE IF NOT EXISTS tb_st_test (
    f_userid TEXT COLLATE NOCASE,
    f_kmid INTEGER,
    f_id INTEGER,
    f_lastchange INTEGER,
    f_timeused INTEGER,
    f_score INTEGER,
    UNIQUE (f_userid, f_kmid, f_id)
);
CREATE TABLE IF NOT EXISTS tb_st_tmmethod (
    f_userid TEXT COLLATE NOCASE,
    f_kmid INTEGER,
    f_id INTEGER,
    f_fmindex INTEGER,
    f_method INTEGER
);
CREATE TABLE IF NOT EXISTS tb_op_tm (
    f_userid TEXT COLLATE NOCASE,
    f_sessionid TEXT COLLATE NOCASE,
    f_opid TEXT COLLATE NOCASE,
    f_kmid INTEGER,
    f_zjid INTEGER,
    f_zsdid INTEGER,
    f_id INTEGER,
    f_start TEXT,
    f_end TEXT,
    f_jifen INTEGER,
    f_result INTEGER
);
CREATE TABLE IF NOT EXISTS tb_op_tm_detail (
    f_userid TEXT COLLATE NOCASE,
    f_sessionid TEXT COLLATE NOCASE,
    f_opid TEXT COLLATE NOCASE,
    f_id INTEGER,
    f_fmindex INTEGER,
    f_method INTEGER
);
CREATE TABLE IF NOT EXISTS tb_op_test (
    f_sessionid TEXT COLLATE NOCASE,
    f_opid TEXT COLLATE NOCASE,
    f_kmid INTEGER,
    f_userid TEXT COLLATE NOCASE,
    f_id INTEGER,
    f_start TEXT,
    f_end TEXT,
    f_score INTEGER,
    f_jifen INTEGER
);
CREATE TABLE IF NOT EXISTS tb_op_video (
    f_userid TEXT COLLATE NOCASE,
    f_sessionid TEXT COLLATE NOCASE,
    f_opid TEXT COLLATE NOCASE,
    f_kmid INTEGER,
    f_zjid INTEGER,
    f_zsdid INTEGER,
    f_filename TEXT COLLATE NOCASE,
    f_startpos INTEGER,
    f_endpos INTEGER,
    f_start TEXT,
    f_end TEXT,
    f_jifen INTEGER,
    f_result INTEGER,
    f_desc TEXT
);
CREATE TABLE IF NOT EXISTS tb_op_login (
    f_sessionid TEXT COLLATE NOCASE,
    f_kmid INTEGER,
    f_userid TEXT COLLATE NOCASE,
    f_start TEXT,
    f_end TEXT,
    f_jifen INTEGER
);
CREATE TABLE IF NOT EXISTS tb_randomtest (
    f_kmid INTEGER,
    f_testid INTEGER,
    f_tmindex INTEGER,
    f_tmid INTEGER,
    f_jifen INTEGER
);
CREATE TABLE IF NOT EXISTS tb_localversion (
    f_filename TEXT COLLATE NOCASE,
    f_path TEXT,
    f_version INTEGER
);
CREATE TABLE IF NOT EXISTS tb_rawdata (
    f_id INTEGER,
    f_data BLOB
);
)sql";
}

// The activity record reads each run's rows of the log tables in order of their start, and the runs in
// order of theirs. An index takes the column's collation, so the session ids compare as the tables do.
const char* Db::indexSql() {
    return R"sql(
CREATE INDEX IF NOT EXISTS ix_op_login_start ON tb_op_login (f_start);
CREATE INDEX IF NOT EXISTS ix_op_video_session ON tb_op_video (f_sessionid, f_start);
CREATE INDEX IF NOT EXISTS ix_op_tm_session ON tb_op_tm (f_sessionid, f_start);
CREATE INDEX IF NOT EXISTS ix_op_test_session ON tb_op_test (f_sessionid, f_start);
)sql";
}
