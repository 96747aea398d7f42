#include <gtest/gtest.h>

#include <clocale>
#include <ctime>
#include <regex>
#include <string>

#include <locale.h>

#include "runtime/SysUtils.h"

namespace {

using korvella::runtime::CurrentTimeText;
using korvella::runtime::FormatLongTime;

std::tm At(int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 11;
    t.tm_mday = 22;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

bool LocaleAvailable(const char* name) {
    locale_t loc = newlocale(LC_TIME_MASK, name, nullptr);
    if (loc == nullptr) return false;
    freelocale(loc);
    return true;
}

struct TLocaleCase {
    const char* locale;
    int hour, minute, second;
    const char* expected;
};

class LongTimeFormat : public ::testing::TestWithParam<TLocaleCase> {};

TEST_P(LongTimeFormat, FollowsTheLocale) {
    const auto& c = GetParam();
    // The test set-up generates these locales; a missing one is a broken set-up, not a skip.
    ASSERT_TRUE(LocaleAvailable(c.locale)) << c.locale << " is not installed";
    EXPECT_EQ(FormatLongTime(At(c.hour, c.minute, c.second), c.locale), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Locales, LongTimeFormat,
                         ::testing::Values(TLocaleCase{"C", 13, 5, 9, "13:05:09"},
                                           TLocaleCase{"C", 0, 0, 0, "00:00:00"},
                                           TLocaleCase{"en_US.UTF-8", 13, 5, 9, "01:05:09 PM"},
                                           TLocaleCase{"en_US.UTF-8", 0, 30, 0, "12:30:00 AM"},
                                           TLocaleCase{"en_US.UTF-8", 12, 0, 1, "12:00:01 PM"},
                                           TLocaleCase{"ru_RU.UTF-8", 13, 5, 9, "13:05:09"},
                                           TLocaleCase{"ru_RU.UTF-8", 7, 8, 9, "07:08:09"}));

TEST(LongTimeFormat, UnknownLocaleFallsBackToC) {
    EXPECT_EQ(FormatLongTime(At(23, 59, 58), "xx_NOWHERE.UTF-8"), "23:59:58");
}

TEST(LongTimeFormat, EmptyNameTakesTheEnvironmentsLocale) {
    ASSERT_TRUE(LocaleAvailable("en_US.UTF-8"));
    ASSERT_EQ(setenv("LC_ALL", "en_US.UTF-8", 1), 0);
    const std::string american = FormatLongTime(At(15, 4, 5));
    ASSERT_EQ(setenv("LC_ALL", "C", 1), 0);
    const std::string plain = FormatLongTime(At(15, 4, 5));
    unsetenv("LC_ALL");
    EXPECT_EQ(american, "03:04:05 PM");
    EXPECT_EQ(plain, "15:04:05");
}

TEST(CurrentTimeText, IsATimeOfDay) {
    ASSERT_EQ(setenv("LC_ALL", "C", 1), 0);
    const std::string now = CurrentTimeText();
    unsetenv("LC_ALL");
    EXPECT_TRUE(std::regex_match(now, std::regex("[0-2][0-9]:[0-5][0-9]:[0-6][0-9]"))) << now;
}

}  // namespace
