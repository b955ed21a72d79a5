// The program's memory before and after the learner looks at a large activity record: the whole process
// tree's proportional set size (the program and the browser engine's helpers) on the exercise list, then on
// the activity record of the learning records given, then on the exercise list again.
//   velmora_memory_probe <program folder> [rows, 100000] [settle seconds, 5] [keep]
// The rows are added to the program folder's learning records. With `keep` the report pane keeps its
// document while hidden, as the program did before it let it go (the yardstick of that change). Prints on
// standard output
//   memory <kB on the list before> <kB on the record> <kB on the list after>
//   private <the same for the memory the tree holds alone, Private_Dirty>
// and on standard error the tree's figure each second after the record was left.
#include "app/globals.h"
#include "app/korvelapp.h"
#include "bench/activityrows.h"
#include "bench/probeprogram.h"
#include "bench/processtree.h"
#include "platform/input.h"
#include "platform/pagehost.h"
#include "shell/exerdlg.h"
#include "shell/htmldlg.h"
#include "shell/korveldlg.h"
#include "shell/reportparts.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

bool fail(const char* what) {
    std::fprintf(stderr, "memory probe: %s\n", what);
    std::printf("memory failed\n");
    std::fflush(stdout);
    return false;
}

bool showExercises(CKorvelDlg& w) {
    w.OnButtonExer();
    CExerDlg& list = *w.m_pExerDlg;
    return waitUntil([&] { return list.isVisible() && list.isLoaded(); }, 60000) || fail("no exercise list");
}

bool run(CKorvelDlg& w, qint64 rows, int settleMs, bool keep) {
    Db* db = Globals::s_pConnection;
    if (!db)
        return fail("no learning records");
    {
        Db::Transaction t(db);
        if (!addActivityRows(*db, rows) || !t.commit())
            return fail("the rows were not added");
    }
    if (!showExercises(w))
        return false;
    // The pages are made with the course, which the first list loads.
    if (keep)
        w.m_pRightHtmlDlg->setReleaseWhenHidden(false);
    pause(settleMs);
    const qint64 before = treePssKb();
    const qint64 privateBefore = treePrivateDirtyKb();
    std::fprintf(stderr, "  before:%s\n", qUtf8Printable(treePssByProcess()));

    // As the learner does: the analysis section, then the activity record in its list.
    w.OnButtonKSDG();
    CHtmlDlg& pane = *w.m_pRightHtmlDlg;
    if (!waitUntil([&] { return pane.isLoaded(); }, 60000))
        return fail("the analysis page did not load");
    pane.MakeActivityReport();
    if (!waitUntil([&] { return pane.isLoaded() && pane.url().path().endsWith(reports::kReportFile); },
                   300000))
        return fail("the activity record did not load");
    pause(settleMs);
    const qint64 shown = treePssKb();
    const qint64 privateShown = treePrivateDirtyKb();
    std::fprintf(stderr, "  record shown:%s\n", qUtf8Printable(treePssByProcess()));

    if (!showExercises(w))
        return false;
    qint64 after = 0;
    for (int s = 1; s == 1 || s * 1000 <= settleMs; ++s) {
        pause(1000);
        after = treePssKb();
        std::fprintf(stderr, "  %d s after leaving: %lld kB\n", s, static_cast<long long>(after));
    }
    std::fprintf(stderr, "  after:%s\n", qUtf8Printable(treePssByProcess()));
    const qint64 privateAfter = treePrivateDirtyKb();
    std::printf("memory %lld %lld %lld\n", static_cast<long long>(before), static_cast<long long>(shown),
                static_cast<long long>(after));
    std::printf("private %lld %lld %lld\n", static_cast<long long>(privateBefore),
                static_cast<long long>(privateShown), static_cast<long long>(privateAfter));
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <program folder> [rows] [settle seconds] [keep]\n", argv[0]);
        return 2;
    }
    const qint64 rows = argc > 2 ? std::max(0LL, atoll(argv[2])) : 100000;
    const int settleMs = (argc > 3 ? std::max(0, atoi(argv[3])) : 5) * 1000;
    const bool keep = argc > 4 && qstrcmp(argv[4], "keep") == 0;
    return runProgramFromHome(
        argc, argv, argv[1], [rows, settleMs, keep](CKorvelDlg& w) { run(w, rows, settleMs, keep); },
        [](const char* what) { fail(what); });
}
