// The update check's messages, files and version files.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Messages the update workers post to the main window besides WM_UPDATEERROR and WM_UPDATERESULT.
enum {
    WM_UPDATENOTICE = 0x466,     // the start-up check found a newer program version
    WM_UPDATERINSTALLED = 0x467, // a newer updater is installed; lParam is its version
};

// WM_UPDATEERROR codes: 1 no host answered for the updater version, 2 that file is not a version,
// 3 the updater could not be downloaded, verified or installed, 4 no program version; and this one,
// for a local copy that cannot be read back.
enum { UPDATE_FILEERROR = 0 };

namespace updatecheck {

// The update folder of the program folder and the files in it, '/'-separated, always spelt this way.
inline const QString kFolder = QStringLiteral("update");
inline const QString kVersionFile = QStringLiteral("update/version.txt");
inline const QString kUpdaterVersionFile = QStringLiteral("update/AUver.txt");
inline const QString kUpdaterFolder = QStringLiteral("update/AutoUpdate");
inline const QString kUpdaterDownload = QStringLiteral("update/AutoUpdate/AutoUpdate.exe");
// The installed updater in the program folder, and the signature kept beside it.
inline const QString kUpdater = QStringLiteral("AutoUpdate.exe");
inline const QString kSignatureSuffix = QStringLiteral(".sig");

// The version a version file holds: its first line must be exactly 8 decimal digits, with nothing after
// them on the line (a line feed counts as a character, so "20120303\n" is no version).
std::optional<long> parseVersion(const QByteArray& bytes);

// The base URL of an update host setting: "name" or "name:port" (port 8989 when none is given). Empty for
// anything else, which is never contacted.
QString hostUrl(const QString& host);

} // namespace updatecheck
