#include "platform/Widest.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

namespace korvella::platform {
namespace {

// The code point that starts at `at` in UTF-8 `text`, and `at` moved past it; a byte that
// starts no valid sequence reads as U+FFFD on its own.
char32_t NextCodePoint(const std::string& text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int length = 1;
    char32_t c = lead;
    if (lead >= 0xF0 && lead < 0xF5) {
        length = 4;
        c = lead & 0x07U;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        length = 3;
        c = lead & 0x0FU;
    } else if (lead >= 0xC2 && lead < 0xE0) {
        length = 2;
        c = lead & 0x1FU;
    } else if (lead >= 0x80) {
        ++at;
        return 0xFFFD;
    }
    if (at + static_cast<std::size_t>(length) > text.size()) {
        ++at;
        return 0xFFFD;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + static_cast<std::size_t>(i));
        if ((next & 0xC0U) != 0x80) {
            ++at;
            return 0xFFFD;
        }
        c = (c << 6) | (next & 0x3FU);
    }
    at += static_cast<std::size_t>(length);
    return c;
}

// Sixteen is ample: in the status texts of every locale tried, the first ranked was the widest.
constexpr std::size_t kMeasuredWhole = 16;

// The widest of the texts `ranked` names by index, as `measure` lays out each (`text` gives it).
template <typename TText>
int WidestMeasured(const std::vector<std::size_t>& ranked, const TText& text,
                   const std::function<int(const std::string&)>& measure) {
    int widest = 0;
    for (const std::size_t i : ranked) widest = std::max(widest, measure(text(i)));
    return widest;
}

}  // namespace

TFramedTexts::TFramedTexts(std::vector<std::string> texts) : Values(std::move(texts)) {}

TFramedTexts::TFramedTexts(std::vector<std::string> frame, std::vector<std::string> values)
    : Frame(std::move(frame)), Values(std::move(values)) {}

std::string TFramedTexts::Text(std::size_t i) const {
    if (Frame.empty()) return {};
    const std::string& value = Values.at(i);
    std::size_t size = value.size() * (Frame.size() - 1);
    for (const std::string& piece : Frame) size += piece.size();
    std::string text;
    text.reserve(size);
    text.append(Frame.front());
    for (auto piece = std::next(Frame.begin()); piece != Frame.end(); ++piece)
        text.append(value).append(*piece);
    return text;
}

std::vector<std::string> TFramedTexts::All() const {
    std::vector<std::string> texts;
    texts.reserve(Values.size());
    for (std::size_t i = 0; i < Values.size(); ++i) texts.push_back(Text(i));
    return texts;
}

std::vector<std::size_t> WidestCandidates(const std::vector<std::string>& texts,
                                          const std::function<double(char32_t)>& advance,
                                          std::size_t count) {
    // The texts are many and their characters few: most are ASCII, looked up in a table
    // (an advance not yet asked for is negative).
    std::array<double, 0x80> ascii{};
    ascii.fill(-1);
    std::vector<std::pair<char32_t, double>> others;
    const auto otherAdvance = [&](char32_t c) {
        for (const auto& [known, width] : others)
            if (known == c) return width;
        others.emplace_back(c, advance(c));
        return others.back().second;
    };
    std::vector<std::pair<double, std::size_t>> ranked;
    ranked.reserve(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        double sum = 0;
        const std::string& text = texts[i];
        for (std::size_t at = 0; at < text.size();) {
            const auto byte = static_cast<unsigned char>(text[at]);
            if (byte < 0x80) {
                double& width = ascii.at(byte);
                if (width < 0) width = advance(byte);
                sum += width;
                ++at;
            } else {
                sum += otherAdvance(NextCodePoint(text, at));
            }
        }
        ranked.emplace_back(sum, i);
    }
    if (ranked.empty() || count == 0) return {};
    const auto kept =
        std::next(ranked.begin(), static_cast<std::ptrdiff_t>(std::min(count, ranked.size())));
    // Ties (a face whose digits are all as wide) keep the texts' order.
    std::partial_sort(ranked.begin(), kept, ranked.end(), [](const auto& a, const auto& b) {
        return a.first > b.first || (a.first == b.first && a.second < b.second);
    });
    std::vector<std::size_t> candidates;
    for (auto it = ranked.begin(); it != kept; ++it) candidates.push_back(it->second);
    return candidates;
}

int WidestWidth(const std::vector<std::string>& texts,
                const std::function<double(char32_t)>& advance,
                const std::function<int(const std::string&)>& measure) {
    return WidestMeasured(
        WidestCandidates(texts, advance, kMeasuredWhole),
        [&](std::size_t i) -> const std::string& { return texts[i]; }, measure);
}

int WidestWidth(const TFramedTexts& texts, const std::function<double(char32_t)>& advance,
                const std::function<int(const std::string&)>& measure) {
    return WidestMeasured(
        WidestCandidates(texts.Values, advance, kMeasuredWhole),
        [&](std::size_t i) { return texts.Text(i); }, measure);
}

}  // namespace korvella::platform
