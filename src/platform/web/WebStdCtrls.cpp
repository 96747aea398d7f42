// The web back end's labels, edits, buttons and group boxes.
#include <algorithm>
#include <cmath>

#include "platform/Keys.h"
#include "platform/web/WebControls.h"
#include "platform/web/WebGlue.h"

namespace korvella::platform {
namespace web {
namespace {

// The design face is seldom installed, and its stand-ins are wider: text that no longer fits
// its control's designed width is narrowed a little to fit (to 90 % at most, so that it still
// reads well), leaving a pixel for the last glyph's ink. The factor for `text` in `room`.
double StretchFor(double textWidth, int room) {
    constexpr double kLeastStretch = 0.9;
    if (room <= 1 || textWidth <= room - 1) return 1.0;
    return std::max(kLeastStretch, (room - 1) / textWidth);
}

}  // namespace

// ---- TWebLabel ----

void TWebLabel::DoSetCaption(const std::string& caption) {
    m_edges.clear();
    SetText(caption);
    // Scrolling lays the page out: only a label that was scrolled is scrolled back.
    if (m_offset != 0) kv_scroll(Handle(), 0);
    m_offset = 0;
}

void TWebLabel::Place(const TRect& rect) {
    if (Waiting()) {
        // Measured and placed once its element is made.
        m_rect = rect;
        return;
    }
    m_textWidth = kv_text_width(Handle());
    const double stretch = m_label.AutoSize() ? 1.0 : StretchFor(m_textWidth, rect.Width);
    // Each new row places its label again, mostly as narrowed as before.
    if (stretch != m_stretch) kv_stretch(Handle(), stretch);
    m_stretch = stretch;
    m_edges.clear();
    const int width =
        m_label.WidthFor(rect.Width, static_cast<int>(std::ceil(m_textWidth * stretch)));
    m_view = width;
    // A narrowed label's box is narrowed with its text, so it is laid out that much wider.
    TWebImpl::Place(
        TRect{rect.Left, rect.Top, static_cast<int>(std::ceil(width / stretch)), rect.Height});
    DoScrollInView();
}

void TWebLabel::DoScrollInView() {
    if (Waiting()) return;
    int offset = 0;
    // From its start, a caption shows from its start: nothing to measure.
    if (m_textWidth > m_view && m_label.ScrolledTo() > 0) {
        if (m_edges.empty()) {
            // Where each character of the caption starts, once per caption and place: a
            // keystroke in a long row measures nothing.
            const std::size_t units = kv_text_length(Handle());
            m_edges.resize(units + 1);
            kv_text_edges(Handle(), m_edges.data(), static_cast<int>(m_edges.size()));
        }
        offset = VisibleOffset(m_label.Caption(), m_edges, m_view, m_label.ScrolledTo());
    }
    if (offset == m_offset) return;
    m_offset = offset;
    kv_scroll(Handle(), offset);
}

void TWebLabel::DoSetFontColor(TColor color) {
    m_color = color;
    m_hasColor = true;
    ApplyColor();
}

void TWebLabel::DoSetFocusControl(TControl* control) {
    m_focusControl = control;
    ApplyFocusControl();
}

void TWebLabel::ApplyFocusControl() {
    if (Waiting()) return;
    if (m_focusControl == nullptr) {
        kv_label_for(Handle(), 0);
        return;
    }
    const int target = HandleOf(*m_focusControl);
    if (target != 0) kv_label_for(Handle(), target);
}

void TWebLabel::Made() {
    TWebImpl::Made();
    ApplyFocusControl();
    ApplyColor();
}

void TWebLabel::ApplyColor() {
    if (!m_hasColor || Waiting()) return;
    // What a label stands on is read from the page's style, worked out once the whole form is
    // on the page: read while it is being built, the style would be worked out again for each
    // part added. The form colours its labels as it is shown.
    if (!WebOf<TWebForm>(m_label.Form()).Shown()) return;
    if (IsSystemColor(m_color)) {
        kv_set_colour(Handle(), "");
        return;
    }
    const int page = kv_page_rgb(Handle());
    const TColor ink =
        ReadableOn(m_color, RgbColor((page >> 16) & 0xFF, (page >> 8) & 0xFF, page & 0xFF));
    kv_set_colour(Handle(), CssColour(ink).c_str());
}

// ---- TWebEdit ----

void TWebEdit::OnEvent(TEvent what, int arg) {
    switch (what) {
        case TEvent::Typed:
            if (m_edit.OnKeyPress) m_edit.OnKeyPress(static_cast<char32_t>(arg));
            break;
        case TEvent::Changed:
            if (m_edit.OnChange) m_edit.OnChange();
            break;
        default:
            TWebImpl::OnEvent(what, arg);
    }
}

int TWebEdit::KeyDown(TKey key, int modifiers, std::uint32_t scanCode, std::uint32_t virtualKey) {
    switch (key) {
        case TKey::Enter:
            // As on the classic platform: Enter and Shift+Enter type the carriage return,
            // Ctrl+Enter the line feed, Alt+Enter nothing. The input inserts nothing for Enter,
            // but its editing would still lay out the page a completion just changed, before
            // the frame lays it out again: its default is dropped once the key is delivered.
            if ((modifiers & kAlt) != 0) return 0;
            if (m_edit.OnKeyPress) m_edit.OnKeyPress((modifiers & kCtrl) != 0 ? U'\n' : U'\r');
            return kPreventDefault;
        case TKey::Character:
            // A sentence is typed on the keypad alone, so here its decimal key is the full stop
            // whatever the layout gives (many make it a comma).
            if ((modifiers & (kCtrl | kAlt | kMeta)) != 0 ||
                !IsKeypadDecimal(TKeyOrigin{TKeyNaming::Win32, scanCode, false, virtualKey}))
                return 0;
            if (m_edit.OnKeyPress) m_edit.OnKeyPress(U'.');
            return kPreventDefault | kTypeFullStop;
        case TKey::Backspace:
            if ((modifiers & (kAlt | kMeta)) == 0 && m_edit.OnKeyPress)
                m_edit.OnKeyPress((modifiers & kCtrl) != 0 ? char32_t{0x7F} : char32_t{0x08});
            return 0;
        case TKey::Escape:
            if (m_edit.OnKeyPress) m_edit.OnKeyPress(char32_t{0x1B});
            return 0;
        case TKey::Other:
            break;
    }
    return 0;
}

// ---- TWebButton ----

void TWebButton::Place(const TRect& rect) {
    TWebImpl::Place(rect);
    FitCaption();
}

void TWebButton::FitCaption() {
    if (Waiting()) return;
    kv_stretch(Handle(), StretchFor(kv_text_width(Handle()), m_button.CaptionRoom(m_rect.Width)));
}

void TWebButton::OnEvent(TEvent what, int arg) {
    if (what == TEvent::Click) {
        if (m_button.OnClick) m_button.OnClick();
        return;
    }
    TWebImpl::OnEvent(what, arg);
}

}  // namespace web

using web::WebOf;

// ---- TLabel ----

TLabel::TLabel(TControl& parent, const char* name) : TControl(&parent, name) {
    auto label = std::make_unique<web::TWebLabel>(*this);
    // Recoloured when the page's colours change.
    web::ColoredLabels().push_back(label.get());
    Attach(std::move(label));
}

// ---- TEdit ----

TEdit::TEdit(TControl& parent, const char* name) : TControl(&parent, name) {
    Attach(std::make_unique<web::TWebEdit>(*this));
}

std::string TEdit::Text() const { return WebOf<web::TWebEdit>(*this).Text(); }

void TEdit::SetText(const std::string& text) {
    auto& edit = WebOf<web::TWebEdit>(*this);
    if (edit.Text() == text) return;
    edit.SetText(text);
    if (OnChange) OnChange();
}

// ---- TButton ----

TButton::TButton(TControl& parent, const char* name) : TControl(&parent, name) {
    Attach(std::make_unique<web::TWebButton>(*this));
}

void TButton::SetCaption(const std::string& caption) {
    auto& button = WebOf<web::TWebButton>(*this);
    button.SetText(caption);
    button.FitCaption();
}

// ---- TGroupBox ----

TGroupBox::TGroupBox(TControl& parent, const char* name) : TControl(&parent, name) {
    Attach(std::make_unique<web::TWebImpl>(*this, web::TKind::GroupBox));
}

void TGroupBox::SetCaption(const std::string& caption) {
    WebOf<web::TWebImpl>(*this).SetText(caption);
}

}  // namespace korvella::platform
