// The fake back end's share of the platform classes: the form and the label.
#include "FakeBackEnd.h"

namespace korvella::platform {

TForm::TForm(const char* name, int pixelsPerInch)
    : TControl(nullptr, name),
      m_pixelsPerInch(pixelsPerInch > 0 ? pixelsPerInch : kDesignPixelsPerInch),
      m_textHeight(TextHeightFor(m_pixelsPerInch)) {
    m_form = this;
    Attach(std::make_unique<test::TFakeImpl>());
}

TForm::~TForm() { DestroyControls(); }

TLabel::TLabel(TControl& parent, const char* name) : TControl(&parent, name) {
    Attach(std::make_unique<test::TFakeLabel>(*this));
}

}  // namespace korvella::platform
