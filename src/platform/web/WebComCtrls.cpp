// The web back end's page control with its tab sheets, and the status bar.
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Widest.h"
#include "platform/web/WebControls.h"
#include "platform/web/WebGlue.h"

namespace korvella::platform {
namespace web {
namespace {

// A page's client area within its page control, in design pixels: the tabs above it and the
// page control's frame around it.
constexpr int kDesignPageLeft = 4;
constexpr int kDesignPageTop = 24;
constexpr int kDesignPageRight = 4;
constexpr int kDesignPageBottom = 4;

}  // namespace

void TWebPageControl::OnEvent(TEvent what, int arg) {
    if (what == TEvent::Tab) {
        const auto& sheets = m_pages.Controls();
        if (arg >= 0 && static_cast<std::size_t>(arg) < sheets.size())
            m_pages.SetActivePage(dynamic_cast<TTabSheet*>(sheets[static_cast<std::size_t>(arg)]));
        return;
    }
    TWebImpl::OnEvent(what, arg);
}

TRect TWebTabSheet::ClientRect() const {
    const TControl& pages = m_sheet.PageControl();
    const TRect outer = pages.Impl().ClientRect();
    const TForm& form = Control().Form();
    return TRect{0, 0, outer.Width - form.Scale(kDesignPageLeft) - form.Scale(kDesignPageRight),
                 outer.Height - form.Scale(kDesignPageTop) - form.Scale(kDesignPageBottom)};
}

void TWebStatusBar::Reserve() {
    if (!m_reserveFor) return;
    // Written out whole: the browser's advances are fractions whose sums may round, so that the
    // values alone might break a tie apart from the texts; and here, after the first frame,
    // the time is not a start's.
    const std::vector<std::string> texts = std::exchange(m_reserveFor, {})().All();
    const int widest = WidestWidth(
        texts, [this](char32_t c) { return kv_measure_code_point(Handle(), static_cast<int>(c)); },
        [this](const std::string& text) {
            return static_cast<int>(std::ceil(kv_measure(Handle(), text.c_str())));
        });
    // The text's margins in the status line, and a little room after it, which its last
    // glyph's ink may reach into.
    const TForm& form = Control().Form();
    const int needed = widest + form.Scale(2 + 2 + 2);
    WebOf<TWebForm>(form).ReserveClientWidth(needed);
}

}  // namespace web

using web::WebOf;

// ---- TPageControl ----

TPageControl::TPageControl(TControl& parent, const char* name) : TControl(&parent, name) {
    Attach(std::make_unique<web::TWebPageControl>(*this));
}

void TPageControl::SetActivePage(TTabSheet* page) {
    const auto& sheets = Controls();
    const auto it = std::find(sheets.begin(), sheets.end(), page);
    if (it == sheets.end()) return;
    auto& pages = WebOf<web::TWebPageControl>(*this);
    pages.m_active = static_cast<int>(it - sheets.begin());
    // A page shown before the first frame has its elements made at once.
    if (web::AnyWaiting(*page)) WebOf<web::TWebForm>(Form()).MakeWaiting();
    kv_set_tab(pages.Handle(), pages.m_active);
}

TTabSheet* TPageControl::ActivePage() const {
    const int active = WebOf<web::TWebPageControl>(*this).m_active;
    if (active < 0 || static_cast<std::size_t>(active) >= Controls().size()) return nullptr;
    return dynamic_cast<TTabSheet*>(Controls()[static_cast<std::size_t>(active)]);
}

// ---- TTabSheet ----

TTabSheet::TTabSheet(TPageControl& pageControl, const char* name)
    : TControl(&pageControl, name), m_pageControl(pageControl) {
    Attach(std::make_unique<web::TWebTabSheet>(*this));
}

void TTabSheet::SetCaption(const std::string& caption) {
    WebOf<web::TWebTabSheet>(*this).SetText(caption);
}

// ---- TStatusBar ----

TStatusBar::TStatusBar(TControl& parent, const char* name) : TControl(&parent, name) {
    Attach(std::make_unique<web::TWebStatusBar>(*this));
}

std::string TStatusBar::SimpleText() const { return WebOf<web::TWebStatusBar>(*this).m_text; }

void TStatusBar::SetSimpleText(const std::string& text) {
    auto& bar = WebOf<web::TWebStatusBar>(*this);
    // Never a text before its room: a completion typed before the first frame's work ran.
    bar.Reserve();
    if (bar.m_text == text) return;
    bar.m_textChanged = true;
    bar.m_text = text;
    bar.SetText(text);
}

void TStatusBar::Announce(const std::string& message) {
    auto& bar = WebOf<web::TWebStatusBar>(*this);
    // The status line is a live region of its own, which speaks a new timing message: the
    // rest of the message is said through the page's announcer, so nothing is heard twice.
    std::string rest = message;
    const std::string& status = bar.m_text;
    if (std::exchange(bar.m_textChanged, false) && !status.empty() &&
        rest.size() >= status.size() &&
        rest.compare(rest.size() - status.size(), status.size(), status) == 0) {
        rest.resize(rest.size() - status.size());
        while (!rest.empty() && rest.back() == ' ') rest.pop_back();
    }
    if (!rest.empty()) kv_announce(rest.c_str());
}

void TStatusBar::ReserveWidthFor(const TTextsSource& texts) {
    auto& bar = WebOf<web::TWebStatusBar>(*this);
    bar.m_reserveFor = texts;
    // The status line is empty at start: the first frame need not wait for the time format
    // and the measuring of every sample (most of a start's work in the browser).
    WebOf<web::TWebForm>(Form()).AfterFirstFrame([&bar] { bar.Reserve(); });
}

}  // namespace korvella::platform
