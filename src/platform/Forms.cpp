#include "platform/Forms.h"

#include <QFont>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>

#include <algorithm>
#include <cmath>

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

void TApplication::Initialize() {
    // Only the program's own name reaches Qt: the command line is not read.
    if (!m_app) m_app = std::make_unique<QApplication>(m_argc, m_argv);
}

int TApplication::Run() {
    if (m_mainForm == nullptr) return 0;
    m_mainForm->show();
    return QApplication::exec();
}

}  // namespace korvella::platform
