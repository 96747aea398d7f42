#include "runtime/TimeText.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>  // NOLINT(modernize-deprecated-headers): newlocale is POSIX, not <clocale>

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
            const char* format = nl_langinfo_l(T_FMT, m_loc);
            if (format == nullptr || *format == '\0') format = kPlainFormat;
            if (auto text = ToUtf8(Strftime(format, when, m_loc))) return *std::move(text);
        }
        // Without a usable locale, or with text the charset cannot read: the C locale's form,
        // which is ASCII and so valid UTF-8.
        return Strftime(kPlainFormat, when, nullptr);
    }

private:
    static constexpr const char* kPlainFormat = "%H:%M:%S";
    // iconv_open reports failure as (iconv_t)-1.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast,performance-no-int-to-ptr)
    static inline const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

    static std::string Strftime(const char* format, const std::tm& when, locale_t loc) {
        char buffer[128];
        const std::size_t length = loc != nullptr
                                       ? strftime_l(buffer, sizeof buffer, format, &when, loc)
                                       : std::strftime(buffer, sizeof buffer, format, &when);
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

}  // namespace

std::string FormatLongTime(const std::tm& when, const char* localeName) {
    return TTimeLocale(localeName).Format(when);
}

std::vector<std::string> LongTimeSamples(const char* localeName) {
    const TTimeLocale locale(localeName);
    // Today's date and zone, so that a format naming the zone names the one the stamps will.
    const std::time_t now = std::time(nullptr);
    std::tm when{};
    localtime_r(&now, &when);
    std::vector<std::string> samples;
    const auto add = [&](int hour, int minuteAndSecond) {
        when.tm_hour = hour;
        when.tm_min = when.tm_sec = minuteAndSecond;
        samples.push_back(locale.Format(when));
    };
    // Every hour (both halves of a 12-hour day, every hour digit) with every minute, the
    // seconds the same: each tens digit meets each units digit beside every hour.
    for (int hour = 0; hour < 24; ++hour)
        for (int value = 0; value < 60; ++value) add(hour, value);
    std::sort(samples.begin(), samples.end());
    samples.erase(std::unique(samples.begin(), samples.end()), samples.end());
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
