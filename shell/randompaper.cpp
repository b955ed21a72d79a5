// The random paper of the exam section, and the paper-set export written with it.
#include "shell/randompaper.h"

#include "app/db.h"
#include "app/globals.h"
#include "app/statements.h"
#include "app/storedvalues.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/textfile.h"
#include "shell/examdlg.h"
#include "shell/htmldlg.h"
#include "shell/korveldlg.h"

#include <algorithm>

namespace randompaper {

namespace {

// The questions per random paper, also the pool size below which the next status tier is added,
// and the size of each exported paper.
constexpr int kPaperSize = 40;

// Removes the question at `index` and returns it. Later entries shift down one place, so the rest
// keep their order.
CTM* take(std::vector<CTM*>& list, int index) {
    CTM* tm = list[size_t(index)];
    list.erase(list.begin() + index);
    return tm;
}

} // namespace

// Scales one draw of `rng` into 0..n-1 as n × draw / 32767. For example, n = 40 with a draw of
// 16384 gives 655360 / 32767 = 20.0006, so index 20. A draw of 32767 gives exactly n, which is
// clamped to n − 1. An empty list (n ≤ 0) yields −1.
int drawIndex(int n, Rand15& rng) {
    if (n <= 0)
        return -1;
    const int product = int(unsigned(n) * unsigned(rng.next()));
    const int index = int(product / 32767.0);
    return index == n ? n - 1 : index;
}

// Tiers are added whole, in catalogue order, and the next tier only when fewer than 40 are
// gathered, so the pool can exceed 40. For example, 25 not-done and 30 finished questions give 55,
// and the third tier is skipped.
std::vector<CTM*> pool(const std::vector<CTM*>& catalogue) {
    std::vector<CTM*> out;
    for (CTM* tm : catalogue)
        if (tm->m_nStatus <= TMSTATUS_NOTDONE)
            out.push_back(tm);
    if (out.size() < size_t(kPaperSize))
        for (CTM* tm : catalogue)
            if (tm->m_nStatus == TMSTATUS_FINISHED)
                out.push_back(tm);
    if (out.size() < size_t(kPaperSize))
        for (CTM* tm : catalogue)
            if (tm->m_nStatus > TMSTATUS_FINISHED)
                out.push_back(tm);
    return out;
}

std::unique_ptr<CTest> drawPaper(const CKM& km, const std::vector<CTM*>& catalogue, Rand15& rng,
                                 int largestStoredId) {
    // The largest id, not the last one's: papers of the catalogue need not come in id order. Random papers
    // of earlier runs are not in the catalogue, but their rows are in the records.
    int last = largestStoredId;
    for (const auto& t : km.m_arrTest)
        last = std::max(last, t->m_nID);
    // Returns null when the next id would pass the largest storable paper id; the caller reports
    // this.
    if (last >= storedvalues::kLargestPaperId)
        return nullptr;
    auto paper = std::make_unique<CTest>();
    paper->m_nID = last + 1;
    paper->m_nKMID = km.m_nID;
    paper->m_nKind = 2;
    std::vector<CTM*> candidates = pool(catalogue);
    // Each question is drawn at most once. A pool of fewer than 40 gives a shorter paper, and an
    // empty pool gives one with no items, which the caller rejects.
    for (int pos = 1; pos <= kPaperSize; ++pos) {
        const int index = drawIndex(int(candidates.size()), rng);
        if (index < 0 || index >= int(candidates.size()))
            break;
        auto item = std::make_unique<CTestTM>();
        item->m_nKMID = km.m_nID;
        item->m_nTestID = paper->m_nID;
        item->m_nIndex = pos;
        item->m_pTM = take(candidates, index);
        item->m_nTMID = item->m_pTM->m_nID;
        paper->m_arrTestTM.push_back(std::move(item));
    }
    return paper;
}

std::vector<ExportItem> exportPapers(const std::vector<CTM*>& catalogue, Rand15& rng) {
    std::vector<ExportItem> out;
    std::vector<CTM*> left = catalogue;
    std::vector<CTM*> drawn;
    // Rounds up to whole papers: 95 questions give (95 + 39) / 40 = 3. An empty catalogue gives 0
    // papers and an empty export.
    const int papers = (int(catalogue.size()) + kPaperSize - 1) / kPaperSize;
    for (int k = 1; k <= papers; ++k)
        for (int l = 1; l <= kPaperSize; ++l) {
            const int index = drawIndex(int(left.size()), rng);
            if (index < 0 || index >= int(left.size()))
                break;
            CTM* tm = take(left, index);
            // Once every question is out, the last paper is filled with questions drawn again.
            if (left.empty())
                std::swap(left, drawn);
            drawn.push_back(tm);
            out.push_back({k, l, tm->m_nID});
        }
    return out;
}

QString exportSql(int kmid, const std::vector<ExportItem>& items) {
    // The export first empties tb_test, then writes one row per item, each with f_jifen set to 1.
    QString text = QStringLiteral("delete from tb_test;\n");
    for (const ExportItem& e : items)
        text += QStringLiteral("insert into tb_test(f_kmid,f_testid,f_tmindex,f_tmid,f_jifen) values "
                               "(%1,%2,%3,%4,1);\n")
                    .arg(kmid)
                    .arg(e.paper)
                    .arg(e.index)
                    .arg(e.tmid);
    return text;
}

QString exportTags(int kmid, const std::vector<ExportItem>& items) {
    QString text;
    for (const ExportItem& e : items)
        text += QStringLiteral("<type:test><kmid:%1><testid:%2><tmindex:%3 ><tmid:%4><jifen:1>\n")
                    .arg(kmid)
                    .arg(e.paper)
                    .arg(e.index)
                    .arg(e.tmid);
    return text;
}

} // namespace randompaper

int CHtmlDlg::OnBtnRandom(const PageElement*) {
    using namespace randompaper;
    CKorvelDlg* main = CKorvelDlg::mainWindow();
    CKM* km = main ? main->m_pKM : nullptr;
    // Does nothing without a main window or a loaded course.
    if (!km)
        return 0;
    std::vector<CTM*> catalogue;
    for (const auto& tm : Globals::s_arrTM)
        catalogue.push_back(tm.get());

    Rand15 rng{unsigned(clockservice::now())};
    std::unique_ptr<CTest> paper = drawPaper(*km, catalogue, rng, Globals::largestStoredPaperId());
    if (!paper) {
        messageBox(this, QStringLiteral("试卷编号已用完，不能随机组卷！"));
        return 0;
    }
    // A null paper means the paper ids are used up. A paper with no items means the pool was
    // empty.
    if (paper->m_arrTestTM.empty()) {
        messageBox(this, QStringLiteral("题库中没有题目，不能随机组卷！"));
        return 0;
    }
    {
        // The paper's rows are written inside one transaction. The paper joins the course only
        // after the commit, so later draws count its id.
        Db::Transaction tx(Globals::s_pConnection);
        for (const auto& item : paper->m_arrTestTM)
            Globals::ExecuteSQL(statements::kRandomPaperItem,
                                {paper->m_nKMID, paper->m_nID, item->m_nIndex, item->m_nTMID});
        tx.commit();
    }
    km->m_arrTest.push_back(std::move(paper));

    // The export does not touch the paper: a file that cannot be written is only logged.
    Rand15 exportRng{unsigned(clockservice::now())};
    // The export draws from the whole catalogue, not from the status pool, with a generator of its
    // own.
    const std::vector<ExportItem> items = exportPapers(catalogue, exportRng);
    if (!textfile::write(Globals::SkinPath(QStringLiteral(".mnkc.sql")), exportSql(km->m_nID, items)) ||
        !textfile::write(Globals::SkinPath(QStringLiteral(".mnkc.txt")), exportTags(km->m_nID, items)))
        Globals::WriteLog(QStringLiteral("CHtmlDlg::OnBtnRandom: the paper-set export was not written"));
    if (main->m_pExamDlg)
        main->m_pExamDlg->MakeExamPage();
    return 0;
}
