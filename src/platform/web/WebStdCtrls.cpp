// The web back end's labels, edits, buttons and group boxes.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/web/WebControls.h"
#include "platform/web/WebGlue.h"

namespace korvella::platform {
namespace web {
namespace {

struct TRgb {
    double R, G, B;  // 0..1
};

// WCAG's relative luminance and contrast ratio.
double Luminance(const TRgb& c) {
    const auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.R) + 0.7152 * linear(c.G) + 0.0722 * linear(c.B);
}

double Contrast(const TRgb& a, const TRgb& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `wanted` as text on `page`: as it is where it reads (4.5:1 at least), else the same hue made
// lighter on a dark page (darker on a light one) until it does, with some room to spare for
// the anti-aliased edges of glyphs.
TRgb Readable(const TRgb& wanted, const TRgb& page) {
    constexpr double kLeast = 4.5;
    constexpr double kAim = 5.5;
    if (Contrast(wanted, page) >= kLeast) return wanted;
    const TRgb toward = Luminance(page) < 0.18 ? TRgb{1, 1, 1} : TRgb{0, 0, 0};
    TRgb mixed = wanted;
    for (int step = 1; step <= 64 && Contrast(mixed, page) < kAim; ++step) {
        const double t = step / 64.0;
        mixed = TRgb{wanted.R + (toward.R - wanted.R) * t, wanted.G + (toward.G - wanted.G) * t,
                     wanted.B + (toward.B - wanted.B) * t};
    }
    return mixed;
}

std::u16string ToUtf16(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        char32_t c = byte;
        std::size_t length = 1;
        if (byte >= 0xF0) {
            c = byte & 0x07U;
            length = 4;
        } else if (byte >= 0xE0) {
            c = byte & 0x0FU;
            length = 3;
        } else if (byte >= 0xC0) {
            c = byte & 0x1FU;
            length = 2;
        }
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3FU);
        i += length;
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

// ---- TWebLabel ----

void TWebLabel::SetCaption(const std::string& caption) {
    m_caption = ToUtf16(caption);
    m_offset = 0;
    SetText(caption);
    kv_scroll(Handle(), 0);
}

void TWebLabel::Place(const TRect& rect) {
    const int textWidth = static_cast<int>(std::ceil(kv_text_width(Handle())));
    // Beyond that a fixed-width label grows rather than cut its text, up to its maximum.
    int width = m_autoSize ? textWidth : std::max(rect.Width, textWidth);
    if (m_maxWidth > 0) width = std::min(width, Control().Form().Scale(m_maxWidth));
    TWebImpl::Place(TRect{rect.Left, rect.Top, width, rect.Height});
}

void TWebLabel::ScrollTo(std::size_t at) {
    const double view = m_rect.Width;
    const double full = kv_text_width(Handle());
    double offset = 0;
    if (full > view) {
        const std::u16string& caption = m_caption;
        at = std::min(at, caption.size());
        // The number before the next character, and the end of the one it starts (with the
        // full stop after it).
        std::size_t from = at;
        while (from > 0 && !IsDigit(caption[from - 1])) --from;
        while (from > 0 && IsDigit(caption[from - 1])) --from;
        std::size_t to = at;
        while (to < caption.size() && IsDigit(caption[to])) ++to;
        while (to < caption.size() && !IsDigit(caption[to])) ++to;
        const auto x = [this](std::size_t i) { return kv_text_x(Handle(), static_cast<int>(i)); };
        const double start = x(from);
        offset = x(to) - start <= view ? start : x(at);
        offset = std::clamp(offset, 0.0, full - view);
    }
    if (offset == m_offset) return;
    m_offset = offset;
    kv_scroll(Handle(), offset);
}

void TWebLabel::ApplyColor() {
    if (!m_hasColor) return;
    if (IsSystemColor(m_color)) {
        kv_set_colour(Handle(), "");
        return;
    }
    const int page = kv_page_rgb(Handle());
    const TRgb pageRgb{((page >> 16) & 0xFF) / 255.0, ((page >> 8) & 0xFF) / 255.0,
                       (page & 0xFF) / 255.0};
    const TRgb ink = Readable(
        TRgb{RedOf(m_color) / 255.0, GreenOf(m_color) / 255.0, BlueOf(m_color) / 255.0}, pageRgb);
    char css[16];
    const auto byte = [](double v) { return static_cast<int>(std::lround(v * 255.0)); };
    std::snprintf(css, sizeof css, "#%02x%02x%02x", byte(ink.R), byte(ink.G), byte(ink.B));
    kv_set_colour(Handle(), css);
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

int TWebEdit::KeyDown(TKey key, int modifiers) {
    switch (key) {
        case TKey::Enter:
            // As on the classic platform: Enter and Shift+Enter type the carriage return,
            // Ctrl+Enter the line feed, Alt+Enter nothing. The input inserts nothing for Enter.
            if ((modifiers & kAlt) == 0 && m_edit.OnKeyPress)
                m_edit.OnKeyPress((modifiers & kCtrl) != 0 ? U'\n' : U'\r');
            return 0;
        case TKey::KeypadDecimal:
            // A sentence is typed on the keypad alone, so here its decimal key is the full stop
            // whatever the layout gives (many make it a comma).
            if ((modifiers & (kCtrl | kAlt | kMeta)) != 0) return 0;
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
    Attach(std::make_unique<web::TWebLabel>(*this, web::HandleOf(parent)));
}

std::string TLabel::Caption() const { return WebOf<web::TWebLabel>(*this).Text(); }

void TLabel::SetCaption(const std::string& caption) {
    WebOf<web::TWebLabel>(*this).SetCaption(caption);
    ApplyBounds();
}

void TLabel::SetAutoSize(bool autoSize) {
    WebOf<web::TWebLabel>(*this).m_autoSize = autoSize;
    ApplyBounds();
}

void TLabel::SetMaxWidth(int designWidth) {
    WebOf<web::TWebLabel>(*this).m_maxWidth = std::max(0, designWidth);
    ApplyBounds();
}

void TLabel::ScrollInView(std::size_t index) {
    const std::string caption = Caption();
    // The byte index as a count of UTF-16 units, the page's index.
    const std::size_t at = web::ToUtf16(caption.substr(0, std::min(index, caption.size()))).size();
    WebOf<web::TWebLabel>(*this).ScrollTo(at);
}

void TLabel::SetFontColor(TColor color) {
    auto& label = WebOf<web::TWebLabel>(*this);
    label.m_color = color;
    if (!label.m_hasColor) web::ColoredLabels().push_back(&label);
    label.m_hasColor = true;
    label.ApplyColor();
}

void TLabel::SetFocusControl(TControl* control) {
    kv_label_for(web::HandleOf(*this), control != nullptr ? web::HandleOf(*control) : 0);
}

// ---- TEdit ----

TEdit::TEdit(TControl& parent, const char* name) : TControl(&parent, name) {
    Attach(std::make_unique<web::TWebEdit>(*this, web::HandleOf(parent)));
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
    Attach(std::make_unique<web::TWebButton>(*this, web::HandleOf(parent)));
}

void TButton::SetCaption(const std::string& caption) {
    WebOf<web::TWebButton>(*this).SetText(caption);
}

// ---- TGroupBox ----

TGroupBox::TGroupBox(TControl& parent, const char* name) : TControl(&parent, name) {
    Attach(std::make_unique<web::TWebImpl>(*this, web::TKind::GroupBox, web::HandleOf(parent)));
}

void TGroupBox::SetCaption(const std::string& caption) {
    WebOf<web::TWebImpl>(*this).SetText(caption);
}

}  // namespace korvella::platform
