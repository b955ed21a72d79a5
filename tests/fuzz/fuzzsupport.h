// Shared set-up of the fuzz targets: a headless application, a throwaway program folder, silent boxes.
#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

namespace fuzzsupport {

struct Environment {
    QString programDir; // temporary program folder (with the skin folder), also Globals::s_strAppPath
    QString workDir;    // the process's current folder while fuzzing; nothing may appear in it
};

// Made on first use and kept for the whole process: an offscreen QGuiApplication (pictures need
// one), the program folder, an empty current folder, message boxes answered at once with OK and
// Qt's own warnings silenced (damaged pictures would flood the output).
const Environment& environment();

// Writes `size` bytes to `path`, creating its folder; aborts when that fails.
void writeFile(const QString& path, const uint8_t* data, size_t size);

// Every name in `dir`, hidden ones included, sorted.
QStringList entries(const QString& dir);

// Aborts with `what` when `condition` does not hold, so that the fuzzer keeps the input.
void check(bool condition, const char* what);

} // namespace fuzzsupport
