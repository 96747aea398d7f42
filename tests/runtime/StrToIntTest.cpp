/*
 * Checks text-to-integer conversion and its inverse against fixed tables and a few built strings.
 * Table rows pair a text with the 32-bit value it must give, or with no value when it must be
 * refused. One parameterised test runs each row through both the optional-returning and the
 * default-returning conversion, so the two cannot drift apart. Plain tests cover what a row cannot
 * hold: very long inputs, an embedded NUL, and the way back from number to text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "runtime/StrToInt.h"

namespace {

using korvella::runtime::IntToStr;
using korvella::runtime::StrToIntDef;
using korvella::runtime::TryStrToInt;

struct TConversionCase {
    // Ends at its first NUL, so a text with a NUL inside needs a std::string and a test of its
    // own.
    const char* text;
    std::optional<std::int32_t> expected;
};

// Names each case in the test list by its text, bytes outside printable ASCII as <nn>.
void PrintTo(const TConversionCase& c, std::ostream* os) {
    *os << '[';
    for (const char* p = c.text; *p != '\0'; ++p) {
        // Where char is signed, bytes from 0x80 up are negative; unconverted, the shift below
        // would give a bad index into kHex. The byte 0xd9 prints as <d9>.
        const auto byte = static_cast<unsigned char>(*p);
        if (byte >= 0x20 && byte < 0x7f) {
            *os << *p;
        } else {
            static constexpr std::string_view kHex = "0123456789abcdef";
            *os << '<' << kHex.at(byte >> 4) << kHex.at(byte & 0xf) << '>';
        }
    }
    *os << "] -> ";
    if (c.expected) {
        *os << *c.expected;
    } else {
        *os << "fails";
    }
}

class StrToIntTable : public ::testing::TestWithParam<TConversionCase> {};

TEST_P(StrToIntTable, ReadsAsTheCountBoxDoes) {
    const auto& c = GetParam();
    EXPECT_EQ(TryStrToInt(c.text), c.expected) << "text: [" << c.text << "]";
    // No row expects -77, so getting it back means that the default was used.
    EXPECT_EQ(StrToIntDef(c.text, -77), c.expected.value_or(-77)) << "text: [" << c.text << "]";
}

constexpr std::optional<std::int32_t> kFails = std::nullopt;

// Leading spaces are skipped, but a tab or a trailing space fails. One past either end of the
// range fails instead of wrapping.
INSTANTIATE_TEST_SUITE_P(
    Decimal, StrToIntTable,
    ::testing::Values(
        TConversionCase{"0", 0}, TConversionCase{"3", 3}, TConversionCase{"007", 7},
        TConversionCase{"+5", 5}, TConversionCase{"-4", -4}, TConversionCase{"-0", 0},
        TConversionCase{"2147483647", 2147483647}, TConversionCase{"-2147483648", INT32_MIN},
        TConversionCase{"+2147483647", 2147483647}, TConversionCase{"2147483648", kFails},
        TConversionCase{"-2147483649", kFails}, TConversionCase{"99999999999999999999", kFails},
        TConversionCase{"   12", 12}, TConversionCase{"  -12", -12}, TConversionCase{"12 ", kFails},
        TConversionCase{" 12 ", kFails}, TConversionCase{"\t12", kFails},
        TConversionCase{"- 5", kFails}, TConversionCase{"", kFails}, TConversionCase{"   ", kFails},
        TConversionCase{"-", kFails}, TConversionCase{"+", kFails}, TConversionCase{"+-1", kFails},
        TConversionCase{"1.5", kFails}, TConversionCase{"1,5", kFails},
        TConversionCase{"1e3", kFails}, TConversionCase{"12abc", kFails},
        TConversionCase{"abc", kFails}));

// A prefix is required and takes no sign. $80000000 fails rather than becoming INT32_MIN:
// hexadecimal stops at 2147483647 too.
INSTANTIATE_TEST_SUITE_P(
    Hexadecimal, StrToIntTable,
    ::testing::Values(TConversionCase{"$1F", 31}, TConversionCase{"x1f", 31},
                      TConversionCase{"X1F", 31}, TConversionCase{"0x1F", 31},
                      TConversionCase{"0X1f", 31}, TConversionCase{"  $A", 10},
                      TConversionCase{"$7FFFFFFF", 2147483647},
                      TConversionCase{"$80000000", kFails}, TConversionCase{"$FFFFFFFF", kFails},
                      TConversionCase{"$", kFails}, TConversionCase{"0x", kFails},
                      TConversionCase{"$G", kFails}, TConversionCase{"-$10", kFails},
                      TConversionCase{"+0x10", kFails}, TConversionCase{"$1F ", kFails},
                      TConversionCase{"0x0x1", kFails}, TConversionCase{"1F", kFails}));

// The last literal is split because a hex escape takes every hex digit after it: unsplit, the 1
// would join \xa0.
INSTANTIATE_TEST_SUITE_P(
    NonAsciiDigits, StrToIntTable,
    ::testing::Values(TConversionCase{"\xd9\xa3", kFails},      // ARABIC-INDIC DIGIT THREE
                      TConversionCase{"\xef\xbc\x93", kFails},  // FULLWIDTH DIGIT THREE
                      TConversionCase{"1\xc2\xa0", kFails},     // trailing no-break space
                      TConversionCase{"\xc2\xa0"
                                      "1",
                                      kFails}));  // leading no-break space

TEST(StrToInt, LongRunsOfLeadingZerosDoNotOverflow) {
    // Overflow must be judged by value, not by length: these 100002 characters are just 42.
    EXPECT_EQ(TryStrToInt(std::string(100000, '0') + "42"), 42);
    EXPECT_EQ(TryStrToInt("$" + std::string(5000, '0') + "FF"), 255);
    EXPECT_EQ(TryStrToInt(std::string(100000, '9')), std::nullopt);
}

TEST(StrToInt, EmbeddedNulIsAStrayCharacter) {
    // The explicit length 4 keeps the NUL and the 3; without it the string would end at "12" and
    // convert. The split stops \0 and 3 from merging into one octal escape.
    EXPECT_EQ(TryStrToInt(std::string("12\0"
                                      "3",
                                      4)),
              std::nullopt);
}

TEST(IntToStr, WritesPlainDecimal) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-4), "-4");
    // INT32_MIN has no positive counterpart in 32 bits, so negating it before writing digits would
    // overflow.
    EXPECT_EQ(IntToStr(INT32_MIN), "-2147483648");
    EXPECT_EQ(IntToStr(1234567), "1234567");
}

TEST(IntToStr, RoundTripsThroughTheConversion) {
    for (std::int32_t v : {INT32_MIN, -1000000, -1, 0, 1, 999, 65536, INT32_MAX})
        EXPECT_EQ(TryStrToInt(IntToStr(v)), v);
}

}  // namespace
