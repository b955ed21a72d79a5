// The program's notion of "now", which tests can set.
#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace clockservice {

// Seconds since 1970 (64-bit).
qint64 now();

// Tests: make now() return `fn()`; an empty function restores the system clock.
void setSource(std::function<qint64()> fn);
// Tests: a fixed time.
void setFixed(qint64 t);

// Local calendar time of a time value.
QDateTime localTime(qint64 t);

// "YYYY-MM-DD HH:MM:SS" of the local time of `t`, as stored in date-time columns.
QString dateTimeText(qint64 t);

} // namespace clockservice
