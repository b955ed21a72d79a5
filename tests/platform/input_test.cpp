// The application's input hook: cursor tracking, key state and the once-only key relay.
#include "platform/input.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

namespace {
// Installs itself as the key relay for its lifetime and records every press. Its return value,
// consume, decides whether the press is swallowed. The destructor installs an empty relay so later
// tests see none.
struct RelayRecorder {
    std::vector<input::KeyPress> presses;
    bool consume = false;
    RelayRecorder() {
        input::setKeyRelay([this](const input::KeyPress& kp) {
            presses.push_back(kp);
            return consume;
        });
    }
    ~RelayRecorder() { input::setKeyRelay({}); }
};
} // namespace

TEST(Input, KeyPressIsRelayedOnceThroughNestedWidgets) {
    // Clears cursor and key state left over from earlier tests.
    input::reset();
    QWidget top;
    auto* inner = new QWidget(&top);
    auto* edit = new QLineEdit(inner);
    auto* lay = new QVBoxLayout(inner);
    lay->addWidget(edit);
    top.resize(200, 100);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));

    RelayRecorder rec;
    // F5 is ignored by the edit and travels up to the parents: still one relay call.
    QTest::keyClick(edit, Qt::Key_F5);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_F4, Qt::AltModifier);
    QTest::keyClick(edit, Qt::Key_F10);
    // Modifier keys are presses of their own, as on Windows.
    struct Want {
        int vk;
        bool system;
    };
    // Four clicks give six presses, because Ctrl+A and Alt+F4 each report the modifier first.
    // Every press while Alt is down, the Alt press itself and F10 are system presses. VK_F1 + 4 is
    // F5 and VK_F1 + 3 is F4.
    const Want want[] = {{VK_F1 + 4, false}, {VK_CONTROL, false}, {'A', false},
                         {VK_MENU, true},    {VK_F1 + 3, true},   {VK_F10, true}};
    ASSERT_EQ(rec.presses.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(rec.presses[i].vk, want[i].vk) << i;
        EXPECT_EQ(rec.presses[i].system, want[i].system) << i;
        // The target is the edit the keys were sent to, even for F5, which the edit ignores and
        // lets travel up to its parents.
        EXPECT_EQ(rec.presses[i].target, edit) << i;
    }

    // A consumed press never reaches the widget.
    rec.consume = true;
    QTest::keyClicks(edit, "xy");
    // Both keys were consumed, so the edit never saw them and stays empty.
    EXPECT_EQ(edit->text(), QString());
    rec.consume = false;
    QTest::keyClicks(edit, "xy");
    EXPECT_EQ(edit->text(), QStringLiteral("xy"));
}

TEST(Input, CursorAndKeyStateFollowTheEvents) {
    input::reset();
    QWidget w;
    w.resize(300, 200);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // cursorPos(&w) gives the last position relative to w, and cursorPos() gives it in global
    // coordinates.
    QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, QPoint(37, 52));
    EXPECT_EQ(input::cursorPos(&w), QPoint(37, 52));
    EXPECT_EQ(input::cursorPos(), w.mapToGlobal(QPoint(37, 52)));
    QTest::mouseMove(&w, QPoint(120, 90));
    EXPECT_EQ(input::cursorPos(&w), QPoint(120, 90));

    // keyState reports a held key through bit 0x8000. Here Ctrl's state comes from the modifiers
    // on mouse events: a press with Ctrl sets it, and a release with no modifiers clears it.
    EXPECT_EQ(input::keyState(VK_CONTROL) & 0x8000, 0);
    QTest::mousePress(&w, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));
    EXPECT_NE(input::keyState(VK_CONTROL) & 0x8000, 0);
    QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(input::keyState(VK_CONTROL) & 0x8000, 0);

    QTest::keyPress(&w, Qt::Key_Shift);
    EXPECT_NE(input::keyState(VK_SHIFT) & 0x8000, 0);
    QTest::keyRelease(&w, Qt::Key_Shift);
    EXPECT_EQ(input::keyState(VK_SHIFT) & 0x8000, 0);
}

// Letters map to upper-case codes whatever the Shift state, and shifted symbols map to their base
// key ('!' → '1'). The keypad modifier picks numpad codes (7 → VK_NUMPAD0 + 7, + → VK_ADD), Return
// and keypad Enter both give VK_RETURN, and an unknown key gives 0.
TEST(Input, VirtualKeyTable) {
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        int vk;
    };
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, 'A'},       {Qt::Key_Z, Qt::ShiftModifier, 'Z'},
        {Qt::Key_7, Qt::NoModifier, '7'},       {Qt::Key_7, Qt::KeypadModifier, VK_NUMPAD0 + 7},
        {Qt::Key_F12, Qt::NoModifier, VK_F12},  {Qt::Key_Return, Qt::NoModifier, VK_RETURN},
        {Qt::Key_Enter, Qt::KeypadModifier, VK_RETURN}, {Qt::Key_Escape, Qt::NoModifier, VK_ESCAPE},
        {Qt::Key_Delete, Qt::NoModifier, VK_DELETE}, {Qt::Key_Down, Qt::NoModifier, VK_DOWN},
        {Qt::Key_Equal, Qt::NoModifier, VK_OEM_PLUS}, {Qt::Key_Plus, Qt::KeypadModifier, VK_ADD},
        {Qt::Key_Exclam, Qt::ShiftModifier, '1'}, {Qt::Key_Semicolon, Qt::NoModifier, VK_OEM_1},
        {Qt::Key_unknown, Qt::NoModifier, 0},
    };
    // The Qt key is printed in hex when a case fails.
    for (const Case& c : cases)
        EXPECT_EQ(input::vkFromQtKey(c.key, c.mods), c.vk) << std::hex << c.key;
}
