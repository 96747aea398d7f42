// The keypad rules every back end reads keys by.
#include "platform/Keys.h"

namespace korvella::platform {
namespace {

// X: evdev's KEY_KPDOT (83) plus X's offset of 8, under xcb and Wayland alike.
constexpr std::uint32_t kXkbKeypadDecimalKeycode = 83 + 8;
constexpr std::uint32_t kXkbKeypadDecimal = 0xFFAE;
constexpr std::uint32_t kXkbKeypadSeparator = 0xFFAC;
// The same key with NumLock off (it then types nothing, so a back end never asks).
constexpr std::uint32_t kXkbKeypadDelete = 0xFF9F;

// Windows: set 1's keypad "." scan code; with the extended bit it is the Delete key.
constexpr std::uint32_t kWin32KeypadDecimalScanCode = 0x53;
constexpr std::uint32_t kWin32Decimal = 0x6E;    // VK_DECIMAL
constexpr std::uint32_t kWin32Separator = 0x6C;  // VK_SEPARATOR

}  // namespace

bool IsKeypadDecimal(const TKeyOrigin& key) noexcept {
    switch (key.Naming) {
        case TKeyNaming::Xkb:
            return key.ScanCode == kXkbKeypadDecimalKeycode || key.Symbol == kXkbKeypadDecimal ||
                   key.Symbol == kXkbKeypadSeparator || key.Symbol == kXkbKeypadDelete;
        case TKeyNaming::Win32:
            return (key.ScanCode == kWin32KeypadDecimalScanCode && !key.Extended) ||
                   key.Symbol == kWin32Decimal || key.Symbol == kWin32Separator;
    }
    return false;
}

TKeyOrigin Win32KeyOrigin(std::uint32_t lParam, std::uint32_t virtualKey) noexcept {
    return TKeyOrigin{TKeyNaming::Win32, (lParam >> 16) & 0xFF, ((lParam >> 24) & 1) != 0,
                      virtualKey};
}

int PageStep(TPageKey key, bool control, bool shift, bool alt) noexcept {
    if (!control || alt) return 0;
    switch (key) {
        case TPageKey::Tab:
            return shift ? -1 : 1;
        // With Shift these are other programs' keys (moving a tab): not a page turn.
        case TPageKey::PageDown:
            return shift ? 0 : 1;
        case TPageKey::PageUp:
            return shift ? 0 : -1;
    }
    return 0;
}

}  // namespace korvella::platform
