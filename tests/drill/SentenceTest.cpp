/*
 * Checks the sentence builder by reading its text back through SentenceNumbers and by watching the
 * generator it draws from. Scripted draws pin the exact characters and record the bounds and seeds
 * asked for, a counting generator shows how often it is drawn from and seeded, and TPcg32 with
 * fixed seeds gives long runs that repeat. The checker has a table of its own, since the format
 * and evenness tests are no stricter than it is.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "drill/Sentence.h"
#include "support/MockGenerators.h"
#include "support/SentenceCheck.h"

namespace {

using korvella::drill::BuildSentence;
using korvella::drill::kMaxSentenceCount;
using korvella::drill::SeedGenerator;
using korvella::drill::TPcg32;
using korvella::drill::UniformBelow;
using korvella::testing::IsSentence;
using korvella::testing::SentenceNumbers;
using korvella::testing::TCountingGenerator;
using korvella::testing::TScriptedGenerator;

class SentenceFormat : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(SentenceFormat, HasExactlyCountWellFormedNumbers) {
    const std::int32_t count = GetParam();
    // The limit is applied while the count is still signed: -4 gives 0 and INT32_MAX gives the
    // cap. Cast first, a negative count would wrap to a huge size.
    const std::size_t expectedNumbers =
        count <= 0 ? 0 : static_cast<std::size_t>(std::min(count, kMaxSentenceCount));
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        TPcg32 generator;
        generator.Seed(seed * 7919 + 1);
        const std::string sentence = BuildSentence(count, generator);
        const auto numbers = SentenceNumbers(sentence);
        // Asserted, not expected, because the lines below dereference the optional.
        ASSERT_TRUE(numbers.has_value()) << "seed " << seed << ": " << sentence.substr(0, 60);
        ASSERT_EQ(numbers->size(), expectedNumbers) << "seed " << seed;
        // Each number is one to three digits and a full stop, so 2 to 4 bytes. With no numbers
        // both bounds are 0, which forces an empty string.
        EXPECT_GE(sentence.size(), 2 * expectedNumbers);
        EXPECT_LE(sentence.size(), 4 * expectedNumbers);
        // Calling back() on an empty string is undefined, so the last character is read only when
        // there is one.
        if (expectedNumbers > 0) {
            EXPECT_EQ(sentence.back(), '.');
        }
        for (int n : *numbers) {
            ASSERT_LE(n, 999);
        }
    }
}

// The counts stand on both sides of each edge: the 32-bit ends, zero, and the cap with its next
// value.
INSTANTIATE_TEST_SUITE_P(Counts, SentenceFormat,
                         ::testing::Values(INT32_MIN, -4, -1, 0, 1, 2, 3, 5, 250, kMaxSentenceCount,
                                           kMaxSentenceCount + 1, INT32_MAX));

TEST(Sentence, WritesNumbersWithoutPaddingFromTheGeneratorsDraws) {
    TScriptedGenerator generator({45, 999, 0});
    EXPECT_EQ(BuildSentence(3, generator), "45.999.0.");
    // One draw per number, each with bound 1000, which is what keeps the numbers within 0 to 999.
    EXPECT_EQ(generator.bounds, (std::vector<std::uint32_t>{1000, 1000, 1000}));
    TScriptedGenerator zero({0});
    EXPECT_EQ(BuildSentence(1, zero), "0.");
    // Three scripted values serve four draws: the script starts again, so the fourth number is 7.
    TScriptedGenerator mixed({7, 10, 100});
    EXPECT_EQ(BuildSentence(4, mixed), "7.10.100.7.");
}

// The checker every test reads sentences with: strict, so that a slip in the text shows.
TEST(SentenceCheck, AcceptsOnlyUnpaddedNumbersEachWithAFullStop) {
    struct TCase {
        const char* text;
        bool valid;
    };
    // The last text has twenty digits, more than a signed 64-bit integer holds, so it must be
    // refused without overflowing on the way.
    for (const TCase& c :
         {TCase{"", true}, TCase{"0.", true}, TCase{"7.", true}, TCase{"45.999.0.", true},
          TCase{"100.10.1.", true}, TCase{"007.", false}, TCase{"07.", false}, TCase{"00.", false},
          TCase{"1000.", false}, TCase{"1", false}, TCase{"1.2", false}, TCase{".", false},
          TCase{"1..", false}, TCase{" 1.", false}, TCase{"1. ", false}, TCase{"-1.", false},
          TCase{"1,", false}, TCase{"12345678901234567890.", false}}) {
        EXPECT_EQ(IsSentence(c.text), c.valid) << "[" << c.text << "]";
    }
    EXPECT_EQ(SentenceNumbers("45.999.0."), (std::vector<int>{45, 999, 0}));
    // Given a count, the checker wants exactly that many numbers, and the empty text counts as a
    // sentence of none.
    EXPECT_TRUE(IsSentence("1.2.3.", 3));
    EXPECT_FALSE(IsSentence("1.2.3.", 2));
    EXPECT_FALSE(IsSentence("1.2.3.", 4));
    EXPECT_TRUE(IsSentence("", 0));
    EXPECT_FALSE(IsSentence("", 1));
}

TEST(Sentence, CountOfZeroOrLessDrawsNothing) {
    for (std::int32_t count : {0, -1, -4, INT32_MIN}) {
        TScriptedGenerator generator({5});
        EXPECT_EQ(BuildSentence(count, generator), "") << count;
        EXPECT_TRUE(generator.bounds.empty()) << count;
        EXPECT_TRUE(generator.seeds.empty()) << count;
    }
}

TEST(Sentence, CountsAboveTheCapDrawExactlyTheCap) {
    for (std::int32_t count : {kMaxSentenceCount, kMaxSentenceCount + 1, INT32_MAX}) {
        // A fresh generator for each count, so that drawCount starts over.
        TCountingGenerator generator;
        generator.Seed(1);
        (void)BuildSentence(count, generator);
        EXPECT_EQ(generator.drawCount, kMaxSentenceCount) << count;
    }
}

TEST(Sentence, SuccessiveSentencesDifferAndNeverReseed) {
    TCountingGenerator generator;
    SeedGenerator(generator);
    const std::string first = BuildSentence(10, generator);
    const std::string second = BuildSentence(10, generator);
    EXPECT_NE(first, second);
    // The one seeding is SeedGenerator's own. A reseed inside BuildSentence would raise the count,
    // and could make two sentences built within the same millisecond equal.
    EXPECT_EQ(generator.seedCount, 1);
}

TEST(Sentence, SameSeedSameSentenceDifferentSeedDifferentSentence) {
    TPcg32 a, b, c;
    a.Seed(42);
    b.Seed(42);
    c.Seed(43);
    // Kept in a string because building moves the generator on: a second sentence from it would no
    // longer match b's first.
    const std::string fromA = BuildSentence(20, a);
    EXPECT_EQ(fromA, BuildSentence(20, b));
    EXPECT_NE(fromA, BuildSentence(20, c));
}

TEST(Sentence, SeedComesFromTheClockToTheMillisecond) {
    TScriptedGenerator generator({});
    // Readings taken just before and just after bracket the seed, so the test needs no fake clock.
    const auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    SeedGenerator(generator);
    const auto after = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    ASSERT_EQ(generator.seeds.size(), 1u);
    EXPECT_GE(static_cast<std::int64_t>(generator.seeds[0]), before);
    EXPECT_LE(static_cast<std::int64_t>(generator.seeds[0]), after);
}

TEST(UniformBelow, RejectsTheRawValuesThatWouldBias) {
    // With bound 1000, raw 0 lands in the rejected zone (2^32 mod 1000 = 296 low products).
    std::vector<std::uint32_t> raws{0u, 0xFFFFFFFFu};
    std::size_t next = 0;
    // 0xFFFFFFFF times 1000 is 999 * 2^32 + (2^32 - 1000): the high half is the answer, 999, and
    // the low half is well above 296.
    EXPECT_EQ(UniformBelow(1000, [&] { return raws[next++]; }), 999u);
    EXPECT_EQ(next, 2u);
    // A raw value outside the zone is used at once.
    next = 0;
    raws = {0x80000001u};
    // 0x80000001 times 1000 is 500 * 2^32 + 1000, so the high half gives 500 and the low half,
    // 1000, is clear of the zone.
    EXPECT_EQ(UniformBelow(1000, [&] { return raws[next++]; }), 500u);
    EXPECT_EQ(next, 1u);
    // A bound of 0 has no value to pick, so the result is 0 and the source must not be called at
    // all.
    EXPECT_EQ(UniformBelow(0,
                           [&]() -> std::uint32_t {
                               ADD_FAILURE();
                               return 0;
                           }),
              0u);
}

TEST(UniformBelow, EveryValueComesUpEvenly) {
    constexpr int kBins = 1000;
    // Keep this a multiple of kMaxSentenceCount: the loop draws whole sentences, and the expected
    // count below assumes exactly this many numbers.
    constexpr int kDraws = 2'000'000;
    std::array<int, kBins> counts{};
    TPcg32 generator;
    generator.Seed(20261222);
    // Draw through sentences so that the whole path, text and all, is what is measured.
    for (int done = 0; done < kDraws; done += kMaxSentenceCount) {
        const auto numbers = SentenceNumbers(BuildSentence(kMaxSentenceCount, generator));
        ASSERT_TRUE(numbers.has_value());
        // A number past the last bin makes at() throw instead of writing outside the array.
        for (int n : *numbers) ++counts.at(n);
    }
    const double expected = static_cast<double>(kDraws) / kBins;
    double chiSquare = 0;
    // Each bin should hold 2,000,000 / 1000 = 2000. A bin with 2045 adds 45 * 45 / 2000, about
    // 1.01, to the sum.
    for (int observed : counts)
        chiSquare += (observed - expected) * (observed - expected) / expected;
    // 999 degrees of freedom: mean 999, standard deviation about 44.7. Six deviations either
    // side is loose enough never to flake with a fixed seed, tight enough to catch a skew of a
    // fraction of a percent or a generator that is suspiciously even.
    EXPECT_GT(chiSquare, 999 - 6 * 44.7);
    EXPECT_LT(chiSquare, 999 + 6 * 44.7);
}

}  // namespace
