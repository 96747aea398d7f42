// The colour and picture rules every back end draws by.
#include "platform/Graphics.h"

#include <algorithm>
#include <cmath>

namespace korvella::platform {
namespace {

double Linear(int channel) noexcept {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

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
