// Popup menu resources shown as real menus: the chosen command id comes back, a dismissed menu gives 0.
#include "res/popupmenus.h"
#include "tests/common/testsupport.h"

#include <QCursor>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
bool hasCommand(const std::vector<PopupItem>& items, int id, QString* text = nullptr) {
    for (const PopupItem& i : items) {
        if (i.id == id && !i.separator && i.children.empty()) {
            if (text)
                *text = i.text;
            return true;
        }
        if (hasCommand(i.children, id, text))
            return true;
    }
    return false;
}
} // namespace

TEST(MenuResources, HoldTheAnswersQuestionsExpect) {
    struct Case {
        int resource;
        int command;
        const char* text;
    };
    const Case cases[] = {
        {201, 32792, "关闭(&C)        ALT+F4"},
        {225, 32794, "打开(&O)"},
        {225, 33307, "3.5 软盘 (A:)"},
        {272, 33680, "剪贴画"},
        {273, 33685, "最大化(&X)"},
        {273, 32792, "关闭(&C)    Ctrl+F4"},
        {274, 33694, "转置(&T)"},
        {275, 33700, "学生名单"},
        {276, 33713, "求和(&S)"},
        {277, 33488, "(自定义...)"},
    };
    for (const Case& c : cases) {
        QString text;
        ASSERT_TRUE(hasCommand(MenuResource(c.resource), c.command, &text)) << c.resource << "/" << c.command;
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.resource << "/" << c.command;
    }
    EXPECT_TRUE(MenuResource(999).empty());
    // The workbook window menu minimises with one item and maximises with another.
    EXPECT_TRUE(hasCommand(MenuResource(273), 33684));
    EXPECT_FALSE(MenuResource(276).back().separator);
    EXPECT_TRUE(MenuResource(276).back().checked);
}

TEST(MenuResources, TrackingReturnsTheChosenCommandOrZero) {
    QWidget owner;
    owner.resize(400, 300);
    owner.show();
    const QPoint at = owner.mapToGlobal(QPoint(50, 40));
    struct Case {
        int resource;
        int answer; // command to click, 0 = dismiss
        int expected;
    };
    const Case cases[] = {
        {201, 32792, 32792}, // plain item
        {225, 33305, 33305}, // item inside a sub-menu
        {272, 33679, 33679}, // ticked item is still a command
        {273, 0, 0},         // dismissed with Esc
    };
    // An answer leaves the system pointer where it was: Qt sends enter and leave at that pointer when a
    // widget shows or hides, and left on the menu's item it would stand over whatever a later test's window
    // puts there.
    const QPoint pointer = QCursor::pos();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource);
        testsupport::answerNextPopupMenu(c.answer);
        EXPECT_EQ(trackPopupMenu(MenuResource(c.resource), at, &owner), c.expected) << c.resource;
        EXPECT_TRUE(QCursor::pos() == pointer)
            << "the pointer moved to " << QCursor::pos().x() << "," << QCursor::pos().y();
    }
}
