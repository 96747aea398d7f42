// Page controls with their tab sheets, and the status bar.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Forms.h"
#include "platform/Widest.h"

namespace korvella::platform {

class TTabSheet;

class TPageControl : public TControl {
public:
    TPageControl(TControl& parent, const char* name);

    // The page shown.
    void SetActivePage(TTabSheet* page);
    [[nodiscard]] TTabSheet* ActivePage() const;
};

// The page keys (platform/Keys.h's PageStep) turn pages wherever the focus is in the window.
// Turns the pages of the page control that holds `focused` (else the form's first page
// control) by `step`, round the ends. When the focus was on a control of the page that goes,
// it moves to the new page's first control in tab order (to the tabs, where the page has
// none); on the tabs, it stays there. `stops` says which controls take the focus once the new
// page shows. False when there is no page control to turn.
bool TurnPage(TForm& form, TControl* focused, int step,
              const std::function<bool(const TControl&)>& stops);

// One page of a page control, in the order made; its place and size are the page control's.
class TTabSheet : public TControl {
public:
    TTabSheet(TPageControl& pageControl, const char* name);

    void SetCaption(const std::string& caption);
    [[nodiscard]] TPageControl& PageControl() const noexcept { return m_pageControl; }

private:
    TPageControl& m_pageControl;
};

// What makes the texts a status line must have room for: a plain list of them, or, where they
// are many texts of one frame, the frame and its values.
using TTextsSource = std::function<TFramedTexts()>;

// A status line without panels: one text across its whole width, and a size grip.
class TStatusBar : public TControl {
public:
    TStatusBar(TControl& parent, const char* name);

    [[nodiscard]] std::string SimpleText() const;
    void SetSimpleText(const std::string& text);

    // Has screen readers say `message` as a notification from the status line, without moving
    // the focus.
    void Announce(const std::string& message);

    // The widest text this status line will have to show, among those `texts` makes: the form
    // is opened just wide enough for it to show whole (never narrower than designed; the other
    // controls keep their places and sizes). `texts` is run once, when the back end needs it:
    // on the desktop before the window is first shown; in the browser, where the status line
    // is empty at start, after the first frame is drawn, and in any case before its first text.
    void ReserveWidthFor(const TTextsSource& texts);
};

}  // namespace korvella::platform
