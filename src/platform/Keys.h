// Which physical key a key event came from, decided from the event itself.
#pragma once

#include <cstdint>

namespace korvella::platform {

// How the system names keys: the X keyboard's keycodes and keysyms (X11 and Wayland alike), or
// Windows' scan codes and virtual keys.
enum class TKeyNaming { Xkb, Win32 };

// What a key event says about its key. ScanCode is 0 where the event carries none (keys made up
// by a program); Symbol is the keysym or virtual key, 0 where unknown. Extended is Windows' bit
// for the keys of the second block that share a scan code with the keypad's.
struct TKeyOrigin {
    TKeyNaming Naming = TKeyNaming::Xkb;
    std::uint32_t ScanCode = 0;
    bool Extended = false;
    std::uint32_t Symbol = 0;
};

// Whether the key is the numeric keypad's decimal key: first by its scan code (which no layout
// or layout option changes), then by its symbol. Modifiers play no part: a platform may leave
// the keypad's out.
[[nodiscard]] bool IsKeypadDecimal(const TKeyOrigin& key) noexcept;

// The origin of a Windows key message from its lParam (scan code in bits 16-23, the extended
// key in bit 24) and, where known, its virtual key.
[[nodiscard]] TKeyOrigin Win32KeyOrigin(std::uint32_t lParam, std::uint32_t virtualKey) noexcept;

// The keys that turn pages, wherever the focus is in the window: Ctrl+Tab and Ctrl+PageDown the
// next page, Ctrl+Shift+Tab and Ctrl+PageUp the one before, as in tabbed dialogs. A back end
// says which of its keys it has; PageStep says how far it turns: 1, -1, or 0 for no page key.
enum class TPageKey { Tab, PageDown, PageUp };
[[nodiscard]] int PageStep(TPageKey key, bool control, bool shift, bool alt) noexcept;

}  // namespace korvella::platform
