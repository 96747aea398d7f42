// Which of Qt's window systems the program runs on, from the desktop session.
#pragma once

namespace korvella::platform::qt {

// The Qt platform to start on in place of Qt's own choice, or nullptr for Qt's. In a Wayland
// session whose compositor draws no title bars (it offers no server-side decorations, as GNOME
// does not), Qt would draw its own, and on a window this narrow its buttons cover the end of
// the caption: there, with an X server at hand (XWayland), the window goes through it and the
// compositor frames it as any X window. A platform the user named is left alone.
[[nodiscard]] const char* PlatformForSession();

}  // namespace korvella::platform::qt
