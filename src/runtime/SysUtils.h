// Korvella runtime helpers: text-to-integer conversion and the locale's long time text.
#pragma once

#include <cstdint>
#include <ctime>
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

// `when` in the long time format (hours, minutes and seconds) of the named LC_TIME locale, as
// UTF-8, recoded from that locale's own charset. An empty name means the user's own locale,
// taken from the environment as setlocale(LC_ALL, "") takes it (so LC_TIME's charset, not
// LC_CTYPE's, is the one recoded from); a locale that cannot be loaded falls back to the C
// locale's format.
[[nodiscard]] std::string FormatLongTime(const std::tm& when, const char* localeName = "");

// The current local time of day in the user's long time format. The user's locale is read
// from the environment on the first call only.
[[nodiscard]] std::string CurrentTimeText();

}  // namespace korvella::runtime
