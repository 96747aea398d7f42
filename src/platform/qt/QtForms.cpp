// The Qt back end's application object, form and control base.
#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QResizeEvent>
#include <QScreen>
#include <QTabBar>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/Boundary.h"
#include "platform/Keys.h"
#include "platform/qt/Accessibility.h"
#include "platform/qt/QtControls.h"
#include "platform/qt/QtSession.h"
#include "platform/qt/QtStartupMessages.h"

namespace korvella::platform {
namespace qt {

QString ToQt(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromQt(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

TApplicationFontAs::TApplicationFontAs(const QWidget& parent)
    : m_old(QGuiApplication::font()), m_changed(m_old != parent.font()) {
    // QGuiApplication's, which leaves the widgets' own per-class fonts (menus, tips) as they are.
    if (m_changed) QGuiApplication::setFont(parent.font());
}

TApplicationFontAs::~TApplicationFontAs() {
    if (m_changed) QGuiApplication::setFont(m_old);
}

// ---- TQtImpl ----

TQtImpl::TQtImpl(TControl& control, QWidget& widget) : m_control(control), m_widget(widget) {
    m_widget.setObjectName(QString::fromStdString(control.Name()));
}

void TQtImpl::Place(const TRect& rect) {
    m_widget.setGeometry(rect.Left, rect.Top, rect.Width, rect.Height);
}

TRect TQtImpl::ClientRect() const { return TRect{0, 0, m_widget.width(), m_widget.height()}; }

void TQtImpl::Focus() { m_widget.setFocus(Qt::OtherFocusReason); }

QWidget& WidgetOf(const TControl& control) { return ImplOf<TQtImpl>(control).Widget(); }

TControl* ControlOf(QWidget* widget) {
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget())
        if (auto* impl = dynamic_cast<TQtImpl*>(w)) return &impl->Control();
    return nullptr;
}

QWidget* ParentWidget(TControl& parent) { return &WidgetOf(parent); }

QImage ImageOf(const TBitmap& bitmap) {
    // Over the compiled-in pixels, nothing copied: 0xAARRGGBB words are Qt's ARGB32, and a
    // drawing without transparency is an RGB32 picture.
    const std::span<const std::uint32_t> pixels(
        bitmap.Pixels,
        static_cast<std::size_t>(bitmap.Width) * static_cast<std::size_t>(bitmap.Height));
    const bool opaque = std::all_of(pixels.begin(), pixels.end(),
                                    [](std::uint32_t p) { return (p >> 24) == 0xFF; });
    // QImage reads its pixels as bytes.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast)
    return QImage(reinterpret_cast<const uchar*>(bitmap.Pixels), bitmap.Width, bitmap.Height,
                  static_cast<qsizetype>(bitmap.Width) * 4,
                  opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
}

// ---- TQtForm ----

namespace {

// The frame the design was drawn with, in design pixels: the client area it leaves is the
// one the controls were laid out in, kept where no window manager frames the window.
constexpr int kDesignFrameWidth = 8;
constexpr int kDesignFrameHeight = 28;

int ScreenPixelsPerInch() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return static_cast<int>(std::lround(
        (screen != nullptr ? screen->logicalDotsPerInchY() : TForm::kDesignPixelsPerInch) *
        DensityFactor()));
}

}  // namespace

TQtForm::TQtForm(TForm& form) : QWidget(nullptr), TQtImpl(form, *this), m_form(form) {
    InstallAccessibility();
    // The page keys turn the pages wherever the focus is in the window: seen before the
    // focused widget (a count box would step by ten on Ctrl+PageDown).
    qApp->installEventFilter(this);
    m_focusConnection =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            Guarded("TQtForm focusChanged", [&] { FocusChanged(now); });
        });
}

TQtForm::~TQtForm() { Detach(); }

void TQtForm::Detach() { disconnect(m_focusConnection); }

QSize TQtForm::DesignSize() const {
    // Qt sizes the client area; the frame is the window manager's, known once it framed the
    // window.
    const TRect& design = m_form.DesignBounds();
    const QSize laidOut(m_form.Scale(design.Width - kDesignFrameWidth),
                        m_form.Scale(design.Height - kDesignFrameHeight));
    const QSize inFrame(m_form.Scale(design.Width) - m_frame.width(),
                        m_form.Scale(design.Height) - m_frame.height());
    // A frame thicker than the design's would squeeze the controls: the window grows instead.
    if (m_frame.isNull() || inFrame.width() < laidOut.width() ||
        inFrame.height() < laidOut.height())
        return laidOut;
    return inFrame;
}

void TQtForm::MeasureFrame() {
    // An X window manager's frame is its own, around the window; Wayland's decorations are
    // drawn by Qt inside the surface, and the offscreen platform's frame is made up.
    if (!testAttribute(Qt::WA_Mapped) || QGuiApplication::platformName() != u"xcb") return;
    const QSize frame = frameGeometry().size() - size();
    if (frame == m_frame || frame.width() < 0 || frame.height() < 0) return;
    // The window keeps the designed outer size unless the user has sized it already.
    const QSize before = DesignSize().expandedTo(QSize(m_reservedWidth, 0));
    m_frame = frame;
    setMinimumSize(DesignSize());
    if (size() == before) resize(DesignSize().expandedTo(QSize(m_reservedWidth, 0)));
}

void TQtForm::Place(const TRect& rect) {
    if (rect.Width <= 0 || rect.Height <= 0) return;
    move(rect.Left, rect.Top);
    // Smaller, the controls would run over each other (a window manager may shrink a window
    // with no minimum to nothing).
    setMinimumSize(DesignSize());
    resize(DesignSize().expandedTo(QSize(m_reservedWidth, 0)));
    m_devicePixelRatio = devicePixelRatioF();
}

bool TQtForm::event(QEvent* event) noexcept {
    return Guarded("TQtForm::event", [&] {
        const bool handled = QWidget::event(event);
        switch (event->type()) {
            case QEvent::ScreenChangeInternal:
                ScreenChanged();
                break;
            // A window manager's frame arrives with the window's first place and size, or
            // later, when it frames a window already shown.
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Paint:
            case QEvent::WindowActivate:
                MeasureFrame();
                break;
            default:
                break;
        }
        return handled;
    });
}

void TQtForm::ScreenChanged() {
    // Qt keeps the window's size in device pixels across monitors, so on a denser one it would
    // show a fraction of the window. The size the user had is kept at the new density: under
    // Qt's own scaling the device pixel ratio carries it, without it the monitor's dots per
    // inch (a new text height for the whole layout).
    const qreal ratio = devicePixelRatioF();
    const bool ratioChanged = ratio != m_devicePixelRatio;
    m_devicePixelRatio = ratio;
    const int oldPixelsPerInch = m_form.PixelsPerInch();
    if (const QScreen* now = screen())
        m_form.SetPixelsPerInch(
            static_cast<int>(std::lround(now->logicalDotsPerInchY() * DensityFactor())));
    const qreal densityChange = static_cast<qreal>(m_form.PixelsPerInch()) / oldPixelsPerInch;
    if (densityChange != 1.0) {
        QFont scaled = font();
        scaled.setPixelSize(static_cast<int>(std::lround(scaled.pixelSize() * densityChange)));
        setFont(scaled);
    }
    if (!ratioChanged && densityChange == 1.0) return;
    // The size still reads as before the move; the window system's new size of the window
    // comes after this, so the size is set once that is done.
    const QSize least = DesignSize();
    const QSize kept = QSize(static_cast<int>(std::lround(width() * densityChange)),
                             static_cast<int>(std::lround(height() * densityChange)))
                           .expandedTo(least);
    setMinimumSize(least);
    QMetaObject::invokeMethod(
        this, [this, kept] { Guarded("TQtForm screen change", [&] { resize(kept); }); },
        Qt::QueuedConnection);
}

void TQtForm::ReserveClientWidth(int width) {
    m_reservedWidth = width;
    if (this->width() < width) resize(width, height());
}

void TQtForm::FocusChanged(QWidget* now) {
    // The enter event follows the form's active control, not Qt's focus reasons: first show
    // and a plain re-activation both report ActiveWindowFocusReason.
    if (now == nullptr || now->window() != this) return;
    m_form.FocusMovedTo(ControlOf(now));
}

void TQtForm::resizeEvent(QResizeEvent* event) noexcept {
    Guarded("TQtForm::resizeEvent", [&] {
        QWidget::resizeEvent(event);
        m_form.AlignControls();
    });
}

void TQtForm::showEvent(QShowEvent* event) noexcept {
    Guarded("TQtForm::showEvent", [&] {
        if (!m_tabOrderApplied) ApplyTabOrder();
        QWidget::showEvent(event);
    });
}

namespace {

// The widget that holds the focus for a control: a page control's is its tab bar.
QWidget* FocusWidget(const TControl& control) {
    QWidget& widget = WidgetOf(control);
    if (auto* pages = qobject_cast<QTabWidget*>(&widget)) return pages->tabBar();
    return &widget;
}

bool TakesTabFocus(const TControl& control) {
    return (FocusWidget(control)->focusPolicy() & Qt::TabFocus) != 0;
}

}  // namespace

bool TQtForm::eventFilter(QObject* watched, QEvent* event) noexcept {
    // Every event of the application passes here: only key presses are looked at further.
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const auto* target = qobject_cast<QWidget*>(watched);
    const auto* key = dynamic_cast<QKeyEvent*>(event);
    if (key == nullptr || target == nullptr || target->window() != this)
        return QWidget::eventFilter(watched, event);
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    TPageKey pageKey = TPageKey::Tab;
    if (key->key() == Qt::Key_PageDown)
        pageKey = TPageKey::PageDown;
    else if (key->key() == Qt::Key_PageUp)
        pageKey = TPageKey::PageUp;
    else if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
        return QWidget::eventFilter(watched, event);
    // Shift+Tab arrives as Backtab, with Shift held.
    const int step = PageStep(pageKey, (modifiers & Qt::ControlModifier) != 0,
                              (modifiers & Qt::ShiftModifier) != 0 || key->key() == Qt::Key_Backtab,
                              (modifiers & Qt::AltModifier) != 0);
    if (step == 0) return QWidget::eventFilter(watched, event);
    const auto stops = [](const TControl& control) {
        const QWidget* widget = FocusWidget(control);
        return TakesTabFocus(control) && widget->isVisible() && widget->isEnabled();
    };
    return Guarded("the page keys", [&] {
        return TurnPage(m_form, ControlOf(QApplication::focusWidget()), step, stops);
    });
}

void TQtForm::ApplyTabOrder() {
    m_tabOrderApplied = true;
    // A page control takes the focus on its tab bar; Qt skips the hidden pages' controls.
    const std::vector<TControl*> sequence = m_form.TabSequence(TakesTabFocus);
    for (std::size_t i = 1; i < sequence.size(); ++i)
        QWidget::setTabOrder(FocusWidget(*sequence[i - 1]), FocusWidget(*sequence[i]));
}

}  // namespace qt

using qt::TQtForm;

// ---- TForm ----

TForm::TForm(const char* name, int pixelsPerInch)
    : TControl(nullptr, name),
      m_pixelsPerInch(pixelsPerInch > 0 ? pixelsPerInch : qt::ScreenPixelsPerInch()),
      m_textHeight(TextHeightFor(m_pixelsPerInch)) {
    m_form = this;
    Attach(std::make_unique<TQtForm>(*this));
}

TForm::~TForm() {
    ImplOf<TQtForm>(*this).Detach();
    // Controls forget themselves as they go, so they must go while the form is whole.
    DestroyControls();
}

void TForm::SetCaption(const std::string& caption) {
    ImplOf<TQtForm>(*this).setWindowTitle(qt::ToQt(caption));
}

void TForm::SetColor(TColor color) {
    auto& form = ImplOf<TQtForm>(*this);
    if (color == clBtnFace) {
        form.setBackgroundRole(QPalette::Button);
    } else {
        QPalette palette = form.palette();
        palette.setColor(QPalette::Window, QColor(RedOf(color), GreenOf(color), BlueOf(color)));
        form.setPalette(palette);
        form.setBackgroundRole(QPalette::Window);
    }
    form.setAutoFillBackground(true);
}

void TForm::SetFont(const std::string& name, int points) {
    // The design face ("MS Sans Serif") is not on Linux: its substitute, at the design size
    // carried to the form's density.
    QFont font;
    if (name == "MS Sans Serif") {
        font.setFamily(QString::fromLatin1(qt::kSubstituteFace));
        font.setStyleHint(QFont::SansSerif);
    } else {
        font.setFamily(qt::ToQt(name));
    }
    font.setPixelSize(
        static_cast<int>(std::lround(static_cast<double>(points) * m_pixelsPerInch / 72.0)));
    ImplOf<TQtForm>(*this).setFont(font);
}

void TForm::SetIcon(TPicture icon) {
    QIcon qicon;
    for (const TBitmap& drawing : icon) qicon.addPixmap(QPixmap::fromImage(qt::ImageOf(drawing)));
    ImplOf<TQtForm>(*this).setWindowIcon(qicon);
}

void TForm::SetActiveControl(TControl* control) {
    if (control != nullptr) control->SetFocus();
}

bool TForm::Active() const { return ImplOf<TQtForm>(*this).isActiveWindow(); }

void TForm::PostCall(TNotifyEvent call) {
    QMetaObject::invokeMethod(
        &ImplOf<TQtForm>(*this),
        [call = std::move(call)] { Guarded("TForm::PostCall", [&] { call(); }); },
        Qt::QueuedConnection);
}

// ---- TApplication ----

namespace qt {

// An environment variable set for the life of the object, then put back as it was.
class TEnvironmentOverride {
public:
    // A null value unsets the variable.
    TEnvironmentOverride(const char* name, const char* value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        if (value != nullptr)
            qputenv(name, QByteArray(value));
        else
            qunsetenv(name);
    }
    ~TEnvironmentOverride() {
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    TEnvironmentOverride(const TEnvironmentOverride&) = delete;
    TEnvironmentOverride& operator=(const TEnvironmentOverride&) = delete;

private:
    const char* m_name;
    bool m_wasSet;
    QByteArray m_old;
};

class TQtApplication final : public TApplicationImpl {
public:
    explicit TQtApplication(const std::string& exeName) : m_name(exeName.begin(), exeName.end()) {
        m_name.push_back('\0');
        m_argv[0] = m_name.data();
    }

    // Only the program's own name reaches Qt: the command line is not read.
    std::vector<char> m_name;
    int m_argc = 1;
    char* m_argv[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> m_app;
};

}  // namespace qt

TApplication::TApplication(TProgramIdentity identity)
    : m_identity(std::move(identity)),
      m_impl(std::make_unique<qt::TQtApplication>(m_identity.ExeName)) {}

TApplication::~TApplication() {
    m_forms.clear();
    m_impl.reset();
}

void TApplication::Initialize() {
    auto& impl = dynamic_cast<qt::TQtApplication&>(*m_impl);
    if (impl.m_app) return;
    {
        const qt::TStartupMessages messages(impl.m_name.data(), m_identity.NoDisplayHint.c_str());
        // The GTK platform theme (GNOME's choice) starts the GTK library, whose own
        // accessibility bridge would register this process with no windows in place of Qt's,
        // and screen readers would find nothing. It stays off while Qt starts; the user's
        // setting is back afterwards.
        const qt::TEnvironmentOverride noGtkBridge("NO_AT_BRIDGE", "1");
        std::optional<qt::TEnvironmentOverride> platform;
        if (const char* chosen = qt::PlatformForSession())
            platform.emplace("QT_QPA_PLATFORM", chosen);
        const double belowOne = qt::ScaleBelowOne();
        std::optional<qt::TEnvironmentOverride> scale;
        std::optional<qt::TEnvironmentOverride> screenScales;
        if (belowOne > 0) {
            scale.emplace("QT_SCALE_FACTOR", nullptr);
            screenScales.emplace("QT_SCREEN_SCALE_FACTORS", nullptr);
        }
        impl.m_app = std::make_unique<QApplication>(impl.m_argc, impl.m_argv);
        if (belowOne > 0) impl.m_app->setProperty("korvellaDensityFactor", belowOne);
    }
    // The Wayland app id, and the name docks match the window to its launcher by.
    QGuiApplication::setDesktopFileName(qt::ToQt(m_identity.AppId));
}

int TApplication::Run() {
    if (m_mainForm == nullptr) return 0;
    qt::WidgetOf(*m_mainForm).show();
    return QApplication::exec();
}

}  // namespace korvella::platform
