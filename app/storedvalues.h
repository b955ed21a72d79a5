// Numbers read back from the learning records and the catalogue, bounded to the range their use can take.
#pragma once

#include <QtGlobal>

namespace storedvalues {

// 9999-12-31: the latest time a page prints as a four-digit year.
constexpr qint64 kLatestTime = 253402214400;
// A lesson's length and positions, in seconds: 99:59:59.
constexpr int kLongestLesson = 359999;
// A viewing or exam time, in seconds (three years): sums of later viewings stay far from the int range.
constexpr int kLongestTimeUsed = 100000000;
// Paper ids; a random paper takes the largest id in use plus one.
constexpr int kLargestPaperId = 99999999;

// True when `v` lies in [lo, hi]. Otherwise false, with one run-log line the first time `what` (a store
// and field, such as "tb_st_video.f_endpos") holds a value out of range in this run.
bool inRange(qint64 v, qint64 lo, qint64 hi, const char* what);
// `v` when it lies in [lo, hi]; otherwise `absent`, logged as by inRange.
inline qint64 bounded(qint64 v, qint64 lo, qint64 hi, const char* what, qint64 absent = 0) {
    return inRange(v, lo, hi, what) ? v : absent;
}
inline int boundedInt(qint64 v, int lo, int hi, const char* what, int absent = 0) {
    return int(bounded(v, lo, hi, what, absent));
}

// A learning status read back (question: -1 to 2, lesson: -1 to 1); another value reads as 0.
int questionStatus(qint64 v, const char* what);
int lessonStatus(qint64 v, const char* what);

} // namespace storedvalues
