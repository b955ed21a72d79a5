// Message-box and clock services.
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "tests/common/testsupport.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// Answers pushed onto the queue are used first; after that, every call gets IDOK, the value given
// to the constructor. Each call is recorded with its caption and type.
TEST(MessageBoxes, ScriptedAnswersAndDefaultCaption) {
    testsupport::ScriptedMessageBoxes boxes(IDOK);
    boxes.push(IDNO);
    EXPECT_EQ(messageBox(nullptr, QStringLiteral("继续吗？"), QStringLiteral("重要提示"), MB_YESNO), IDNO);
    EXPECT_EQ(messageBox(nullptr, QStringLiteral("文件创建失败!")), IDOK);
    ASSERT_EQ(boxes.calls().size(), 2u);
    EXPECT_EQ(boxes.calls()[0].caption, QStringLiteral("重要提示"));
    EXPECT_EQ(boxes.calls()[0].type, static_cast<unsigned>(MB_YESNO));
    // A call without a caption is given the program's default caption.
    EXPECT_EQ(boxes.calls()[1].caption, QStringLiteral("PLIX"));
}

// A real box shows its icon, or, without one, its text at the margin where the icon would stand: no empty
// room for an icon that is not there.
TEST(MessageBoxes, ShowTheirIconOrLeaveNoRoomForIt) {
    const struct {
        const char* name;
        unsigned type;
        bool icon;
    } cases[] = {
        {"no icon", MB_OK, false},
        {"warning", MB_OK | MB_ICONWARNING, true},
        {"information", MB_OK | MB_ICONINFORMATION, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool seen = false;
        // messageBox blocks inside the box's modal loop, so the checks and the click that closes
        // it run from a zero-delay timer once that loop starts.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen = true;
            // These are QMessageBox's internal object names. If either label is not found,
            // ADD_FAILURE reports it instead of letting the test pass.
            QLabel* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            QLabel* icon = box->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
            if (text && icon) {
                // Without an icon, the text must start within 2 pixels of this left margin.
                const int margin = box->layout()->contentsMargins().left();
                if (c.icon) {
                    EXPECT_TRUE(icon->isVisible());
                    EXPECT_FALSE(icon->pixmap().isNull());
                    const QImage picture = icon->pixmap().toImage();
                    int drawn = 0;
                    for (int y = 0; y < picture.height(); ++y)
                        for (int x = 0; x < picture.width(); ++x)
                            drawn += qAlpha(picture.pixel(x, y)) > 128;
                    // More than a tenth of the pixels must have an alpha above 128, so a
                    // transparent pixmap of the right size fails. A 32×32 icon needs more than 102
                    // such pixels.
                    EXPECT_GT(drawn, picture.width() * picture.height() / 10) << "the icon is empty";
                    EXPECT_GE(text->x(), icon->geometry().right());
                } else {
                    EXPECT_FALSE(icon->isVisible());
                    EXPECT_LE(text->x(), margin + 2) << "room left for an icon";
                }
            } else {
                ADD_FAILURE() << "the box's text or icon label is not there";
            }
            // Clicking the first visible button closes the box, which gives MB_OK's IDOK and lets
            // messageBox return.
            for (QPushButton* b : box->findChildren<QPushButton*>())
                if (b->isVisible()) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    break;
                }
        });
        EXPECT_EQ(messageBox(nullptr, QStringLiteral("本机没有安装能显示中文的字体"), QString(), c.type),
                  IDOK);
        // `seen` is set only after a modal box was found, so it fails if the callback never saw
        // one.
        EXPECT_TRUE(seen);
    }
}

TEST(Clock, FixedSourceAndDateText) {
    clockservice::setFixed(1700000000); // 2023-11-14 22:13:20 UTC
    EXPECT_EQ(clockservice::now(), 1700000000);
    // Tests run with TZ=Asia/Shanghai (UTC+8).
    EXPECT_EQ(clockservice::dateTimeText(1700000000), QStringLiteral("2023-11-15 06:13:20"));
    // An empty source brings back the live clock, as shown by now() passing the fixed value.
    clockservice::setSource({});
    EXPECT_GT(clockservice::now(), 1700000000);
}
