#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <ctime>
#include <ostream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <langinfo.h>
#include <locale.h>  // NOLINT(modernize-deprecated-headers): newlocale is POSIX, not <clocale>
#include <unistd.h>
#endif

#include "runtime/TimeText.h"

namespace {

using korvella::runtime::CurrentTimeText;
using korvella::runtime::FormatLongTime;
using korvella::runtime::LongTimeSamples;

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

struct TLocaleCase {
    const char* locale;
    int hour, minute, second;
    const char* expected;
};

// Names each case in the test list by its locale and time of day.
void PrintTo(const TLocaleCase& c, std::ostream* os) {
    *os << c.locale << " at " << c.hour << ':' << c.minute << ':' << c.second;
}

class LongTimeFormat : public ::testing::TestWithParam<TLocaleCase> {};

// How wide a text is in a made-up face: one digit (`widest`) wider than the others, and every
// other byte a width of its own, so that the 12-hour markers (and any other words) differ.
int MadeUpWidth(const std::string& text, int widest) {
    int width = 0;
    for (const unsigned char c : text) {
        if (c >= '0' && c <= '9')
            width += c - '0' == widest ? 3 : 1;
        else
            width += 1 + (c * 37 + widest) % 5;
    }
    return width;
}

#ifndef _WIN32

bool LocaleAvailable(const char* name) {
    locale_t loc = newlocale(LC_TIME_MASK, name, nullptr);
    if (loc == nullptr) return false;
    freelocale(loc);
    return true;
}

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
                                           TLocaleCase{"ru_RU.UTF-8", 7, 8, 9, "07:08:09"},
                                           // Legacy charsets, recoded to UTF-8.
                                           TLocaleCase{"el_GR.ISO-8859-7", 13, 5, 9, "01:05:09 μμ"},
                                           TLocaleCase{"el_GR.ISO-8859-7", 9, 5, 9, "09:05:09 πμ"},
                                           TLocaleCase{"ko_KR.EUC-KR", 13, 5, 9, "13시 05분 09초"},
                                           TLocaleCase{"ko_KR.UTF-8", 13, 5, 9, "13시 05분 09초"},
                                           TLocaleCase{"ru_RU.KOI8-R", 13, 5, 9, "13:05:09"}));

// The samples reach the widest time of day the locale can write, in faces whose widest digit is
// any digit: compared with every second of a day, as the locale formats it here.
TEST(LongTimeSamples, ReachTheWidestTimeOfDay) {
    for (const char* name : {"C", "en_US.UTF-8", "ru_RU.UTF-8", "ar_EG.UTF-8", "ja_JP.UTF-8"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(LocaleAvailable(name)) << name << " is not installed";
        const std::vector<std::string> samples = LongTimeSamples(name);
        locale_t loc = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, name, nullptr);
        ASSERT_NE(loc, nullptr);
        const char* format = nl_langinfo_l(T_FMT, loc);
        const std::time_t now = std::time(nullptr);
        std::tm when{};
        localtime_r(&now, &when);
        std::vector<int> widestDay(10, 0);
        for (int second = 0; second < 24 * 60 * 60; ++second) {
            when.tm_hour = second / 3600;
            when.tm_min = second / 60 % 60;
            when.tm_sec = second % 60;
            char buffer[128];
            const std::string text(buffer, strftime_l(buffer, sizeof buffer, format, &when, loc));
            for (int digit = 0; digit < 10; ++digit)
                widestDay[digit] = std::max(widestDay[digit], MadeUpWidth(text, digit));
        }
        freelocale(loc);
        for (int digit = 0; digit < 10; ++digit) {
            int widestSample = 0;
            for (const std::string& sample : samples)
                widestSample = std::max(widestSample, MadeUpWidth(sample, digit));
            EXPECT_EQ(widestSample, widestDay[digit]) << "widest digit " << digit;
        }
    }
}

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

// Clears every locale variable for one test and puts the caller's back afterwards.
class LocaleEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string pair = *entry;
            if (pair.rfind("LC_", 0) == 0 || pair.rfind("LANG=", 0) == 0) m_saved.push_back(pair);
        }
        for (const auto& pair : m_saved) unsetenv(pair.substr(0, pair.find('=')).c_str());
    }
    void TearDown() override {
        for (const char* name : kNames) unsetenv(name);
        for (const auto& pair : m_saved) {
            const auto eq = pair.find('=');
            setenv(pair.substr(0, eq).c_str(), pair.substr(eq + 1).c_str(), 1);
        }
    }
    static void Set(const std::vector<std::pair<const char*, const char*>>& variables) {
        for (const char* name : kNames) unsetenv(name);
        for (const auto& [name, value] : variables) setenv(name, value, 1);
    }

    static constexpr const char* kNames[] = {"LC_ALL", "LC_TIME", "LC_CTYPE", "LC_MESSAGES",
                                             "LANG"};

private:
    std::vector<std::string> m_saved;
};

struct TEnvironmentCase {
    std::vector<std::pair<const char*, const char*>> variables;
    const char* expected;  // 13:05:09
};

// The charset recoded from is LC_TIME's, whatever LC_CTYPE is; precedence and fallback are
// those of setlocale(LC_ALL, ""), as `date +%X` shows them.
TEST_F(LocaleEnvironment, TimeTextFollowsLcTimeAndItsCharset) {
    const std::vector<TEnvironmentCase> cases = {
        {{{"LANG", "C.UTF-8"}, {"LC_TIME", "el_GR.ISO-8859-7"}}, "01:05:09 μμ"},
        {{{"LANG", "C.UTF-8"}, {"LC_TIME", "ko_KR.EUC-KR"}}, "13시 05분 09초"},
        {{{"LANG", "ru_RU.KOI8-R"}, {"LC_TIME", "ko_KR.UTF-8"}}, "13시 05분 09초"},
        {{{"LANG", "ru_RU.KOI8-R"}, {"LC_TIME", "el_GR.ISO-8859-7"}}, "01:05:09 μμ"},
        {{{"LANG", "el_GR.ISO-8859-7"}, {"LC_CTYPE", "ko_KR.EUC-KR"}}, "01:05:09 μμ"},
        {{{"LANG", "el_GR.ISO-8859-7"}}, "01:05:09 μμ"},
        // LC_ALL wins over LC_TIME, LC_TIME over LANG.
        {{{"LC_ALL", "ko_KR.EUC-KR"}, {"LC_TIME", "el_GR.ISO-8859-7"}}, "13시 05분 09초"},
        {{{"LC_ALL", "en_US.UTF-8"}, {"LANG", "ko_KR.UTF-8"}}, "01:05:09 PM"},
        // A name that is not installed, in any category, leaves everything in C.
        {{{"LANG", "C.UTF-8"}, {"LC_TIME", "xx_NOWHERE.UTF-8"}}, "13:05:09"},
        {{{"LANG", "en_US.UTF-8"}, {"LC_CTYPE", "garbage"}}, "13:05:09"},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "el_GR"}}, "13:05:09"},
        {{{"LC_ALL", "garbage"}, {"LC_TIME", "en_US.UTF-8"}}, "13:05:09"},
        {{{"LANG", "garbage"}, {"LC_TIME", "en_US.UTF-8"}}, "13:05:09"},
        {{{"LANG", "en_US.UTF-8"}, {"LC_TIME", ""}}, "01:05:09 PM"},
    };
    for (const auto& c : cases) {
        Set(c.variables);
        std::string described;
        for (const auto& [name, value] : c.variables)
            described += std::string(name) + "=" + value + " ";
        EXPECT_EQ(FormatLongTime(At(13, 5, 9)), c.expected) << described;
    }
}

TEST(CurrentTimeText, IsATimeOfDay) {
    ASSERT_EQ(setenv("LC_ALL", "C", 1), 0);
    const std::string now = CurrentTimeText();
    unsetenv("LC_ALL");
    EXPECT_TRUE(std::regex_match(now, std::regex("[0-2][0-9]:[0-5][0-9]:[0-6][0-9]"))) << now;
}

#else  // Windows: locale names are "en-US", and the user's own is the user's default locale.

TEST_P(LongTimeFormat, FollowsTheLocale) {
    const auto& c = GetParam();
    EXPECT_EQ(FormatLongTime(At(c.hour, c.minute, c.second), c.locale), c.expected);
}

// Only the forms Windows and Wine agree on: the hour's leading zero in ru-RU, say, differs.
INSTANTIATE_TEST_SUITE_P(Locales, LongTimeFormat,
                         ::testing::Values(TLocaleCase{"en-US", 13, 5, 9, "1:05:09 PM"},
                                           TLocaleCase{"en-US", 0, 30, 0, "12:30:00 AM"},
                                           TLocaleCase{"en-US", 12, 0, 1, "12:00:01 PM"},
                                           TLocaleCase{"ru-RU", 13, 5, 9, "13:05:09"},
                                           TLocaleCase{"ru-RU", 23, 59, 58, "23:59:58"},
                                           TLocaleCase{"de-DE", 13, 5, 9, "13:05:09"},
                                           TLocaleCase{"de-DE", 10, 11, 12, "10:11:12"}));

TEST(LongTimeFormat, UnknownLocaleFallsBackToThePlainForm) {
    EXPECT_EQ(FormatLongTime(At(23, 59, 58), "xx-NOWHERE"), "23:59:58");
    EXPECT_EQ(FormatLongTime(At(7, 8, 9), "not a locale name"), "07:08:09");
}

TEST(LongTimeFormat, EmptyNameTakesTheUsersDefaultLocale) {
    wchar_t wide[LOCALE_NAME_MAX_LENGTH] = {};
    ASSERT_GT(GetUserDefaultLocaleName(wide, LOCALE_NAME_MAX_LENGTH), 0);
    std::string name;
    for (const wchar_t* c = wide; *c != L'\0'; ++c) name += static_cast<char>(*c);
    // Both halves of the day: a 12-hour locale tells them apart only by its marker.
    for (const int hour : {3, 15})
        EXPECT_EQ(FormatLongTime(At(hour, 4, 5)), FormatLongTime(At(hour, 4, 5), name.c_str()))
            << name;
}

// The samples reach the widest time of day the locale can write, in faces whose widest digit is
// any digit: compared with every second of a day, as the system formats it for the locale.
TEST(LongTimeSamples, ReachTheWidestTimeOfDay) {
    for (const char* name : {"en-US", "ru-RU", "ar-EG", "ja-JP"}) {
        SCOPED_TRACE(name);
        const std::vector<std::string> samples = LongTimeSamples(name);
        std::vector<std::string> day;
        for (int second = 0; second < 24 * 60 * 60; ++second) {
            std::string text =
                FormatLongTime(At(second / 3600, second / 60 % 60, second % 60), name);
            if (day.empty() || day.back() != text) day.push_back(std::move(text));
        }
        for (int digit = 0; digit < 10; ++digit) {
            int widestDay = 0;
            for (const std::string& text : day)
                widestDay = std::max(widestDay, MadeUpWidth(text, digit));
            int widestSample = 0;
            for (const std::string& sample : samples)
                widestSample = std::max(widestSample, MadeUpWidth(sample, digit));
            EXPECT_EQ(widestSample, widestDay) << "widest digit " << digit;
        }
    }
}

TEST(LongTimeSamples, CoverBothHalvesOfTheDay) {
    const auto samples = korvella::runtime::LongTimeSamples("en-US");
    bool am = false, pm = false;
    for (const auto& s : samples) {
        am = am || s.find("AM") != std::string::npos;
        pm = pm || s.find("PM") != std::string::npos;
    }
    EXPECT_TRUE(am && pm) << samples.size() << " samples";
}

TEST(CurrentTimeText, IsATimeOfDay) {
    const std::string now = CurrentTimeText();
    EXPECT_TRUE(std::regex_search(now, std::regex("[0-9]{1,2}:[0-5][0-9]:[0-6][0-9]"))) << now;
}

#endif

}  // namespace
