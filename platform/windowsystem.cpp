// The window system's answers, from Qt's platform and, on X11, from the X server itself.
#include "platform/windowsystem.h"

#include <QGuiApplication>
#include <QStringList>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace windowsystem {
namespace {

std::optional<bool>& fixedAnswer() {
    static std::optional<bool> answer;
    return answer;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A window manager of the X server announces itself: it owns the manager selection of the screen
// (ICCCM) or names its check window on the root window (EWMH).
bool x11WindowManagerRuns(xcb_connection_t* c) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return false;
    if (const xcb_atom_t selection = atom(c, "WM_S0"); selection != XCB_ATOM_NONE) {
        const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr), &std::free);
        if (owner && owner->owner != XCB_WINDOW_NONE)
            return true;
    }
    if (const xcb_atom_t check = atom(c, "_NET_SUPPORTING_WM_CHECK"); check != XCB_ATOM_NONE) {
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> prop(
            xcb_get_property_reply(c, xcb_get_property(c, 0, screen->root, check, XCB_ATOM_WINDOW, 0, 1),
                                   nullptr),
            &std::free);
        if (prop && xcb_get_property_value_length(prop.get()) >= 4)
            return true;
    }
    return false;
}

} // namespace

bool iconifiesWindows() {
    if (fixedAnswer())
        return *fixedAnswer();
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) {
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        return x11 && x11->connection() && x11WindowManagerRuns(x11->connection());
    }
    // These draw to memory, a frame buffer or a remote viewer: nothing there manages windows.
    static const QStringList unmanaged = {QStringLiteral("offscreen"),   QStringLiteral("minimal"),
                                          QStringLiteral("minimalegl"),  QStringLiteral("linuxfb"),
                                          QStringLiteral("eglfs"),       QStringLiteral("vnc"),
                                          QStringLiteral("vkkhrdisplay")};
    return !unmanaged.contains(platform);
}

void setIconifiesWindows(std::optional<bool> iconifies) {
    fixedAnswer() = iconifies;
}

} // namespace windowsystem
