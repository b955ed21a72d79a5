// Course-data readers on the sample course: each reader is measured beside the bare operation it wraps.
#include "app/catalog.h"
#include "app/db.h"
#include "app/extractfiles.h"
#include "app/globals.h"
#include "app/records.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const QString kCourse = QStringLiteral(VELMORA_BIN_DIR);

// The largest archive of the sample course: picture pack (0) or question archive (1); an empty
// string when there is no course.
QString largestArchive(int which) {
    const QString folder =
        kCourse + (which == 0 ? QStringLiteral("/dat/common") : QStringLiteral("/dat/tmdb"));
    QFileInfoList archives = QDir(folder).entryInfoList({QStringLiteral("*.dat")}, QDir::Files, QDir::Size);
    // The catalogue and the database template share the question folder.
    if (which == 1)
        archives.removeIf([](const QFileInfo& f) { return f.baseName().toInt() < 1001; });
    return archives.isEmpty() ? QString() : archives.first().filePath();
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void clearCatalogue() {
    Globals::s_arrTM.clear();
    Globals::s_arrKM.clear();
    Globals::s_pCurKM = nullptr;
}

// The store the sample course's packs give, loaded once (raw bytes only, so it may outlive the
// application object).
CKM& sampleStore() {
    static CKM store;
    static const bool loaded = [] {
        Globals::s_strAppPath = kCourse;
        Globals::s_pCurKM = &store;
        store.LoadImagePacks();
        Globals::s_pCurKM = nullptr;
        return true;
    }();
    Q_UNUSED(loaded);
    return store;
}

// The key of the largest (0) or smallest (1) picture of the sample store.
QString samplePicture(int which) {
    QString best;
    qsizetype bestSize = which == 0 ? -1 : std::numeric_limits<qsizetype>::max();
    const CKM& store = sampleStore();
    for (const CKM::RawImage& image : store.RawImages()) {
        const qsizetype size = image.record->m_hData.size();
        if (which == 0 ? size > bestSize : size < bestSize) {
            best = image.key;
            bestSize = size;
        }
    }
    return best;
}

// --- Archive extraction against a plain read of the same file -------------------------------------
// Argument 0: the largest picture pack (many small pictures); 1: the largest question archive (a few
// large frame pictures, kept raw here so that only the reader is measured, not the decoder).

void BM_ArchivePlainRead(benchmark::State& state) {
    const QString pack = largestArchive(int(state.range(0)));
    if (pack.isEmpty())
        return state.SkipWithError("no sample course: build the samplecourse target");
    qint64 bytesRead = 0;
    for (auto _ : state) {
        const QByteArray bytes = readAll(pack);
        benchmark::DoNotOptimize(bytes.constData());
        bytesRead += bytes.size();
    }
    state.SetBytesProcessed(bytesRead);
}
BENCHMARK(BM_ArchivePlainRead)->Arg(0)->Arg(1);

// The least a read of the whole file can cost: open, size, one read into a buffer of that size, close.
// The plain read above goes through QFile, as a Qt program would, and costs a few system calls more.
void BM_ArchiveBareRead(benchmark::State& state) {
    const QString pack = largestArchive(int(state.range(0)));
    if (pack.isEmpty())
        return state.SkipWithError("no sample course: build the samplecourse target");
    const QByteArray name = QFile::encodeName(pack);
    qint64 bytesRead = 0;
    for (auto _ : state) {
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0)
            return state.SkipWithError("cannot open the archive");
        QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
        const ssize_t got = ::read(fd, bytes.data(), size_t(bytes.size()));
        ::close(fd);
        if (got != bytes.size())
            return state.SkipWithError("short read");
        benchmark::DoNotOptimize(bytes.constData());
        bytesRead += bytes.size();
    }
    state.SetBytesProcessed(bytesRead);
}
BENCHMARK(BM_ArchiveBareRead)->Arg(0)->Arg(1);

// What start-up does with each pack: read and check its list, then keep every picture raw in the store.
void BM_ArchiveExtractToStore(benchmark::State& state) {
    const QString pack = largestArchive(int(state.range(0)));
    if (pack.isEmpty())
        return state.SkipWithError("no sample course: build the samplecourse target");
    const qint64 size = QFileInfo(pack).size();
    // A question archive's description goes to the skin folder of a throwaway program folder.
    QTemporaryDir program;
    QDir(program.path()).mkpath(Globals::s_strSkin);
    Globals::s_strAppPath = program.path();
    CKM store;
    Globals::s_pCurKM = &store;
    for (auto _ : state) {
        CExtractFiles reader(pack);
        if (reader.LoadPack() != CExtractFiles::PackLoad::Loaded)
            return state.SkipWithError("the archive does not extract");
        store.FreeImageStore();
    }
    Globals::s_pCurKM = nullptr;
    Globals::s_strAppPath.clear();
    state.SetBytesProcessed(qint64(state.iterations()) * size);
}
BENCHMARK(BM_ArchiveExtractToStore)->Arg(0)->Arg(1);

// The extraction to the store and the plain read of the same file in pairs, one right after the other (read,
// extract, read, extract, ...). Two separate benchmarks run seconds apart, on whichever processor the
// machine gives them meanwhile, so their ratio swings from run to run on a shared machine; a pair's two
// halves share the conditions. Counters, extraction over read, of CPU time (this thread's) and wall time.
void BM_ArchiveExtractBesideRead(benchmark::State& state) {
    const QString pack = largestArchive(int(state.range(0)));
    if (pack.isEmpty())
        return state.SkipWithError("no sample course: build the samplecourse target");
    QTemporaryDir program;
    QDir(program.path()).mkpath(Globals::s_strSkin);
    Globals::s_strAppPath = program.path();
    CKM store;
    Globals::s_pCurKM = &store;
    struct Stamp {
        std::chrono::steady_clock::time_point wall;
        double cpu;
        static Stamp now() {
            timespec t{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
            return {std::chrono::steady_clock::now(), double(t.tv_sec) + double(t.tv_nsec) * 1e-9};
        }
    };
    // Per pair: read and extraction, CPU and wall.
    std::vector<double> readCpu, extractCpu, readWall, extractWall;
    for (auto _ : state) {
        const Stamp start = Stamp::now();
        {
            const QByteArray bytes = readAll(pack);
            benchmark::DoNotOptimize(bytes.constData());
        }
        const Stamp read = Stamp::now();
        CExtractFiles reader(pack);
        const bool ok = reader.LoadPack() == CExtractFiles::PackLoad::Loaded;
        store.FreeImageStore();
        const Stamp extracted = Stamp::now();
        if (!ok)
            return state.SkipWithError("the archive does not extract");
        readWall.push_back(std::chrono::duration<double>(read.wall - start.wall).count());
        extractWall.push_back(std::chrono::duration<double>(extracted.wall - read.wall).count());
        readCpu.push_back(read.cpu - start.cpu);
        extractCpu.push_back(extracted.cpu - read.cpu);
        state.SetIterationTime(extractWall.back());
    }
    Globals::s_pCurKM = nullptr;
    Globals::s_strAppPath.clear();
    // The median of the pairs' ratios, and the least extraction over the least read (a pair whose read was
    // held up by another process gives a ratio that says nothing of either).
    const auto ratios = [&state](const std::vector<double>& read, const std::vector<double>& extract,
                                 const char* name) {
        std::vector<double> r;
        for (size_t k = 0; k < read.size(); ++k)
            if (read[k] > 0)
                r.push_back(extract[k] / read[k]);
        if (r.empty())
            return;
        std::nth_element(r.begin(), r.begin() + qsizetype(r.size() / 2), r.end());
        state.counters[std::string("x_") + name + "_median"] = r[r.size() / 2];
        state.counters[std::string("x_") + name + "_least"] =
            *std::min_element(extract.begin(), extract.end()) / *std::min_element(read.begin(), read.end());
    };
    ratios(readCpu, extractCpu, "cpu");
    ratios(readWall, extractWall, "wall");
}
BENCHMARK(BM_ArchiveExtractBesideRead)->Arg(0)->Arg(1)->UseManualTime();

// --- A picture of the store against a bare decode of the same bytes -------------------------------

void BM_PictureBareDecode(benchmark::State& state) {
    const QString key = samplePicture(int(state.range(0)));
    if (key.isEmpty())
        return state.SkipWithError("no pictures in the sample course");
    const QByteArray bytes = sampleStore().FindRaw(key)->m_hData;
    state.SetLabel(key.toStdString() + " " + std::to_string(bytes.size()) + " bytes");
    for (auto _ : state) {
        QImage image;
        image.loadFromData(bytes);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PictureBareDecode)->Arg(0)->Arg(1);

// Each request decodes anew: the pictures are released after it, as at the end of a question.
void BM_PictureGetImage(benchmark::State& state) {
    const QString key = samplePicture(int(state.range(0)));
    if (key.isEmpty())
        return state.SkipWithError("no pictures in the sample course");
    CKM& store = sampleStore();
    state.SetLabel(key.toStdString());
    for (auto _ : state) {
        QPixmap* picture = store.GetImage(key);
        if (!picture)
            return state.SkipWithError("the picture does not decode");
        benchmark::DoNotOptimize(picture);
        store.ReleaseImages();
    }
}
BENCHMARK(BM_PictureGetImage)->Arg(0)->Arg(1);

// --- The catalogue --------------------------------------------------------------------------------

// The whole start-up read: the catalogue file and, after its subject line, every picture pack.
void BM_CatalogueLoad(benchmark::State& state) {
    Globals::s_strAppPath = kCourse;
    for (auto _ : state) {
        Globals::LoadKMFromXML();
        if (Globals::s_arrTM.empty())
            return state.SkipWithError("no sample course: build the samplecourse target");
        clearCatalogue();
    }
}
BENCHMARK(BM_CatalogueLoad)->Unit(benchmark::kMillisecond);

// The tag lines alone (no program folder, so no packs).
void BM_CatalogueParse(benchmark::State& state) {
    const QByteArray bytes = readAll(kCourse + QStringLiteral("/dat/tmdb/0000.dat"));
    if (bytes.isEmpty())
        return state.SkipWithError("no sample course: build the samplecourse target");
    Globals::s_strAppPath.clear();
    for (auto _ : state) {
        catalog::loadFromBytes(bytes);
        clearCatalogue();
    }
    state.SetBytesProcessed(qint64(state.iterations()) * bytes.size());
}
BENCHMARK(BM_CatalogueParse);

// --- Scale: 255, 2 550 and 25 500 questions ---------------------------------------------------------------
// A catalogue of n questions in 10 chapters and 50 knowledge points, with a paper item for every sixth
// question (as many as the sample course has), and a status row for every question: every loader that
// looks a question up by id shows here whether it stays linear.

QByteArray scaledCatalogue(int n) {
    QByteArray out = "<type:km><id:1><name:Scale>\n";
    for (int zj = 1; zj <= 10; ++zj)
        out += QStringLiteral("<type:zj><kmid:1><zjid:%1><name:c%1>\n").arg(zj).toLatin1();
    for (int zsd = 1; zsd <= 50; ++zsd)
        out += QStringLiteral("<type:zsd><kmid:1><zjid:%1><id:%2><require:1><desc:d>\n")
                   .arg(zsd % 10 + 1)
                   .arg(zsd)
                   .toLatin1();
    for (int i = 0; i < n; ++i) {
        const int zsd = i % 50 + 1;
        out += QStringLiteral("<type:tm><tmid:%1><kmid:1><zjid:%2><zsdid:%3><diff:1><disabled:1><jifen:1>"
                              "<zsddesc:d><tmdesc:t>\n")
                   .arg(1001 + i)
                   .arg(zsd % 10 + 1)
                   .arg(zsd)
                   .toLatin1();
    }
    for (int k = 0; k < n / 6; ++k)
        out += QStringLiteral("<type:test><kmid:1><testid:%1><tmindex:%2 ><tmid:%3><jifen:1>\n")
                   .arg(k / 20 + 1)
                   .arg(k % 20 + 1)
                   .arg(1001 + (k * 7) % n)
                   .toLatin1();
    return out;
}

void BM_ScaleCatalogueParse(benchmark::State& state) {
    const QByteArray bytes = scaledCatalogue(int(state.range(0)));
    Globals::s_strAppPath.clear();
    for (auto _ : state) {
        catalog::loadFromBytes(bytes);
        clearCatalogue();
    }
}
BENCHMARK(BM_ScaleCatalogueParse)->Arg(255)->Arg(2550)->Arg(25500)->Unit(benchmark::kMillisecond);

// A throwaway program folder holding the scaled catalogue's status: ".tm.st" (text-file mode) or the
// database's tb_st_tm rows (database mode).
class ScaledStatus {
public:
    ScaledStatus(int n, bool database) {
        Globals::s_strAppPath = m_dir.path();
        QDir(m_dir.path()).mkpath(Globals::s_strSkin);
        catalog::loadFromBytes(scaledCatalogue(n));
        if (!database) {
            QByteArray lines;
            for (const auto& tm : Globals::s_arrTM)
                lines += QStringLiteral("<tmid:%1><status:1>\n").arg(tm->m_nID).toLatin1();
            QFile out(Globals::SkinPath(QStringLiteral(".tm.st")));
            m_ok = out.open(QIODevice::WriteOnly) && out.write(lines) == lines.size();
            return;
        }
        QDir(m_dir.path()).mkpath(QStringLiteral("dat/tmdb"));
        m_ok = Db::createTemplate(m_dir.filePath(QStringLiteral("dat/tmdb/0001.dat")));
        Globals::OpenConnection();
        m_ok = m_ok && Globals::s_pConnection;
        if (m_ok) {
            Db::Transaction tx(Globals::s_pConnection);
            for (const auto& tm : Globals::s_arrTM)
                Globals::s_pConnection->exec(QStringLiteral("INSERT INTO tb_st_tm (f_userid, f_kmid, f_id, "
                                                            "f_status) VALUES ('bench', 1, ?, 1)"),
                                             {tm->m_nID});
            m_ok = tx.commit();
        }
    }
    ~ScaledStatus() {
        Globals::CloseConnection();
        clearCatalogue();
        Globals::s_strAppPath.clear();
    }
    bool ok() const { return m_ok; }

private:
    QTemporaryDir m_dir;
    bool m_ok = false;
};

// Argument 0: the question count; argument 1: 0 text-file mode, 1 database mode.
void BM_ScaleQuestionStatusLoad(benchmark::State& state) {
    ScaledStatus status(int(state.range(0)), state.range(1) == 1);
    if (!status.ok())
        return state.SkipWithError("cannot write the status");
    for (auto _ : state)
        Globals::loadTMStatus();
    if (Globals::s_arrTM.back()->m_nStatus != 1)
        state.SkipWithError("the status did not load");
}
BENCHMARK(BM_ScaleQuestionStatusLoad)
    ->ArgsProduct({{255, 2550, 25500}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

} // namespace
