// The page control, its pages and the status bar on the common controls.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/ComCtrls.h"
#include "platform/win32/Win32Controls.h"

// Included after windows.h, which it builds on.
#include <unknwn.h>

namespace korvella::platform {

using win32::TWindow;
using win32::Widen;

namespace {

class TSheetWindow;

class TPageWindow final : public TWindow {
public:
    explicit TPageWindow(TPageControl& owner) : TWindow(owner) {
        Create(WC_TABCONTROLW,
               WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS |
                   TCS_FOCUSONBUTTONDOWN,
               0);
    }

    [[nodiscard]] bool TakesFocus() const noexcept override { return true; }

    void Place(const TRect& rect) override {
        if (MoveTo(rect)) LayOut();
    }

    void ApplyFont(HFONT font) override {
        TWindow::ApplyFont(font);
        LayOut();
    }

    // The area the pages fill, in the tab control's client area.
    [[nodiscard]] RECT PageArea() const {
        RECT area{};
        GetClientRect(Handle(), &area);
        TabCtrl_AdjustRect(Handle(), FALSE, &area);
        return area;
    }

    void LayOut() const;

    // Shows the selected page only. A page that goes takes the focus it held with it to the
    // tab control, as a click on a tab would.
    void ShowSelected() const;

    // The pages, in the order of their tabs: a page adds its tab when it is made and takes it
    // away when it goes, so that a tab's index is always its page's.
    [[nodiscard]] const std::vector<TTabSheet*>& Sheets() const noexcept { return m_sheets; }
    void AddSheet(TTabSheet& sheet);
    void RemoveSheet(const TTabSheet& sheet) noexcept;
    void SetCaption(const TTabSheet& sheet, std::wstring caption);

    std::optional<LRESULT> Notify(NMHDR& header) override {
        if (header.code == TCN_SELCHANGE) ShowSelected();
        return std::nullopt;
    }

protected:
    // The tabs of the pages made so far, each with its caption: a tab control measures and
    // lays out its tabs again at every tab added or changed.
    void Created() override;

private:
    // The tab of the page at `index`, with its caption.
    [[nodiscard]] TCITEMW TabItem(std::size_t index);
    void InsertTab(std::size_t index);

    std::vector<TTabSheet*> m_sheets;
    // The tabs' captions, kept until the control is made.
    std::vector<std::wstring> m_captions;
};

// A page: a window of the back end's class inside the tab control, painted in the face colour
// (a themed tab control would draw it white) with the bevels on it.
class TSheetWindow final : public TWindow {
public:
    explicit TSheetWindow(TTabSheet& owner)
        : TWindow(owner), m_sheet(owner), m_pages(ImplOf<TPageWindow>(owner.PageControl())) {
        const bool first = m_pages.Sheets().empty();
        Create(win32::kPageClass, WS_CHILD | WS_CLIPCHILDREN | (first ? WS_VISIBLE : 0),
               WS_EX_CONTROLPARENT);
        m_pages.AddSheet(owner);
    }
    ~TSheetWindow() override { m_pages.RemoveSheet(m_sheet); }
    TSheetWindow(const TSheetWindow&) = delete;
    TSheetWindow& operator=(const TSheetWindow&) = delete;

    void Place(const TRect& /*rect*/) override {
        // A page fills its page control's page area, whatever its own bounds say; one not made
        // yet is placed as it is made, in its page control with every tab made so far.
        if (!Made()) return;
        const RECT area = m_pages.PageArea();
        MoveTo(TRect{static_cast<int>(area.left), static_cast<int>(area.top),
                     static_cast<int>(area.right - area.left),
                     static_cast<int>(area.bottom - area.top)});
    }

protected:
    void Making() override { Place(TRect{}); }

    LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_ERASEBKGND: {
                RECT rect{};
                GetClientRect(hwnd, &rect);
                win32::FillFace(reinterpret_cast<HDC>(wParam), rect);
                return 1;
            }
            case WM_PRINTCLIENT: {
                // What a themed control asks of its parent to draw its own background.
                RECT rect{};
                GetClientRect(hwnd, &rect);
                win32::FillFace(reinterpret_cast<HDC>(wParam), rect);
                win32::PaintBevels(reinterpret_cast<HDC>(wParam), Owner(), POINT{0, 0});
                return 0;
            }
            case WM_PAINT: {
                PAINTSTRUCT paint{};
                HDC dc = BeginPaint(hwnd, &paint);
                win32::PaintBevels(dc, Owner(), POINT{0, 0});
                EndPaint(hwnd, &paint);
                return 0;
            }
            default:
                return TWindow::Proc(hwnd, message, wParam, lParam);
        }
    }

private:
    // Kept from the start: the page's own part of the object is gone before this one is.
    const TTabSheet& m_sheet;
    TPageWindow& m_pages;
};

void TPageWindow::LayOut() const {
    if (!Made()) return;
    for (const TTabSheet* sheet : m_sheets) ImplOf<TWindow>(*sheet).Place(TRect{});
}

void TPageWindow::ShowSelected() const {
    const int selected = TabCtrl_GetCurSel(Handle());
    // A page not made yet is made shown or hidden as it is to be.
    for (std::size_t i = 0; i < m_sheets.size(); ++i) {
        auto& sheet = ImplOf<TWindow>(*m_sheets[i]);
        if (static_cast<int>(i) == selected) continue;
        const HWND focus = GetFocus();
        if (sheet.Made() && focus != nullptr && IsChild(sheet.Handle(), focus) != FALSE)
            SetFocus(Handle());
        sheet.SetShown(false);
    }
    if (selected >= 0 && static_cast<std::size_t>(selected) < m_sheets.size())
        ImplOf<TWindow>(*m_sheets[static_cast<std::size_t>(selected)]).SetShown(true);
}

TCITEMW TPageWindow::TabItem(std::size_t index) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = m_captions[index].data();
    return item;
}

void TPageWindow::InsertTab(std::size_t index) {
    TCITEMW item = TabItem(index);
    TabCtrl_InsertItem(Handle(), static_cast<int>(index), &item);
    // The first page is the one on show.
    if (index == 0 && TabCtrl_GetCurSel(Handle()) != 0) TabCtrl_SetCurSel(Handle(), 0);
}

void TPageWindow::Created() {
    for (std::size_t i = 0; i < m_sheets.size(); ++i) InsertTab(i);
}

void TPageWindow::AddSheet(TTabSheet& sheet) {
    m_sheets.push_back(&sheet);
    m_captions.emplace_back();
    // The page is placed in the page area as it is made; the others keep theirs, as only the
    // first tab changes the area.
    if (Made()) InsertTab(m_sheets.size() - 1);
}

void TPageWindow::SetCaption(const TTabSheet& sheet, std::wstring caption) {
    const auto found = std::find(m_sheets.begin(), m_sheets.end(), &sheet);
    if (found == m_sheets.end()) return;
    const auto index = static_cast<std::size_t>(found - m_sheets.begin());
    m_captions[index] = std::move(caption);
    if (!Made()) return;
    TCITEMW item = TabItem(index);
    TabCtrl_SetItem(Handle(), static_cast<int>(index), &item);
    LayOut();
}

void TPageWindow::RemoveSheet(const TTabSheet& sheet) noexcept {
    const auto found = std::find(m_sheets.begin(), m_sheets.end(), &sheet);
    if (found == m_sheets.end()) return;
    const int index = static_cast<int>(found - m_sheets.begin());
    m_captions.erase(m_captions.begin() + index);
    m_sheets.erase(found);
    // A control not made yet has no tabs to take away.
    if (!Made()) return;
    const bool wasSelected = TabCtrl_GetCurSel(Handle()) == index;
    TabCtrl_DeleteItem(Handle(), index);
    // A page that goes while shown hands its place to its neighbour.
    if (wasSelected && !m_sheets.empty()) {
        TabCtrl_SetCurSel(Handle(), std::min<int>(index, static_cast<int>(m_sheets.size()) - 1));
        ShowSelected();
    }
}

// UI Automation's notification, where the system has it: looked up at run time, so that the
// program starts on systems (and under Wine) without it and imports nothing unusual.
class TAutomation {
public:
    TAutomation()
        : m_core(LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)),
          m_oleaut(LoadLibraryExW(L"oleaut32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        if (m_core == nullptr || m_oleaut == nullptr) return;
        m_hostProvider = Function<THostProvider>(m_core, "UiaHostProviderFromHwnd");
        m_raise = Function<TRaise>(m_core, "UiaRaiseNotificationEvent");
        m_allocate = Function<TAllocate>(m_oleaut, "SysAllocString");
        m_free = Function<TFree>(m_oleaut, "SysFreeString");
    }
    ~TAutomation() {
        if (m_core != nullptr) FreeLibrary(m_core);
        if (m_oleaut != nullptr) FreeLibrary(m_oleaut);
    }
    TAutomation(const TAutomation&) = delete;
    TAutomation& operator=(const TAutomation&) = delete;

    void Notify(HWND hwnd, const std::wstring& message) const {
        if (m_hostProvider == nullptr || m_raise == nullptr || m_allocate == nullptr ||
            m_free == nullptr)
            return;
        IUnknown* provider = nullptr;
        if (FAILED(m_hostProvider(hwnd, &provider)) || provider == nullptr) return;
        wchar_t* text = m_allocate(message.c_str());
        wchar_t* activity = m_allocate(L"Korvella.Status");
        constexpr int kOther = 4;                // NotificationKind_Other
        constexpr int kImportantMostRecent = 1;  // NotificationProcessing_ImportantMostRecent
        m_raise(provider, kOther, kImportantMostRecent, text, activity);
        m_free(activity);
        m_free(text);
        provider->Release();
    }

private:
    using THostProvider = HRESULT(WINAPI*)(HWND, IUnknown**);
    using TRaise = HRESULT(WINAPI*)(IUnknown*, int, int, wchar_t*, wchar_t*);
    using TAllocate = wchar_t*(WINAPI*)(const wchar_t*);
    using TFree = void(WINAPI*)(wchar_t*);

    template <typename TFunction>
    static TFunction Function(HMODULE module, const char* name) {
        // Through the one function type GCC lets any function pointer pass.
        return reinterpret_cast<TFunction>(
            reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
    }

    HMODULE m_core;
    HMODULE m_oleaut;
    THostProvider m_hostProvider = nullptr;
    TRaise m_raise = nullptr;
    TAllocate m_allocate = nullptr;
    TFree m_free = nullptr;
};

class TStatusWindow final : public TWindow {
public:
    explicit TStatusWindow(TControl& owner) : TWindow(owner) {
        Create(STATUSCLASSNAMEW,
               WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP | CCS_NOPARENTALIGN | CCS_NORESIZE |
                   CCS_NODIVIDER,
               0);
    }

    void Created() override { SendMessageW(Handle(), SB_SIMPLE, TRUE, 0); }

    [[nodiscard]] const std::string& Text() const noexcept { return m_text; }
    void SetText(const std::string& text) {
        m_text = text;
        const std::wstring wide = Widen(text);
        if (!win32::Covers(m_fallback ? m_fallback.get() : Font(), wide)) Cover();
        SendMessageW(Handle(), SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(wide.c_str()));
    }

    void ApplyFont(HFONT font) override {
        m_fallback.reset();
        TWindow::ApplyFont(font);
        Cover();
    }

    void Announce(const std::string& message) {
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, Handle(), OBJID_CLIENT, CHILDID_SELF);
        constexpr DWORD kLiveRegionChanged = 0x8019;  // EVENT_OBJECT_LIVEREGIONCHANGED
        NotifyWinEvent(kLiveRegionChanged, Handle(), OBJID_CLIENT, CHILDID_SELF);
        if (!m_automation) m_automation = std::make_unique<TAutomation>();
        m_automation->Notify(Handle(), Widen(message));
    }

    void Reserve(TFramedTexts texts) {
        m_reserved = std::move(texts);
        Cover();
        Reserve();
    }

    void DensityChanged() override { Reserve(); }

private:
    // The status texts in the user's locale may hold a script the form's face lacks (Arabic's
    // "م" after the time in ar-EG): the line is then drawn, and measured, in a face that has
    // every character of the reserved texts and the one on show, so none draws as an empty box.
    void Cover() {
        // Each character once: the reserved texts are many, of few characters.
        std::wstring needed;
        std::vector<bool> seen(0x10000, false);
        const auto add = [&needed, &seen](const std::string& text) {
            for (const wchar_t unit : Widen(text))
                if (!seen[unit]) {
                    seen[unit] = true;
                    needed += unit;
                }
        };
        add(m_text);
        for (const std::string& piece : m_reserved.Frame) add(piece);
        for (const std::string& value : m_reserved.Values) add(value);
        const HFONT font = Font();
        if (m_fallback && win32::Covers(m_fallback.get(), needed)) return;
        m_fallback = win32::FallbackFor(font, needed);
        SendMessageW(Handle(), WM_SETFONT,
                     reinterpret_cast<WPARAM>(m_fallback ? m_fallback.get() : font), TRUE);
    }

    // Opens the form just wide enough for the widest reserved text to show whole in the
    // simple text's area: between the borders, clear of the size grip.
    void Reserve() {
        if (m_reserved.Values.empty()) return;
        auto* font = reinterpret_cast<HFONT>(SendMessageW(Handle(), WM_GETFONT, 0, 0));
        const int widest = win32::WidestTextWidth(font, m_reserved);
        int borders[3] = {};
        SendMessageW(Handle(), SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
        const TForm& form = Owner().Form();
        const UINT dpi = static_cast<UINT>(form.PixelsPerInch());
        // The text's own margins inside its sunken frame, and the size grip beside it.
        const int inner =
            2 * borders[0] + form.Scale(6) + GetSystemMetricsForDpi(SM_CXVSCROLL, dpi);
        const HWND top = GetAncestor(Handle(), GA_ROOT);
        RECT outer{};
        RECT client{};
        GetWindowRect(top, &outer);
        GetClientRect(top, &client);
        const int frame = (outer.right - outer.left) - (client.right - client.left);
        FormWindow().ReserveWidth(widest + inner + frame);
    }

    std::string m_text;
    TFramedTexts m_reserved;
    win32::TGdi<HFONT> m_fallback;
    std::unique_ptr<TAutomation> m_automation;
};

TStatusWindow& StatusWindow(const TStatusBar& bar) { return ImplOf<TStatusWindow>(bar); }

}  // namespace

// ---- TPageControl ----

TPageControl::TPageControl(TControl& parent, const char* name) : TControl(&parent, name) {
    Attach(std::make_unique<TPageWindow>(*this));
}

void TPageControl::SetActivePage(TTabSheet* page) {
    auto& window = ImplOf<TPageWindow>(*this);
    const auto& sheets = window.Sheets();
    const auto found = std::find(sheets.begin(), sheets.end(), page);
    if (found == sheets.end()) return;
    TabCtrl_SetCurSel(window.Handle(), static_cast<int>(found - sheets.begin()));
    window.ShowSelected();
}

TTabSheet* TPageControl::ActivePage() const {
    const auto& window = ImplOf<TPageWindow>(*this);
    const int selected = TabCtrl_GetCurSel(window.Handle());
    if (selected < 0 || static_cast<std::size_t>(selected) >= window.Sheets().size())
        return nullptr;
    return window.Sheets()[static_cast<std::size_t>(selected)];
}

// ---- TTabSheet ----

TTabSheet::TTabSheet(TPageControl& pageControl, const char* name)
    : TControl(&pageControl, name), m_pageControl(pageControl) {
    Attach(std::make_unique<TSheetWindow>(*this));
}

void TTabSheet::SetCaption(const std::string& caption) {
    ImplOf<TPageWindow>(m_pageControl).SetCaption(*this, Widen(caption));
}

// ---- TStatusBar ----

TStatusBar::TStatusBar(TControl& parent, const char* name) : TControl(&parent, name) {
    Attach(std::make_unique<TStatusWindow>(*this));
}

std::string TStatusBar::SimpleText() const { return StatusWindow(*this).Text(); }

void TStatusBar::SetSimpleText(const std::string& text) { StatusWindow(*this).SetText(text); }

void TStatusBar::Announce(const std::string& message) { StatusWindow(*this).Announce(message); }

void TStatusBar::ReserveWidthFor(const TTextsSource& texts) {
    // Every text: the status line's face must cover each character of them.
    StatusWindow(*this).Reserve(texts());
}

}  // namespace korvella::platform
