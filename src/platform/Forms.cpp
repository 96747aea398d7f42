// The parts of the form and its controls that every back end shares.
#include "platform/Forms.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/ControlImpl.h"

namespace korvella::platform {

// ---- TControl ----

TControl::TControl(TControl* parent, const char* name)
    : m_name(name),
      m_parent(parent),
      // A form's own constructor says it is its form.
      m_form(parent != nullptr ? &parent->Form() : nullptr),
      m_tabOrder(parent != nullptr ? static_cast<int>(parent->m_controls.size()) : 0) {
    // Done after m_tabOrder took the list's size, so the first child gets 0 and the second 1.
    if (m_parent != nullptr) m_parent->m_controls.push_back(this);
}

// The children go first, while this control is still in place for them to unregister from. A form
// skips Forget on itself, since its TForm part is already destroyed when this runs.
TControl::~TControl() {
    DestroyControls();
    if (m_parent != nullptr) std::erase(m_parent->m_controls, this);
    if (m_form != nullptr && m_form != this) m_form->Forget(this);
    m_impl.reset();
}

void TControl::Attach(std::unique_ptr<TControlImpl> impl) {
    m_impl = std::move(impl);
    ApplyBounds();
}

// Each child's destructor erases it from m_controls, which is what ends the loop. Children must
// therefore have been created with new.
void TControl::DestroyControls() noexcept {
    while (!m_controls.empty()) delete m_controls.back();
}

void TControl::SetBounds(int left, int top, int width, int height) {
    m_bounds = TRect{left, top, width, height};
    ApplyBounds();
}

void TControl::SetAlign(TAlign align) {
    m_align = align;
    ApplyBounds();
}

void TControl::ApplyBounds() {
    // Before Attach there is nothing to place; the bounds and alignment are kept, and Attach
    // applies them.
    if (!m_impl) return;
    TRect rect = m_form->Scale(m_bounds);
    // Only the scaled height of the design survives here: a height of 19 in a 400 by 300 client
    // area gives left 0, top 281, width 400.
    if (m_align == TAlign::alBottom && m_parent != nullptr && m_parent->m_impl) {
        const TRect area = m_parent->m_impl->ClientRect();
        rect = TRect{0, area.Height - rect.Height, area.Width, rect.Height};
    }
    m_impl->Place(rect);
}

void TControl::SetTabOrder(int order) { m_tabOrder = order; }

void TControl::SetFocus() {
    if (m_impl) m_impl->Focus();
}

// ---- TForm ----

int TForm::TextHeightFor(int pixelsPerInch) noexcept {
    // The design font may be missing, so the text height is the design height carried to this
    // density; measuring a substitute face would shift the whole layout at 96 dpi.
    return static_cast<int>(
        std::lround(static_cast<double>(kDesignTextHeight) * pixelsPerInch / kDesignPixelsPerInch));
}

// Division truncates towards zero, so half of 13 (6) is added to or subtracted from the product
// first. At a text height of 20, 10 gives 206 / 13 = 15 and -10 gives -15. The product is long
// long so that it cannot overflow int.
int TForm::Scale(int designPixels) const noexcept {
    const long long product = static_cast<long long>(designPixels) * m_textHeight;
    const long long half = kDesignTextHeight / 2;
    return static_cast<int>(product >= 0 ? (product + half) / kDesignTextHeight
                                         : (product - half) / kDesignTextHeight);
}

TRect TForm::Scale(const TRect& design) const noexcept {
    return TRect{Scale(design.Left), Scale(design.Top), Scale(design.Width), Scale(design.Height)};
}

void SortInTabOrder(std::vector<TControl*>& controls) {
    std::stable_sort(controls.begin(), controls.end(), [](const TControl* a, const TControl* b) {
        return a->TabOrder() < b->TabOrder();
    });
}

void TForm::SetPixelsPerInch(int pixelsPerInch) {
    if (pixelsPerInch <= 0 || pixelsPerInch == m_pixelsPerInch) return;
    m_pixelsPerInch = pixelsPerInch;
    // Must be set before PlaceControls, because Scale reads it for every rectangle.
    m_textHeight = TextHeightFor(pixelsPerInch);
    PlaceControls();
}

void TForm::PlaceControls() {
    ForEachControl(*this, [](TControl& control) { control.ApplyBounds(); });
}

void TForm::AlignControls() {
    ForEachControl(*this, [](TControl& control) {
        if (control.Align() != TAlign::alNone) control.ApplyBounds();
    });
}

void TForm::DoCreate() {
    if (OnCreate) OnCreate();
}

std::vector<TControl*> TForm::TabSequence(const std::function<bool(const TControl&)>& stops) const {
    std::vector<TControl*> sequence;
    ForEachControl(
        *this,
        [&](TControl& control) {
            // A control that is refused here still has its children visited, so they can be stops
            // themselves.
            if (stops(control)) sequence.push_back(&control);
        },
        TWalkOrder::Tab);
    return sequence;
}

void TForm::FocusMovedTo(TControl* control) {
    if (control == nullptr || control == m_entered) return;
    // Recorded before the handler runs, so ActiveControl already names this control inside
    // OnEnter, and a repeated report of it from there raises nothing.
    m_entered = control;
    if (control->OnEnter) control->OnEnter();
}

// Called from a control's destructor, so that ActiveControl never points to a destroyed control
// and a later one at the same address still counts as newly entered.
void TForm::Forget(const TControl* control) noexcept {
    if (m_entered == control) m_entered = nullptr;
}

}  // namespace korvella::platform
