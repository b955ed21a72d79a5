// Every question of the sample course loads through the question factory with the frames its table row gives,
// and a malformed question table is refused with the line named.
#include "app/globals.h"
#include "app/records.h"
#include "runtime/frame.h"
#include "runtime/framemgr.h"
#include "runtime/tmfactory.h"
#include "samplecourse/place_names.h"
#include "samplecourse/question_table.h"
#include "tests/common/testsupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QWidget>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

// One frame as questions.tsv states it, read here without the generator's parser.
struct TableFrame {
    // Line number in questions.tsv counted from 1 over every line of the file, comment and blank
    // lines included, so the traces in the test point at the exact line.
    int line = 0;
    QString box;   // "-" or "x,y,w,h"
    QString focus; // "-" or outline groups
    QStringList hints;
};

// Groups the frames of questions.tsv by question id, keeping file order within each id. Cell 0 is
// the id, cells 3 and 4 are box and focus, and cells from the sixth on are hint lines. If the file
// cannot be opened the map comes back empty, and the test's size assertion then fails.
std::map<int, std::vector<TableFrame>> readQuestionTable() {
    std::map<int, std::vector<TableFrame>> table;
    QFile file(QStringLiteral(VELMORA_SOURCE_DIR "/samplecourse/questions.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        return table;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString row = lines[i];
        // Drops the carriage return of a CRLF line so the last cell compares cleanly.
        if (row.endsWith(QLatin1Char('\r')))
            row.chop(1);
        // Skipped lines still advance i, which keeps the line numbers true to the file.
        if (row.trimmed().isEmpty() || row.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = row.split(QLatin1Char('\t'));
        // Rows with fewer than five cells are ignored here rather than reported.
        if (cells.size() < 5)
            continue;
        // The places the hint lines name, filled in as the generator fills them.
        QStringList hints;
        // Each hint has its place names filled in for this question id before comparison, so the
        // expected text matches what the generator stored.
        for (const QString& hint : cells.mid(5))
            hints << samplecourse::fillPlaceNames(cells[0].toInt(), hint).text;
        // push_back keeps the frames of one id in file order, and the test matches them to the
        // manager's frames by position.
        table[cells[0].toInt()].push_back({int(i + 1), cells[3], cells[4], hints});
    }
    return table;
}

// Factory for every question id, so CreateTM yields a bare CFrameMgr and only the table-driven
// loading is tested.
CFrameMgr* makePlain() {
    return new CFrameMgr;
}

// The generated course's data seen from a program folder of its own (the factory writes the course
// description into the skin folder), with the catalogue loaded and a plain class for every question id.
class SampleQuestions : public ::testing::Test {
protected:
    // The dat link is made before the catalogue loads, so the load can find the generated data
    // through this test's own program folder.
    void SetUp() override {
        ASSERT_TRUE(QFile::link(testsupport::sampleCourseDir() + QStringLiteral("/dat"),
                                prog.file(QStringLiteral("dat"))));
        // RegisterTMClass hands back the class it replaces. Entry k belongs to id kFirstTMID + k,
        // which TearDown relies on.
        for (int id = kFirstTMID; id <= kLastTMID; ++id)
            m_prevClasses.push_back(RegisterTMClass(id, &makePlain));
        Globals::LoadKMFromXML();
    }
    // Restores the saved classes and empties the catalogue globals so later tests start with no
    // questions or course.
    void TearDown() override {
        for (size_t k = 0; k < m_prevClasses.size(); ++k)
            RegisterTMClass(kFirstTMID + int(k), m_prevClasses[k]);
        Globals::s_arrTM.clear();
        Globals::s_arrKM.clear();
        Globals::s_pCurKM = nullptr;
    }

    testsupport::TempProgram prog;
    // Records message boxes instead of showing them; an empty record means nothing was reported.
    testsupport::ScriptedMessageBoxes boxes;
    std::vector<TMClassFn> m_prevClasses;
};

} // namespace

TEST_F(SampleQuestions, EveryQuestionLoadsTheFramesAndHintLinesOfItsTableRows) {
    const std::map<int, std::vector<TableFrame>> table = readQuestionTable();
    // The map has one key per distinct id, so a range of 1001-1002 needs exactly 2 keys.
    ASSERT_EQ(table.size(), size_t(kLastTMID - kFirstTMID + 1))
        << "questions.tsv has rows for every question";
    // Any message box here would have come from the catalogue load in SetUp.
    EXPECT_TRUE(boxes.calls().empty()) << "the catalogue loads";
    // Splits a hint into colour and text. For example, "(255,0,0),单击(A)" gives 255, 0 and 0, then
    // the text "单击(A)", which may itself hold commas and brackets.
    static const QRegularExpression hintShape(QStringLiteral("^\\((\\d+),(\\d+),(\\d+)\\),(.*)$"));

    // Parent widget for every created manager. It outlives each manager, because tm is destroyed
    // at the end of every loop pass.
    QWidget host;
    for (int id = kFirstTMID; id <= kLastTMID; ++id) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(table.count(id));
        const std::vector<TableFrame>& rows = table.at(id);
        std::unique_ptr<CFrameMgr> tm(CreateTM(&host, 0, 0, id));
        ASSERT_NE(tm, nullptr);
        ASSERT_NE(tm->m_pTM, nullptr) << "the catalogue has a tm line for it";
        EXPECT_EQ(tm->m_pTM->m_nID, id);
        // Both the declared frame count and the real array length must equal the number of table
        // rows.
        ASSERT_EQ(tm->m_nFrameCount, int(rows.size()));
        ASSERT_EQ(tm->m_arrFrame.size(), rows.size());

        for (size_t k = 0; k < rows.size(); ++k) {
            const TableFrame& row = rows[k];
            SCOPED_TRACE(QStringLiteral("questions.tsv line %1").arg(row.line).toStdString());
            const CFrameInfo& info = *tm->m_arrFrame[k];
            ASSERT_NE(info.m_pFrame, nullptr);
            EXPECT_EQ(info.m_pFrame->size(), QSize(800, 600)) << "the background is a whole frame";

            const CHelpInfo& help = info.m_helpInfo;
            const QString box = QStringLiteral("%1,%2,%3,%4")
                                    .arg(help.m_nX)
                                    .arg(help.m_nY)
                                    .arg(help.m_nWidth)
                                    .arg(help.m_nHeight);
            // A "-" box means no hint box and is expected as all-zero geometry. Otherwise the cell
            // must equal the four numbers verbatim, for example "500,50,250,60".
            EXPECT_EQ(box.toStdString(),
                      (row.box == QLatin1String("-") ? QStringLiteral("0,0,0,0") : row.box).toStdString());

            const QString focus = row.focus == QLatin1String("-") ? QString() : row.focus;
            EXPECT_EQ(info.m_strFocus.toStdString(), focus.toStdString());
            // Each outline group opens with '<', so "<…><…>" must produce two figures.
            EXPECT_EQ(info.m_pFrame->m_figures.size(), size_t(focus.count(QLatin1Char('<'))));

            ASSERT_EQ(help.m_arrLines.size(), size_t(row.hints.size()));
            for (qsizetype m = 0; m < row.hints.size(); ++m) {
                const QRegularExpressionMatch hint = hintShape.match(row.hints[m]);
                ASSERT_TRUE(hint.hasMatch()) << row.hints[m].toStdString();
                const CHelpLine& line = *help.m_arrLines[size_t(m)];
                // RGB builds the same colour value from the three captured components.
                EXPECT_EQ(line.m_crColor,
                          RGB(hint.captured(1).toInt(), hint.captured(2).toInt(), hint.captured(3).toInt()));
                EXPECT_EQ(line.m_strText.toStdString(), hint.captured(4).toStdString());
            }
        }
    }
    // Creating the managers must not have raised a message box either.
    EXPECT_TRUE(boxes.calls().empty()) << "no question reported a problem";
}

TEST(QuestionTable, ReadsFramesInOrderWithLabelsBoxesOutlinesAndHintLines) {
    // The "\\n" in the source is a literal backslash-n in the text, which the parser turns into a
    // line break in the label. The CRLF, comment and blank lines must all be skipped.
    const QString text = QStringLiteral(
        "# comment\r\n"
        "1001\t1\t第一行\\n第二行\t500,50,250,60\t-\t(255,0,0),单击(A)\t(0,0,255),按 \"Enter\", 再单击\r\n"
        "\r\n"
        "1001\t2\t完成\t-\t<(255,0,0),4,300,250,500,350><(0,0,255),6,1,2,3,4,5,6>\r\n"
        "1002\t1\t唯一一帧\t-\t-\r\n");
    const samplecourse::QuestionTable table = samplecourse::parseQuestionTable(text, "t.tsv", 1001, 1002);
    ASSERT_TRUE(table.error.isEmpty()) << table.error.toStdString();
    ASSERT_EQ(table.questions.size(), 2u);
    EXPECT_EQ(table.questions[0].id, 1001);
    EXPECT_EQ(table.questions[1].id, 1002);
    ASSERT_EQ(table.questions[0].frames.size(), 2u);
    ASSERT_EQ(table.questions[1].frames.size(), 1u);

    const samplecourse::SampleFrame& first = table.questions[0].frames[0];
    EXPECT_EQ(first.label, QStringLiteral("第一行\n第二行"));
    EXPECT_EQ(first.hintBox, QStringLiteral("500,50,250,60"));
    EXPECT_TRUE(first.focus.isEmpty());
    EXPECT_EQ(first.hintLines, QStringList({QStringLiteral("(255,0,0),单击(A)"),
                                            QStringLiteral("(0,0,255),按 \"Enter\", 再单击")}));
    const samplecourse::SampleFrame& last = table.questions[0].frames[1];
    EXPECT_TRUE(last.hintBox.isEmpty());
    EXPECT_EQ(last.focus, QStringLiteral("<(255,0,0),4,300,250,500,350><(0,0,255),6,1,2,3,4,5,6>"));
    EXPECT_TRUE(last.hintLines.isEmpty());
}

TEST(QuestionTable, MalformedLineIsRefusedNamingTheLine) {
    // Lines 1-3 are sound; the case's line comes fourth.
    const QString head = QStringLiteral("# frames\n"
                                        "1001\t1\t开始\t-\t-\t(255,0,0),单击\n"
                                        "1002\t1\t开始\t-\t-\n");
    struct Case {
        const char* line;
        const char* problem;
    };
    // Limits probed include: colour parts above 255, coordinates past 800 or 600, a coordinate
    // count that disagrees with the numbers, trailing text after outlines, and a character the
    // code page cannot store.
    const Case cases[] = {
        {"1002\t2\t完成\t-", "5 are needed"},
        {"1002 \t2\t完成\t-\t-", "question id \"1002 \" is not a number"},
        {"1003\t1\t完成\t-\t-", "question id 1003 is outside 1001-1002"},
        {"1001\t2\t完成\t-\t-", "question 1001 comes after question 1002"},
        {"1002\t3\t完成\t-\t-", "frame 3 of question 1002 where frame 2 is due"},
        {"1002\tzwei\t完成\t-\t-", "frame number \"zwei\" is not a number"},
        {"1002\t2\t\\n \t-\t-", "label is empty"},
        {"1002\t2\t完成\t1,2,3\t-", "hint box \"1,2,3\""},
        {"1002\t2\t完成\t\t-", "hint box \"\""},
        {"1002\t2\t完成\t-\t", "outlines \"\""},
        {"1002\t2\t完成\t-\t<(255,0,0),4,1,2,3>", "3 coordinates but the count 4"},
        {"1002\t2\t完成\t-\t<(255,0,0),3,1,2,3>", "the count 3"},
        {"1002\t2\t完成\t-\t<(256,0,0),4,1,2,3,4>", "outline \"<(256,0,0),4,1,2,3,4>\""},
        {"1002\t2\t完成\t-\t<(0,0,0),4,0,0,801,10>", "leaves the 800 x 600 frame"},
        {"1002\t2\t完成\t-\t<(0,0,0),6,0,0,10,601,20,20>", "leaves the 800 x 600 frame"},
        {"1002\t2\t完成\t-\t<(0,0,0),4,1,2,3,4>x", "not a run of"},
        {"1002\t2\t完成\t-\t<(0,0,0),4,1,2,3,4", "not a run of"},
        {"1002\t2\t完成\t-\t-\t单击方框", "hint line 1 \"单击方框\""},
        {"1002\t2\t完成\t-\t-\t(0,0,300),单击", "hint line 1 \"(0,0,300),单击\""},
        {"1002\t2\t完成\t-\t-\t(0,0),单击", "hint line 1"},
        {"1002\t2\t完成\t-\t-\t(0,0,0),单击\t", "hint line 2 \"\""},
        {"1002\t2\t完成\t-\t-\t(0,0,0), ", "hint line 1 has no text"},
        {"1002\t2\t完成\t-\t-\t(0,0,0),单击 \xF0\x9F\x98\x80", "code page cannot store"},
    };
    for (const Case& c : cases) {
        // The newline after each case makes the bad line a complete line, like the head lines.
        const QString text = head + QString::fromUtf8(c.line) + QStringLiteral("\n");
        const samplecourse::QuestionTable table =
            samplecourse::parseQuestionTable(text, "bad.tsv", 1001, 1002);
        EXPECT_TRUE(table.error.startsWith(QStringLiteral("bad.tsv:4: ")))
            << c.line << " -> " << table.error.toStdString();
        EXPECT_TRUE(table.error.contains(QString::fromUtf8(c.problem)))
            << c.line << " -> " << table.error.toStdString();
        EXPECT_TRUE(table.questions.empty()) << c.line;
    }
}

// With the range 1001-1003, missing ids are reported for the whole file without a line number.
TEST(QuestionTable, MissingQuestionsTooManyFramesAndOverlongValuesAreRefused) {
    struct Case {
        const char* name;
        QString text;
        const char* error;
    };
    QString thirtyOne;
    for (int n = 1; n <= 31; ++n)
        thirtyOne += QStringLiteral("1001\t%1\t第 %1 帧\t-\t-\n").arg(n);
    // The expected 1024 is the 8 bytes of "(0,0,0)," plus 508 characters at two bytes each in the
    // stored code page.
    const QString longHint =
        QStringLiteral("1001\t1\t开始\t-\t-\t(0,0,0),") + QString(508, QChar(0x5355)) + QLatin1Char('\n');
    const Case cases[] = {
        {"missing questions", QStringLiteral("1001\t1\t开始\t-\t-\n"),
         "bad.tsv: no rows for question 1002, 1003"},
        {"empty table", QStringLiteral("# nothing yet\n"), "bad.tsv: no rows for question 1001, 1002, 1003"},
        {"31 frames", thirtyOne, "bad.tsv:31: question 1001 has more than 30 frames"},
        {"value the program would cut", longHint, "bad.tsv:1: hint line 1 is 1024 bytes long"},
    };
    for (const Case& c : cases) {
        const samplecourse::QuestionTable table =
            samplecourse::parseQuestionTable(c.text, "bad.tsv", 1001, 1003);
        // Only the prefix is compared, so the message may go on after the expected words.
        EXPECT_TRUE(table.error.startsWith(QString::fromUtf8(c.error)))
            << c.name << ": " << table.error.toStdString();
        EXPECT_TRUE(table.questions.empty()) << c.name;
    }
}
