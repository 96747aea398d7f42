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
extern "C" char* kv_time_samples(const char* locale);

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
    // The page writes every hour with every minute (the seconds the same), hour by hour, in
    // one call; of those, the times TimeSamples.h lists are kept: Intl writes numbers digit by
    // digit, and the time asked of it names no zone.
    const std::string lines = Adopt(kv_time_samples(localeName));
    std::vector<std::string> samples;
    std::size_t from = 0;
    for (int line = 0; from <= lines.size(); ++line) {
        const std::size_t to = std::min(lines.find('\n', from), lines.size());
        if (IsSampleMinute(line % 60)) samples.emplace_back(lines, from, to - from);
        from = to + 1;
    }
    KeepDistinct(samples);
    return samples;
}

std::string CurrentTimeText() { return Adopt(kv_format_time("", -1, 0, 0)); }

}  // namespace korvella::runtime
