// Fuzzes the count box's conversion against a reference built differently: a regular expression
// for the grammar and digit-string comparison for the range, no arithmetic that could overflow.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>

#include "runtime/StrToInt.h"

namespace {

std::string StripLeadingZeros(const std::string& digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? "0" : digits.substr(first);
}

// Is the decimal digit string `a` <= `b` (both without leading zeros)?
bool NotAbove(const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a <= b;
}

std::optional<std::int64_t> Reference(const std::string& text) {
    static const std::regex decimal("^ *([+-]?)([0-9]+)$");
    static const std::regex hex("^ *(\\$|x|X|0x|0X)([0-9a-fA-F]+)$");
    std::smatch m;
    if (std::regex_match(text, m, decimal)) {
        const bool negative = m[1] == "-";
        const std::string digits = StripLeadingZeros(m[2]);
        if (!NotAbove(digits, negative ? "2147483648" : "2147483647")) return std::nullopt;
        const std::int64_t magnitude = std::strtoll(digits.c_str(), nullptr, 10);
        return negative ? -magnitude : magnitude;
    }
    if (std::regex_match(text, m, hex)) {
        const std::string digits = StripLeadingZeros(m[2]);
        if (digits.size() > 8) return std::nullopt;
        const std::int64_t value = std::strtoll(digits.c_str(), nullptr, 16);
        if (value > 2147483647) return std::nullopt;
        return value;
    }
    return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(data, data + size);
    const auto expected = Reference(text);
    const auto actual = korvella::runtime::TryStrToInt(text);
    if (expected.has_value() != actual.has_value() || (expected && *expected != *actual)) {
        std::abort();
    }
    if (korvella::runtime::StrToIntDef(text, 0) != (actual ? *actual : 0)) std::abort();
    return 0;
}
