// A desktop session of a test's own for whole-program runs: an X server without a screen (Xvfb) and an X
// session manager that the program registers with, as a logout or a shutdown finds them.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <sys/types.h>

// The protocol's constants (SmSaveBoth, SmInteractStyleAny, ...); none of the X headers' macros.
#include <X11/SM/SM.h>

namespace xsession {

// The X server the tests start, or empty when it is not installed.
QString serverProgram();

// An X server on a display number it chooses itself among the free ones; ended, and waited for, when this
// goes (and when the test process dies).
class VirtualDisplay {
public:
    VirtualDisplay(int width, int height);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool started() const { return m_pid > 0 && !m_display.isEmpty(); }
    // ":N", the value of DISPLAY for its clients.
    QString display() const { return m_display; }
    QString error() const { return m_error; }
    // True when a window of the screen with this title is shown (no window manager: the top-level windows
    // are the root window's children).
    bool showsWindowTitled(const QString& title) const;
    // Ends the server as the end of a desktop does: the connections of its clients close. True once it has
    // ended (within `ms`; it is killed after that).
    bool end(int ms = 10000);

private:
    pid_t m_pid = -1;
    QString m_display;
    QString m_error;
};

// What the session manager has heard from its clients, in the order the protocol has it.
struct ClientNews {
    int registered = 0;     // clients that registered
    int settled = 0;        // of those, the ones done with the first SaveYourself
    int connected = 0;      // clients connected now
    int saveDone = 0;       // SaveYourselfDone messages
    int saveFailed = 0;     // of those, the ones that said the save failed
    int interactAsked = 0;  // InteractRequest messages (each answered with Interact)
    int shutdownVetoed = 0; // InteractDone messages that cancel the shutdown
};

// An X session manager (XSMP over ICE) listening on this machine's local sockets only. Single-threaded:
// nothing is handled until pump() (or waitFor()) is called.
class SessionManager {
public:
    SessionManager();
    ~SessionManager();
    SessionManager(const SessionManager&) = delete;
    SessionManager& operator=(const SessionManager&) = delete;

    bool listening() const;
    // The value of SESSION_MANAGER for its clients.
    QString address() const;
    QString error() const;

    // Handles what has arrived, waiting up to `ms` for something.
    void pump(int ms);
    // Pumps until `done` holds or `ms` have passed; true when it held.
    bool waitFor(const std::function<bool(const ClientNews&)>& done, int ms);
    const ClientNews& news() const;

    // To every connected client. A new client is sent the first SaveYourself (local, no shutdown) as a
    // session manager does, and SaveComplete once it is done with it.
    void saveYourself(int saveType, bool shutdown, int interactStyle, bool fast);
    void die();

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

} // namespace xsession
