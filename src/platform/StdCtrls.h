// Labels, single-line edits, buttons and group boxes.
#pragma once

#include <cstddef>
#include <string>

#include "platform/Forms.h"

namespace korvella::platform {

class TLabel : public TControl {
public:
    TLabel(TControl& parent, const char* name);

    [[nodiscard]] std::string Caption() const;
    void SetCaption(const std::string& caption);
    // An auto-sized label is as wide as its text; one of fixed size keeps its designed width
    // unless its text is wider. The height stays the designed one. Captions are plain text,
    // never wrapped.
    void SetAutoSize(bool autoSize);
    void SetFontColor(TColor color);
    // The control a screen reader names by this label, and that its mnemonic would focus.
    void SetFocusControl(TControl* control);

    // A long caption in a narrow place. With a maximum width (design pixels; 0, the default,
    // is none) an auto-sized label grows no wider than that: a caption that does not fit shows
    // only the part that ScrollInView chose, clipped at the edges, while its text (and what a
    // screen reader reads) stays the whole caption.
    void SetMaxWidth(int designWidth);
    // Shows, within the maximum width, the part of the caption around the character that starts
    // at byte `index` of its UTF-8 text (the next one to type): from the start of the number
    // before it, when that fits. A caption that fits is always shown whole from its start.
    void ScrollInView(std::size_t index);
};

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
    TButton(TControl& parent, const char* name);

    void SetCaption(const std::string& caption);

    TNotifyEvent OnClick;
};

class TGroupBox : public TControl {
public:
    TGroupBox(TControl& parent, const char* name);

    void SetCaption(const std::string& caption);
};

}  // namespace korvella::platform
