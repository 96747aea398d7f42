// Which of Qt's window systems the program runs on, from the desktop session.
#pragma once

namespace korvella::platform::qt {

// The Qt platform to start on in place of Qt's own choice, or nullptr for Qt's. In a Wayland
// session whose compositor draws no title bars (it offers no server-side decorations, as GNOME
// does not), Qt would draw its own, and on a window this narrow its buttons cover the end of
// the caption: there, with an X server at hand (XWayland), the window goes through it and the
// compositor frames it as any X window. A platform the user named is left alone.
[[nodiscard]] const char* PlatformForSession();

// The scale the user asked Qt for (QT_SCALE_FACTOR, times QT_SCREEN_SCALE_FACTORS where that
// gives every screen one factor) when it is below 1, else 0. Below 1 Qt 6.4 draws text at its
// unscaled size, larger than the scaled widgets around it, so such a scale is carried out as a
// lower density instead (every text and place by the form's text-height rule, as at 72 dpi),
// with Qt's own scaling left at 1.
[[nodiscard]] double ScaleBelowOne();
// Multiplies a screen's dots per inch while such a scale is carried out as a density.
[[nodiscard]] double DensityFactor();

}  // namespace korvella::platform::qt
