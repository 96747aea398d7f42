#include "platform/qt/QtSession.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QLatin1Char>
#include <QString>
#include <QVariant>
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

double ScaleBelowOne() {
    bool ok = true;
    double scale = 1.0;
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
        if (!ok || scale <= 0) return 0;
    }
    // "1.5", "0.9;0.9" or "HDMI-1=0.9;DP-1=0.9": one factor for every screen, or none here.
    double screens = 0;
    for (const QString& entry : qEnvironmentVariable("QT_SCREEN_SCALE_FACTORS")
                                    .split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const double factor = entry.section(QLatin1Char('='), -1).toDouble(&ok);
        if (!ok || factor <= 0 || (screens != 0 && factor != screens)) return 0;
        screens = factor;
    }
    if (screens != 0) scale *= screens;
    return scale < 1.0 ? scale : 0;
}

double DensityFactor() {
    const double factor = qApp != nullptr ? qApp->property("korvellaDensityFactor").toDouble() : 0;
    return factor > 0 ? factor : 1.0;
}

const char* PlatformForSession() {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) return nullptr;
    // No X server beside the compositor, or no compositor: nothing to choose.
    if (qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return nullptr;
    return CompositorDrawsTitleBars() ? nullptr : "xcb";
}

}  // namespace korvella::platform::qt
