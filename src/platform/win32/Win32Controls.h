// What the Win32 back end's controls share: text conversion, GDI handles that free themselves,
// and TWindow, the object behind every control that is a window of its own.
#pragma once

#include <windows.h>
// Included after windows.h, which they build on.
#include <commctrl.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/ControlImpl.h"
#include "platform/Forms.h"
#include "platform/Widest.h"

namespace korvella::platform::win32 {

// UTF-8 at the platform's interface, UTF-16 at the system's.
[[nodiscard]] std::wstring Widen(std::string_view text);
[[nodiscard]] std::string Narrow(std::wstring_view text);
[[nodiscard]] std::wstring WindowText(HWND hwnd);

struct TGdiDeleter {
    void operator()(HGDIOBJ object) const noexcept { DeleteObject(object); }
};
template <typename THandle>
using TGdi = std::unique_ptr<std::remove_pointer_t<THandle>, TGdiDeleter>;

struct TIconDeleter {
    void operator()(HICON icon) const noexcept { DestroyIcon(icon); }
};
using TIcon = std::unique_ptr<std::remove_pointer_t<HICON>, TIconDeleter>;

struct TDcDeleter {
    void operator()(HDC dc) const noexcept { DeleteDC(dc); }
};
using TMemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, TDcDeleter>;

// The screen's device context, for measuring text.
class TScreenDc {
public:
    TScreenDc() : m_dc(GetDC(nullptr)) {}
    ~TScreenDc() { ReleaseDC(nullptr, m_dc); }
    TScreenDc(const TScreenDc&) = delete;
    TScreenDc& operator=(const TScreenDc&) = delete;
    [[nodiscard]] HDC Get() const noexcept { return m_dc; }

private:
    HDC m_dc;
};

// A device context for measuring text, made once and kept for the run: a screen DC for each
// measurement costs more than the measuring, and a window measures its labels many times
// before it is first shown. Only for measuring: it draws nothing anywhere.
[[nodiscard]] HDC MeasuringDc();

// The painting messages of a window that paints all of itself with `paint(dc)`: no background
// erased, WM_PAINT and WM_PRINTCLIENT drawn. False, and `result` untouched, for any other.
template <typename TPaint>
bool PaintsItself(HWND hwnd, UINT message, WPARAM wParam, LRESULT& result, TPaint&& paint) {
    switch (message) {
        case WM_ERASEBKGND:
            result = 1;
            return true;
        case WM_PAINT: {
            PAINTSTRUCT painting{};
            HDC dc = BeginPaint(hwnd, &painting);
            paint(dc);
            EndPaint(hwnd, &painting);
            result = 0;
            return true;
        }
        case WM_PRINTCLIENT:
            paint(reinterpret_cast<HDC>(wParam));
            result = 0;
            return true;
        default:
            return false;
    }
}

// An object selected into a device context for one scope.
class TSelection {
public:
    TSelection(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(SelectObject(dc, object)) {}
    ~TSelection() { SelectObject(m_dc, m_previous); }
    TSelection(const TSelection&) = delete;
    TSelection& operator=(const TSelection&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

// The width of `text` drawn in `font`, in pixels.
[[nodiscard]] int TextWidth(HFONT font, std::wstring_view text);
// The width of the widest of `texts` (UTF-8) in `font`, as TextWidth measures each, with only
// those that can be the widest written out (a plain list converts to texts in empty frames).
[[nodiscard]] int WidestTextWidth(HFONT font, const TFramedTexts& texts);
// Where each character of `text` ends, from its start: drawing at these places (ExtTextOutW's
// spacing) draws the text exactly as wide as TextWidth measured it. Without them, a substitute
// face (under Wine) may draw a few pixels wider than its measured width.
[[nodiscard]] std::vector<int> Advances(HFONT font, std::wstring_view text);
// `font` narrowed just enough for `text` to fit in `room` pixels, but to no less than four
// fifths of its width (narrower reads badly); nothing when it fits as it is. The design face is
// missing on some systems, and a wider substitute would run into the frames drawn around the text.
[[nodiscard]] TGdi<HFONT> NarrowedToFit(HFONT font, std::wstring_view text, int room);
// Whether `font` has a glyph for every character of `text` (else some draw as empty boxes).
[[nodiscard]] bool Covers(HFONT font, std::wstring_view text);
// `font` in another face, of the same size and weight, that has every character of `text`;
// nothing when `font` has them already, or no face installed does. The face first tried is
// one of the system's own, which cover most scripts, then every face installed, in turn.
[[nodiscard]] TGdi<HFONT> FallbackFor(HFONT font, std::wstring_view text);
// A colour of the platform resolved for the user's theme.
[[nodiscard]] COLORREF ColorRef(TColor color);
// Whether the user has a high-contrast theme on.
[[nodiscard]] bool HighContrast();

class TFormWindow;

// The object behind a control that is a window: a standard control subclassed, or a window
// of one of the back end's own classes.
class TWindow : public TControlImpl {
public:
    explicit TWindow(TControl& owner);
    ~TWindow() override;
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;

    // The control's window, made now if it is not yet.
    [[nodiscard]] HWND Handle() const noexcept;
    // Whether the window has been made: a control's window is made when it is first needed
    // (at the latest when the form is shown), so that it is made where it goes, with what it
    // says; the form's own, when its first control is made or it is first needed.
    [[nodiscard]] bool Made() const noexcept { return !m_unmade; }
    // Makes the window, as a child of its parent control's, with the rectangle and text set
    // so far; the form calls it, in the order the controls were made among their siblings.
    void Make() noexcept;
    // Whether the window is shown once made (its own style; its parent's is not asked).
    [[nodiscard]] bool ShownStyle() const noexcept { return (m_style & WS_VISIBLE) != 0; }
    // Shows or hides the window; one not made yet is made so.
    void SetShown(bool shown);
    // Where the control's children are made.
    [[nodiscard]] virtual HWND ChildParent() const noexcept { return Handle(); }
    // The window that holds the keyboard focus when this control has it.
    [[nodiscard]] virtual HWND FocusHandle() const noexcept { return Handle(); }
    // The window's text; kept until the window is made.
    [[nodiscard]] std::wstring Text() const;
    void SetText(const std::wstring& text);
    // Whether Tab stops here.
    [[nodiscard]] virtual bool TakesFocus() const noexcept { return false; }
    [[nodiscard]] TControl& Owner() const noexcept { return m_owner; }
    [[nodiscard]] TFormWindow& FormWindow() const noexcept { return *m_formWindow; }

    void Place(const TRect& rect) override;
    [[nodiscard]] TRect ClientRect() const override;
    void Focus() override;

    // The form's font, at its density; a control that measures its text places itself again.
    virtual void ApplyFont(HFONT font);
    // After a change of density, once the fonts are new.
    virtual void DensityChanged() {}

    // What the parent passes on from this control: WM_COMMAND's code, WM_NOTIFY, and the
    // colours of WM_CTLCOLOR*.
    virtual void Command(WORD /*code*/, HWND /*from*/) {}
    virtual std::optional<LRESULT> Notify(NMHDR& /*header*/) { return std::nullopt; }
    virtual HBRUSH CtlColor(HDC dc, UINT message);

    // The window procedure of the back end's own classes.
    static LRESULT CALLBACK ClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // The control a window of ours belongs to; nullptr for any other window.
    [[nodiscard]] static TWindow* FromHandle(HWND hwnd) noexcept;

protected:
    // For the form's own window, which is its own form window.
    void SetFormWindow(TFormWindow& form) noexcept { m_formWindow = &form; }
    // Says what the window is: a form's is made top-level, a control's as a child of its
    // parent control's window, once it is needed (Make); a standard control's class is
    // subclassed.
    void Create(const wchar_t* className, DWORD style, DWORD exStyle);
    // What a control does just before its window is made, and once it is (the messages that
    // set up a standard control).
    virtual void Making() {}
    virtual void Created() {}
    // Makes a further window that belongs to this control (the count box's buttons), at
    // `rect` in `parent`.
    HWND CreatePart(const wchar_t* className, DWORD style, HWND parent, const TRect& rect);
    // Has the window drawn again, once it is made.
    void Invalidate() const;
    virtual LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    [[nodiscard]] LRESULT Default(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) const;
    // The messages every window that holds controls passes on to them.
    static std::optional<LRESULT> FromChild(UINT message, WPARAM wParam, LPARAM lParam);
    [[nodiscard]] HWND ParentHandle() const;
    // Puts the window at `rect` unless it is there already; whether it moved.
    bool MoveTo(const TRect& rect);
    [[nodiscard]] HFONT Font() const;

private:
    // The window procedure given to the standard controls of ours, in front of their own.
    static LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // Ties `hwnd` to this object in the process (GWLP_USERDATA: under wine a window property
    // or a comctl32 subclass is a round trip to the server on every message); a standard
    // control's messages then come to ControlProc first.
    struct TPart {
        HWND Hwnd = nullptr;
        // The window procedure it had before ours; none for a window of our own class.
        WNDPROC Standard = nullptr;
    };
    void Adopt(TPart& part, bool standard);
    // Where the system calls in: nothing unwinds back through its frames, and once the form
    // is going no message reaches the program's handlers.
    LRESULT Receive(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

    TControl& m_owner;
    TFormWindow* m_formWindow = nullptr;
    TRect m_placed;
    HWND m_hwnd = nullptr;
    // The windows made for this control: its own, and a further one (the count box's arrows).
    TPart m_main;
    TPart m_extra;
    bool m_ownClass = false;
    // What the window is made as, once it is.
    bool m_unmade = false;
    const wchar_t* m_className = nullptr;
    DWORD m_style = 0;
    DWORD m_exStyle = 0;
    std::wstring m_text;
};

// EM_SETLIMITTEXT's largest limit: an edit that takes any length.
inline constexpr WPARAM kNoTextLimit = 0x7FFFFFFE;

// The class names of the back end's own windows.
inline constexpr const wchar_t* kFormClass = L"Korvella.Form";
inline constexpr const wchar_t* kPageClass = L"Korvella.Page";
// Registers the pages' class, once per process; a form registers its own as its window is made.
void RegisterClasses();
// The class of the back end's own windows, named `name`.
[[nodiscard]] WNDCLASSEXW OwnClass(const wchar_t* name);

[[nodiscard]] TWindow* WindowOf(const TControl& control) noexcept;

// A raised frame; not a window: its parent draws it, and so do the labels over it.
class TBevelShape final : public TControlImpl {
public:
    explicit TBevelShape(TControl& owner) : m_owner(owner) {}
    ~TBevelShape() override;
    TBevelShape(const TBevelShape&) = delete;
    TBevelShape& operator=(const TBevelShape&) = delete;
    void Place(const TRect& rect) override;
    [[nodiscard]] TRect ClientRect() const override { return {0, 0, m_rect.Width, m_rect.Height}; }
    void Focus() override {}
    [[nodiscard]] const TRect& Rect() const noexcept { return m_rect; }

private:
    TControl& m_owner;
    TRect m_rect;
};

// Draws the bevels among `parent`'s children into `dc`, whose origin is at `origin` in the
// parent's client area.
void PaintBevels(HDC dc, const TControl& parent, POINT origin);
// Fills `rect` with the colour controls are drawn on.
void FillFace(HDC dc, const RECT& rect);

// The form's window: a top-level window of the back end's own class.
class TFormWindow final : public TWindow {
public:
    TFormWindow(TForm& form, bool followScreen);
    ~TFormWindow() override;
    TFormWindow(const TFormWindow&) = delete;
    TFormWindow& operator=(const TFormWindow&) = delete;
    // The base's hook, beside the form's own handler of a density change.
    using TWindow::DensityChanged;

    void Place(const TRect& rect) override;
    void Focus() override;

    [[nodiscard]] TForm& Form() const noexcept { return m_form; }
    [[nodiscard]] HFONT FormFont() const noexcept { return m_font.get(); }
    void SetCaption(const std::string& caption);
    void SetColor(TColor color);
    void SetFont(const std::string& name, int points);
    void SetIcon(TPicture icon);
    void SetInitialFocus(TControl* control) noexcept;
    void PostCall(TNotifyEvent call);
    [[nodiscard]] bool Active() const;
    // The outer width the widest status text needs, in the form's pixels.
    void ReserveWidth(int outerWidth);
    // Shows the window at its place, with the focus on the first control.
    void Show();
    // Tab and Shift+Tab, wherever the focus is in this window.
    void TabKey(bool shift);
    // A page key, wherever the focus is in this window: the pages turned by `step`.
    void TurnPage(int step);
    // The control of this form whose window holds the focus.
    [[nodiscard]] TControl* FocusedControl() const;
    [[nodiscard]] int NextId() noexcept { return ++m_lastId; }
    // The form is going: the focus is no longer followed and no handler of the program runs
    // again, so that none sees a control (or the window's own object) already gone.
    void Detach() noexcept { m_detached = true; }
    [[nodiscard]] bool Detached() const noexcept { return m_detached; }
    // `control` (whose window held the focus in `focusHandle`) is going: the form keeps no
    // pointer to it.
    void Forget(const TControl& control, HWND focusHandle) noexcept;
    // The windows of controls not made yet, in the order the controls were made. A window is
    // made with its parent's, and before it every window queued before it among its siblings
    // and among its parents' siblings, so that siblings keep the order they were made in.
    void Queue(TWindow& window);
    void Unqueue(const TWindow& window) noexcept;
    void MakeUpTo(const TWindow& window) noexcept;
    void MakeAll() noexcept;
    // Moves `window`, not made yet, to be made just before `next`, not made yet either;
    // whether both were waiting.
    bool QueueBefore(const TWindow& window, const TWindow& next);

protected:
    LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void Making() override;
    void Created() override;

private:
    // Makes the windows shown in the first frame; those of pages not on show wait.
    void MakeShown() noexcept;
    void MakeFont();
    void ApplyFontToAll();
    void MakeIcons();
    void DensityChanged(int dpi, const RECT* suggested);
    // Whether Tab stops at `control` now: it takes the focus, is shown and enabled.
    [[nodiscard]] static bool IsStop(const TControl& control);
    [[nodiscard]] std::vector<TControl*> Stops() const;
    void FocusFirst();
    // Back to the control that had the focus when the window was left, or the first one.
    void RestoreFocus(HWND hwnd);

    TForm& m_form;
    bool m_followScreen;
    TColor m_color = clBtnFace;
    TGdi<HBRUSH> m_brush;
    std::wstring m_face = L"MS Sans Serif";
    int m_points = 8;
    TGdi<HFONT> m_font;
    TPicture m_iconPicture;
    TIcon m_bigIcon;
    TIcon m_smallIcon;
    TControl* m_initialFocus = nullptr;
    HWND m_savedFocus = nullptr;
    std::vector<TNotifyEvent> m_calls;
    TRect m_placed;
    int m_reservedWidth = 0;
    int m_lastId = 0;
    bool m_detached = false;
    // Whether the form's class holds its icons.
    bool m_classIcons = false;
    std::vector<TWindow*> m_unmade;
};

}  // namespace korvella::platform::win32
