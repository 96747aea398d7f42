// The Qt back end's labels, edits, buttons and group boxes.
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QRegion>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabWidget>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Keys.h"
#include "platform/qt/QtControls.h"

namespace korvella::platform {
namespace qt {
namespace {

[[nodiscard]] bool IsEnter(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

// The keypad's decimal key, however the layout names it (a comma under ru and de, an Arabic
// decimal separator, a plain comma with kpdl:commaoss), when it types something: with NumLock
// off it is a Delete key and types nothing.
[[nodiscard]] bool IsKeypadDecimal(const QKeyEvent& event) {
    if (event.text().isEmpty()) return false;
    return platform::IsKeypadDecimal(
        TKeyOrigin{TKeyNaming::Xkb, event.nativeScanCode(), false, event.nativeVirtualKey()});
}

// The substitute face is wider than the one the layout was drawn with: text that no longer
// fits its control's designed width is narrowed a little to fit, so that it stays clear of what
// was drawn around it (a group box's frame, a button's edges), never so far that it reads badly.
// The stretch `text` needs to fit `width` in the widget's inherited face, unstretched where it
// fits.
int StretchFor(const QWidget& widget, const QString& text, int width) {
    constexpr int kLeastStretch = 90;
    // The inherited face unstretched (AnyStretch draws as Unstretched and shares its cache).
    QFont fitted = widget.font();
    fitted.setStretch(QFont::AnyStretch);
    // A pixel to spare: the last glyph's ink may reach past its advance.
    const qreal room = width - 1;
    const qreal natural = QFontMetricsF(fitted).horizontalAdvance(text);
    int stretch = QFont::AnyStretch;
    // Nothing to fit, or nowhere yet (a control not placed).
    if (natural > room && room > 0) {
        // Each stretch is a font of its own to load, so start from the estimate and step down
        // only as far as rounding to whole pixels needs.
        stretch = std::max(kLeastStretch, static_cast<int>(std::floor(100.0 * room / natural)));
        fitted.setStretch(stretch);
        while (stretch > kLeastStretch && QFontMetricsF(fitted).horizontalAdvance(text) > room)
            fitted.setStretch(--stretch);
    }
    return stretch;
}

[[nodiscard]] int Drawn(int stretch) {
    return stretch == QFont::AnyStretch ? int(QFont::Unstretched) : stretch;
}

void SetStretch(QWidget& widget, int stretch) {
    if (Drawn(stretch) == Drawn(widget.font().stretch())) return;
    QFont fitted = widget.font();
    fitted.setStretch(stretch);
    widget.setFont(fitted);
}

// The substitute face is wider than the one the layout was drawn with: text that no longer
// fits its control's designed width is narrowed a little to fit, so that it stays clear of what
// was drawn around it (a group box's frame, a button's edges), never so far that it reads badly.
void StretchToFit(QWidget& widget, const QString& text, int width) {
    SetStretch(widget, StretchFor(widget, text, width));
}

}  // namespace

namespace {

// The palette role the theme gives a system colour; the window-text colour for any other.
QPalette::ColorRole RoleOf(TColor systemColor) {
    switch (systemColor) {
        case clWindow:
            return QPalette::Base;
        case clHighlight:
            return QPalette::Highlight;
        case clHighlightText:
            return QPalette::HighlightedText;
        case clBtnFace:
            return QPalette::Button;
        case clBtnShadow:
            return QPalette::Dark;
        case clGrayText:
            return QPalette::PlaceholderText;
        case clBtnText:
            return QPalette::ButtonText;
        case clBtnHighlight:
            return QPalette::Light;
        case clInfoText:
            return QPalette::ToolTipText;
        case clInfoBk:
            return QPalette::ToolTipBase;
        default:
            return QPalette::WindowText;
    }
}

TColor ColorOf(const QColor& color) { return RgbColor(color.red(), color.green(), color.blue()); }

}  // namespace

QColor PageColor(const QWidget& widget) {
    // A page of a page control is painted by the style, often lighter than any palette role:
    // the style draws a little of it here, once, to read it back.
    const QWidget* parent = widget.parentWidget();
    const auto* stack = parent != nullptr ? parent->parentWidget() : nullptr;
    const auto* pages =
        stack != nullptr ? qobject_cast<const QTabWidget*>(stack->parentWidget()) : nullptr;
    if (pages == nullptr)
        return parent != nullptr ? parent->palette().color(parent->backgroundRole())
                                 : widget.palette().color(QPalette::Window);
    QImage probe(32, 32, QImage::Format_RGB32);
    probe.fill(pages->palette().color(QPalette::Window));
    QPainter painter(&probe);
    QStyleOptionTabWidgetFrame option;
    option.initFrom(pages);
    option.rect = probe.rect();
    pages->style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, pages);
    painter.end();
    return probe.pixelColor(probe.width() / 2, probe.height() / 2);
}

// ---- TQtLabel ----

TQtLabel::TQtLabel(TLabel& label, QWidget* parent)
    : QLabel(parent), TQtImpl(label, *this), m_label(label) {
    // Captions are shown as they stand: no rich text, no wrapping.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The form paints in the button-face role, which would make every child draw its text in
    // ButtonText; a label's text is the window-text colour, which its font colour replaces.
    setForegroundRole(QPalette::WindowText);
}

namespace {

// Every caption here reads left to right: fixed, so that Qt does not look for the direction
// through the whole text (most of laying out a long row).
QTextOption LeftToRight() {
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    return option;
}

// Characters whose glyphs sit one after the other, each at its own advance: no marks, no
// surrogates, no right-to-left script.
[[nodiscard]] bool Simple(QChar c) {
    return c.unicode() < 0x0590 && !c.isSurrogate() && !c.isMark();
}

}  // namespace

int TQtLabel::TextWidth() const {
    if (m_textWidth < 0) {
        m_exactWidth = QFontMetricsF(font()).horizontalAdvance(text(), LeftToRight());
        m_textWidth = static_cast<int>(std::lround(m_exactWidth));
    }
    return m_textWidth;
}

void TQtLabel::MeasureEdges() {
    const QString caption = text();
    const auto size = static_cast<std::size_t>(caption.size());
    m_edges.clear();
    m_edges.reserve(size + 1);
    m_layout.reset();
    // A row of digits and full stops: each character's edge is the sum of the advances before
    // it, each with what its pair with the next character adds (kerning), where laying out the
    // whole row would take milliseconds. The few characters and pairs a row has are measured
    // once for the face. That holds where glyphs pair no further than that: the sum then
    // equals the whole text's width, which was measured already; else the row is laid out.
    if (std::all_of(caption.begin(), caption.end(), Simple)) {
        if (m_metricsFont != font()) {
            m_metricsFont = font();
            m_advances.clear();
            m_pairs.clear();
        }
        const QFontMetricsF metrics(font());
        const auto advance = [&](QChar c) {
            auto it = m_advances.constFind(c.unicode());
            if (it == m_advances.constEnd())
                it = m_advances.insert(c.unicode(), metrics.horizontalAdvance(c));
            return *it;
        };
        const auto pair = [&](QChar a, QChar b) {
            const quint32 key = (quint32{a.unicode()} << 16) | b.unicode();
            auto it = m_pairs.constFind(key);
            if (it == m_pairs.constEnd()) {
                const qreal both = metrics.horizontalAdvance(QString(a) + b, LeftToRight());
                it = m_pairs.insert(key, both - advance(a) - advance(b));
            }
            return *it;
        };
        qreal x = 0;
        m_edges.push_back(0);
        m_positions.clear();
        m_positions.reserve(size + 1);
        m_positions.push_back(0);
        for (qsizetype i = 0; i < caption.size(); ++i) {
            const QChar c = caption[i];
            x += advance(c);
            if (i + 1 < caption.size()) x += pair(c, caption[i + 1]);
            m_edges.push_back(static_cast<int>(std::lround(x)));
            m_positions.push_back(x);
        }
        if (TextWidth() >= 0 && std::abs(x - m_exactWidth) < 0.01) return;
        m_edges.clear();
        m_positions.clear();
    }
    m_layout = std::make_unique<QTextLayout>(caption, font());
    m_layout->setTextOption(LeftToRight());
    m_layout->beginLayout();
    const QTextLine line = m_layout->createLine();
    m_layout->endLayout();
    for (std::size_t i = 0; i <= size; ++i)
        m_edges.push_back(static_cast<int>(std::lround(line.cursorToX(static_cast<int>(i)))));
}

void TQtLabel::Place(const TRect& rect) {
    m_placed = rect;
    // A narrower face is a font of its own to load: a label on a page not on show gets it
    // when the page is first shown, before it is drawn.
    m_fitPending = !m_label.AutoSize() && !isVisible();
    if (!m_label.AutoSize() && !m_fitPending) StretchToFit(*this, text(), rect.Width);
    // The face may have changed (a stretch, a new density).
    m_textWidth = -1;
    m_edges.clear();
    m_layout.reset();
    const int textWidth = TextWidth();
    const int width = m_label.WidthFor(rect.Width, textWidth);
    m_offset = std::clamp(m_offset, 0, std::max(0, textWidth - width));
    setGeometry(rect.Left, rect.Top, width, rect.Height);
}

void TQtLabel::DoSetCaption(const std::string& caption) {
    m_offset = 0;
    m_textWidth = -1;
    m_edges.clear();
    m_layout.reset();
    setText(ToQt(caption));
}

void TQtLabel::DoScrollInView() {
    const int view = width();
    int offset = 0;
    if (TextWidth() > view) {
        if (m_edges.empty()) MeasureEdges();
        offset = VisibleOffset(m_label.Caption(), m_edges, view, m_label.ScrolledTo());
    }
    if (offset == m_offset) return;
    m_offset = offset;
    update();
}

void TQtLabel::DoSetFontColor(TColor color) {
    m_color = color;
    m_colorSet = true;
    ApplyFontColor();
}

void TQtLabel::DoSetFocusControl(TControl* control) {
    setBuddy(control != nullptr ? &WidgetOf(*control) : nullptr);
}

void TQtLabel::ApplyFontColor() {
    m_colorPending = false;
    // Its own palette change is no change of theme.
    m_applyingColor = true;
    if (IsSystemColor(m_color)) {
        // The theme's own colour, which follows the theme by itself.
        setPalette(QPalette());
        setForegroundRole(RoleOf(m_color));
    } else {
        const TColor drawn = ReadableOn(m_color, ColorOf(PageColor(*this)));
        const QColor color(RedOf(drawn), GreenOf(drawn), BlueOf(drawn));
        setForegroundRole(QPalette::WindowText);
        QPalette p = palette();
        if (p.color(QPalette::WindowText) != color ||
            !p.isBrushSet(QPalette::Active, QPalette::WindowText)) {
            p.setColor(QPalette::WindowText, color);
            setPalette(p);
        }
    }
    m_applyingColor = false;
}

void TQtLabel::changeEvent(QEvent* event) noexcept {
    Guarded("TQtLabel::changeEvent", [&] { Change(event); });
}

void TQtLabel::Change(QEvent* event) {
    QLabel::changeEvent(event);
    switch (event->type()) {
        case QEvent::PaletteChange:
        case QEvent::ApplicationPaletteChange:
        case QEvent::StyleChange:
            // A theme switched while running: the colour is worked out again once every widget
            // has taken the new palette (they take it one by one, parents in no set order).
            // A label given no colour has the theme's window text by its role already.
            if (!m_colorSet || m_applyingColor || m_colorPending) break;
            m_colorPending = true;
            QMetaObject::invokeMethod(
                this, [this] { Guarded("TQtLabel colour", [&] { ApplyFontColor(); }); },
                Qt::QueuedConnection);
            break;
        default:
            break;
    }
}

void TQtLabel::showEvent(QShowEvent* event) noexcept {
    Guarded("TQtLabel::showEvent", [&] {
        if (m_fitPending) Place(m_placed);
        QLabel::showEvent(event);
    });
}

void TQtLabel::paintEvent(QPaintEvent* event) noexcept {
    Guarded("TQtLabel::paintEvent", [&] { Paint(event); });
}

void TQtLabel::Paint(QPaintEvent* event) {
    if (m_edges.empty()) {
        QLabel::paintEvent(event);
        return;
    }
    // A long caption: only the characters in view are drawn, where the whole caption's edges
    // put them, moved left by the offset.
    const auto first = std::upper_bound(m_edges.begin(), m_edges.end(), m_offset);
    const auto last = std::lower_bound(m_edges.begin(), m_edges.end(), m_offset + width());
    const int from = static_cast<int>(std::max<std::ptrdiff_t>(0, first - m_edges.begin() - 1));
    const int to = static_cast<int>(std::min<std::ptrdiff_t>(
        static_cast<std::ptrdiff_t>(m_edges.size()) - 1, last - m_edges.begin() + 1));
    QPainter painter(this);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const QPointF origin(contentsRect().left() - m_offset, contentsRect().top());
    if (!m_layout) {
        painter.setLayoutDirection(Qt::LeftToRight);
        // At the character's own place, not its rounded edge: each glyph then lands on the
        // pixel the whole row's layout gives it.
        painter.drawText(origin + QPointF(m_positions[static_cast<std::size_t>(from)],
                                          QFontMetricsF(font()).ascent()),
                         text().mid(from, to - from));
        return;
    }
    for (const QGlyphRun& run : m_layout->lineAt(0).glyphRuns(from, to - from))
        painter.drawGlyphRun(origin, run);
}

// ---- TQtEdit ----

TQtEdit::TQtEdit(TEdit& edit, QWidget* parent)
    : QLineEdit(parent), TQtImpl(edit, *this), m_edit(edit) {
    // No length limit: QLineEdit would otherwise stop at 32767 characters.
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textChanged, this, [this] {
        Guarded("TEdit::OnChange", [&] {
            if (m_edit.OnChange) m_edit.OnChange();
        });
    });
}

void TQtEdit::RaiseKeyPress(const QString& text) {
    if (!m_edit.OnKeyPress) return;
    for (const char32_t c : text.toUcs4()) m_edit.OnKeyPress(c);
}

void TQtEdit::keyPressEvent(QKeyEvent* event) noexcept {
    Guarded("TQtEdit::keyPressEvent", [&] { KeyPress(event); });
}

void TQtEdit::KeyPress(QKeyEvent* event) {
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

void TQtEdit::inputMethodEvent(QInputMethodEvent* event) noexcept {
    Guarded("TQtEdit::inputMethodEvent", [&] {
        // Text composed through an input method is typed too.
        RaiseKeyPress(event->commitString());
        QLineEdit::inputMethodEvent(event);
    });
}

// ---- TQtButton ----

TQtButton::TQtButton(TButton& button, QWidget* parent)
    : QPushButton(parent), TQtImpl(button, *this), m_button(button) {
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [&button] {
        Guarded("TButton::OnClick", [&] {
            if (button.OnClick) button.OnClick();
        });
    });
}

void TQtButton::keyPressEvent(QKeyEvent* event) noexcept {
    Guarded("TQtButton::keyPressEvent", [&] {
        // Enter with no Shift, Ctrl or Alt held clicks the focused button, as on the classic
        // platform; Qt's buttons take only Space.
        if (IsEnter(*event) && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    });
}

void TQtButton::showEvent(QShowEvent* event) noexcept {
    Guarded("TQtButton::showEvent", [&] {
        if (m_fitPending) FitCaption();
        QPushButton::showEvent(event);
    });
}

void TQtButton::Place(const TRect& rect) {
    TQtImpl::Place(rect);
    FitCaption();
}

void TQtButton::FitCaption() {
    // A narrower face is a font of its own to load: buttons on a page not on show get theirs
    // when the page is first shown, before they are drawn.
    m_fitPending = !isVisible();
    if (m_fitPending) return;
    // Buttons side by side share one width of face: the narrowest any of them needs, so that
    // no caption looks condensed beside another.
    const auto room = [](const TQtButton& button) {
        return button.m_button.CaptionRoom(button.width());
    };
    const QList<TQtButton*> row =
        parentWidget() != nullptr
            ? parentWidget()->findChildren<TQtButton*>(QString(), Qt::FindDirectChildrenOnly)
            : QList<TQtButton*>{this};
    int stretch = QFont::AnyStretch;
    for (const TQtButton* button : row) {
        const int needed = StretchFor(*button, button->text(), room(*button));
        if (Drawn(needed) < Drawn(stretch)) stretch = needed;
    }
    for (TQtButton* button : row) {
        SetStretch(*button, stretch);
        button->m_fitPending = false;
    }
}

// ---- TQtGroupBox ----

TQtGroupBox::TQtGroupBox(TGroupBox& groupBox, QWidget* parent)
    : QGroupBox(parent), TQtImpl(groupBox, *this) {}

void TQtGroupBox::paintEvent(QPaintEvent*) noexcept {
    Guarded("TQtGroupBox::paintEvent", [&] { Paint(); });
}

void TQtGroupBox::Paint() {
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
    // In device pixels, with lines a whole number of them wide, the one-pixel etching made
    // thicker: a dark outline, and a light one a line's width below and to the right of it.
    // (Qt's wider shaded frames run the top line out past the right one.)
    const qreal ratio = devicePixelRatioF();
    const auto device = [ratio](const QRect& r) {
        const auto at = [ratio](int v) { return static_cast<int>(std::lround(v * ratio)); };
        return QRect(QPoint(at(r.left()), at(r.top())),
                     QPoint(at(r.right() + 1) - 1, at(r.bottom() + 1) - 1));
    };
    const int line = std::max(1, static_cast<int>(std::lround(ratio)));
    painter.save();
    painter.scale(1 / ratio, 1 / ratio);
    if (!title().isEmpty())
        painter.setClipRegion(QRegion(device(rect())) - device(caption.adjusted(-gap, 0, gap, 0)));
    const QRect outer = device(frame);
    const auto outline = [&painter, line](const QRect& r, const QColor& color) {
        painter.fillRect(QRect(r.left(), r.top(), r.width(), line), color);
        painter.fillRect(QRect(r.left(), r.bottom() - line + 1, r.width(), line), color);
        painter.fillRect(QRect(r.left(), r.top(), line, r.height()), color);
        painter.fillRect(QRect(r.right() - line + 1, r.top(), line, r.height()), color);
    };
    outline(outer.adjusted(line, line, 0, 0), palette().color(QPalette::Light));
    outline(outer.adjusted(0, 0, -line, -line), palette().color(QPalette::Dark));
    painter.restore();
    style()->drawItemText(&painter, caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic,
                          palette(), isEnabled(), title(), QPalette::WindowText);
}

}  // namespace qt

using qt::FromQt;
using qt::ToQt;

// ---- TLabel ----

TLabel::TLabel(TControl& parent, const char* name) : TControl(&parent, name) {
    Attach(std::make_unique<qt::TQtLabel>(*this, qt::ParentWidget(parent)));
}

// ---- TEdit ----

TEdit::TEdit(TControl& parent, const char* name) : TControl(&parent, name) {
    QWidget* parentWidget = qt::ParentWidget(parent);
    const qt::TApplicationFontAs parentsFont(*parentWidget);
    Attach(std::make_unique<qt::TQtEdit>(*this, parentWidget));
}

std::string TEdit::Text() const { return FromQt(ImplOf<qt::TQtEdit>(*this).text()); }

void TEdit::SetText(const std::string& text) { ImplOf<qt::TQtEdit>(*this).setText(ToQt(text)); }

// ---- TButton ----

TButton::TButton(TControl& parent, const char* name) : TControl(&parent, name) {
    Attach(std::make_unique<qt::TQtButton>(*this, qt::ParentWidget(parent)));
}

void TButton::SetCaption(const std::string& caption) {
    auto& button = ImplOf<qt::TQtButton>(*this);
    button.setText(ToQt(caption));
    button.FitCaption();
}

// ---- TGroupBox ----

TGroupBox::TGroupBox(TControl& parent, const char* name) : TControl(&parent, name) {
    Attach(std::make_unique<qt::TQtGroupBox>(*this, qt::ParentWidget(parent)));
}

void TGroupBox::SetCaption(const std::string& caption) {
    ImplOf<qt::TQtGroupBox>(*this).setTitle(ToQt(caption));
}

}  // namespace korvella::platform
