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
    clWindow = 0x80000005,
    clWindowText = 0x80000008,
    clHighlight = 0x8000000D,
    clHighlightText = 0x8000000E,
    clBtnFace = 0x8000000F,
    clBtnShadow = 0x80000010,
    clGrayText = 0x80000011,
    clBtnText = 0x80000012,
    clBtnHighlight = 0x80000014,
    clInfoText = 0x80000017,
    clInfoBk = 0x80000018,
};

[[nodiscard]] constexpr bool IsSystemColor(TColor color) noexcept { return (color >> 31) != 0; }
[[nodiscard]] constexpr int RedOf(TColor color) noexcept { return static_cast<int>(color & 0xFF); }
[[nodiscard]] constexpr int GreenOf(TColor color) noexcept {
    return static_cast<int>((color >> 8) & 0xFF);
}
[[nodiscard]] constexpr int BlueOf(TColor color) noexcept {
    return static_cast<int>((color >> 16) & 0xFF);
}
[[nodiscard]] constexpr TColor RgbColor(int red, int green, int blue) noexcept {
    return static_cast<TColor>(static_cast<std::uint32_t>(red & 0xFF) |
                               (static_cast<std::uint32_t>(green & 0xFF) << 8) |
                               (static_cast<std::uint32_t>(blue & 0xFF) << 16));
}

// WCAG's relative luminance of a plain colour (0 black, 1 white), and the contrast ratio of two
// (1 to 21).
[[nodiscard]] double RelativeLuminance(TColor color) noexcept;
[[nodiscard]] double ContrastRatio(TColor a, TColor b) noexcept;

// The contrast text must have on its page to be read easily: WCAG AA's 4.5:1.
inline constexpr double kReadableContrast = 4.5;
// A colour that has to be moved aims higher: a flat colour of this contrast keeps the cores of
// antialiased glyphs, which are a little nearer the page's colour, at kReadableContrast.
inline constexpr double kMovedColorContrast = 5.5;

// The plain colour `wanted` as text on the plain colour `page`: itself where it reads
// (kReadableContrast); otherwise the same hue mixed toward white on a dark page (toward black
// on a light one), in 64 even steps, to the first that reaches kMovedColorContrast, or white
// (black) when none does.
[[nodiscard]] TColor ReadableOn(TColor wanted, TColor page) noexcept;

// One drawing of a picture: Width x Height pixels, rows top to bottom, each pixel 0xAARRGGBB
// (straight, not premultiplied, alpha). Where Pixels is null, Png holds the drawing as a PNG
// file of that size, which the back end has the system decode when it first draws it; where
// Png is empty too, InPage names that file in the browser's page, which carries it apart from
// the program.
struct TBitmap {
    int Width = 0;
    int Height = 0;
    const std::uint32_t* Pixels = nullptr;
    std::span<const std::uint8_t> Png{};
    const char* InPage = nullptr;
};

// One picture drawn for several densities, smallest first: the first is the designed size
// (at 96 pixels per inch). A back end shows the drawing that matches the screen's pixels, and
// scales the nearest larger one smoothly where none matches.
//
// A picture is a view, not a copy: the drawings and their pixels must stay alive and unchanged
// for as long as any control or form was given the picture (the program's own are compiled-in
// constants, alive for the whole run).
using TPicture = std::span<const TBitmap>;

// The drawing of `picture` to show at `width` x `height` pixels: the first (smallest) at least
// that wide and that high, else the largest. `picture` must not be empty.
[[nodiscard]] const TBitmap& DrawingFor(TPicture picture, int width, int height) noexcept;

}  // namespace korvella::platform
