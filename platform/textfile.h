// Text files as the program writes them on disk: GBK, lines ended by CR LF.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace textfile {

// Reads a whole file, decodes GBK and turns CR LF into LF. nullopt when the file cannot be read.
std::optional<QString> read(const QString& path);

// Reads a whole file's bytes, unconverted. A regular file costs four system calls (open, size, read,
// close), where a QFile makes several more. nullopt when the file cannot be read.
std::optional<QByteArray> readBytes(const QString& path);

// Reads a file as lines (CR LF or LF separated); a final line without a line end is kept.
std::optional<QStringList> readLines(const QString& path);

// Replaces the file's content with `text` (LF written as CR LF). False on failure, and the file then
// keeps its old content: a full disk never leaves a page or a file cut short.
bool write(const QString& path, const QString& text);

// Same as write(), and the new content is on the disk before it replaces the old, so neither a crash
// nor a power cut leaves a short file. For files that hold learning status and settings.
bool writeAtomic(const QString& path, const QString& text);

// Replaces a file's bytes: they go to a new file beside it ("<name>.XXXXXX"), every write and the close
// checked, with `sync` also waiting for the disk, and that file is renamed over the old one. On any failure
// the old file stays as it was, the new one is removed and the result is false. An existing file that may
// not be written is not replaced.
bool replaceBytes(const QString& path, const QByteArray& bytes, bool sync);

// Appends `text` (LF written as CR LF), creating the file when missing.
bool append(const QString& path, const QString& text);

// LF -> CR LF and GBK encoding, as written to disk.
QByteArray toDisk(const QString& text);
// GBK decoding and CR LF -> LF, as read from disk.
QString fromDisk(const QByteArray& bytes);

} // namespace textfile
