// Text files as the program writes them on disk: GBK, lines ended by CR LF.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace textfile {

// Reads a whole file, decodes GBK and turns CR LF into LF. nullopt when the file cannot be read.
std::optional<QString> read(const QString& path);

// Reads a file as lines (CR LF or LF separated); a final line without a line end is kept.
std::optional<QStringList> readLines(const QString& path);

// Replaces the file's content with `text` (LF written as CR LF). Returns false on failure.
bool write(const QString& path, const QString& text);

// Same as write(), but through a temporary file renamed over the target, so a crash never leaves
// a half-written file. For files that hold learning status.
bool writeAtomic(const QString& path, const QString& text);

// Appends `text` (LF written as CR LF), creating the file when missing.
bool append(const QString& path, const QString& text);

// LF -> CR LF and GBK encoding, as written to disk.
QByteArray toDisk(const QString& text);
// GBK decoding and CR LF -> LF, as read from disk.
QString fromDisk(const QByteArray& bytes);

} // namespace textfile
