// Every question of the play table played end to end on the sample course: accepted inputs, ignored
// inputs, keys on other frames, the limits of every area, a demonstration, and mastery; and the wrong
// inputs derived from the accepted ones: other items, other frames, the other mouse button, wrong
// formulas and numbers.
#include "tests/questions/player.h"

#include <gtest/gtest.h>

using namespace playtest;

namespace {

// Reports every fault the driver found in the question.
void report(const Player& player) {
    // Each fault becomes its own non-fatal failure, so one run lists every fault the check found
    // instead of stopping at the first.
    for (const std::string& fault : player.faults())
        ADD_FAILURE() << fault;
}

// Each test of this suite runs for every question id that tableQuestions gives.
class QuestionPlay : public ::testing::TestWithParam<int> {};

TEST_P(QuestionPlay, EveryAcceptedInputRecordsItsMethodAtItsEventAndAllOfThemMasterTheQuestion) {
    // Each test builds its own Player for the question, runs exactly one check on it, and then
    // reports. Faults and state from one check never reach another test.
    Player player(GetParam());
    checkAcceptedInputs(player);
    report(player);
}

TEST_P(QuestionPlay, IgnoredInputRecordsNothing) {
    Player player(GetParam());
    checkIgnoredInputs(player);
    report(player);
}

TEST_P(QuestionPlay, EachKeyTakesItsStepOnItsOwnFrameOnly) {
    Player player(GetParam());
    checkKeysOnOtherFrames(player);
    report(player);
}

TEST_P(QuestionPlay, AreasHoldTheirLimitPixelsAndNothingBeyond) {
    Player player(GetParam());
    checkAreas(player);
    report(player);
}

TEST_P(QuestionPlay, ADemonstrationRecordsNothingAndTheQuestionPlaysAfterIt) {
    Player player(GetParam());
    checkDemonstration(player);
    report(player);
}

TEST_P(QuestionPlay, ClicksTakeTheirStepOnTheirOwnFrameOnly) {
    Player player(GetParam());
    checkMouseOnOtherFrames(player);
    report(player);
}

TEST_P(QuestionPlay, OtherItemsOfThePanelsAndStripsAStepUsesAndCellsBesideATypedReferenceRecordNothing) {
    Player player(GetParam());
    checkOtherItems(player);
    report(player);
}

TEST_P(QuestionPlay, WrongFormulasAndNumbersDerivedFromTheAnswerRecordNothing) {
    Player player(GetParam());
    checkWrongAnswers(player);
    report(player);
}

TEST_P(QuestionPlay, TheOtherMouseButtonWhereAClickIsAcceptedDoesNothing) {
    Player player(GetParam());
    checkOtherButton(player);
    report(player);
}

TEST_P(QuestionPlay, SpaceTabAndEnterAfterATypedStepStayWithTheQuestion) {
    Player player(GetParam());
    checkKeysAfterTypedSteps(player);
    report(player);
}

TEST_P(QuestionPlay, EachFrameBlinksWhatTheTableLists) {
    Player player(GetParam());
    checkBlinkLists(player);
    report(player);
}

// The inputs one respect away from the accepted ones, a suite of their own so that each question's probes
// make a test entry apart from its play.
class QuestionNeighbours : public ::testing::TestWithParam<int> {};

TEST_P(QuestionNeighbours, KeysWithAModifierLeftOutOrSwappedAndTheKeysBesideRecordNothing) {
    Player player(GetParam());
    checkKeyNeighbours(player);
    report(player);
}

TEST_P(QuestionNeighbours, EscEnterTabAndSpaceAfterAChoiceBeforeTheStepRecordNothing) {
    Player player(GetParam());
    checkKeysAfterChoices(player);
    report(player);
}

TEST_P(QuestionNeighbours, TheRightButtonAMoveABackwardDragAndWhatLiesBesideTheStepRecordNothing) {
    Player player(GetParam());
    checkPointerNeighbours(player);
    report(player);
}

TEST_P(QuestionNeighbours, TheOtherItemsOfEachComboBoxRecordNothing) {
    Player player(GetParam());
    checkChoiceNeighbours(player);
    report(player);
}

TEST_P(QuestionNeighbours, EveryKeyNoRowTakesRecordsNothingOnEveryFrameAPlayerShows) {
    Player player(GetParam());
    checkEveryKey(player);
    report(player);
}

TEST_P(QuestionNeighbours, EveryOtherStateOfAControlNoRowSetsRecordsNothingOnEveryFrameAPlayerShows) {
    Player player(GetParam());
    checkEveryControl(player);
    report(player);
}

TEST_P(QuestionNeighbours, ATypedTextInTheOtherCaseRecordsNothingUnlessARowTypesItSo) {
    Player player(GetParam());
    checkTypedCase(player);
    report(player);
}

// Instances get names such as Q1004, taken from the question id, so a failure names the question
// it came from.
std::string questionName(const ::testing::TestParamInfo<int>& info) {
    return "Q" + std::to_string(info.param);
}

// Both suites run over the same question ids, so each question shows up once under QuestionPlay
// and once under QuestionNeighbours.
INSTANTIATE_TEST_SUITE_P(Table, QuestionPlay, ::testing::ValuesIn(tableQuestions()), questionName);
INSTANTIATE_TEST_SUITE_P(Table, QuestionNeighbours, ::testing::ValuesIn(tableQuestions()), questionName);

} // namespace

TEST(PlayTable, ReadsAndNamesTheLineOfAMalformedRow) {
    EXPECT_FALSE(playTable().empty());
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"1001 1 1 click 10,10", "line 1: an accepted input has a method"},
        {"# c\n1001 1 - click 10,10 -> 2", "line 2: an accepted input has a method"},
        {"1001 2 1 click 10,10 -> 2", "line 1: an accepted input moves the question forward"},
        {"1001 1 1 click 10..5,1..2 -> 2", "line 1: empty area"},
        {"1001 1 1 wave 10,10 -> 2", "line 1: unknown action \"wave\""},
        {"1001 1 1 key F13 -> 2", "line 1: unknown key \"F13\""},
        {"1001 1 - click 10,10 +keypad", "line 1: +keypad belongs to a key"},
        {"1001 1 1 type 1,1 \"abc -> 2", "line 1: unterminated text"},
        {"1001 1 1 key Enter pick 3 -> 2", "line 1: only a mouse action can open a popup menu"},
        {"1001 x 1 click 1,1 -> 2", "line 1: expected"},
        {"1006 1 - release 400,100", "line 1: release needs a press before it"},
        {"1006 1 - press 4,60 ; key Enter ; release 400,100", "line 1: a press is released before anything"},
        {"1006 1 - press 4,60", "line 1: press needs a release after it"},
        {"1006 1 1 range 1..8,51..72 400,100 -> 2", "line 1: a range drag goes from a point to a point"},
        {"1010 1 1 click 700,136 pick 33680 at 1..2,3..4 -> 2", "line 1: a menu opens at a point"},
        {"1013 1 - button 178,144 at 180,150", "line 1: a button is clicked on a point of it"},
        {"1013 1 - button 178,144 on 1..2,3..4", "line 1: a button is clicked on a point of it"},
        {"1001 1 1 type 1,1 \"a\"\"b -> 2", "line 1: unterminated text"},
        {"1004 1 - scroll 408,150 home", "line 1: scroll takes an arrow (up, down), a page"},
        {"1004 1 - spin 308,111 pagedown", "line 1: spin takes an arrow"},
        {"1004 1 - scroll 408,150 to end", "line 1: \"end\" is not a number"},
        {"1004 1 - scroll 408,150 to", "line 1: \"scroll\" takes 3 argument(s)"},
        {"1004 1 blink menu 05#2, flag 3", "line 1: unknown blink control \"flag 3\""},
        {"1004 1 blink", "line 1: unknown blink control \"\""},
        {"1134 2 1 type 429,349 \"75\" all -> 3", "line 1: \"type\" takes 2 argument(s)"},
    };
    for (const Case& c : cases) {
        try {
            parseTable(QString::fromUtf8(c.text));
            // Reaching this line means parseTable accepted a text it should have refused.
            ADD_FAILURE() << c.text << ": no error";
        } catch (const TableError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.text << ": " << e.what();
        }
    }
}

// A doubled quotation mark inside a text stands for one mark, so six marks read as a text of two
// marks, and two marks read as an empty text.
TEST(PlayTable, ReadsTextsWithQuotationMarksScrollBarActionsAndTextsThatDoNotCount) {
    // A doubled quotation mark inside a text is one mark of the text, also at its ends.
    const std::vector<Row> rows = parseTable(
        QString::fromUtf8("1001 1 1 type 1,1 \"=IF(A1>=80,\"\"优\"\",\"\"良\"\")\" ; key Enter -> 2\n"
                          "1001 1 - type 1,1 \"\"\"\"\"\" ; type 1,1 \"\"\n"
                          "1004 1 - scroll 408,150 pagedown ; scroll 408,150 pageup ; scroll 408,150 to 7\n"
                          "1004 1 1 scroll 408,150 bottom -> 2\n"
                          "1004 2 blink menu 05_02#1, title 5 , button 323,308\n"
                          "1004 3 blink none\n"
                          "1134 2 1 check 337,288 ; type 429,349 \"75\" any ; button 320,368 -> 3\n"));
    // One Row per non-empty line, in order. rows[6] is the 1134 line, whose trailing "any" sets
    // anyText on the text it follows.
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_TRUE(rows[6].actions[1].anyText);
    EXPECT_EQ(rows[6].actions[1].text, QStringLiteral("75"));
    EXPECT_FALSE(rows[0].actions[0].anyText);
    EXPECT_EQ(rows[3].actions[0].text, QStringLiteral("bottom"));
    // A row with no blink part has no blink list at all, while "blink none" gives an empty one.
    // The entries of a blink list are trimmed and come back sorted.
    EXPECT_FALSE(rows[2].blink);
    EXPECT_EQ(rows[4].blink, (QStringList{"button 323,308", "menu 05_02#1", "title 5"}));
    EXPECT_EQ(rows[4].frame, 2);
    EXPECT_EQ(rows[5].blink, QStringList());
    EXPECT_EQ(rows[0].actions[0].text, QString::fromUtf8("=IF(A1>=80,\"优\",\"良\")"));
    EXPECT_EQ(rows[0].actions[1].verb, Verb::Key);
    EXPECT_EQ(rows[1].actions[0].text, QStringLiteral("\"\""));
    EXPECT_EQ(rows[1].actions[1].text, QString());
    const std::vector<Action>& scroll = rows[2].actions;
    EXPECT_EQ(scroll[0].text, QStringLiteral("pagedown"));
    EXPECT_EQ(scroll[1].text, QStringLiteral("pageup"));
    // "to 7" keeps "to" as the text and puts 7 in item. Arrow and page words, such as pagedown or
    // bottom, stay as text alone.
    EXPECT_EQ(scroll[2].text, QStringLiteral("to"));
    EXPECT_EQ(scroll[2].item, 7);
    for (const Action& a : scroll)
        EXPECT_EQ(a.verb, Verb::Scroll);
}
