/*
 * Turns text into 32-bit integers and back, and writes a time of day as a locale spells it, in
 * UTF-8. Numbers go through a prefix test and then a digit loop with a limit. For times,
 * CurrentTimeText hands the local clock to FormatLongTime, which opens a locale, asks it for its
 * time format, has strftime_l fill that in and passes the bytes through ToUtf8. The locale is an
 * object of its own, so the process-wide one is left as it is.
 */
#include "runtime/SysUtils.h"

#include <charconv>
#include <cstring>
#include <limits>

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>  // NOLINT(modernize-deprecated-headers): newlocale is POSIX, not <clocale>

namespace korvella::runtime {
namespace {

constexpr std::int64_t kMaxMagnitude = std::numeric_limits<std::int32_t>::max();

int HexDigit(char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accumulates digits of `base` into a magnitude, refusing empty digit runs, any other
// character and anything above `limit`; the limit check per digit keeps it overflow-free for
// texts of any length (thousands of leading zeros included).
std::optional<std::int64_t> ReadMagnitude(std::string_view digits, int base,
                                          std::int64_t limit) noexcept {
    if (digits.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (char c : digits) {
        const int d = HexDigit(c);
        if (d < 0 || d >= base) return std::nullopt;
        // The value is within the limit before this step, so even times 16 it stays far inside 64
        // bits.
        value = value * base + d;
        if (value > limit) return std::nullopt;
    }
    return value;
}

// A locale_t that frees itself.
class TLocale {
public:
    explicit TLocale(const char* name)
        : m_loc(newlocale(LC_TIME_MASK | LC_CTYPE_MASK, name, nullptr)) {
        // The handle stays null only if "C" fails too, which is why FormatLongTime still tests
        // Get().
        if (m_loc == nullptr) m_loc = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, "C", nullptr);
    }
    ~TLocale() {
        if (m_loc != nullptr) freelocale(m_loc);
    }
    // A copy would free the same locale_t twice.
    TLocale(const TLocale&) = delete;
    TLocale& operator=(const TLocale&) = delete;
    [[nodiscard]] locale_t Get() const noexcept { return m_loc; }

private:
    locale_t m_loc;
};

bool IsAscii(const std::string& text) noexcept {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

// Recodes text from a legacy locale charset (a KOI8-R locale's AM/PM markers, say) to UTF-8.
std::string ToUtf8(const std::string& text, const char* codeset) {
    if (IsAscii(text) || std::strcmp(codeset, "UTF-8") == 0) return text;
    iconv_t cd = iconv_open("UTF-8", codeset);
    // iconv_open reports failure as (iconv_t)-1.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast,performance-no-int-to-ptr)
    if (cd == reinterpret_cast<iconv_t>(-1)) return text;
    std::string in = text;
    // UTF-8 needs at most four bytes a character, so each input byte has room for a whole one: 3
    // bytes in get 16 out.
    std::string out(in.size() * 4 + 4, '\0');
    char* src = in.data();
    char* dst = out.data();
    std::size_t srcLeft = in.size();
    std::size_t dstLeft = out.size();
    const std::size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    // A byte sequence iconv cannot convert gives back the whole original text, not a
    // half-converted one.
    if (rc == static_cast<std::size_t>(-1)) return text;
    // iconv lowers dstLeft by what it writes: of 16 bytes with 10 left, 6 are kept.
    out.resize(out.size() - dstLeft);
    return out;
}

}  // namespace

std::optional<std::int32_t> TryStrToInt(std::string_view text) noexcept {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    std::string_view rest = text.substr(i);
    if (rest.empty()) return std::nullopt;

    if (rest.front() == '+' || rest.front() == '-') {
        const bool negative = rest.front() == '-';
        // One more magnitude fits on the negative side: -2147483648.
        const auto magnitude =
            ReadMagnitude(rest.substr(1), 10, kMaxMagnitude + (negative ? 1 : 0));
        if (!magnitude) return std::nullopt;
        // Negated while still 64 bits wide: 2147483648 has no positive 32-bit form, but
        // -2147483648 fits.
        return static_cast<std::int32_t>(negative ? -*magnitude : *magnitude);
    }

    std::string_view hex;
    if (rest.front() == '$' || rest.front() == 'x' || rest.front() == 'X') {
        hex = rest.substr(1);
    } else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        hex = rest.substr(2);
    } else {
        // A leading zero alone does not change the base: "010" is 10, not 8.
        const auto magnitude = ReadMagnitude(rest, 10, kMaxMagnitude);
        if (!magnitude) return std::nullopt;
        return static_cast<std::int32_t>(*magnitude);
    }
    const auto magnitude = ReadMagnitude(hex, 16, kMaxMagnitude);
    if (!magnitude) return std::nullopt;
    return static_cast<std::int32_t>(*magnitude);
}

std::int32_t StrToIntDef(std::string_view text, std::int32_t fallback) noexcept {
    return TryStrToInt(text).value_or(fallback);
}

std::string IntToStr(std::int64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string FormatLongTime(const std::tm& when, const char* localeName) {
    const TLocale loc(localeName);
    if (loc.Get() == nullptr) return {};
    // This string belongs to the locale, so it must not be used once loc is destroyed.
    const char* format = nl_langinfo_l(T_FMT, loc.Get());
    if (format == nullptr || *format == '\0') format = "%H:%M:%S";
    char buffer[128];
    // The result is 0 when the text does not fit the buffer, whose contents are then unspecified;
    // building the string from the length gives an empty text in that case.
    const std::size_t length = strftime_l(buffer, sizeof buffer, format, &when, loc.Get());
    return ToUtf8(std::string(buffer, length), nl_langinfo_l(CODESET, loc.Get()));
}

std::string CurrentTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own struct, where localtime would share a static one between
    // threads.
    localtime_r(&now, &local);
    return FormatLongTime(local);
}

}  // namespace korvella::runtime
