// Labels, single-line edits, buttons and group boxes.
#pragma once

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
};

class TEdit : public TControl {
public:
    TEdit(TControl& parent, const char* name);

    [[nodiscard]] std::string Text() const;
    void SetText(const std::string& text);

    // Every typed character, before the edit takes it; Enter gives the carriage return, 13.
    TKeyPressEvent OnKeyPress;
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
