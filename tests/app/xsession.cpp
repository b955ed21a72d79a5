// The X server and the X session manager of xsession.h: Xvfb as a child process, the manager on libSM.
#include "tests/app/xsession.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The X headers define Bool, Status, True and False as macros: they come last, and this file stays out of
// the test program's combined sources.
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <xcb/xcb.h>

namespace xsession {

QString serverProgram() {
    return QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
}

// --- The X server ---------------------------------------------------------------------------------------

VirtualDisplay::VirtualDisplay(int width, int height) {
    const QString program = serverProgram();
    if (program.isEmpty()) {
        m_error = QStringLiteral("Xvfb is not installed");
        return;
    }
    // `ready[0]` is read here and `ready[1]` is given to the server through -displayfd.
    // `O_CLOEXEC` keeps both ends out of any other child this process starts; the child clears the
    // flag on its own end below.
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        m_error = QStringLiteral("no pipe: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    // The arguments are built before fork, so the child allocates nothing before execv. Example:
    // width 1024 and height 768 give "1024x768x24".
    const QByteArray path = program.toLocal8Bit();
    const QByteArray fd = QByteArray::number(ready[1]);
    const QByteArray screen = QByteArray::number(width) + 'x' + QByteArray::number(height) + "x24";
    // Taken before fork so the child can tell whether its parent was already gone before
    // `PR_SET_PDEATHSIG` took effect.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The server goes with the test process, however that ends.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died between fork and prctl, no death signal would ever come. The child
        // then has another parent and exits instead of becoming a server nobody ends.
        if (::getppid() != parent)
            ::_exit(127);
        ::fcntl(ready[1], F_SETFD, 0);
        // If /dev/null cannot be opened, the server keeps the test's standard streams.
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
        // -nolisten tcp leaves only local connections. -noreset keeps the server running when its
        // last client disconnects.
        const char* argv[] = {path.constData(),   "-displayfd", fd.constData(), "-screen",  "0",
                              screen.constData(), "-nolisten",  "tcp",          "-noreset", nullptr};
        ::execv(path.constData(), const_cast<char* const*>(argv));
        ::_exit(127);
    }
    ::close(ready[1]);
    // The parent's write end is already closed here. Once the server exits, read returns 0 and the
    // loop below ends instead of waiting out the full minute.
    if (pid < 0) {
        ::close(ready[0]);
        m_error = QStringLiteral("fork failed");
        return;
    }
    m_pid = pid;

    // The server writes its display number once it takes connections.
    QByteArray number;
    QElapsedTimer clock;
    clock.start();
    // Reads until a newline, for at most 60 s. poll waits in 200 ms slices so the clock is checked
    // even when nothing arrives. End of file or a read error (n <= 0) stops at once, as when execv
    // failed or the server died.
    while (!number.endsWith('\n') && clock.elapsed() < 60000) {
        pollfd p{ready[0], POLLIN, 0};
        if (::poll(&p, 1, 200) <= 0)
            continue;
        char buf[16];
        const ssize_t n = ::read(ready[0], buf, sizeof buf);
        if (n <= 0)
            break;
        // The number may come in several reads. For example, "1" then "0\n" accumulate to "10\n".
        number.append(buf, n);
    }
    ::close(ready[0]);
    bool ok = false;
    // trimmed() drops the newline. An empty or partial buffer fails toInt and leaves ok false.
    const int display = number.trimmed().toInt(&ok);
    if (!ok) {
        m_error = QStringLiteral("Xvfb did not start (it wrote \"%1\")").arg(QString::fromLatin1(number));
        // m_pid is already set, so end() terminates and reaps the server. m_display is still
        // empty, so no lock or socket file is removed.
        end(2000);
        return;
    }
    // Example: the server wrote "99\n", so m_display is ":99".
    m_display = QStringLiteral(":%1").arg(display);
}

VirtualDisplay::~VirtualDisplay() {
    end();
}

// Sends SIGTERM, then polls waitpid without blocking every 20 ms until the child is reaped or `ms`
// passes. After that it sends SIGKILL and waits blocking. A second call returns true at once,
// because m_pid is reset.
bool VirtualDisplay::end(int ms) {
    if (m_pid <= 0)
        return true;
    ::kill(m_pid, SIGTERM);
    QElapsedTimer clock;
    clock.start();
    bool ended = false;
    while (!ended && clock.elapsed() < ms) {
        if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid)
            ended = true;
        else
            ::usleep(20000);
    }
    if (!ended) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        // A killed server leaves its lock and its socket.
        if (!m_display.isEmpty()) {
            // mid(1) drops the colon: ":99" gives "99", naming /tmp/.X99-lock and
            // /tmp/.X11-unix/X99.
            const QByteArray n = m_display.mid(1).toLatin1();
            ::unlink(("/tmp/.X" + n + "-lock").constData());
            ::unlink(("/tmp/.X11-unix/X" + n).constData());
        }
    }
    // Reset even after a kill, so the destructor's call to end() does nothing.
    m_pid = -1;
    return ended;
}

bool VirtualDisplay::showsWindowTitled(const QString& title) const {
    if (!started())
        return false;
    int screenNumber = 0;
    // A fresh connection per call, closed before returning; every failure below yields false.
    xcb_connection_t* c = xcb_connect(m_display.toLocal8Bit().constData(), &screenNumber);
    // xcb_connect returns a connection object even when it fails, and that object still has to be
    // passed to xcb_disconnect.
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(c));
    // For a display string ":N" with no screen part, screenNumber is 0 and the first root is used.
    for (int i = 0; i < screenNumber && screen.rem; ++i)
        xcb_screen_next(&screen);
    bool shown = false;
    if (xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(c, xcb_query_tree(c, screen.data->root), nullptr)) {
        const xcb_window_t* windows = xcb_query_tree_children(tree);
        const QByteArray wanted = title.toUtf8();
        for (int i = 0; i < xcb_query_tree_children_length(tree) && !shown; ++i) {
            xcb_get_window_attributes_reply_t* attributes =
                xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, windows[i]), nullptr);
            // A window that is unmapped, or gone so that the reply is null, is skipped before its
            // title is read.
            const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(attributes);
            if (!viewable)
                continue;
            if (xcb_get_property_reply_t* name = xcb_get_property_reply(
                    c,
                    xcb_get_property(c, 0, windows[i], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                    nullptr)) {
                shown = QByteArray(static_cast<const char*>(xcb_get_property_value(name)),
                                   xcb_get_property_value_length(name)) == wanted;
                std::free(name);
            }
        }
        std::free(tree);
    }
    xcb_disconnect(c);
    return shown;
}

// --- The session manager --------------------------------------------------------------------------------

namespace {

// One record per accepted ICE connection. sms stays null until newClient sees the session protocol
// open on that connection.
struct Client {
    SmsConn sms = nullptr;
    IceConn ice = nullptr;
    bool registered = false;
    bool closing = false;   // it said it closes the connection
    bool firstSave = false; // the first SaveYourself is out and not yet done
    bool shutdown = false;  // the SaveYourself out is one of a shutdown
};

// Only this machine's own clients: the manager takes connections on every transport libICE has.
Bool localOnly(char* host) {
    // Serves both as host-based authentication and as SmsInitialize's check. It refuses a null
    // host and any network ID not beginning with "local/".
    return host && std::strncmp(host, "local/", 6) == 0 ? True : False;
}

// Errors are swallowed here; pump() learns of a broken connection from IceProcessMessages' status
// instead.
void quietIoError(IceConn) {}

void quietError(IceConn, Bool, int, unsigned long, int, int, IcePointer) {}

} // namespace

struct SessionManager::Impl {
    int listenCount = 0;
    IceListenObj* listeners = nullptr;
    QString address;
    QString error;
    std::vector<std::unique_ptr<Client>> clients;
    ClientNews news;

    // Linear search. Returns null for an SmsConn that no listed client holds, for example after
    // drop() cleared it.
    Client* find(SmsConn sms) {
        for (auto& c : clients)
            if (c->sms == sms)
                return c.get();
        return nullptr;
    }

    // Ends the manager's side of a client's connection, outside of libICE's handling of its messages.
    void drop(Client& c) {
        // The protocol state is freed before the ICE connection. Closing without shutdown
        // negotiation closes at once rather than asking the peer. Clearing both fields lets
        // pump()'s sweep remove the record.
        if (c.sms)
            SmsCleanUp(c.sms);
        if (c.ice) {
            IceSetShutdownNegotiation(c.ice, False);
            IceCloseConnection(c.ice);
        }
        c.sms = nullptr;
        c.ice = nullptr;
    }

    // libSM calls this when a client opens the protocol on an accepted connection; it is matched
    // to the Client that pump() created. A connection pump() never recorded is refused with False.
    static Status newClient(SmsConn sms, SmPointer data, unsigned long* mask, SmsCallbacks* cb, char**) {
        auto* self = static_cast<Impl*>(data);
        Client* client = nullptr;
        const IceConn ice = SmsGetIceConnection(sms);
        for (auto& c : self->clients)
            if (c->ice == ice)
                client = c.get();
        if (!client)
            return False;
        client->sms = sms;
        *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
                SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
                SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
                SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
        // Zeroes the table so no callback is left unset; each one gets self back as its data.
        std::memset(cb, 0, sizeof *cb);
        cb->register_client.callback = [](SmsConn sms, SmPointer data, char*) -> Status {
            auto* self = static_cast<Impl*>(data);
            // The ID is allocated by libSM and freed after the reply.
            char* id = SmsGenerateClientID(sms);
            if (!id)
                return False;
            const Status ok = SmsRegisterClientReply(sms, id);
            std::free(id);
            Client* c = self->find(sms);
            // Only a successful reply counts. The first SaveYourself is then sent with firstSave
            // set, so save_yourself_done can tell its answer apart.
            if (ok && c) {
                c->registered = true;
                ++self->news.registered;
                // What every session manager asks of a client that is new to the session.
                c->firstSave = true;
                SmsSaveYourself(sms, SmSaveLocal, False, SmInteractStyleNone, False);
            }
            return ok;
        };
        cb->register_client.manager_data = self;
        cb->interact_request.callback = [](SmsConn sms, SmPointer data, int) {
            ++static_cast<Impl*>(data)->news.interactAsked;
            // Every request is granted at once; nothing waits on a dialog.
            SmsInteract(sms);
        };
        cb->interact_request.manager_data = self;
        cb->interact_done.callback = [](SmsConn, SmPointer data, Bool cancel) {
            if (cancel)
                ++static_cast<Impl*>(data)->news.shutdownVetoed;
        };
        cb->interact_done.manager_data = self;
        // A client's own request for a save is ignored.
        cb->save_yourself_request.callback = [](SmsConn, SmPointer, int, Bool, int, Bool, Bool) {};
        cb->save_yourself_request.manager_data = self;
        cb->save_yourself_phase2_request.callback = [](SmsConn sms, SmPointer) {
            SmsSaveYourselfPhase2(sms);
        };
        cb->save_yourself_phase2_request.manager_data = self;
        // The answer to the first SaveYourself always gets SaveComplete and counts as settled,
        // never in saveDone. Any later answer counts in saveDone, and in saveFailed when
        // unsuccessful.
        cb->save_yourself_done.callback = [](SmsConn sms, SmPointer data, Bool success) {
            auto* self = static_cast<Impl*>(data);
            Client* c = self->find(sms);
            if (c && c->firstSave) {
                c->firstSave = false;
                ++self->news.settled;
                SmsSaveComplete(sms);
                return;
            }
            ++self->news.saveDone;
            if (!success)
                ++self->news.saveFailed;
            // A checkpoint is over once its clients are done; a shutdown goes on with Die or a cancel.
            if (c && !c->shutdown)
                SmsSaveComplete(sms);
        };
        cb->save_yourself_done.manager_data = self;
        // Only marked here; pump() drops the connection once IceProcessMessages has returned, as
        // drop() requires.
        cb->close_connection.callback = [](SmsConn sms, SmPointer data, int count, char** reasons) {
            if (Client* c = static_cast<Impl*>(data)->find(sms))
                c->closing = true;
            SmFreeReasons(count, reasons);
        };
        cb->close_connection.manager_data = self;
        // Properties are not kept: each one and the array holding it are freed.
        cb->set_properties.callback = [](SmsConn, SmPointer, int count, SmProp** props) {
            for (int i = 0; i < count; ++i)
                SmFreeProperty(props[i]);
            std::free(props);
        };
        cb->set_properties.manager_data = self;
        cb->delete_properties.callback = [](SmsConn, SmPointer, int count, char** names) {
            for (int i = 0; i < count; ++i)
                std::free(names[i]);
            std::free(names);
        };
        cb->delete_properties.manager_data = self;
        // Always answers with an empty property list.
        cb->get_properties.callback = [](SmsConn sms, SmPointer) { SmsReturnProperties(sms, 0, nullptr); };
        cb->get_properties.manager_data = self;
        return True;
    }
};

// Sets process-wide ICE error handlers, registers the protocol with newClient and d as its data,
// then listens. Any failure sets error, leaving address empty and listening() false.
SessionManager::SessionManager() : d(std::make_unique<Impl>()) {
    IceSetIOErrorHandler(quietIoError);
    IceSetErrorHandler(quietError);
    char error[256] = {};
    if (!SmsInitialize("velmora-tests", "1", &Impl::newClient, d.get(), localOnly, sizeof error, error)) {
        d->error = QStringLiteral("SmsInitialize: %1").arg(QString::fromLocal8Bit(error));
        return;
    }
    // On failure the outputs are reset so the destructor frees no listeners.
    if (!IceListenForConnections(&d->listenCount, &d->listeners, sizeof error, error)) {
        d->error = QStringLiteral("IceListenForConnections: %1").arg(QString::fromLocal8Bit(error));
        d->listenCount = 0;
        d->listeners = nullptr;
        return;
    }
    QStringList local;
    for (int i = 0; i < d->listenCount; ++i) {
        // Each listener also refuses non-local hosts when a connection authenticates.
        IceSetHostBasedAuthProc(d->listeners[i], localOnly);
        // The string is allocated by libICE and freed once copied.
        char* id = IceGetListenConnectionString(d->listeners[i]);
        const QString address = QString::fromLocal8Bit(id);
        std::free(id);
        // Only local and unix-socket addresses go into SESSION_MANAGER, joined with commas.
        if (address.startsWith(QLatin1String("local/")) || address.startsWith(QLatin1String("unix/")))
            local << address;
    }
    d->address = local.join(QLatin1Char(','));
    if (d->address.isEmpty())
        d->error = QStringLiteral("no local transport to listen on");
}

SessionManager::~SessionManager() {
    // Clients are dropped before the listeners are freed.
    for (auto& c : d->clients)
        d->drop(*c);
    d->clients.clear();
    if (d->listeners)
        IceFreeListenObjs(d->listenCount, d->listeners);
}

bool SessionManager::listening() const {
    return d->error.isEmpty() && !d->address.isEmpty();
}

QString SessionManager::address() const {
    return d->address;
}

QString SessionManager::error() const {
    return d->error;
}

const ClientNews& SessionManager::news() const {
    return d->news;
}

// One poll set holds the listeners first, then one entry per client in list order. A client
// without a connection gets fd -1, which poll ignores. A timeout or poll error returns at once.
void SessionManager::pump(int ms) {
    std::vector<pollfd> fds;
    for (int i = 0; i < d->listenCount; ++i)
        fds.push_back({IceGetListenConnectionNumber(d->listeners[i]), POLLIN, 0});
    for (auto& c : d->clients)
        fds.push_back({c->ice ? IceConnectionNumber(c->ice) : -1, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), ms) <= 0)
        return;

    for (int i = 0; i < d->listenCount; ++i) {
        if (!(fds[i].revents & POLLIN))
            continue;
        IceAcceptStatus status;
        const IceConn ice = IceAcceptConnection(d->listeners[i], &status);
        // A newly accepted connection becomes a Client with no sms; its protocol setup is read on
        // a later pump.
        if (ice && status == IceAcceptSuccess) {
            auto c = std::make_unique<Client>();
            c->ice = ice;
            d->clients.push_back(std::move(c));
        }
    }
    // Clients accepted above are handled on the next round.
    const size_t known = fds.size() - d->listenCount;
    // known is the client count before accepting, so client i lines up with fds[listenCount + i].
    // Clients appended above lie beyond it.
    for (size_t i = 0; i < known; ++i) {
        Client& c = *d->clients[i];
        if (!c.ice || !(fds[d->listenCount + i].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        // The callbacks in newClient run inside this call and may set registered or closing.
        const IceProcessMessagesStatus status = IceProcessMessages(c.ice, nullptr, nullptr);
        if (status == IceProcessMessagesConnectionClosed) {
            // libICE has freed the connection, and the protocol's state with it.
            c.ice = nullptr;
            c.sms = nullptr;
        } else if (status == IceProcessMessagesIOError || c.closing ||
                   IceConnectionStatus(c.ice) == IceConnectRejected) {
            d->drop(c);
        }
    }
    // Removes every client whose connection is gone, from either branch above.
    d->clients.erase(
        std::remove_if(d->clients.begin(), d->clients.end(), [](const auto& c) { return !c->ice; }),
        d->clients.end());
    // Recounted on each pump, so it falls when a registered client leaves.
    d->news.connected =
        int(std::count_if(d->clients.begin(), d->clients.end(), [](const auto& c) { return c->registered; }));
}

bool SessionManager::waitFor(const std::function<bool(const ClientNews&)>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    // done is checked before each pump, so a condition already true returns without pumping. Pumps
    // last at most 50 ms: with ms = 120, roughly 50, 50 and 20.
    while (!done(d->news)) {
        const qint64 left = ms - clock.elapsed();
        if (left <= 0)
            return false;
        pump(int(std::min<qint64>(left, 50)));
    }
    return true;
}

void SessionManager::saveYourself(int saveType, bool shutdown, int interactStyle, bool fast) {
    for (auto& c : d->clients)
        if (c->sms && c->registered) {
            // Recorded so save_yourself_done knows whether to send SaveComplete. Clients without
            // sms or not yet registered are skipped.
            c->shutdown = shutdown;
            SmsSaveYourself(c->sms, saveType, shutdown ? True : False, interactStyle, fast ? True : False);
        }
}

void SessionManager::die() {
    // Sends Die only. The connections end when clients answer with CloseConnection, handled by
    // later pumps.
    for (auto& c : d->clients)
        if (c->sms && c->registered)
            SmsDie(c->sms);
}

} // namespace xsession
