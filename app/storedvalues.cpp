// Bounds of stored numbers, and the run-log line of the first value out of range of each field.
#include "app/storedvalues.h"

#include "app/globals.h"

#include <QSet>
#include <mutex>

namespace storedvalues {

bool inRange(qint64 v, qint64 lo, qint64 hi, const char* what) {
    if (v >= lo && v <= hi)
        return true;
    // A damaged store repeats its fault in every row: the log names each field once. Never destroyed: the
    // report thread may still be reading rows while the process exits.
    struct Logged {
        std::mutex mutex;
        QSet<QString> keys;
    };
    static Logged* const logged = new Logged;
    {
        // Per program folder: each run has one (and each test a folder of its own).
        const QString key = Globals::s_strAppPath + QLatin1Char('|') + QLatin1String(what);
        std::lock_guard<std::mutex> lock(logged->mutex);
        if (logged->keys.contains(key))
            return false;
        logged->keys.insert(key);
    }
    Globals::WriteLog(QStringLiteral("%1: stored value %2 is outside %3 to %4; read as absent")
                          .arg(QLatin1String(what))
                          .arg(v)
                          .arg(lo)
                          .arg(hi));
    return false;
}

int questionStatus(qint64 v, const char* what) {
    return boundedInt(v, TMSTATUS_UNFINISHED, TMSTATUS_MASTERED, what);
}

int lessonStatus(qint64 v, const char* what) {
    return boundedInt(v, -1, 1, what);
}

} // namespace storedvalues
