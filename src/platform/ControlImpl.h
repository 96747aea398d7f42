// What the platform's shared code asks of a back end's object. Only the platform and its back
// ends include this; each back end derives its controls' objects from TControlImpl.
#pragma once

#include <string>

#include "platform/Boundary.h"
#include "platform/Forms.h"

namespace korvella::platform {

class TControlImpl {
public:
    TControlImpl() = default;
    virtual ~TControlImpl() = default;
    TControlImpl(const TControlImpl&) = delete;
    TControlImpl& operator=(const TControlImpl&) = delete;

    // Puts the object at `rect`, in the form's pixels: relative to the parent's client area,
    // or for a form its outer rectangle on the screen.
    virtual void Place(const TRect& rect) = 0;
    // The client area's size, in the form's pixels, that aligned children are placed in.
    [[nodiscard]] virtual TRect ClientRect() const = 0;
    virtual void Focus() = 0;
};

// What the shared label asks of its back end's object, which derives from this besides
// TControlImpl. The label keeps its caption, sizing and scroll position itself; its Place uses
// TLabel::WidthFor and VisibleOffset.
class TLabelImpl {
public:
    TLabelImpl() = default;
    virtual ~TLabelImpl() = default;
    TLabelImpl(const TLabelImpl&) = delete;
    TLabelImpl& operator=(const TLabelImpl&) = delete;

    // The toolkit's copy of the caption (what screen readers read) takes the label's; the
    // label is placed again after this.
    virtual void DoSetCaption(const std::string& caption) = 0;
    // Draws the caption from the label's TLabel::ScrolledTo, by VisibleOffset.
    virtual void DoScrollInView() = 0;
    virtual void DoSetFontColor(TColor color) = 0;
    virtual void DoSetFocusControl(TControl* control) = 0;
};

// The back end's object of `control` as the class it made for it. Each control's constructor
// makes the one class its back end has for that kind, so a mismatch is a programming error: it
// ends the program, naming the control, rather than be misread.
template <typename TImplClass>
[[nodiscard]] TImplClass& ImplOf(const TControl& control) noexcept {
    auto* impl = dynamic_cast<TImplClass*>(&control.Impl());
    if (impl == nullptr) {
        const std::string why =
            "the back end's object of " + control.Name() + " is of another class";
        Fatal("ImplOf", why.c_str());
    }
    return *impl;
}

class TApplicationImpl {
public:
    TApplicationImpl() = default;
    virtual ~TApplicationImpl() = default;
    TApplicationImpl(const TApplicationImpl&) = delete;
    TApplicationImpl& operator=(const TApplicationImpl&) = delete;
};

}  // namespace korvella::platform
