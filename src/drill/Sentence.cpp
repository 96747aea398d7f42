/*
 * Builds a sentence by drawing numbers one at a time and appending their digits and a full stop.
 */
#include "drill/Sentence.h"

#include <algorithm>
#include <charconv>

namespace korvella::drill {

std::string BuildSentence(std::int32_t count, TRandomSource& generator) {
    std::string sentence;
    if (count <= 0) return sentence;
    const std::int32_t numbers = std::min(count, kMaxSentenceCount);
    // A number below 1000 has at most three digits, so four characters each suffice: 5 numbers
    // reserve 20.
    sentence.reserve(static_cast<std::size_t>(numbers) * 4);
    char digits[4];
    for (std::int32_t i = 0; i < numbers; ++i) {
        const auto result =
            std::to_chars(digits, digits + sizeof digits, generator.Below(kNumberBound));
        sentence.append(digits, result.ptr);
        sentence.push_back('.');
    }
    return sentence;
}

}  // namespace korvella::drill
