// The application object's input hook: tracks the pointer and key state and relays key presses once.
#include "platform/input.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <array>

namespace input {
namespace {

// The single record shared by notify() and the query functions below. The key arrays are indexed
// by virtual-key code 1 to 255; index 0 stays unused because vkFromQtKey returns 0 for keys that
// have no code.
struct State {
    QPoint cursor;
    std::array<bool, 256> down{};
    // Flips on each press that is not an auto-repeat, so a key pressed twice reads back as
    // untoggled again.
    std::array<bool, 256> toggled{};
    // Modifiers of the last mouse or key event. keyState uses them to report Shift, Ctrl or Alt as
    // held during a click, even when the key's own press was never seen.
    Qt::KeyboardModifiers modifiers;
    std::function<bool(const KeyPress&)> relay;
    std::function<bool(QEvent*)> pressFilter;
    // The widgets the last two left-button presses were sent to, whichever window they went to.
    QPointer<QObject> lastLeftPress;
    // QPointer turns null when its widget is destroyed. leftPressRepeats also checks that
    // lastLeftPress is non-null, so two deleted widgets never compare equal as a repeat.
    QPointer<QObject> leftPressBefore;
};

// A function-local static, created on first use and kept for the whole run; nothing here locks it.
State& state() {
    static State s;
    return s;
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

// Events reach objects of every library here, among them the browser engine's private items, whose type
// information the undefined-behaviour checker cannot see: its dynamic-type check would fail on them.
__attribute__((no_sanitize("vptr"))) bool Application::notify(QObject* obj, QEvent* ev) {
    // Qt walks a key event up to the parents inside one notify() call, so a widget-level key press
    // reaches this point exactly once; deliveries to window objects are skipped (the widget copy follows).
    State& s = state();
    switch (ev->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        // Only widget deliveries update the state, so the press pair holds widgets and each click
        // is recorded once.
        if (!obj->isWidgetType())
            break;
        auto* me = static_cast<QMouseEvent*>(ev);
        s.cursor = me->globalPosition().toPoint();
        s.modifiers = me->modifiers();
        // A double click counts as a press here, so the filter and the press pair also see the
        // second click.
        const bool press =
            ev->type() == QEvent::MouseButtonPress || ev->type() == QEvent::MouseButtonDblClick;
        // A consumed press returns before the press pair moves, so it neither counts for
        // leftPressRepeats nor reaches normal delivery.
        if (press && s.pressFilter && s.pressFilter(ev))
            return true;
        if (press && me->button() == Qt::LeftButton) {
            // Presses on A, B, B leave the pair at (B, B), so leftPressRepeats is true; presses on
            // A, B leave (B, A), so it is false.
            s.leftPressBefore = s.lastLeftPress;
            s.lastLeftPress = obj;
        }
        break;
    }
    case QEvent::KeyPress: {
        if (!obj->isWidgetType())
            break;
        auto* ke = static_cast<QKeyEvent*>(ev);
        s.modifiers = ke->modifiers();
        int vk = vkFromQtKey(ke->key(), ke->modifiers());
        // A press with code 0 leaves the arrays alone but still reaches the filter and the relay,
        // with vk 0.
        if (vk > 0 && vk < 256) {
            // A held key keeps `down` set through its repeats; toggling on each repeat would make
            // the bit flicker.
            if (!ke->isAutoRepeat())
                s.toggled[vk] = !s.toggled[vk];
            s.down[vk] = true;
        }
        // The key state is recorded before the filter runs, so a press the filter consumes still
        // reads as down and toggled.
        if (s.pressFilter && s.pressFilter(ev))
            return true;
        if (s.relay) {
            KeyPress kp;
            kp.vk = vk;
            kp.system =
                ke->key() == Qt::Key_Alt || ke->key() == Qt::Key_F10 || (ke->modifiers() & Qt::AltModifier);
            kp.target = obj;
            // When the relay returns true, notify returns without calling QApplication::notify, so
            // the focused widget never receives the press.
            if (s.relay(kp))
                return true;
        }
        break;
    }
    case QEvent::KeyRelease: {
        if (!obj->isWidgetType())
            break;
        auto* ke = static_cast<QKeyEvent*>(ev);
        s.modifiers = ke->modifiers();
        int vk = vkFromQtKey(ke->key(), ke->modifiers());
        // A release clears only `down`; `toggled` keeps its value until the next press.
        if (vk > 0 && vk < 256)
            s.down[vk] = false;
        // The release of a modifier key still carries that modifier.
        if (vk == VK_SHIFT)
            s.modifiers &= ~Qt::ShiftModifier;
        else if (vk == VK_CONTROL)
            s.modifiers &= ~Qt::ControlModifier;
        else if (vk == VK_MENU)
            s.modifiers &= ~Qt::AltModifier;
        break;
    }
    default:
        break;
    }
    // Every event that nothing consumed, of any type, goes on to Qt's normal delivery.
    return QApplication::notify(obj, ev);
}

// notify() updates the pair before it delivers the press, so a handler of that press already sees
// the answer for its own press.
bool leftPressRepeats() {
    const State& s = state();
    return s.lastLeftPress && s.lastLeftPress == s.leftPressBefore;
}

QPoint cursorPos() {
    return state().cursor;
}

// A null widget gives the global position.
QPoint cursorPos(const QWidget* w) {
    return w ? w->mapFromGlobal(state().cursor) : state().cursor;
}

short keyState(int vk) {
    const State& s = state();
    if (vk <= 0 || vk >= 256)
        return 0;
    bool down = s.down[vk];
    // Modifier keys also follow the modifiers of the last input event (a click with Ctrl held).
    if (vk == VK_SHIFT)
        down = down || (s.modifiers & Qt::ShiftModifier);
    else if (vk == VK_CONTROL)
        down = down || (s.modifiers & Qt::ControlModifier);
    else if (vk == VK_MENU)
        down = down || (s.modifiers & Qt::AltModifier);
    // With Shift held and toggled once, the result is 0x8000 | 1, which is 0x8001; as a short this
    // is negative, so a "< 0" test means "down".
    short r = 0;
    if (down)
        r = static_cast<short>(0x8000);
    if (s.toggled[vk])
        r = static_cast<short>(r | 1);
    return r;
}

int vkFromQtKey(int key, Qt::KeyboardModifiers modifiers) {
    // Qt's letter and digit keys are contiguous, so an offset from the first gives the ASCII code:
    // Key_C gives 'C', which is 0x43. Keypad digits go to the numpad codes instead: keypad 5 gives
    // 0x60 + 5, which is 0x65.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return (modifiers & Qt::KeypadModifier) ? VK_NUMPAD0 + (key - Qt::Key_0) : '0' + (key - Qt::Key_0);
    // F13 to F24 follow VK_F12 at 0x7C and onwards, though the header names only F1 to F12.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_Pause:
        return VK_PAUSE;
    case Qt::Key_CapsLock:
        return VK_CAPITAL;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_Meta:
        return VK_LWIN;
    case Qt::Key_Menu:
        return VK_APPS;
    case Qt::Key_NumLock:
        return VK_NUMLOCK;
    case Qt::Key_ScrollLock:
        return VK_SCROLL;
    case Qt::Key_Asterisk:
        // Off the keypad, the asterisk is handled like the shifted digits below: it is taken as
        // the 8 key.
        return (modifiers & Qt::KeypadModifier) ? int(VK_MULTIPLY) : int('8');
    case Qt::Key_Plus:
        return (modifiers & Qt::KeypadModifier) ? VK_ADD : VK_OEM_PLUS;
    case Qt::Key_Minus:
        return (modifiers & Qt::KeypadModifier) ? VK_SUBTRACT : VK_OEM_MINUS;
    case Qt::Key_Period:
        return (modifiers & Qt::KeypadModifier) ? VK_DECIMAL : VK_OEM_PERIOD;
    case Qt::Key_Slash:
        return (modifiers & Qt::KeypadModifier) ? VK_DIVIDE : VK_OEM_2;
    case Qt::Key_Semicolon:
    // The shifted and unshifted characters of one key map to the same code, which matches the
    // pairs listed beside the VK_OEM codes.
    case Qt::Key_Colon:
        return VK_OEM_1;
    case Qt::Key_Equal:
        return VK_OEM_PLUS;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return VK_OEM_COMMA;
    case Qt::Key_Underscore:
        return VK_OEM_MINUS;
    case Qt::Key_Greater:
        return VK_OEM_PERIOD;
    case Qt::Key_Question:
        return VK_OEM_2;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return VK_OEM_3;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return VK_OEM_4;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return VK_OEM_5;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return VK_OEM_6;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return VK_OEM_7;
    // Shifted digits arrive as their symbols; the key is the digit's.
    case Qt::Key_Exclam:
        return '1';
    case Qt::Key_At:
        return '2';
    case Qt::Key_NumberSign:
        return '3';
    case Qt::Key_Dollar:
        return '4';
    case Qt::Key_Percent:
        return '5';
    case Qt::Key_AsciiCircum:
        return '6';
    case Qt::Key_Ampersand:
        return '7';
    case Qt::Key_ParenLeft:
        return '9';
    case Qt::Key_ParenRight:
        return '0';
    default:
        // Keys without a code give 0, which notify() and keyState treat as no key.
        return 0;
    }
}

// Replaces any earlier relay; an empty function turns relaying off, because notify() tests it
// before calling.
void setKeyRelay(std::function<bool(const KeyPress&)> relay) {
    state().relay = std::move(relay);
}

void setPressFilter(std::function<bool(QEvent*)> filter) {
    state().pressFilter = std::move(filter);
}

// Keeps the relay and the press filter; only the recorded pointer and key state are forgotten.
void reset() {
    State& s = state();
    s.cursor = QPoint();
    s.down.fill(false);
    s.toggled.fill(false);
    s.modifiers = Qt::NoModifier;
    s.lastLeftPress = nullptr;
    s.leftPressBefore = nullptr;
}

void focusNextWithin(QWidget* root, bool next) {
    QList<QWidget*> controls;
    // Walks the focus chain starting just after `root` and stops when it comes back round to
    // `root` or reaches its end.
    for (QWidget* w = root->nextInFocusChain(); w && w != root; w = w->nextInFocusChain())
        if (root->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(root) &&
            w->isEnabled())
            controls.append(w);
    if (controls.isEmpty())
        return;
    // When the focus is not among the collected controls (at is -1), Tab goes to the first control
    // and Shift+Tab to the last.
    const qsizetype at = controls.indexOf(QApplication::focusWidget());
    const qsizetype n = controls.size();
    // Adding n-1 and taking the remainder steps back one without going negative: with n = 3 and at
    // = 0, the previous control is (0 + 2) % 3, which is 2.
    const qsizetype to = at < 0 ? (next ? 0 : n - 1) : (at + (next ? 1 : n - 1)) % n;
    controls[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

} // namespace input
