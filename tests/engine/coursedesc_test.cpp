// Values of the course description: hint boxes, hint lines, outline groups, the value length limit.
#include "runtime/coursedesc.h"
#include "tests/common/testsupport.h"

#include <gtest/gtest.h>

using namespace coursedesc;

TEST(CourseDesc, HintBoxScansLikeTheCLibrary) {
    struct Case {
        const char* value;
        int x, y, w, h;
    };
    const Case cases[] = {
        {"500,50,250,60", 500, 50, 250, 60},
        {"10,20", 10, 20, 0, 0},
        {" 7, -8,+9,10", 7, -8, 9, 10}, // blanks before a number are skipped
        {"7 ,8,9,10", 7, 0, 0, 0},      // but a literal comma must follow at once
        {"", 0, 0, 0, 0},
        {"abc", 0, 0, 0, 0},
        {"1,2,3,4,5", 1, 2, 3, 4},
        // Numbers beyond any screen are held within a range whose sums cannot overflow.
        {"99999999999,1", kMaxCoordinate, 1, 0, 0},
        {"-2147483647,1,2147483647,-99999999999", -kMaxCoordinate, 1, kMaxCoordinate, -kMaxCoordinate},
    };
    for (const Case& c : cases) {
        const HintBox b = parseHintBox(QString::fromUtf8(c.value));
        EXPECT_EQ(b.x, c.x) << c.value;
        EXPECT_EQ(b.y, c.y) << c.value;
        EXPECT_EQ(b.width, c.w) << c.value;
        EXPECT_EQ(b.height, c.h) << c.value;
    }
}

TEST(CourseDesc, HintLineColourAndText) {
    struct Case {
        const char* value;
        COLORREF color;
        const char* text;
    };
    const Case cases[] = {
        {"(255,0,0),单击“文件”菜单", RGB(255, 0, 0), "单击“文件”菜单"},
        {"(0,128,255),按 Ctrl+S, 然后(回车), \"确定\"", RGB(0, 128, 255), "按 Ctrl+S, 然后(回车), \"确定\""},
        {"(300,0,0),red 44", RGB(44, 0, 0), "red 44"},
        {"(1,2),partial colour", RGB(1, 2, 0), "partial colour"},
        {"(1,2,3) ,text after blank", RGB(1, 2, 3), "text after blank"},
        {"no colour at all", 0, "no colour at all"},
        {"(1,2,3)no comma", RGB(1, 2, 3), "no comma"},
        {"(1,2,3),", RGB(1, 2, 3), ""},
    };
    for (const Case& c : cases) {
        const HintLine l = parseHintLine(QString::fromUtf8(c.value));
        EXPECT_EQ(l.color, c.color) << c.value;
        EXPECT_EQ(l.text, QString::fromUtf8(c.text)) << c.value;
    }
}

TEST(CourseDesc, OutlineGroups) {
    // One red rectangle and one blue polyline, with text around and between the groups.
    std::vector<Outline> o = parseOutlines(
        QStringLiteral("x<(255,0,0),4,100,200,300,220> and <(0,0,255),6,10,10,50,10,50,40>tail"));
    ASSERT_EQ(o.size(), 2u);
    EXPECT_EQ(o[0].kind, 0);
    EXPECT_EQ(o[0].color, RGB(255, 0, 0));
    EXPECT_EQ(o[0].rect, QRect(100, 200, 200, 20));
    EXPECT_EQ(o[1].kind, 1);
    EXPECT_EQ(o[1].color, RGB(0, 0, 255));
    EXPECT_EQ(o[1].points, QPolygon({QPoint(10, 10), QPoint(50, 10), QPoint(50, 40)}));

    struct Case {
        const char* value;
        size_t figures;
    };
    const Case cases[] = {
        {"", 0},
        {"<(255,0,0),4,10,20,30,40>", 1},
        {"<(255,0,0),4,10,20,30>", 0},     // fewer coordinates than the count
        {"<(255,0,0),6,1,2,3,4>", 0},      // a polyline short of its points
        {"<(255,0,0),-4,1,2,3,4>", 0},     // negative count
        {"<(255,0,0),1,5>", 0},            // no whole point
        {"<(255,0,0),4,10,20,30,40", 0},   // no closing >
        {"<255,0,0,4,10,20,30,40>", 0},    // no colour
        {"<(255,0,0),2147483647,1,2>", 0}, // a huge count never allocates or reads past the group
        {"<(255,0,0),5,1,2,3,4,5><(0,0,0),4,1,2,3,4>", 2}, // odd count: k/2 points
        {"<(255,0,0),4,a,b,c,d><(0,0,0),4,1,2,3,4>", 1},   // a bad group does not stop the next one
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseOutlines(QString::fromUtf8(c.value)).size(), c.figures) << c.value;

    // Coordinates far outside int's reach of each other: the rectangle's size is computed without overflow.
    o = parseOutlines(QStringLiteral("<(255,0,0),4,-2000000000,-2147483647,2000000000,2147483647>"));
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(o[0].rect, QRect(QPoint(-kMaxCoordinate, -kMaxCoordinate),
                               QPoint(kMaxCoordinate - 1, kMaxCoordinate - 1)));
    EXPECT_GT(o[0].rect.width(), 0);

    // A group far longer than any fixed buffer is read whole.
    QString longGroup = QStringLiteral("<(0,255,0),400");
    for (int k = 0; k < 400; ++k)
        longGroup += QStringLiteral(",%1").arg(k);
    longGroup += QLatin1Char('>');
    o = parseOutlines(longGroup);
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(o[0].points.size(), 200);
    EXPECT_EQ(o[0].points.last(), QPoint(398, 399));
}

TEST(CourseDesc, HintLineCountIsBoundByTheLinesPresent) {
    struct Case {
        const char* what;
        QString ini;
        int lines;
    };
    const QString head = QStringLiteral("[Course]\n");
    const Case cases[] = {
        {"count and lines agree", head + "TISHI_1_LC=2\nTISHI_1_LINE_1=a\nTISHI_1_LINE_2=b\n", 2},
        {"a count far beyond the lines", head + "TISHI_1_LC=2000000000\nTISHI_1_LINE_1=a\nTISHI_1_LINE_2=b\n",
         2},
        {"lines missing below the highest one", head + "TISHI_1_LC=5\nTISHI_1_LINE_1=a\nTISHI_1_LINE_3=c\n",
         3},
        {"fewer counted than given", head + "TISHI_1_LC=1\nTISHI_1_LINE_1=a\nTISHI_1_LINE_2=b\n", 1},
        {"no count", head + "TISHI_1_LINE_1=a\n", 0},
        {"negative count", head + "TISHI_1_LC=-3\nTISHI_1_LINE_1=a\n", 0},
        {"lines of another frame", head + "TISHI_1_LC=9\nTISHI_2_LINE_4=a\nTISHI_11_LINE_5=b\n", 0},
        {"names in any case", head + "tishi_1_lc=4\nTishi_1_Line_4=d\n", 4},
        {"beyond the ceiling", head + "TISHI_1_LC=100000\nTISHI_1_LINE_1=a\nTISHI_1_LINE_99999=z\n",
         kMaxHintLines},
    };
    testsupport::TempProgram prog;
    for (const Case& c : cases) {
        prog.writeText(QStringLiteral("pf_blue/.course.dat"), c.ini);
        EXPECT_EQ(hintLineCount(1, profile::Snapshot(prog.file(QStringLiteral("pf_blue/.course.dat")))),
                  c.lines)
            << c.what;
    }
}

TEST(CourseDesc, ValuesAreCutAt1022Bytes) {
    testsupport::TempProgram prog;
    const QString longAscii(1500, QLatin1Char('a'));
    // 600 Chinese characters are 1200 bytes on disk: 511 whole ones fit.
    const QString longChinese(600, QChar(0x4E2D));
    prog.writeText("pf_blue/.course.dat", QStringLiteral("[Course]\nA=") + longAscii +
                                              QStringLiteral("\nB=") + longChinese +
                                              QStringLiteral("\nshort=(1,2,3),ok\n"));
    const QString file = prog.file("pf_blue/.course.dat");
    EXPECT_EQ(readValue(QStringLiteral("a"), file), longAscii.left(1022));
    EXPECT_EQ(readValue(QStringLiteral("B"), file), longChinese.left(511));
    EXPECT_EQ(readValue(QStringLiteral("SHORT"), file), QStringLiteral("(1,2,3),ok"));
    EXPECT_EQ(readValue(QStringLiteral("missing"), file), QString());
}

// A question reads its whole description once; every value must be what a lookup in the file gives,
// also where the file repeats sections and keys or changes after it was read.
TEST(CourseDesc, DescriptionReadOnceAnswersLikeTheFile) {
    testsupport::TempProgram prog;
    prog.writeText("pf_blue/.course.dat",
                   QStringLiteral("stray=before any section\n[Other]\nbackG_1=other.jpg\n[ course ]\n"
                                  "BACKG_1 = \"first.jpg\"\nbackG_1=second.jpg\nTISHI_1_LC=2x\nempty=\n"
                                  "no pair here\n[Course]\nbackG_2='later.jpg'\nbackG_1=third.jpg\n") +
                       QStringLiteral("long=") + QString(1500, QChar(0x4E2D)) + QLatin1Char('\n'));
    const QString file = prog.file("pf_blue/.course.dat");
    const profile::Snapshot description(file);
    const char* keys[] = {"backG_1", "BackG_2", "tishi_1_lc", "empty",
                          "stray",   "long",    "missing",    " backg_1 "};
    for (const char* key : keys) {
        const QString k = QString::fromUtf8(key);
        EXPECT_EQ(readValue(k, description), readValue(k, file)) << key;
        EXPECT_EQ(description.getInt(QStringLiteral("Course"), k, -7),
                  profile::getInt(QStringLiteral("Course"), k, -7, file))
            << key;
    }
    EXPECT_EQ(readValue(QStringLiteral("backg_1"), description), QStringLiteral("first.jpg"));
    EXPECT_EQ(readValue(QStringLiteral("backg_2"), description), QStringLiteral("later.jpg"));
    EXPECT_EQ(description.getInt(QStringLiteral("COURSE"), QStringLiteral("TISHI_1_LC"), 0), 2);
    EXPECT_EQ(description.getString(QStringLiteral("Other"), QStringLiteral("backG_1"), QString()),
              QStringLiteral("other.jpg"));

    prog.writeText("pf_blue/.course.dat", QStringLiteral("[Course]\nbackG_1=rewritten.jpg\n"));
    EXPECT_EQ(readValue(QStringLiteral("backG_1"), description), QStringLiteral("first.jpg"));
}
