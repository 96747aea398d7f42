// The form and the application on Win32.
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/ComCtrls.h"
#include "platform/Keys.h"
#include "platform/win32/Resources.h"
#include "platform/win32/Win32Controls.h"

// What std::terminate runs unless told otherwise. The run-time's own prints the exception's
// type, for which it takes the whole C++ demangler (44 KB) into the static .exe; by the time the
// program terminates, Fatal has said on one line where and why, so this one only ends it. (The
// .exe is linked statically, so this definition stands in for the run-time's.)
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,cert-dcl58-cpp)
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,cert-dcl58-cpp)

namespace korvella::platform {

using win32::TFormWindow;
using win32::TWindow;

namespace {

// A private message: the form runs the calls posted to it.
constexpr UINT kRunCalls = WM_APP + 1;

int ScreenPixelsPerInch() {
    const UINT dpi = GetDpiForSystem();
    return dpi > 0 ? static_cast<int>(dpi) : TForm::kDesignPixelsPerInch;
}

TFormWindow& FormWindowOf(const TForm& form) { return ImplOf<TFormWindow>(form); }

// A drawing of `picture` as an icon `size` pixels square: the drawing of that size, else the
// nearest larger (the system scales it down), else the largest.
HICON IconFrom(TPicture picture, int size) {
    if (picture.empty()) return nullptr;
    const TBitmap* chosen = &DrawingFor(picture, size, size);
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = chosen->Width;
    header.bV5Height = -chosen->Height;  // top-down rows, as the picture has them
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    const win32::TScreenDc screen;
    win32::TGdi<HBITMAP> color(CreateDIBSection(
        screen.Get(), reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!color || bits == nullptr) return nullptr;
    // 0xAARRGGBB is the DIB's own layout; icons take straight alpha.
    std::copy_n(chosen->Pixels, static_cast<std::size_t>(chosen->Width) * chosen->Height,
                static_cast<std::uint32_t*>(bits));
    // The mask says where the icon is transparent for whatever draws it without its alpha
    // (a bit set: the screen shows through). Monochrome rows are padded to 16 bits.
    const std::size_t stride = (static_cast<std::size_t>(chosen->Width) + 15) / 16 * 2;
    std::vector<BYTE> maskBits(stride * static_cast<std::size_t>(chosen->Height), 0);
    for (int y = 0; y < chosen->Height; ++y)
        for (int x = 0; x < chosen->Width; ++x)
            if ((chosen->Pixels[static_cast<std::size_t>(y) * chosen->Width + x] >> 24) < 128)
                maskBits[static_cast<std::size_t>(y) * stride + x / 8] |=
                    static_cast<BYTE>(0x80U >> (x % 8));
    win32::TGdi<HBITMAP> mask(CreateBitmap(chosen->Width, chosen->Height, 1, 1, maskBits.data()));
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = color.get();
    info.hbmMask = mask.get();
    return CreateIconIndirect(&info);
}

}  // namespace

// ---- TForm ----

TForm::TForm(const char* name, int pixelsPerInch)
    : TControl(nullptr, name),
      m_pixelsPerInch(pixelsPerInch > 0 ? pixelsPerInch : ScreenPixelsPerInch()),
      m_textHeight(TextHeightFor(m_pixelsPerInch)) {
    m_form = this;
    win32::RegisterClasses();
    Attach(std::make_unique<TFormWindow>(*this, pixelsPerInch <= 0));
}

TForm::~TForm() {
    // What derives from the form is gone already: no handler of it may run while the
    // controls go (destroying the focused one hands the focus on).
    FormWindowOf(*this).Detach();
    // The controls go first, while the window they live in is still there.
    DestroyControls();
}

void TForm::SetCaption(const std::string& caption) { FormWindowOf(*this).SetCaption(caption); }

void TForm::SetColor(TColor color) { FormWindowOf(*this).SetColor(color); }

void TForm::SetFont(const std::string& name, int points) {
    FormWindowOf(*this).SetFont(name, points);
}

void TForm::SetIcon(TPicture icon) { FormWindowOf(*this).SetIcon(icon); }

void TForm::SetActiveControl(TControl* control) { FormWindowOf(*this).SetInitialFocus(control); }

bool TForm::Active() const { return FormWindowOf(*this).Active(); }

void TForm::PostCall(TNotifyEvent call) { FormWindowOf(*this).PostCall(std::move(call)); }

// ---- TApplication ----

namespace {

class TWin32Application final : public TApplicationImpl {};

// Tab moves the focus, and the page keys (Ctrl+Tab, Ctrl+PageDown, ...) turn the pages,
// wherever the focus is in a window of ours, as a dialog's keys do.
bool Navigation(const MSG& msg) {
    if (msg.message != WM_KEYDOWN) return false;
    TPageKey key = TPageKey::Tab;
    if (msg.wParam == VK_NEXT)
        key = TPageKey::PageDown;
    else if (msg.wParam == VK_PRIOR)
        key = TPageKey::PageUp;
    else if (msg.wParam != VK_TAB)
        return false;
    auto* form = dynamic_cast<TFormWindow*>(TWindow::FromHandle(GetAncestor(msg.hwnd, GA_ROOT)));
    if (form == nullptr) return false;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const int step = PageStep(key, GetKeyState(VK_CONTROL) < 0, shift, GetKeyState(VK_MENU) < 0);
    if (step != 0)
        form->TurnPage(step);
    else if (key == TPageKey::Tab)
        form->TabKey(shift);
    else
        return false;  // PageUp and PageDown of the control's own
    return true;
}

}  // namespace

TApplication::TApplication(TProgramIdentity identity) : m_identity(std::move(identity)) {}

TApplication::~TApplication() {
    m_forms.clear();
    m_impl.reset();
}

void TApplication::Initialize() {
    if (m_impl) return;
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS;
    InitCommonControlsEx(&controls);
    win32::RegisterClasses();
    m_impl = std::make_unique<TWin32Application>();
}

int TApplication::Run() {
    if (m_mainForm == nullptr) return 0;
    FormWindowOf(*m_mainForm).Show();
    MSG msg{};
    BOOL got = FALSE;
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0) {
        if (Navigation(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return got < 0 ? 1 : static_cast<int>(msg.wParam);
}

}  // namespace korvella::platform

namespace korvella::platform::win32 {

// ---- TFormWindow ----

TFormWindow::TFormWindow(TForm& form, bool followScreen)
    : TWindow(form), m_form(form), m_followScreen(followScreen) {
    SetFormWindow(*this);
    MakeFont();
    Create(kFormClass, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0);
}

TFormWindow::~TFormWindow() {
    if (!Made()) return;
    // The icons go before the window does: it and its class let go of them first.
    if (m_classIcons) {
        SetClassLongPtrW(Handle(), GCLP_HICON, 0);
        SetClassLongPtrW(Handle(), GCLP_HICONSM, 0);
    }
    SendMessageW(Handle(), WM_SETICON, ICON_BIG, 0);
    SendMessageW(Handle(), WM_SETICON, ICON_SMALL, 0);
}

void TFormWindow::Making() {
    // The form's class holds the form's icons, so that the window is made with them and they
    // go to the screen once: an icon sent to a window, even as it is made, goes to the screen
    // again on its own (under Wine, converted for X anew, after the system's default icon the
    // window was made with). A form's class left by a form that has gone is made again with
    // this one's icons; while another form's window is open, the class is that form's, and
    // this one's icons are sent to its window (WM_NCCREATE).
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    UnregisterClassW(kFormClass, instance);
    WNDCLASSEXW form = OwnClass(kFormClass);
    form.hIcon = m_bigIcon.get();
    form.hIconSm = m_smallIcon.get();
    m_classIcons = RegisterClassExW(&form) != 0;
}

void TFormWindow::Created() {
    // The window's own monitor may have another density than the system's.
    if (!m_followScreen) return;
    const int dpi = static_cast<int>(GetDpiForWindow(Handle()));
    if (dpi > 0 && dpi != m_form.PixelsPerInch()) DensityChanged(dpi, nullptr);
}

void TFormWindow::MakeFont() {
    const int dpi = m_form.PixelsPerInch();
    LOGFONTW font{};
    font.lfHeight = -MulDiv(m_points, dpi, 72);
    font.lfWeight = FW_NORMAL;
    // The window's texts are Russian. Asked for by its Cyrillic character set, the design face
    // (a bitmap font made for one code page) gives way, where its Cyrillic form is not
    // installed, to the system's nearest face that has it; with the default set, the Cyrillic
    // letters would come from a fallback face, which neither narrows nor measures as ours.
    font.lfCharSet = RUSSIAN_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    const std::size_t length = std::min<std::size_t>(m_face.size(), LF_FACESIZE - 1);
    std::copy_n(m_face.c_str(), length, font.lfFaceName);
    m_font.reset(CreateFontIndirectW(&font));
}

void TFormWindow::ApplyFontToAll() {
    ForEachControl(m_form, [this](TControl& control) {
        if (TWindow* window = WindowOf(control)) window->ApplyFont(m_font.get());
    });
}

void TFormWindow::Place(const TRect& rect) {
    if (rect.Width <= 0 || rect.Height <= 0) return;
    m_placed = rect;
    const TRect outer{rect.Left, rect.Top, std::max(rect.Width, m_reservedWidth), rect.Height};
    // A window not made yet is made there.
    if (!Made()) {
        MoveTo(outer);
        return;
    }
    SetWindowPos(Handle(), nullptr, outer.Left, outer.Top, outer.Width, outer.Height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void TFormWindow::ReserveWidth(int outerWidth) {
    m_reservedWidth = outerWidth;
    if (!Made()) {
        if (m_placed.Width > 0) Place(m_placed);
        return;
    }
    RECT now{};
    GetWindowRect(Handle(), &now);
    const int width = std::max(static_cast<int>(now.right - now.left), m_placed.Width);
    if (outerWidth > width)
        SetWindowPos(Handle(), nullptr, 0, 0, outerWidth, static_cast<int>(now.bottom - now.top),
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

void TFormWindow::Focus() {
    SetForegroundWindow(Handle());
    if (TControl* control = FocusedControl())
        control->SetFocus();
    else
        FocusFirst();
}

void TFormWindow::SetCaption(const std::string& caption) { SetText(Widen(caption)); }

void TFormWindow::SetColor(TColor color) {
    m_color = color;
    m_brush.reset(IsSystemColor(color) ? nullptr : CreateSolidBrush(ColorRef(color)));
    if (Made()) InvalidateRect(Handle(), nullptr, TRUE);
}

void TFormWindow::SetFont(const std::string& name, int points) {
    m_face = Widen(name);
    m_points = points;
    MakeFont();
    ApplyFontToAll();
    // The controls that measure their text place themselves again.
    m_form.PlaceControls();
}

void TFormWindow::SetIcon(TPicture icon) {
    m_iconPicture = icon;
    MakeIcons();
}

void TFormWindow::MakeIcons() {
    const UINT dpi = static_cast<UINT>(m_form.PixelsPerInch());
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const auto load = [&](int metric) -> HICON {
        const int size = GetSystemMetricsForDpi(metric, dpi);
        // The program's own icon resource, drawn for Explorer at every size; the picture
        // where the program has no resources.
        auto* icon =
            static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(KORVELLA_ICON_RESOURCE),
                                          IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
        return icon != nullptr ? icon : IconFrom(m_iconPicture, size);
    };
    m_bigIcon.reset(load(SM_CXICON));
    m_smallIcon.reset(load(SM_CXSMICON));
    // A window not made yet takes them as it is made (Making).
    if (!Made()) return;
    SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_bigIcon.get()));
    SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_smallIcon.get()));
    // The class keeps no icon that has gone.
    if (m_classIcons) {
        SetClassLongPtrW(Handle(), GCLP_HICON, reinterpret_cast<LONG_PTR>(m_bigIcon.get()));
        SetClassLongPtrW(Handle(), GCLP_HICONSM, reinterpret_cast<LONG_PTR>(m_smallIcon.get()));
    }
}

void TFormWindow::Forget(const TControl& control, HWND focusHandle) noexcept {
    if (m_initialFocus == &control) m_initialFocus = nullptr;
    if (focusHandle != nullptr && m_savedFocus == focusHandle) m_savedFocus = nullptr;
}

void TFormWindow::Queue(TWindow& window) { m_unmade.push_back(&window); }

void TFormWindow::Unqueue(const TWindow& window) noexcept { std::erase(m_unmade, &window); }

void TFormWindow::MakeUpTo(const TWindow& window) noexcept {
    const auto found = std::find(m_unmade.begin(), m_unmade.end(), &window);
    if (found == m_unmade.end()) return;
    // The windows before it whose parent is one of its parents: its parents, and what was
    // made before each of them and before it among their siblings.
    std::vector<const TControl*> parents;
    for (const TControl* parent = window.Owner().Parent(); parent != nullptr;
         parent = parent->Parent())
        parents.push_back(parent);
    std::vector<TWindow*> due;
    for (auto it = m_unmade.begin(); it != found + 1; ++it)
        if (std::find(parents.begin(), parents.end(), (*it)->Owner().Parent()) != parents.end())
            due.push_back(*it);
    // Each is taken off the queue before it is made: making one may make others.
    for (TWindow* next : due) {
        const auto at = std::find(m_unmade.begin(), m_unmade.end(), next);
        if (at == m_unmade.end()) continue;
        m_unmade.erase(at);
        next->Make();
    }
}

void TFormWindow::MakeAll() noexcept {
    while (!m_unmade.empty()) {
        TWindow* next = m_unmade.front();
        m_unmade.erase(m_unmade.begin());
        next->Make();
    }
}

bool TFormWindow::QueueBefore(const TWindow& window, const TWindow& next) {
    const auto from = std::find(m_unmade.begin(), m_unmade.end(), &window);
    if (from == m_unmade.end() ||
        std::find(m_unmade.begin(), m_unmade.end(), &next) == m_unmade.end())
        return false;
    TWindow* moved = *from;
    m_unmade.erase(from);
    m_unmade.insert(std::find(m_unmade.begin(), m_unmade.end(), &next), moved);
    return true;
}

void TFormWindow::MakeShown() noexcept {
    // A window waits when it is hidden, in a window that waits, or made after a sibling that
    // waits (siblings are made in their order).
    std::vector<const TControl*> waiting;
    std::vector<const TControl*> withWaitingChild;
    std::vector<TWindow*> shown;
    for (TWindow* window : m_unmade) {
        const TControl* parent = window->Owner().Parent();
        const auto among = [parent](const std::vector<const TControl*>& list) {
            return std::find(list.begin(), list.end(), parent) != list.end();
        };
        if (!window->ShownStyle() || among(waiting) || among(withWaitingChild)) {
            waiting.push_back(&window->Owner());
            withWaitingChild.push_back(parent);
        } else {
            shown.push_back(window);
        }
    }
    for (const TWindow* window : shown) MakeUpTo(*window);
}

void TFormWindow::SetInitialFocus(TControl* control) noexcept {
    m_initialFocus = control;
    if (control != nullptr && IsWindowVisible(Handle()) && Active()) control->SetFocus();
}

void TFormWindow::PostCall(TNotifyEvent call) {
    m_calls.push_back(std::move(call));
    // One message runs every call queued by then.
    if (m_calls.size() == 1) PostMessageW(Handle(), kRunCalls, 0, 0);
}

bool TFormWindow::Active() const { return GetForegroundWindow() == Handle(); }

void TFormWindow::Show() {
    // The pages not on show are made once the first frame is: nothing of them is seen before.
    MakeShown();
    ShowWindow(Handle(), SW_SHOWNORMAL);
    UpdateWindow(Handle());
    if (!m_unmade.empty() && m_calls.empty()) PostMessageW(Handle(), kRunCalls, 0, 0);
}

bool TFormWindow::IsStop(const TControl& control) {
    const TWindow* window = WindowOf(control);
    return window != nullptr && window->TakesFocus() &&
           IsWindowVisible(window->FocusHandle()) != FALSE &&
           IsWindowEnabled(window->FocusHandle()) != FALSE;
}

std::vector<TControl*> TFormWindow::Stops() const { return m_form.TabSequence(IsStop); }

TControl* TFormWindow::FocusedControl() const {
    for (HWND hwnd = GetFocus(); hwnd != nullptr && hwnd != Handle(); hwnd = GetParent(hwnd))
        if (TWindow* window = FromHandle(hwnd))
            if (&window->Owner().Form() == &m_form) return &window->Owner();
    return nullptr;
}

void TFormWindow::FocusFirst() {
    TControl* target = m_initialFocus;
    const TWindow* window = target != nullptr ? WindowOf(*target) : nullptr;
    if (window == nullptr || IsWindowVisible(window->FocusHandle()) == FALSE) {
        const std::vector<TControl*> stops = Stops();
        target = stops.empty() ? nullptr : stops.front();
    }
    if (target != nullptr) target->SetFocus();
}

void TFormWindow::RestoreFocus(HWND hwnd) {
    if (m_savedFocus != nullptr && IsWindow(m_savedFocus) != FALSE &&
        IsChild(hwnd, m_savedFocus) != FALSE && IsWindowVisible(m_savedFocus) != FALSE)
        SetFocus(m_savedFocus);
    else
        FocusFirst();
}

void TFormWindow::TurnPage(int step) { platform::TurnPage(m_form, FocusedControl(), step, IsStop); }

void TFormWindow::TabKey(bool shift) {
    TControl* focused = FocusedControl();
    const std::vector<TControl*> stops = Stops();
    if (stops.empty()) return;
    const auto at = std::find(stops.begin(), stops.end(), focused);
    const auto count = static_cast<std::ptrdiff_t>(stops.size());
    std::ptrdiff_t index = 0;
    if (at != stops.end())
        index = ((at - stops.begin()) + (shift ? count - 1 : 1)) % count;
    else if (shift)
        index = count - 1;
    TControl* next = stops[static_cast<std::size_t>(index)];
    next->SetFocus();
    // As in a dialog, an edit reached by Tab has its text selected.
    if (const TWindow* window = WindowOf(*next)) {
        wchar_t className[16] = {};
        GetClassNameW(window->FocusHandle(), className, static_cast<int>(std::size(className)));
        if (std::wstring_view(className) == WC_EDITW)
            SendMessageW(window->FocusHandle(), EM_SETSEL, 0, -1);
    }
}

void TFormWindow::DensityChanged(int dpi, const RECT* suggested) {
    m_reservedWidth = 0;
    m_form.SetPixelsPerInch(dpi);
    MakeFont();
    ApplyFontToAll();
    ForEachControl(m_form, [](TControl& control) {
        control.ApplyBounds();
        if (TWindow* window = WindowOf(control)) window->DensityChanged();
    });
    MakeIcons();
    RECT place{};
    if (suggested != nullptr) {
        place = *suggested;
    } else {
        // No rectangle suggested: the designed size at the new density, where the window is.
        GetWindowRect(Handle(), &place);
        const TRect designed = m_form.Scale(m_form.DesignBounds());
        place.right = place.left + designed.Width;
        place.bottom = place.top + designed.Height;
    }
    SetWindowPos(Handle(), nullptr, place.left, place.top,
                 std::max(static_cast<int>(place.right - place.left), m_reservedWidth),
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT TFormWindow::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (auto result = FromChild(message, wParam, lParam)) return *result;
    switch (message) {
        case WM_ERASEBKGND: {
            RECT rect{};
            GetClientRect(hwnd, &rect);
            const HBRUSH brush =
                m_brush ? m_brush.get() : GetSysColorBrush(static_cast<int>(m_color & 0xFF));
            FillRect(reinterpret_cast<HDC>(wParam), &rect, brush);
            return 1;
        }
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            HDC dc = BeginPaint(hwnd, &paint);
            PaintBevels(dc, m_form, POINT{0, 0});
            EndPaint(hwnd, &paint);
            return 0;
        }
        case WM_SIZE:
            // Aligned controls follow the client area; the others keep their places.
            m_form.AlignControls();
            return 0;
        case WM_GETMINMAXINFO: {
            // No smaller than designed.
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            const TRect designed = m_form.Scale(m_form.DesignBounds());
            info->ptMinTrackSize.x = std::max(designed.Width, 1);
            info->ptMinTrackSize.y = std::max(designed.Height, 1);
            return 0;
        }
        case WM_DPICHANGED:
            DensityChanged(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_ACTIVATE:
            // As a dialog does: the focus is saved when the window is left and given back
            // when it is activated again, so a return is no move of the focus.
            if (LOWORD(wParam) == WA_INACTIVE) {
                const HWND focus = GetFocus();
                if (focus != nullptr && IsChild(hwnd, focus) != FALSE) m_savedFocus = focus;
            } else if (HIWORD(wParam) == 0) {
                RestoreFocus(hwnd);
            }
            return 0;
        case WM_SETFOCUS:
            // The window itself never keeps the focus: it passes it to its control.
            RestoreFocus(hwnd);
            return 0;
        case WM_SYSCOLORCHANGE:
        case WM_SETTINGCHANGE:
        case WM_THEMECHANGED:
            // The sentence's colour depends on the theme's.
            RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
            break;
        case WM_NCCREATE:
            // The icons of a form whose class holds another form's (Making).
            if (m_classIcons) break;
            if (m_bigIcon)
                DefWindowProcW(hwnd, WM_SETICON, ICON_BIG,
                               reinterpret_cast<LPARAM>(m_bigIcon.get()));
            if (m_smallIcon)
                DefWindowProcW(hwnd, WM_SETICON, ICON_SMALL,
                               reinterpret_cast<LPARAM>(m_smallIcon.get()));
            break;
        case kRunCalls: {
            // The windows still to be made (of the pages not on show) first: a call may take
            // long (the first announcement loads the system's automation library).
            MakeAll();
            std::vector<TNotifyEvent> calls;
            calls.swap(m_calls);
            for (TNotifyEvent& call : calls)
                if (call) call();
            return 0;
        }
        case WM_CLOSE:
            // The window is taken down with the form; closing it ends the run.
            ShowWindow(hwnd, SW_HIDE);
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return Default(hwnd, message, wParam, lParam);
}

}  // namespace korvella::platform::win32
