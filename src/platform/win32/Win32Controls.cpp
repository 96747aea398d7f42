/*
 * Text conversion, GDI measuring and font choice for the Win32 back end, followed by the window
 * object its controls derive from. Creating a TWindow makes no system window: Create records
 * class, style and place and queues the object with its form window, and Make runs when a handle
 * is first needed. From then on messages come through ClassProc or ControlProc to Receive, then
 * Proc, which gives children their own notifications back before falling to Default. Until then
 * the setters only change the recorded state. Bevels have no window at all: they are drawn by
 * whichever window calls PaintBevels for its control.
 */
#include "platform/win32/Win32Controls.h"

#include "platform/Widest.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace korvella::platform::win32 {

// Converts in two passes, the first only counting the UTF-16 units. Empty text returns early
// because the system call treats a length of zero as an error. The length is passed explicitly, so
// the view needs no terminator and none is counted.
std::wstring Widen(std::string_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

// The mirror of Widen. The last two arguments have to stay null, as the system call refuses a
// default character for UTF-8.
std::string Narrow(std::wstring_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

std::wstring WindowText(HWND hwnd) {
    const int length = GetWindowTextLengthW(hwnd);
    if (length <= 0) return {};
    // One unit more than the text, for the terminator GetWindowTextW writes. The reported length
    // may exceed the real one, so the string is cut to the count actually copied, which leaves the
    // terminator out.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(hwnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return text;
}

// One memory context, made at the first call and shared by all the measuring below. A function
// that measures selects its own font into it first.
HDC MeasuringDc() {
    static const TMemoryDc dc(CreateCompatibleDC(nullptr));
    return dc.get();
}

int TextWidth(HFONT font, std::wstring_view text) {
    if (text.empty()) return 0;
    HDC dc = MeasuringDc();
    const TSelection selected(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    return static_cast<int>(size.cx);
}

// Hands WidestWidth two measures in the same font: one for a single code point, one for a whole
// UTF-8 text.
int WidestTextWidth(HFONT font, const TFramedTexts& texts) {
    return WidestWidth(
        texts,
        [font](char32_t c) {
            // One code point, as one or two UTF-16 units.
            wchar_t units[2] = {static_cast<wchar_t>(c), 0};
            std::size_t length = 1;
            if (c > 0xFFFF) {
                // A surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper ten bits, 0x3D,
                // give 0xD83D and whose lower ten, 0x200, give 0xDE00.
                units[0] = static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
                units[1] = static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
                length = 2;
            }
            return static_cast<double>(TextWidth(font, std::wstring_view(units, length)));
        },
        [font](const std::string& text) { return TextWidth(font, Widen(text)); });
}

// One width per UTF-16 unit. The system call fills in running ends, such as 7, 12, 20, which
// become 7, 5, 8. The loop goes from the back so that each subtraction still finds its
// predecessor's end, not its width.
std::vector<int> Advances(HFONT font, std::wstring_view text) {
    std::vector<int> ends(text.size());
    if (text.empty()) return ends;
    HDC dc = MeasuringDc();
    const TSelection selected(dc, font);
    int fitted = 0;
    SIZE size{};
    // INT_MAX as the limit makes every character fit, so every entry of the array is filled.
    GetTextExtentExPointW(dc, text.data(), static_cast<int>(text.size()), INT_MAX, &fitted,
                          ends.data(), &size);
    // From each character's end to its own width.
    for (std::size_t i = ends.size() - 1; i > 0; --i) ends[i] -= ends[i - 1];
    return ends;
}

// Null means the given font serves as it is: the text fits, or no narrower font could be had. A
// font returned may still leave the text wider than the room, as the narrowest width tried is kept
// when none fits.
TGdi<HFONT> NarrowedToFit(HFONT font, std::wstring_view text, int room) {
    const int natural = TextWidth(font, text);
    if (natural <= room || natural <= 0) return nullptr;
    LOGFONTW face{};
    // The copy keeps the height, weight and face; only lfWidth changes below. The natural width is
    // read from the metrics because lfWidth is often 0, which leaves the choice to the system.
    GetObjectW(font, sizeof face, &face);
    TEXTMETRICW metrics{};
    {
        const TSelection selected(MeasuringDc(), font);
        GetTextMetricsW(MeasuringDc(), &metrics);
    }
    // A font's width is a whole number of pixels, a coarse step at small sizes: each narrower
    // width down to four fifths of the natural one is tried, the first that fits kept.
    const LONG average = std::max<LONG>(metrics.tmAveCharWidth, 1);
    // Four fifths, rounded up: an average of 10 gives 8, so 9 and 8 are tried; an average of 6
    // gives 5, so only 5 is. An average of 1 leaves nothing to try.
    const LONG least = std::max<LONG>(1, (average * 4 + 4) / 5);
    TGdi<HFONT> narrowed;
    for (LONG width = average - 1; width >= least; --width) {
        face.lfWidth = width;
        narrowed.reset(CreateFontIndirectW(&face));
        if (!narrowed || TextWidth(narrowed.get(), text) <= room) break;
    }
    return narrowed;
}

// Tells whether the font has a glyph for each unit of the text. A failed query counts as covered,
// so the caller stays with its font instead of searching for another.
bool Covers(HFONT font, std::wstring_view text) {
    if (text.empty()) return true;
    HDC dc = MeasuringDc();
    const TSelection selected(dc, font);
    std::vector<WORD> glyphs(text.size());
    if (GetGlyphIndicesW(dc, text.data(), static_cast<int>(text.size()), glyphs.data(),
                         GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
        return true;
    for (std::size_t i = 0; i < text.size(); ++i)
        // The halves of a character beyond the basic plane have no glyph of their own.
        if (glyphs[i] == 0xFFFF && (text[i] < 0xD800 || text[i] >= 0xE000)) return false;
    return true;
}

// Null has two meanings: the font already covers the text, or no face found does. Either way the
// caller goes on with its own font.
TGdi<HFONT> FallbackFor(HFONT font, std::wstring_view text) {
    if (Covers(font, text)) return nullptr;
    LOGFONTW wanted{};
    GetObjectW(font, sizeof wanted, &wanted);
    const auto face = [&wanted, text](std::wstring_view name) -> TGdi<HFONT> {
        LOGFONTW candidate = wanted;
        // The original font's character set could make the system prefer another face to the one
        // named.
        candidate.lfCharSet = DEFAULT_CHARSET;
        // A face name holds at most LF_FACESIZE - 1 units, 31, and the terminator.
        const std::size_t length = std::min<std::size_t>(name.size(), LF_FACESIZE - 1);
        std::copy_n(name.data(), length, candidate.lfFaceName);
        candidate.lfFaceName[length] = L'\0';
        // The system makes a font even for a name that is not installed, with a substitute face.
        // Coverage is therefore tested on the font made, not assumed from its name.
        TGdi<HFONT> made(CreateFontIndirectW(&candidate));
        return made && Covers(made.get(), text) ? std::move(made) : nullptr;
    };
    // The user interface faces Windows has for many scripts, then every face installed.
    for (const wchar_t* name : {L"Segoe UI", L"Tahoma", L"Microsoft Sans Serif", L"Arial"})
        if (TGdi<HFONT> found = face(name)) return found;
    std::vector<std::wstring> names;
    LOGFONTW any{};
    any.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(
        MeasuringDc(), &any,
        [](const LOGFONTW* found, const TEXTMETRICW*, DWORD, LPARAM list) -> int {
            // Faces named with "@" are the vertical forms of East Asian ones.
            if (found->lfFaceName[0] != L'@')
                reinterpret_cast<std::vector<std::wstring>*>(list)->emplace_back(found->lfFaceName);
            // A result other than zero keeps the enumeration going.
            return 1;
        },
        reinterpret_cast<LPARAM>(&names), 0);
    for (const std::wstring& name : names)
        if (TGdi<HFONT> found = face(name)) return found;
    return nullptr;
}

// A system colour carries its index in the low byte: 0x0F there asks for colour 15, COLOR_BTNFACE.
// It is looked up at each call, so a changed theme shows at the next one.
COLORREF ColorRef(TColor color) {
    if (IsSystemColor(color)) return GetSysColor(static_cast<int>(color & 0xFF));
    return RGB(RedOf(color), GreenOf(color), BlueOf(color));
}

// A query that fails counts as high contrast being off.
bool HighContrast() {
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) != FALSE &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

// The brush belongs to the system, so it is not deleted here.
void FillFace(HDC dc, const RECT& rect) { FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE)); }

// ---- TWindow ----

TWindow::TWindow(TControl& owner) : m_owner(owner) {
    // A form's window is its own form window, and says so once it exists.
    if (owner.Parent() != nullptr) m_formWindow = &ImplOf<TFormWindow>(owner.Form());
}

// The form window is told first, while the handle is still valid to compare. An object still
// waiting to be made also leaves the queue, which would otherwise keep a pointer to it.
TWindow::~TWindow() {
    if (m_formWindow != nullptr && m_formWindow != this) {
        m_formWindow->Forget(m_owner, m_hwnd);
        if (m_unmade) m_formWindow->Unqueue(*this);
    }
    // The further window first, as it was made last; each is untied first, so that the
    // messages of its going reach no object that is going too.
    for (TPart* part : {&m_extra, &m_main}) {
        if (part->Hwnd == nullptr) continue;
        // The standard procedure goes back before the user data is cleared: ControlProc uses that
        // pointer unchecked. A window of our own class has no Standard and keeps ClassProc, which
        // passes messages to DefWindowProcW once the pointer is null.
        if (part->Standard != nullptr)
            SetWindowLongPtrW(part->Hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(part->Standard));
        SetWindowLongPtrW(part->Hwnd, GWLP_USERDATA, 0);
        DestroyWindow(part->Hwnd);
        part->Hwnd = nullptr;
    }
}

// Null for a window of someone else, whose user data may hold anything, and for one of ours
// already untied.
TWindow* TWindow::FromHandle(HWND hwnd) noexcept {
    if (hwnd == nullptr) return nullptr;
    // Only a window whose procedure is ours holds our object in its user data.
    const LONG_PTR proc = GetWindowLongPtrW(hwnd, GWLP_WNDPROC);
    if (proc != reinterpret_cast<LONG_PTR>(&ClassProc) &&
        proc != reinterpret_cast<LONG_PTR>(&ControlProc))
        return nullptr;
    return reinterpret_cast<TWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// Null when the control is not implemented by a TWindow, so callers check before using it.
TWindow* WindowOf(const TControl& control) noexcept {
    return dynamic_cast<TWindow*>(&control.Impl());
}

HWND TWindow::ParentHandle() const {
    const TControl* parent = m_owner.Parent();
    if (parent == nullptr) return nullptr;
    const TWindow* window = WindowOf(*parent);
    return window != nullptr ? window->ChildParent() : nullptr;
}

HFONT TWindow::Font() const { return FormWindow().FormFont(); }

// Records what Make will need. The class name is kept as a pointer and must stay valid until then;
// the callers pass constants.
void TWindow::Create(const wchar_t* className, DWORD style, DWORD exStyle) {
    // Decides how the object gets tied to its window: our own classes do it in ClassProc, standard
    // controls are subclassed by Adopt after creation.
    m_ownClass =
        std::wstring_view(className) == kFormClass || std::wstring_view(className) == kPageClass;
    m_className = className;
    m_style = style;
    m_exStyle = exStyle;
    m_unmade = true;
    // A form's window is made when first needed: its first control's asks for it.
    if (m_owner.Parent() != nullptr) FormWindow().Queue(*this);
}

void TWindow::Make() noexcept {
    if (!m_unmade) return;
    // Cleared before anything else, so that a call to Handle during creation does not start making
    // the same window again. A failed creation is not retried either: the handle stays null.
    m_unmade = false;
    const bool topLevel = m_owner.Parent() == nullptr;
    HMENU id = nullptr;
    if (!topLevel)
        id = reinterpret_cast<HMENU>(  // NOLINT: a child window takes its id as its menu
            static_cast<INT_PTR>(FormWindow().NextId()));
    const HWND parent = topLevel ? nullptr : ParentHandle();
    // Runs before the recorded place is read, so an override can still set it: a tab page takes
    // its page control's page area here.
    Guarded("making a window", [this] { Making(); });
    // A form not placed yet goes where the system puts new windows.
    const bool unplaced = topLevel && (m_placed.Width <= 0 || m_placed.Height <= 0);
    const int left = unplaced ? CW_USEDEFAULT : m_placed.Left;
    const int top = unplaced ? CW_USEDEFAULT : m_placed.Top;
    m_hwnd =
        CreateWindowExW(m_exStyle, m_className, m_text.c_str(), m_style, left, top, m_placed.Width,
                        m_placed.Height, parent, id, GetModuleHandleW(nullptr), this);
    m_main.Hwnd = m_hwnd;
    // From here on the window holds the text, and Text and SetText go to it.
    m_text.clear();
    if (m_hwnd == nullptr) return;
    Adopt(m_main, !m_ownClass);
    if (!topLevel) SendMessageW(m_hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
    // Last, with handle, procedure and font in place: the tabs a page control adds here are
    // measured in the right font.
    Guarded("making a window", [this] { Created(); });
}

// Asking for the handle is what makes a waiting window. A form makes its own; a child leaves it to
// the form window that queued it. The result is null if creation failed.
HWND TWindow::Handle() const noexcept {
    if (m_unmade) {
        if (m_formWindow == this)
            m_formWindow->Make();
        else
            m_formWindow->MakeUpTo(*this);
    }
    return m_hwnd;
}

// Before the window exists, the visible bit of the recorded style stands for its state, so it is
// made shown or hidden without a further call.
void TWindow::SetShown(bool shown) {
    if (m_unmade)
        m_style = shown ? m_style | WS_VISIBLE : m_style & ~static_cast<DWORD>(WS_VISIBLE);
    else
        ShowWindow(m_hwnd, shown ? SW_SHOW : SW_HIDE);
}

std::wstring TWindow::Text() const { return m_unmade ? m_text : WindowText(m_hwnd); }

void TWindow::SetText(const std::wstring& text) {
    if (m_unmade)
        m_text = text;
    else
        SetWindowTextW(m_hwnd, text.c_str());
}

void TWindow::Invalidate() const {
    if (!m_unmade && m_hwnd != nullptr) InvalidateRect(m_hwnd, nullptr, FALSE);
}

// Makes a second window served by the same object; Proc tells the two apart by handle. There is
// one slot for it, m_extra, which the destructor also clears away.
HWND TWindow::CreatePart(const wchar_t* className, DWORD style, HWND parent, const TRect& rect) {
    HWND part = CreateWindowExW(0, className, L"", style, rect.Left, rect.Top, rect.Width,
                                rect.Height, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    m_extra.Hwnd = part;
    if (part != nullptr) Adopt(m_extra, true);
    return part;
}

void TWindow::Adopt(TPart& part, bool standard) {
    if (!standard) return;  // tied at WM_NCCREATE
    // The pointer is stored before the procedure is swapped, as ControlProc needs it from its
    // first message on. The procedure replaced is kept for Default to call.
    SetWindowLongPtrW(part.Hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    part.Standard = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(part.Hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlProc)));
}

LRESULT CALLBACK TWindow::ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* window = reinterpret_cast<TWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    return window->Receive(hwnd, message, wParam, lParam);
}

LRESULT TWindow::Receive(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    return Guarded("window procedure", [&] {
        // Without a form window, or with one that is detached, the message gets the default
        // handling and no override of Proc sees it.
        if (m_formWindow == nullptr || m_formWindow->Detached())
            return Default(hwnd, message, wParam, lParam);
        return Proc(hwnd, message, wParam, lParam);
    });
}

LRESULT CALLBACK TWindow::ClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        // The object is tied to its window before the first message it has to answer.
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* window = static_cast<TWindow*>(create->lpCreateParams);
        // Set here because further messages arrive before CreateWindowExW has returned the handle
        // to Make.
        window->m_hwnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    }
    // Nothing before WM_NCCREATE, nor once the object has let go of its window.
    if (auto* window = reinterpret_cast<TWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)))
        return window->Receive(hwnd, message, wParam, lParam);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT TWindow::Default(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) const {
    // Each of the two windows has its own former procedure. Null means a window of our own class,
    // which goes to DefWindowProcW.
    const WNDPROC standard = hwnd == m_extra.Hwnd ? m_extra.Standard : m_main.Standard;
    if (standard == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
    return CallWindowProcW(standard, hwnd, message, wParam, lParam);
}

// Controls send their notifications to the parent; this hands them back to the child's object. No
// value means nobody answered, and the message goes on to the default handling.
std::optional<LRESULT> TWindow::FromChild(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            // For a menu or an accelerator lParam is zero, so no child is found.
            if (TWindow* child = FromHandle(reinterpret_cast<HWND>(lParam))) {
                child->Command(HIWORD(wParam), reinterpret_cast<HWND>(lParam));
                return 0;
            }
            break;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            if (TWindow* child = FromHandle(header->hwndFrom)) return child->Notify(*header);
            break;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
            if (TWindow* child = FromHandle(reinterpret_cast<HWND>(lParam)))
                if (HBRUSH brush = child->CtlColor(reinterpret_cast<HDC>(wParam), message))
                    return reinterpret_cast<LRESULT>(brush);
            break;
        default:
            break;
    }
    return std::nullopt;
}

LRESULT TWindow::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (auto result = FromChild(message, wParam, lParam)) return *result;
    // The default handling comes first, so the control has taken the focus before the form hears
    // of it.
    if (message == WM_SETFOCUS && hwnd == FocusHandle()) {
        const LRESULT result = Default(hwnd, message, wParam, lParam);
        m_owner.Form().FocusMovedTo(&m_owner);
        return result;
    }
    return Default(hwnd, message, wParam, lParam);
}

// A null brush leaves an edit its default colours. Read-only and disabled edits ask with
// WM_CTLCOLORSTATIC instead, so they get the face colour. The text background is set to match the
// brush, or the text would stand on a patch of another colour.
HBRUSH TWindow::CtlColor(HDC dc, UINT message) {
    if (message == WM_CTLCOLOREDIT) return nullptr;
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    return GetSysColorBrush(COLOR_BTNFACE);
}

void TWindow::Place(const TRect& rect) { MoveTo(rect); }

// True only when an existing window was really moved or resized, which is what a page control
// waits for before it lays out its pages. For a window still to be made the place is just
// recorded.
bool TWindow::MoveTo(const TRect& rect) {
    // A move to where the window is already would still be a message and a repaint; a window
    // not made yet is made where it goes.
    if (rect == m_placed) return false;
    m_placed = rect;
    if (m_unmade || m_hwnd == nullptr) return false;
    SetWindowPos(m_hwnd, nullptr, rect.Left, rect.Top, rect.Width, rect.Height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

// Calling Handle makes a waiting window; without any window the rectangle is empty.
TRect TWindow::ClientRect() const {
    RECT rect{};
    if (Handle() != nullptr) GetClientRect(m_hwnd, &rect);
    return TRect{0, 0, static_cast<int>(rect.right - rect.left),
                 static_cast<int>(rect.bottom - rect.top)};
}

void TWindow::Focus() {
    if (FocusHandle() != nullptr) SetFocus(FocusHandle());
}

void TWindow::ApplyFont(HFONT font) {
    // A window not made yet is made in the form's font.
    if (!m_unmade && m_hwnd != nullptr)
        SendMessageW(m_hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

WNDCLASSEXW OwnClass(const wchar_t* name) {
    WNDCLASSEXW own{};
    own.cbSize = sizeof own;
    own.style = CS_DBLCLKS;
    own.lpfnWndProc = &TWindow::ClassProc;
    own.hInstance = GetModuleHandleW(nullptr);
    own.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // The window paints its own colour.
    own.hbrBackground = nullptr;
    own.lpszClassName = name;
    return own;
}

// May be called repeatedly: a class already registered for this module is left alone.
void RegisterClasses() {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(GetModuleHandleW(nullptr), kPageClass, &existing) != FALSE) return;
    const WNDCLASSEXW page = OwnClass(kPageClass);
    RegisterClassExW(&page);
}

// ---- TBevelShape ----

TBevelShape::~TBevelShape() { ImplOf<TFormWindow>(m_owner.Form()).Forget(m_owner, nullptr); }

void TBevelShape::Place(const TRect& rect) {
    const TRect old = m_rect;
    m_rect = rect;
    const TControl* parent = m_owner.Parent();
    const TWindow* window = parent != nullptr ? WindowOf(*parent) : nullptr;
    // A parent not made yet is drawn with the bevel as it is made.
    if (window == nullptr || !window->Made() || window->ChildParent() == nullptr) return;
    // The parent repaints both places: the old one to wipe the former frame, the new one to draw
    // it.
    for (const TRect& r : {old, rect}) {
        const RECT area{r.Left, r.Top, r.Left + r.Width, r.Top + r.Height};
        RedrawWindow(window->ChildParent(), &area, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
}

void PaintBevels(HDC dc, const TControl& parent, POINT origin) {
    for (const TControl* child : parent.Controls()) {
        const auto* bevel = dynamic_cast<const TBevelShape*>(&child->Impl());
        if (bevel == nullptr) continue;
        // Bounds are relative to the parent, and the origin shifts them to the context's own: Left
        // 20 and Width 100 with an origin of 5 draw from 15 to 115.
        const TRect& r = bevel->Rect();
        RECT frame{r.Left - origin.x, r.Top - origin.y, r.Left + r.Width - origin.x,
                   r.Top + r.Height - origin.y};
        DrawEdge(dc, &frame, BDR_RAISEDINNER, BF_RECT);
    }
}

}  // namespace korvella::platform::win32
