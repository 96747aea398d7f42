// Labels, single-line edits, buttons and group boxes.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "platform/Forms.h"

namespace korvella::platform {

class TLabel : public TControl {
public:
    TLabel(TControl& parent, const char* name);

    [[nodiscard]] const std::string& Caption() const noexcept { return m_caption; }
    void SetCaption(const std::string& caption);
    // An auto-sized label is as wide as its text; one of fixed size keeps its designed width
    // unless its text is wider. The height stays the designed one. Captions are plain text,
    // never wrapped.
    void SetAutoSize(bool autoSize);
    [[nodiscard]] bool AutoSize() const noexcept { return m_autoSize; }
    void SetFontColor(TColor color);
    // The control a screen reader names by this label, and that its mnemonic would focus.
    void SetFocusControl(TControl* control);

    // A long caption in a narrow place. With a maximum width (design pixels; 0, the default,
    // is none) the label grows no wider than that: a caption that does not fit shows only the
    // part that ScrollInView chose, clipped at the edges, while its text (and what a screen
    // reader reads) stays the whole caption.
    void SetMaxWidth(int designWidth);
    [[nodiscard]] int MaxWidth() const noexcept { return m_maxWidth; }
    // Shows, within the maximum width, the part of the caption around the character that starts
    // at byte `index` of its UTF-8 text (the next one to type): see VisibleOffset. A new caption
    // is shown from its start.
    void ScrollInView(std::size_t index);
    [[nodiscard]] std::size_t ScrolledTo() const noexcept { return m_scrolledTo; }

    // For the back ends: the width, in the form's pixels, of a label placed `placedWidth` wide
    // whose caption is `textWidth` wide, by the sizing rules above.
    [[nodiscard]] int WidthFor(int placedWidth, int textWidth) const noexcept;

private:
    std::string m_caption;
    bool m_autoSize = true;
    int m_maxWidth = 0;
    std::size_t m_scrolledTo = 0;
};

// How far to the left a caption wider than its view is drawn (its offset, in pixels), so that
// the character at byte `next` of the UTF-8 `caption` is in view, with the whole number it
// starts (and the full stop after it), from the start of the number before it where that fits
// as well; never past either end. `edges` are the x positions of the caption's character
// boundaries, from its start: one per UTF-16 unit, and one at the end (the caption's width);
// UTF-16, as Qt, Win32 and the browser count. A caption that fits, or edges that do not match
// it, give 0.
[[nodiscard]] int VisibleOffset(std::string_view caption, std::span<const int> edges, int view,
                                std::size_t next) noexcept;

class TEdit : public TControl {
public:
    TEdit(TControl& parent, const char* name);

    [[nodiscard]] std::string Text() const;
    void SetText(const std::string& text);

    // Every typed character, before the edit takes it; Enter gives the carriage return, 13.
    // On the numeric keypad the decimal key types a full stop here, whatever the keyboard
    // layout puts on it: a number drill's entry is typed on the keypad alone.
    TKeyPressEvent OnKeyPress;
    // After the text has changed, by typing, pasting or SetText.
    TNotifyEvent OnChange;
};

class TButton : public TControl {
public:
    // A caption keeps this many design pixels clear on either side, inside the button's edges
    // and clear of its focus rectangle; one that does not fit is drawn narrowed to fit.
    static constexpr int kCaptionMargin = 4;

    TButton(TControl& parent, const char* name);

    // For the back ends: the room, in the form's pixels, a caption has on a button `width`
    // of them wide.
    [[nodiscard]] int CaptionRoom(int width) const noexcept {
        return width - 2 * Form().Scale(kCaptionMargin);
    }

    void SetCaption(const std::string& caption);

    TNotifyEvent OnClick;
};

class TGroupBox : public TControl {
public:
    TGroupBox(TControl& parent, const char* name);

    void SetCaption(const std::string& caption);
};

}  // namespace korvella::platform
