// Shared test fixtures: a throwaway program folder, a small disk and scripted message-box answers.
#pragma once

#include "platform/msgbox.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QScrollBar>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QTemporaryDir>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace testsupport {

// How long a test waits for something that must happen before it calls it lost: a guard against a hang,
// never a bound on speed. A busy machine may take many times the usual time; what a test means to check
// is that the thing happens, so the guard is wide (the watchdog ends a test that stops making progress).
constexpr int kHangGuardMs = 60000;

// Waits until `done` holds, running a real event loop (the browser engine makes little progress in short
// processing slices such as QTest::qWaitFor's), for at most `timeoutMs`. Returns the last result of `done`.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = kHangGuardMs);

// The processes this one started, and theirs: the browser engine's helpers.
std::vector<qint64> helperProcesses();

// A temporary program folder with the skin folder, made the program folder for the test's length.
// Restores the previous program folder and Globals::s_strAppPath when it goes.
class TempProgram {
public:
    TempProgram();
    ~TempProgram();

    QString path() const;
    // Absolute path of a name relative to the program folder ('/' separated).
    QString file(const QString& rel) const;
    // Writes raw bytes, creating folders as needed.
    void writeBytes(const QString& rel, const QByteArray& bytes) const;
    // Writes text as the program does (GBK, CR LF).
    void writeText(const QString& rel, const QString& text) const;
    QByteArray readBytes(const QString& rel) const;
    void mkdir(const QString& rel) const;

private:
    QTemporaryDir m_dir;
    QString m_prevProgramDir;
    QString m_prevAppPath;
};

// Every file and folder under `root`, relative to it and sorted, with what a run could change of it: owner,
// group, mode, size and modification time. Two equal listings: nothing was made, removed or changed there.
QStringList listing(const QString& root);

// A small file system of its own mounted over a folder (which it hides), unmounted when it goes.
// Mounting needs the superuser; mounted() tells whether it worked.
class SmallDisk {
public:
    explicit SmallDisk(const QString& dir);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return m_mounted; }
    // Takes every byte still free but `leaveFree` (whole pages of the file system are what counts).
    void fill(qint64 leaveFree = 0) const;

private:
    QByteArray m_dir;
    bool m_mounted = false;
};

// Answers message boxes from a script and records every call; restores the real boxes when it goes.
class ScriptedMessageBoxes {
public:
    explicit ScriptedMessageBoxes(int defaultAnswer = IDOK);
    ~ScriptedMessageBoxes();

    void push(int answer) { m_answers.push_back(answer); }
    const std::vector<MessageBoxCall>& calls() const { return m_calls; }
    void clear() { m_calls.clear(); }

private:
    int m_default;
    std::deque<int> m_answers;
    std::vector<MessageBoxCall> m_calls;
};

// Another program's connection to a learning-record database, holding its write lock (with a row of its
// own written) from a thread of its own until it is told to let go: then at once, or a given time later, as
// a program that finishes its work would. Lets go when it goes.
class DatabaseLock {
public:
    explicit DatabaseLock(const QString& path);
    ~DatabaseLock();
    bool held() const { return m_held; }
    // Lets go `ms` from now; returns at once.
    void letGoIn(int ms);
    // Lets go now, and returns once it has.
    void letGo();

private:
    std::thread m_thread;
    bool m_held = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<std::chrono::steady_clock::time_point> m_letGoAt;
};

// Picture bytes in `format` ("JPG", "PNG", "BMP"); quality -1 is the format's default.
QByteArray encodeImage(const QImage& image, const char* format, int quality = -1);
// A picture of one colour.
QByteArray solidPicture(QSize size, QColor colour, const char* format, int quality = -1);

// The folder holding the built program and the generated sample course.
QString sampleCourseDir();

// Arranges for the next popup menu that opens to be answered: the item whose command id is `commandId`
// is clicked with the mouse (opening the sub-menus on its way), or, with 0, the menu is dismissed with Esc.
// The clicks are input at the menu's window and leave the system pointer (QCursor::pos()) where it was.
// Returns at once; the answer happens inside the menu's own event loop.
void answerNextPopupMenu(int commandId);
// Drops every answer armed so far that has not found its menu yet.
void forgetPopupAnswers();

// Where a part of the scroll bar (arrow, page, thumb, groove) lies, in the bar's own coordinates, as its
// style lays it out for the bar's present range and position.
QRect scrollBarPart(const QScrollBar* bar, QStyle::SubControl part);

} // namespace testsupport
