// Drill sentences: rows of random numbers 0..999, each followed by a full stop ("512.7.348.").
#pragma once

#include <cstdint>
#include <string>

#include "drill/Random.h"

namespace korvella::drill {

// The most numbers one sentence holds. Larger counts build a sentence of exactly this many:
// 1000 numbers (at most 4000 characters) is far beyond anything typed in one go, yet keeps
// building, showing and comparing a sentence well inside one screen frame.
inline constexpr std::int32_t kMaxSentenceCount = 1000;

// Every value a sentence number can take is below this bound.
inline constexpr std::uint32_t kNumberBound = 1000;

// A sentence of min(count, kMaxSentenceCount) numbers drawn from `generator`; the empty text,
// with nothing drawn, when count <= 0.
[[nodiscard]] std::string BuildSentence(std::int32_t count,
                                        TRandomSource& generator = ProcessGenerator());

}  // namespace korvella::drill
