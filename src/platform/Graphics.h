// Colours and pictures as the platform passes them: named colours, and raw pixels or PNG files.
#pragma once

#include <cstdint>
#include <span>

namespace korvella::platform {

// A colour: 0x00BBGGRR for a plain colour, or a system colour (its index with the top bit
// set), which each back end resolves to the user's theme.
enum TColor : std::uint32_t {
    clBlack = 0x000000,
    clBlue = 0xFF0000,
    clWhite = 0xFFFFFF,
    clWindowText = 0x80000008,
    clBtnFace = 0x8000000F,
};

[[nodiscard]] constexpr bool IsSystemColor(TColor color) noexcept { return (color >> 31) != 0; }
[[nodiscard]] constexpr int RedOf(TColor color) noexcept { return static_cast<int>(color & 0xFF); }
[[nodiscard]] constexpr int GreenOf(TColor color) noexcept {
    return static_cast<int>((color >> 8) & 0xFF);
}
[[nodiscard]] constexpr int BlueOf(TColor color) noexcept {
    return static_cast<int>((color >> 16) & 0xFF);
}

// One drawing of a picture: Width x Height pixels, rows top to bottom, each pixel 0xAARRGGBB
// (straight, not premultiplied, alpha). Where Pixels is null, Png holds the drawing as a PNG
// file of that size, which the back end has the system decode when it first draws it.
struct TBitmap {
    int Width = 0;
    int Height = 0;
    const std::uint32_t* Pixels = nullptr;
    std::span<const std::uint8_t> Png{};
};

// One picture drawn for several densities, smallest first: the first is the designed size
// (at 96 pixels per inch). A back end shows the drawing that matches the screen's pixels, and
// scales the nearest larger one smoothly where none matches.
using TPicture = std::span<const TBitmap>;

}  // namespace korvella::platform
