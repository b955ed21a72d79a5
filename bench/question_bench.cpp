// Loading the sample course's questions and moving through their frames, against the bare cost of reading a
// question's archive and decoding its first background.
#include "app/globals.h"
#include "app/records.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "runtime/frame.h"
#include "runtime/framemgr.h"
#include "runtime/tmfactory.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

namespace {

const QString kCourse = QStringLiteral(VELMORA_BIN_DIR);

using Clock = std::chrono::steady_clock;

// Wall and CPU time of one timed piece; CPU of the whole process, so that work a decoder hands to another
// thread is counted too.
struct Cost {
    double wall = 0;
    double cpu = 0;
};

double processCpu() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

class Timer {
public:
    Timer() : m_wall(Clock::now()), m_cpu(processCpu()) {}
    Cost stop() const {
        return {std::chrono::duration<double>(Clock::now() - m_wall).count(), processCpu() - m_cpu};
    }

private:
    Clock::time_point m_wall;
    double m_cpu;
};

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// A throwaway program folder holding copies of the sample course's question archives (a question load
// writes its course description into the program's skin folder), the subject store read from the sample
// course's picture packs, and a shown host page for the frames: the real question classes load here as
// the exercise player loads them.
class QuestionProgram {
public:
    QuestionProgram() {
        m_prevProgramDir = paths::programDir();
        m_store.m_nID = 1;
        Globals::s_pCurKM = &m_store;
        Globals::s_strAppPath = kCourse;
        m_store.LoadImagePacks();
        paths::setProgramDir(m_dir.path());
        Globals::s_strAppPath = m_dir.path();
        QDir(m_dir.path()).mkpath(Globals::s_strSkin);
        QDir(m_dir.path()).mkpath(QStringLiteral("dat/tmdb"));
        for (int id = kFirstTMID; id <= kLastTMID; ++id) {
            const QString name = QStringLiteral("/dat/tmdb/%1.dat").arg(id);
            if (FindTMClass(id) && QFile::copy(kCourse + name, m_dir.path() + name))
                m_ids.push_back(id);
        }
        CFrameMgr::s_nFinishSlideMs = 0;
        m_host.resize(820, 640);
        m_host.show();
        QCoreApplication::processEvents();
    }
    ~QuestionProgram() {
        unload();
        Globals::s_pCurKM = nullptr;
        Globals::s_strAppPath.clear();
        paths::setProgramDir(m_prevProgramDir);
        CFrameMgr::s_nFinishSlideMs = 1500;
    }

    // The questions whose archives the sample course holds; empty without a sample course.
    const std::vector<int>& ids() const { return m_ids; }
    QString archivePath(int id) const { return m_dir.filePath(QStringLiteral("dat/tmdb/%1.dat").arg(id)); }

    // CreateTM as a host page calls it, then the first frame shown and painted. Never inlined, so that a
    // profiler can count what it costs alone.
    Q_NEVER_INLINE CFrameMgr* loadAndPaint(int id) {
        CFrameMgr* tm = CreateTM(&m_host, 0, 2, id);
        if (!tm || tm->m_nFrameCount < 1)
            return nullptr;
        tm->SetOwner(&m_host);
        tm->FirstFrame();
        paintCurrent(tm);
        return tm;
    }
    // The same, under a name of its own for the loads measured beside the bare read (a profiler told to
    // count only this one leaves out the question loaded before).
    Q_NEVER_INLINE CFrameMgr* measuredLoadAndPaint(int id) {
        CFrameMgr* tm = loadAndPaint(id);
        // Not a tail call: the profiler's call stacks keep this frame.
        benchmark::DoNotOptimize(tm);
        return tm;
    }
    static void paintCurrent(CFrameMgr* tm) {
        if (CFrame* frame = tm->m_arrFrame[size_t(tm->m_nCurFrame - 1)]->m_pFrame)
            frame->repaint();
    }
    void unload() {
        if (Globals::s_pCurTM)
            Globals::s_pfnDeleteCurTM();
        // Posted finish messages and deferred deletes go with the question, not into the next measurement.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The bytes of the question's first background, as its archive holds them (a copy of its own), taken
    // before the frame is shown (which decodes it); empty when the question does not load.
    QByteArray firstBackground(int id) {
        QByteArray bytes;
        if (CFrameMgr* tm = CreateTM(&m_host, 0, 2, id); tm && tm->m_nFrameCount > 0) {
            const CDBImage* image =
                tm->m_mapImage.value(codepage::asciiLower(tm->m_arrFrame[0]->m_strBackground));
            if (image)
                bytes = QByteArray(image->m_hData.constData(), image->m_hData.size());
        }
        unload();
        return bytes;
    }

private:
    QTemporaryDir m_dir;
    QString m_prevProgramDir;
    std::vector<int> m_ids;
    CKM m_store;
    QWidget m_host;
};

// What any load has to do at the least: read the archive file and decode one background.
Cost bareReadAndDecode(const QString& archivePath, const QByteArray& background) {
    const Timer timer;
    QFile file(archivePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QPixmap picture;
    picture.loadFromData(background);
    benchmark::DoNotOptimize(bytes.constData());
    benchmark::DoNotOptimize(picture.isNull());
    return timer.stop();
}

// One question's load to first paint beside the bare read and decode, in interleaved pairs (bare, load,
// bare, load, ...): the ratios pair by pair, and the load's own CPU time. With `before`, that question is
// loaded, shown and deleted before each measured load, unmeasured, as a player goes from one question to
// the next; without it the same question is loaded again and again (its description is in place already).
struct PairRatios {
    std::vector<double> cpu;
    std::vector<double> wall;
    std::vector<double> loadWall;
    std::vector<double> loadCpu;
    bool ok = false;
};

PairRatios measurePairs(QuestionProgram& program, int id, int pairs, int before = 0) {
    PairRatios out;
    const QByteArray background = program.firstBackground(id);
    if (background.isEmpty())
        return out;
    const QString archive = program.archivePath(id);
    // One unmeasured pair: files in the page cache, fonts and decoders loaded.
    bareReadAndDecode(archive, background);
    program.loadAndPaint(id);
    program.unload();
    for (int k = 0; k < pairs; ++k) {
        if (before) {
            program.loadAndPaint(before);
            program.unload();
        }
        const Cost bare = bareReadAndDecode(archive, background);
        const Timer timer;
        CFrameMgr* tm = program.measuredLoadAndPaint(id);
        const Cost load = timer.stop();
        program.unload();
        if (!tm || bare.cpu <= 0 || bare.wall <= 0)
            return out;
        out.cpu.push_back(load.cpu / bare.cpu);
        out.wall.push_back(load.wall / bare.wall);
        out.loadWall.push_back(load.wall);
        out.loadCpu.push_back(load.cpu);
    }
    out.ok = true;
    return out;
}

// --- Load to first frame ------------------------------------------------------------------------------

// The question loaded before `id` when a learner goes on from one question to the next: the one numbered
// next, or the one before it for the last; 0 when the course holds no other.
int questionBefore(const std::vector<int>& ids, int id) {
    const auto at = std::find(ids.begin(), ids.end(), id);
    if (at == ids.end())
        return 0;
    return at + 1 != ids.end() ? *(at + 1) : at != ids.begin() ? *(at - 1) : 0;
}

// Every question of the sample course, from CreateTM to its first frame painted, beside the bare read of
// its archive and decode of its first background: ten interleaved pairs per question. The argument 1 has
// another question loaded before each measured load (questionBefore()), as when a learner goes on to the
// next question; 0 loads the same question again and again. Counters: the median over the questions of
// each question's median ratio (CPU and wall), the worst question's median ratio and its minimum pair
// (worst_min_x_cpu); the label names the six worst questions by their median CPU ratio, each with its
// minimum pair.
void BM_QuestionLoadAllToFirstPaint(benchmark::State& state) {
    const bool afterAnother = state.range(0) == 1;
    QuestionProgram program;
    if (program.ids().empty())
        return state.SkipWithError("no sample course: build the samplecourse target");
    struct Result {
        int id;
        double cpu, wall, cpuMin;
    };
    std::vector<Result> results;
    for (auto _ : state) {
        results.clear();
        for (const int id : program.ids()) {
            const int before = afterAnother ? questionBefore(program.ids(), id) : 0;
            const PairRatios r = measurePairs(program, id, 10, before);
            if (!r.ok)
                return state.SkipWithError(("question " + std::to_string(id) + " does not load").c_str());
            results.push_back(
                {id, median(r.cpu), median(r.wall), *std::min_element(r.cpu.begin(), r.cpu.end())});
        }
    }
    std::vector<double> cpu, wall;
    for (const Result& r : results) {
        cpu.push_back(r.cpu);
        wall.push_back(r.wall);
    }
    std::sort(results.begin(), results.end(), [](const Result& a, const Result& b) { return a.cpu > b.cpu; });
    state.counters["questions"] = double(results.size());
    state.counters["median_x_cpu"] = median(cpu);
    state.counters["median_x_wall"] = median(wall);
    state.counters["worst_x_cpu"] = results.front().cpu;
    state.counters["worst_min_x_cpu"] = results.front().cpuMin;
    state.counters["worst_x_wall"] = *std::max_element(wall.begin(), wall.end());
    std::string worst;
    for (size_t k = 0; k < std::min<size_t>(6, results.size()); ++k)
        worst += (k ? " " : "") + std::to_string(results[k].id) + ":" +
                 std::to_string(results[k].cpu).substr(0, 4) + "x(min " +
                 std::to_string(results[k].cpuMin).substr(0, 4) + ")";
    state.SetLabel("worst cpu " + worst);
}
BENCHMARK(BM_QuestionLoadAllToFirstPaint)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

// One question (the first argument), from CreateTM to its first frame painted, for a profiler to look at
// (the timed loads go through measuredLoadAndPaint()). The second argument 1 has another question loaded
// before each load, unmeasured (the one numbered next, or before it for the last), as when a learner goes on
// to the next one. The counters x_cpu and x_wall (with their minimums x_cpu_min, x_wall_min) are the median
// ratios of twenty interleaved pairs beside the bare read and decode, measured after the timed loop in the
// same way; cpu_ms is the load's median CPU time there.
void BM_QuestionCreateToFirstPaint(benchmark::State& state) {
    const int id = int(state.range(0));
    QuestionProgram program;
    if (std::find(program.ids().begin(), program.ids().end(), id) == program.ids().end())
        return state.SkipWithError("no sample course: build the samplecourse target");
    const int before = state.range(1) == 1 ? questionBefore(program.ids(), id) : 0;
    for (auto _ : state) {
        if (before) {
            program.loadAndPaint(before);
            program.unload();
        }
        const Timer timer;
        CFrameMgr* tm = program.measuredLoadAndPaint(id);
        const Cost load = timer.stop();
        if (!tm)
            return state.SkipWithError("the question does not load");
        state.SetIterationTime(load.wall);
        program.unload();
    }
    const PairRatios r = measurePairs(program, id, 20, before);
    if (!r.ok)
        return state.SkipWithError("the question does not load");
    state.counters["x_cpu"] = median(r.cpu);
    state.counters["x_wall"] = median(r.wall);
    state.counters["x_cpu_min"] = *std::min_element(r.cpu.begin(), r.cpu.end());
    state.counters["x_wall_min"] = *std::min_element(r.wall.begin(), r.wall.end());
    state.counters["cpu_ms"] = median(r.loadCpu) * 1e3;
}
// The questions that paid most for their first paint, and two ordinary ones.
BENCHMARK(BM_QuestionCreateToFirstPaint)
    ->ArgsProduct({{1001, 1002, 1005, 1014, 1021, 1051, 1080, 1101, 1126, 1133, 1135, 1070, 1134, 1193,
                    1245, 1010, 1200, 1239, 1240, 1243, 1238, 1098, 1083, 1228, 1012, 1097, 1099},
                   {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The question of the sample course with the most frames, for the frame switches and load cycles below.
int longestQuestion(QuestionProgram& program) {
    int best = 0;
    int frames = 0;
    for (const int id : program.ids()) {
        if (CFrameMgr* tm = program.loadAndPaint(id); tm && tm->m_nFrameCount > frames) {
            best = id;
            frames = tm->m_nFrameCount;
        }
        program.unload();
    }
    return best;
}

// --- Frame switches -----------------------------------------------------------------------------------
// Argument 0: the frame is shown for the first time (its background is decoded); 1: shown before.
// Each switch is NextFrame and the paint of the new frame; the last frame (completion) is left out.

void BM_QuestionNextFrame(benchmark::State& state) {
    const bool seenBefore = state.range(0) == 1;
    QuestionProgram program;
    const int id = longestQuestion(program);
    if (!id)
        return state.SkipWithError("no sample course: build the samplecourse target");
    CFrameMgr* tm = nullptr;
    int frames = 0;
    const auto restart = [&] {
        if (!seenBefore || !tm) {
            program.unload();
            tm = program.loadAndPaint(id);
            frames = tm ? tm->m_nFrameCount : 0;
            if (tm && seenBefore) {
                for (int n = 2; n < frames; ++n)
                    tm->NextFrame();
            }
        }
        if (tm)
            tm->GotoFrame(1);
    };
    restart();
    if (frames < 3)
        return state.SkipWithError("no question of three frames or more");
    for (auto _ : state) {
        if (!tm)
            return state.SkipWithError("the question does not load");
        const Timer timer;
        tm->NextFrame();
        QuestionProgram::paintCurrent(tm);
        state.SetIterationTime(timer.stop().wall);
        if (tm->m_nCurFrame == frames - 1)
            restart();
    }
    state.SetLabel("question " + std::to_string(id));
}
BENCHMARK(BM_QuestionNextFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// --- Memory across load/delete cycles -----------------------------------------------------------------
// Heap in use and live widgets after one cycle and after a hundred: a question that leaves anything behind
// shows as growth (one background left over is about 1.9 MB per cycle).

qint64 heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

void BM_QuestionLoadDeleteCycles(benchmark::State& state) {
    QuestionProgram program;
    const int id = longestQuestion(program);
    if (!id)
        return state.SkipWithError("no sample course: build the samplecourse target");
    const auto cycle = [&program, id] {
        CFrameMgr* tm = program.loadAndPaint(id);
        if (!tm)
            return false;
        tm->NextFrame();
        tm->NextFrame();
        QuestionProgram::paintCurrent(tm);
        program.unload();
        return true;
    };
    qint64 heapAfterOne = 0;
    qint64 heapAfterHundred = 0;
    qsizetype widgetsAfterOne = 0;
    qsizetype widgetsAfterHundred = 0;
    for (auto _ : state) {
        if (!cycle())
            return state.SkipWithError("the question does not load");
        malloc_trim(0);
        heapAfterOne = heapInUse();
        widgetsAfterOne = QApplication::allWidgets().size();
        for (int k = 1; k < 100; ++k)
            cycle();
        malloc_trim(0);
        heapAfterHundred = heapInUse();
        widgetsAfterHundred = QApplication::allWidgets().size();
    }
    state.counters["heap_after_1_kB"] = double(heapAfterOne) / 1024;
    state.counters["heap_after_100_kB"] = double(heapAfterHundred) / 1024;
    state.counters["heap_growth_kB"] = double(heapAfterHundred - heapAfterOne) / 1024;
    state.counters["widget_growth"] = double(widgetsAfterHundred - widgetsAfterOne);
}
BENCHMARK(BM_QuestionLoadDeleteCycles)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
