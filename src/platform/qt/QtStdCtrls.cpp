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

// WCAG's relative luminance and contrast ratio.
double Luminance(const QColor& color) {
    const auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
           0.0722 * linear(color.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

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

QColor Readable(const QColor& wanted, const QColor& page) {
    // WCAG AA for text; a shade that must be moved aims higher, so that the cores of
    // anti-aliased glyphs, a little nearer the page's colour, still reach it.
    constexpr double kLeast = 4.5;
    constexpr double kAim = 5.5;
    if (Contrast(wanted, page) >= kLeast) return wanted;
    // Towards white on a dark page, towards black on a light one: the same hue, lighter or
    // darker, as far as it takes.
    const QColor toward = Luminance(page) < 0.18 ? QColor(Qt::white) : QColor(Qt::black);
    const auto mix = [&](float a, float b, double t) {
        return static_cast<float>(a + (b - a) * t);
    };
    QColor mixed = wanted;
    for (int step = 1; step <= 64 && Contrast(mixed, page) < kAim; ++step) {
        const double t = step / 64.0;
        mixed = QColor::fromRgbF(mix(wanted.redF(), toward.redF(), t),
                                 mix(wanted.greenF(), toward.greenF(), t),
                                 mix(wanted.blueF(), toward.blueF(), t));
    }
    return mixed;
}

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
    const std::size_t size = static_cast<std::size_t>(caption.size());
    m_edges.clear();
    m_edges.reserve(size + 1);
    m_layout.reset();
    // A row of digits and full stops: each character's edge is the sum of the advances before
    // it, a few distinct characters measured once, where laying out the whole row would take
    // milliseconds. That holds where nothing pairs glyphs (kerning, shaping): the sum then
    // equals the whole text's width, which was measured already.
    if (std::all_of(caption.begin(), caption.end(), Simple)) {
        const QFontMetricsF metrics(font());
        QHash<char16_t, qreal> advances;
        qreal x = 0;
        m_edges.push_back(0);
        for (const QChar c : caption) {
            auto it = advances.constFind(c.unicode());
            if (it == advances.constEnd())
                it = advances.insert(c.unicode(), metrics.horizontalAdvance(c));
            x += *it;
            m_edges.push_back(static_cast<int>(std::lround(x)));
        }
        if (TextWidth() >= 0 && std::abs(x - m_exactWidth) < 0.5) return;
        m_edges.clear();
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
    if (!m_autoSize) StretchToFit(*this, text(), rect.Width);
    // The face may have changed (a stretch, a new density).
    m_textWidth = -1;
    m_edges.clear();
    m_layout.reset();
    const int textWidth = TextWidth();
    // Beyond that a fixed-width label grows rather than cut its text, up to its maximum.
    int width = m_autoSize ? textWidth : std::max(rect.Width, textWidth);
    if (m_maxWidth > 0) width = std::min(width, Control().Form().Scale(m_maxWidth));
    m_offset = std::clamp(m_offset, 0, std::max(0, textWidth - width));
    setGeometry(rect.Left, rect.Top, width, rect.Height);
}

void TQtLabel::SetText(const QString& text) {
    m_offset = 0;
    m_textWidth = -1;
    m_edges.clear();
    m_layout.reset();
    setText(text);
}

void TQtLabel::ScrollTo(qsizetype at) {
    const QString caption = text();
    const int view = width();
    const int full = TextWidth();
    int offset = 0;
    if (full > view) {
        if (m_edges.empty()) MeasureEdges();
        at = std::clamp<qsizetype>(at, 0, caption.size());
        // The number before the next character, and the end of the one it starts (with the
        // full stop after it).
        qsizetype from = at;
        while (from > 0 && !caption[from - 1].isDigit()) --from;
        while (from > 0 && caption[from - 1].isDigit()) --from;
        qsizetype to = at;
        while (to < caption.size() && caption[to].isDigit()) ++to;
        while (to < caption.size() && !caption[to].isDigit()) ++to;
        const auto x = [this](qsizetype i) { return m_edges[static_cast<std::size_t>(i)]; };
        const int start = x(from);
        offset = x(to) - start <= view ? start : x(at);
        offset = std::clamp(offset, 0, full - view);
    }
    if (offset == m_offset) return;
    m_offset = offset;
    update();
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
        painter.drawText(origin + QPointF(m_edges[static_cast<std::size_t>(from)],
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
    : QPushButton(parent), TQtImpl(button, *this) {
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

void TQtButton::Place(const TRect& rect) {
    TQtImpl::Place(rect);
    FitCaption();
}

void TQtButton::FitCaption() {
    // Inside the button's two-pixel edges, as the classic platform's buttons give their
    // captions. Buttons side by side share one width of face: the narrowest any of them needs,
    // so that no caption looks condensed beside another.
    const auto room = [](const TQtButton& button) {
        return button.width() - 2 * button.Control().Form().Scale(2);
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
    for (TQtButton* button : row) SetStretch(*button, stretch);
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

std::string TLabel::Caption() const { return FromQt(ImplOf<qt::TQtLabel>(*this).text()); }

void TLabel::SetCaption(const std::string& caption) {
    ImplOf<qt::TQtLabel>(*this).SetText(ToQt(caption));
    ApplyBounds();
}

void TLabel::SetMaxWidth(int designWidth) {
    ImplOf<qt::TQtLabel>(*this).m_maxWidth = std::max(0, designWidth);
    ApplyBounds();
}

void TLabel::ScrollInView(std::size_t index) {
    const std::string caption = Caption();
    // The byte index as a count of UTF-16 units, Qt's index.
    const qsizetype at =
        QString::fromUtf8(caption.data(), static_cast<qsizetype>(std::min(index, caption.size())))
            .size();
    ImplOf<qt::TQtLabel>(*this).ScrollTo(at);
}

void TLabel::SetAutoSize(bool autoSize) {
    ImplOf<qt::TQtLabel>(*this).m_autoSize = autoSize;
    ApplyBounds();
}

void TLabel::SetFontColor(TColor color) {
    auto& label = ImplOf<qt::TQtLabel>(*this);
    QPalette p = label.palette();
    if (IsSystemColor(color))
        p.setColor(QPalette::WindowText, QPalette().color(QPalette::WindowText));
    else
        p.setColor(QPalette::WindowText,
                   qt::Readable(QColor(RedOf(color), GreenOf(color), BlueOf(color)),
                                qt::PageColor(label)));
    label.setPalette(p);
}

void TLabel::SetFocusControl(TControl* control) {
    ImplOf<qt::TQtLabel>(*this).setBuddy(control != nullptr ? &qt::WidgetOf(*control) : nullptr);
}

// ---- TEdit ----

TEdit::TEdit(TControl& parent, const char* name) : TControl(&parent, name) {
    Attach(std::make_unique<qt::TQtEdit>(*this, qt::ParentWidget(parent)));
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
