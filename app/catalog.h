// Tag lines ("<key:value>...") of the catalogue and the status files, and the catalogue loader.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <memory>
#include <optional>
#include <vector>

class CTM;

// Tag lines are parsed on their GBK bytes: tags are ASCII, and no GBK trail byte can be '<', ':'
// or '>', so a value never ends inside a character. Values are decoded only once cut out.
namespace tagline {

// The value of the first `tag` (e.g. "<tmid:") at or after `from`: the bytes after the tag up to
// the next '>' (empty when no '>' follows). nullopt when the tag is absent.
std::optional<QByteArray> value(const QByteArray& line, const char* tag, qsizetype from = 0);
// The same as a view into `line`, for readers of many lines that keep no copy.
std::optional<QByteArrayView> valueView(QByteArrayView line, const char* tag, qsizetype from = 0);

// Decimal reading as course files expect it: leading blanks skipped, a sign allowed, stops at the
// first non-digit, 0 when no digit comes; values beyond the int range are clamped.
int toInt(QByteArrayView text);

// The lines of a file: split at LF, a CR before the LF dropped. A line is never cut, however long.
QList<QByteArray> lines(const QByteArray& bytes);

} // namespace tagline

namespace catalog {

// Question records by id, so that loaders looking up thousands of ids take linear time: filled record by
// record in the order of Globals::s_arrTM, while the catalogue is read or in one pass afterwards.
class QuestionIds {
public:
    // The lookups a table serves: each key kept costs a hash of every record, which a reader of many
    // thousand records that never asks by it need not build.
    enum Keys { ById = 1, BySubjectAndId = 2, Both = ById | BySubjectAndId };
    explicit QuestionIds(Keys keys = Both) : m_keys(keys) {}
    void add(CTM* record);
    void reserve(qsizetype records);
    // The first and the last record added with this id; nullptr when there is none.
    CTM* first(int id) const { return m_ids.value(id).first; }
    CTM* last(int id) const { return m_ids.value(id).last; }
    // The first record added with this subject id and question id.
    CTM* first(int kmid, int id) const { return m_subjectIds.value(key(kmid, id)); }
    static QuestionIds of(const std::vector<std::unique_ptr<CTM>>& records, Keys keys = Both);

private:
    struct Ends {
        CTM* first = nullptr;
        CTM* last = nullptr;
    };
    static quint64 key(int a, int b) { return quint64(quint32(a)) << 32 | quint32(b); }
    Keys m_keys;
    QHash<int, Ends> m_ids;
    QHash<quint64, CTM*> m_subjectIds;
};

// Reads catalogue bytes into Globals::s_arrKM, s_arrTM and s_pCurKM, as Globals::LoadKMFromXML does
// with the catalogue file. The picture packs are read after the first subject line.
void loadFromBytes(const QByteArray& bytes);

} // namespace catalog
