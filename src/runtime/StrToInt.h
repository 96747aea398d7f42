// Whole numbers as text: the count box's text-to-integer conversion, and decimal text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvella::runtime {

// Reads a signed 32-bit whole number the way the count box spells it: optional leading spaces,
// then either an optional sign and decimal digits, or (without a sign) hexadecimal digits after
// "$", "x", "X", "0x" or "0X". Anything else, including trailing characters and numbers beyond
// the signed 32-bit range, gives no value.
[[nodiscard]] std::optional<std::int32_t> TryStrToInt(std::string_view text) noexcept;

// TryStrToInt, with `fallback` in place of a failed conversion.
[[nodiscard]] std::int32_t StrToIntDef(std::string_view text, std::int32_t fallback) noexcept;

// Decimal text of a whole number, without grouping or padding.
[[nodiscard]] std::string IntToStr(std::int64_t value);

}  // namespace korvella::runtime
