// Pointer and keys as the program's windows expect them: the last pointer position seen, virtual-key
// codes, key state, and one application-wide relay of key presses.
#pragma once

#include <QApplication>
#include <QPoint>
#include <Qt>
#include <functional>

class QEvent;
class QObject;
class QWidget;

// Virtual-key codes the program refers to by name.
enum : int {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_PAUSE = 0x13,
    VK_CAPITAL = 0x14,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    // The digit and letter keys: their codes are the ASCII codes of '0'-'9' and 'A'-'Z'.
    VK_0 = 0x30,
    VK_1 = 0x31,
    VK_2 = 0x32,
    VK_3 = 0x33,
    VK_4 = 0x34,
    VK_5 = 0x35,
    VK_6 = 0x36,
    VK_7 = 0x37,
    VK_8 = 0x38,
    VK_9 = 0x39,
    VK_A = 0x41,
    VK_B = 0x42,
    VK_C = 0x43,
    VK_D = 0x44,
    VK_E = 0x45,
    VK_F = 0x46,
    VK_G = 0x47,
    VK_H = 0x48,
    VK_I = 0x49,
    VK_J = 0x4A,
    VK_K = 0x4B,
    VK_L = 0x4C,
    VK_M = 0x4D,
    VK_N = 0x4E,
    VK_O = 0x4F,
    VK_P = 0x50,
    VK_Q = 0x51,
    VK_R = 0x52,
    VK_S = 0x53,
    VK_T = 0x54,
    VK_U = 0x55,
    VK_V = 0x56,
    VK_W = 0x57,
    VK_X = 0x58,
    VK_Y = 0x59,
    VK_Z = 0x5A,
    VK_LWIN = 0x5B,
    VK_APPS = 0x5D,
    VK_NUMPAD0 = 0x60,
    VK_MULTIPLY = 0x6A,
    VK_ADD = 0x6B,
    VK_SUBTRACT = 0x6D,
    VK_DECIMAL = 0x6E,
    VK_DIVIDE = 0x6F,
    VK_F1 = 0x70,
    VK_F2 = 0x71,
    VK_F3 = 0x72,
    VK_F4 = 0x73,
    VK_F5 = 0x74,
    VK_F6 = 0x75,
    VK_F7 = 0x76,
    VK_F8 = 0x77,
    VK_F9 = 0x78,
    VK_F10 = 0x79,
    VK_F11 = 0x7A,
    VK_F12 = 0x7B,
    VK_NUMLOCK = 0x90,
    VK_SCROLL = 0x91,
    VK_OEM_1 = 0xBA,      // ;:
    VK_OEM_PLUS = 0xBB,   // =+
    VK_OEM_COMMA = 0xBC,  // ,<
    VK_OEM_MINUS = 0xBD,  // -_
    VK_OEM_PERIOD = 0xBE, // .>
    VK_OEM_2 = 0xBF,      // /?
    VK_OEM_3 = 0xC0,      // `~
    VK_OEM_4 = 0xDB,      // [{
    VK_OEM_5 = 0xDC,      // \|
    VK_OEM_6 = 0xDD,      // ]}
    VK_OEM_7 = 0xDE,      // '"
};

namespace input {

// One key press as the relay sees it.
struct KeyPress {
    int vk = 0;                // virtual-key code, 0 when the key has none
    bool system = false;       // a system key: Alt held, Alt itself, or F10
    QObject* target = nullptr; // the object the press was sent to
};

// The application object of the program and of the tests: every event passes its notify(), which keeps
// the cursor and key state and relays key presses.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Global position of the last mouse event the application saw ("the cursor").
QPoint cursorPos();
// The cursor in `w`'s coordinates.
QPoint cursorPos(const QWidget* w);

// True while a left-button press is being delivered that went to the same widget as the left-button
// press before it. A press Qt delivers as a double click is one only when this holds: a press on
// another window in between (an image button, a check box) makes the next one a plain press.
bool leftPressRepeats();

// Key state in the Windows form: bit 0x8000 while the key is down, bit 1 toggled by each press.
short keyState(int vk);

// Virtual-key code of a Qt key (0 when there is none).
int vkFromQtKey(int qtKey, Qt::KeyboardModifiers modifiers);

// The relay: called exactly once per key press, whichever widget has focus. Returns true to consume the
// press (it then goes no further). Only one relay is installed at a time.
void setKeyRelay(std::function<bool(const KeyPress&)> relay);

// A filter that sees each key and mouse-button press before anything else (the splash window).
// Returns true to consume the press.
void setPressFilter(std::function<bool(QEvent*)> filter);

// Forgets every key seen down and the cursor position (tests).
void reset();

// Tab within `root`: the focus moves to the next (or, with `next` false, the previous) of `root`'s own
// controls that Tab reaches, round from the last to the first; with none of them it stays where it is.
// For windows whose keys never leave them for the windows around.
void focusNextWithin(QWidget* root, bool next);

} // namespace input
