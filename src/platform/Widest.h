// Which of many texts can be the widest, found without laying each out: the status line's
// room, on every back end that measures its texts itself.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace korvella::platform {

// Many texts made of one frame with a value in each of its gaps: Frame[0] + value + Frame[1] +
// value + ... + Frame.back(), once for each of Values. A plain list of texts is each text in a
// frame of empty pieces. The status line's messages are one frame around many time stamps:
// ranked by their values alone, they need not all be written out.
struct TFramedTexts {
    TFramedTexts() = default;
    // Each of `texts` as it stands.
    TFramedTexts(std::vector<std::string> texts);  // NOLINT(google-explicit-constructor)
    TFramedTexts(std::vector<std::string> frame, std::vector<std::string> values);

    // The text of Values[i].
    [[nodiscard]] std::string Text(std::size_t i) const;
    // Every text, in the values' order.
    [[nodiscard]] std::vector<std::string> All() const;

    std::vector<std::string> Frame{std::string(), std::string()};
    std::vector<std::string> Values;
};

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

// The same width as WidestWidth of texts.All(), with only the texts it lays out written out: a
// text's advances sum to its frame's and, once per gap, its value's, so the values rank in the
// texts' order (ties too) where the advances add up exactly, as pixels and 1/64 pixels do.
[[nodiscard]] int WidestWidth(const TFramedTexts& texts,
                              const std::function<double(char32_t)>& advance,
                              const std::function<int(const std::string&)>& measure);

}  // namespace korvella::platform
