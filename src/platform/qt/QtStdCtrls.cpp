#include "platform/StdCtrls.h"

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

namespace korvella::platform {
namespace {

[[nodiscard]] bool IsEnter(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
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

// ---- TLabel ----

TLabel::TLabel(TForm& owner, QWidget* parent, const char* name)
    : QLabel(parent), TControl(owner, *this, name) {
    // Captions are shown as they stand: no rich text, no wrapping.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The form paints in the button-face role, which would make every child draw its text in
    // ButtonText; a label's text is the window-text colour, which its font colour replaces.
    setForegroundRole(QPalette::WindowText);
}

std::string TLabel::Caption() const { return FromQt(text()); }

void TLabel::SetCaption(const std::string& caption) {
    setText(ToQt(caption));
    ApplyBounds();
}

void TLabel::SetAutoSize(bool autoSize) {
    m_autoSize = autoSize;
    ApplyBounds();
}

void TLabel::SetFontColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

void TLabel::ApplyBounds() {
    const QRect scaled = m_owner.Scale(m_bounds);
    if (!m_autoSize) StretchToFit(*this, text(), scaled.width());
    const int textWidth = fontMetrics().horizontalAdvance(text());
    // Beyond that a fixed-width label grows rather than cut its text.
    const int width = m_autoSize ? textWidth : std::max(scaled.width(), textWidth);
    setGeometry(scaled.left(), scaled.top(), width, scaled.height());
}

// ---- TEdit ----

TEdit::TEdit(TForm& owner, QWidget* parent, const char* name)
    : QLineEdit(parent), TControl(owner, *this, name) {
    // No length limit: QLineEdit would otherwise stop at 32767 characters.
    setMaxLength(std::numeric_limits<int>::max());
}

std::string TEdit::Text() const { return FromQt(text()); }

void TEdit::SetText(const std::string& text) { setText(ToQt(text)); }

void TEdit::RaiseKeyPress(const QString& text) {
    if (!OnKeyPress) return;
    for (const char32_t c : text.toUcs4()) OnKeyPress(c);
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    if (IsEnter(*event)) {
        // As on the classic platform: Enter and Shift+Enter type the carriage return,
        // Ctrl+Enter the line feed, Alt+Enter nothing. QLineEdit inserts nothing for Enter.
        const Qt::KeyboardModifiers modifiers = event->modifiers();
        if (OnKeyPress && !(modifiers & Qt::AltModifier))
            OnKeyPress(modifiers & Qt::ControlModifier ? U'\n' : U'\r');
    } else {
        RaiseKeyPress(event->text());
    }
    QLineEdit::keyPressEvent(event);
}

void TEdit::inputMethodEvent(QInputMethodEvent* event) {
    // Text composed through an input method is typed too.
    RaiseKeyPress(event->commitString());
    QLineEdit::inputMethodEvent(event);
}

// ---- TButton ----

TButton::TButton(TForm& owner, QWidget* parent, const char* name)
    : QPushButton(parent), TControl(owner, *this, name) {
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick) OnClick();
    });
}

void TButton::keyPressEvent(QKeyEvent* event) {
    // Enter with no Shift, Ctrl or Alt held clicks the focused button, as on the classic
    // platform; Qt's buttons take only Space.
    if (IsEnter(*event) && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

std::string TButton::Caption() const { return FromQt(text()); }

void TButton::SetCaption(const std::string& caption) {
    setText(ToQt(caption));
    FitCaption();
}

void TButton::ApplyBounds() {
    TControl::ApplyBounds();
    FitCaption();
}

void TButton::FitCaption() { StretchToFit(*this, text(), width() - 2 * m_owner.Scale(4)); }

// ---- TGroupBox ----

TGroupBox::TGroupBox(TForm& owner, QWidget* parent, const char* name)
    : QGroupBox(parent), TControl(owner, *this, name) {}

void TGroupBox::paintEvent(QPaintEvent*) {
    // Drawn as on the classic platform, for which the children's places were designed: an
    // etched frame whose top line runs through the middle of the caption, broken behind it.
    // Qt's styles put the caption above the frame, which pushes the frame onto the first row.
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const int indent = m_owner.Scale(8);
    const int gap = m_owner.Scale(2);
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

std::string TGroupBox::Caption() const { return FromQt(title()); }

void TGroupBox::SetCaption(const std::string& caption) { setTitle(ToQt(caption)); }

}  // namespace korvella::platform
