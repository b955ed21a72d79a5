// A page under a real X server for the page host's tests: the learner's keys and mouse button held down on a
// mapped button, through the server's own key repeat. Prints how often the button acted for each.
#include "platform/pagehost.h"
#include "platform/skinscheme.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {

void pause(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool waitUntil(const std::function<bool()>& done, int ms = 60000) {
    for (int waited = 0; !done(); waited += 20) {
        if (waited > ms)
            return false;
        pause(20);
    }
    return true;
}

// The learner's hand: input the X server takes as coming from its own devices, so that it repeats a key
// held down as it does any other.
class Hand {
public:
    Hand() : m_c(xcb_connect(nullptr, nullptr)) {}
    ~Hand() { xcb_disconnect(m_c); }
    bool ok() const { return xcb_connection_has_error(m_c) == 0; }

    xcb_keycode_t keycode(xcb_keysym_t sym) {
        const xcb_setup_t* setup = xcb_get_setup(m_c);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
            m_c, xcb_get_keyboard_mapping(m_c, setup->min_keycode, count), nullptr);
        if (!map)
            return 0;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
        xcb_keycode_t found = 0;
        for (int i = 0; i < count && !found; ++i)
            if (syms[i * map->keysyms_per_keycode] == sym)
                found = xcb_keycode_t(setup->min_keycode + i);
        free(map);
        return found;
    }
    void key(xcb_keycode_t code, bool down) { fake(down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code, 0, 0); }
    void moveTo(QPoint p) { fake(XCB_MOTION_NOTIFY, 0, p.x(), p.y()); }
    void button(bool down) { fake(down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, 1, 0, 0); }

private:
    void fake(uint8_t type, uint8_t detail, int x, int y) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        xcb_test_fake_input(m_c, type, detail, XCB_CURRENT_TIME, type == XCB_MOTION_NOTIFY ? root : XCB_NONE,
                            int16_t(x), int16_t(y), 0);
        xcb_flush(m_c);
    }
    xcb_connection_t* m_c;
};

// Counts the presses of a key that reached the program not marked as repeated.
class UnmarkedPresses : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && event->spontaneous() && watched->isWindowType() &&
            !static_cast<QKeyEvent*>(event)->isAutoRepeat())
            ++count;
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <skin folder holding page.htm>\n", argv[0]);
        return 2;
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const QString skin = QString::fromLocal8Bit(argv[1]);
    skinscheme::setRootSource([skin] { return skin; });
    Hand hand;
    if (!hand.ok())
        return 3;
    UnmarkedPresses unmarked;
    app.installEventFilter(&unmarked);

    PageHost host;
    int acts = 0, marks = 0;
    host.onClick(QStringLiteral("btnStart"), [&](const PageElement&) { ++acts; });
    host.onClick(QStringLiteral("other"), [&](const PageElement&) { ++marks; });
    bool loaded = false;
    QObject::connect(&host, &PageHost::pageLoaded, [&](bool ok) { loaded = ok; });
    host.setGeometry(0, 0, 400, 300);
    host.show();
    host.navigate(skin + QStringLiteral("/page.htm"));
    if (!waitUntil([&] { return loaded; }))
        return 4;

    const auto centre = [&](const char* id) {
        QVariantList r;
        bool done = false;
        host.view()->page()->runJavaScript(
            QStringLiteral("(function(){var r=document.getElementById('%1').getBoundingClientRect();"
                           "return [r.left+r.width/2,r.top+r.height/2];})()")
                .arg(QLatin1String(id)),
            [&](const QVariant& v) {
                r = v.toList();
                done = true;
            });
        waitUntil([&] { return done; });
        return host.view()->mapToGlobal(r.size() == 2 ? QPoint(r[0].toInt(), r[1].toInt()) : QPoint());
    };
    // Presses the mouse button on the element, holds it `ms` and lets it go.
    const auto press = [&](const char* id, int ms) {
        hand.moveTo(centre(id));
        pause(100);
        hand.button(true);
        pause(ms);
        hand.button(false);
    };
    // Everything the learner did has been handled once a click on the other button has.
    const auto settled = [&] {
        const int before = marks;
        press("other", 0);
        return waitUntil([&] { return marks > before; });
    };
    const auto held = [&](const std::function<void()>& learner) {
        // The learner's click puts the focus on the button.
        const int clicked = acts;
        press("btnStart", 0);
        if (!waitUntil([&] { return acts > clicked; }))
            return -1;
        const int before = acts;
        learner();
        return settled() ? acts - before : -1;
    };
    const auto holdKey = [&](xcb_keysym_t sym) {
        return [&, sym] {
            const xcb_keycode_t code = hand.keycode(sym);
            hand.key(code, true);
            pause(2500);
            hand.key(code, false);
        };
    };
    const int unmarkedBefore = unmarked.count;
    const int space = held(holdKey(0x20));
    const int enter = held(holdKey(0xff0d));
    const int repeats = unmarked.count - unmarkedBefore;
    const int mouse = held([&] {
        hand.button(true);
        pause(2500);
        hand.button(false);
    });
    std::printf("space=%d enter=%d mouse=%d unmarked=%d\n", space, enter, mouse, repeats);
    return 0;
}
