// The web back end: each platform control is one element of the page (built by the glue in
// korvella.js), known to C++ by a small handle. Only this back end includes this header.
//
// The page's own elements do the input, focus, selection, clipboard, zoom and accessibility;
// what the program decides (which key types what, which control was entered, which drawing
// of a picture to show, how far a long row scrolls) stays here, in C++.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ComCtrls.h"
#include "platform/ControlImpl.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/Spin.h"
#include "platform/StdCtrls.h"

namespace korvella::platform::web {

// The kinds of element the glue makes; the numbers are shared with korvella.js.
enum class TKind : int {
    Form = 0,
    PageControl = 1,
    TabSheet = 2,
    Label = 3,
    Edit = 4,
    Button = 5,
    GroupBox = 6,
    StatusBar = 7,
    Bevel = 8,
    Image = 9,
    SpinEdit = 10,
};

// What the page reports to C++ (korvella_event's `what`); shared with korvella.js.
enum class TEvent : int {
    Focus = 1,    // the control's element took the focus
    Typed = 2,    // a character is about to be typed into it (arg: the code point)
    Changed = 3,  // its text changed by the user
    Click = 4,    // a button was clicked
    Step = 5,     // a spin arrow or key (arg: +1 or -1)
    Tab = 6,      // a tab was chosen (arg: its index)
    Density = 7,  // the device pixel ratio changed (handle 0: the whole page's)
    Theme = 8,    // the colour scheme changed (handle 0)
    Posted = 9,   // a posted call is due (handle 0; arg: its id)
};

// Keys the edit's keydown tells C++ about (korvella_keydown's `key`); shared with korvella.js.
enum class TKey : int { Other = 0, Enter = 1, Backspace = 3, Escape = 4, Character = 5 };
// Modifier bits of korvella_keydown; shared with korvella.js.
inline constexpr int kCtrl = 1;
inline constexpr int kAlt = 2;
inline constexpr int kShift = 4;
inline constexpr int kMeta = 8;
// What korvella_keydown asks of the page: bits shared with korvella.js.
inline constexpr int kPreventDefault = 1;
inline constexpr int kTypeFullStop = 2;

// What every control's object is: its element's handle, and its place.
//
// The controls of the pages not on show as the form is first drawn (those of a page control's
// pages after its first) wait for their elements until that frame is on the screen: the object
// exists from the start and keeps what it is given (its place, text and attributes), and its
// element is made with them once the frame is drawn, or at once should its page be shown or
// it be focused before then. Nothing of them is seen in the first frame, and the start makes,
// measures and compiles none of their parts.
class TWebImpl : public TControlImpl {
public:
    TWebImpl(TControl& control, TKind kind);
    ~TWebImpl() override;
    TWebImpl(const TWebImpl&) = delete;
    TWebImpl& operator=(const TWebImpl&) = delete;

    [[nodiscard]] TControl& Control() const noexcept { return m_control; }
    // 0 while the element waits to be made.
    [[nodiscard]] int Handle() const noexcept { return m_handle; }
    [[nodiscard]] bool Waiting() const noexcept { return m_handle == 0; }
    [[nodiscard]] const TRect& Rect() const noexcept { return m_rect; }

    void Place(const TRect& rect) override;
    [[nodiscard]] TRect ClientRect() const override;
    void Focus() override;

    // An event from the page for this control.
    virtual void OnEvent(TEvent what, int arg);

    // The element's text, and a new one (a caption, an input's value, ...).
    [[nodiscard]] std::string Text() const;
    void SetText(const std::string& text);
    // One of the element's attributes (an ARIA state, an accessible name).
    void SetAttribute(const char* name, const std::string& value);

    // Makes the waiting element (its parent's first), with the text and attributes kept for
    // it. What depends on the element being there, such as its place, is done by Made, once
    // every waiting element of the form exists.
    void Make();
    // The element was made: the control is placed and drawn as it stands.
    virtual void Made();

protected:
    TRect m_rect;

private:
    TControl& m_control;
    TKind m_kind;
    int m_handle = 0;
    // Kept for the element while it waits.
    std::optional<std::string> m_waitingText{};
    std::vector<std::pair<std::string, std::string>> m_waitingAttributes{};
};

// The control whose element has `handle`, or nullptr.
[[nodiscard]] TWebImpl* ImplOfHandle(int handle) noexcept;
// A plain colour as CSS writes it, "#rrggbb".
[[nodiscard]] std::string CssColour(TColor color);
// The handle of a control's element.
[[nodiscard]] int HandleOf(const TControl& control);
// Whether a control below `root` waits for its element.
[[nodiscard]] bool AnyWaiting(const TControl& root);

class TWebForm final : public TWebImpl {
public:
    explicit TWebForm(TForm& form);
    ~TWebForm() override;
    TWebForm(const TWebForm&) = delete;
    TWebForm& operator=(const TWebForm&) = delete;
    void Place(const TRect& rect) override;
    [[nodiscard]] TRect ClientRect() const override;

    // Shows the form: its elements in the designed tab order, then the first focus; what waits
    // for the first frame runs once it is drawn.
    void Show();
    // Runs `call` once the form's first frame is on the screen (soon, when it already is):
    // work the first frame need not wait for.
    void AfterFirstFrame(TNotifyEvent call);
    [[nodiscard]] bool FirstFrameDrawn() const noexcept { return m_drawn; }
    [[nodiscard]] bool Shown() const noexcept { return m_shown; }
    // The client area is never narrower than `width` (a status text that must show whole).
    void ReserveClientWidth(int width);
    // Whether a control made now waits for its element: one of a page not on show, before
    // the first frame is drawn.
    [[nodiscard]] bool Defers(const TControl& control) const;
    // A control waits for its element: it is made once the first frame is drawn.
    void Wait();
    // Makes every waiting element, in the order of making, and places them in the form.
    void MakeWaiting();

    TControl* m_firstFocus = nullptr;

private:
    TForm& m_form;
    int m_reservedWidth = 0;
    bool m_shown = false;
    bool m_drawn = false;
    bool m_waiting = false;
    std::vector<TNotifyEvent> m_afterFirstFrame{};
};

class TWebLabel final : public TWebImpl, public TLabelImpl {
public:
    explicit TWebLabel(TLabel& label) : TWebImpl(label, TKind::Label), m_label(label) {}
    void Place(const TRect& rect) override;
    void DoSetCaption(const std::string& caption) override;
    void DoScrollInView() override;
    void DoSetFontColor(TColor color) override;
    void DoSetFocusControl(TControl* control) override;
    // The font colour again, against what the label stands on now.
    void ApplyColor();
    void Made() override;
    // Tells the page which control the label names, once both elements exist.
    void ApplyFocusControl();

private:
    TLabel& m_label;
    TControl* m_focusControl = nullptr;
    bool m_hasColor = false;
    TColor m_color = clWindowText;
    // The caption's width; the width it is seen in, and how far it is drawn to the left of it.
    double m_textWidth = 0;
    // How far its text is narrowed: 1 as made, not narrowed.
    double m_stretch = 1.0;
    int m_view = 0;
    int m_offset = 0;
    // Where each UTF-16 unit of the caption starts, and its end; empty until needed.
    std::vector<int> m_edges{};
};

class TWebEdit final : public TWebImpl {
public:
    explicit TWebEdit(TEdit& edit) : TWebImpl(edit, TKind::Edit), m_edit(edit) {}
    void OnEvent(TEvent what, int arg) override;
    // A key going down, named as on the classic platform (its scan code and virtual key):
    // what the page must do with it (kPreventDefault, kTypeFullStop).
    [[nodiscard]] int KeyDown(TKey key, int modifiers, std::uint32_t scanCode,
                              std::uint32_t virtualKey);

private:
    TEdit& m_edit;
};

class TWebButton final : public TWebImpl {
public:
    explicit TWebButton(TButton& button) : TWebImpl(button, TKind::Button), m_button(button) {}
    void Place(const TRect& rect) override;
    void FitCaption();
    void OnEvent(TEvent what, int arg) override;

private:
    TButton& m_button;
};

class TWebPageControl final : public TWebImpl {
public:
    explicit TWebPageControl(TPageControl& pages)
        : TWebImpl(pages, TKind::PageControl), m_pages(pages) {}
    void OnEvent(TEvent what, int arg) override;
    int m_active = -1;

private:
    TPageControl& m_pages;
};

class TWebTabSheet final : public TWebImpl {
public:
    explicit TWebTabSheet(TTabSheet& sheet) : TWebImpl(sheet, TKind::TabSheet), m_sheet(sheet) {}
    // Its place and size are the page control's.
    void Place(const TRect&) override {}
    [[nodiscard]] TRect ClientRect() const override;

private:
    TTabSheet& m_sheet;
};

class TWebStatusBar final : public TWebImpl {
public:
    explicit TWebStatusBar(TStatusBar& bar) : TWebImpl(bar, TKind::StatusBar) {}
    // Opens the form for the widest of the texts to be reserved for, if that is still to do.
    void Reserve();
    // Its text: only the program writes it, so it is kept here rather than read back.
    std::string m_text{};
    bool m_textChanged = false;
    TTextsSource m_reserveFor{};
};

class TWebImage final : public TWebImpl {
public:
    explicit TWebImage(TImage& image) : TWebImpl(image, TKind::Image) {}
    void Place(const TRect& rect) override;
    // Draws the drawing made for the page's density.
    void Draw();
    TPicture m_picture{};

private:
    bool m_drawQueued = false;
};

class TWebSpinEdit final : public TWebImpl {
public:
    explicit TWebSpinEdit(TSpinEdit& spin) : TWebImpl(spin, TKind::SpinEdit), m_spin(spin) {}
    void OnEvent(TEvent what, int arg) override;
    // The value and range a screen reader reads, after the text or the limits.
    void Publish();

private:
    TSpinEdit& m_spin;
};

// The back end's object of a control as the class made for it.
template <typename T>
[[nodiscard]] T& WebOf(const TControl& control) noexcept {
    return ImplOf<T>(control);
}

// An event for the whole page (handle 0): a new density or colour scheme, a posted call.
void PageEvent(TEvent what, int arg);

// Every label: those with a font colour of their own are recoloured when the page's colours
// change.
[[nodiscard]] std::vector<TWebLabel*>& ColoredLabels();
// Every picture: drawn again when the density changes.
[[nodiscard]] std::vector<TWebImage*>& Images();

}  // namespace korvella::platform::web
