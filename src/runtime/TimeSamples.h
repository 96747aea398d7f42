// The times of day whose long time texts, taken together, reach the widest text the format
// can write, whatever the face: the list both systems' formatters work from.
//
// A text's width is the sum of its glyphs' widths, and a time of day is written as separate
// fields: the hour (with the 12-hour marker, when there is one), the minutes and the seconds.
// The widest text is then the widest hour beside the widest minutes and the widest seconds.
// Which those are depends on the face's digit widths, so the list holds every time of day that
// some face makes the widest, and no other:
// - every hour: the hour's forms (24-hour, 12-hour with a marker per half, padded or not) are
//   too many for a shorter list to hold for all of them;
// - the minutes whose units are 6 to 9 (beside any tens digit, 0 to 5), whose two digits are
//   the same (the widest digit is one a tens place can hold too) and whose units are 0 (the
//   widest two-digit minute of a form without the leading zero, when 0 is the widest digit);
// - the seconds the same as the minutes: the long time writes both alike, so one face makes
//   the same value the widest in both places.
// A locale that writes minutes in numerals of its own (words, or a table of its own) breaks the
// digit-by-digit rule: there every minute counts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace korvella::runtime {

// Does some face make `minute` (0 to 59) the widest of the hour, digit by digit?
[[nodiscard]] constexpr bool IsSampleMinute(int minute) noexcept {
    const int tens = minute / 10;
    const int units = minute % 10;
    return units >= 6 || units == tens || units == 0;
}

// Calls visit(hour, minute) for each sample time of day (its seconds are its minutes); with
// `everyMinute`, for every minute of every hour.
template <typename TVisit>
void ForEachSampleTime(bool everyMinute, TVisit&& visit) {
    for (int hour = 0; hour < 24; ++hour)
        for (int minute = 0; minute < 60; ++minute)
            if (everyMinute || IsSampleMinute(minute)) visit(hour, minute);
}

// Each text once: a format that leaves a field out (or writes two times alike) gives the same
// text for many times, and the status line measures each candidate it is given.
// The first of each stays, in the order given: found through a small hash table, as sorting
// the many texts of a start cost it more.
inline void KeepDistinct(std::vector<std::string>& texts) {
    // FNV-1a: the texts are short.
    const auto hash = [](const std::string& text) {
        std::uint32_t h = 2166136261U;
        for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 16777619U;
        return h;
    };
    constexpr auto kEmpty = std::numeric_limits<std::size_t>::max();
    std::size_t slots = 16;
    while (slots < 2 * texts.size()) slots *= 2;
    // Where each text kept so far stands; those places no longer change.
    std::vector<std::size_t> kept(slots, kEmpty);
    std::size_t count = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::size_t slot = hash(texts[i]) & (slots - 1);
        while (kept[slot] != kEmpty && texts[kept[slot]] != texts[i])
            slot = (slot + 1) & (slots - 1);
        if (kept[slot] != kEmpty) continue;
        if (count != i) texts[count] = std::move(texts[i]);
        kept[slot] = count++;
    }
    texts.resize(count);
}

}  // namespace korvella::runtime
