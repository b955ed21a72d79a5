// Learning records of a given size for the probes and benchmarks of the reports built on them.
#pragma once

#include "app/db.h"

#include <QString>

// Adds `rows` rows spread evenly over tb_op_video, tb_op_tm and tb_op_test (a page of 224 bytes a row), and a
// run in tb_op_login for every 30 of each table, inside the caller's transaction.
inline bool addActivityRows(Db& db, qint64 rows) {
    const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n "
                                           "WHERE i + 1 < ?) ");
    // Row i of a table belongs to run i / 30 and starts a minute after the row before it.
    const QString session = QStringLiteral("printf('vlm%08d', i / 30)");
    const QString start = QStringLiteral("datetime('2012-01-01', '+' || (i * 60) || ' seconds')");
    const QString end = QStringLiteral("datetime('2012-01-01', '+' || (i * 60 + 45) || ' seconds')");
    const qint64 perTable = rows / 3;
    bool ok =
        db.exec(numbers + QStringLiteral("INSERT INTO tb_op_login SELECT %1, 1, 'default', %2, "
                                         "datetime('2012-01-01', '+' || (i * 60 + 1800) || ' seconds'), "
                                         "1 FROM n WHERE i % 30 = 0")
                              .arg(session, start),
                {perTable});
    ok =
        ok &&
        db.exec(numbers + QStringLiteral("INSERT INTO tb_op_video SELECT 'default', %1, 'video' || %2, 1, "
                                         "1 + i % 9, 0, 'v.' || (i % 40) || '.wmv', 0, 30, %2, %3, 1, i % 2, "
                                         "'play video' FROM n")
                              .arg(session, start, end),
                {perTable});
    ok = ok &&
         db.exec(numbers + QStringLiteral("INSERT INTO tb_op_tm SELECT 'default', %1, 'op' || %2, 1, "
                                          "1 + i % 9, 1 + i % 5, 1001 + i % 255, %2, %3, 1, i % 3 - 1 FROM n")
                               .arg(session, start, end),
                 {perTable});
    ok = ok && db.exec(numbers + QStringLiteral("INSERT INTO tb_op_test SELECT %1, 'test' || %2, 1000, "
                                                "'default', 1 + i % 3, %2, %3, i % 101, 1 FROM n")
                                     .arg(session, start, end),
                       {perTable});
    return ok;
}
