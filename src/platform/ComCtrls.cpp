// What every back end's page control shares: which page the page keys turn to, and where the
// focus goes.
#include "platform/ComCtrls.h"

#include <algorithm>

namespace korvella::platform {

namespace {

bool Within(const TControl* control, const TControl& ancestor) {
    for (; control != nullptr; control = control->Parent())
        if (control == &ancestor) return true;
    return false;
}

}  // namespace

bool TurnPage(TForm& form, TControl* focused, int step,
              const std::function<bool(const TControl&)>& stops) {
    TPageControl* pages = nullptr;
    for (TControl* c = focused; c != nullptr && pages == nullptr; c = c->Parent())
        pages = dynamic_cast<TPageControl*>(c);
    if (pages == nullptr)
        ForEachControl(form, [&pages](TControl& control) {
            if (pages == nullptr) pages = dynamic_cast<TPageControl*>(&control);
        });
    if (pages == nullptr || pages->Controls().empty() || step == 0) return false;
    const auto& sheets = pages->Controls();
    const auto count = static_cast<long long>(sheets.size());
    const auto current = std::find(sheets.begin(), sheets.end(), pages->ActivePage());
    const long long index = current == sheets.end() ? 0 : current - sheets.begin();
    const long long next = ((index + step) % count + count) % count;
    auto* page = dynamic_cast<TTabSheet*>(sheets[static_cast<std::size_t>(next)]);
    if (page == nullptr) return false;
    // On a page's control, the focus goes to the tabs first, as a click on a tab takes it, so
    // that no control of the hidden page keeps it; then on to the new page's first control.
    const bool onPage = focused != nullptr && focused != pages && Within(focused, *pages);
    if (onPage) pages->SetFocus();
    pages->SetActivePage(page);
    if (!onPage) return true;
    for (TControl* stop : form.TabSequence(stops))
        if (Within(stop, *page)) {
            stop->SetFocus();
            return true;
        }
    return true;
}

}  // namespace korvella::platform
