// Tag lines ("<key:value>...") of the catalogue and the status files, and the catalogue loader.
#pragma once

#include <QByteArray>
#include <QList>
#include <optional>

// Tag lines are parsed on their GBK bytes: tags are ASCII, and no GBK trail byte can be '<', ':'
// or '>', so a value never ends inside a character. Values are decoded only once cut out.
namespace tagline {

// The value of the first `tag` (e.g. "<tmid:") at or after `from`: the bytes after the tag up to
// the next '>' (empty when no '>' follows). nullopt when the tag is absent.
std::optional<QByteArray> value(const QByteArray& line, const char* tag, qsizetype from = 0);

// Decimal reading as course files expect it: leading blanks skipped, a sign allowed, stops at the
// first non-digit, 0 when no digit comes; values beyond the int range are clamped.
int toInt(const QByteArray& text);

// The lines of a file: split at LF, a CR before the LF dropped. A line is never cut, however long.
QList<QByteArray> lines(const QByteArray& bytes);

} // namespace tagline

namespace catalog {

// Reads catalogue bytes into Globals::s_arrKM, s_arrTM and s_pCurKM, as Globals::LoadKMFromXML does
// with the catalogue file. The picture packs are read after the first subject line.
void loadFromBytes(const QByteArray& bytes);

} // namespace catalog
