#include "platform/StdCtrls.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPalette>

#include <algorithm>
#include <limits>

namespace korvella::platform {

// ---- TLabel ----

TLabel::TLabel(TForm& owner, QWidget* parent, const char* name)
    : QLabel(parent), TControl(owner, *this, name) {
    // Captions are shown as they stand: no rich text, no wrapping.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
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
    const int textWidth = fontMetrics().horizontalAdvance(text());
    // A fixed-width label still grows rather than cut its text: the substitute font may be
    // wider than the one the layout was drawn with.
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
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (OnKeyPress) OnKeyPress(U'\r');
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

std::string TButton::Caption() const { return FromQt(text()); }

void TButton::SetCaption(const std::string& caption) { setText(ToQt(caption)); }

// ---- TGroupBox ----

TGroupBox::TGroupBox(TForm& owner, QWidget* parent, const char* name)
    : QGroupBox(parent), TControl(owner, *this, name) {}

std::string TGroupBox::Caption() const { return FromQt(title()); }

void TGroupBox::SetCaption(const std::string& caption) { setTitle(ToQt(caption)); }

}  // namespace korvella::platform
