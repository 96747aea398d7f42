#include "platform/qt/QtSession.h"

#include <QByteArray>
#include <QtGlobal>

#include <wayland-client.h>

#include <cstdint>
#include <cstring>

namespace korvella::platform::qt {
namespace {

// Whether the compositor offers to draw the title bars of Wayland windows itself: it
// announces the decoration protocol's manager among its globals.
bool CompositorDrawsTitleBars() {
    wl_display* display = wl_display_connect(nullptr);
    // No compositor to ask: Qt's own choice stands.
    if (display == nullptr) return true;
    bool offered = false;
    const auto global = [](void* data, wl_registry*, std::uint32_t, const char* interface,
                           std::uint32_t) {
        if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
            *static_cast<bool*>(data) = true;
    };
    const auto removed = [](void*, wl_registry*, std::uint32_t) {};
    const wl_registry_listener listener{global, removed};
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &offered);
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return !answered || offered;
}

}  // namespace

const char* PlatformForSession() {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) return nullptr;
    // No X server beside the compositor, or no compositor: nothing to choose.
    if (qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return nullptr;
    return CompositorDrawsTitleBars() ? nullptr : "xcb";
}

}  // namespace korvella::platform::qt
