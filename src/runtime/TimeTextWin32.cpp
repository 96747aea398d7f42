/*
 * Writes a time of day as UTF-8 through GetTimeFormatEx. A time enters as a std::tm or from the
 * system clock, becomes a SYSTEMTIME, and is formatted under a locale name that LocaleFor has
 * resolved. Where the name is refused or the call fails, Plain writes the digits instead, so a
 * caller gets a readable time either way. No state is kept between calls, and the user's default
 * locale is asked for anew each time.
 */
#include <windows.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "runtime/TimeSamples.h"
#include "runtime/TimeText.h"

namespace korvella::runtime {
namespace {

// With -1 as the input length the count includes the terminating null: 0 is a failure and 1 an
// empty text, and both give an empty result.
std::wstring Widen(const char* text) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    if (length <= 1) return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
    wide.resize(static_cast<std::size_t>(length) - 1);
    return wide;
}

// `length` leaves out the terminator, so none is counted or written. Zero returns early because
// the API takes a zero length as an error.
std::string Narrow(const wchar_t* text, int length) {
    if (length <= 0) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, narrow.data(), size, nullptr, nullptr);
    return narrow;
}

// Pads each part to two digits: 9, 5, 0 gives "09:05:00".
std::string Plain(int hour, int minute, int second) {
    std::string text;
    for (const int part : {hour, minute, second}) {
        if (!text.empty()) text += ':';
        if (part >= 0 && part < 10) text += '0';
        text += std::to_string(part);
    }
    return text;
}

// The locale's name for GetTimeFormatEx: the user's default for an empty name; nothing for a
// name the system does not know.
bool LocaleFor(const char* name, std::wstring& wide, const wchar_t*& locale) {
    if (name == nullptr || *name == '\0') {
        locale = LOCALE_NAME_USER_DEFAULT;
        return true;
    }
    // `locale` will point into `wide`, so the caller must keep `wide` alive and unchanged for as
    // long as it uses `locale`.
    wide = Widen(name);
    if (wide.empty() || IsValidLocaleName(wide.c_str()) == FALSE) return false;
    locale = wide.c_str();
    return true;
}

std::string Format(const wchar_t* locale, const SYSTEMTIME& time) {
    wchar_t buffer[128];
    const int written =
        GetTimeFormatEx(locale, 0, &time, nullptr, buffer, static_cast<int>(std::size(buffer)));
    // The count includes the terminator, so 1 is an empty text and 0 a failure.
    if (written <= 1) return Plain(time.wHour, time.wMinute, time.wSecond);
    return Narrow(buffer, written - 1);
}

SYSTEMTIME FromTm(const std::tm& when) {
    SYSTEMTIME time{};
    // GetTimeFormatEx checks the date too; any valid one does for a time of day.
    time.wYear = 2000;
    time.wMonth = 1;
    time.wDay = 1;
    time.wHour = static_cast<WORD>(std::clamp(when.tm_hour, 0, 23));
    time.wMinute = static_cast<WORD>(std::clamp(when.tm_min, 0, 59));
    // A std::tm may hold second 60 for a leap second, which SYSTEMTIME does not allow; it is
    // written as 59.
    time.wSecond = static_cast<WORD>(std::clamp(when.tm_sec, 0, 59));
    return time;
}

}  // namespace

std::string FormatLongTime(const std::tm& when, const char* localeName) {
    std::wstring wide;
    const wchar_t* locale = nullptr;
    const SYSTEMTIME time = FromTm(when);
    if (!LocaleFor(localeName, wide, locale)) return Plain(time.wHour, time.wMinute, time.wSecond);
    return Format(locale, time);
}

std::vector<std::string> LongTimeSamples(const char* localeName) {
    std::wstring wide;
    const wchar_t* locale = nullptr;
    const bool known = LocaleFor(localeName, wide, locale);
    std::vector<std::string> samples;
    // Windows' time formats write digits only, and name no zone.
    ForEachSampleTime(false, [&](int hour, int minuteAndSecond) {
        std::tm when{};
        when.tm_hour = hour;
        when.tm_min = when.tm_sec = minuteAndSecond;
        const SYSTEMTIME time = FromTm(when);
        samples.push_back(known ? Format(locale, time)
                                : Plain(hour, minuteAndSecond, minuteAndSecond));
    });
    KeepDistinct(samples);
    return samples;
}

std::string CurrentTimeText() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // GetLocalTime fills in a complete, valid date and time, so FromTm's fixed date and clamping
    // are not needed.
    return Format(LOCALE_NAME_USER_DEFAULT, now);
}

}  // namespace korvella::runtime
