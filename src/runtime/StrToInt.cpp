/*
 * Converts between text and whole numbers, reporting unreadable text as an empty optional rather
 * than through an exception. TryStrToInt skips leading spaces, picks the base from the prefix and
 * hands the remaining digits to ReadMagnitude, which tests each one with HexDigit and stops as
 * soon as the limit is passed. StrToIntDef swaps a failure for the caller's value. No state is
 * kept between calls.
 */
#include "runtime/StrToInt.h"

#include <charconv>
#include <iterator>
#include <limits>

namespace korvella::runtime {
namespace {

// Held in 64 bits, so that adding one for the negative side cannot overflow.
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
        // HexDigit also knows a to f, so the base test is what refuses "1a" in decimal.
        if (d < 0 || d >= base) return std::nullopt;
        value = value * base + d;
        if (value > limit) return std::nullopt;
    }
    return value;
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
        return static_cast<std::int32_t>(negative ? -*magnitude : *magnitude);
    }

    // A prefix with nothing after it, such as "$" or "0x", leaves this empty, and ReadMagnitude
    // refuses it.
    std::string_view hex;
    if (rest.front() == '$' || rest.front() == 'x' || rest.front() == 'X') {
        hex = rest.substr(1);
    } else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        hex = rest.substr(2);
    } else {
        const auto magnitude = ReadMagnitude(rest, 10, kMaxMagnitude);
        if (!magnitude) return std::nullopt;
        return static_cast<std::int32_t>(*magnitude);
    }
    // Hexadecimal does not wrap to negative: "$7FFFFFFF" gives 2147483647, "$80000000" no value.
    const auto magnitude = ReadMagnitude(hex, 16, kMaxMagnitude);
    if (!magnitude) return std::nullopt;
    return static_cast<std::int32_t>(*magnitude);
}

std::int32_t StrToIntDef(std::string_view text, std::int32_t fallback) noexcept {
    return TryStrToInt(text).value_or(fallback);
}

std::string IntToStr(std::int64_t value) {
    // The longest text, "-9223372036854775808", takes 20 characters, and to_chars adds no
    // terminator.
    char buffer[24];
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), value);
    return std::string(buffer, result.ptr);
}

}  // namespace korvella::runtime
