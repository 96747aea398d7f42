// The label's rules, shared by every back end: its caption, sizing and the part of a long
// caption in view. A back end only draws it.
#include "platform/StdCtrls.h"

#include <algorithm>

#include "platform/ControlImpl.h"

namespace korvella::platform {
namespace {

[[nodiscard]] bool IsDigit(unsigned char c) noexcept { return c >= '0' && c <= '9'; }
// Bytes that start a character, and how many UTF-16 units the character takes.
[[nodiscard]] bool StartsCharacter(unsigned char c) noexcept { return (c & 0xC0) != 0x80; }
[[nodiscard]] std::size_t Utf16Units(unsigned char lead) noexcept { return lead >= 0xF0 ? 2 : 1; }

}  // namespace

void TLabel::SetCaption(const std::string& caption) {
    m_caption = caption;
    m_scrolledTo = 0;
    ImplOf<TLabelImpl>(*this).DoSetCaption(m_caption);
    ApplyBounds();
}

void TLabel::SetAutoSize(bool autoSize) {
    m_autoSize = autoSize;
    ApplyBounds();
}

void TLabel::SetMaxWidth(int designWidth) {
    m_maxWidth = std::max(0, designWidth);
    ApplyBounds();
}

void TLabel::ScrollInView(std::size_t index) {
    m_scrolledTo = std::min(index, m_caption.size());
    ImplOf<TLabelImpl>(*this).DoScrollInView();
}

void TLabel::SetFontColor(TColor color) { ImplOf<TLabelImpl>(*this).DoSetFontColor(color); }

void TLabel::SetFocusControl(TControl* control) {
    ImplOf<TLabelImpl>(*this).DoSetFocusControl(control);
}

int TLabel::WidthFor(int placedWidth, int textWidth) const noexcept {
    int width = m_autoSize ? textWidth : std::max(placedWidth, textWidth);
    if (m_maxWidth > 0) width = std::min(width, Form().Scale(m_maxWidth));
    return width;
}

int VisibleOffset(std::string_view caption, std::span<const int> edges, int view,
                  std::size_t next) noexcept {
    next = std::min(next, caption.size());
    // One pass over the caption, counting in UTF-16 units: `at` is the next character's index;
    // `from` the start of the last number that begins before it; `to` where the number after
    // `at` ends, past the full stop and whatever else follows it, up to the next number.
    std::size_t unit = 0;
    std::size_t at = 0;
    std::size_t from = 0;
    std::size_t to = 0;
    bool toFound = false;
    bool pastNumberAt = false;
    bool previousDigit = false;
    for (std::size_t byte = 0; byte < caption.size(); ++byte) {
        const auto c = static_cast<unsigned char>(caption[byte]);
        if (!StartsCharacter(c)) continue;
        const bool digit = IsDigit(c);
        if (byte < next) {
            at = unit + Utf16Units(c);
            if (digit && !previousDigit) from = unit;
        } else if (!toFound) {
            // From `at` on: the digits of its number, then the rest up to the next number.
            if (!digit) pastNumberAt = true;
            if (digit && pastNumberAt) {
                to = unit;
                toFound = true;
            }
        }
        previousDigit = digit;
        unit += Utf16Units(c);
    }
    if (!toFound) to = unit;
    if (edges.size() != unit + 1) return 0;
    const int full = edges[unit];
    if (full <= view) return 0;
    const int start = edges[from];
    const int offset = edges[to] - start <= view ? start : edges[at];
    return std::clamp(offset, 0, full - view);
}

}  // namespace korvella::platform
