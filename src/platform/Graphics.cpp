// The colour and picture rules every back end draws by.
#include "platform/Graphics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace korvella::platform {
namespace {

// x to the power 2.4, for x in (0, 1]: x squared times the fifth root of x squared, the root
// by Newton's method from above, where it falls to the root without overshooting.
constexpr double PowerTwoPointFour(double x) noexcept {
    const double square = x * x;
    double root = 1.0;
    for (int i = 0; i < 100; ++i) {
        const double fourth = root * root * root * root;
        const double next = root - (fourth * root - square) / (5.0 * fourth);
        if (next >= root) break;
        root = next;
    }
    return square * root;
}

// sRGB's decoding of each channel value.
constexpr std::array<double, 256> LinearTable() noexcept {
    std::array<double, 256> table{};
    for (std::size_t channel = 0; channel != table.size(); ++channel) {
        const double c = static_cast<double>(channel) / 255.0;
        table.at(channel) = c <= 0.04045 ? c / 12.92 : PowerTwoPointFour((c + 0.055) / 1.055);
    }
    return table;
}

// Worked out when the program is built: start-up then touches none of the maths library's
// power tables.
constexpr std::array<double, 256> kLinear = LinearTable();

double Linear(int channel) noexcept { return kLinear.at(static_cast<std::size_t>(channel & 0xFF)); }

int Mixed(int from, int to, double t) noexcept {
    return static_cast<int>(std::lround(from + (to - from) * t));
}

}  // namespace

double RelativeLuminance(TColor color) noexcept {
    return 0.2126 * Linear(RedOf(color)) + 0.7152 * Linear(GreenOf(color)) +
           0.0722 * Linear(BlueOf(color));
}

double ContrastRatio(TColor a, TColor b) noexcept {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TColor ReadableOn(TColor wanted, TColor page) noexcept {
    if (ContrastRatio(wanted, page) >= kReadableContrast) return wanted;
    // 0.18 is where white and black have the same contrast on the page.
    const TColor toward = RelativeLuminance(page) < 0.18 ? clWhite : clBlack;
    constexpr int kSteps = 64;
    for (int step = 1; step < kSteps; ++step) {
        const double t = static_cast<double>(step) / kSteps;
        const TColor mixed = RgbColor(Mixed(RedOf(wanted), RedOf(toward), t),
                                      Mixed(GreenOf(wanted), GreenOf(toward), t),
                                      Mixed(BlueOf(wanted), BlueOf(toward), t));
        if (ContrastRatio(mixed, page) >= kMovedColorContrast) return mixed;
    }
    return toward;
}

const TBitmap& DrawingFor(TPicture picture, int width, int height) noexcept {
    const auto fits = std::find_if(picture.begin(), picture.end(), [&](const TBitmap& drawing) {
        return drawing.Width >= width && drawing.Height >= height;
    });
    return fits != picture.end() ? *fits : picture.back();
}

}  // namespace korvella::platform
