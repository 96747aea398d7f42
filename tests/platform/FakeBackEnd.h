// A back end for the platform's own tests that draws nothing: each control's object only
// records where it was placed and what it was told, so that the shared rules can be checked
// with no toolkit and on every system.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ControlImpl.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

namespace korvella::platform::test {

class TFakeImpl : public TControlImpl {
public:
    void Place(const TRect& rect) override {
        Placed.push_back(rect);
        Client = TRect{0, 0, rect.Width, rect.Height};
    }
    [[nodiscard]] TRect ClientRect() const override { return Client; }
    void Focus() override {}

    std::vector<TRect> Placed;
    TRect Client;
};

// A label's object: its text is as many pixels wide as TextWidthPerCharacter times its bytes.
class TFakeLabel final : public TFakeImpl, public TLabelImpl {
public:
    explicit TFakeLabel(TLabel& label) : m_label(label) {}
    void Place(const TRect& rect) override {
        TFakeImpl::Place(
            TRect{rect.Left, rect.Top, m_label.WidthFor(rect.Width, TextWidth()), rect.Height});
    }
    void DoSetCaption(const std::string& caption) override {
        Calls.push_back("caption " + caption);
        Text = caption;
    }
    void DoScrollInView() override {}
    void DoSetFontColor(TColor) override {}
    void DoSetFocusControl(TControl*) override {}
    [[nodiscard]] int TextWidth() const { return static_cast<int>(Text.size()) * 7; }

    std::string Text;
    std::vector<std::string> Calls;

private:
    TLabel& m_label;
};

// A control of no particular kind.
class TPlainControl final : public TControl {
public:
    TPlainControl(TControl& parent, const char* name) : TControl(&parent, name) {
        Attach(std::make_unique<TFakeImpl>());
    }
};

[[nodiscard]] inline TFakeImpl& FakeOf(const TControl& control) {
    return ImplOf<TFakeImpl>(control);
}

}  // namespace korvella::platform::test
