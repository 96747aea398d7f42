#include "runtime/TimeText.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>  // NOLINT(modernize-deprecated-headers): newlocale is POSIX, not <clocale>

#include "runtime/TimeSamples.h"

namespace korvella::runtime {
namespace {

// The locale the long time is formatted in, with the converter from its charset to UTF-8.
// strftime writes LC_TIME's texts (a Greek "πμ", Korean "시") in the charset of the locale
// LC_TIME names, whatever LC_CTYPE says; so the locale built here takes its LC_CTYPE from the
// LC_TIME locale too, and its codeset is the one to recode from.
class TTimeLocale {
public:
    // `name` empty: the environment's locale, resolved as setlocale(LC_ALL, "") does (LC_ALL,
    // then LC_TIME, then LANG; one category that cannot be loaded leaves the whole program in
    // the C locale, as it leaves every other program).
    explicit TTimeLocale(const char* name) {
        if (*name == '\0') {
            m_loc = newlocale(LC_ALL_MASK, "", nullptr);
            if (m_loc != nullptr) {
                // Copied: the name lives inside m_loc, which the next call replaces.
                const std::string timeName = nl_langinfo_l(_NL_LOCALE_NAME(LC_TIME), m_loc);
                // On failure newlocale leaves m_loc as it was: LC_CTYPE's charset is the best
                // guess left.
                if (locale_t both = newlocale(LC_CTYPE_MASK, timeName.c_str(), m_loc)) m_loc = both;
            }
        } else {
            m_loc = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, name, nullptr);
        }
        if (m_loc == nullptr) m_loc = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, "C", nullptr);
        if (m_loc == nullptr) return;
        const char* codeset = nl_langinfo_l(CODESET, m_loc);
        m_isUtf8 = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
        if (codeset != nullptr && !m_isUtf8) m_toUtf8 = iconv_open("UTF-8", codeset);
    }
    ~TTimeLocale() {
        if (m_toUtf8 != kNoConverter) iconv_close(m_toUtf8);
        if (m_loc != nullptr) freelocale(m_loc);
    }
    TTimeLocale(const TTimeLocale&) = delete;
    TTimeLocale& operator=(const TTimeLocale&) = delete;

    [[nodiscard]] std::string Format(const std::tm& when) const {
        if (m_loc != nullptr) {
            if (auto text = ToUtf8(Strftime(TimeFormat(), when, m_loc))) return *std::move(text);
        }
        // Without a usable locale, or with text the charset cannot read: the C locale's form,
        // which is ASCII and so valid UTF-8.
        return Strftime(kPlainFormat, when, nullptr);
    }

    // Does the format write numbers in the locale's own numerals (%O: its table of alternative
    // digits, which may be words) rather than digit by digit?
    [[nodiscard]] bool WritesOwnNumerals() const {
        if (m_loc == nullptr) return false;
        const char* digits = nl_langinfo_l(ALT_DIGITS, m_loc);
        if (digits == nullptr || *digits == '\0') return false;
        std::string format = TimeFormat();
        // %r is the locale's 12-hour form, which is a format of its own.
        if (format.find("%r") != std::string::npos) format += nl_langinfo_l(T_FMT_AMPM, m_loc);
        return format.find("%O") != std::string::npos;
    }

private:
    [[nodiscard]] const char* TimeFormat() const {
        const char* format = nl_langinfo_l(T_FMT, m_loc);
        return format == nullptr || *format == '\0' ? kPlainFormat : format;
    }

    static constexpr const char* kPlainFormat = "%H:%M:%S";
    // iconv_open reports failure as (iconv_t)-1.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast,performance-no-int-to-ptr)
    static inline const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

    static std::string Strftime(const char* format, const std::tm& when, locale_t loc) {
        char buffer[128];
        const std::size_t length = loc != nullptr
                                       ? strftime_l(buffer, std::size(buffer), format, &when, loc)
                                       : std::strftime(buffer, std::size(buffer), format, &when);
        return std::string(buffer, length);
    }

    static bool IsAscii(const std::string& text) noexcept {
        for (unsigned char c : text)
            if (c >= 0x80) return false;
        return true;
    }

    // Nothing when the text is not valid in the locale's charset (or there is no converter).
    [[nodiscard]] std::optional<std::string> ToUtf8(std::string text) const {
        if (m_isUtf8 || IsAscii(text)) return text;
        if (m_toUtf8 == kNoConverter) return std::nullopt;
        iconv(m_toUtf8, nullptr, nullptr, nullptr, nullptr);  // a fresh shift state
        std::string out(text.size() * 4 + 8, '\0');
        char* src = text.data();
        char* dst = out.data();
        std::size_t srcLeft = text.size();
        std::size_t dstLeft = out.size();
        if (iconv(m_toUtf8, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) ||
            iconv(m_toUtf8, nullptr, nullptr, &dst, &dstLeft) == static_cast<std::size_t>(-1))
            return std::nullopt;
        out.resize(out.size() - dstLeft);
        return out;
    }

    locale_t m_loc = nullptr;
    bool m_isUtf8 = false;
    iconv_t m_toUtf8 = kNoConverter;
};

bool SameZone(const std::tm& a, const std::tm& b) noexcept {
    return a.tm_isdst == b.tm_isdst && a.tm_gmtoff == b.tm_gmtoff &&
           std::strcmp(a.tm_zone != nullptr ? a.tm_zone : "",
                       b.tm_zone != nullptr ? b.tm_zone : "") == 0;
}

// One local date for each way the format writes the zone in the year from today: a format that
// names the zone (or its offset) writes a standard and a summer time name, and a run of the
// program may go on across the change. Formats that leave the zone out get today alone.
std::vector<std::tm> ZoneDaysOfTheYear(const TTimeLocale& locale) {
    constexpr std::time_t kWeek = std::time_t{7} * 24 * 60 * 60;
    // A zone's rules keep a name for a month or more (the shortest, Casablanca's at Ramadan,
    // for about a month): a week's step finds each.
    constexpr int kWeeks = 53;
    const std::time_t now = std::time(nullptr);
    std::vector<std::tm> zones;
    std::vector<std::tm> days;
    std::vector<std::string> probes;
    for (int week = 0; week <= kWeeks; ++week) {
        const std::time_t when = now + week * kWeek;
        std::tm local{};
        if (localtime_r(&when, &local) == nullptr) break;
        bool seen = false;
        for (const std::tm& zone : zones) seen = seen || SameZone(zone, local);
        if (seen) continue;
        zones.push_back(local);
        // Two zones the format writes alike (it names neither) need one set of samples.
        std::tm probe = local;
        probe.tm_hour = probe.tm_min = probe.tm_sec = 0;
        std::string text = locale.Format(probe);
        if (std::find(probes.begin(), probes.end(), text) != probes.end()) continue;
        probes.push_back(std::move(text));
        days.push_back(local);
    }
    return days;
}

}  // namespace

std::string FormatLongTime(const std::tm& when, const char* localeName) {
    return TTimeLocale(localeName).Format(when);
}

std::vector<std::string> LongTimeSamples(const char* localeName) {
    const TTimeLocale locale(localeName);
    const bool everyMinute = locale.WritesOwnNumerals();
    std::vector<std::string> samples;
    for (std::tm when : ZoneDaysOfTheYear(locale))
        ForEachSampleTime(everyMinute, [&](int hour, int minuteAndSecond) {
            when.tm_hour = hour;
            when.tm_min = when.tm_sec = minuteAndSecond;
            samples.push_back(locale.Format(when));
        });
    KeepDistinct(samples);
    return samples;
}

std::string CurrentTimeText() {
    // Built once: the environment does not change while the program runs, and building a
    // locale costs far more than formatting with it (tens of microseconds under C.UTF-8).
    static const TTimeLocale userLocale("");
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return userLocale.Format(local);
}

}  // namespace korvella::runtime
