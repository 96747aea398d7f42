// The time of day as the user's locale writes it: its long time format (hours, minutes and
// seconds). One header, one source per system: TimeTextPosix.cpp reads the POSIX locale,
// TimeTextWin32.cpp the user's Windows locale.
#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace korvella::runtime {

// `when` in the long time format (hours, minutes and seconds) of the named locale, as UTF-8.
// An empty name means the user's own locale. On POSIX systems the name is an LC_TIME locale
// ("ru_RU.UTF-8"), the user's own is taken from the environment as setlocale(LC_ALL, "") takes
// it, and the text is recoded from that locale's own charset (LC_TIME's, not LC_CTYPE's); on
// Windows it is a locale name ("ru-RU") and the user's own is the user's default locale. A
// locale that cannot be loaded falls back to the plain 24-hour form "%H:%M:%S".
[[nodiscard]] std::string FormatLongTime(const std::tm& when, const char* localeName = "");

// The long time texts of the named locale (as FormatLongTime names it) for a set of times that
// together reach the widest the format can write in any face (TimeSamples.h says which), each
// text once; where the format names the zone, with each name the zone takes in the year from
// today (standard and summer time). What a status line must have room for, whatever the time.
[[nodiscard]] std::vector<std::string> LongTimeSamples(const char* localeName = "");

// The current local time of day in the user's long time format. The user's locale is read
// from the environment on the first call only.
[[nodiscard]] std::string CurrentTimeText();

}  // namespace korvella::runtime
