#include "platform/Forms.h"

#include <QFont>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/Accessibility.h"

namespace korvella::platform {

QString ToQt(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromQt(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

// ---- TControl ----

TControl::TControl(TForm& owner, QWidget& widget, const char* name)
    : m_owner(owner), m_widget(widget) {
    m_widget.setObjectName(QString::fromLatin1(name));
    m_owner.Register(this);
}

TControl::~TControl() { m_owner.Unregister(this); }

void TControl::SetBounds(int left, int top, int width, int height) {
    m_bounds = QRect(left, top, width, height);
    ApplyBounds();
}

void TControl::SetAlign(TAlign align) {
    m_align = align;
    ApplyBounds();
}

void TControl::ApplyBounds() {
    QRect rect = m_owner.Scale(m_bounds);
    if (m_align == TAlign::alBottom && m_widget.parentWidget() != nullptr) {
        const QRect area = m_widget.parentWidget()->rect();
        rect = QRect(0, area.height() - rect.height(), area.width(), rect.height());
    }
    m_widget.setGeometry(rect);
}

// ---- TForm ----

namespace {

int ScreenPixelsPerInch() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? static_cast<int>(std::lround(screen->logicalDotsPerInchY()))
                             : TForm::kDesignPixelsPerInch;
}

}  // namespace

TForm::TForm(int pixelsPerInch)
    : m_pixelsPerInch(pixelsPerInch > 0 ? pixelsPerInch : ScreenPixelsPerInch()),
      // The design font is not on Linux, so the text height is the design height carried to
      // this density; measuring a substitute font would shift the whole layout at 96 dpi.
      m_textHeight(static_cast<int>(std::lround(static_cast<double>(kDesignTextHeight) *
                                                m_pixelsPerInch / kDesignPixelsPerInch))) {
    QFont font;
    // The design face is not on Linux: a metric-compatible sans face Debian ships, else the
    // desktop's own sans face (fontconfig's choice when the family is missing). Asking for the
    // missing design face first would cost every start a fontconfig search.
    font.setFamily(QStringLiteral("Liberation Sans"));
    font.setPixelSize(static_cast<int>(
        std::lround(static_cast<double>(kDesignFontPoints) * m_pixelsPerInch / 72.0)));
    setFont(font);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    InstallAccessibility();
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this,
                                [this](QWidget*, QWidget* now) { FocusChanged(now); });
}

TForm::~TForm() {
    disconnect(m_focusConnection);
    // Controls unregister themselves as they go, so they must go while the form is whole.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

std::string TForm::Caption() const { return FromQt(windowTitle()); }

void TForm::SetCaption(const std::string& caption) { setWindowTitle(ToQt(caption)); }

void TForm::SetDesignPosition(int left, int top) { move(Scale(left), Scale(top)); }

void TForm::SetClientSize(int width, int height) { resize(Scale(width), Scale(height)); }

int TForm::Scale(int designPixels) const noexcept {
    // Rounded to the nearest pixel, halves away from zero.
    const long long product = static_cast<long long>(designPixels) * m_textHeight;
    const long long half = kDesignTextHeight / 2;
    return static_cast<int>(product >= 0 ? (product + half) / kDesignTextHeight
                                         : (product - half) / kDesignTextHeight);
}

QRect TForm::Scale(const QRect& design) const noexcept {
    return QRect(Scale(design.left()), Scale(design.top()), Scale(design.width()),
                 Scale(design.height()));
}

void TForm::SetActiveControl(TControl* control) {
    if (control != nullptr) control->Widget().setFocus(Qt::OtherFocusReason);
}

void TForm::DoCreate() {
    if (OnCreate) OnCreate();
}

void TForm::Register(TControl* control) { m_controls.push_back(control); }

void TForm::Unregister(TControl* control) {
    std::erase(m_controls, control);
    if (m_entered == control) m_entered = nullptr;
}

TControl* TForm::ControlOf(QWidget* widget) const {
    for (QWidget* w = widget; w != nullptr && w != this; w = w->parentWidget()) {
        const auto found = std::find_if(m_controls.begin(), m_controls.end(),
                                        [w](TControl* c) { return &c->Widget() == w; });
        if (found != m_controls.end()) return *found;
    }
    return nullptr;
}

void TForm::FocusChanged(QWidget* now) {
    // The enter event follows the form's active control, not Qt's focus reasons: leaving the
    // application and coming back to the same control is no enter, the window's first
    // activation and any move between controls are.
    if (now == nullptr || now->window() != this) return;
    TControl* control = ControlOf(now);
    if (control == nullptr || control == m_entered) return;
    m_entered = control;
    if (control->OnEnter) control->OnEnter();
}

void TForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (TControl* control : m_controls)
        if (control->Align() != TAlign::alNone) control->ApplyBounds();
}

// ---- TApplication ----

TApplication::TApplication() = default;

TApplication::~TApplication() {
    m_forms.clear();
    m_app.reset();
}

namespace {

// Qt ends a start without a usable display with a fatal "no Qt platform plugin could be
// initialized", advice to reinstall and an abort. While the application object is built, its
// messages are held back: on that failure the user gets one line naming the display instead,
// and exit code 1; otherwise they go on to the usual handler, in order. Nothing is probed
// beforehand, so a normal start costs no more than before.
class TStartupMessages {
public:
    explicit TStartupMessages(const char* program) {
        const std::lock_guard lock(s_mutex);
        s_program = program;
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
            const std::string line = std::string(s_program) + ": " + DisplayProblem() +
                                     "; Korvella needs a graphical desktop session.\n";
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
        const auto quoted = [](const QByteArray& value) {
            return "\"" + value.toStdString() + "\"";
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
    static inline bool s_holding = false;
    static inline QtMessageHandler s_previous = nullptr;
    static inline std::vector<THeld> s_held;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
};

}  // namespace

void TApplication::Initialize() {
    if (m_app) return;
    {
        const TStartupMessages messages(m_name);
        // Only the program's own name reaches Qt: the command line is not read.
        m_app = std::make_unique<QApplication>(m_argc, m_argv);
    }
    // The Wayland app id, and the name docks match the window to its launcher by.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.korvella.Korvella"));
}

int TApplication::Run() {
    if (m_mainForm == nullptr) return 0;
    m_mainForm->show();
    return QApplication::exec();
}

}  // namespace korvella::platform
