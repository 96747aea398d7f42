#include "platform/qt/QtSession.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QLatin1Char>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <dlfcn.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstring>
#include <optional>

namespace korvella::platform::qt {
namespace {

// The Wayland client library, opened only for a session that has both an X server and a
// compositor: every other start neither loads nor binds it.
class TWaylandClient {
public:
    TWaylandClient() : m_library(dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL)) {
        if (m_library == nullptr) return;
        m_registryInterface =
            static_cast<const wl_interface*>(dlsym(m_library, "wl_registry_interface"));
        m_usable =
            Bind(m_connect, "wl_display_connect") && Bind(m_disconnect, "wl_display_disconnect") &&
            Bind(m_roundtrip, "wl_display_roundtrip") &&
            Bind(m_marshal, "wl_proxy_marshal_flags") && Bind(m_version, "wl_proxy_get_version") &&
            Bind(m_addListener, "wl_proxy_add_listener") && Bind(m_destroy, "wl_proxy_destroy") &&
            m_registryInterface != nullptr;
    }
    ~TWaylandClient() {
        if (m_library != nullptr) dlclose(m_library);
    }
    TWaylandClient(const TWaylandClient&) = delete;
    TWaylandClient& operator=(const TWaylandClient&) = delete;

    [[nodiscard]] bool Usable() const noexcept { return m_usable; }

    // Whether the compositor announces `wanted` among its globals; nullopt when there is no
    // compositor to ask or it did not answer.
    [[nodiscard]] std::optional<bool> Announces(const char* wanted) const {
        wl_display* display = m_connect(nullptr);
        if (display == nullptr) return std::nullopt;
        TSearch search{wanted, false};
        const auto global = [](void* data, wl_registry*, std::uint32_t, const char* interface,
                               std::uint32_t) {
            auto* s = static_cast<TSearch*>(data);
            if (std::strcmp(interface, s->Wanted) == 0) s->Found = true;
        };
        const auto removed = [](void*, wl_registry*, std::uint32_t) {};
        wl_registry_listener listener{global, removed};
        // wl_display_get_registry and wl_registry_add_listener, as the protocol header
        // spells them over the library's proxy calls.
        // NOLINTBEGIN(cppcoreguidelines-pro-type-reinterpret-cast,cppcoreguidelines-pro-type-vararg)
        auto* proxy = reinterpret_cast<wl_proxy*>(display);
        auto* registry = reinterpret_cast<wl_registry*>(m_marshal(
            proxy, WL_DISPLAY_GET_REGISTRY, m_registryInterface, m_version(proxy), 0, nullptr));
        std::optional<bool> answer;
        if (registry != nullptr) {
            auto* registryProxy = reinterpret_cast<wl_proxy*>(registry);
            m_addListener(registryProxy, reinterpret_cast<void (**)(void)>(&listener), &search);
            // NOLINTEND(cppcoreguidelines-pro-type-reinterpret-cast,cppcoreguidelines-pro-type-vararg)
            if (m_roundtrip(display) >= 0) answer = search.Found;
            m_destroy(registryProxy);
        }
        m_disconnect(display);
        return answer;
    }

private:
    struct TSearch {
        const char* Wanted;
        bool Found;
    };

    // Whether the library has `name`.
    template <typename F>
    bool Bind(F& function, const char* name) {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): dlsym's one way
        function = reinterpret_cast<F>(dlsym(m_library, name));
        return function != nullptr;
    }

    void* m_library;
    decltype(&wl_display_connect) m_connect = nullptr;
    decltype(&wl_display_disconnect) m_disconnect = nullptr;
    decltype(&wl_display_roundtrip) m_roundtrip = nullptr;
    decltype(&wl_proxy_marshal_flags) m_marshal = nullptr;
    decltype(&wl_proxy_get_version) m_version = nullptr;
    decltype(&wl_proxy_add_listener) m_addListener = nullptr;
    decltype(&wl_proxy_destroy) m_destroy = nullptr;
    const wl_interface* m_registryInterface = nullptr;
    bool m_usable = false;
};

// Whether the compositor offers to draw the title bars of Wayland windows itself: it
// announces the decoration protocol's manager among its globals. With no library or
// compositor to ask, or no answer, Qt's own choice stands.
bool CompositorDrawsTitleBars() {
    const TWaylandClient client;
    if (!client.Usable()) return true;
    return client.Announces("zxdg_decoration_manager_v1").value_or(true);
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
