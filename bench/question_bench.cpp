// Loading a question and moving through its frames, against the bare cost of reading its archive and
// decoding one background.
#include "app/archivewriter.h"
#include "app/globals.h"
#include "app/records.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "runtime/frame.h"
#include "runtime/framemgr.h"
#include "runtime/tmfactory.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>
#include <memory>
#include <vector>

namespace {

constexpr int kQuestionId = 1255;
constexpr QSize kBackground(800, 600);

class CBenchQuestion : public CFrameMgr {};
REGISTER_TM(kQuestionId, CBenchQuestion);

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

QByteArray encode(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 85);
    return bytes;
}

// A screenshot-like background: flat areas, edges, text and some noise, so that a decode costs what a
// real frame picture costs (a flat colour decodes several times faster).
QByteArray backgroundPicture(int n) {
    QImage image(kBackground, QImage::Format_RGB32);
    image.fill(QColor(236, 233, 216));
    QPainter p(&image);
    QLinearGradient title(0, 0, kBackground.width(), 0);
    title.setColorAt(0, QColor::fromHsv((n * 12) % 360, 200, 160));
    title.setColorAt(1, QColor::fromHsv((n * 12 + 60) % 360, 120, 230));
    p.fillRect(0, 0, kBackground.width(), 30, title);
    p.setPen(Qt::gray);
    for (int x = 0; x < kBackground.width(); x += 64)
        p.drawLine(x, 80, x, kBackground.height() - 40);
    for (int y = 80; y < kBackground.height() - 40; y += 18)
        p.drawLine(0, y, kBackground.width(), y);
    p.setPen(Qt::black);
    for (int y = 80; y < kBackground.height() - 40; y += 18)
        p.drawText(4 + (y % 5) * 64, y + 14, QStringLiteral("Frame %1 cell %2").arg(n).arg(y));
    p.end();
    QRandomGenerator noise{quint32(n)};
    for (int k = 0; k < 20000; ++k)
        image.setPixel(int(noise.bounded(kBackground.width())), int(noise.bounded(kBackground.height())),
                       noise.generate());
    return encode(image, "JPEG");
}

// A question archive of kMaxFrames frames with hint lines and outlines, made once.
const QByteArray& questionArchive() {
    static const QByteArray archive = [] {
        QString ini = QStringLiteral("[Course]\n");
        ArchiveWriter w;
        std::vector<QByteArray> pictures;
        for (int n = 1; n <= kMaxFrames; ++n) {
            ini += QStringLiteral("backG_%1=bk_%2.jpg\nTISHI_%1=500,50,250,60\nTISHI_%1_LC=2\n"
                                  "TISHI_%1_LINE_1=(255,0,0),step %1 first way\n"
                                  "TISHI_%1_LINE_2=(0,0,255),step %1 second way\n"
                                  "focus_%1=<(255,0,0),4,100,200,300,220>\n")
                       .arg(n)
                       .arg(n, 2, 10, QLatin1Char('0'));
            pictures.push_back(backgroundPicture(n));
        }
        w.addFile(QStringLiteral("course.ini"), textfile::toDisk(ini));
        for (int n = 1; n <= kMaxFrames; ++n)
            w.addFile(QStringLiteral("bk_%1.jpg").arg(n, 2, 10, QLatin1Char('0')), pictures[size_t(n - 1)]);
        return w.build();
    }();
    return archive;
}

// A throwaway program folder holding the question archive, a subject store with the finish picture, and
// a shown host page for the frames.
class QuestionProgram {
public:
    QuestionProgram() {
        m_prevProgramDir = paths::programDir();
        paths::setProgramDir(m_dir.path());
        Globals::s_strAppPath = m_dir.path();
        QDir(m_dir.path()).mkpath(Globals::s_strSkin);
        QDir(m_dir.path()).mkpath(QStringLiteral("dat/tmdb"));
        m_archivePath = m_dir.filePath(QStringLiteral("dat/tmdb/%1.dat").arg(kQuestionId));
        QFile out(m_archivePath);
        m_ok = out.open(QIODevice::WriteOnly) && out.write(questionArchive()) == questionArchive().size();
        out.close();

        auto finish = std::make_unique<CDBImage>();
        finish->m_strName = QStringLiteral("menu_smenu\\bk_finish.jpg");
        QImage finishImage(400, 100, QImage::Format_RGB32);
        finishImage.fill(QColor(250, 250, 0));
        finish->m_hData = encode(finishImage, "JPEG");
        addImageRecord(m_store.m_mapImage, m_store.m_arrImage, std::move(finish));
        Globals::s_pCurKM = &m_store;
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

    bool ok() const { return m_ok; }
    const QString& archivePath() const { return m_archivePath; }

    // CreateTM as a host page calls it, then the first frame shown and painted.
    CFrameMgr* loadAndPaint() {
        CFrameMgr* tm = CreateTM(&m_host, 0, 2, kQuestionId);
        if (!tm || tm->m_nFrameCount != kMaxFrames)
            return nullptr;
        tm->SetOwner(&m_host);
        tm->FirstFrame();
        paintCurrent(tm);
        return tm;
    }
    static void paintCurrent(CFrameMgr* tm) {
        if (CFrame* frame = tm->m_arrFrame[size_t(tm->m_nCurFrame - 1)]->m_pFrame)
            frame->repaint();
    }
    void unload() {
        if (Globals::s_pCurTM)
            Globals::s_pfnDeleteCurTM();
        // Posted finish messages and deferred deletes go with the question, not into the next iteration.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    QTemporaryDir m_dir;
    QString m_prevProgramDir;
    QString m_archivePath;
    bool m_ok = false;
    CKM m_store;
    QWidget m_host;
};

// What any load has to do at the least: read the archive file and decode one 800 x 600 background.
double bareReadAndDecode(const QString& archivePath) {
    // The bytes of the first background as the archive holds them, made before the clock starts.
    static const QByteArray first = backgroundPicture(1);
    const auto start = Clock::now();
    QFile file(archivePath);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = file.readAll();
    QPixmap picture;
    picture.loadFromData(first);
    benchmark::DoNotOptimize(bytes.constData());
    benchmark::DoNotOptimize(picture.isNull());
    return secondsSince(start);
}

double medianBare(const QString& archivePath) {
    std::vector<double> runs;
    for (int k = 0; k < 21; ++k)
        runs.push_back(bareReadAndDecode(archivePath));
    std::nth_element(runs.begin(), runs.begin() + 10, runs.end());
    return runs[10];
}

// --- Load to first frame ------------------------------------------------------------------------------

void BM_QuestionBareReadAndDecode(benchmark::State& state) {
    QuestionProgram program;
    if (!program.ok())
        return state.SkipWithError("cannot write the question archive");
    for (auto _ : state)
        state.SetIterationTime(bareReadAndDecode(program.archivePath()));
}
BENCHMARK(BM_QuestionBareReadAndDecode)->UseManualTime()->Unit(benchmark::kMillisecond);

// From CreateTM to the first frame painted. The counter x_bare is the ratio to the bare read and decode,
// measured in the same run.
void BM_QuestionCreateToFirstPaint(benchmark::State& state) {
    QuestionProgram program;
    if (!program.ok())
        return state.SkipWithError("cannot write the question archive");
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        CFrameMgr* tm = program.loadAndPaint();
        const double seconds = secondsSince(start);
        if (!tm)
            return state.SkipWithError("the question does not load");
        state.SetIterationTime(seconds);
        total += seconds;
        program.unload();
    }
    state.counters["archive_kB"] = double(questionArchive().size()) / 1024;
    if (state.iterations() > 0)
        state.counters["x_bare"] = total / double(state.iterations()) / medianBare(program.archivePath());
}
BENCHMARK(BM_QuestionCreateToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- Frame switches -----------------------------------------------------------------------------------
// Argument 0: the frame is shown for the first time (its background is decoded); 1: shown before.
// Each switch is NextFrame and the paint of the new frame; the last frame (completion) is left out.

void BM_QuestionNextFrame(benchmark::State& state) {
    const bool seenBefore = state.range(0) == 1;
    QuestionProgram program;
    if (!program.ok())
        return state.SkipWithError("cannot write the question archive");
    CFrameMgr* tm = nullptr;
    const auto restart = [&] {
        if (!seenBefore || !tm) {
            program.unload();
            tm = program.loadAndPaint();
            if (tm && seenBefore) {
                for (int n = 2; n < kMaxFrames; ++n)
                    tm->NextFrame();
            }
        }
        if (tm)
            tm->GotoFrame(1);
    };
    restart();
    for (auto _ : state) {
        if (!tm)
            return state.SkipWithError("the question does not load");
        const auto start = Clock::now();
        tm->NextFrame();
        QuestionProgram::paintCurrent(tm);
        state.SetIterationTime(secondsSince(start));
        if (tm->m_nCurFrame == kMaxFrames - 1)
            restart();
    }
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
    if (!program.ok())
        return state.SkipWithError("cannot write the question archive");
    const auto cycle = [&program] {
        CFrameMgr* tm = program.loadAndPaint();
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
