// The time text in the browser: the page cannot read the system's regional settings, so the
// time is written as the browser's locale data writes it for the user's languages
// (Intl.DateTimeFormat, with the hour, minute and second fields asked for by name).
#include <algorithm>
#include <cstdlib>

#include "runtime/TimeSamples.h"
#include "runtime/TimeText.h"

// The page's side (in the web back end's glue, korvella.js): `when` (the current time, when
// `hour` is negative) as Intl writes it, malloc'ed. `locale` empty: the user's languages
// (navigator.languages), else one BCP 47 tag; a locale the browser does not know falls back, as
// Intl does, to the browser's default.
extern "C" char* kv_format_time(const char* locale, int hour, int minute, int second);
// The same for every hour with every minute, the seconds the same, one a line.
extern "C" char* kv_time_samples(const char* locale, const char* minutes);

namespace korvella::runtime {
namespace {

// A UTF-8 string malloc'ed by the page, taken over and freed.
std::string Adopt(char* text) {
    if (text == nullptr) return {};
    std::string result(text);
    std::free(text);  // NOLINT(cppcoreguidelines-no-malloc): the page's malloc
    return result;
}

}  // namespace

std::string FormatLongTime(const std::tm& when, const char* localeName) {
    return Adopt(kv_format_time(localeName, when.tm_hour, when.tm_min, when.tm_sec));
}

std::vector<std::string> LongTimeSamples(const char* localeName) {
    // The page writes every hour with each sample minute (the seconds the same) in one call,
    // one a line: Intl writes numbers digit by digit, and the time asked of it names no zone.
    // Which minutes: a mask of 60, '1' for a sample minute.
    std::string minutes(60, '0');
    for (int minute = 0; minute < 60; ++minute)
        if (IsSampleMinute(minute)) minutes[static_cast<std::size_t>(minute)] = '1';
    const std::string lines = Adopt(kv_time_samples(localeName, minutes.c_str()));
    std::vector<std::string> samples;
    std::size_t from = 0;
    while (from <= lines.size()) {
        const std::size_t to = std::min(lines.find('\n', from), lines.size());
        samples.emplace_back(lines, from, to - from);
        from = to + 1;
    }
    KeepDistinct(samples);
    return samples;
}

std::string CurrentTimeText() { return Adopt(kv_format_time("", -1, 0, 0)); }

}  // namespace korvella::runtime
