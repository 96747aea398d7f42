// The Qt back end's labels, edits, buttons and group boxes.
#include <qdrawutil.h>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QRegion>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/qt/QtControls.h"

namespace korvella::platform {
namespace qt {
namespace {

[[nodiscard]] bool IsEnter(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

// The keypad's decimal key with NumLock on: many layouts (ru, de, ...) make it a comma, some
// an Arabic decimal or thousands separator.
[[nodiscard]] bool IsKeypadDecimal(const QKeyEvent& event) {
    if (!(event.modifiers() & Qt::KeypadModifier)) return false;
    if (event.key() == Qt::Key_Period || event.key() == Qt::Key_Comma) return true;
    const QString text = event.text();
    return text == QStringLiteral(",") || text == QStringLiteral(".") ||
           text == QString(QChar(0x066B)) || text == QString(QChar(0x066C));
}

// The substitute face is wider than the one the layout was drawn with: text that no longer
// fits its control's designed width is narrowed a little to fit, so that it stays clear of what
// was drawn around it (a group box's frame, a button's edges), never so far that it reads badly.
void StretchToFit(QWidget& widget, const QString& text, int width) {
    constexpr int kLeastStretch = 90;
    // The inherited face unstretched (AnyStretch draws as Unstretched and shares its cache).
    QFont fitted = widget.font();
    fitted.setStretch(QFont::AnyStretch);
    // A pixel to spare: the last glyph's ink may reach past its advance.
    const qreal room = width - 1;
    const qreal natural = QFontMetricsF(fitted).horizontalAdvance(text);
    int stretch = QFont::AnyStretch;
    if (natural > room) {
        // Each stretch is a font of its own to load, so start from the estimate and step down
        // only as far as rounding to whole pixels needs.
        stretch = std::max(kLeastStretch, static_cast<int>(std::floor(100.0 * room / natural)));
        fitted.setStretch(stretch);
        while (stretch > kLeastStretch && QFontMetricsF(fitted).horizontalAdvance(text) > room)
            fitted.setStretch(--stretch);
    }
    const int current = widget.font().stretch();
    const auto drawn = [](int s) { return s == QFont::AnyStretch ? int(QFont::Unstretched) : s; };
    if (drawn(stretch) != drawn(current)) widget.setFont(fitted);
}

}  // namespace

// ---- TQtLabel ----

TQtLabel::TQtLabel(TLabel& label, QWidget* parent) : QLabel(parent), TQtImpl(label, *this) {
    // Captions are shown as they stand: no rich text, no wrapping.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The form paints in the button-face role, which would make every child draw its text in
    // ButtonText; a label's text is the window-text colour, which its font colour replaces.
    setForegroundRole(QPalette::WindowText);
}

void TQtLabel::Place(const TRect& rect) {
    if (!m_autoSize) StretchToFit(*this, text(), rect.Width);
    const int textWidth = fontMetrics().horizontalAdvance(text());
    // Beyond that a fixed-width label grows rather than cut its text.
    const int width = m_autoSize ? textWidth : std::max(rect.Width, textWidth);
    setGeometry(rect.Left, rect.Top, width, rect.Height);
}

// ---- TQtEdit ----

TQtEdit::TQtEdit(TEdit& edit, QWidget* parent)
    : QLineEdit(parent), TQtImpl(edit, *this), m_edit(edit) {
    // No length limit: QLineEdit would otherwise stop at 32767 characters.
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (m_edit.OnChange) m_edit.OnChange();
    });
}

void TQtEdit::RaiseKeyPress(const QString& text) {
    if (!m_edit.OnKeyPress) return;
    for (const char32_t c : text.toUcs4()) m_edit.OnKeyPress(c);
}

void TQtEdit::keyPressEvent(QKeyEvent* event) {
    if (IsKeypadDecimal(*event)) {
        // A sentence is typed on the keypad alone, so here its decimal key is the full stop
        // whatever the layout gives (the layout option kpdl:dot, for this box only).
        QKeyEvent dot(event->type(), Qt::Key_Period, event->modifiers(), event->nativeScanCode(),
                      event->nativeVirtualKey(), event->nativeModifiers(), QStringLiteral("."),
                      event->isAutoRepeat(), static_cast<quint16>(event->count()));
        RaiseKeyPress(dot.text());
        QLineEdit::keyPressEvent(&dot);
        event->setAccepted(dot.isAccepted());
        return;
    }
    if (IsEnter(*event)) {
        // As on the classic platform: Enter and Shift+Enter type the carriage return,
        // Ctrl+Enter the line feed, Alt+Enter nothing. QLineEdit inserts nothing for Enter.
        const Qt::KeyboardModifiers modifiers = event->modifiers();
        if (m_edit.OnKeyPress && !(modifiers & Qt::AltModifier))
            m_edit.OnKeyPress(modifiers & Qt::ControlModifier ? U'\n' : U'\r');
    } else {
        RaiseKeyPress(event->text());
    }
    QLineEdit::keyPressEvent(event);
}

void TQtEdit::inputMethodEvent(QInputMethodEvent* event) {
    // Text composed through an input method is typed too.
    RaiseKeyPress(event->commitString());
    QLineEdit::inputMethodEvent(event);
}

// ---- TQtButton ----

TQtButton::TQtButton(TButton& button, QWidget* parent)
    : QPushButton(parent), TQtImpl(button, *this) {
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [&button] {
        if (button.OnClick) button.OnClick();
    });
}

void TQtButton::keyPressEvent(QKeyEvent* event) {
    // Enter with no Shift, Ctrl or Alt held clicks the focused button, as on the classic
    // platform; Qt's buttons take only Space.
    if (IsEnter(*event) && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TQtButton::Place(const TRect& rect) {
    TQtImpl::Place(rect);
    FitCaption();
}

void TQtButton::FitCaption() {
    StretchToFit(*this, text(), width() - 2 * Control().Form().Scale(4));
}

// ---- TQtGroupBox ----

TQtGroupBox::TQtGroupBox(TGroupBox& groupBox, QWidget* parent)
    : QGroupBox(parent), TQtImpl(groupBox, *this) {}

void TQtGroupBox::paintEvent(QPaintEvent*) {
    // Drawn as on the classic platform, for which the children's places were designed: an
    // etched frame whose top line runs through the middle of the caption, broken behind it.
    // Qt's styles put the caption above the frame, which pushes the frame onto the first row.
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const TForm& form = Control().Form();
    const int indent = form.Scale(8);
    const int gap = form.Scale(2);
    const QRect caption(indent, 0, metrics.horizontalAdvance(title()), metrics.height());
    const QRect frame = rect().adjusted(0, metrics.height() / 2, 0, 0);
    painter.save();
    if (!title().isEmpty())
        painter.setClipRegion(QRegion(rect()) - caption.adjusted(-gap, 0, gap, 0));
    qDrawShadeRect(&painter, frame, palette(), true, 1, 0);
    painter.restore();
    style()->drawItemText(&painter, caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic,
                          palette(), isEnabled(), title(), QPalette::WindowText);
}

}  // namespace qt

using qt::FromQt;
using qt::QtOf;
using qt::ToQt;

// ---- TLabel ----

TLabel::TLabel(TControl& parent, const char* name) : TControl(&parent, name) {
    Attach(std::make_unique<qt::TQtLabel>(*this, qt::ParentWidget(parent)));
}

std::string TLabel::Caption() const { return FromQt(QtOf<qt::TQtLabel>(*this).text()); }

void TLabel::SetCaption(const std::string& caption) {
    QtOf<qt::TQtLabel>(*this).setText(ToQt(caption));
    ApplyBounds();
}

void TLabel::SetAutoSize(bool autoSize) {
    QtOf<qt::TQtLabel>(*this).m_autoSize = autoSize;
    ApplyBounds();
}

void TLabel::SetFontColor(TColor color) {
    auto& label = QtOf<qt::TQtLabel>(*this);
    QPalette p = label.palette();
    if (IsSystemColor(color))
        p.setColor(QPalette::WindowText, QPalette().color(QPalette::WindowText));
    else
        p.setColor(QPalette::WindowText, QColor(RedOf(color), GreenOf(color), BlueOf(color)));
    label.setPalette(p);
}

void TLabel::SetFocusControl(TControl* control) {
    QtOf<qt::TQtLabel>(*this).setBuddy(control != nullptr ? &qt::WidgetOf(*control) : nullptr);
}

// ---- TEdit ----

TEdit::TEdit(TControl& parent, const char* name) : TControl(&parent, name) {
    Attach(std::make_unique<qt::TQtEdit>(*this, qt::ParentWidget(parent)));
}

std::string TEdit::Text() const { return FromQt(QtOf<qt::TQtEdit>(*this).text()); }

void TEdit::SetText(const std::string& text) { QtOf<qt::TQtEdit>(*this).setText(ToQt(text)); }

// ---- TButton ----

TButton::TButton(TControl& parent, const char* name) : TControl(&parent, name) {
    Attach(std::make_unique<qt::TQtButton>(*this, qt::ParentWidget(parent)));
}

void TButton::SetCaption(const std::string& caption) {
    auto& button = QtOf<qt::TQtButton>(*this);
    button.setText(ToQt(caption));
    button.FitCaption();
}

// ---- TGroupBox ----

TGroupBox::TGroupBox(TControl& parent, const char* name) : TControl(&parent, name) {
    Attach(std::make_unique<qt::TQtGroupBox>(*this, qt::ParentWidget(parent)));
}

void TGroupBox::SetCaption(const std::string& caption) {
    QtOf<qt::TQtGroupBox>(*this).setTitle(ToQt(caption));
}

}  // namespace korvella::platform
