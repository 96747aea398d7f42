// Labels, edits, buttons and group boxes on Win32's standard controls.
#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "platform/Keys.h"
#include "platform/StdCtrls.h"
#include "platform/win32/Win32Controls.h"

namespace korvella::platform {

using win32::TWindow;
using win32::Widen;
using win32::WindowText;

namespace {

// Enter, Shift+Enter and Ctrl+Enter type 13, 13 and 10: a single-line edit would beep at
// them, so they stop at our handler.
bool IsLineBreak(WPARAM character) { return character == L'\r' || character == L'\n'; }

// A static text control, painted here: the caption in its colour on the face colour, over the
// part of any bevel it lies on, shifted left when only a part of it is in view. The system's
// static keeps the caption as its window text, which is what screen readers read.
class TLabelWindow final : public TWindow, public TLabelImpl {
public:
    explicit TLabelWindow(TLabel& owner) : TWindow(owner), m_label(owner) {
        Create(WC_STATICW, WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0);
    }

    void DoSetCaption(const std::string& caption) override {
        m_caption = Widen(caption);
        SetText(m_caption);
    }
    void DoSetFontColor(TColor color) override {
        m_color = color;
        Invalidate();
    }
    void DoSetFocusControl(TControl* control) override {
        if (control != nullptr) PlaceBefore(*control);
    }
    void DoScrollInView() override { Place(m_rect); }

    // Each move and each repaint of the sentence is a screen update of its own, on every key:
    // the window moves only when its place changes, is drawn again only when what it shows
    // does, and its text is measured once for each text, font and width (kept here, not asked
    // of the window on every key). A label not made yet is measured once, as it is made: a
    // form sets its labels' bounds, captions and colours one by one before it is shown, and
    // the labels of pages not on show are made after the first frame.
    void Place(const TRect& rect) override {
        if (!Made()) {
            m_rect = rect;
            return;
        }
        const std::wstring& text = m_caption;
        const bool remeasure = !m_measured || text != m_measuredText ||
                               rect.Width != m_rect.Width ||
                               m_label.AutoSize() != m_measuredAutoSize;
        m_rect = rect;
        if (remeasure) Measure(text);
        const int width = m_label.WidthFor(rect.Width, m_natural);
        const int offset = m_natural > width ? Offset(width - m_margin) : 0;
        const TRect placed{rect.Left, rect.Top, width, rect.Height};
        MoveTo(placed);
        if (remeasure || offset != m_offset) {
            m_offset = offset;
            Invalidate();
        }
    }

    void ApplyFont(HFONT font) override {
        TWindow::ApplyFont(font);
        m_measured = false;
        Place(m_rect);
    }

    // Puts this label just before `control` among their siblings, where a screen reader looks
    // for an edit's name: made just before it, when neither is made yet.
    void PlaceBefore(const TControl& control) {
        const TWindow* target = win32::WindowOf(control);
        if (target == nullptr || control.Parent() != Owner().Parent()) return;
        if (FormWindow().QueueBefore(*this, *target)) return;
        if (GetParent(target->FocusHandle()) != GetParent(Handle())) return;
        HWND before = GetWindow(target->FocusHandle(), GW_HWNDPREV);
        if (before == Handle()) return;
        SetWindowPos(Handle(), before != nullptr ? before : HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }

protected:
    // Made at the place and width its text needs.
    void Making() override { Place(m_rect); }

    LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (LRESULT result = 0;
            win32::PaintsItself(hwnd, message, wParam, result, [this](HDC dc) { Paint(dc); }))
            return result;
        switch (message) {
            default:
                return TWindow::Proc(hwnd, message, wParam, lParam);
        }
    }

private:
    // The advances `text` is drawn at in the label's width, and the width it needs.
    void Measure(const std::wstring& text) {
        m_measured = true;
        m_measuredText = text;
        m_measuredAutoSize = m_label.AutoSize();
        m_narrowed.reset();
        m_advances = win32::Advances(Font(), text);
        // Past the text's measured width: the last glyph's ink may reach beyond its advance
        // and its smoothed edge a column further, and a static exactly as wide as its text
        // loses its last column; so the text keeps one clear column on its right.
        m_margin = text.empty() ? 0 : Overhang(text) + kClearColumns;
        m_natural = Sum(m_advances.size()) + m_margin;
        if (!m_label.AutoSize() && m_natural > m_rect.Width) {
            // A label of fixed width draws its characters a little closer (in a narrower
            // face, when that is not enough), rather than run past what is drawn beside it;
            // beyond that it grows.
            if (Sum(m_advances.size()) / 10 < m_natural - m_rect.Width) {
                m_narrowed = win32::NarrowedToFit(Font(), text, m_rect.Width - m_margin);
                if (m_narrowed) m_advances = win32::Advances(m_narrowed.get(), text);
            }
            m_natural = Sum(m_advances.size()) + m_margin;
            if (m_natural > m_rect.Width) Squeeze(text, m_natural - m_rect.Width);
            m_natural = Sum(m_advances.size()) + m_margin;
        }
        // Where each character starts, as drawn, for the part in view on every key.
        m_edges.assign(m_advances.size() + 1, 0);
        std::partial_sum(m_advances.begin(), m_advances.end(), m_edges.begin() + 1);
    }

    // Where the drawing starts, for a view `view` pixels wide (the label less the room kept
    // clear after the text), by the shared rule.
    [[nodiscard]] int Offset(int view) const {
        return VisibleOffset(m_label.Caption(), m_edges, view, m_label.ScrolledTo());
    }

    // The width of the first `count` characters, as drawn.
    [[nodiscard]] int Sum(std::size_t count) const {
        int sum = 0;
        for (std::size_t i = 0; i < count && i < m_advances.size(); ++i) sum += m_advances[i];
        return sum;
    }

    // Takes up to `pixels` from the characters' advances, a pixel from each at most, spaces
    // first, then spread evenly; no more than a tenth of the text's width.
    void Squeeze(const std::wstring& text, int pixels) {
        pixels = std::min(pixels, Sum(m_advances.size()) / 10);
        std::vector<bool> taken(m_advances.size(), false);
        for (std::size_t i = 0; i < text.size() && pixels > 0; ++i)
            if (text[i] == L' ' && m_advances[i] > 1) {
                --m_advances[i];
                taken[i] = true;
                --pixels;
            }
        const std::size_t count = m_advances.size();
        // Every character once, in an order that spreads the taken pixels along the text: a
        // stride with no factor in common with the count visits each index once.
        std::size_t stride = 7919;
        while (std::gcd(stride, count) != 1) ++stride;
        for (std::size_t step = 0; pixels > 0 && step < count; ++step) {
            const std::size_t i = (step * stride + count / 2) % count;
            if (taken[i] || m_advances[i] <= 1) continue;
            --m_advances[i];
            taken[i] = true;
            --pixels;
        }
    }

    // How far the last glyph's ink reaches past its advance.
    [[nodiscard]] int Overhang(const std::wstring& text) const {
        HDC dc = win32::MeasuringDc();
        const win32::TSelection selected(dc, Font());
        ABC widths{};
        const auto last = static_cast<UINT>(text.back());
        if (GetCharABCWidthsW(dc, last, last, &widths) == FALSE) return 0;
        return std::max(0, -widths.abcC);
    }

    [[nodiscard]] COLORREF TextColor() const {
        if (HighContrast()) return GetSysColor(COLOR_WINDOWTEXT);
        const COLORREF wanted = win32::ColorRef(m_color);
        if (IsSystemColor(m_color)) return wanted;
        return ReadableOn(static_cast<TColor>(wanted),
                          static_cast<TColor>(GetSysColor(COLOR_BTNFACE)));
    }

    static bool HighContrast() { return win32::HighContrast(); }

    void Paint(HDC dc) {
        RECT client{};
        GetClientRect(Handle(), &client);
        win32::FillFace(dc, client);
        RECT place{};
        GetWindowRect(Handle(), &place);
        MapWindowPoints(HWND_DESKTOP, GetParent(Handle()), reinterpret_cast<POINT*>(&place), 2);
        if (const TControl* parent = Owner().Parent())
            win32::PaintBevels(dc, *parent, POINT{place.left, place.top});
        const std::wstring& text = m_caption;
        const win32::TSelection font(dc, m_narrowed ? m_narrowed.get() : Font());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, TextColor());
        // At the advances measured (and squeezed): drawn exactly as wide as measured.
        const bool measured = m_advances.size() == text.size() && !text.empty();
        ExtTextOutW(dc, -m_offset, 0, ETO_CLIPPED, &client, text.c_str(),
                    static_cast<UINT>(text.size()), measured ? m_advances.data() : nullptr);
    }

    static constexpr int kClearColumns = 2;

    TLabel& m_label;
    std::wstring m_caption;
    TRect m_rect;
    bool m_measured = false;
    std::wstring m_measuredText;
    bool m_measuredAutoSize = true;
    int m_natural = 0;
    int m_margin = 0;
    win32::TGdi<HFONT> m_narrowed;
    std::vector<int> m_advances;
    std::vector<int> m_edges;
    TColor m_color = clWindowText;
    int m_offset = 0;
};

// A single-line edit that hands every typed character to OnKeyPress first.
class TEditWindow final : public TWindow {
public:
    explicit TEditWindow(TEdit& owner) : TWindow(owner), m_edit(owner) {
        Create(WC_EDITW, WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
    }

    void Created() override { SendMessageW(Handle(), EM_SETLIMITTEXT, win32::kNoTextLimit, 0); }

    [[nodiscard]] bool TakesFocus() const noexcept override { return true; }

    void Command(WORD code, HWND /*from*/) override {
        if (code == EN_CHANGE && m_edit.OnChange) m_edit.OnChange();
    }

protected:
    LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_CHAR:
                return Character(hwnd, wParam, lParam);
            case WM_SYSCHAR:
                // Alt+Enter types nothing, and is no menu key.
                if (IsLineBreak(wParam)) return 0;
                break;
            default:
                break;
        }
        return TWindow::Proc(hwnd, message, wParam, lParam);
    }

private:
    LRESULT Character(HWND hwnd, WPARAM wParam, LPARAM lParam) {
        // The keypad's decimal key types the layout's decimal separator (a comma in Russian and
        // German): here it is a full stop. Told by the character's own key, not by an earlier
        // key-down, which an input method's or Alt+digits' character may follow instead.
        if (IsKeypadDecimal(Win32KeyOrigin(static_cast<std::uint32_t>(lParam), 0))) wParam = L'.';
        const auto unit = static_cast<wchar_t>(wParam);
        char32_t character = unit;
        if (unit >= 0xD800 && unit < 0xDC00) {
            // The first half of a character beyond the basic plane: told with the second.
            m_highSurrogate = unit;
            return Default(hwnd, WM_CHAR, wParam, lParam);
        }
        if (unit >= 0xDC00 && unit < 0xE000 && m_highSurrogate != 0)
            character = 0x10000 + ((static_cast<char32_t>(m_highSurrogate) - 0xD800) << 10) +
                        (static_cast<char32_t>(unit) - 0xDC00);
        m_highSurrogate = 0;
        if (m_edit.OnKeyPress) m_edit.OnKeyPress(character);
        if (IsLineBreak(wParam)) return 0;
        return Default(hwnd, WM_CHAR, wParam, lParam);
    }

    TEdit& m_edit;
    wchar_t m_highSurrogate = 0;
};

class TButtonWindow final : public TWindow {
public:
    explicit TButtonWindow(TButton& owner) : TWindow(owner), m_button(owner) {
        Create(WC_BUTTONW, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0);
    }

    // The caption stays clear of the button's edges: narrowed to fit, where the face is wider
    // than the design's.
    void Fit() {
        // A window not made yet is fitted once it is.
        if (!Made()) return;
        RECT client{};
        GetClientRect(Handle(), &client);
        const int room = m_button.CaptionRoom(static_cast<int>(client.right));
        m_narrowed = win32::NarrowedToFit(Font(), WindowText(Handle()), room);
        SendMessageW(Handle(), WM_SETFONT,
                     reinterpret_cast<WPARAM>(m_narrowed ? m_narrowed.get() : Font()), TRUE);
    }

    void Place(const TRect& rect) override {
        if (MoveTo(rect)) Fit();
    }

    void Created() override { Fit(); }

    void ApplyFont(HFONT /*font*/) override { Fit(); }

    [[nodiscard]] bool TakesFocus() const noexcept override { return true; }

    void Command(WORD code, HWND /*from*/) override {
        if (code == BN_CLICKED && m_button.OnClick) m_button.OnClick();
    }

protected:
    LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_KEYDOWN && wParam == VK_RETURN && GetKeyState(VK_CONTROL) >= 0 &&
            GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_MENU) >= 0) {
            // Enter clicks the focused button, as in a dialog.
            SendMessageW(hwnd, BM_CLICK, 0, 0);
            return 0;
        }
        if (message == WM_CHAR && IsLineBreak(wParam)) return 0;
        return TWindow::Proc(hwnd, message, wParam, lParam);
    }

private:
    TButton& m_button;
    win32::TGdi<HFONT> m_narrowed;
};

// A group box holds its controls as child windows, and so passes their messages on.
class TGroupBoxWindow final : public TWindow {
public:
    explicit TGroupBoxWindow(TControl& owner) : TWindow(owner) {
        Create(WC_BUTTONW, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | BS_GROUPBOX, 0);
    }

protected:
    LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_ERASEBKGND) {
            // The box's inside is its own: nothing else paints it.
            RECT rect{};
            GetClientRect(hwnd, &rect);
            win32::FillFace(reinterpret_cast<HDC>(wParam), rect);
            return 1;
        }
        if (message == WM_PRINTCLIENT) {
            // A themed child draws its parent behind it into its own device context: the box
            // leaves that context as it found it, or the child's text would come out in the
            // box's font.
            const auto dc = reinterpret_cast<HDC>(wParam);
            const int saved = SaveDC(dc);
            if ((lParam & PRF_ERASEBKGND) != 0) {
                RECT rect{};
                GetClientRect(hwnd, &rect);
                win32::FillFace(dc, rect);
            }
            const LRESULT result = TWindow::Proc(hwnd, message, wParam, lParam);
            RestoreDC(dc, saved);
            return result;
        }
        return TWindow::Proc(hwnd, message, wParam, lParam);
    }
};

}  // namespace

// ---- TLabel ----

TLabel::TLabel(TControl& parent, const char* name) : TControl(&parent, name) {
    Attach(std::make_unique<TLabelWindow>(*this));
}

// ---- TEdit ----

TEdit::TEdit(TControl& parent, const char* name) : TControl(&parent, name) {
    Attach(std::make_unique<TEditWindow>(*this));
}

std::string TEdit::Text() const { return win32::Narrow(ImplOf<TWindow>(*this).Text()); }

void TEdit::SetText(const std::string& text) { ImplOf<TWindow>(*this).SetText(Widen(text)); }

// ---- TButton ----

TButton::TButton(TControl& parent, const char* name) : TControl(&parent, name) {
    Attach(std::make_unique<TButtonWindow>(*this));
}

void TButton::SetCaption(const std::string& caption) {
    auto& window = ImplOf<TButtonWindow>(*this);
    window.SetText(Widen(caption));
    window.Fit();
}

// ---- TGroupBox ----

TGroupBox::TGroupBox(TControl& parent, const char* name) : TControl(&parent, name) {
    Attach(std::make_unique<TGroupBoxWindow>(*this));
}

void TGroupBox::SetCaption(const std::string& caption) {
    ImplOf<TWindow>(*this).SetText(Widen(caption));
}

}  // namespace korvella::platform
