#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <set>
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

#include "runtime/TimeSamples.h"
#include "runtime/TimeText.h"

namespace {

using korvella::runtime::CurrentTimeText;
using korvella::runtime::FormatLongTime;
using korvella::runtime::LongTimeSamples;

constexpr int kSecondsADay = 24 * 60 * 60;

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

// How a locale writes the time of day, to check a text against the clock: {H} the hour 00-23,
// {G} 0-23, {I} 01-12, {h} 1-12, {M} and {S} the minutes and seconds 00-59, {m} and {s} 0-59,
// {p} the marker of the day's half (`am` before noon, `pm` after).
struct TFormCase {
    const char* locale = "";
    const char* form = "";
    const char* am = "";
    const char* pm = "";
};

std::string Written(const TFormCase& c, int hour, int minute, int second) {
    std::string text;
    const auto number = [&text](int value, bool padded) {
        if (padded && value < 10) text += '0';
        text += std::to_string(value);
    };
    const int twelve = hour % 12 == 0 ? 12 : hour % 12;
    for (const char* f = c.form; *f != '\0'; ++f) {
        if (*f != '{') {
            text += *f;
            continue;
        }
        const char field = f[1];
        f += 2;  // the closing brace
        switch (field) {
            case 'H':
                number(hour, true);
                break;
            case 'G':
                number(hour, false);
                break;
            case 'I':
                number(twelve, true);
                break;
            case 'h':
                number(twelve, false);
                break;
            case 'M':
                number(minute, true);
                break;
            case 'm':
                number(minute, false);
                break;
            case 'S':
                number(second, true);
                break;
            case 's':
                number(second, false);
                break;
            case 'p':
                text += hour < 12 ? c.am : c.pm;
                break;
            default:
                ADD_FAILURE() << "no field {" << field << "} in " << c.form;
        }
    }
    return text;
}

// A made-up face: a width for every byte of UTF-8 text (a character is as wide as its bytes).
using TFace = std::array<int, 256>;

// Faces whose digits (and markers and names) rank in many orders, so that the widest time of
// day differs from face to face: each digit in turn the widest of digits otherwise alike, then
// faces with a random (seeded) width for every byte.
std::vector<TFace> Faces() {
    std::vector<TFace> faces;
    for (int widest = 0; widest < 10; ++widest) {
        TFace face;
        face.fill(2);
        face[static_cast<unsigned char>('0' + widest)] = 3;
        faces.push_back(face);
    }
    std::mt19937 random(1);
    std::uniform_int_distribution<int> width(1, 16);
    for (int i = 0; i < 24; ++i) {
        TFace face;
        for (int& w : face) w = width(random);
        faces.push_back(face);
    }
    return faces;
}

// The widest of `texts` in each face.
std::vector<int> Widest(const std::vector<std::string>& texts, const std::vector<TFace>& faces) {
    std::vector<int> widest(faces.size(), 0);
    // Plain pointers: a day's texts are many, and the tests are built unoptimised.
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const int* face = faces[i].data();
        int most = 0;
        for (const std::string& text : texts) {
            const char* bytes = text.data();
            int width = 0;
            for (std::size_t b = 0, n = text.size(); b < n; ++b)
                width += face[static_cast<unsigned char>(bytes[b])];
            most = std::max(most, width);
        }
        widest[i] = most;
    }
    return widest;
}

// The locale's long time for every second of a day (today's date, where the format shows
// one), as the system formats it: what the samples are checked against.
std::vector<std::string> EveryTextOfTheDay(const char* locale);

// The samples reach the widest time of day the locale writes, in every face, and are texts the
// locale writes, each once.
void ExpectSamplesReachTheWidest(const char* locale) {
    SCOPED_TRACE(locale);
    const std::vector<std::string> samples = LongTimeSamples(locale);
    const std::vector<std::string> day = EveryTextOfTheDay(locale);
    ASSERT_FALSE(day.empty());
    const std::vector<TFace> faces = Faces();
    EXPECT_EQ(Widest(samples, faces), Widest(day, faces)) << samples.size() << " samples";
    std::set<std::string> unseen(samples.begin(), samples.end());
    EXPECT_EQ(unseen.size(), samples.size()) << "a text measured twice";
    for (const std::string& text : day) unseen.erase(text);
    EXPECT_TRUE(unseen.empty()) << "not a time of day: " << *unseen.begin();
}

// Each text once, the first of each where it stood: with repeats next to each other and far
// apart, and many texts (a full table of them).
TEST(SampleTimes, KeepDistinctKeepsTheFirstOfEach) {
    struct TCase {
        const char* Name;
        std::vector<std::string> Texts;
        std::vector<std::string> Kept;
    };
    std::vector<std::string> many;
    std::vector<std::string> manyOnce;
    for (int i = 0; i < 3000; ++i) {
        many.push_back(std::to_string(i % 1000) + ":00");
        if (i < 1000) manyOnce.push_back(many.back());
    }
    const std::vector<TCase> cases = {
        {"none", {}, {}},
        {"all distinct, in their order", {"b", "a", "c"}, {"b", "a", "c"}},
        {"repeats", {"1:00", "1:00", "2:00", "1:00", "", "2:00", ""}, {"1:00", "2:00", ""}},
        {"many", many, manyOnce},
    };
    for (TCase c : cases) {
        korvella::runtime::KeepDistinct(c.Texts);
        EXPECT_EQ(c.Texts, c.Kept) << c.Name;
    }
}

// The sample rule itself, in forms beyond the locales' own: a user's own format on Windows may
// drop the leading zeros, and markers may stand first and differ in width.
TEST(SampleTimes, ReachTheWidestInEveryForm) {
    const TFormCase forms[] = {
        {"", "{H}:{M}:{S}"},
        {"", "{h}:{M}:{S} {p}", "AM", "PM"},
        {"", "{G}:{m}:{s}"},
        {"", "{p} {h}:{m}:{s}", "午前", "午後"},
    };
    const std::vector<TFace> faces = Faces();
    for (const TFormCase& form : forms) {
        SCOPED_TRACE(form.form);
        std::vector<std::string> samples;
        korvella::runtime::ForEachSampleTime(false, [&](int hour, int minuteAndSecond) {
            samples.push_back(Written(form, hour, minuteAndSecond, minuteAndSecond));
        });
        std::vector<std::string> day;
        day.reserve(kSecondsADay);
        for (int second = 0; second < kSecondsADay; ++second)
            day.push_back(Written(form, second / 3600, second / 60 % 60, second % 60));
        EXPECT_EQ(Widest(samples, faces), Widest(day, faces)) << samples.size() << " samples";
    }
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

INSTANTIATE_TEST_SUITE_P(
    Locales, LongTimeFormat,
    ::testing::Values(TLocaleCase{"C", 13, 5, 9, "13:05:09"}, TLocaleCase{"C", 0, 0, 0, "00:00:00"},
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
                      TLocaleCase{"ru_RU.KOI8-R", 13, 5, 9, "13:05:09"},
                      // Numerals of the locale's own, written as words.
                      TLocaleCase{"lzh_TW.UTF-8", 18, 25, 9, "十八時廿五分九秒"}));

// One time zone for one test (tzset reads TZ again); the caller's is put back afterwards.
class TimeZone : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* zone = std::getenv("TZ")) m_saved = zone;
        Use("UTC");
    }
    void TearDown() override {
        if (m_saved)
            setenv("TZ", m_saved->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    static void Use(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    std::optional<std::string> m_saved;
};

std::vector<std::string> EveryTextOfTheDay(const char* locale) {
    locale_t loc = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, locale, nullptr);
    if (loc == nullptr) return {};
    const char* format = nl_langinfo_l(T_FMT, loc);
    const std::time_t now = std::time(nullptr);
    std::tm when{};
    localtime_r(&now, &when);
    std::vector<std::string> texts;
    texts.reserve(kSecondsADay);
    for (int second = 0; second < kSecondsADay; ++second) {
        when.tm_hour = second / 3600;
        when.tm_min = second / 60 % 60;
        when.tm_sec = second % 60;
        char buffer[128];
        texts.emplace_back(buffer, strftime_l(buffer, std::size(buffer), format, &when, loc));
    }
    freelocale(loc);
    return texts;
}

// In UTF-8 locales only, where the day's texts are bytes alike the samples'; in one zone.
TEST_F(TimeZone, SamplesReachTheWidestTimeOfDay) {
    for (const char* name :
         {"C", "en_US.UTF-8", "ru_RU.UTF-8", "ar_EG.UTF-8", "ja_JP.UTF-8", "lzh_TW.UTF-8"}) {
        ASSERT_TRUE(LocaleAvailable(name)) << name << " is not installed";
        ExpectSamplesReachTheWidest(name);
    }
}

// A zone's names over the coming `days` days, hour by hour.
std::set<std::string> ZoneNames(int days) {
    std::set<std::string> names;
    const std::time_t now = std::time(nullptr);
    for (int hour = 0; hour <= days * 24; ++hour) {
        const std::time_t when = now + static_cast<std::time_t>(hour) * 3600;
        std::tm local{};
        localtime_r(&when, &local);
        names.insert(local.tm_zone);
    }
    return names;
}

// A format that names the zone (ar_EG's "%Z %I:%M:%S %p") gets the same times of day under
// each name the zone takes in the year: a run goes on across a change to or from summer time.
TEST_F(TimeZone, SamplesNameEachZoneOfTheYear) {
    ASSERT_TRUE(LocaleAvailable("ar_EG.UTF-8"));
    const auto timesByName = [] {
        std::map<std::string, std::set<std::string>> times;
        for (const std::string& sample : LongTimeSamples("ar_EG.UTF-8")) {
            const auto space = sample.find(' ');
            times[sample.substr(0, space)].insert(sample.substr(space + 1));
        }
        return times;
    };
    const std::set<std::string> times = timesByName().at("UTC");
    // Summer time in the north, in the south, one that is the winter's (Dublin), one for a
    // month (Casablanca's at Ramadan), and none.
    for (const char* zone : {"Africa/Cairo", "Australia/Sydney", "Europe/Dublin",
                             "Africa/Casablanca", "America/Sao_Paulo"}) {
        SCOPED_TRACE(zone);
        Use(zone);
        const std::set<std::string> year = ZoneNames(365);
        const std::set<std::string> yearAndAWeek = ZoneNames(372);
        std::set<std::string> named;
        for (const auto& [name, nameTimes] : timesByName()) {
            named.insert(name);
            EXPECT_TRUE(yearAndAWeek.count(name) == 1) << name << " is not the zone's";
            EXPECT_EQ(nameTimes, times) << name;
        }
        for (const std::string& name : year) EXPECT_TRUE(named.count(name) == 1) << name;
        if (std::string(zone) != "America/Sao_Paulo") {
            EXPECT_GE(year.size(), 2U);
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

// In a process of its own: the clock's text in the locale `c` names, against the clock; ends
// the process with 0 when they agree, else with 1 and what the text reads.
[[noreturn]] void CheckTheClockTextAndExit(const TFormCase& c) {
    setenv("LC_ALL", c.locale, 1);
    // Half an hour off UTC, all year: the local time is not the universal one.
    setenv("TZ", "Asia/Kolkata", 1);
    tzset();
    const std::time_t before = std::time(nullptr);
    const std::string text = CurrentTimeText();
    const std::time_t after = std::time(nullptr);
    for (std::time_t t = before; t <= after; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        if (text == Written(c, local.tm_hour, local.tm_min, local.tm_sec)) std::exit(0);
    }
    std::cerr << c.locale << " reads \"" << text << "\"\n";
    std::exit(1);
}

// The program's clock text, in a process of its own for each locale (the user's locale is
// read once a run): the clock's time of day, with the locale's digits, separators and markers.
TEST(CurrentTimeText, WritesTheClockInTheLocalesForm) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const TFormCase cases[] = {
        {"C", "{H}:{M}:{S}"},
        {"ru_RU.UTF-8", "{H}:{M}:{S}"},
        {"en_US.UTF-8", "{I}:{M}:{S} {p}", "AM", "PM"},
        {"ar_EG.UTF-8", "IST {I}:{M}:{S} {p}", "ص", "م"},
        {"ja_JP.UTF-8", "{H}時{M}分{S}秒"},
        {"el_GR.ISO-8859-7", "{I}:{M}:{S} {p}", "πμ", "μμ"},
        {"ko_KR.EUC-KR", "{H}시 {M}분 {S}초"},
    };
    for (const TFormCase& c : cases)
        EXPECT_EXIT(CheckTheClockTextAndExit(c), ::testing::ExitedWithCode(0), "") << c.locale;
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

std::wstring Wide(const char* text) { return std::wstring(text, text + std::strlen(text)); }

std::vector<std::string> EveryTextOfTheDay(const char* locale) {
    const std::wstring name = Wide(locale);
    std::vector<std::string> texts;
    texts.reserve(kSecondsADay);
    for (int second = 0; second < kSecondsADay; ++second) {
        SYSTEMTIME time{};
        time.wYear = 2000;
        time.wMonth = 1;
        time.wDay = 1;
        time.wHour = static_cast<WORD>(second / 3600);
        time.wMinute = static_cast<WORD>(second / 60 % 60);
        time.wSecond = static_cast<WORD>(second % 60);
        wchar_t wide[128];
        const int length = GetTimeFormatEx(name.c_str(), 0, &time, nullptr, wide,
                                           static_cast<int>(std::size(wide)));
        if (length <= 1) return {};
        char narrow[512];
        const int size = WideCharToMultiByte(CP_UTF8, 0, wide, length - 1, narrow,
                                             static_cast<int>(std::size(narrow)), nullptr, nullptr);
        texts.emplace_back(narrow, static_cast<std::size_t>(size));
    }
    return texts;
}

TEST(LongTimeSamples, ReachTheWidestTimeOfDay) {
    for (const char* name : {"en-US", "ru-RU", "de-DE", "ar-EG", "ja-JP"})
        ExpectSamplesReachTheWidest(name);
}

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

// The tests' wine prefix is made with LANG=en_US.UTF-8, so the user's locale is en-US: the
// clock's time of day in its form, the hour without its leading zero.
TEST(CurrentTimeText, WritesTheClockInTheUsersForm) {
    wchar_t wide[LOCALE_NAME_MAX_LENGTH] = {};
    ASSERT_GT(GetUserDefaultLocaleName(wide, LOCALE_NAME_MAX_LENGTH), 0);
    ASSERT_EQ(std::wstring(wide), L"en-US") << "the test prefix's locale";
    const TFormCase form{"en-US", "{h}:{M}:{S} {p}", "AM", "PM"};
    SYSTEMTIME before{};
    GetLocalTime(&before);
    const std::string text = CurrentTimeText();
    SYSTEMTIME after{};
    GetLocalTime(&after);
    EXPECT_TRUE(text == Written(form, before.wHour, before.wMinute, before.wSecond) ||
                text == Written(form, after.wHour, after.wMinute, after.wSecond))
        << text;
}

#endif

}  // namespace
