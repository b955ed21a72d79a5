// The study reports on learning records of 10^4, 10^5 and 10^6 rows in the log tables together, beside
// one ordered pass of SQLite over the same rows (the least any report that lists them can cost).
#include "app/db.h"
#include "app/globals.h"
#include "app/records.h"
#include "bench/activityrows.h"
#include "bench/probes.h"
#include "platform/textfile.h"
#include "shell/reports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

// Attempts, lessons and exams per run of the program.
constexpr int kRowsPerRun = 30;

QTemporaryDir& scratch() {
    static QTemporaryDir dir;
    return dir;
}

// A learning-record database with `rows` rows spread evenly over tb_op_video, tb_op_tm and tb_op_test
// (a page of 224 bytes a row), and a run in tb_op_login for every 30 of each table; built once per size.
QString recordsOf(qint64 rows) {
    static std::map<qint64, QString> built;
    auto it = built.find(rows);
    if (it != built.end())
        return it->second;
    const QString path = scratch().filePath(QStringLiteral("records%1.db").arg(rows));
    QFile::remove(path);
    if (!Db::createTemplate(path))
        return QString();
    Db db;
    if (!db.open(path))
        return QString();
    Db::Transaction t(&db);
    bool ok = addActivityRows(db, rows);
    ok = ok && t.commit();
    if (!ok)
        return QString();
    built[rows] = path;
    return path;
}

// 10^4, 10^5 and 10^6 rows, ten runs of each with their minimum and median
// (--benchmark_enable_random_interleaving=true mixes the runs of the report and of its yardstick).
void rowCounts(benchmark::internal::Benchmark* b) {
    b->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
    tenRuns(b);
}

// The bare cost: every row of the runs and of the three log tables read once, in the order of their runs.
void BM_ReportOrderedPass(benchmark::State& state) {
    const QString path = recordsOf(state.range(0));
    Db db;
    if (path.isEmpty() || !db.open(path))
        return state.SkipWithError("no database");
    for (auto _ : state) {
        qint64 bytes = 0;
        for (const char* table : {"tb_op_login", "tb_op_video", "tb_op_tm", "tb_op_test"}) {
            Db::Query q(
                &db,
                QStringLiteral("SELECT * FROM %1 ORDER BY f_sessionid, f_start").arg(QLatin1String(table)));
            while (q.next())
                for (int c = 0; c < 6; ++c)
                    bytes += q.getText(c).size();
        }
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ReportOrderedPass)->Apply(rowCounts);

// The activity record as its thread builds it: the reads, the page and its file.
void BM_ReportActivity(benchmark::State& state) {
    const QString path = recordsOf(state.range(0));
    Db db;
    if (path.isEmpty() || !db.open(path))
        return state.SkipWithError("no database");
    const QString page = scratch().filePath(QStringLiteral(".analysis.htm"));
    const std::atomic<bool> cancel{false};
    for (auto _ : state) {
        QStringList errors;
        if (reports::writeActivityPage(&db, page, cancel, &errors) != reports::PageWrite::Written ||
            !errors.isEmpty())
            return state.SkipWithError("the page is not written");
    }
    state.counters["MB"] = double(QFileInfo(page).size()) / 1e6;
}
BENCHMARK(BM_ReportActivity)->Apply(rowCounts);

// A subject of nine chapters and three papers, as the time report files its spans into.
CKM& subject() {
    static CKM km;
    if (km.m_arrZhangjie.empty()) {
        for (int c = 1; c <= 9; ++c) {
            auto zj = std::make_unique<CZhangjie>();
            zj->m_nID = c;
            zj->m_strName = QStringLiteral("第%1章").arg(c);
            zj->m_pKM = &km;
            km.m_arrZhangjie.push_back(std::move(zj));
        }
        for (int p = 1; p <= 3; ++p) {
            auto test = std::make_unique<CTest>();
            test->m_nID = p;
            km.m_arrTest.push_back(std::move(test));
        }
    }
    return km;
}

void BM_ReportTime(benchmark::State& state) {
    const QString path = recordsOf(state.range(0));
    Db db;
    if (path.isEmpty() || !db.open(path))
        return state.SkipWithError("no database");
    const QString page = scratch().filePath(QStringLiteral(".analysis.htm"));
    for (auto _ : state)
        if (!textfile::write(page, reports::timePage(&db, &subject())))
            return state.SkipWithError("the page is not written");
}
BENCHMARK(BM_ReportTime)->Apply(rowCounts);

// The progress analysis reads the catalogue: `rows` question records over the nine chapters.
void BM_ReportProgress(benchmark::State& state) {
    CKM& km = subject();
    const qint64 rows = state.range(0);
    std::vector<CZSD*> points;
    for (const auto& zj : km.m_arrZhangjie) {
        auto zsd = std::make_unique<CZSD>();
        zsd->m_nID = 1;
        zsd->m_nZJID = zj->m_nID;
        zsd->m_strDesc = QStringLiteral("知识点");
        points.push_back(zsd.get());
        zj->m_arrZSD.clear();
        zj->m_arrZSD.push_back(std::move(zsd));
    }
    Globals::s_arrTM.clear();
    for (qint64 i = 0; i < rows; ++i) {
        auto tm = std::make_unique<CTM>();
        tm->m_nID = int(1001 + i);
        tm->m_nZJID = int(1 + i % 9);
        tm->m_strLabel = QStringLiteral("%1-%2").arg(tm->m_nZJID).arg(i / 9 + 1);
        tm->m_pZSD = points[size_t(i % 9)];
        tm->m_strZSDDesc = QStringLiteral("输入数据");
        tm->m_strTMDesc = QStringLiteral("在单元格A1中输入数字123");
        tm->m_nStatus = int(i % 4) - 1;
        points[size_t(i % 9)]->m_arrTM.push_back(tm.get());
        Globals::s_arrTM.push_back(std::move(tm));
    }
    const QString page = scratch().filePath(QStringLiteral(".analysis.htm"));
    for (auto _ : state)
        if (!textfile::write(page, reports::progressPage(&km)))
            return state.SkipWithError("the page is not written");
    Globals::s_arrTM.clear();
    for (const auto& zj : km.m_arrZhangjie)
        zj->m_arrZSD.clear();
}
BENCHMARK(BM_ReportProgress)->Apply(rowCounts);

} // namespace

namespace {

// The activity record of `rows` rows as a page of the sample course's skin folder, ".analysis<rows>.htm".
QString activityPageOf(qint64 rows) {
    const QString name = QStringLiteral(".analysis%1.htm").arg(rows);
    const QString file = courseCopy() + QStringLiteral("/pf_blue/") + name;
    if (QFile::exists(file))
        return name;
    const QString path = recordsOf(rows);
    Db db;
    QStringList errors;
    const std::atomic<bool> cancel{false};
    if (path.isEmpty() || !db.open(path) ||
        reports::writeActivityPage(&db, file, cancel, &errors) != reports::PageWrite::Written)
        return QString();
    return name;
}

// The page shown: through the program's page host beside file:// in a bare view, each in a new process.
void runActivityPage(benchmark::State& state, const char* how) {
    const QString page = activityPageOf(state.range(0));
    if (page.isEmpty())
        return state.SkipWithError("the page is not written");
    runPageProbe(state, how, page);
}
void BM_PageActivityFile(benchmark::State& state) {
    runActivityPage(state, "file");
}
void BM_PageActivityHost(benchmark::State& state) {
    runActivityPage(state, "host");
}
BENCHMARK(BM_PageActivityFile)->Arg(10000)->Arg(100000)->Arg(1000000)->Apply(tenStarts);
BENCHMARK(BM_PageActivityHost)->Arg(10000)->Arg(100000)->Arg(1000000)->Apply(tenStarts);

} // namespace
