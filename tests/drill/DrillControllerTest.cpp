/*
 * Drives the drill controller through a fake view, clock and generator, with no window open. Most
 * tests call Start, put text in the view's entry, send key presses or focus gains, and then read
 * back what the controller wrote to the view and which stamps it holds. The fake clock's numbered
 * answers make the order of the stamps visible, and the generator's counters show when numbers
 * were drawn or the seed was set. The last two tests stand apart from the fixture: one compares
 * the status frame with the finished message, the other runs on the default clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "drill/DrillController.h"
#include "support/FakeDrillView.h"
#include "support/MockGenerators.h"
#include "support/SentenceCheck.h"

namespace {

using korvella::drill::TDrillController;
using korvella::testing::SentenceFault;
using korvella::testing::TCountingGenerator;
using korvella::testing::TFakeClock;
using korvella::testing::TFakeDrillView;
using korvella::testing::TScriptedGenerator;

// The carriage return, the one key the controller acts on.
constexpr char32_t kEnter = 13;

// A controller on a fake view, a clock answering "T1", "T2", ... and a counting generator.
class DrillControllerTest : public ::testing::Test {
protected:
    TFakeDrillView view;
    TCountingGenerator generator;
    // Declared after the view and the generator because members are built in order and destroyed
    // in reverse: the controller is given both and must not outlive them.
    TDrillController controller{view, TFakeClock{}, generator};

    // Copies the sentence on show into the entry, so that Enter finds an exact match and counts as
    // a completion.
    void TypeSentenceAndEnter() {
        view.entry = view.sentence;
        controller.EntryKeyPress(kEnter);
    }
};

TEST_F(DrillControllerTest, StartSeedsOnceAndShowsASentenceOfTheCount) {
    controller.Start();
    EXPECT_EQ(generator.seedCount, 1);
    EXPECT_EQ(SentenceFault(view.sentence, 3), "");
    EXPECT_TRUE(view.statuses.empty());
    EXPECT_EQ(controller.PreviousStamp(), "");
    EXPECT_EQ(controller.LastStamp(), "");
}

// A count of zero draws no numbers, so seeding must not depend on the first draw.
TEST_F(DrillControllerTest, StartSeedsEvenWhenTheFirstSentenceIsEmpty) {
    view.count = 0;
    controller.Start();
    EXPECT_EQ(generator.seedCount, 1);
    EXPECT_EQ(generator.drawCount, 0);
    EXPECT_EQ(view.sentence, "");
}

// The message is made from the two stamps held before the new one moves in. The first completion
// takes T1 yet shows none, the second shows T1 alone, and the third shows T1 and T2 while T3
// becomes the last stamp.
TEST_F(DrillControllerTest, ThreeCompletionsShowTheStampsBeforeEachMove) {
    controller.Start();
    // The entry is still empty here, so this focus gain makes another sentence; the seed count at
    // the end covers that path too.
    controller.EntryEnter();
    const std::vector<std::string> expected{"You time is:...", "You time is:...T1",
                                            "You time is:T1...T2"};
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const std::string before = view.sentence;
        const long drawsBefore = generator.drawCount;
        TypeSentenceAndEnter();
        ASSERT_EQ(view.statuses.size(), k + 1);
        EXPECT_EQ(view.statuses.back(), expected[k]);
        EXPECT_EQ(view.entry, "");
        // A new sentence of three fresh draws replaced the one typed.
        EXPECT_NE(view.sentence, before);
        EXPECT_EQ(SentenceFault(view.sentence, 3), "");
        EXPECT_EQ(generator.drawCount, drawsBefore + 3);
    }
    EXPECT_EQ(controller.PreviousStamp(), "T2");
    EXPECT_EQ(controller.LastStamp(), "T3");
    EXPECT_EQ(generator.seedCount, 1) << "never reseeded";
}

TEST_F(DrillControllerTest, CompletionMakesTheNextSentenceWithTheCountThenInForce) {
    controller.Start();
    // The count is read when a sentence is built, so the change shows only after the next
    // completion.
    view.count = 5;
    EXPECT_EQ(SentenceFault(view.sentence, 3), "") << "the sentence on show is not resized";
    TypeSentenceAndEnter();
    EXPECT_EQ(SentenceFault(view.sentence, 5), "");
}

TEST_F(DrillControllerTest, EntriesThatDifferChangeNothing) {
    controller.Start();
    TypeSentenceAndEnter();  // one completion so that the stamps are not empty
    const std::string sentence = view.sentence;
    const std::string noFinalStop = sentence.substr(0, sentence.size() - 1);
    // Near misses on both sides of an exact match: nothing typed, a stop or first character
    // missing, a blank before or after, a stop too many. Blanks are not trimmed and a part of the
    // sentence is not accepted.
    for (const std::string& entry : {std::string(), noFinalStop, " " + sentence, sentence + " ",
                                     sentence + ".", sentence.substr(1), std::string("1.2.3.")}) {
        view.entry = entry;
        // Counting the writes catches a sentence rewritten with the same text, which comparing the
        // text alone would miss.
        const auto writes = view.sentenceWrites;
        controller.EntryKeyPress(kEnter);
        EXPECT_EQ(view.entry, entry);
        EXPECT_EQ(view.sentence, sentence);
        EXPECT_EQ(view.sentenceWrites, writes);
        EXPECT_EQ(view.statuses.size(), 1u);
        EXPECT_EQ(controller.LastStamp(), "T1");
        EXPECT_EQ(controller.PreviousStamp(), "");
    }
}

TEST_F(DrillControllerTest, OnlyTheCarriageReturnIsActedOn) {
    controller.Start();
    view.entry = view.sentence;
    const std::string sentence = view.sentence;
    // The range takes in the other control characters, line feed among them, and all digits and
    // letters of ASCII; the key after the loop lies beyond 16 bits.
    for (char32_t c = 0; c < 0x3000; ++c) {
        if (c == kEnter) continue;
        controller.EntryKeyPress(c);
    }
    controller.EntryKeyPress(U'\U0001F600');
    EXPECT_EQ(view.sentence, sentence);
    EXPECT_EQ(view.entry, sentence);
    EXPECT_TRUE(view.statuses.empty());
    // The entry matched all along, so this Enter completes at once and proves that the earlier
    // keys were ignored for what they are, not for a wrong entry.
    controller.EntryKeyPress(kEnter);
    EXPECT_EQ(view.statuses.size(), 1u);
}

// Focus gain compares the entry with the sentence: a match waits for its Enter, anything else
// brings a new sentence. Neither case clears the entry, takes a stamp or writes a status.
TEST_F(DrillControllerTest, FocusGainKeepsATypedSentenceAndReplacesAnyOther) {
    controller.Start();
    const std::string sentence = view.sentence;
    view.entry = sentence;
    controller.EntryEnter();
    EXPECT_EQ(view.sentence, sentence);

    view.entry = "12.";
    controller.EntryEnter();
    const std::string second = view.sentence;
    EXPECT_NE(second, sentence);
    EXPECT_EQ(view.entry, "12.") << "the entry keeps its text";
    controller.EntryEnter();
    EXPECT_NE(view.sentence, second) << "the next focus gain makes yet another sentence";
    EXPECT_TRUE(view.statuses.empty());
    EXPECT_EQ(controller.LastStamp(), "");
}

// With no numbers to write the sentence is empty and equals the empty entry, so each Enter is a
// completion. INT32_MIN is included because it has no positive counterpart in 32 bits.
TEST_F(DrillControllerTest, CountOfZeroOrLessCompletesAtEveryEnter) {
    for (std::int32_t count : {0, -4, INT32_MIN}) {
        TFakeDrillView v;
        v.count = count;
        TCountingGenerator g;
        // A new clock for each count, so the stamps start again from T1.
        TDrillController c(v, TFakeClock{}, g);
        c.Start();
        c.EntryEnter();
        for (int i = 0; i < 3; ++i) c.EntryKeyPress(kEnter);
        EXPECT_EQ(v.sentence, "");
        EXPECT_EQ(v.entry, "");
        EXPECT_EQ(v.statuses, (std::vector<std::string>{"You time is:...", "You time is:...T1",
                                                        "You time is:T1...T2"}));
        EXPECT_EQ(g.drawCount, 0);
    }
}

TEST_F(DrillControllerTest, NewSentenceClearsTheLabelBeforeBuilding) {
    TScriptedGenerator scripted({1, 2, 3});
    TFakeDrillView v;
    v.sentence = "old.";
    TDrillController c(
        v, [] { return std::string("T"); }, scripted);
    c.NewSentence();
    EXPECT_EQ(v.sentence, "1.2.3.");
    // One write clears the old sentence and one shows the new. With a negative count the second
    // call only clears, which brings the total to 3.
    EXPECT_EQ(v.sentenceWrites, 2);
    v.count = -1;
    c.NewSentence();
    EXPECT_EQ(v.sentence, "");
    EXPECT_EQ(v.sentenceWrites, 3);
}

// Two completions are needed first, since after one the previous stamp is still empty and clearing
// it would prove nothing.
TEST_F(DrillControllerTest, FinishEmptiesTheStamps) {
    controller.Start();
    TypeSentenceAndEnter();
    TypeSentenceAndEnter();
    ASSERT_EQ(controller.PreviousStamp(), "T1");
    controller.Finish();
    EXPECT_EQ(controller.PreviousStamp(), "");
    EXPECT_EQ(controller.LastStamp(), "");
}

// The status line reserves its room from the message's frame and the stamps: the frame must
// write each message as StatusText does.
TEST(DrillControllerStatus, TheFrameWritesTheMessage) {
    const std::vector<std::string> frame = TDrillController::StatusFrame();
    // The pieces before, between and after the two stamps; the loop joins them in that order.
    ASSERT_EQ(frame.size(), 3U);
    // Empty stamps, two equal ones and two that differ, so that swapped or dropped stamps would
    // show.
    for (const auto& [previous, last] : std::vector<std::pair<std::string, std::string>>{
             {"", ""}, {"12:00:00 AM", "12:00:00 AM"}, {"T1", "T2"}}) {
        std::string written = frame[0];
        written.append(previous).append(frame[1]).append(last).append(frame[2]);
        EXPECT_EQ(written, TDrillController::StatusText(previous, last));
    }
}

TEST(DrillControllerClock, DefaultsToTheLocalTimeOfDay) {
    TFakeDrillView view;
    // The empty sentence matches the empty entry, so Enter completes without any typing.
    view.count = 0;
    TCountingGenerator generator;
    // The empty function stands for no clock given, which makes the controller use its default.
    TDrillController controller(view, {}, generator);
    controller.Start();
    controller.EntryKeyPress(kEnter);
    // The text depends on the machine's time and locale, so the test can only ask that there is
    // one.
    EXPECT_FALSE(controller.LastStamp().empty());
}

}  // namespace
