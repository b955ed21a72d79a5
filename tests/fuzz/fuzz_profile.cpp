// Fuzz target: ini files read with the keys course descriptions use, and one key written back.
#include "platform/profile.h"
#include "tests/fuzz/fuzzsupport.h"

using fuzzsupport::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzzsupport::Environment& env = fuzzsupport::environment();
    const QString file = env.programDir + QStringLiteral("/pf_blue/.course.dat");
    fuzzsupport::writeFile(file, data, size);

    const QString course = QStringLiteral("Course");
    const QString background = profile::getString(course, QStringLiteral("backG_1"), QString(), file);
    const int lines = profile::getInt(course, QStringLiteral("TISHI_1_LC"), -1, file);
    profile::getString(course, QStringLiteral("TISHI_1_LINE_1"), QStringLiteral("none"), file);
    profile::getInt(QStringLiteral("INFO"), QStringLiteral("version"), 0, file);

    // A key written is read back as written, in any case, and the keys around it keep their values.
    check(profile::writeString(course, QStringLiteral("focus_9"), QStringLiteral("12,34,56"), file),
          "the profile could not be written");
    check(profile::getString(QStringLiteral("COURSE"), QStringLiteral("FOCUS_9"), QString(), file) ==
              QStringLiteral("12,34,56"),
          "a written key does not read back");
    check(profile::getInt(course, QStringLiteral("focus_9"), -1, file) == 12,
          "a written number does not read back");
    check(profile::getString(course, QStringLiteral("backG_1"), QString(), file) == background,
          "writing one key changed another");
    check(profile::getInt(course, QStringLiteral("TISHI_1_LC"), -1, file) == lines,
          "writing one key changed another");
    return 0;
}
