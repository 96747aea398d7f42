// Holds back Qt's messages while the application object is built, so that a start without a
// usable display ends with one line that names the display.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace korvella::platform::qt {

// Qt ends a start without a usable display with a fatal "no Qt platform plugin could be
// initialized", advice to reinstall and an abort. While the application object is built, its
// messages are held back: on that failure the user gets one line naming the display instead,
// and exit code 1; otherwise they go on to the usual handler, in order. Nothing is probed
// beforehand, so a normal start costs no more than before.
class TStartupMessages {
public:
    TStartupMessages(const char* program, const char* hint) {
        const std::lock_guard lock(s_mutex);
        s_program = program;
        s_hint = hint;
        // Where warnings are made fatal (a developer's setting), holding one would lose it.
        s_holding = !qEnvironmentVariableIsSet("QT_FATAL_WARNINGS") &&
                    !qEnvironmentVariableIsSet("QT_FATAL_CRITICALS");
        s_previous = qInstallMessageHandler(&TStartupMessages::Handle);
    }
    ~TStartupMessages() {
        std::vector<THeld> held;
        {
            const std::lock_guard lock(s_mutex);
            qInstallMessageHandler(s_previous);
            s_holding = false;
            held.swap(s_held);
        }
        for (const THeld& message : held) {
            const QMessageLogContext context(
                message.file.isEmpty() ? nullptr : message.file.constData(), message.line,
                message.function.isEmpty() ? nullptr : message.function.constData(),
                message.category.isEmpty() ? "default" : message.category.constData());
            Forward(message.type, context, message.text);
        }
    }
    TStartupMessages(const TStartupMessages&) = delete;
    TStartupMessages& operator=(const TStartupMessages&) = delete;

private:
    struct THeld {
        QtMsgType type;
        QByteArray file;
        int line;
        QByteArray function;
        QByteArray category;
        QString text;
    };

    static void Forward(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (s_previous != nullptr)
            s_previous(type, context, text);
        else
            std::fputs((qFormatLogMessage(type, context, text) + u'\n').toLocal8Bit().constData(),
                       stderr);
    }

    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
            const std::string line =
                std::string(s_program) + ": " + DisplayProblem() + "; " + s_hint + "\n";
            std::fputs(line.c_str(), stderr);
            std::fflush(stderr);
            // The application object is half built: leave without running its destructors.
            std::_Exit(1);
        }
        {
            const std::lock_guard lock(s_mutex);
            if (s_holding && type != QtFatalMsg) {
                s_held.push_back(
                    {type, context.file, context.line, context.function, context.category, text});
                return;
            }
        }
        // Any other fatal message (Qt aborts after it, as it always has), or a late one from
        // another thread.
        Forward(type, context, text);
    }

    // Which display could not be opened, from the variables Qt's platforms read.
    static std::string DisplayProblem() {
        const QByteArray x11 = qgetenv("DISPLAY");
        const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
        const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
        QList<QByteArray> platforms;
        for (const QByteArray& entry : chosen.split(';')) {
            const QByteArray name = entry.split(':').front().trimmed();
            if (!name.isEmpty()) platforms.append(name);
        }
        std::vector<std::string> parts;
        // Built up in place: GCC 12 warns falsely (-Wrestrict) on a literal + std::string&&.
        const auto quoted = [](const QByteArray& value) {
            std::string text(1, '"');
            text += value.toStdString();
            text += '"';
            return text;
        };
        if (platforms.isEmpty()) {
            if (x11.isEmpty() && wayland.isEmpty())
                return "cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set";
            // An X11 session makes Qt try X only.
            const bool x11Session = qgetenv("XDG_SESSION_TYPE") == "x11";
            if (x11Session && x11.isEmpty()) return "cannot open an X display (DISPLAY is not set)";
            if (!wayland.isEmpty() && !x11Session)
                parts.push_back("the Wayland display " + quoted(wayland));
            if (!x11.isEmpty()) parts.push_back("the X display " + quoted(x11));
        } else {
            for (const QByteArray& name : platforms) {
                if (name == "xcb")
                    parts.push_back(x11.isEmpty() ? "an X display (DISPLAY is not set)"
                                                  : "the X display " + quoted(x11));
                else if (name.startsWith("wayland"))
                    parts.push_back("the Wayland display " +
                                    quoted(wayland.isEmpty() ? QByteArray("wayland-0") : wayland));
                else
                    parts.push_back("a display through the platform " + quoted(name) +
                                    " named by QT_QPA_PLATFORM");
            }
        }
        std::string line = "cannot open " + parts.front();
        for (std::size_t i = 1; i < parts.size(); ++i) line += " or " + parts[i];
        return line;
    }

    // A message handler is a plain function, so what it works with has to be static.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static inline std::mutex s_mutex;
    static inline const char* s_program = "";
    static inline const char* s_hint = "";
    static inline bool s_holding = false;
    static inline QtMessageHandler s_previous = nullptr;
    static inline std::vector<THeld> s_held;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
};

}  // namespace korvella::platform::qt
