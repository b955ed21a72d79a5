// The learner's click on the home strip's list buttons, timed on the X server the program runs on: a real
// click through the server's test extension, then the screen read back until it has settled, whichever
// program drew it (the program itself, or the bare browser program of bench/click_bare.cpp).
//   velmora_click_probe shot <file.ppm>
//       writes the main window's place on the screen as a picture
//   velmora_click_probe run <lists> <log file> [--arm] [--keep <skin folder>] [--save <folder>]
//                       [--frames <folder>] -- <command> [args]
//       starts the command, waits until the window it draws has settled, then clicks the home strip's
//       buttons of <lists> (comma separated: video, exer, exam) in turn, each once the screen has settled
//       from the click before. For each click it prints on standard output
//           click <n> <list> <seconds from the click to the last change of the screen> <changes seen>
//       With --arm (the bare program), the list's name is written on the command's standard input before
//       each click, and its standard output read for "armed <list>" (a second at most); without, the
//       command's standard output goes to the log file with its standard error. --keep copies the left
//       pane's page the program wrote for each list to .left.<list>.htm of the skin folder (for the bare
//       program); --save writes each settled screen, --frames each screen that differs from the one
//       before while the screen settles after a click.
//
// The screen is read with the core protocol's GetImage of the main window's rectangle, the same way for
// both programs, and each reading is compared with the one before: the click counts as drawn at the
// moment of the first reading that showed what the screen then kept for a second.
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The main window's size; both programs centre it on the screen.
constexpr int kWindowWidth = 1017;
constexpr int kWindowHeight = 688;
// Where the home strip's page starts inside the window (below the frame and the title strip).
constexpr int kClientX = 4;
constexpr int kClientY = 51;

// The centre of each list's button on the home strip, from the page's left top: the strip's buttons are
// 100 by 26 pixels, in a row.
struct Button {
    const char* list;
    int x, y;
};
constexpr Button kButtons[] = {{"video", 61, 16}, {"exer", 165, 16}, {"exam", 269, 16}};

// A pause long enough that no frame of the page is still on its way: the screen is settled once it has not
// changed for this long.
constexpr auto kSettled = std::chrono::milliseconds(1000);
constexpr auto kStartSettled = std::chrono::milliseconds(2000);
constexpr auto kHoverSettled = std::chrono::milliseconds(500);
constexpr auto kBetweenReadings = std::chrono::milliseconds(2);

class Screen {
public:
    bool open() {
        m_c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_c))
            return false;
        const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        m_root = s->root;
        m_x = (s->width_in_pixels - kWindowWidth) / 2;
        m_y = (s->height_in_pixels - kWindowHeight) / 2;
        m_parkX = s->width_in_pixels - 2;
        m_parkY = s->height_in_pixels - 2;
        return true;
    }
    ~Screen() {
        if (m_c)
            xcb_disconnect(m_c);
    }

    // The window's rectangle as the server holds it now.
    std::vector<uint8_t> grab() {
        xcb_get_image_cookie_t cookie = xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, int16_t(m_x),
                                                      int16_t(m_y), kWindowWidth, kWindowHeight, ~0u);
        std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
            xcb_get_image_reply(m_c, cookie, nullptr), &std::free);
        if (!reply)
            return {};
        const uint8_t* data = xcb_get_image_data(reply.get());
        return std::vector<uint8_t>(data, data + xcb_get_image_data_length(reply.get()));
    }

    void move(int x, int y) {
        xcb_test_fake_input(m_c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, int16_t(x), int16_t(y), 0);
        xcb_flush(m_c);
    }
    void moveToButton(const Button& b) { move(m_x + kClientX + b.x, m_y + kClientY + b.y); }
    void park() { move(m_parkX, m_parkY); }
    void click() {
        xcb_test_fake_input(m_c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, m_root, 0, 0, 0);
        xcb_test_fake_input(m_c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, m_root, 0, 0, 0);
        xcb_flush(m_c);
    }

private:
    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_root = 0;
    int m_x = 0, m_y = 0, m_parkX = 0, m_parkY = 0;
};

// Reads the screen until it has not changed for `quiet`: returns the time of the first reading that showed
// what it kept (since `from`), the number of changes, and the settled picture; a negative time when it never
// settled, or never changed from `before` (when given), within `limit`.
struct Settled {
    double seconds = -1;
    int changes = 0;
    std::vector<uint8_t> picture;
};

bool writePicture(const std::string& file, const std::vector<uint8_t>& picture);

// With `frames`, each change is written as "<frames>-<milliseconds since from>.ppm".
Settled settle(Screen& screen, Clock::time_point from, Clock::duration quiet, Clock::duration limit,
               const std::vector<uint8_t>* before, const std::string& frames = std::string()) {
    Settled out;
    std::vector<uint8_t> last = before ? *before : screen.grab();
    Clock::time_point lastChange = from;
    bool changed = false;
    for (;;) {
        const Clock::time_point at = Clock::now();
        std::vector<uint8_t> now = screen.grab();
        if (now.empty())
            return out;
        if (now != last) {
            if (!frames.empty())
                writePicture(frames + '-' + std::to_string(int(seconds(at - from) * 1000)) + ".ppm", now);
            last = std::move(now);
            lastChange = at;
            changed = true;
            ++out.changes;
        } else if ((changed || !before) && at - lastChange >= quiet) {
            out.seconds = seconds(lastChange - from);
            out.picture = std::move(last);
            return out;
        }
        if (at - from > limit)
            return out;
        // The server draws nothing while it answers a reading: a pause between readings leaves it to the
        // program most of the time.
        std::this_thread::sleep_for(kBetweenReadings);
    }
}

bool writePicture(const std::string& file, const std::vector<uint8_t>& picture) {
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f)
        return false;
    std::fprintf(f, "P6\n%d %d\n255\n", kWindowWidth, kWindowHeight);
    // Each pixel as the server keeps a 24-bit screen: blue, green, red and a pad byte.
    for (size_t i = 0; i + 3 < picture.size(); i += 4) {
        const uint8_t rgb[3] = {picture[i + 2], picture[i + 1], picture[i]};
        std::fwrite(rgb, 1, 3, f);
    }
    return std::fclose(f) == 0;
}

struct Child {
    pid_t pid = -1;
    int in = -1;  // its standard input
    int out = -1; // its standard output
};

// With `answers`, the child's standard output is a pipe to this process; otherwise it goes to the log.
Child start(char** argv, const char* log, bool answers) {
    Child c;
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0)
        return c;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, answers ? out[1] : STDERR_FILENO, STDOUT_FILENO);
    for (int fd : {in[0], in[1], out[0], out[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    if (posix_spawnp(&c.pid, argv[0], &actions, nullptr, argv, environ) != 0)
        c.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    c.in = in[1];
    c.out = out[0];
    return c;
}

// Waits up to `ms` for a line on the child's standard output that starts with `head`.
bool awaitLine(const Child& c, const std::string& head, int ms) {
    static std::string pending;
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        for (size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            if (line.rfind(head, 0) == 0)
                return true;
        }
        const int left =
            int(std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count());
        if (left <= 0)
            return false;
        pollfd p{c.out, POLLIN, 0};
        if (poll(&p, 1, left) <= 0)
            return false;
        char buf[256];
        const ssize_t n = read(c.out, buf, sizeof buf);
        if (n <= 0)
            return false;
        pending.append(buf, size_t(n));
    }
}

void stop(Child& c) {
    if (c.pid <= 0)
        return;
    // As a desktop ends a program: it saves its records and goes.
    kill(c.pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(c.pid, nullptr, WNOHANG) == c.pid)
            return;
        usleep(100000);
    }
    kill(c.pid, SIGKILL);
    waitpid(c.pid, nullptr, 0);
}

const Button* buttonFor(const std::string& list) {
    for (const Button& b : kButtons)
        if (list == b.list)
            return &b;
    return nullptr;
}

int run(int argc, char** argv) {
    std::vector<std::string> lists;
    for (std::string s = argv[2]; !s.empty();) {
        const size_t comma = s.find(',');
        lists.push_back(s.substr(0, comma));
        s = comma == std::string::npos ? std::string() : s.substr(comma + 1);
    }
    for (const std::string& l : lists)
        if (!buttonFor(l)) {
            std::fprintf(stderr, "no button for the list %s\n", l.c_str());
            return 2;
        }
    const char* log = argv[3];
    std::string keep, save, frames;
    bool arm = false;
    int i = 4;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--keep") == 0 && i + 1 < argc)
            keep = argv[++i];
        else if (std::strcmp(argv[i], "--save") == 0 && i + 1 < argc)
            save = argv[++i];
        else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
            frames = argv[++i];
        else if (std::strcmp(argv[i], "--arm") == 0)
            arm = true;
    }
    if (i + 1 >= argc) {
        std::fprintf(stderr, "no command\n");
        return 2;
    }
    signal(SIGPIPE, SIG_IGN);
    Screen screen;
    if (!screen.open()) {
        std::fprintf(stderr, "no X server\n");
        return 1;
    }
    screen.park();
    const Clock::time_point started = Clock::now();
    Child child = start(argv + i + 1, log, arm);
    if (child.pid <= 0) {
        std::fprintf(stderr, "could not start %s\n", argv[i + 1]);
        return 1;
    }
    const Settled home = settle(screen, started, kStartSettled, std::chrono::seconds(90), nullptr);
    std::printf("home %.3f\n", home.seconds);
    std::fflush(stdout);
    int status = home.seconds < 0 ? 1 : 0;
    for (size_t n = 0; status == 0 && n < lists.size(); ++n) {
        const Button& b = *buttonFor(lists[n]);
        screen.moveToButton(b);
        // The button shows its pointer-over picture: that change is not the click's.
        settle(screen, Clock::now(), kHoverSettled, std::chrono::seconds(5), nullptr);
        const std::string list = lists[n] + '\n';
        if (arm && write(child.in, list.data(), list.size()) == ssize_t(list.size()))
            awaitLine(child, "armed", 1000);
        const std::vector<uint8_t> before = screen.grab();
        const Clock::time_point at = Clock::now();
        screen.click();
        const Settled drawn =
            settle(screen, at, kSettled, std::chrono::seconds(30), &before,
                   frames.empty() ? std::string() : frames + '/' + std::to_string(n + 1) + '-' + b.list);
        std::printf("click %zu %s %.4f %d\n", n + 1, b.list, drawn.seconds, drawn.changes);
        std::fflush(stdout);
        if (drawn.seconds < 0) {
            status = 1;
            break;
        }
        if (!save.empty())
            writePicture(save + '/' + std::to_string(n + 1) + '-' + b.list + ".ppm", drawn.picture);
        if (!keep.empty()) {
            std::error_code ec;
            std::filesystem::copy_file(keep + "/.left.htm", keep + "/.left." + b.list + ".htm",
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
    }
    screen.park();
    stop(child);
    return status;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "shot") == 0) {
        Screen screen;
        return screen.open() && writePicture(argv[2], screen.grab()) ? 0 : 1;
    }
    if (argc >= 6 && std::strcmp(argv[1], "run") == 0)
        return run(argc, argv);
    std::fprintf(stderr,
                 "usage: %s shot <file.ppm>\n"
                 "       %s run <lists> <log file> [--arm] [--keep <skin folder>] [--save <folder>] "
                 "[--frames <folder>] -- "
                 "<command> [args]\n",
                 argv[0], argv[0]);
    return 2;
}
