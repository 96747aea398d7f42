// Which of many texts can be the widest, found without laying each out: the status line's
// room, on every back end that measures its texts itself.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace korvella::platform {

// The texts among `texts` that can be the widest, by index, the likeliest first: at most
// `count`, ranked by the sum of their characters' advances (`advance` gives one code point's,
// and is asked once per code point), which shaping and kerning move only a little. Laying out
// each of the many texts whole, as the width that counts is found, would cost a start
// milliseconds; a back end lays out these few.
[[nodiscard]] std::vector<std::size_t> WidestCandidates(
    const std::vector<std::string>& texts, const std::function<double(char32_t)>& advance,
    std::size_t count);

// The width of the widest of `texts`, as `measure` lays a text out whole (kerning and shaping
// included), from laying out only the few that WidestCandidates ranks first.
[[nodiscard]] int WidestWidth(const std::vector<std::string>& texts,
                              const std::function<double(char32_t)>& advance,
                              const std::function<int(const std::string&)>& measure);

}  // namespace korvella::platform
