// Clock service: system time unless a test has set its own source.
#include "platform/clock.h"

#include <ctime>

namespace clockservice {
namespace {
std::function<qint64()>& sourceRef() {
    static std::function<qint64()> s;
    return s;
}
} // namespace

qint64 now() {
    if (sourceRef())
        return sourceRef()();
    return static_cast<qint64>(std::time(nullptr));
}

void setSource(std::function<qint64()> fn) {
    sourceRef() = std::move(fn);
}

void setFixed(qint64 t) {
    sourceRef() = [t] { return t; };
}

QDateTime localTime(qint64 t) {
    return QDateTime::fromSecsSinceEpoch(t, Qt::LocalTime);
}

QString dateTimeText(qint64 t) {
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    // A time whose year the calendar cannot hold reads as time 0; a year near the int limit is added up
    // in 64 bits.
    if (!localtime_r(&tt, &tm)) {
        tt = 0;
        localtime_r(&tt, &tm);
    }
    return QString::asprintf("%04lld-%02d-%02d %02d:%02d:%02d", qint64(tm.tm_year) + 1900, tm.tm_mon + 1,
                             tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

} // namespace clockservice
