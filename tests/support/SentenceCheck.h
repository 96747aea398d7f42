// The one reading of a drill sentence that every test uses: numbers from 0 to 999 written
// without leading zeros ("7.", never "007."), each followed by a full stop, nothing else.
// Free of any test framework so that GoogleTest and Qt Test cases share it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvella::testing {

// The sentence's numbers in order, or nothing when the text is not a sentence.
inline std::optional<std::vector<int>> SentenceNumbers(std::string_view text) {
    std::vector<int> numbers;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        int value = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - start < 4)
            value = value * 10 + (text[i++] - '0');
        const std::size_t digits = i - start;
        const bool leadingZero = digits > 1 && text[start] == '0';
        if (digits == 0 || digits > 3 || leadingZero || i == text.size() || text[i] != '.')
            return std::nullopt;
        numbers.push_back(value);
        ++i;
    }
    return numbers;
}

// Is `text` a sentence (of exactly `count` numbers, when a count is given)?
inline bool IsSentence(std::string_view text, std::optional<std::size_t> count = std::nullopt) {
    const auto numbers = SentenceNumbers(text);
    return numbers.has_value() && (!count.has_value() || numbers->size() == *count);
}

// Why `text` is not a sentence of `count` numbers, or "" when it is; for failure messages.
inline std::string SentenceFault(std::string_view text,
                                 std::optional<std::size_t> count = std::nullopt) {
    const auto numbers = SentenceNumbers(text);
    // Appended, not "\"" + ...: GCC 12 at -O3 takes that for an overlapping copy (-Wrestrict).
    std::string quoted = "\"";
    quoted.append(text.substr(0, 60));
    quoted += text.size() > 60 ? "...\"" : "\"";
    if (!numbers) return quoted + " is not a sentence";
    if (count && numbers->size() != *count)
        return quoted + " has " + std::to_string(numbers->size()) + " numbers, not " +
               std::to_string(*count);
    return {};
}

}  // namespace korvella::testing
