// The web back end's spin edit: an input with the spinbutton role, and its two arrows.
#include "platform/web/WebControls.h"
#include "platform/web/WebGlue.h"
#include "runtime/StrToInt.h"

namespace korvella::platform {
namespace web {

void TWebSpinEdit::Publish() {
    SetAttribute("aria-valuemin", runtime::IntToStr(m_spin.LowestValue()));
    SetAttribute("aria-valuemax", runtime::IntToStr(m_spin.HighestValue()));
    SetAttribute("aria-valuenow", runtime::IntToStr(m_spin.Value()));
    // What the box holds, which may be no number at all, is what a screen reader reads out.
    SetAttribute("aria-valuetext", m_spin.Text());
}

void TWebSpinEdit::OnEvent(TEvent what, int arg) {
    switch (what) {
        case TEvent::Step:
            m_spin.StepBy(arg);
            break;
        case TEvent::Changed:
            Publish();
            break;
        default:
            TWebImpl::OnEvent(what, arg);
    }
}

}  // namespace web

TSpinEdit::TSpinEdit(TControl& parent, const char* name) : TControl(&parent, name) {
    Attach(std::make_unique<web::TWebSpinEdit>(*this));
    PublishLimits();
}

std::string TSpinEdit::Text() const { return web::WebOf<web::TWebSpinEdit>(*this).Text(); }

void TSpinEdit::SetText(const std::string& text) {
    auto& spin = web::WebOf<web::TWebSpinEdit>(*this);
    spin.SetText(text);
    spin.Publish();
}

void TSpinEdit::PublishLimits() { web::WebOf<web::TWebSpinEdit>(*this).Publish(); }

}  // namespace korvella::platform
