// The catalogue loader: one tag line per subject, chapter, knowledge point, question, video or paper item.
#include "app/catalog.h"

#include "app/globals.h"
#include "app/records.h"
#include "app/storedvalues.h"
#include "platform/ascii.h"
#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <algorithm>
#include <limits>

namespace tagline {

std::optional<QByteArrayView> valueView(QByteArrayView line, const char* tag, qsizetype from) {
    const qsizetype at = line.indexOf(QByteArrayView(tag), from);
    if (at < 0)
        return std::nullopt;
    const qsizetype start = at + qsizetype(qstrlen(tag));
    const qsizetype end = line.indexOf('>', start);
    if (end < 0)
        return QByteArrayView();
    return line.sliced(start, end - start);
}

std::optional<QByteArray> value(const QByteArray& line, const char* tag, qsizetype from) {
    const auto v = valueView(line, tag, from);
    if (!v)
        return std::nullopt;
    return v->toByteArray();
}

int toInt(QByteArrayView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (i < n && blank(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    qint64 v = 0;
    constexpr qint64 limit = qint64(std::numeric_limits<int>::max()) + 1;
    while (i < n && isAsciiDigit(text[i])) {
        v = v * 10 + (text[i++] - '0');
        if (v > limit)
            v = limit;
    }
    if (negative)
        v = -v;
    return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QList<QByteArray> lines(const QByteArray& bytes) {
    QList<QByteArray> out = bytes.split('\n');
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    for (QByteArray& l : out)
        if (l.endsWith('\r'))
            l.chop(1);
    return out;
}

} // namespace tagline

namespace {

using tagline::toInt;
using tagline::valueView;

// A catalogue line, viewed in the file's bytes: nothing of a line is copied but the texts it keeps.
using Line = QByteArrayView;

QString text(QByteArrayView bytes) {
    return codepage::fromGbk(std::string_view(bytes.data(), size_t(bytes.size())));
}

// Reads the required tags of a line in order; false at the first one missing.
class Required {
public:
    explicit Required(Line line) : m_line(line) {}
    bool operator()(const char* tag, QByteArrayView& out) const {
        auto v = valueView(m_line, tag);
        if (!v)
            return false;
        out = *v;
        return true;
    }
    bool operator()(const char* tag, int& out) const {
        QByteArrayView v;
        if (!(*this)(tag, v))
            return false;
        out = toInt(v);
        return true;
    }

private:
    Line m_line;
};

quint64 idPair(int a, int b) {
    return quint64(quint32(a)) << 32 | quint32(b);
}

struct Loader {
    int tmLines = 0;
    int labelChapter = 1;
    int labelPosition = 1;
    bool packsLoaded = false;
    bool lastZsdRead = false;
    QByteArray lastZsdBytes;
    QString lastZsdText;
    // Lookups that would otherwise search every record read so far, making a large catalogue quadratic.
    // A chapter always joins the first subject of its subject id and a knowledge point the first chapter
    // of its ids, so the first record stored under a key is the one a search in list order finds.
    catalog::QuestionIds questions{catalog::QuestionIds::ById};
    QHash<quint64, CZhangjie*> chapters;             // (subject id, chapter id) -> first chapter
    QHash<std::pair<CZhangjie*, int>, CZSD*> points; // (chapter, knowledge-point id) -> first point
    QHash<std::pair<CKM*, int>, CTest*> papers;      // (subject, paper id) -> paper

    void km(Line line) {
        auto subject = std::make_unique<CKM>();
        const qsizetype typeAt = line.indexOf("<type:");
        subject->m_nID = toInt(valueView(line, "<id:", typeAt).value_or(QByteArrayView()).trimmed());
        subject->m_strName = text(valueView(line, "<name:").value_or(QByteArrayView()).trimmed());
        subject->m_nVersion = toInt(valueView(line, "<version:").value_or(QByteArrayView()).trimmed());
        CKM* added = subject.get();
        Globals::s_arrKM.push_back(std::move(subject));
        if (!Globals::s_pCurKM)
            Globals::s_pCurKM = added;
        // The packs always fill the first subject's store; reading them again would only duplicate it.
        if (!packsLoaded) {
            packsLoaded = true;
            Globals::s_pCurKM->LoadImagePacks();
        }
    }

    void zj(Line line) {
        Required req(line);
        auto chapter = std::make_unique<CZhangjie>();
        if (!req("<kmid:", chapter->m_nKMID) || !req("<zjid:", chapter->m_nID))
            return;
        chapter->m_strName = text(valueView(line, "<name:").value_or(QByteArrayView()).trimmed());
        for (auto& km : Globals::s_arrKM) {
            if (km->m_nID == chapter->m_nKMID) {
                chapter->m_pKM = km.get();
                CZhangjie*& first = chapters[idPair(chapter->m_nKMID, chapter->m_nID)];
                if (!first)
                    first = chapter.get();
                km->m_arrZhangjie.push_back(std::move(chapter));
                return;
            }
        }
    }

    void zsd(Line line) {
        Required req(line);
        auto point = std::make_unique<CZSD>();
        if (!req("<kmid:", point->m_nKMID) || !req("<zjid:", point->m_nZJID) || !req("<id:", point->m_nID) ||
            !req("<require:", point->m_nRequire))
            return;
        point->m_strDesc = text(valueView(line, "<desc:").value_or(QByteArrayView()).trimmed());
        if (CZhangjie* zj = chapters.value(idPair(point->m_nKMID, point->m_nZJID))) {
            point->m_pZhangjie = zj;
            CZSD*& first = points[{zj, point->m_nID}];
            if (!first)
                first = point.get();
            zj->m_arrZSD.push_back(std::move(point));
        }
    }

    void tm(Line line) {
        Required req(line);
        auto question = std::make_unique<CTM>();
        question->m_nSeq = ++tmLines;
        int disabled = 0;
        QByteArrayView zsddesc;
        if (!req("<tmid:", question->m_nID) || !req("<kmid:", question->m_nKMID) ||
            !req("<zjid:", question->m_nZJID) || !req("<zsdid:", question->m_nZSDID) ||
            !req("<diff:", question->m_nDiff) || !req("<disabled:", disabled))
            return;
        // The catalogue's "disabled" flag really means "enabled": 0 leaves the question out.
        if (disabled == 0)
            return;
        if (!req("<jifen:", question->m_nJifen) || !req("<zsddesc:", zsddesc))
            return;
        const qsizetype descAt = line.indexOf("<tmdesc:");
        if (descAt < 0)
            return;
        // The requirement text may hold tags such as <BR>: it runs to the line's last '>'.
        const qsizetype start = descAt + 8;
        const qsizetype end = line.lastIndexOf('>');
        // The questions of a knowledge point come one after another and share its text.
        if (zsddesc != lastZsdBytes || !lastZsdRead) {
            lastZsdBytes = zsddesc.toByteArray();
            lastZsdText = text(zsddesc);
            lastZsdRead = true;
        }
        question->m_strZSDDesc = lastZsdText;
        question->m_strTMDesc = end >= start ? text(line.sliced(start, end - start)) : QString();

        if (question->m_nZJID != labelChapter) {
            labelChapter = question->m_nZJID;
            labelPosition = 1;
        }
        question->m_strLabel =
            QString::number(question->m_nZJID) + QLatin1Char('-') + QString::number(labelPosition++);

        CTM* record = question.get();
        Globals::s_arrTM.push_back(std::move(question));
        questions.add(record);
        // The knowledge point is looked for in the subjects of that id in order, so its subject is the
        // one that holds it; without one the record keeps the last subject of that id.
        CZhangjie* zj = chapters.value(idPair(record->m_nKMID, record->m_nZJID));
        if (CZSD* point = zj ? points.value({zj, record->m_nZSDID}) : nullptr) {
            record->m_pKM = zj->m_pKM;
            record->m_pZSD = point;
            point->m_arrTM.push_back(record);
            return;
        }
        for (auto& km : Globals::s_arrKM)
            if (km->m_nID == record->m_nKMID)
                record->m_pKM = km.get();
    }

    void video(Line line) {
        if (!Globals::s_pCurKM)
            return;
        // The lesson joins the list before its tags are read: a line cut short still lists it.
        auto& videos = Globals::s_pCurKM->m_arrVideo;
        videos.push_back(std::make_unique<CVideo>());
        CVideo& v = *videos.back();
        Required req(line);
        QByteArrayView name, desc;
        if (!req("<kmid:", v.m_nKMID) || !req("<zjid:", v.m_nZJID) || !req("<filename:", name))
            return;
        v.m_strFileName = text(name);
        if (!req("<length:", v.m_nLength))
            return;
        v.m_nLength =
            storedvalues::boundedInt(v.m_nLength, 0, storedvalues::kLongestLesson, "catalogue length");
        if (!req("<jifen:", v.m_nJifen) || !req("<desc:", desc))
            return;
        v.m_strDesc = text(desc);
    }

    void test(Line line) {
        Required req(line);
        CTestTM item;
        if (!req("<kmid:", item.m_nKMID) || !req("<testid:", item.m_nTestID))
            return;
        // Papers are numbered from 1, and a random paper takes the number after the largest: an id
        // outside that range names no paper, and its item is left out.
        if (!storedvalues::inRange(item.m_nTestID, 1, storedvalues::kLargestPaperId, "catalogue testid"))
            return;
        // "<tmindex" has no colon of its own: the value starts one byte after the tag.
        const qsizetype indexAt = line.indexOf("<tmindex");
        if (indexAt < 0)
            return;
        const qsizetype start = indexAt + 9;
        const qsizetype end = start <= line.size() ? line.indexOf('>', start) : -1;
        item.m_nIndex = end >= 0 ? toInt(line.sliced(start, end - start)) : 0;
        if (!req("<tmid:", item.m_nTMID))
            return;
        item.m_pTM = questions.last(item.m_nTMID);
        // Each paper owns its own copy of the item, so no item is ever shared between papers. While the
        // catalogue is read a subject has at most one paper of an id: the first item creates it.
        for (auto& km : Globals::s_arrKM) {
            if (km->m_nID != item.m_nKMID)
                continue;
            CTest*& paper = papers[{km.get(), item.m_nTestID}];
            if (!paper) {
                auto created = std::make_unique<CTest>();
                created->m_nKind = 0;
                created->m_nID = item.m_nTestID;
                created->m_nKMID = item.m_nKMID;
                paper = created.get();
                km->m_arrTest.push_back(std::move(created));
            }
            paper->m_arrTestTM.push_back(std::make_unique<CTestTM>(item));
        }
    }

    void reserve(qsizetype lines) {
        Globals::s_arrTM.reserve(Globals::s_arrTM.size() + size_t(lines));
        questions.reserve(lines);
    }

    // Reads the lines of `bytes` as tagline::lines() cuts them, viewed in place; without `last`, the bytes
    // after the last LF are left for the next piece. Returns the bytes read.
    qsizetype lines(QByteArrayView bytes, bool last) {
        qsizetype at = 0;
        while (at < bytes.size()) {
            qsizetype end = bytes.indexOf('\n', at);
            if (end < 0) {
                if (!last)
                    break;
                end = bytes.size();
            }
            Line l = bytes.sliced(at, end - at);
            if (l.endsWith('\r'))
                l.chop(1);
            line(l);
            at = end + 1;
        }
        return std::min(at, bytes.size());
    }

    void line(Line line) {
        auto type = valueView(line, "<type:");
        if (!type)
            return;
        const std::string kind = codepage::asciiLower(std::string_view(type->data(), size_t(type->size())));
        if (kind == "km")
            km(line);
        else if (kind == "zj")
            zj(line);
        else if (kind == "zsd")
            zsd(line);
        else if (kind == "tm")
            tm(line);
        else if (kind == "video")
            video(line);
        else if (kind == "test")
            test(line);
    }
};

} // namespace

namespace catalog {

void QuestionIds::add(CTM* record) {
    if (m_keys & ById) {
        Ends& ends = m_ids[record->m_nID];
        if (!ends.first)
            ends.first = record;
        ends.last = record;
    }
    if (m_keys & BySubjectAndId) {
        CTM*& bySubject = m_subjectIds[key(record->m_nKMID, record->m_nID)];
        if (!bySubject)
            bySubject = record;
    }
}

void QuestionIds::reserve(qsizetype records) {
    if (m_keys & ById)
        m_ids.reserve(records);
    if (m_keys & BySubjectAndId)
        m_subjectIds.reserve(records);
}

QuestionIds QuestionIds::of(const std::vector<std::unique_ptr<CTM>>& records, Keys keys) {
    QuestionIds ids(keys);
    ids.reserve(qsizetype(records.size()));
    for (const auto& record : records)
        ids.add(record.get());
    return ids;
}

void loadFromBytes(const QByteArray& bytes) {
    Loader loader;
    const QByteArrayView all(bytes);
    loader.reserve(all.count('\n') + 1);
    loader.lines(all, true);
}

} // namespace catalog

// Read as every record file is: a catalogue that cannot be read whole (too large, a read that failed or
// ended early) is one that did not open, so no record holds a part of it that would pass for the whole.
void Globals::LoadKMFromXML() {
    const auto path = paths::resolve(s_strAppPath, QStringLiteral("dat\\tmdb\\0000.dat"));
    const std::optional<QByteArray> bytes = path ? textfile::readBytes(*path) : std::nullopt;
    if (!bytes) {
        WriteLog(QStringLiteral("0000.dat 无法打开"));
        return;
    }
    catalog::loadFromBytes(*bytes);
}
