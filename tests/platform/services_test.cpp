// Message-box and clock services.
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "tests/common/testsupport.h"

#include <gtest/gtest.h>

TEST(MessageBoxes, ScriptedAnswersAndDefaultCaption) {
    testsupport::ScriptedMessageBoxes boxes(IDOK);
    boxes.push(IDNO);
    EXPECT_EQ(messageBox(nullptr, QStringLiteral("继续吗？"), QStringLiteral("重要提示"), MB_YESNO), IDNO);
    EXPECT_EQ(messageBox(nullptr, QStringLiteral("文件创建失败!")), IDOK);
    ASSERT_EQ(boxes.calls().size(), 2u);
    EXPECT_EQ(boxes.calls()[0].caption, QStringLiteral("重要提示"));
    EXPECT_EQ(boxes.calls()[0].type, static_cast<unsigned>(MB_YESNO));
    EXPECT_EQ(boxes.calls()[1].caption, QStringLiteral("PLIX"));
}

TEST(Clock, FixedSourceAndDateText) {
    clockservice::setFixed(1700000000); // 2023-11-14 22:13:20 UTC
    EXPECT_EQ(clockservice::now(), 1700000000);
    // Tests run with TZ=Asia/Shanghai (UTC+8).
    EXPECT_EQ(clockservice::dateTimeText(1700000000), QStringLiteral("2023-11-15 06:13:20"));
    clockservice::setSource({});
    EXPECT_GT(clockservice::now(), 1700000000);
}
