// The random paper: a paper of up to 40 questions drawn for the subject, favouring questions not yet
// finished, and the paper-set export of the whole catalogue written with it.
#pragma once

#include <QString>
#include <memory>
#include <vector>

class CKM;
class CTM;
class CTest;

namespace randompaper {

// The pseudo-random numbers the papers are drawn with: 0 to 32767, the same sequence for the same seed
// as the C library generator of the Windows design.
class Rand15 {
public:
    explicit Rand15(unsigned seed) : m_state(seed) {}
    int next() {
        m_state = m_state * 214013u + 2531011u;
        return int((m_state >> 16) & 0x7fff);
    }

private:
    unsigned m_state;
};

// An index into a list of n entries: (n x r) / 32767.0 truncated, n x r a 32-bit product; n itself
// becomes n - 1; -1 for an empty list.
int drawIndex(int n, Rand15& rng);

// The questions a random paper draws from, in this order: not done or unfinished; then, when fewer
// than 40, finished; then, when still fewer, the rest.
std::vector<CTM*> pool(const std::vector<CTM*>& catalogue);

// A new random paper of subject `km`, its items drawn from `catalogue`; not yet added to the subject. Its
// id is one above the largest of the subject's papers and `largestStoredId` (the records'); nullptr when
// that would leave the paper id range.
std::unique_ptr<CTest> drawPaper(const CKM& km, const std::vector<CTM*>& catalogue, Rand15& rng,
                                 int largestStoredId = 0);

// One exported item: (paper number from 1, position 1 to 40, question id).
struct ExportItem {
    int paper;
    int index;
    int tmid;
    bool operator==(const ExportItem&) const = default;
};
// The whole catalogue divided into papers of 40, each question at least once.
std::vector<ExportItem> exportPapers(const std::vector<CTM*>& catalogue, Rand15& rng);
// The two export files' texts for subject `kmid`: the SQL text and the catalogue tag lines.
QString exportSql(int kmid, const std::vector<ExportItem>& items);
QString exportTags(int kmid, const std::vector<ExportItem>& items);

} // namespace randompaper
