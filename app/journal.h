// The journal of kept writes: the learning records the database refused for the moment, in a file beside it
// until it takes them. It holds the program's own statements only, by their number, with their values.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>

// The journal is outside input like any file of the folder (damaged, cut short, edited by hand), and what
// it holds reaches the database at the next start: so the file names statements by number from a fixed
// table and carries only their bound values. A unit that names anything else (a number not in the table, a
// wrong count of values, or in a journal of the earlier format an SQL text other than one of the table's)
// is refused when the file is read, and never reaches the database; the other units are written. A value of
// a kind the program never binds (not a number, a text or bytes) cannot be read past, as the format does
// not say how long it is, and a file that claims more than any journal holds (in bytes, statements of a
// unit or values of a statement) is read no further than that claim: either is an unreadable file, set
// aside whole.
class Journal {
public:
    // One statement of the table with its values, in order.
    struct Statement {
        quint32 id = 0;
        QVariantList values;
    };
    // Statements written together or not at all.
    struct Unit {
        std::vector<Statement> statements;
        // Runs in which the database refused the unit for another reason than another program's lock.
        quint32 tries = 0;
        // The id of the journal of an earlier run the unit was read from, until the database has said
        // whether that run wrote it after all; empty once that is known.
        QByteArray origin;
        // Not stored: a run counts one try at most.
        bool triedThisRun = false;
        // Not stored: the run log has named the unit as one the journal could not hold.
        bool leftOutTold = false;
    };

    // The unit as the run log names it: each statement's name and its text with the values.
    static QString describe(const Unit& unit);

    // What the file of an earlier run held.
    struct Contents {
        enum class State {
            None,     // no file
            Read,     // units (possibly none) read; `refused` names what was not taken
            SetAside, // unreadable, and moved to `setAsideAs`
            Unusable, // unreadable, and left where it is: nothing may replace it this run
        } state = State::None;
        std::vector<Unit> units;
        QStringList refused;
        QString setAsideAs;
    };

    Journal() = default;
    // A file found at `path` is never replaced before read() has dealt with it.
    explicit Journal(const QString& path);

    bool isSet() const { return !m_path.isEmpty(); }
    const QString& path() const { return m_path; }
    // The id of the file on disk that holds the units last saved; empty when none does.
    const QByteArray& id() const { return m_id; }
    // True when the file holds the units last given to save().
    bool isCurrent() const { return m_current; }

    // Reads the file an earlier run left; each unit's origin is the file's id. An unreadable file (a folder
    // excepted, which only keeps the journal off) is moved aside under a name no start reads, never over
    // another file.
    Contents read();
    // Replaces the file with `units` under a new id (the checked replace, synced); removes it when there are
    // none. False when the file could not be written: it then keeps what it held. The file never holds more
    // than read() takes: it holds the units from the first as far as they fit, `held` (when given) tells how
    // many, and the file is current only when that is all of them.
    bool save(const std::vector<Unit>& units, size_t* held = nullptr);
    void remove();

    // The file's bytes for `units` under `id` (for tests of the format).
    static QByteArray encode(const QByteArray& id, const std::vector<Unit>& units);

private:
    QString m_path;
    QByteArray m_id;
    bool m_current = true;
    bool m_unread = false; // a file found at the path has not been read yet
};
