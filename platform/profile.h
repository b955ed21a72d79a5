// Private-profile (ini) functions with the semantics course files were written for.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace profile {

// A file beyond this size is no configuration any course or user wrote: it is not read (its keys give
// their defaults), the file layer tells its refusal sink, and no key is written into it (see writeString).
constexpr qint64 kMaxFileBytes = 1 << 20;

// Where a file that cannot be read is reported (the run log); none by default.
void setLogSink(std::function<void(const QString&)> sink);

// A file's values read once, for callers that look up many keys: the same answers as getString() and
// getInt() would give on the file as it was when the snapshot was taken.
class Snapshot {
public:
    explicit Snapshot(const QString& file);

    QString getString(const QString& section, const QString& key, const QString& def) const;
    int getInt(const QString& section, const QString& key, int def) const;
    // The key names of a section in file order, in ASCII lower case (a name given twice comes twice).
    QStringList keys(const QString& section) const;

private:
    struct Entry {
        QString section; // trimmed, ASCII lower case
        QString key;     // trimmed, ASCII lower case
        QString value;   // as getString() returns it
    };
    const Entry* find(const QString& section, const QString& key) const;

    std::vector<Entry> m_entries; // in file order: the first match wins
};

// The free functions below parse a file once and keep the result while the file stays as it was (same
// size, time and identity) and until writeString() writes it.

// Value of [section] key in `file`, or `def` when the file, section or key is missing.
// Section and key names compare case-insensitively (ASCII); the first match wins; the value is
// trimmed and one pair of surrounding quotes is removed; commas and backslashes are kept as they are.
QString getString(const QString& section, const QString& key, const QString& def, const QString& file);

// The value read as a leading decimal integer (sign allowed); `def` when the key is missing,
// 0 when the value does not start with a number.
int getInt(const QString& section, const QString& key, int def, const QString& file);

// Sets [section] key = value, creating the file, the section and the key as needed and keeping
// every other line as it is. Returns false when the file cannot be written, or is there and cannot be read
// whole (too large, a read that failed or ended early): the file then stays as it was, since writing it
// would lose the keys it holds.
bool writeString(const QString& section, const QString& key, const QString& value, const QString& file);

} // namespace profile
